#include "Targets.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace gen {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Second shapes and the name of number 4, by picture (index 0 is the first picture).
struct ListShape {
    std::vector<int> twice;
    const char* four;
};
const ListShape kLists[10] = {
    {{8}, "n4"},       {{14}, "n4"},  {{1, 5}, "n4"},  {{}, "n4b"},      {{18, 39}, "n4bv"},
    {{}, "n4bv"},      {{2}, "n4bv"}, {{13, 35}, "n4bv"}, {{31}, "n4bv"}, {{}, "n4bv"},
};

double fl(double v) { return std::floor(v); }

}  // namespace

LevelDef level_def(int level) {
    if (level < 0 || level > 10) throw std::runtime_error("no level " + std::to_string(level));
    LevelDef d;
    d.level = level;
    d.seed = 0x5157A2D0ull + static_cast<uint64_t>(level) * 0x9E3779B1ull;
    if (level == 0) {
        d.asset = "Level_0";
        d.picture = "intro1200.jpg";
        d.pixels = 1200;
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
    for (int n = 1; n <= 40; ++n) {
        d.list.push_back({n, n == 4 ? std::string(ls.four) : "n" + std::to_string(n)});
        if (std::find(ls.twice.begin(), ls.twice.end(), n) != ls.twice.end())
            d.list.push_back({n, "n" + std::to_string(n) + "a"});
    }
    return d;
}

// ---- colour ----------------------------------------------------------------------------

namespace {
double lin(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double gam(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
double f_lab(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; }
double f_inv(double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116) / 7.787; }
float lut_lin[256];
bool lut_ready = [] {
    for (int i = 0; i < 256; ++i) lut_lin[i] = static_cast<float>(lin(i / 255.0));
    return true;
}();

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

void LabImage::from_surface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    side = static_cast<int>(kSide) * kRes;
    int f = w / side;
    if (f < 1 || w % side) throw std::runtime_error("picture side is not a multiple of 1200");
    L.assign(static_cast<size_t>(side) * side, 0);
    A = L;
    B = L;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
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

// ---- glyph outlines ------------------------------------------------------------------

void append_path(cairo_t* cr, const Path& p) {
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

struct Font {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cface = nullptr;
    Font() {
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFontFile, 0, &face))
            throw std::runtime_error(std::string("cannot load the font ") + kFontFile);
        cface = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    }
};

Font& font() {
    static Font f;
    return f;
}

// The outline of a text at font size 100, its ink centred on the origin, and its ink height.
struct Glyphs {
    Path path;
    double height = 0;
};

const Glyphs& glyphs(const std::string& text) {
    static std::map<std::string, Glyphs> cache;
    auto it = cache.find(text);
    if (it != cache.end()) return it->second;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, font().cface);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_font_size(cr, 100);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text.c_str());
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    cairo_path_t* cp = cairo_copy_path(cr);
    Glyphs g;
    g.height = y1 - y0;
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
            op.v[(k - 1) * 2] = d[k].point.x - cx;
            op.v[(k - 1) * 2 + 1] = d[k].point.y - cy;
        }
        g.path.push_back(op);
    }
    cairo_path_destroy(cp);
    // Drop moves that start nothing (the pen's advance after the last glyph).
    Path kept;
    for (size_t i = 0; i < g.path.size(); ++i)
        if (g.path[i].kind != PathOp::Move || (i + 1 < g.path.size() && g.path[i + 1].kind != PathOp::Move))
            kept.push_back(g.path[i]);
    g.path = std::move(kept);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return cache.emplace(text, std::move(g)).first->second;
}

int points_of(PathOp::Kind k) { return k == PathOp::Curve ? 3 : k == PathOp::Close ? 0 : 1; }

// The outline of `number` with its digit height h, stretched by `aspect`, rotated, centred on (cx, cy).
Target shape(int number, const std::string& name, double cx, double cy, double h, double rot_deg, double aspect) {
    const Glyphs& g = glyphs(std::to_string(number));
    double s = h / g.height, r = rot_deg * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
    Target t;
    t.number = number;
    t.name = name;
    t.height = h;
    t.box = {1e9, 1e9, -1e9, -1e9};
    for (PathOp op : g.path) {
        for (int k = 0; k < points_of(op.kind); ++k) {
            double x = op.v[2 * k] * s * aspect, y = op.v[2 * k + 1] * s;
            // Two decimals: the target file holds the very outline that was drawn.
            op.v[2 * k] = std::round((cx + x * cs - y * sn) * 100) / 100;
            op.v[2 * k + 1] = std::round((cy + x * sn + y * cs) * 100) / 100;
        }
        t.path.push_back(op);
    }
    // Ink bounds of the outline itself (curves included).
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    append_path(cr, t.path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_extents(cr, &t.box.x0, &t.box.y0, &t.box.x1, &t.box.y1);
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return t;
}

// Pixels of a LabImage under a target (fully covered) and in the ring around it.
struct Samples {
    std::vector<int> inside, ring;  // indices into the LabImage
};

Samples sample(const Target& t, int side) {
    constexpr int res = LabImage::kRes;
    constexpr double ring_width = 2.5;
    double pad = ring_width + 1;
    int ox = static_cast<int>(fl((t.box.x0 - pad) * res)), oy = static_cast<int>(fl((t.box.y0 - pad) * res));
    int w = static_cast<int>(std::ceil((t.box.x1 + pad) * res)) - ox;
    int h = static_cast<int>(std::ceil((t.box.y1 + pad) * res)) - oy;
    auto mask = [&](bool dilate) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, -ox, -oy);
        cairo_scale(cr, res, res);
        append_path(cr, t.path);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (dilate) {
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, ring_width * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return s;
    };
    cairo_surface_t* f = mask(false);
    cairo_surface_t* d = mask(true);
    int fs = cairo_image_surface_get_stride(f), ds = cairo_image_surface_get_stride(d);
    const unsigned char* fp = cairo_image_surface_get_data(f);
    const unsigned char* dp = cairo_image_surface_get_data(d);
    Samples out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int gx = ox + x, gy = oy + y;
            if (gx < 0 || gy < 0 || gx >= side || gy >= side) continue;
            int idx = gy * side + gx;
            unsigned char fv = fp[y * fs + x], dv = dp[y * ds + x];
            if (fv == 255) out.inside.push_back(idx);
            else if (fv == 0 && dv == 255) out.ring.push_back(idx);
        }
    cairo_surface_destroy(f);
    cairo_surface_destroy(d);
    return out;
}

double delta_e(const LabImage& im, int i, double L, double a, double b) {
    double dl = im.L[i] - L, da = im.A[i] - a, db = im.B[i] - b;
    return std::sqrt(dl * dl + da * da + db * db);
}

double visible_share(const LabImage& im, const std::vector<int>& px, double L, double a, double b, double min_de) {
    if (px.empty()) return 0;
    int n = 0;
    for (int i : px)
        if (delta_e(im, i, L, a, b) >= min_de) ++n;
    return static_cast<double>(n) / px.size();
}

double median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

bool place_targets(const LevelDef& def, const LabImage& bg, std::vector<Target>& out, std::string& why) {
    Rng rng(def.seed ^ 0xC0FFEE1234ull);
    out.clear();
    for (size_t i = 0; i < def.list.size(); ++i) {
        const auto& [number, name] = def.list[i];
        bool placed = false;
        const Spot* spot = i < def.spots.size() ? &def.spots[i] : nullptr;
        for (int attempt = 0; attempt < 4000 && !placed; ++attempt) {
            double h, rot, aspect = rng.uni(0.88, 1.18), cx, cy;
            if (spot) {
                if (attempt >= 60) break;
                h = spot->height;
                rot = spot->rotation;
                cx = spot->x;
                cy = spot->y;
            } else {
                h = kMinHeight + (kMaxHeight - kMinHeight) * std::pow(rng.unit(), 1.6);
                rot = rng.chance(0.25) ? rng.uni(-10, 10) : rng.uni(-40, 40);
                cx = rng.uni(kEdgeMargin + h * 0.5, kSide - kEdgeMargin - h * 0.5);
                cy = rng.uni(kEdgeMargin + h * 0.5, kSide - kEdgeMargin - h * 0.5);
            }
            Target t = shape(number, name, cx, cy, h, rot, aspect);
            if (t.box.x0 < kEdgeMargin || t.box.y0 < kEdgeMargin || t.box.x1 > kSide - kEdgeMargin ||
                t.box.y1 > kSide - kEdgeMargin)
                continue;
            bool clash = false;
            for (const Target& o : out) clash = clash || t.box.overlaps(o.box, kGap);
            if (clash) continue;
            Samples s = sample(t, bg.side);
            if (s.inside.size() < 20 || s.ring.empty()) continue;
            std::vector<float> ls, as, bs;
            for (const auto* v : {&s.inside, &s.ring})
                for (int k : *v) {
                    ls.push_back(bg.L[k]);
                    as.push_back(bg.A[k]);
                    bs.push_back(bg.B[k]);
                }
            double mL = median(ls), ma = median(as), mb = median(bs);
            // Close to what lies beneath: mostly a lightness step, a little hue drift.
            double step = spot ? rng.uni(26, 32) : rng.uni(14, 20);
            int sign = mL > 55 ? -1 : 1;
            if (rng.chance(0.3)) sign = -sign;
            for (int side_try = 0; side_try < 2 && !placed; ++side_try, sign = -sign) {
                double L = std::clamp(mL + sign * step, 4.0, 97.0);
                Col c = col_of_lab(L, ma + rng.uni(-7, 7), mb + rng.uni(-7, 7));
                double cl, ca, cb;
                lab_of(c, cl, ca, cb);
                // A margin over the final rule, for the picture's JPEG coding.
                double de = kMinDeltaE + 2, share = std::min(1.0, kMinVisibleShare + 0.06);
                if (visible_share(bg, s.ring, cl, ca, cb, de) < share) continue;
                if (visible_share(bg, s.inside, cl, ca, cb, de) < share) continue;
                t.colour = c;
                out.push_back(std::move(t));
                placed = true;
            }
        }
        if (!placed) {
            why = "no place keeps the rules for " + name;
            return false;
        }
    }
    return true;
}

void check_targets(const LevelDef& def, const std::vector<Target>& ts, const LabImage& im,
                   std::vector<std::string>& errors) {
    auto err = [&](const std::string& s) { errors.push_back(def.asset + ": " + s); };
    if (ts.size() != def.list.size()) err("target count differs from the list");
    std::set<std::string> names;
    int last = 0;
    for (size_t i = 0; i < ts.size(); ++i) {
        const Target& t = ts[i];
        if (i < def.list.size() && (t.number != def.list[i].first || t.name != def.list[i].second))
            err(t.name + " is out of list order");
        if (!names.insert(t.name).second) err(t.name + " appears twice");
        if (t.number < last) err(t.name + " breaks the ascending order");
        last = t.number;
        if (t.box.x0 < kEdgeMargin - 1e-6 || t.box.y0 < kEdgeMargin - 1e-6 || t.box.x1 > kSide - kEdgeMargin + 1e-6 ||
            t.box.y1 > kSide - kEdgeMargin + 1e-6)
            err(t.name + " is not fully inside the picture");
        if (t.height < kMinHeight - 1e-9) err(t.name + " is smaller than the minimum size");
        for (size_t j = 0; j < i; ++j)
            if (t.box.overlaps(ts[j].box, kGap - 1e-6)) err(t.name + " overlaps " + ts[j].name);
        Samples s = sample(t, im.side);
        if (s.inside.size() < 20) {
            err(t.name + " has too little area");
            continue;
        }
        std::vector<float> ls, as, bs;
        for (int k : s.inside) {
            ls.push_back(im.L[k]);
            as.push_back(im.A[k]);
            bs.push_back(im.B[k]);
        }
        double L = median(ls), a = median(as), b = median(bs);
        double share = visible_share(im, s.ring, L, a, b, kMinDeltaE);
        if (share < kMinVisibleShare) {
            char buf[160];
            std::snprintf(buf, sizeof buf, " has too little contrast (%.0f%% of its surroundings visible)",
                          share * 100);
            err(t.name + buf);
        }
    }
}

}  // namespace gen
