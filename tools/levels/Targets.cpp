/*
 * Turns a level number into painted numbers and then measures the finished picture against the
 * same kind of rules. level_def lists the numbers in ascending order, difficulty gives the ranges
 * they are drawn from, place_targets picks a spot, style and cover for each, scatter_decoys adds
 * matching covers elsewhere, draw_targets paints, and check_targets reports errors. Geometry is
 * kept in picture units and rastered on demand into small windows whose coordinates are those of
 * the whole picture. Colour work is done in Lab, averaged from linear light. Placement is driven
 * by one seeded random stream, so adding, removing or reordering a draw changes what follows it.
 */
#include "Targets.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace gen {

namespace {

// Second shapes and the name of number 4, by picture (index 0 is the first picture).
struct ListShape {
    // Numbers that get a second entry in the level's list, named with an "a" after the first name;
    // an empty list means each number occurs once.
    std::vector<int> twice;
    // Name given to number 4 in place of the plain "n" plus number.
    const char* four;
};
// Indexed by level - 1, so the row count must match the highest level that level_def accepts.
// Level 3, for example, reads row 2: numbers 1 and 5 occur twice, which makes a list of 42
// entries.
const ListShape kLists[10] = {
    {{8}, "n4"},  {{14}, "n4"},  {{1, 5}, "n4"},     {{}, "n4b"},    {{18, 39}, "n4bv"},
    {{}, "n4bv"}, {{2}, "n4bv"}, {{13, 35}, "n4bv"}, {{31}, "n4bv"}, {{}, "n4bv"},
};

}  // namespace

// Builds the fixed description of one level. Level 0 is a special case with five numbers and a
// fixed spot for each; levels 1 to 10 have no spots, so place_targets searches the whole picture
// for them. Other levels throw before kLists is indexed.
LevelDef level_def(int level) {
    if (level < 0 || level > 10) throw std::runtime_error("no level " + std::to_string(level));
    LevelDef d;
    d.level = level;
    // The cast makes the product 64 bits wide; from level 2 on it no longer fits in 32. The seed
    // depends on the level alone, so a level's random choices can be repeated.
    d.seed = 0x5157A2D0ull + static_cast<uint64_t>(level) * 0x9E3779B1ull;
    if (level == 0) {
        d.asset = "Level_0";
        d.picture = "intro1200.jpg";
        d.pixels = 1200;
        // Entry i of the list takes entry i of the spots below, so the two must keep the same
        // order and length.
        for (int n = 1; n <= 5; ++n) d.list.push_back({n, "n" + std::to_string(n)});
        // Where the demonstration's cursor taps, doubled into picture units (its field is 300
        // design units wide): numbers 1 to 3 at (170, 150), (150, 230), (200, 30); number 4 at
        // (75, 250) after a 2x zoom around (200, 30) and a drag by (195, -50).
        d.spots = {{340, 300, 44, -8}, {300, 460, 44, 10}, {400, 62, 40, 6}, {80, 330, 40, -12}, {505, 470, 42, 14}};
        return d;
    }
    const ListShape& ls = kLists[level - 1];
    d.asset = "Level_" + std::to_string(level) + "_QV2";
    d.picture = "picture" + std::to_string(level) + ".jpg";
    // The second entry is pushed right after the first, which keeps the list ascending with equal
    // neighbours. check_targets accepts n5 followed by n5a, but reports a number lower than the
    // one before it.
    for (int n = 1; n <= 40; ++n) {
        d.list.push_back({n, n == 4 ? std::string(ls.four) : "n" + std::to_string(n)});
        if (std::find(ls.twice.begin(), ls.twice.end(), n) != ls.twice.end())
            d.list.push_back({n, "n" + std::to_string(n) + "a"});
    }
    return d;
}

// ---- colour ----------------------------------------------------------------------------

namespace {
// Decodes an sRGB channel in 0..1 to linear light; the short straight piece near black is part of
// the sRGB curve.
double lin(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Encodes linear light back to sRGB. Lab colours can lie outside what RGB can show, so the value
// is clamped first and the result stays within 0..1.
double gam(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
// The Lab curve: a cube root with a straight piece near zero, where the root would become
// infinitely steep. f_inv undoes it, and its switch point 0.206893 is the cube root of 0.008856,
// so both change branch at the same colour.
double f_lab(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; }
double f_inv(double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116) / 7.787; }
// Linear value of each 8-bit channel level, which spares a pow per channel when whole pictures are
// converted.
float lut_lin[256];
// Exists for its initialiser, which fills the table while this file's static objects are set up.
// Static initialisers in other source files must not depend on the table, since the order between
// files is not fixed.
bool lut_ready = [] {
    for (int i = 0; i < 256; ++i) lut_lin[i] = static_cast<float>(lin(i / 255.0));
    return true;
}();

// Linear RGB to Lab by way of XYZ, divided by the D65 white so that white comes out neutral. For
// (1, 1, 1), Y is 1 and L is 116 - 16 = 100, with A and B close to 0. The inputs must already be
// linear; lab_of decodes sRGB first.
void lab_of_linear(double r, double g, double b, double& L, double& A, double& B) {
    double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    double fx = f_lab(X), fy = f_lab(Y), fz = f_lab(Z);
    L = 116 * fy - 16;
    A = 500 * (fx - fy);
    B = 200 * (fy - fz);
}
}  // namespace

void lab_of(Col c, double& L, double& a, double& b) { lab_of_linear(lin(c.r), lin(c.g), lin(c.b), L, a, b); }

// Reverses lab_of step by step. A colour that RGB cannot show is clamped channel by channel, so
// converting it back with lab_of gives a different Lab value from the one passed in.
Col col_of_lab(double L, double a, double b) {
    double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    double X = f_inv(fx) * 0.95047, Y = f_inv(fy), Z = f_inv(fz) * 1.08883;
    double r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
    double g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
    double bb = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
    // Whole 8-bit steps, so the colour written to the target file is the one drawn.
    auto q = [](double v) { return std::round(gam(v) * 255) / 255; };
    return {q(r), q(g), q(bb)};
}

// Shrinks the picture to a fixed grid of kSide * kRes pixels a side, so later measurements do not
// depend on the size it was drawn at. It reads 32-bit pixels with red in bits 16 to 23, and
// expects a square surface, since only the width is tested while as many rows are read.
void LabImage::from_surface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    side = static_cast<int>(kSide) * kRes;
    int f = w / side;
    // A picture narrower than the grid gives f = 0 and is refused here, before f is used as the
    // block size. With a grid of 1200, a 2400 pixel picture gives f = 2 and blocks of 4 pixels.
    if (f < 1 || w % side) throw std::runtime_error("picture side is not a multiple of 1200");
    L.assign(static_cast<size_t>(side) * side, 0);
    A = L;
    B = L;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The block is averaged in linear light and converted to Lab once, afterwards.
            // Averaging Lab values or gamma-coded bytes would give fine light and dark detail a
            // different lightness from the one it blends to.
            double r = 0, g = 0, b = 0;
            for (int j = 0; j < f; ++j) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (y * f + j) * stride);
                for (int i = 0; i < f; ++i) {
                    uint32_t p = row[x * f + i];
                    r += lut_lin[(p >> 16) & 255];
                    g += lut_lin[(p >> 8) & 255];
                    b += lut_lin[p & 255];
                }
            }
            double n = f * f, l, aa, bb;
            lab_of_linear(r / n, g / n, b / n, l, aa, bb);
            size_t k = static_cast<size_t>(y) * side + x;
            L[k] = static_cast<float>(l);
            A[k] = static_cast<float>(aa);
            B[k] = static_cast<float>(bb);
        }
}

// ---- difficulty --------------------------------------------------------------------------

Difficulty difficulty(int level, double boost) {
    // Level 0 uses these fixed values and ignores boost.
    if (level <= 0) return {36, 44, 20, 28, 10, 0, 4, 0.2, 0.3, 1, 9};  // the demonstration teaches
    // Runs from 0 at level 1 to 1 at level 10, and the settings below are straight lines in it.
    // Digit heights, for instance, go from 24..46 to 15..32 and the number of fonts from 5 to 9.
    // Levels above 10 count as 10.
    double t = (std::min(level, 10) - 1) / 9.0;
    Difficulty d;
    d.min_height = 24 - 9 * t;
    d.max_height = 46 - 14 * t;
    d.min_contrast = 17 - 6 * t;
    d.max_contrast = 28 - 10 * t;
    d.hue = 12 + 28 * t;
    d.cover_chance = 0.4 + 0.35 * t;
    d.fonts = 5 + static_cast<int>(std::lround(4 * t));
    d.texture = t;
    d.visibility = 2.15 - 1.1 * t;
    // Boost makes a level harder when it is drawn again: softer edges here, more places compared
    // and a lower contrast range below. At level 10 with boost 1 the feather is 1.1 * 1.2 = 1.32.
    d.feather = (0.7 + 0.4 * t) * (1 + 0.2 * boost);
    // The first level compares two places, the later ones from three up to twelve.
    d.choices = (level == 1 ? 1 : 3) + static_cast<int>(std::lround(9 * t + 4 * boost));
    // The floor matches the least contrast that place_targets accepts, so boost cannot push the
    // aim below it. This has to be settled before the next line, which keeps the upper end at
    // least 4 above the new lower end and so keeps the range from closing.
    d.min_contrast = std::max(kMinContrast + 2, d.min_contrast - 1.5 * boost);
    d.max_contrast = std::max(d.min_contrast + 4, d.max_contrast - 3 * boost);
    return d;
}

// Falls in equal steps from kFirstCap at level 1 to kLastCap at level 10; levels outside that
// range take the nearer end.
double visibility_cap(int level) { return kFirstCap - (kFirstCap - kLastCap) * (std::clamp(level, 1, 10) - 1) / 9.0; }

// Expects the median visibility of level 1 at index 0, level 2 at index 1 and so on. Each level is
// held against its own cap and against the level before it, which it may exceed by no more than
// kMaxRise. An empty result means the levels get harder as required.
std::vector<std::string> progression_errors(const std::vector<double>& medians) {
    std::vector<std::string> errors;
    char b[160];
    for (size_t i = 0; i < medians.size(); ++i) {
        int level = static_cast<int>(i) + 1;
        if (medians[i] > visibility_cap(level) + 1e-9) {
            std::snprintf(b, sizeof b, "level %d reads too easily: median visibility %.2f above %.2f", level,
                          medians[i], visibility_cap(level));
            errors.push_back(b);
        }
        if (i > 0 && medians[i] > medians[i - 1] + kMaxRise + 1e-9) {
            std::snprintf(b, sizeof b, "level %d reads more easily than level %d: %.2f after %.2f", level, level - 1,
                          medians[i], medians[i - 1]);
            errors.push_back(b);
        }
    }
    // The overall fall from level 1 to level 10 is judged only when the medians of ten levels are
    // given, so a partial run is not reported for it.
    if (medians.size() == 10 && medians[9] > medians[0] - kMinFall + 1e-9) {
        std::snprintf(b, sizeof b, "level 10 is not hard enough: median visibility %.2f, level 1 %.2f", medians[9],
                      medians[0]);
        errors.push_back(b);
    }
    return errors;
}

// ---- glyph outlines ------------------------------------------------------------------

void append_path(cairo_t* cr, const Path& p) {
    // Adds to the context's current path and neither clears nor paints it. The points go through
    // the matrix in force at this moment, so callers set their translation and scale first.
    for (const PathOp& op : p) {
        switch (op.kind) {
            case PathOp::Move: cairo_move_to(cr, op.v[0], op.v[1]); break;
            case PathOp::Line: cairo_line_to(cr, op.v[0], op.v[1]); break;
            case PathOp::Curve: cairo_curve_to(cr, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]); break;
            case PathOp::Close: cairo_close_path(cr); break;
        }
    }
}

namespace {

// Display typefaces of Debian's font packages, plainest first (easy levels use the first few).
struct FontFile {
    const char* path;
    const char* name;
};
// The order carries meaning twice: the difficulty's font count takes that many from the front, and
// a target stores its font as an index into this table. Inserting a row in the middle changes
// which fonts the easy levels use.
const FontFile kFonts[] = {
    {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", "League Spartan Black"},
    {"/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf", "Roboto Slab Bold"},
    {"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf", "Bebas Neue Bold"},
    {"/usr/share/fonts/truetype/averia-gwf/AveriaSerifGWF-Bold.ttf", "Averia Serif Bold"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "DejaVu Serif Bold"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "Comic Neue Bold"},
    {"/usr/share/fonts/opentype/lobster/lobster.otf", "Lobster"},
    {"/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf", "Leckerli One"},
    {"/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf", "Kaushan Script"},
};
constexpr int kFontCount = static_cast<int>(sizeof kFonts / sizeof kFonts[0]);

// Loads every typeface at once and throws on the first that is missing, so the same seed cannot
// silently produce other shapes on a machine with fewer fonts. The FreeType faces must live as
// long as the cairo faces built on them, and both are kept until the program ends.
struct Fonts {
    FT_Library lib = nullptr;
    std::vector<cairo_font_face_t*> faces;
    Fonts() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
        for (const FontFile& f : kFonts) {
            FT_Face face = nullptr;
            if (FT_New_Face(lib, f.path, 0, &face))
                throw std::runtime_error(std::string("cannot load the font ") + f.path +
                                         " (its package is in scripts/packages.txt)");
            faces.push_back(cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING));
        }
    }
};

// Fonts are loaded on the first request, so code that draws no glyphs does not need them
// installed. If loading throws, the next call tries again.
Fonts& fonts() {
    static Fonts f;
    return f;
}

// Number of coordinate pairs in use in an operation's v; loops over points go through this so that
// unused slots are left alone.
int points_of(PathOp::Kind k) { return k == PathOp::Curve ? 3 : k == PathOp::Close ? 0 : 1; }

// The current path of `cr` as path operations (the path is then cleared).
Path take_path(cairo_t* cr) {
    cairo_path_t* cp = cairo_copy_path(cr);
    Path out;
    // An element's length counts its header as well as its points, so a curve has length 4 and the
    // loop below copies points 1 to 3 into v[0] to v[5]. Stepping by the length, not by one, lands
    // on the next header.
    for (int i = 0; i < cp->num_data; i += cp->data[i].header.length) {
        const cairo_path_data_t* d = &cp->data[i];
        PathOp op{};
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: op.kind = PathOp::Move; break;
            case CAIRO_PATH_LINE_TO: op.kind = PathOp::Line; break;
            case CAIRO_PATH_CURVE_TO: op.kind = PathOp::Curve; break;
            case CAIRO_PATH_CLOSE_PATH: op.kind = PathOp::Close; break;
        }
        for (int k = 1; k < d->header.length && k <= 3; ++k) {
            op.v[(k - 1) * 2] = d[k].point.x;
            op.v[(k - 1) * 2 + 1] = d[k].point.y;
        }
        out.push_back(op);
    }
    cairo_path_destroy(cp);
    // Clearing the path lets make_cover build several pieces one after another on the same context
    // without the earlier ones leaking into the later.
    cairo_new_path(cr);
    return out;
}

// The outline of a text at font size 100, its ink centred on the origin, and its ink height.
struct Glyphs {
    Path path;
    // Size of the ink before any rotation or stretch, at font size 100; shape divides by the
    // height to reach the digit height it wants.
    double height = 0, width = 0;
};

// Each pair of font and text is outlined once and then served from the cache. The returned
// reference stays valid as later entries are added, because map nodes do not move.
const Glyphs& glyphs(int font, const std::string& text) {
    static std::map<std::pair<int, std::string>, Glyphs> cache;
    auto key = std::make_pair(font, text);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, fonts().faces[static_cast<size_t>(font)]);
    cairo_font_options_t* fo = cairo_font_options_create();
    // With hinting and metric rounding off, the outline is not bent to the pixel grid of size 100
    // and can be scaled freely afterwards.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_font_size(cr, 100);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text.c_str());
    double x0, y0, x1, y1;
    // The extents of the ink, not the text's advance, decide the centre. Side bearings would
    // otherwise push the number off the point it is placed at and rotated around.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    Glyphs g;
    g.height = y1 - y0;
    g.width = x1 - x0;
    g.path = take_path(cr);
    for (PathOp& op : g.path)
        for (int k = 0; k < points_of(op.kind); ++k) {
            op.v[2 * k] -= cx;
            op.v[2 * k + 1] -= cy;
        }
    // Drop moves that start nothing (the pen's advance after the last glyph).
    Path kept;
    // A move is kept only when something other than a move follows it. A leftover one would add a
    // stray point that belongs to no contour.
    for (size_t i = 0; i < g.path.size(); ++i)
        if (g.path[i].kind != PathOp::Move || (i + 1 < g.path.size() && g.path[i + 1].kind != PathOp::Move))
            kept.push_back(g.path[i]);
    g.path = std::move(kept);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return cache.emplace(key, std::move(g)).first->second;
}

// The outline of `number` in `font` with digit height h, stretched by `aspect`, rotated, centred.
Target shape(int number, const std::string& name, int font, double cx, double cy, double h, double rot_deg,
             double aspect) {
    // Scales the cached outline to the wanted digit height: a glyph 70 high drawn at h = 35 gets s
    // = 0.5. The stretch acts on x alone and before the rotation, so it widens the digits along
    // their own baseline. Height and width are stored as they are before turning, while the box
    // encloses the turned outline.
    const Glyphs& g = glyphs(font, std::to_string(number));
    double s = h / g.height, r = rot_deg * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
    Target t;
    t.number = number;
    t.name = name;
    t.height = h;
    t.rotation = rot_deg;
    t.font = font;
    t.cx = cx;
    t.cy = cy;
    t.width = g.width * s * aspect;
    // Each operation is taken by value, since the cached outline is shared by later calls and must
    // stay unchanged.
    for (PathOp op : g.path) {
        for (int k = 0; k < points_of(op.kind); ++k) {
            double x = op.v[2 * k] * s * aspect, y = op.v[2 * k + 1] * s;
            // Two decimals: the target file holds the very outline that was drawn.
            op.v[2 * k] = std::round((cx + x * cs - y * sn) * 100) / 100;
            // With y pointing down, a positive angle turns the number clockwise on the picture.
            op.v[2 * k + 1] = std::round((cy + x * sn + y * cs) * 100) / 100;
        }
        t.path.push_back(op);
    }
    // Measured after rounding, so the box belongs to the stored outline and not to the exact one.
    t.box = extents_of(t.path);
    return t;
}

// Turned too far, a 6 passes for a 9 and a 1 for part of a 7, so numbers holding one of these
// digits get the tighter tilt limit. 16 counts as ambiguous, 25 does not.
bool ambiguous(int number) { return std::to_string(number).find_first_of("1679") != std::string::npos; }

// A small raster over part of the picture, `res` pixels per unit.
struct Local {
    int ox = 0, oy = 0, w = 0, h = 0, stride = 0;
    std::vector<unsigned char> v;
    // Takes pixel coordinates of the whole picture, not of the window, and returns 0 outside it.
    // Rasters with different windows can therefore be compared at one point as long as they share
    // a resolution; a default Local covers nothing.
    unsigned char at(int gx, int gy) const {
        int x = gx - ox, y = gy - oy;
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[static_cast<size_t>(y) * stride + x];
    }
};

// Rasters whatever draw paints into an 8-bit coverage window around b, widened by pad. With b.x0 =
// 10, pad 2 and res 2 the window starts at pixel 16, which is 8 units. Two calls with the same
// box, pad and res give the same window, so their pixels can be matched by index.
template <class Draw>
Local raster(const Box& b, double pad, double res, Draw draw) {
    Local l;
    l.ox = static_cast<int>(std::floor((b.x0 - pad) * res));
    l.oy = static_cast<int>(std::floor((b.y0 - pad) * res));
    // At least one pixel each way, so that an empty or inverted box still gives a valid surface.
    l.w = std::max(1, static_cast<int>(std::ceil((b.x1 + pad) * res)) - l.ox);
    l.h = std::max(1, static_cast<int>(std::ceil((b.y1 + pad) * res)) - l.oy);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, l.w, l.h);
    cairo_t* cr = cairo_create(s);
    // The translation comes before the scale so that the offset counts in pixels; draw then works
    // in picture units.
    cairo_translate(cr, -l.ox, -l.oy);
    cairo_scale(cr, res, res);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read. They are
    // copied with their row padding, which is why readers index by stride and not by w.
    cairo_surface_flush(s);
    l.stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    l.v.assign(d, d + static_cast<size_t>(l.stride) * l.h);
    cairo_surface_destroy(s);
    return l;
}

// dx and dy move the shape inside the window while the window stays where it is, so a shifted copy
// lines up pixel for pixel with the unshifted one. The bevel and shadow styles depend on that.
Local fill_of(const Path& p, const Box& b, double pad, double res, double dx = 0, double dy = 0) {
    return raster(b, pad, res, [&](cairo_t* cr) {
        cairo_translate(cr, dx, dy);
        append_path(cr, p);
        cairo_fill(cr);
    });
}

// A Gaussian blur of `sigma` pixels over a raster.
void soften(Local& l, double sigma) {
    // draw_targets passes masks that a style left unused; they are empty and are skipped here.
    if (l.v.empty() || sigma <= 0) return;
    // The blur works on rows without padding, so the pixels are packed by w and written back by
    // stride. Adding 0.5 before the cast rounds to the nearest level.
    std::vector<float> a(static_cast<size_t>(l.w) * l.h);
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) a[static_cast<size_t>(y) * l.w + x] = l.v[static_cast<size_t>(y) * l.stride + x];
    a = gaussian(a, l.w, l.h, sigma);
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x)
            l.v[static_cast<size_t>(y) * l.stride + x] =
                static_cast<unsigned char>(std::clamp(a[static_cast<size_t>(y) * l.w + x] + 0.5f, 0.0f, 255.0f));
}

// The stroke is centred on the outline, so it reaches width / 2 to each side; callers that want a
// band of r on both sides pass 2 * r.
Local band_of(const Path& p, const Box& b, double pad, double res, double width) {
    return raster(b, pad, res, [&](cairo_t* cr) {
        append_path(cr, p);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    });
}

void add_cover(cairo_t* cr, const Cover& c) {
    for (const Cover::Piece& pc : c.pieces) {
        append_path(cr, pc.path);
        if (pc.line > 0) {
            cairo_set_line_width(cr, pc.line);
            cairo_stroke(cr);
        } else {
            // Leaves and cloud circles overlap within one path. The winding rule joins them, where
            // the even-odd rule set by raster would punch holes at the overlaps. That rule is put
            // back for whatever is drawn next.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
    }
}

Box cover_box(const Cover& c) {
    // Starts inverted so that the first piece sets each side. Stroked pieces are widened by half
    // their line, as a path's extents do not include its thickness.
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Cover::Piece& pc : c.pieces) {
        Box e = extents_of(pc.path);
        double pad = pc.line / 2;
        b = {std::min(b.x0, e.x0 - pad), std::min(b.y0, e.y0 - pad), std::max(b.x1, e.x1 + pad),
             std::max(b.y1, e.y1 + pad)};
    }
    return b;
}

// The rings inside and outside an outline (indices at LabImage::kRes pixels per unit).
struct Rings {
    // Pixels well inside the number, those of them close to the outline, and those just outside
    // it. They are stored as y * side + x, so they fit only images of the side passed to rings_of.
    std::vector<int> inside, inner, outer;
};

Rings rings_of(const Path& p, const Box& b, int side) {
    constexpr double res = LabImage::kRes;
    Local f = fill_of(p, b, kContrastRing + 1, res);
    // Both rasters use the same box, pad and resolution, so one x and y address the same pixel in
    // each. The stroke is twice kContrastRing wide to reach that far on either side of the
    // outline.
    Local s = band_of(p, b, kContrastRing + 1, res, 2 * kContrastRing);
    Rings r;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            int gx = f.ox + x, gy = f.oy + y;
            if (gx < 0 || gy < 0 || gx >= side || gy >= side) continue;
            int idx = gy * side + gx;
            unsigned char fv = f.v[static_cast<size_t>(y) * f.stride + x],
                          sv = s.v[static_cast<size_t>(y) * s.stride + x];
            // Only fully covered and fully empty pixels are sorted into rings. Pixels the outline
            // passes through mix both colours, would blur the comparison and go into neither.
            if (fv == 255) {
                r.inside.push_back(idx);
                if (sv >= 128) r.inner.push_back(idx);
            } else if (fv == 0 && sv >= 128) {
                r.outer.push_back(idx);
            }
        }
    return r;
}

// Takes a copy because nth_element reorders its input. With an even count it returns the upper of
// the two middle values, 3 for {1, 2, 3, 4}; an empty list gives 0.
float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Turns the colour around the grey axis: the hue changes while chroma stays the same, so a neutral
// grey is not affected.
void rotate_ab(double& a, double& b, double deg) {
    double r = deg * M_PI / 180, c = std::cos(r), s = std::sin(r);
    double na = a * c - b * s, nb = a * s + b * c;
    a = na;
    b = nb;
}

// CIE76 difference between the medians of the inner and the outer ring, leaving out what is
// covered, with the colours shifted by (dl, hue) times the paint's coverage `soft` (0..255 at
// LabImage::kRes) when given.
template <class Hidden>
double edge_contrast(const LabImage& im, const Rings& r, Hidden hidden, double dl = 0, double hue = 0,
                     const Local* soft = nullptr) {
    // Used in two ways. Placement passes a shift and a coverage mask to predict the contrast
    // before anything is painted; check_targets passes neither and measures the finished picture.
    // The hidden test gets the pixel and whether it lies in the inner ring.
    std::vector<float> il, ia, ib, ol, oa, ob;
    int side = im.side;
    auto take = [&](int k, bool inner, std::vector<float>& ls, std::vector<float>& as, std::vector<float>& bs) {
        // With a soft mask, pixels just outside the outline take part of the shift too, as they
        // will once the feathered paint is on. Without a mask the inner ring is shifted in full
        // and the outer not at all.
        double w = soft ? soft->at(k % side, k / side) / 255.0 : inner ? 1 : 0;
        double L = std::clamp(im.L[static_cast<size_t>(k)] + dl * w, 0.0, 100.0), a = im.A[static_cast<size_t>(k)],
               b = im.B[static_cast<size_t>(k)];
        if (hue != 0 && w > 0) rotate_ab(a, b, hue * w);
        ls.push_back(static_cast<float>(L));
        as.push_back(static_cast<float>(a));
        bs.push_back(static_cast<float>(b));
    };
    for (int k : r.inner)
        if (!hidden(k % side, k / side, true)) take(k, true, il, ia, ib);
    for (int k : r.outer)
        if (!hidden(k % side, k / side, false)) take(k, false, ol, oa, ob);
    // Too few visible pixels give no trustworthy median. Returning 0 makes the place fail the
    // callers' minimum contrast.
    if (il.size() < 10 || ol.size() < 10) return 0;
    double d1 = median(il) - median(ol), d2 = median(ia) - median(oa), d3 = median(ib) - median(ob);
    return std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
}

// How far the colours of the outer ring stray from their median: the median CIE76
// distance. A number reads as itself when its contrast stands clear of that clutter.
template <class Hidden>
double clutter(const LabImage& im, const Rings& r, Hidden hidden) {
    // Looks at the outer ring alone, so it describes the surroundings and not the number. Callers
    // compare it with edge_contrast multiplied by kMinLegibility: the busier the ring, the more
    // contrast a number needs.
    std::vector<float> ol, oa, ob;
    std::vector<int> ks;
    int side = im.side;
    for (int k : r.outer)
        if (!hidden(k % side, k / side, false)) {
            ol.push_back(im.L[static_cast<size_t>(k)]);
            oa.push_back(im.A[static_cast<size_t>(k)]);
            ob.push_back(im.B[static_cast<size_t>(k)]);
            ks.push_back(k);
        }
    if (ks.size() < 10) return 0;
    double mL = median(ol), ma = median(oa), mb = median(ob);
    std::vector<float> d;
    for (size_t i = 0; i < ks.size(); ++i) {
        double d1 = ol[i] - mL, d2 = oa[i] - ma, d3 = ob[i] - mb;
        d.push_back(static_cast<float>(std::sqrt(d1 * d1 + d2 * d2 + d3 * d3)));
    }
    return median(d);
}

// The object under the whole outline and a margin around it; -1 when it spans several or
// lies on one that takes no numbers.
int region_under(const Target& t, const SceneMap& map) {
    constexpr double res = kGreyRes;
    // Filling and then stroking the same path yields the outline grown by kRegionMargin. The fill
    // has to preserve the path, or nothing would be left to stroke.
    Local m = raster(t.box, kRegionMargin + 1, res, [&](cairo_t* cr) {
        append_path(cr, t.path);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2 * kRegionMargin);
        cairo_stroke(cr);
    });
    // Converts pixels of this raster to pixels of the scene map, which may have another
    // resolution; adding 0.5 samples at pixel centres.
    double f = map.pixels() / (kSide * res);
    int id = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // A pixel with the slightest coverage counts, so a number that only brushes a
            // neighbouring object is turned down.
            if (!m.v[static_cast<size_t>(y) * m.stride + x]) continue;
            int here = map.id_at(static_cast<int>((m.ox + x + 0.5) * f), static_cast<int>((m.oy + y + 0.5) * f));
            if (id < 0) id = here;
            if (here != id) return -1;
        }
    return id > 0 && map.region(id).numbers ? id : -1;
}

// Two numbers side by side on one line (their boxes share half the smaller height) closer
// than the larger digit height, which would read as one number.
bool one_line(const Target& a, const Target& b) {
    // Negative when the boxes share no height, just as gap is negative when they overlap sideways.
    // Boxes spanning y 100..130 and 110..140 share 20 of 30, more than half, so they stand on one
    // line and then need the sideways gap.
    double shared = std::min(a.box.y1, b.box.y1) - std::max(a.box.y0, b.box.y0);
    double gap = std::max(a.box.x0, b.box.x0) - std::min(a.box.x1, b.box.x1);
    double smaller = std::min(a.box.y1 - a.box.y0, b.box.y1 - b.box.y0);  // turned: taller than its digits
    return shared > 0.5 * smaller && gap < std::max(std::max(a.height, b.height), smaller) * kLineGapShare;
}

// Open sky or water: little of a scene's detail to hide in.
bool open_kind(Kind k) { return k == Kind::Sky || k == Kind::Night || k == Kind::Water || k == Kind::Surface; }

// ---- what covers a number ---------------------------------------------------------------

// Builds paths with the scene's drawing helpers on a scratch context.
struct Sketch {
    // Paths can be built without a real canvas, so one pixel is enough. s must stay declared
    // before cr, because members are initialised in that order and cr is created from s.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    ~Sketch() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
};

// Something of the object's own kind in front of part of the number: a leafy twig on
// foliage, a tuft on grass, weed or bubbles in water, a post or a round prop elsewhere.
Cover make_cover(Kind kind, Rng& rng, const Target& t, double L, double a, double b) {
    // L, a and b describe the colours around the number, from which the piece takes its tone.
    // Sizes scale with the digit height and positions follow the box, so only those two fields of
    // the target are read; scatter_decoys uses this to build covers around a made-up target.
    // Pieces are painted in the order they are pushed, each either filled with a shade or stroked
    // with a line width.
    Sketch k;
    cairo_t* cr = k.cr;
    Cover c;
    const Box& bx = t.box;
    double h = t.height, w = bx.x1 - bx.x0;
    // Moves the given lightness by dl, scales the chroma and adds a small random tint. L, a and b
    // are captured by reference, so the new values set for stone below take effect here.
    auto tone = [&](double dl, double chroma) {
        return col_of_lab(std::clamp(L + dl, 6.0, 96.0), a * chroma + rng.uni(-4, 4), b * chroma + rng.uni(-4, 4));
    };
    // Sends the piece towards the side with more room: around L = 70 a step of 22 gives 48, around
    // L = 30 it gives 52.
    double darker = L > 45 ? -1 : 1;
    switch (kind) {
        case Kind::Foliage:
        case Kind::Stone: {
            // A twig from one side across part of the number, leaves along it (ivy on stone).
            if (kind == Kind::Stone) {
                L = std::clamp(L, 35.0, 60.0);
                a = -28;
                b = 30;
            }
            // The twig begins 0.3 digit heights outside the box and ends 35 to 60 % of the way
            // across, so part of the number stays open.
            bool left = rng.chance(0.5);
            double y0 = rng.uni(bx.y0, bx.y1), x0 = left ? bx.x0 - 0.3 * h : bx.x1 + 0.3 * h;
            double x1 = left ? bx.x0 + w * rng.uni(0.35, 0.6) : bx.x1 - w * rng.uni(0.35, 0.6);
            double y1 = y0 + rng.uni(-0.4, 0.4) * h;
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, (x0 * 2 + x1) / 3, y0 - 0.15 * h, (x0 + x1 * 2) / 3, y1 + 0.1 * h, x1, y1);
            c.pieces.push_back({take_path(cr), tone(darker * 22, 0.6), 0, std::max(0.7, 0.05 * h)});
            int n = rng.range(4, 6);
            // Drawn once, so the leaves of one twig share a colour.
            Col leaf = tone(darker * rng.uni(12, 20), 1.15);
            for (int i = 0; i < n; ++i) {
                // Spreads the leaves evenly along the straight line between the twig's ends; with
                // n = 4 they sit at 0.175, 0.425, 0.675 and 0.925. They point 40 degrees to
                // alternate sides of it.
                double s = (i + 0.7) / n, x = x0 + (x1 - x0) * s, y = y0 + (y1 - y0) * s;
                double ang = std::atan2(y1 - y0, x1 - x0) * 180 / M_PI + (i % 2 ? 40 : -40);
                ellipse(cr, x + std::cos(ang * M_PI / 180) * 0.12 * h, y + std::sin(ang * M_PI / 180) * 0.12 * h,
                        0.17 * h, 0.065 * h, ang);
            }
            c.pieces.push_back({take_path(cr), leaf, 0.18, 0});
            c.what = Cover::Twig;
            break;
        }
        case Kind::Grass: {
            double base = bx.y1 + 0.08 * h, span = w * rng.uni(0.25, 0.45), start = rng.uni(bx.x0, bx.x1 - span);
            int n = rng.range(7, 11);
            // A fan of short blades from one base: none stands upright like a 1.
            for (int i = 0; i < n; ++i) {
                double x = start + span * rng.unit(), len = h * rng.uni(0.22, 0.42);
                double lean = (rng.chance(0.5) ? 1 : -1) * rng.uni(22, 60) * M_PI / 180;
                double tx = x + std::sin(lean) * len, ty = base - std::cos(lean) * len;
                cairo_move_to(cr, x, base);
                cairo_curve_to(cr, x + std::sin(lean) * len * 0.2, base - len * 0.45, tx - std::sin(lean) * len * 0.2,
                               ty + len * 0.15, tx, ty);
            }
            c.what = Cover::Tuft;
            c.pieces.push_back({take_path(cr), tone(darker * rng.uni(14, 22), 1.1), 0, std::max(0.7, 0.045 * h)});
            break;
        }
        case Kind::Water: {
            // A strand of weed drifting across a side of the number, and a few bubbles.
            bool left = rng.chance(0.5);
            double x0 = left ? bx.x0 - 0.3 * h : bx.x1 + 0.3 * h, y0 = rng.uni(bx.y0 + 0.2 * h, bx.y1);
            double x1 = left ? bx.x0 + w * rng.uni(0.3, 0.5) : bx.x1 - w * rng.uni(0.3, 0.5);
            cairo_move_to(cr, x0, y0);
            // Four segments that climb 0.05 h each, 0.2 h in total, with a sine wobble on top so
            // that the strand does not pass for a straight stroke of a digit.
            for (int i = 1; i <= 4; ++i)
                cairo_line_to(cr, x0 + (x1 - x0) * i / 4,
                              y0 + std::sin(i * 1.7 + rng.uni(0, 1)) * 0.1 * h - i * 0.05 * h);
            c.pieces.push_back({take_path(cr), tone(darker * 20, 1.2), 0, std::max(1.0, 0.08 * h)});
            double x = (x0 + x1) / 2;
            c.what = Cover::Weed;
            for (int i = 0; i < 3; ++i)
                circle(cr, x + rng.uni(-0.3, 0.3) * h, bx.y0 + rng.uni(0, 0.6) * h, rng.uni(0.04, 0.08) * h);
            c.pieces.push_back({take_path(cr), tone(25, 0.5), 0, std::max(0.5, 0.025 * h)});
            break;
        }
        case Kind::Surface: {
            // Ripples on the water: short flat arcs over the lower part of the number.
            int n = rng.range(3, 5);
            for (int i = 0; i < n; ++i) {
                double rw = h * rng.uni(0.25, 0.45), x = rng.uni(bx.x0, bx.x1 - rw),
                       y = rng.uni(bx.y0 + 0.45 * h, bx.y1);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + rw * 0.3, y - rw * 0.2, x + rw * 0.7, y - rw * 0.2, x + rw, y);
            }
            c.pieces.push_back({take_path(cr), tone(darker * rng.uni(14, 22), 0.8), 0, std::max(0.8, 0.06 * h)});
            c.what = Cover::Ripple;
            break;
        }
        case Kind::Sky:
        case Kind::Night:
        case Kind::Snow: {
            // A puff of cloud or snow over a corner; a bright star in a night sky.
            double x = rng.chance(0.5) ? bx.x0 : bx.x1, y = kind == Kind::Snow ? bx.y1 : rng.uni(bx.y0, bx.y1);
            // The kind alone does not decide between star and puff: a sky darker than L = 35 also
            // gets a star. For this reason scatter_decoys compares the kind of cover it was given
            // and retries when it differs.
            if (kind == Kind::Night || (kind == Kind::Sky && L < 35)) {
                star(cr, x, y, 4, h * rng.uni(0.22, 0.3), h * 0.06, rng.uni(20, 25));
                c.pieces.push_back({take_path(cr), tone(45, 0.3), 0.1, 0});
                c.what = Cover::Star;
                break;
            }
            // Unit for the three overlapping circles. With h = 40 and a factor of 0.02 it is 0.8,
            // so the middle circle has a radius of 11.2.
            double s = h * rng.uni(0.016, 0.022);
            circle(cr, x, y, 14 * s);
            circle(cr, x - 16 * s, y + 5 * s, 10 * s);
            circle(cr, x + 17 * s, y + 4 * s, 11 * s);
            // Always lighter than its surroundings before clamping, and by less where they are
            // bright: 15 at L = 50, but 10 at L = 80, where the formula alone would give 6.
            c.pieces.push_back({take_path(cr), tone(std::max(10.0, 30 - 0.3 * L), 0.4), 0.12, 0});
            c.what = Cover::Puff;
            break;
        }
        case Kind::Wood:
        case Kind::Metal:
        case Kind::Paper:
        case Kind::Planet: {
            // A knot in the grain, a bolt head, a pin in the wallpaper, or a storm spot or
            // crater over a corner: round, so it reads as no digit.
            double rx = h * rng.uni(0.18, 0.26), ry = rx * (kind == Kind::Wood ? rng.uni(0.45, 0.6) : 1);
            // The centre lies 0.4 rx inside the left or right side of the box, so the disc covers
            // a side of the number and sticks out beyond it.
            double x = rng.chance(0.5) ? bx.x0 + rx * 0.4 : bx.x1 - rx * 0.4, y = rng.uni(bx.y0 + ry, bx.y1 - ry);
            ellipse(cr, x, y, rx, ry, rng.uni(-12, 12));
            c.pieces.push_back(
                {take_path(cr), tone(darker * rng.uni(14, 22), kind == Kind::Wood ? 1.1 : 0.4), 0.25, 0});
            // A smaller and stronger toned disc on the same centre; it must be pushed second to
            // lie on top.
            ellipse(cr, x, y, rx * 0.45, ry * 0.45, 0);
            c.pieces.push_back({take_path(cr), tone(darker * rng.uni(26, 32), 1.0), 0.2, 0});
            c.what = Cover::Knot;
            break;
        }
        default: {
            // A toy ball, a fruit or a pebble at a corner, in a colour of its own.
            static const std::vector<Col> toys = {hex(0xE0483A), hex(0xF2B630), hex(0x3A86D8),
                                                  hex(0x4AAE5A), hex(0xE8742E), hex(0xD85A9A)};
            double r = h * rng.uni(0.2, 0.3);
            double x = rng.chance(0.5) ? bx.x0 + r * 0.3 : bx.x1 - r * 0.3;
            double y = rng.chance(0.6) ? bx.y1 - r * 0.3 : bx.y0 + r * 0.3;
            circle(cr, x, y, r);
            Col ball = kind == Kind::Sand ? tone(darker * 20, 0.6) : jitter(rng, rng.pick(toys), 0.05);
            c.pieces.push_back({take_path(cr), ball, 0.3, 0});
            c.what = Cover::Ball;
            break;
        }
    }
    return c;
}

}  // namespace

Box extents_of(const Path& p) {
    // Fill extents do not depend on the size of the surface, so one pixel will do. An empty path
    // gives a box of zeros.
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    append_path(cr, p);
    Box b;
    cairo_fill_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return b;
}

const char* font_name(int font) { return font >= 0 && font < kFontCount ? kFonts[font].name : ""; }
int font_count() { return kFontCount; }

// Hands over the size before rotation together with the angle, so the receiver can work along the
// number's own baseline; the box would not do, as it grows with the tilt.
Frame frame_of(const Target& t) { return {t.cx, t.cy, t.width, t.height, t.rotation}; }

// Gathers size, centre of mass and bounds of every object in one pass over a coarse grid. Sums are
// collected first and turned into means and square units at the end. An object that no sample hits
// keeps an area of 0 and an inverted box.
std::vector<Patch> patches_of(const SceneMap& map) {
    constexpr int kStep = 3;  // map pixels between samples
    const double f = map.pixels() / kSide, cell = kStep / f;
    std::vector<Patch> out(map.count(), Patch{0, 0, 0, 1e9, 1e9, -1e9, -1e9});
    for (int y = 0; y < map.pixels(); y += kStep)
        for (int x = 0; x < map.pixels(); x += kStep) {
            Patch& p = out[static_cast<size_t>(map.id_at(x, y))];
            double ux = (x + 0.5) / f, uy = (y + 0.5) / f;
            p.area += 1;
            p.mx += ux;
            p.my += uy;
            p.x0 = std::min(p.x0, ux);
            p.y0 = std::min(p.y0, uy);
            p.x1 = std::max(p.x1, ux);
            p.y1 = std::max(p.y1, uy);
        }
    for (Patch& p : out)
        if (p.area > 0) {
            p.mx /= p.area;
            p.my /= p.area;
            // Sample counts become square units: at 2 map pixels per unit a step of 3 pixels is
            // 1.5 units, so each sample stands for 2.25.
            p.area *= cell * cell;
        }
    return out;
}

Label label_of(const Target& t, const std::vector<Patch>& patches) {
    // Region ids at or below zero have no object to compare with and give a default Label.
    if (t.region <= 0 || static_cast<size_t>(t.region) >= patches.size()) return {};
    return label_of(patches[static_cast<size_t>(t.region)], t.box.x1 - t.box.x0, t.box.y1 - t.box.y0, t.cx, t.cy,
                    kSide * kSide);
}

// ---- placement ---------------------------------------------------------------------------

void scatter_decoys(const LevelDef& def, const LabImage& lab, const SceneMap& map, std::vector<Target>& ts, Rng& rng,
                    std::vector<Cover>& decoys);

namespace {
// Dividing share and span by 0.9 raises both by about 11 % before they are judged. A place that
// passes here then has room to spare when check_targets measures the unscaled values.
constexpr double kPlaceMargin = 0.9;  // placing asks this much more than the checks of what reads
}

// Places the list in order, never moving a number once it is set. For each one it draws random
// candidates, drops them at the first rule they break with the cheap tests first, and keeps the
// lowest scoring of those that pass. Several thresholds are stricter than in check_targets,
// because predictions made before painting differ slightly from the finished picture. On false,
// why names the number that found no place and out holds those placed before it.
bool place_targets(const LevelDef& def, const LabImage& lab, const Grey& grey, const SceneMap& map,
                   std::vector<Target>& out, std::vector<Cover>& decoys, std::string& why, Refused& refused) {
    const Difficulty d = difficulty(def.level, def.boost);
    const Plane lightness{lab.side, LabImage::kRes, &lab.L};
    const std::vector<Patch> patches = patches_of(map);
    Rng rng(def.seed ^ 0xC0FFEE1234ull);
    // What has been settled so far: the numbers' fills, the covers in front of them, and the
    // numbers with a band around them, which the measure of surroundings leaves out.
    Mask numbers, covers, spread;
    std::vector<Poly> polys;
    const Grey edges = edges_of(grey), blur = blurred(grey, 2);
    int open = 0;
    // With a share of one in six and 40 numbers the cap is 6.67, so a seventh number on open
    // ground is refused. The tiny addition keeps rounding from refusing an exact fit.
    const double open_cap = kOpenShare * static_cast<double>(def.list.size()) + 1e-9;
    out.clear();
    // Numbers are spread over the objects by their size; open sky takes fewer.
    std::vector<double> area(map.count(), 0);
    for (int y = 0; y < map.pixels(); y += 3)
        for (int x = 0; x < map.pixels(); x += 3) area[static_cast<size_t>(map.id_at(x, y))] += 1;
    double total = 0;
    for (double a : area) total += a;
    std::vector<int> cap(map.count()), used(map.count(), 0);
    // An object that fills a tenth of the picture has a fair share of 4 out of 40 numbers. It may
    // take 16, or just 4 if it is open sky or water; small objects may still take one.
    for (size_t r = 0; r < cap.size(); ++r) {
        double share = area[r] / total * static_cast<double>(def.list.size());
        cap[r] = std::max(
            1, static_cast<int>(std::lround(share * (open_kind(map.region(static_cast<int>(r)).kind) ? 1.0 : 4.0))));
    }
    for (size_t i = 0; i < def.list.size(); ++i) {
        const auto& [number, name] = def.list[i];
        bool placed = false;
        // Numbers with a fixed spot skip the limits per object and on open ground, and settle for
        // the first place that passes.
        const Spot* spot = i < def.spots.size() ? &def.spots[i] : nullptr;
        std::unique_ptr<Target> best;
        Poly best_poly;
        double best_score = 0;
        int found = 0;
        for (int attempt = 0; attempt < 6000 && !placed; ++attempt) {
            double h, rot, cx, cy, aspect = rng.uni(0.9, 1.15);
            int font = rng.range(0, std::min(d.fonts, kFontCount) - 1);
            double tilt = ambiguous(number) ? kMaxTiltAmbiguous : kMaxTiltPlain;
            if (spot) {
                // Fixed spots vary only by a few units, so they get fewer attempts; leaving here
                // without a candidate makes the whole placement fail.
                if (attempt >= 400) break;
                h = spot->height - rng.uni(0, 6);
                rot = std::clamp(spot->rotation, -tilt, tilt);
                cx = spot->x + rng.uni(-5, 5);
                cy = spot->y + rng.uni(-5, 5);
            } else {
                // Later levels lean to small numbers.
                h = d.min_height + (d.max_height - d.min_height) * std::pow(rng.unit(), 1.2 + 0.08 * def.level);
                // A number that finds no room tries smaller sizes.
                if (attempt >= 2000) h = std::max(kMinHeight, h * (attempt >= 4000 ? 0.7 : 0.85));
                // About a third of the numbers stand nearly upright; the others use the full tilt
                // their digits allow.
                rot = rng.chance(0.35) ? rng.uni(-6, 6) : rng.uni(-tilt, tilt);
                cx = rng.uni(kEdgeMargin + h * 0.4, kSide - kEdgeMargin - h * 0.4);
                cy = rng.uni(kEdgeMargin + h * 0.5, kSide - kEdgeMargin - h * 0.5);
            }
            // A look at the centre alone, before the outline is built, throws out most hopeless
            // places cheaply. region_under repeats the question for the whole outline further
            // down.
            if (!spot) {  // the object under the centre must take another number
                double f = map.pixels() / kSide;
                int id = map.id_at(static_cast<int>(cx * f), static_cast<int>(cy * f));
                if (id == 0 || !map.region(id).numbers ||
                    used[static_cast<size_t>(id)] >= cap[static_cast<size_t>(id)] ||
                    (open_kind(map.region(id).kind) && open + 1 > open_cap))
                    continue;
            }
            Target t = shape(number, name, font, cx, cy, h, rot, aspect);
            if (t.box.x0 < kEdgeMargin || t.box.y0 < kEdgeMargin || t.box.x1 > kSide - kEdgeMargin ||
                t.box.y1 > kSide - kEdgeMargin)
                continue;
            Poly poly;
            bool near = false, clash = false;
            for (size_t j = 0; j < out.size() && !clash; ++j) {
                // The required gap follows the larger of the two numbers, with half a unit on top
                // of what check_targets asks.
                double gap = kGapShare * std::max(h, out[j].height) + 0.5;
                // Hit shapes grow by kHitGrow on both sides, so boxes closer than twice that could
                // make them touch. Only pairs that pass this and are still near get the costlier
                // comparison of outlines.
                if (t.box.overlaps(out[j].box, 2 * kHitGrow + 1) || one_line(t, out[j]))
                    clash = true;
                else if (t.box.overlaps(out[j].box, gap)) {
                    // The polygon is built at most once per candidate, and reused below if the
                    // candidate becomes the best.
                    if (!near) poly = poly_of(t.path), near = true;
                    clash = outline_gap(poly, polys[j]) < gap;
                }
            }
            if (clash) continue;
            t.region = region_under(t, map);
            if (t.region < 0 || (!spot && used[static_cast<size_t>(t.region)] >= cap[static_cast<size_t>(t.region)]))
                continue;
            // At most one number in six on open sky or water.
            if (!spot && open_kind(map.region(t.region).kind) && open + 1 > open_cap) continue;
            if (Label l = label_of(t, patches); Label{l.share / kPlaceMargin, l.span / kPlaceMargin}.reads()) {
                // Counted separately from other refusals, so the caller can tell how often this
                // rule was the obstacle.
                ++refused.label;
                continue;
            }
            if (ring_stddev(grey, t.path, numbers, kRingWidth) < kMinRingStd + 1.5) continue;

            Rings rings = rings_of(t.path, t.box, lab.side);
            if (rings.inside.size() < 30) continue;
            // Something in front, kept off the other numbers.
            std::vector<float> ls, as, bs;
            // The colours just outside the outline stand for the surroundings, from which the
            // cover takes its tone.
            for (int k : rings.outer) {
                ls.push_back(lab.L[static_cast<size_t>(k)]);
                as.push_back(lab.A[static_cast<size_t>(k)]);
                bs.push_back(lab.B[static_cast<size_t>(k)]);
            }
            double mL = median(ls), ma = median(as), mb = median(bs);
            Local own;
            if (rng.chance(d.cover_chance)) {
                // Up to four covers are tried. If none fits, the number goes on without one; that
                // alone does not reject the place.
                for (int tries = 0; tries < 4 && t.cover.pieces.empty(); ++tries) {
                    Cover c = make_cover(map.region(t.region).kind, rng, t, mL, ma, mb);
                    Box cb = cover_box(c);
                    Local m = raster(cb, 1, kGreyRes, [&](cairo_t* cr) { add_cover(cr, c); });
                    // The cover may not touch a number placed earlier, whose visible share was
                    // already judged without it.
                    bool hits = false;
                    for (int y = 0; y < m.h && !hits; ++y)
                        for (int x = 0; x < m.w && !hits; ++x)
                            hits = m.v[static_cast<size_t>(y) * m.stride + x] && numbers.at(m.ox + x, m.oy + y);
                    if (hits || cb.x0 < 0 || cb.y0 < 0 || cb.x1 > kSide || cb.y1 > kSide) continue;
                    int covered = 0;
                    // m is rastered at kGreyRes but read with the coordinates of the Lab image, so
                    // the two resolutions must be equal. A pixel counts as covered from 64 of 255,
                    // about a quarter.
                    for (int k : rings.inside) covered += m.at(k % lab.side, k / lab.side) >= 64;
                    double share = static_cast<double>(covered) / rings.inside.size();
                    // Under 8 % the cover would barely matter, and over 34 % it would hide too
                    // much of the number.
                    if (share < 0.08 || share > 0.34) continue;
                    t.cover = std::move(c);
                    own = std::move(m);
                }
            }
            // Pixels under other numbers are left out of the outer ring only, since their paint
            // would distort the colour of the surroundings.
            auto hidden = [&](int x, int y, bool inner) {
                return covers.at(x, y) >= 64 || own.at(x, y) >= 64 || (!inner && numbers.at(x, y) != 0);
            };
            int seen = 0;
            for (int k : rings.inside) seen += !hidden(k % lab.side, k / lab.side, true);
            // Earlier covers may lie over this number as well, so the visible share is counted
            // again with both, and asks five points more than the final check.
            if (seen < kMinUncovered * rings.inside.size() + 0.05 * rings.inside.size()) continue;

            // The shift of the texture inside: towards the side with room, aiming at a contrast
            // within the level's range.
            std::vector<float> inner_l;
            for (int k : rings.inner) inner_l.push_back(lab.L[static_cast<size_t>(k)]);
            double base = median(inner_l);
            // Light texture is darkened and dark texture lightened, since there is more room that
            // way; between 38 and 62 either direction works and chance decides.
            double sign = base > 62 ? -1 : base < 38 ? 1 : (rng.chance(0.5) ? 1 : -1);
            double aim = rng.uni(d.min_contrast, d.max_contrast), hue = rng.uni(-d.hue, d.hue);
            // The paint as it will lie, with its soft edge.
            Local soft = fill_of(t.path, t.box, kContrastRing + 1, LabImage::kRes);
            soften(soft, d.feather * LabImage::kRes);
            // Starts from a guess and corrects it in proportion, as contrast grows roughly with
            // the shift. Aiming at 20 with dl = 24 and measuring 16 gives 24 * 20 / 16 = 30 for
            // the next round. The hue turn stays fixed, and the shift is held within 60 either
            // way.
            double dl = sign * aim * 1.2, got = 0;
            for (int k = 0; k < 3; ++k) {
                got = edge_contrast(lab, rings, hidden, dl, hue, &soft);
                if (got <= 0) break;
                if (std::fabs(got - aim) < 1.5) break;
                dl = std::clamp(dl * aim / got, -60.0, 60.0);
            }
            if (got < std::max(kMinContrast + 2, d.min_contrast - 1) || got > d.max_contrast + 3) continue;
            // Contrast must also stand clear of the colour variation around the number, not just
            // reach a fixed minimum.
            if (got < (kMinLegibility + 0.1) * clutter(lab, rings, hidden)) continue;
            t.lightness = dl;
            t.hue = hue;
            double pick = rng.unit(), late = def.level / 10.0;
            // Later levels use the plain fill less often. At level 1 the odds are about 67 %
            // solid, 14 % shadow, 11 % bevel and 9 % rim; at level 10 they are 35, 27, 20 and 18
            // %. The random number is drawn even for a fixed spot, which is always solid.
            t.stroke = spot || pick < 0.7 - 0.35 * late ? Stroke::Solid
                       : pick < 0.82 - 0.2 * late       ? Stroke::Shadow
                       : pick < 0.92 - 0.1 * late       ? Stroke::Bevel
                                                        : Stroke::Rim;
            t.feather = d.feather;
            // How much it would stand out: its contrast over the busyness around it.
            Surround sr = surround(edges, blur, t.path, spread);
            if (!spot && sr.blurred_std < kMinBlurredStd + 1) continue;
            t.contrast = got;
            // Low contrast in busy surroundings scores low, and the lowest score wins, so
            // comparing more places makes a level harder. The floor of 0.5 keeps very calm
            // surroundings from blowing up the quotient.
            double score = got / std::max(0.5, sr.around);
            if (!best || score < best_score) {
                // Nothing of the scene beside it reads as one more digit (looked for only on the
                // place that would win, as it costs more than the rest).
                if (digit_beside(lightness, frame_of(t), got * kPlaceMargin).what != Beside::None) {
                    // A refused place does not count towards d.choices either, so the search goes
                    // on to another.
                    ++refused.beside;
                    continue;
                }
                best_score = score;
                best_poly = near ? poly : poly_of(t.path);
                best = std::make_unique<Target>(std::move(t));
            }
            // Counts candidates that passed, including those that did not beat the best. The
            // search stops after d.choices of them, or when the attempts run out with whatever was
            // found.
            placed = ++found >= (spot ? 1 : d.choices);
        }
        if (best) {
            Target& t = *best;
            // Shared state changes only here, for the winner; candidates that lost leave no trace
            // in the masks or counts.
            numbers.add(t.path);
            spread.add(t.path);
            spread.add(t.path, 3);
            if (!t.cover.pieces.empty())
                for (const Cover::Piece& pc : t.cover.pieces) covers.add(pc.path, pc.line);
            // Must grow in step with out, because the clash test uses one index for both.
            polys.push_back(std::move(best_poly));
            ++used[static_cast<size_t>(t.region)];
            open += open_kind(map.region(t.region).kind);
            out.push_back(std::move(t));
            placed = true;
        }
        if (!placed) {
            why = "no place keeps the rules for " + name;
            return false;
        }
    }
    // Runs once the numbers are final, since decoys have to keep clear of every one of them, and
    // continues the same random stream.
    scatter_decoys(def, lab, map, out, rng, decoys);
    return true;
}

// Things of every kind that covers a number drawn away from the numbers as well, at least as
// many as over them, so that none points at a number: each within one object of its kind
// and farther than kDecoyGap from every number. A cover whose like finds no such place is
// not drawn.
void scatter_decoys(const LevelDef& def, const LabImage& lab, const SceneMap& map, std::vector<Target>& ts, Rng& rng,
                    std::vector<Cover>& decoys) {
    const Difficulty d = difficulty(def.level, def.boost);
    decoys.clear();
    // Holds the ground decoys may not touch: each number with a band of kDecoyGap around it, hence
    // the doubled stroke width, and later the decoys already drawn.
    Mask keep;
    for (const Target& t : ts) {
        keep.add(t.path);
        keep.add(t.path, 2 * kDecoyGap);
    }
    const double f = map.pixels() / kSide;
    auto kind_at = [&](double x, double y) {
        int id = map.id_at(static_cast<int>(x * f), static_cast<int>(y * f));
        // Ground that belongs to no object counts as Plain.
        return id > 0 ? map.region(id).kind : Kind::Plain;
    };
    for (Target& t : ts) {
        if (t.cover.pieces.empty()) continue;
        Kind kind = map.region(t.region).kind;
        bool placed = false;
        // Each attempt picks a point on the same kind of ground, builds a cover there as if for a
        // number, and checks it pixel by pixel. One success is enough per covered number, which
        // gives each kind of cover as many decoys as it has uses over numbers.
        for (int attempt = 0; attempt < 3000 && !placed; ++attempt) {
            double x = rng.uni(4, kSide - 4), y = rng.uni(4, kSide - 4);
            if (kind_at(x, y) != kind) continue;
            Target fake;
            fake.height = rng.uni(d.min_height, d.max_height);
            double w = fake.height * rng.uni(0.6, 1.3);
            fake.box = {x - w / 2, y - fake.height / 2, x + w / 2, y + fake.height / 2};
            std::vector<float> ls, as, bs;
            // A grid of 5 by 5 samples over the box replaces the outer ring that a real number
            // would have. Points are clamped because the box may reach past the picture's edge.
            for (int j = 0; j <= 4; ++j)
                for (int i = 0; i <= 4; ++i) {
                    int px = std::clamp(static_cast<int>((fake.box.x0 + w * i / 4) * LabImage::kRes), 0, lab.side - 1);
                    int py = std::clamp(static_cast<int>((fake.box.y0 + fake.height * j / 4) * LabImage::kRes), 0,
                                        lab.side - 1);
                    size_t k = static_cast<size_t>(py) * lab.side + px;
                    ls.push_back(lab.L[k]);
                    as.push_back(lab.A[k]);
                    bs.push_back(lab.B[k]);
                }
            Cover c = make_cover(kind, rng, fake, median(ls), median(as), median(bs));
            if (c.what != t.cover.what) continue;  // a star where the sky is dark, a puff where it is light
            Box cb = cover_box(c);
            if (cb.x0 < 0 || cb.y0 < 0 || cb.x1 > kSide || cb.y1 > kSide) continue;
            Local m = raster(cb, 1, kGreyRes, [&](cairo_t* cr) { add_cover(cr, c); });
            bool ok = true;
            for (int py = 0; py < m.h && ok; ++py)
                for (int px = 0; px < m.w && ok; ++px) {
                    if (m.v[static_cast<size_t>(py) * m.stride + px] < 64) continue;
                    int gx = m.ox + px, gy = m.oy + py;
                    // Compares kinds and not objects, so a decoy may cross from one object to
                    // another of the same kind.
                    ok = keep.at(gx, gy) == 0 && kind_at((gx + 0.5) / kGreyRes, (gy + 0.5) / kGreyRes) == kind;
                }
            if (!ok) continue;
            for (const Cover::Piece& pc : c.pieces) {
                if (pc.line <= 0) keep.add(pc.path);
                // Strokes the outline 4 units wider than its line, so the next decoy stays about 2
                // units away from this one.
                keep.add(pc.path, pc.line + 4);
            }
            decoys.push_back(std::move(c));
            placed = true;
        }
        // Without a twin elsewhere the cover would point at its number, so it is taken off.
        // Removing it can only uncover more of the number.
        if (!placed) t.cover = Cover{};
    }
}

// ---- drawing -----------------------------------------------------------------------------

namespace {

struct LabPx {
    double L, a, b;
};

// Reads an opaque 32-bit pixel through the table, so no gamma decoding is done per pixel.
LabPx lab_px(uint32_t p) {
    double L, a, b;
    lab_of_linear(lut_lin[(p >> 16) & 255], lut_lin[(p >> 8) & 255], lut_lin[p & 255], L, a, b);
    return {L, a, b};
}

// Lightness is clamped because shifts and highlights can add up beyond 0..100. Alpha is written as
// 255, with which premultiplied and plain colours are the same.
uint32_t px_of(const LabPx& c) {
    Col k = col_of_lab(std::clamp(c.L, 0.0, 100.0), c.a, c.b);
    auto q = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return 0xFF000000u | q(k.r) << 16 | q(k.g) << 8 | q(k.b);
}

}  // namespace

// Shifts the lightness and hue of the pixels already there instead of painting a flat colour, so
// the scene's texture shows through the numbers. The numbers are done first by direct pixel
// access; covers and decoys follow through cairo and so end up in front.
void draw_targets(cairo_surface_t* pic, const std::vector<Target>& ts, const std::vector<Cover>& decoys) {
    cairo_surface_flush(pic);
    const int px = cairo_image_surface_get_width(pic), stride = cairo_image_surface_get_stride(pic);
    unsigned char* data = cairo_image_surface_get_data(pic);
    const double res = px / kSide;
    for (const Target& t : ts) {
        // Leaves room in the window for the widest style, a rim or shadow reaching past the
        // outline, and for the soft edge. At h = 30 it is 5.6 units.
        double h = t.height, pad = 0.12 * h + 2;
        double mag = std::fabs(t.lightness);
        Local f = fill_of(t.path, t.box, pad, res);
        Local extra;  // the style's second mask
        double d = std::max(0.8, 0.05 * h);
        Local f2;
        switch (t.stroke) {
            // The band reaches half its width into the number, 0.12 of the digit height or at
            // least 1.2 units.
            case Stroke::Rim: extra = band_of(t.path, t.box, pad, res, 2 * std::max(1.2, 0.12 * h)); break;
            case Stroke::Bevel:
                extra = fill_of(t.path, t.box, pad, res, d, d);  // F(p - d): highlight where 0
                f2 = fill_of(t.path, t.box, pad, res, -d, -d);   // F(p + d): shade where 0
                break;
            case Stroke::Shadow: extra = fill_of(t.path, t.box, pad, res, 0.07 * h, 0.07 * h); break;
            case Stroke::Solid: break;
        }
        // Soft edges: no crisp outline for the eye to catch.
        for (Local* m : {&f, &extra, &f2}) soften(*m, t.feather * res);
        for (int y = 0; y < f.h; ++y) {
            int gy = f.oy + y;
            if (gy < 0 || gy >= px) continue;
            uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(gy) * stride);
            for (int x = 0; x < f.w; ++x) {
                int gx = f.ox + x;
                if (gx < 0 || gx >= px) continue;
                // F is how much of the pixel the number covers, s how strongly the shift is
                // applied, and e a lightness change on top of it.
                double F = f.v[static_cast<size_t>(y) * f.stride + x] / 255.0, s = F, e = 0;
                switch (t.stroke) {
                    case Stroke::Rim: {
                        double band = extra.at(gx, gy) / 255.0, core = std::max(0.0, F - band);
                        // Full strength along the rim, falling to 45 % in the middle of the
                        // strokes, where core reaches 1.
                        s = F - 0.55 * core;
                        break;
                    }
                    case Stroke::Bevel:
                        s = 0.8 * F;
                        // Where the copy moved down and right no longer covers the number lies its
                        // upper left edge, which is lightened; the opposite copy gives the lower
                        // right edge, which is darkened. Both scale with the size of the shift, so
                        // faint numbers get faint edges.
                        e = 0.55 * mag * (F * (1 - extra.at(gx, gy) / 255.0) - F * (1 - f2.at(gx, gy) / 255.0));
                        break;
                    // The factor 1 - F keeps the shadow outside the number itself, so the painted
                    // contrast inside is unchanged.
                    case Stroke::Shadow: e = -0.45 * mag * (extra.at(gx, gy) / 255.0) * (1 - F); break;
                    case Stroke::Solid: break;
                }
                // Untouched pixels are skipped, which saves the conversion and leaves their exact
                // values in place.
                if (s <= 0 && e == 0) continue;
                LabPx c = lab_px(row[gx]);
                c.L += t.lightness * s + e;
                rotate_ab(c.a, c.b, t.hue * s);
                row[gx] = px_of(c);
            }
        }
    }
    // Cairo has to be told that the pixels changed behind its back before it draws on the surface
    // again.
    cairo_surface_mark_dirty(pic);
    // Then what lies in front of them.
    cairo_t* cr = cairo_create(pic);
    cairo_scale(cr, res, res);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    std::vector<const Cover*> all;
    // Covers and decoys go through the same loop, so the way they are drawn gives no hint which of
    // them lies over a number.
    for (const Target& t : ts) all.push_back(&t.cover);
    for (const Cover& c : decoys) all.push_back(&c);
    for (const Cover* c : all)
        for (const Cover::Piece& pc : c->pieces) {
            append_path(cr, pc.path);
            if (pc.line > 0) {
                stroke(cr, pc.colour, pc.line);
                continue;
            }
            Box b = extents_of(pc.path);
            // Filled pieces run from one shade at the top to the opposite one at the bottom, over
            // the height of the piece itself.
            fill_linear(cr, 0, b.y0, 0, b.y1, shade(pc.colour, pc.shade), shade(pc.colour, -pc.shade));
        }
    cairo_destroy(cr);
}

// ---- checks ------------------------------------------------------------------------------

Figures check_targets(const LevelDef& def, std::vector<Target>& ts, const std::vector<Cover>& decoys,
                      cairo_surface_t* fin, const LabImage& before, const SceneMap& map,
                      std::vector<std::string>& errors) {
    auto err = [&](const std::string& s) { errors.push_back(def.asset + ": " + s); };
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return std::string(b);
    };
    // Measurements of the painted result use the finished picture, while before supplies the
    // lightness without numbers for the search for lookalike digits.
    LabImage im;
    im.from_surface(fin);
    Grey grey = grey_of(fin);
    // The masks are filled for the whole list before the first number is judged, because each one
    // is measured against its neighbours, including those after it.
    Mask numbers, covers, spread;
    for (const Target& t : ts) {
        numbers.add(t.path);
        spread.add(t.path);
        spread.add(t.path, 3);
        for (const Cover::Piece& pc : t.cover.pieces) covers.add(pc.path, pc.line);
    }
    const Grey edges = edges_of(grey), blur = blurred(grey, 2);
    const Plane lightness{before.side, LabImage::kRes, &before.L};
    const std::vector<Patch> patches = patches_of(map);
    std::vector<double> seen_as;
    Figures fg;
    fg.flat_share = flat_share(grey);
    if (fg.flat_share >= kMaxFlatShare) err("the picture is too flat: " + num(fg.flat_share * 100) + " % of it");
    if (ts.size() != def.list.size()) err("target count differs from the list");
    std::set<std::string> names;
    std::set<int> fonts;
    std::vector<Poly> polys;
    std::vector<Box> hit_boxes;
    std::vector<double> heights;
    // Minima start far above real values so that the first measurement replaces them.
    fg.min_gap = fg.min_contrast = fg.min_ring_std = 1e9;
    int last = 0;
    const int px = cairo_image_surface_get_width(fin), stride = cairo_image_surface_get_stride(fin);
    const unsigned char* data = cairo_image_surface_get_data(fin);
    for (size_t i = 0; i < ts.size(); ++i) {
        Target& t = ts[i];
        if (i < def.list.size() && (t.number != def.list[i].first || t.name != def.list[i].second))
            err(t.name + " is out of list order");
        if (!names.insert(t.name).second) err(t.name + " appears twice");
        // Equal numbers may follow each other, as a level can hold a second shape of the same
        // number.
        if (t.number < last) err(t.name + " breaks the ascending order");
        last = t.number;
        if (t.box.x0 < kEdgeMargin - 1e-6 || t.box.y0 < kEdgeMargin - 1e-6 || t.box.x1 > kSide - kEdgeMargin + 1e-6 ||
            t.box.y1 > kSide - kEdgeMargin + 1e-6)
            err(t.name + " is not fully inside the picture");
        if (t.height < kMinHeight - 1e-9) err(t.name + " is smaller than the minimum size");
        double tilt = ambiguous(t.number) ? kMaxTiltAmbiguous : kMaxTiltPlain;
        if (std::fabs(t.rotation) > tilt + 1e-9) err(t.name + " is turned by " + num(t.rotation) + " degrees");
        polys.push_back(poly_of(t.path));
        for (size_t j = 0; j < i; ++j) {
            if (t.box.overlaps(ts[j].box, 0)) err(t.name + " overlaps " + ts[j].name);
            double larger = std::max(t.height, ts[j].height);
            // Outlines cannot be closer than their boxes. A pair whose boxes are farther apart
            // than this can neither break the gap rule nor lower the minimum found so far, so the
            // slow comparison is skipped.
            if (!t.box.overlaps(ts[j].box, kGapShare * larger + fg.min_gap * larger)) continue;
            if (one_line(t, ts[j])) err(t.name + " and " + ts[j].name + " stand on one line, too close");
            double share = outline_gap(polys[i], polys[j]) / larger;
            fg.min_gap = std::min(fg.min_gap, share);
            if (share < kGapShare - 1e-6)
                err(t.name + " and " + ts[j].name + " are " + num(share) + " digit heights apart");
        }
        // Worked out again from the outline, so a region stored wrongly or a number moved later is
        // noticed.
        if (region_under(t, map) != t.region) err(t.name + " does not lie within one object");
        double ring = ring_stddev(grey, t.path, numbers, kRingWidth);
        fg.min_ring_std = std::min(fg.min_ring_std, ring);
        if (ring < kMinRingStd) {
            ++fg.flat_numbers;
            err(t.name + " lies on a flat area (deviation " + num(ring) + ")");
        }
        Rings r = rings_of(t.path, t.box, im.side);
        int seen = 0;
        for (int k : r.inside) seen += covers.at(k % im.side, k / im.side) < 64;
        double uncovered = r.inside.empty() ? 0 : static_cast<double>(seen) / r.inside.size();
        if (uncovered < kMinUncovered) err(t.name + " is covered too much (" + num(uncovered * 100) + " % seen)");
        fg.covered += !t.cover.pieces.empty();
        // No shift is passed, as the paint is already on. The numbers mask includes this very
        // number, so it may only exclude pixels of the outer ring.
        double c = edge_contrast(im, r, [&](int x, int y, bool inner) {
            return covers.at(x, y) >= 64 || (!inner && numbers.at(x, y) != 0);
        });
        fg.min_contrast = std::min(fg.min_contrast, c);
        fg.max_contrast = std::max(fg.max_contrast, c);
        if (c < kMinContrast) err(t.name + " has too little contrast (" + num(c) + ")");
        double mess = clutter(im, r, [&](int x, int y, bool inner) {
            return covers.at(x, y) >= 64 || (!inner && numbers.at(x, y) != 0);
        });
        // Contrast needed over contrast reached; above 1 the number falls short by that factor.
        // Needing 8 and reaching 6 gives 1.33. The floor of 0.01 avoids a division by zero when
        // nothing could be measured.
        t.short_by = std::max(kMinContrast, kMinLegibility * mess) / std::max(c, 0.01);
        if (c < kMinLegibility * mess)
            err(t.name + " is lost in the detail around it (contrast " + num(c) + ", clutter " + num(mess) + ")");
        if (c > kMaxContrast) err(t.name + " stands out (contrast " + num(c) + ")");
        // Against the contrast it was painted with, as placing judged it.
        Beside b = digit_beside(lightness, frame_of(t), t.contrast);
        if (b.what != Beside::None)
            err(t.name + " reads as another number: " + (b.what == Beside::Line ? "an upright line" : "a ring") +
                " beside it at (" + num(b.x) + ", " + num(b.y) + "), contrast " + num(b.contrast));
        Label label = label_of(t, patches);
        fg.max_label = {std::max(fg.max_label.share, label.share), std::max(fg.max_label.span, label.span)};
        if (label.reads())
            err(t.name + " reads as a label: in the middle of its object, its box takes " + num(label.share * 100) +
                " % of the object's area and " + num(label.span * 100) + " % of its width");
        fonts.insert(t.font);
        heights.push_back(t.height);
        Surround sr = surround(edges, blur, t.path, spread);
        seen_as.push_back(sr.visibility);
        fg.uniform += sr.blurred_std < kMinBlurredStd;
        Kind kind = t.region > 0 ? map.region(t.region).kind : Kind::Plain;
        fg.open += open_kind(kind);
        // The hit shape: one piece, inside the picture, apart from every other one.
        if (t.hit.empty()) {
            err(t.name + " has no hit shape");
            continue;
        }
        Box hb = extents_of(t.hit);
        if (hb.x0 < 0 || hb.y0 < 0 || hb.x1 > kSide || hb.y1 > kSide) err(t.name + "'s hit shape leaves the picture");
        for (size_t j = 0; j < hit_boxes.size(); ++j)
            if (hb.overlaps(hit_boxes[j], 0)) err(t.name + "'s hit shape's box overlaps " + ts[j].name + "'s");
        hit_boxes.push_back(hb);
        // The target file's colour: the median of the picture under the hit shape.
        double res = px / kSide;
        Local f = fill_of(t.hit, hb, 1, res);
        std::vector<float> ch[3];
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                int gx = f.ox + x, gy = f.oy + y;
                if (f.v[static_cast<size_t>(y) * f.stride + x] != 255 || gx < 0 || gy < 0 || gx >= px || gy >= px)
                    continue;
                uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(gy) * stride)[gx];
                ch[0].push_back(static_cast<float>((p >> 16) & 255));
                ch[1].push_back(static_cast<float>((p >> 8) & 255));
                ch[2].push_back(static_cast<float>(p & 255));
            }
        // Medians are taken per channel and scaled to 0..1, so a few bright or covered pixels do
        // not pull the colour away from what fills most of the shape.
        t.colour = {median(ch[0]) / 255, median(ch[1]) / 255, median(ch[2]) / 255};
    }
    // No pair was close enough to be measured, as with a single number, so the starting value is
    // replaced by 0.
    if (fg.min_gap > 1e8) fg.min_gap = 0;
    std::sort(heights.begin(), heights.end());
    if (!heights.empty()) {
        fg.min_height = heights.front();
        fg.max_height = heights.back();
        fg.median_height = heights[heights.size() / 2];
    }
    fg.fonts = static_cast<int>(fonts.size());
    // Every kind of thing over a number is drawn at least as often away from the numbers.
    std::map<Cover::What, int> over, away;
    for (const Target& t : ts)
        if (!t.cover.pieces.empty()) ++over[t.cover.what];
    for (const Cover& c : decoys) ++away[c.what];
    // Looking up a kind that has no decoy adds it with a count of 0, which then fails the
    // comparison as it should.
    for (auto [what, n] : over)
        if (away[what] < n)
            err("a kind of cover marks the numbers: " + std::to_string(n) + " over them, " +
                std::to_string(away[what]) + " elsewhere");
    fg.decoys = static_cast<int>(decoys.size());
    // The demonstration has fixed spots and is exempt from the limits on open ground and on
    // uniform surroundings, just as it is during placement.
    if (def.level > 0 && fg.open > kOpenShare * static_cast<double>(ts.size()) + 1e-9)
        err(std::to_string(fg.open) + " numbers on open sky or water");
    if (def.level > 0 && fg.uniform > 0) err(std::to_string(fg.uniform) + " numbers on uniform surroundings");
    std::sort(seen_as.begin(), seen_as.end());
    if (!seen_as.empty()) {
        // The upper middle value for an even count. progression_errors compares medians of this
        // kind from level to level.
        fg.median_visibility = seen_as[seen_as.size() / 2];
        fg.max_visibility = seen_as.back();
    }
    return fg;
}

}  // namespace gen
