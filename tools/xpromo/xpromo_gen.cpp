// Draws the pictures of the package's built-in cross-promotion list (an icon and a
// promotional screen for each of the publisher's eight games, ad/5/<key>_icon.jpg and
// <key>_screen.jpg) and the game's own icon (icons/256.png), in the art direction of the
// game: ink on cream paper, walnut lines, gold and muted red accents.
//
//   xpromo_gen --out PACKAGE_DIR [--sheet CONTACT_SHEET.png]
//
// Icons are PNG (rounded corners need transparency); the list names every picture
// "<id>.jpg" whatever its content. Screens are JPEG.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "CairoTools.h"

namespace fs = std::filesystem;

using gen::circle;
using gen::encode_jpeg;
using gen::round_rect;

namespace {

// Draws pictures with cairo from code alone: main() takes a list of games, draws an icon and a
// wide screen for each, then one more icon for the game itself, and can paste them all onto one
// contact sheet. The motif functions are plugged into draw_icon() and draw_screen(), which build
// the background, move the origin to the motif's centre, scale, call it and then add the frame.
// What these functions share is the cairo context: the source colour, pen and current path stay as
// the last call left them, so the order of calls matters. Random detail comes from seeded
// generators, and failures travel as exceptions to main().
struct Col {
    double r, g, b;
};
// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xC9A45C gives 201/255, 164/255 and 92/255, about
// 0.79, 0.64 and 0.36.
Col hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// Straight blend, a at t = 0 and b at t = 1. t isn't clamped, so a value above 1 overshoots b.
Col mix(Col a, Col b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Replaces the context's current source, gradients included, so it has to come after a gradient
// fill and before the fill or stroke it is meant for.
void set(cairo_t* cr, Col c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

const Col kInk = hex(0x5A4830);     // motif lines: the walnut ink, darker
const Col kWalnut = hex(0x867051);  // frames and titles
const Col kFrame = hex(0xAC9C82);
const Col kShadow = hex(0xBDAF93);
const Col kPaper1 = hex(0xF4EBD9);
const Col kPaper2 = hex(0xE8DCC4);
const Col kGold = hex(0xC9A45C);
const Col kRed = hex(0xA0453A);

// Small xorshift generator. The same seed gives the same sequence, so adding or removing one draw
// changes every value drawn after it from that generator.
struct Rng {
    uint64_t s;
    // The + 1 gives seed 0 a state of 1; an all-zero state would stay zero for ever under shifts
    // and xors.
    explicit Rng(uint64_t seed) : s(seed * 2654435761u + 1) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
        // result is at least 0 and always below 1.
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }
    double uni(double a, double b) { return a + (b - a) * next(); }
};

// ---- fonts

struct Fonts {
    FT_Library lib = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;
    Fonts() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    }
    // Returns a borrowed pointer that the cache goes on owning, so callers must not destroy it. A
    // failed load throws before anything is stored, so the map holds no null faces.
    cairo_font_face_t* get(const std::string& path) {
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face))
            throw std::runtime_error("cannot load the font " + path + " (its package is in scripts/packages.txt)");
        // Without hinting the outlines aren't fitted to the pixel grid, which suits text drawn
        // under the scaling and rotation the motifs use.
        return faces[path] = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    }
};
// Built on the first call, so a FreeType start-up failure is thrown inside main()'s try block and
// not before main() begins.
Fonts& fonts() {
    static Fonts f;
    return f;
}
const char* kAveria = "/usr/share/fonts/truetype/averia-gwf/AveriaSerifGWF-Bold.ttf";
const char* kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";
const char* kKaushan = "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf";
const char* kSlab = "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf";

// Text centred on x with its baseline at y; answers its width.
double text(cairo_t* cr, const char* font, double size, const std::string& s, double x, double y, Col c,
            double align = 0.5) {
    // The font face and size stay set on the context afterwards; each call sets both again and so
    // depends on nothing left behind.
    cairo_set_font_face(cr, fonts().get(font));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // align is the share of the advance that lies left of x: 0 starts the text at x, 1 ends it
    // there. With the default 0.5 and an advance of 80, text at x = 100 starts at 60.
    cairo_move_to(cr, x - e.x_advance * align, y);
    set(cr, c);
    cairo_show_text(cr, s.c_str());
    return e.x_advance;
}
// Measures with the same face, size and advance as text(), so a title can be fitted before it is
// drawn. Nothing is painted; the 4 x 4 surface exists because cairo needs a context to measure in.
double text_width(const char* font, double size, const std::string& s) {
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(t);
    cairo_set_font_face(cr, fonts().get(font));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(t);
    return e.x_advance;
}

// ---- shapes

void star(cairo_t* cr, double cx, double cy, int points, double r1, double r2, double rot = 0) {
    for (int i = 0; i < points * 2; ++i) {
        // The - M_PI / 2 puts the first corner straight up, since y grows downwards: with rot = 0
        // it is (cx, cy - r1). A rot of M_PI / 4 turns a four-pointed star onto its diagonals.
        double a = rot + i * M_PI / points - M_PI / 2, r = i % 2 ? r2 : r1;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
// Only sets the colour and pen; the caller strokes. It overwrites the source, so a fill in another
// colour must be done first. The width is in user units and grows with any scale in force at the
// stroke.
void ink(cairo_t* cr, double w, Col c = kInk, double a = 1) {
    set(cr, c, a);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}
// Fills the current path and strokes it in ink.
void fill_ink(cairo_t* cr, Col fill, double w, double fa = 1) {
    set(cr, fill, fa);
    // Preserving the path lets the stroke below follow the same outline. The stroke comes second
    // so that its inner half covers the edge of the fill, and it also uses up the path.
    cairo_fill_preserve(cr);
    ink(cr, w);
    cairo_stroke(cr);
}
// A soft round wash (watercolour blot): a radial gradient fading out.
void wash(cairo_t* cr, double x, double y, double r, Col c, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(p, 0.65, c.r, c.g, c.b, a * 0.75);
    // The colour reaches zero exactly at r, the edge of the circle filled below, so no rim shows.
    // With a = 0.8 the opacity is 0.8 in the middle, 0.6 at 65 percent of the radius and 0 at the
    // rim.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circle(cr, x, y, r);
    cairo_fill(cr);
    // Drops only this function's reference; the context holds its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
}

// Declared ahead of its body because paper() calls it.
void fibres(cairo_t* cr, double x, double y, double w, double h, uint64_t seed);

// Cream paper with fibres over the rectangle; tint pulls it towards a colour.
void paper(cairo_t* cr, double x, double y, double w, double h, Col tint, double amount, uint64_t seed) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
    // The lower colour takes 1.2 times the tint, so an amount of 0.12 becomes 0.144 at the bottom.
    // Amounts above about 0.83 would push that blend past the tint itself.
    Col a = mix(kPaper1, tint, amount), b = mix(kPaper2, tint, amount * 1.2);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The fibres go on last, since the gradient is opaque and would hide them.
    fibres(cr, x, y, w, h, seed);
}

// Paper fibres over what is there.
void fibres(cairo_t* cr, double x, double y, double w, double h, uint64_t seed) {
    Rng rng(seed);
    // One fibre for every 900 square units keeps the density equal on all sizes: 64 on the 240 x
    // 240 icon, 582 on a 1024 x 512 screen.
    int n = static_cast<int>(w * h / 900);
    for (int i = 0; i < n; ++i) {
        // Half a turn of angles is enough because a line looks the same from either end. The start
        // lies inside the rectangle but the line may run up to 12 units past it; callers that need
        // a hard edge clip first.
        double px = x + rng.uni(0, w), py = y + rng.uni(0, h), len = rng.uni(3, 12), ang = rng.uni(0, M_PI);
        ink(cr, rng.uni(0.4, 1.0), rng.next() < 0.5 ? kWalnut : hex(0xFFFFFF), rng.uni(0.03, 0.08));
        cairo_move_to(cr, px, py);
        cairo_rel_line_to(cr, len * std::cos(ang), len * std::sin(ang));
        // Stroked one by one, since each fibre has its own width, colour and opacity and a single
        // stroke can have just one of each.
        cairo_stroke(cr);
    }
}

// A double ink frame with small corner ornaments.
void double_frame(cairo_t* cr, double x, double y, double w, double h, double r, double lw, Col c = kWalnut) {
    ink(cr, lw, c);
    round_rect(cr, x, y, w, h, r);
    cairo_stroke(cr);
    // All spacing follows from the line width. For lw = 4 the inner line sits 10.4 inside the
    // outer one and the corner stars 23.2 inside, so a thicker frame keeps its proportions.
    double g = lw * 2.6;
    ink(cr, lw * 0.55, c);
    // The inner radius shrinks by the same inset, which keeps the two curves parallel at the
    // corners; the floor of 1 stops it from going to zero or below when r is small.
    round_rect(cr, x + g, y + g, w - 2 * g, h - 2 * g, std::max(1.0, r - g));
    cairo_stroke(cr);
    double d = g + lw * 3.2;
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks right over left and i / 2 picks bottom over top, so i = 2 is the bottom left
        // corner.
        double cx = i % 2 ? x + w - d : x + d, cy = i / 2 ? y + h - d : y + d;
        set(cr, kGold);
        star(cr, cx, cy, 4, lw * 2.2, lw * 0.7, M_PI / 4);
        cairo_fill(cr);
    }
}

// ---- motifs, drawn around (0, 0) in a 200-unit box

void lantern(cairo_t* cr, bool night) {
    if (night) {
        wash(cr, 0, 10, 110, hex(0xF3C96B), 0.55);
        wash(cr, 0, 10, 60, hex(0xFFE7A8), 0.8);
    }
    ink(cr, 5);
    cairo_move_to(cr, -70, -92);  // the bracket
    cairo_line_to(cr, 10, -92);
    cairo_curve_to(cr, 22, -92, 22, -78, 10, -76);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -92);
    cairo_line_to(cr, 0, -64);
    cairo_stroke(cr);
    // cap
    cairo_move_to(cr, -34, -40);
    cairo_line_to(cr, 34, -40);
    cairo_line_to(cr, 12, -64);
    cairo_line_to(cr, -12, -64);
    cairo_close_path(cr);
    fill_ink(cr, hex(0x4E5B4A), 4);
    // glass
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 12, 4, 0, 12, 44);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.96, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.70, 0.33);
    cairo_move_to(cr, -28, -40);
    cairo_line_to(cr, 28, -40);
    cairo_line_to(cr, 22, 58);
    cairo_line_to(cr, -22, 58);
    cairo_close_path(cr);
    // The gradient has to be the source before the fill, and ink() then replaces it for the
    // outline, which is the same path kept by the preserving fill.
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    ink(cr, 4);
    cairo_stroke(cr);
    ink(cr, 3);
    cairo_move_to(cr, 0, -40);
    cairo_line_to(cr, 0, 58);
    cairo_stroke(cr);
    // flame
    cairo_move_to(cr, 0, -6);
    cairo_curve_to(cr, 12, 10, 10, 26, 0, 30);
    cairo_curve_to(cr, -10, 26, -12, 10, 0, -6);
    set(cr, kRed, 0.85);
    cairo_fill(cr);
    // base
    cairo_move_to(cr, -30, 58);
    cairo_line_to(cr, 30, 58);
    cairo_line_to(cr, 20, 74);
    cairo_line_to(cr, -20, 74);
    cairo_close_path(cr);
    fill_ink(cr, hex(0x4E5B4A), 4);
}

// Roots the stem at (x, y) and grows it upwards by len before turning it by ang, so callers place
// the foot and not the middle.
void fern(cairo_t* cr, double x, double y, double len, double ang, Col c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, ang);
    ink(cr, 3, c);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.1, -len * 0.4, len * 0.25, -len * 0.8, len * 0.15, -len);
    cairo_stroke(cr);
    for (int i = 1; i < 9; ++i) {
        // Leaflets sit at ninths of the height and shrink towards the tip: for len = 100 the
        // lowest pair has s of about 20 and the highest about 8. px follows the stem's bend
        // roughly, so the pairs stay attached to it.
        double t = i / 9.0, px = len * (0.1 + 0.12 * t), py = -len * t, s = len * 0.22 * (1 - t * 0.7);
        // side mirrors the x offsets, so one pair of curves gives both the left and the right
        // leaflet.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, px, py);
            cairo_curve_to(cr, px + side * s * 0.5, py - s * 0.4, px + side * s, py - s * 0.1, px + side * s * 1.1,
                           py + s * 0.1);
            cairo_curve_to(cr, px + side * s * 0.6, py + s * 0.1, px + side * s * 0.3, py + s * 0.05, px, py);
            set(cr, c, 0.9);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void tile(cairo_t* cr) {
    // Drawn first and set 8 right and 10 down from the face, so that once the face covers it only
    // a strip on the right and bottom is left, which reads as thickness.
    round_rect(cr, -56, -70, 116, 150, 16);  // the side
    fill_ink(cr, hex(0x8FA884), 4);
    round_rect(cr, -64, -80, 116, 150, 16);  // the face
    fill_ink(cr, hex(0xFBF6EA), 4);
    fern(cr, -8, 48, 100, -0.1, hex(0x5E7F4E));
    set(cr, kRed, 0.9);
    circle(cr, 26, -52, 9);
    cairo_fill(cr);
    // the quill
    cairo_save(cr);
    // Moves first and rotates second, so the quill turns about (70, 20) and not about the middle
    // of the motif.
    cairo_translate(cr, 70, 20);
    cairo_rotate(cr, 0.5);
    cairo_move_to(cr, 0, 80);
    cairo_curve_to(cr, -24, 20, -18, -50, 6, -90);
    cairo_curve_to(cr, 20, -40, 18, 30, 0, 80);
    fill_ink(cr, hex(0xE9E1CF), 3);
    ink(cr, 2.5);
    cairo_move_to(cr, 0, 80);
    cairo_curve_to(cr, -2, 20, 0, -40, 6, -88);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a row of arches, each 4 * amp wide and about 1.2 * amp high. amp must be above zero or x
// would never reach x1.
void waves(cairo_t* cr, double y, double x0, double x1, double amp, Col c, double lw) {
    ink(cr, lw, c);
    cairo_move_to(cr, x0, y);
    // Whole arches only, so the line may run past x1. From -96 to 100 with amp 7 the step is 28
    // and seven arches end exactly at 100; with amp 6 the step is 24 and the ninth ends at 120.
    for (double x = x0; x < x1; x += amp * 4) {
        cairo_curve_to(cr, x + amp, y - amp * 1.6, x + amp * 3, y - amp * 1.6, x + amp * 4, y);
    }
    cairo_stroke(cr);
}

// (x, y) is the tile's middle and every measure is a share of the side s. For s = 62 the letter is
// about 42 high in font size and its baseline lies 15.5 below the middle, which sets it near the
// centre.
void letter_tile(cairo_t* cr, double x, double y, double s, double rot, const std::string& ch) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    round_rect(cr, -s / 2, -s / 2, s, s, s * 0.16);
    fill_ink(cr, hex(0xF6E7C3), s * 0.06);
    text(cr, kAveria, s * 0.68, ch, 0, s * 0.25, kInk);
    cairo_restore(cr);
}

// s is the reach of one wing, so the bird is 2 * s wide; the line width is a share of s and keeps
// small birds from looking heavy.
void seabird(cairo_t* cr, double x, double y, double s) {
    ink(cr, s * 0.12);
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.6, x - s * 0.2, y - s * 0.5, x, y);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.5, x + s * 0.6, y - s * 0.6, x + s, y);
    cairo_stroke(cr);
}

void tidelark(cairo_t* cr) {
    Col sea = hex(0x4F8A8B);
    // lighthouse
    cairo_move_to(cr, 40, 60);
    cairo_line_to(cr, 76, 60);
    cairo_line_to(cr, 68, -50);
    cairo_line_to(cr, 48, -50);
    cairo_close_path(cr);
    fill_ink(cr, hex(0xF4EEE2), 3.5);
    for (double yy : {-20.0, 20.0}) {
        cairo_rectangle(cr, 44 + (yy + 50) * 0.03, yy, 30 - (yy + 50) * 0.06, 14);
        set(cr, kRed, 0.9);
        cairo_fill(cr);
    }
    round_rect(cr, 44, -70, 28, 20, 4);
    fill_ink(cr, hex(0xF3C96B), 3);
    cairo_move_to(cr, 42, -70);
    cairo_line_to(cr, 58, -84);
    cairo_line_to(cr, 74, -70);
    cairo_close_path(cr);
    fill_ink(cr, kRed, 3);
    letter_tile(cr, -40, 10, 62, -0.18, "T");
    letter_tile(cr, 8, 34, 44, 0.2, "a");
    // Drawn after the tower and tiles so that the water runs over the tower's foot: the first row
    // lies at y = 62 with crests near 53.6, while the tower ends at 60. Lower rows get smaller and
    // thinner, with amplitudes 7, 6 and 5.
    for (int i = 0; i < 3; ++i) waves(cr, 62 + i * 16, -96, 100, 7 - i, sea, 4 - i * 0.8);
    seabird(cr, -60, -60, 16);
    seabird(cr, -24, -80, 11);
}

// The spout and handle are drawn before the body, which covers their inner ends and hides the
// joints.
void kettle(cairo_t* cr) {
    // steam
    ink(cr, 4, hex(0xA8A29A), 0.9);
    for (int i = 0; i < 3; ++i) {
        double x = 58 + i * 14;
        cairo_move_to(cr, x, -40 - i * 6);
        cairo_curve_to(cr, x - 14, -60, x + 14, -74, x, -96 + i * 4);
        cairo_stroke(cr);
    }
    // spout
    cairo_move_to(cr, 40, 20);
    cairo_curve_to(cr, 62, 10, 66, -18, 82, -30);
    cairo_line_to(cr, 88, -22);
    cairo_curve_to(cr, 74, -4, 70, 30, 44, 46);
    cairo_close_path(cr);
    fill_ink(cr, hex(0xB8693F), 4);
    // handle
    ink(cr, 9);
    // Angles run clockwise on screen because y points down, so going from just past M_PI to just
    // short of 2 * M_PI passes over the top and leaves the arc open below.
    cairo_arc(cr, -4, -30, 46, M_PI * 1.08, M_PI * 1.92);
    cairo_stroke(cr);
    // body
    cairo_pattern_t* g = cairo_pattern_create_radial(-24, -4, 6, 0, 20, 86);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.70, 0.52);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.76, 0.43, 0.26);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.29, 0.17);
    cairo_move_to(cr, -50, -22);
    cairo_curve_to(cr, -80, 10, -78, 60, -58, 70);
    cairo_line_to(cr, 58, 70);
    cairo_curve_to(cr, 78, 60, 80, 10, 50, -22);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    ink(cr, 4);
    cairo_stroke(cr);
    // lid
    cairo_save(cr);
    // Path points are transformed as they are added, so the circle becomes an ellipse centred at y
    // = -22.4, 52 wide and about 16.6 high to each side.
    cairo_scale(cr, 1, 0.32);
    circle(cr, 0, -70, 52);
    // Restoring before the stroke keeps the flattened path but gives the pen its normal scale;
    // otherwise the outline would be thinner at top and bottom than at the sides.
    cairo_restore(cr);
    fill_ink(cr, hex(0xC98356), 4);
    circle(cr, 0, -34, 9);
    fill_ink(cr, hex(0x4E5B4A), 3);
    // a pear beside it
    cairo_move_to(cr, -92, 70);
    cairo_curve_to(cr, -118, 70, -118, 40, -104, 30);
    cairo_curve_to(cr, -98, 22, -100, 8, -92, 6);
    cairo_curve_to(cr, -84, 8, -86, 22, -80, 30);
    cairo_curve_to(cr, -66, 40, -66, 70, -92, 70);
    fill_ink(cr, hex(0xC2B85A), 3);
}

// (x, y) is the middle of the blade, which reaches s up and s down; the vein goes on to 1.2 * s
// below it and forms the stalk.
void leaf(cairo_t* cr, double x, double y, double s, double rot, Col c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_move_to(cr, 0, s);
    cairo_curve_to(cr, -s * 0.8, s * 0.4, -s * 0.6, -s * 0.6, 0, -s);
    cairo_curve_to(cr, s * 0.6, -s * 0.6, s * 0.8, s * 0.4, 0, s);
    fill_ink(cr, c, s * 0.07);
    ink(cr, s * 0.05);
    cairo_move_to(cr, 0, s * 1.2);
    cairo_line_to(cr, 0, -s * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fernhollow(cairo_t* cr) {
    Col green = hex(0x6F8F55);
    // Both passes draw the same card, leaf and red dot from the same local coordinates, whose
    // origin is the card's top left corner. Only the second adds a gold dot and rings it.
    for (int side = 0; side < 2; ++side) {
        double ox = side ? 8 : -92;
        cairo_save(cr);
        cairo_translate(cr, ox, -60 + side * 14);
        cairo_rotate(cr, side ? 0.06 : -0.06);
        round_rect(cr, 0, 0, 84, 104, 6);
        fill_ink(cr, hex(0xFBF6EA), 4);
        leaf(cr, 42, 50, 30, 0.35, green);
        circle(cr, 22, 84, 6);
        set(cr, kRed, 0.85);
        cairo_fill(cr);
        if (side) {  // the difference
            circle(cr, 64, 22, 7);
            set(cr, kGold);
            cairo_fill(cr);
            ink(cr, 3.5, kRed);
            circle(cr, 64, 22, 15);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    fern(cr, -70, 96, 60, -0.5, green);
    fern(cr, 76, 98, 54, 0.45, green);
}

void jigsaw(cairo_t* cr) {
    // one piece: a square with knobs right and below, hollows left and above
    auto piece = [&] {
        double s = 60;
        cairo_move_to(cr, -s, -s);
        cairo_line_to(cr, -s * 0.3, -s);
        cairo_curve_to(cr, -s * 0.3, -s * 0.6, s * 0.3, -s * 0.6, s * 0.3, -s);
        cairo_line_to(cr, s, -s);
        cairo_line_to(cr, s, -s * 0.3);
        // Control points beyond s, here 1.45 * s = 87, push the edge outwards into a knob; those
        // at 0.6 * s pull it inwards into a hollow.
        cairo_curve_to(cr, s * 1.45, -s * 0.45, s * 1.45, s * 0.45, s, s * 0.3);
        cairo_line_to(cr, s, s);
        cairo_line_to(cr, s * 0.3, s);
        cairo_curve_to(cr, s * 0.45, s * 1.45, -s * 0.45, s * 1.45, -s * 0.3, s);
        cairo_line_to(cr, -s, s);
        cairo_line_to(cr, -s, s * 0.3);
        cairo_curve_to(cr, -s * 0.6, s * 0.3, -s * 0.6, -s * 0.3, -s, -s * 0.3);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_rotate(cr, -0.12);
    piece();
    set(cr, hex(0x7FA3B4));
    cairo_fill_preserve(cr);
    // A second save inside the rotation, so that the clip can be lifted later without losing the
    // rotation the outline still needs.
    cairo_save(cr);
    cairo_clip(cr);
    // the island
    cairo_move_to(cr, -40, 20);
    cairo_curve_to(cr, -50, -20, -10, -40, 14, -28);
    cairo_curve_to(cr, 40, -20, 50, 10, 30, 30);
    cairo_curve_to(cr, 10, 46, -30, 44, -40, 20);
    set(cr, hex(0xD9C48E));
    cairo_fill_preserve(cr);
    ink(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, -24, 12);
    cairo_curve_to(cr, -20, -12, 6, -22, 20, -8);
    cairo_curve_to(cr, 24, 8, 0, 24, -24, 12);
    set(cr, hex(0x7E9A5C));
    cairo_fill(cr);
    waves(cr, 56, -70, 70, 4, hex(0xE8F0F0), 2.5);
    waves(cr, -48, -70, 70, 4, hex(0xE8F0F0), 2.5);
    // Lifts the clip before the outline is stroked. Under the clip only the inner half of the 4.5
    // wide line would show, and the picture's edges would not be covered evenly.
    cairo_restore(cr);
    piece();
    ink(cr, 4.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // compass rose
    set(cr, kGold);
    star(cr, 72, -70, 4, 30, 7);
    cairo_fill_preserve(cr);
    ink(cr, 2.5);
    cairo_stroke(cr);
    set(cr, kRed);
    star(cr, 72, -70, 4, 16, 4, M_PI / 4);
    cairo_fill(cr);
}

void starwhistle(cairo_t* cr, bool digits) {
    // crescent
    cairo_new_path(cr);
    cairo_arc(cr, -46, -46, 40, 0, 2 * M_PI);
    cairo_arc_negative(cr, -30, -56, 34, 2 * M_PI, 0);
    // Under the even-odd rule the area covered by both discs stays empty, which cuts the bite out
    // of the moon.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set(cr, hex(0xF1CF7A));
    cairo_fill_preserve(cr);
    // The fill rule stays on the context until it is changed or restored, so it is put back at
    // once for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ink(cr, 3);
    cairo_stroke(cr);
    // A fixed seed of its own, so the icon and the screen show the same stars.
    Rng rng(7);
    for (int i = 0; i < 7; ++i) {
        double x = rng.uni(-90, 90), y = rng.uni(-90, -10);
        // Drops stars whose centre is within 50 of the moon's centre, 10 more than its radius. A
        // skipped star draws no radii from the generator, so changing this test also moves the
        // stars after it.
        if (x < 0 && y < -10 && std::hypot(x + 46, y + 46) < 50) continue;
        set(cr, kGold);
        star(cr, x, y, 5, rng.uni(6, 11), rng.uni(2.5, 4));
        cairo_fill(cr);
    }
    // the grid
    double g = 34, x0 = -g * 1.5 + 20, y0 = -6;
    round_rect(cr, x0 - 6, y0 - 6, g * 3 + 12, g * 3 + 12, 8);
    fill_ink(cr, hex(0xFBF6EA), 4);
    ink(cr, 2);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x0 + i * g, y0);
        cairo_line_to(cr, x0 + i * g, y0 + 3 * g);
        cairo_move_to(cr, x0, y0 + i * g);
        cairo_line_to(cr, x0 + 3 * g, y0 + i * g);
    }
    cairo_stroke(cr);
    if (digits) {
        // Nine cells row by row. i % 3 gives the column and i / 3 the row, so the "5" at i = 4 is
        // centred at x = 20 with its baseline at y = 54, 9 below the cell's middle.
        const char* d[9] = {"4", "", "9", "", "5", "", "2", "", "7"};
        for (int i = 0; i < 9; ++i)
            if (*d[i]) text(cr, kAveria, 26, d[i], x0 + (i % 3 + 0.5) * g, y0 + (i / 3 + 0.5) * g + 9, kInk);
    }
}

// (x, y) is the card's middle and also the point it turns about.
void card(cairo_t* cr, double x, double y, double rot, bool red, const std::string& rank) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    round_rect(cr, -40, -58, 80, 116, 9);
    fill_ink(cr, hex(0xFBF6EA), 3.5);
    Col c = red ? kRed : kInk;
    text(cr, kSlab, 22, rank, -24, -30, c);
    // a heart or a spade in the middle
    cairo_move_to(cr, 0, red ? 22 : -22);
    // k mirrors the shape top to bottom: the heart has its point at y = 22, and with k = -1 the
    // same curves put it at y = -22, which makes the body of a spade. The red ? -8 : 8 terms flip
    // along with it.
    double k = red ? 1 : -1;
    cairo_curve_to(cr, -30, 2 * k + (red ? -8 : 8), -18, -26 * k, 0, -10 * k);
    cairo_curve_to(cr, 18, -26 * k, 30, 2 * k + (red ? -8 : 8), 0, 22 * k);
    set(cr, c);
    cairo_fill(cr);
    // The spade's stem: a triangle whose tip at (0, 10) meets the notch between the two lobes.
    if (!red) {
        cairo_move_to(cr, -6, 26);
        cairo_line_to(cr, 6, 26);
        cairo_line_to(cr, 0, 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void thimbleford(cairo_t* cr) {
    // Later cards lie over earlier ones, so the right one ends up on top of the fan.
    card(cr, -44, -6, -0.32, false, "K");
    card(cr, 0, -16, 0, true, "Q");
    card(cr, 44, -6, 0.32, false, "J");
    // thimble
    cairo_move_to(cr, 38, 88);
    cairo_line_to(cr, 96, 88);
    cairo_curve_to(cr, 96, 56, 92, 40, 67, 38);
    cairo_curve_to(cr, 42, 40, 38, 56, 38, 88);
    // Runs across the thimble's exact width, 38 to 96. The bright stop at 0.4 falls at x = 61.2,
    // left of the middle, so the metal looks round.
    cairo_pattern_t* g = cairo_pattern_create_linear(38, 0, 96, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.62, 0.60);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.90, 0.89, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.54, 0.52);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    ink(cr, 3.5);
    cairo_stroke(cr);
    set(cr, kInk, 0.5);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 5; ++i) {
            // Every second row is shifted by 4, about half the 8.5 spacing, so the dimples are
            // staggered.
            circle(cr, 50 + i * 8.5 + (r % 2) * 4, 56 + r * 9, 1.8);
            cairo_fill(cr);
        }
}

// The game's own motif: an open picture book with the magnifier over a hidden number.
void picture_book(cairo_t* cr) {
    // pages
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 0, -40);
        cairo_curve_to(cr, side * 40, -60, side * 80, -58, side * 100, -46);
        cairo_line_to(cr, side * 100, 60);
        cairo_curve_to(cr, side * 80, 48, side * 40, 50, 0, 70);
        cairo_close_path(cr);
        fill_ink(cr, side < 0 ? hex(0xF7EFDD) : hex(0xF1E6CF), 4);
    }
    ink(cr, 3);
    cairo_move_to(cr, 0, -40);
    cairo_line_to(cr, 0, 70);
    cairo_stroke(cr);
    // a little landscape on the left page
    cairo_move_to(cr, -88, 40);
    cairo_curve_to(cr, -70, 10, -50, 10, -36, 28);
    cairo_curve_to(cr, -26, 16, -16, 18, -10, 38);
    cairo_line_to(cr, -10, 50);
    cairo_curve_to(cr, -40, 46, -70, 48, -88, 54);
    cairo_close_path(cr);
    set(cr, hex(0x8FA874));
    cairo_fill(cr);
    set(cr, kGold);
    circle(cr, -64, -12, 10);
    cairo_fill(cr);
    // ribbon
    cairo_move_to(cr, 6, 66);
    cairo_line_to(cr, 6, 100);
    cairo_line_to(cr, 14, 92);
    cairo_line_to(cr, 22, 100);
    cairo_line_to(cr, 22, 62);
    set(cr, kRed);
    cairo_fill(cr);
    // magnifier
    double mx = 46, my = 4, r = 40;
    // The handle comes before the glass. It starts about 1.02 * r from the lens centre and its
    // thick round end reaches inside the rim, where the disc and the rings then cover it.
    ink(cr, 14, hex(0x6B4F2E));
    cairo_move_to(cr, mx + r * 0.72, my + r * 0.72);
    cairo_line_to(cr, mx + r * 1.75, my + r * 1.75);
    cairo_stroke(cr);
    circle(cr, mx, my, r);
    set(cr, hex(0xFFFDF6), 0.92);
    cairo_fill(cr);
    text(cr, kAveria, 56, "7", mx, my + 20, kRed);
    ink(cr, 8, kGold);
    // The circle is added again because the fill used the first one up. This ring covers radii 36
    // to 44, and the thin ink ring at 44 then closes its outer edge.
    circle(cr, mx, my, r);
    cairo_stroke(cr);
    ink(cr, 3);
    circle(cr, mx, my, r + 4);
    cairo_stroke(cr);
    ink(cr, 4, hex(0xFFFFFF), 0.7);
    cairo_arc(cr, mx, my, r - 10, M_PI * 1.1, M_PI * 1.45);
    cairo_stroke(cr);
}

// One row of the list. key becomes part of the file names, while name and subtitle are drawn on
// the screen. font is a plain pointer and must stay valid; here it is one of the path constants.
struct Game {
    std::string key, name, subtitle;
    uint32_t tint;  // the icon's wash and the screen's sky
    uint32_t sky2;  // the screen's sky, lower
    bool night;     // light lines on a dark sky
    const char* font;
    // Called with the origin already at the motif's centre, once for the icon and once for the
    // screen at another scale, so it must not rely on absolute positions.
    std::function<void(cairo_t*)> motif;
};

// The order matters: main() derives seeds and contact sheet places from it, so inserting a game in
// the middle changes the random detail of those after it. Motifs that take a flag are wrapped in a
// lambda to fit the one-argument type.
std::vector<Game> games() {
    return {
        {"lanternwick", "Lanternwick", "Lights of the Old Quarter", 0x3E4A6B, 0x6B6A8A, true, kAveria,
         [](cairo_t* cr) { lantern(cr, true); }},
        {"quillmere", "Quillmere", "Mahjong Garden", 0x9DB58A, 0xE2E6C8, false, kAveria, tile},
        {"tidelark", "Tidelark", "Letters by the Sea", 0x7FB0B0, 0xDCEBE2, false, kKaushan, tidelark},
        {"kettlebrook", "Kettlebrook", "Kitchen Match", 0xD99A6C, 0xF3DCC0, false, kLobster, kettle},
        {"fernhollow", "Fernhollow", "Twin Pictures", 0x8CAF78, 0xE4EBCF, false, kAveria, fernhollow},
        {"inkmoor", "Inkmoor Isles", "Jigsaw Voyage", 0x8FB2C4, 0xE3ECEC, false, kSlab, jigsaw},
        {"starwhistle", "Starwhistle", "Sudoku Nights", 0x33406A, 0x5F6C94, true, kSlab,
         [](cairo_t* cr) { starwhistle(cr, true); }},
        {"thimbleford", "Thimbleford", "Patience", 0xC98F86, 0xF1DCD2, false, kLobster, thimbleford},
    };
}

// Lays everything out in 256 units and scales to size, so other sizes need no new coordinates. The
// caller owns the returned surface and must destroy it.
cairo_surface_t* draw_icon(const std::function<void(cairo_t*)>& motif, uint32_t tint, bool night, uint64_t seed,
                           int size = 256) {
    // A new ARGB surface starts fully transparent, and nothing is painted over all of it, so the
    // corners outside the rounded square stay clear.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, size / 256.0, size / 256.0);
    // a soft shadow under the rounded square
    for (int i = 6; i >= 1; --i) {
        round_rect(cr, 8 - i * 0.5, 12 - i * 0.2, 240 + i, 240 + i * 0.5, 46);
        set(cr, kShadow, 0.05);
        cairo_fill(cr);
    }
    round_rect(cr, 8, 6, 240, 240, 44);
    cairo_save(cr);
    // From here to the restore, the background and the motif can't spill over the rounded square.
    cairo_clip_preserve(cr);
    if (night) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 246);
        Col a = hex(tint), b = mix(hex(tint), kPaper2, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    } else {
        paper(cr, 8, 6, 240, 240, hex(tint), 0.12, seed);
        wash(cr, 128, 126, 110, hex(tint), 0.45);
    }
    // After this the motif's (0, 0) is the middle of the canvas; the restore below undoes both the
    // move and the clip.
    cairo_translate(cr, 128, 128);
    cairo_scale(cr, 0.98, 0.98);
    motif(cr);
    cairo_restore(cr);
    // The current path isn't part of what save and restore cover, so any outline left over is
    // dropped here before the frame is stroked.
    cairo_new_path(cr);
    double_frame(cr, 14, 12, 228, 228, 38, 3.2, night ? hex(0xE8DCC4) : kWalnut);
    cairo_destroy(cr);
    return s;
}

// Paints back to front: sky, scenery, medallion with the motif, title, seal, frame. The caller
// owns the returned surface.
cairo_surface_t* draw_screen(const Game& g, uint64_t seed) {
    const int W = 1024, H = 512;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(s);
    // sky and ground
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    Col a = hex(g.tint), b = hex(g.sky2);
    // Day skies are softened towards paper, 55 percent tint at the top; night skies keep the full
    // tint so that pale stars and text stand out.
    if (!g.night) a = mix(kPaper1, a, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, b.r, b.g, b.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    if (!g.night) fibres(cr, 0, 0, W, H, seed);
    // Separate from the generator inside fibres(), though with the same seed, so the scenery
    // doesn't depend on how many fibres were drawn.
    Rng rng(seed);
    if (g.night) {
        for (int i = 0; i < 60; ++i) {
            set(cr, hex(0xFFF4D6), rng.uni(0.3, 0.9));
            circle(cr, rng.uni(0, W), rng.uni(0, H * 0.6), rng.uni(0.8, 2.4));
            cairo_fill(cr);
        }
        // roofs of the old quarter
        Col roof = mix(hex(g.tint), hex(0x1E2236), 0.55);
        cairo_move_to(cr, 0, H);
        double x = 0;
        // Adds gabled houses side by side until the right edge is passed. The last one may stick
        // out beyond 1024, where the surface cuts it off, so the row never ends in a gap.
        while (x < W) {
            double w = rng.uni(60, 120), h = rng.uni(70, 150);
            cairo_line_to(cr, x, H - h);
            cairo_line_to(cr, x + w / 2, H - h - rng.uni(20, 50));
            cairo_line_to(cr, x + w, H - h);
            x += w;
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        set(cr, roof);
        cairo_fill(cr);
        for (int i = 0; i < 22; ++i) {  // lit windows
            set(cr, hex(0xF3C96B), rng.uni(0.5, 0.95));
            cairo_rectangle(cr, rng.uni(10, W - 20), rng.uni(H - 90, H - 30), 9, 12);
            cairo_fill(cr);
        }
    } else {
        // rolling hills in washes
        for (int i = 0; i < 3; ++i) {
            Col c = mix(hex(g.tint), kPaper2, 0.15 + i * 0.2);
            cairo_move_to(cr, 0, H);
            double base = H - 60 - (2 - i) * 40;
            cairo_line_to(cr, 0, base);
            // Eight steps of 128 make exactly 1024, and each curve comes back to base, so
            // neighbouring humps join without a jump.
            for (double x = 0; x < W; x += 128) {
                double up = rng.uni(10, 40);
                cairo_curve_to(cr, x + 40, base - up, x + 88, base - up, x + 128, base);
            }
            cairo_line_to(cr, W, H);
            cairo_close_path(cr);
            set(cr, c, 0.45);
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) wash(cr, rng.uni(0, W), rng.uni(0, H), rng.uni(60, 140), hex(g.tint), 0.12);
    }
    // the motif on the left, on a paper medallion
    double cx = 268, cy = 262;
    for (int i = 8; i >= 1; --i) {
        // The rings are offset 4 right and 8 down, so the shadow shows mostly on the medallion's
        // lower right.
        circle(cr, cx + 4, cy + 8, 196 + i);
        set(cr, hex(0x000000), 0.025);
        cairo_fill(cr);
    }
    circle(cr, cx, cy, 196);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The 400 square covers the whole circle of radius 196. seed + 1 gives the disc a different
    // fibre pattern from the sky.
    paper(cr, cx - 200, cy - 200, 400, 400, hex(g.tint), 0.10, seed + 1);
    if (g.night) {
        set(cr, hex(g.tint), 0.92);
        cairo_paint(cr);
    } else {
        wash(cr, cx, cy, 190, hex(g.tint), 0.35);
    }
    cairo_translate(cr, cx, cy);
    // Turns the 200-unit box into 344 pixels. The clip has radius 196, so anything a motif draws
    // more than about 114 units from its origin is cut off here.
    cairo_scale(cr, 1.72, 1.72);
    g.motif(cr);
    cairo_restore(cr);
    // Clears what the motif may have left in the path, so that the ring below strokes only its own
    // circle.
    cairo_new_path(cr);
    ink(cr, 5, g.night ? hex(0xE8DCC4) : kWalnut);
    circle(cr, cx, cy, 196);
    cairo_stroke(cr);
    ink(cr, 2.5, kGold);
    circle(cr, cx, cy, 186);
    cairo_stroke(cr);
    // the title on the right
    Col title = g.night ? hex(0xF4EBD9) : hex(0x5A4830);
    Col sub = g.night ? hex(0xE8C77E) : kWalnut;
    double tx = 736;
    // The title starts at 96 and shrinks by 2 until it is at most 500 wide or the size is down to
    // 40. Centred on 736, a width of 500 runs from 486 to 986, clear of the medallion's edge at
    // 464 and inside the frame.
    double size = 96;
    while (text_width(g.font, size, g.name) > 500 && size > 40) size -= 2;
    // The same text 3 right and 4 down, drawn first so that the title lies over its own shadow.
    text(cr, g.font, size, g.name, tx + 3, 236 + 4, g.night ? hex(0x151826) : kShadow);
    text(cr, g.font, size, g.name, tx, 236, title);
    // an ornament rule
    ink(cr, 3, kGold);
    // The two halves leave a gap of 36 around tx for the star, which is 24 wide.
    cairo_move_to(cr, tx - 170, 278);
    cairo_line_to(cr, tx - 18, 278);
    cairo_move_to(cr, tx + 18, 278);
    cairo_line_to(cr, tx + 170, 278);
    cairo_stroke(cr);
    set(cr, kGold);
    star(cr, tx, 278, 4, 12, 4);
    cairo_fill(cr);
    text(cr, kComfortaa, 34, g.subtitle, tx, 330, sub);
    // a small "free to play" seal
    double sx = tx + 160, sy = 400;
    set(cr, kRed);
    // With the inner radius 38 close to the outer 44, twelve points look like the notched edge of
    // a seal; the thin ring at 32 stays inside the notches.
    star(cr, sx, sy, 12, 44, 38);
    cairo_fill(cr);
    ink(cr, 2, hex(0xF4EBD9));
    circle(cr, sx, sy, 32);
    cairo_stroke(cr);
    text(cr, kComfortaa, 17, "FREE", sx, sy + 6, hex(0xF4EBD9));
    // the frame
    double_frame(cr, 12, 12, W - 24, H - 24, 18, 4, g.night ? hex(0xE8DCC4) : kWalnut);
    cairo_destroy(cr);
    return s;
}

// Creates missing parent folders first, so an empty package directory is enough. A failed write
// throws and ends the run, leaving the files already written.
void write_png(cairo_surface_t* s, const fs::path& p) {
    fs::create_directories(p.parent_path());
    if (cairo_surface_write_to_png(s, p.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + p.string());
}

void write_bytes(const std::vector<unsigned char>& b, const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // A file that could not be opened leaves the stream failed and the write does nothing, so this
    // one test covers both failures.
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        fs::path out, sheet;
        // Reads flags and values in pairs. Unknown pairs are skipped, a last flag without a value
        // is ignored, and a repeated flag takes its last value.
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string a = argv[i];
            if (a == "--out") out = argv[i + 1];
            if (a == "--sheet") sheet = argv[i + 1];
        }
        if (out.empty()) throw std::runtime_error("usage: xpromo_gen --out PACKAGE_DIR [--sheet FILE.png]");
        auto list = games();
        std::vector<cairo_surface_t*> icons, screens;
        // Each game uses two seeds in a row: the first gets 11 for its icon and 12 for its screen,
        // the second 13 and 14.
        uint64_t seed = 11;
        for (const Game& g : list) {
            cairo_surface_t* icon = draw_icon(g.motif, g.tint, g.night, seed++);
            write_png(icon, out / "ad/5" / (g.key + "_icon.jpg"));
            cairo_surface_t* screen = draw_screen(g, seed++);
            write_bytes(encode_jpeg(screen, 88), out / "ad/5" / (g.key + "_screen.jpg"));
            // The surfaces are kept after writing because the contact sheet is pasted from them;
            // they are released at the end.
            icons.push_back(icon);
            screens.push_back(screen);
        }
        cairo_surface_t* own = draw_icon(picture_book, 0xC9A45C, false, 99);
        write_png(own, out / "icons/256.png");
        if (!sheet.empty()) {
            // Every picture at its size: the screens in two columns, the icons in a row below.
            int W = 2 * 1024 + 60, H = 4 * 532 + 20 + 2 * 276 + 20;
            // The sheet is 2108 x 2720. Its height is fixed at four rows of screens and two of
            // icons, so a longer list of games needs new figures here.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
            cairo_t* cr = cairo_create(s);
            set(cr, hex(0x6F5B40));
            cairo_paint(cr);
            for (size_t i = 0; i < screens.size(); ++i) {
                // A 1024 x 512 screen plus a gap of 20 gives the steps 1044 and 532. i / 2 is an
                // integer division on purpose: i = 5 lands in column 1 of row 2, at (1064, 1084).
                cairo_set_source_surface(cr, screens[i], 20 + (i % 2) * 1044.0, 20 + (i / 2) * 532.0);
                cairo_paint(cr);
            }
            // Runs one past the list so that the game's own icon comes last. With eight games it
            // is i = 8, column 3 of the second row, at (1148, 2424).
            for (size_t i = 0; i <= icons.size(); ++i) {
                cairo_surface_t* ic = i < icons.size() ? icons[i] : own;
                cairo_set_source_surface(cr, ic, 20 + (i % 5) * 276.0 + 300, 4 * 532 + 20 + (i / 5) * 276.0);
                cairo_paint(cr);
            }
            cairo_destroy(cr);
            write_png(s, sheet);
            cairo_surface_destroy(s);
        }
        for (auto* s : icons) cairo_surface_destroy(s);
        for (auto* s : screens) cairo_surface_destroy(s);
        cairo_surface_destroy(own);
    } catch (const std::exception& e) {
        // All failures thrown above end here with one line on stderr and exit code 1, so a calling
        // script can tell that the run did not finish.
        std::fprintf(stderr, "xpromo_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
