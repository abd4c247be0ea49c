/*
 * Turns colours, shapes and whole pieces of scenery into cairo drawing calls. The shape builders
 * only add to the context's current path, and the fill and stroke helpers then consume it. A shape
 * that should appear in the scene map is therefore built, passed to mark, and only then filled;
 * after the fill there is no path left to record. Scenery is painted back to front, so later parts
 * cover earlier ones in the picture and in the map alike. Helpers that take an Rng advance the
 * caller's sequence, so a changed number of draws alters whatever is drawn from it afterwards.
 */
#include <algorithm>

#include "Gen.h"

namespace gen {

// Bits above the low 24 are ignored. For example, 0xFFD46B gives r = 255/255 = 1, g = 212/255 =
// 0.83 and b = 107/255 = 0.42.
Col hex(uint32_t rgb) { return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0}; }

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate and may leave
// 0..1.
Col mix(Col a, Col b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The size of f is the share of the way to black or white. A channel of 0.4 becomes 0.28 with f =
// -0.3 and 0.55 with f = 0.25; f = 0 leaves the colour as it is.
Col shade(Col c, double f) {
    if (f < 0) return mix(c, Col{0, 0, 0}, -f);
    return mix(c, Col{1, 1, 1}, f);
}

// One shift l is shared by the three channels and changes the brightness; the smaller shift per
// channel changes the tint. A channel moves by at most 1.4 * a before clamping. The braces
// evaluate left to right, so the draws go to red, green and blue in that order.
Col jitter(Rng& rng, Col c, double a) {
    auto cl = [](double v) { return std::clamp(v, 0.0, 1.0); };
    double l = rng.uni(-a, a);
    return {cl(c.r + l + rng.uni(-a, a) * 0.4), cl(c.g + l + rng.uni(-a, a) * 0.4), cl(c.b + l + rng.uni(-a, a) * 0.4)};
}

Col hsv(double h, double s, double v) {
    // The inner fmod keeps the sign of h, so 360 is added and the remainder taken again: -30
    // becomes 330, then 5.5, which is sector 5 with f = 0.5. The result stays below 6, so the
    // default case below stands for sector 5.
    h = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void set(cairo_t* cr, Col c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void rect(cairo_t* cr, double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); }

// The unit circle is drawn under a temporary matrix. cairo_save does not cover the path, so the
// ellipse outlives the restore, and a later stroke has an even width because the scaling is gone
// by then. rx and ry must not be 0, since a singular matrix puts the context into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot * M_PI / 180);
    cairo_scale(cr, rx, ry);
    // Without this, cairo_arc would draw a line from the current point to the start of the arc,
    // joining ellipses that are collected in one path, such as a flower's petals.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
    // The coordinates are x, y pairs; the bound i + 1 drops an odd value at the end and lets an
    // empty list add no points.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0)
            cairo_move_to(cr, xy[0], xy[1]);
        else
            cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, int points, double r1, double r2, double rot) {
    for (int i = 0; i < points * 2; ++i) {
        // The first point is straight up, because y grows downwards and a quarter turn is
        // subtracted. With 5 points there are 10 vertices 36 degrees apart, alternating between r1
        // and r2.
        double a = rot * M_PI / 180 + i * M_PI / points - M_PI / 2;
        double r = i % 2 ? r2 : r1;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Takes one random number per point. The same factor f scales both radii, so a point moves in or
// out along its own ray; a wobble of 0.18 keeps it between 82% and 118% of the plain ellipse. n
// must be at least 1, because the path starts at point 0.
void blob(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, double wobble, int n) {
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n, f = 1 + rng.uni(-wobble, wobble);
        px[i] = cx + std::cos(a) * rx * f;
        py[i] = cy + std::sin(a) * ry * f;
    }
    // Closed Catmull-Rom spline through the points, as cubic segments.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px[0], py[0]);
    for (int i = 0; i < n; ++i) {
        // The neighbours wrap around so that the curve closes smoothly: with n = 9 and i = 0 they
        // are points 8, 1 and 2. Each tangent runs parallel to the line between a point's two
        // neighbours, and dividing by 6 turns it into Bezier control points.
        int i0 = (i + n - 1) % n, i2 = (i + 1) % n, i3 = (i + 2) % n;
        cairo_curve_to(cr, px[i] + (px[i2] - px[i0]) / 6, py[i] + (py[i2] - py[i0]) / 6, px[i2] - (px[i3] - px[i]) / 6,
                       py[i2] - (py[i3] - py[i]) / 6, px[i2], py[i2]);
    }
    cairo_close_path(cr);
}

void fill(cairo_t* cr, Col c, double alpha) {
    set(cr, c, alpha);
    // This clears the path. A caller that needs the shape again must rebuild it, copy it
    // beforehand or use a preserving clip.
    cairo_fill(cr);
}

// The end points are in the user space current at this call, so they follow the translation or
// mirroring in force. Beyond them the gradient continues with the plain end colours.
void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, Col a, Col b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one from
    // creation; leaving it out would leak a pattern per fill.
    cairo_pattern_destroy(p);
}

void fill_linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Col a, Col m, Col b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, m.r, m.g, m.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The inner colour is opaque and the opacity runs to outer_alpha at distance r. Parts of the path
// farther out than r keep the outer colour and that opacity.
void fill_radial(cairo_t* cr, double cx, double cy, double r, Col inner, Col outer, double outer_alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer_alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void stroke(cairo_t* cr, Col c, double width, double alpha) {
    set(cr, c, alpha);
    // The width is measured in the user space at stroke time, so a scale still in force would
    // change the thickness of the line.
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void sky(cairo_t* cr, Col top, Col bottom, double y0, double y1) {
    rect(cr, 0, y0, kSide, y1 - y0);
    mark(cr, Kind::Sky);
    fill_linear(cr, 0, y0, 0, y1, top, bottom);
}

// Colour a covers the whole rectangle and bands of b, half a period wide, are laid over it, turned
// about the centre. period must be greater than 0 or the loop would not end.
void stripes(cairo_t* cr, double x, double y, double w, double h, double period, double angle, Col a, Col b) {
    cairo_save(cr);
    rect(cr, x, y, w, h);
    mark(cr, Kind::Fabric);
    // The clip keeps the rotated bands inside the rectangle; preserving the path lets the next
    // fill use the same rectangle. The mark comes earlier, so it records the area before this clip
    // is added.
    cairo_clip_preserve(cr);
    fill(cr, a);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, angle * M_PI / 180);
    // The diagonal is long enough to cover the rectangle at any angle. For 30 x 40 the reach is
    // 50, and a period of 10 gives ten bands, at -50, -40 and so on up to 40.
    double reach = std::hypot(w, h);
    for (double s = -reach; s < reach; s += period) rect(cr, s, -reach, period / 2, 2 * reach);
    fill(cr, b);
    cairo_restore(cr);
}

void dots(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double spacing, double r, Col c,
          double alpha) {
    cairo_save(cr);
    rect(cr, x, y, w, h);
    cairo_clip(cr);
    int row = 0;
    // Odd rows are shifted by half the spacing. Both loops run up to one spacing past the far
    // edges so that dots centred outside still show their cut part; the clip removes the rest.
    // spacing must be greater than 0.
    for (double yy = y; yy < y + h + spacing; yy += spacing, ++row)
        for (double xx = x + (row % 2) * spacing / 2; xx < x + w + spacing; xx += spacing)
            circle(cr, xx + rng.uni(-0.5, 0.5), yy, r);
    fill(cr, c, alpha);
    cairo_restore(cr);
}

void checker(cairo_t* cr, double x, double y, double w, double h, double cell, Col a, Col b) {
    cairo_save(cr);
    rect(cr, x, y, w, h);
    mark(cr, Kind::Fabric);
    cairo_clip_preserve(cr);
    fill(cr, a);
    int i = 0;
    for (double yy = y; yy < y + h; yy += cell, ++i)
        for (double xx = x + (i % 2) * cell; xx < x + w; xx += 2 * cell) rect(cr, xx, yy, cell, cell);
    fill(cr, b);
    cairo_restore(cr);
}

void noise_specks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double rmax, Col c,
                  double alpha) {
    // The specks gather in one path and share one fill, so a translucent colour does not build up
    // where they overlap. They are not marked and stay part of the object underneath.
    for (int i = 0; i < count; ++i) circle(cr, rng.uni(x, x + w), rng.uni(y, y + h), rng.uni(0.3, rmax));
    fill(cr, c, alpha);
}

void cloud(cairo_t* cr, double cx, double cy, double s, Col c, double alpha) {
    circle(cr, cx, cy, 14 * s);
    circle(cr, cx - 16 * s, cy + 5 * s, 10 * s);
    circle(cr, cx + 17 * s, cy + 4 * s, 11 * s);
    circle(cr, cx + 6 * s, cy - 8 * s, 11 * s);
    round_rect(cr, cx - 26 * s, cy + 2 * s, 54 * s, 13 * s, 6 * s);
    // The puffs overlap, and an even-odd rule would leave holes there. The rule is set before the
    // mark because the map takes it over from the context; it also stays set for the caller
    // afterwards.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A faint cloud is not recorded, so its pixels keep the object behind it.
    if (alpha > 0.7) mark(cr, Kind::Sky);
    fill(cr, c, alpha);
}

void hills(cairo_t* cr, Rng& rng, double base, double amp, Col top, Col bottom, int bumps, Kind kind) {
    cairo_move_to(cr, 0, kSide);
    cairo_line_to(cr, 0, base);
    // With 6 bumps each one is 100 units wide. Every bump starts where the last one ended, with a
    // crest control height of 30% to 100% of amp above base and an end at 0 to 30%, so the ridge
    // never breaks.
    double step = kSide / bumps;
    for (int i = 0; i < bumps; ++i) {
        double x0 = i * step;
        double h = base - rng.uni(0.3, 1.0) * amp;
        cairo_curve_to(cr, x0 + step * 0.3, h, x0 + step * 0.7, h, x0 + step, base - rng.uni(0, 0.3) * amp);
    }
    cairo_line_to(cr, kSide, kSide);
    cairo_close_path(cr);
    mark(cr, kind);
    // The gradient starts at the greatest height the control points can have, so the colours do
    // not depend on how high the random bumps came out.
    fill_linear(cr, 0, base - amp, 0, kSide, top, bottom);
}

// For h = 100 the trunk reaches 45 above the ground, while the crown is centred at 62 with a
// half-height of about 32. The crown is painted second and hides the top of the trunk.
void tree_round(cairo_t* cr, Rng& rng, double x, double ground, double h, Col leaf, Col trunk) {
    double tw = h * 0.09;
    rect(cr, x - tw / 2, ground - h * 0.45, tw, h * 0.45);
    mark(cr, Kind::Wood);
    fill_linear(cr, x - tw / 2, 0, x + tw / 2, 0, shade(trunk, 0.15), shade(trunk, -0.3));
    double cy = ground - h * 0.62, r = h * 0.36;
    blob(cr, rng, x, cy, r, r * 0.9, 0.18, 11);
    mark(cr, Kind::Foliage);
    fill_radial(cr, x - r * 0.3, cy - r * 0.4, r * 1.5, shade(leaf, 0.25), shade(leaf, -0.35));
    // Six small clumps are collected into one path and filled once at half opacity, so overlaps do
    // not get brighter. They get no mark of their own and belong to the crown in the map.
    for (int i = 0; i < 6; ++i) {
        double a = rng.uni(0, 2 * M_PI), d = rng.uni(0.2, 0.7) * r;
        blob(cr, rng, x + std::cos(a) * d, cy + std::sin(a) * d, r * 0.28, r * 0.22, 0.3, 7);
    }
    fill(cr, shade(leaf, 0.1), 0.5);
}

void tree_pine(cairo_t* cr, double x, double ground, double h, Col leaf, Col trunk, bool snow) {
    double tw = h * 0.08;
    rect(cr, x - tw / 2, ground - h * 0.2, tw, h * 0.2);
    mark(cr, Kind::Wood, false);
    fill(cr, trunk);
    for (int i = 0; i < 3; ++i) {
        // The tiers run from the top down, each overlapping the one above. For h = 100 they span
        // heights 100 to 47, 78 to 31 and 56 to 15, with half-widths 18, 28 and 38. The trunk
        // reaches 20 and so ends behind the lowest tier.
        double top = ground - h + i * h * 0.22, bottom = ground - h * 0.15 - (2 - i) * h * 0.16;
        double w = h * (0.18 + 0.1 * i);
        polygon(cr, {x, top, x + w, bottom, x - w, bottom});
        mark(cr, Kind::Foliage);
        fill_linear(cr, x - w, 0, x + w, 0, shade(leaf, 0.15), shade(leaf, -0.3));
        if (snow) {
            // The outer corners lie 45% of the way down and 45% of the half-width out, which is
            // exactly on the tier's edges. The next tier is painted later and may cover part of
            // this cap.
            polygon(cr, {x, top, x + w * 0.45, top + (bottom - top) * 0.45, x + w * 0.15, top + (bottom - top) * 0.38,
                         x - w * 0.1, top + (bottom - top) * 0.5, x - w * 0.45, top + (bottom - top) * 0.45});
            mark(cr, Kind::Snow, false);
            fill(cr, hex(0xF4F8FF));
        }
    }
}

void flower(cairo_t* cr, double x, double y, double r, int petals, Col petal, Col centre, double rot) {
    for (int i = 0; i < petals; ++i) {
        // a is in degrees because ellipse expects that; ar is the same angle in radians. Five
        // petals stand 72 degrees apart, each centred at 0.6 r with a half-length of 0.55 r, so
        // the tips reach 1.15 r.
        double a = rot + 360.0 * i / petals;
        double ar = a * M_PI / 180;
        ellipse(cr, x + std::cos(ar) * r * 0.6, y + std::sin(ar) * r * 0.6, r * 0.55, r * 0.28, a);
    }
    fill(cr, petal);
    circle(cr, x, y, r * 0.32);
    fill(cr, centre);
}

// Painted in the order wall, roof, snow, windows, door. Of h, 62% is wall and the rest roof. The
// only random draw is the door's position, so the house advances the caller's sequence by one
// whatever its size.
void house(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, Col wall, Col roof, bool snow,
           bool lit) {
    double wall_h = h * 0.62;
    rect(cr, x, ground - wall_h, w, wall_h);
    mark(cr, Kind::Wood);
    fill_linear(cr, x, 0, x + w, 0, shade(wall, 0.1), shade(wall, -0.15));
    // Siding lines.
    for (double yy = ground - wall_h + 4; yy < ground; yy += 5) {
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + w, yy);
    }
    stroke(cr, shade(wall, -0.2), 0.5, 0.5);
    double over = w * 0.08;
    polygon(cr, {x - over, ground - wall_h, x + w / 2, ground - h, x + w + over, ground - wall_h});
    mark(cr, Kind::Stone);
    fill_linear(cr, 0, ground - h, 0, ground - wall_h, shade(roof, 0.1), shade(roof, -0.25));
    if (snow) {
        // Follows the roof's outline, but with a lower edge that wavers from 1 unit above the
        // eaves to 4 below. Its mark takes these pixels over from the roof's stone.
        polygon(cr, {x - over, ground - wall_h, x + w / 2, ground - h, x + w + over, ground - wall_h, x + w * 0.8,
                     ground - wall_h + 3, x + w * 0.6, ground - wall_h - 1, x + w * 0.35, ground - wall_h + 4,
                     x + w * 0.1, ground - wall_h - 1});
        mark(cr, Kind::Snow);
        fill(cr, hex(0xF2F6FF));
    }
    Col glass = lit ? hex(0xFFD46B) : hex(0x9CC8E8);
    // Windows and the gaps around them share one width. For w = 100 there are 4 windows, so the
    // wall divides into 9 parts of 11.1, with glass in the 2nd, 4th, 6th and 8th. A narrow house
    // still gets one window.
    int n = std::max(1, static_cast<int>(w / 22));
    double ww = w / (n * 2 + 1);
    for (int i = 0; i < n; ++i) {
        double wx = x + ww * (1 + 2 * i), wy = ground - wall_h * 0.8;
        rect(cr, wx, wy, ww, ww * 1.1);
        mark(cr, Kind::Plain, false);
        if (lit)
            fill_radial(cr, wx + ww / 2, wy + ww / 2, ww, hex(0xFFF2B0), glass);
        else
            fill_linear(cr, wx, wy, wx + ww, wy + ww, shade(glass, 0.3), glass);
        // The fill consumed the pane's rectangle, so it is built again as the frame, together with
        // the two glazing bars.
        rect(cr, wx, wy, ww, ww * 1.1);
        cairo_move_to(cr, wx + ww / 2, wy);
        cairo_line_to(cr, wx + ww / 2, wy + ww * 1.1);
        cairo_move_to(cr, wx, wy + ww * 0.55);
        cairo_line_to(cr, wx + ww, wy + ww * 0.55);
        stroke(cr, hex(0xFFFFFF), 0.8);
    }
    // The door is at most 14 units wide, and its left edge falls at 15% to 85% of the free width,
    // which keeps it inside the wall.
    double dw = std::min(w * 0.22, 14.0);
    double dx = x + rng.uni(0.15, 0.85) * (w - dw);
    round_rect(cr, dx, ground - wall_h * 0.45, dw, wall_h * 0.45, 2);
    mark(cr, Kind::Wood, false);
    fill(cr, shade(roof, -0.35));
}

// Drawn around the origin with the head towards +x; left mirrors the whole drawing. The tail is
// painted first so that the body covers its root. Only the body is marked, and this works under
// the mirrored matrix because the map copies it.
void fish(cairo_t* cr, double x, double y, double len, Col body, Col fin, bool left, Rng& rng) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (left) cairo_scale(cr, -1, 1);
    polygon(cr, {-len * 0.35, 0, -len * 0.62, -len * 0.22, -len * 0.58, 0, -len * 0.62, len * 0.22});
    fill(cr, fin);
    ellipse(cr, 0, 0, len * 0.42, len * 0.2);
    mark(cr, Kind::Food);
    fill_linear(cr, 0, -len * 0.2, 0, len * 0.2, shade(body, 0.3), shade(body, -0.25));
    if (rng.chance(0.6)) {
        cairo_save(cr);
        // The fill used up the body's path, so the same ellipse is built again as a clip that
        // trims the three stripes to the body.
        ellipse(cr, 0, 0, len * 0.42, len * 0.2);
        cairo_clip(cr);
        for (int i = -1; i <= 1; ++i) rect(cr, i * len * 0.16 - len * 0.03, -len * 0.2, len * 0.06, len * 0.4);
        fill(cr, fin, 0.8);
        cairo_restore(cr);
    }
    circle(cr, len * 0.26, -len * 0.04, len * 0.045);
    fill(cr, hex(0xFFFFFF));
    circle(cr, len * 0.27, -len * 0.04, len * 0.022);
    fill(cr, hex(0x101010));
    cairo_restore(cr);
}

void boulder(cairo_t* cr, Rng& rng, double x, double y, double rx, double ry, Col c, bool weed) {
    blob(cr, rng, x, y, rx, ry, 0.18, 9);
    // The outline is random and is consumed by the fill below. Calling blob again would give
    // another shape and more draws, so a copy is kept for the ink line.
    cairo_path_t* outline = cairo_copy_path(cr);
    mark(cr, Kind::Stone);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill_radial(cr, x - rx * 0.35, y - ry * 0.4, std::max(rx, ry) * 1.5, shade(c, 0.25), shade(c, -0.4));
    for (int i = 0; i < 4; ++i) {  // cracks
        double a = rng.uni(0, 2 * M_PI), r = rng.uni(0.2, 0.6);
        double cx = x + std::cos(a) * rx * r, cy = y + std::sin(a) * ry * r;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + rng.uni(-0.3, 0.3) * rx, cy + rng.uni(-0.3, 0.3) * ry);
        cairo_line_to(cr, cx + rng.uni(-0.4, 0.4) * rx, cy + rng.uni(-0.4, 0.4) * ry);
    }
    stroke(cr, shade(c, -0.55), 0.7, 0.7);
    // The number of specks follows the size: radii of 30 and 20 give 600 / 12 = 50. They are
    // scattered over the bounding box, and the clip drops those outside the stone.
    noise_specks(cr, rng, x - rx, y - ry, 2 * rx, 2 * ry, static_cast<int>(rx * ry / 12), 1.1, shade(c, -0.5), 0.5);
    if (weed)
        for (int i = 0; i < 7; ++i) {
            double wx = x + rng.uni(-0.8, 0.8) * rx, wy = y - ry * rng.uni(0.3, 0.7);
            cairo_move_to(cr, wx, wy);
            cairo_curve_to(cr, wx + rng.uni(-4, 4), wy + 4, wx + rng.uni(-6, 6), wy + 8, wx + rng.uni(-5, 5),
                           wy + rng.uni(10, 16));
            // Each strand has its own random width, so it needs a stroke of its own.
            stroke(cr, hex(0x2E6A3A), rng.uni(1, 2), 0.85);
        }
    // The clip must go before the outline is stroked, or the outer half of the ink line would be
    // cut away.
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    stroke(cr, shade(c, -0.65), 1.2, 0.8);
}

void hull(cairo_t* cr, Rng& rng, double x, double y, double len, double depth, Col c, bool ports) {
    // The scene's sequence moves by exactly one step, whatever the length, the ports or the number
    // of planks.
    Rng r(rng.next());  // the hull's own sequence: its details do not shift the scene's
    // The outline is needed twice, for the marked and clipped body and for the ink line at the
    // end. The keel is shorter than the deck, running from 8% to 90% of len.
    auto outline = [&] { polygon(cr, {x, y, x + len, y, x + len * 0.9, y + depth, x + len * 0.08, y + depth}); };
    outline();
    mark(cr, Kind::Wood);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill_linear(cr, 0, y, 0, y + depth, shade(c, 0.15), shade(c, -0.35));
    const double ph = depth / 5;
    for (int k = 0; k < 5; ++k) {  // strakes, each plank its own shade, their butts staggered
        double py = y + k * ph;
        // Each row starts up to 40 units before the hull's left end, so the joints do not line up
        // between rows; the clip trims the overhang. Step and plank width are drawn separately, so
        // planks may overlap or let the base gradient show.
        for (double bx = x - r.uni(0, 40); bx < x + len; bx += r.uni(28, 60)) {
            double bw = r.uni(28, 60);
            rect(cr, bx, py, bw, ph);
            fill(cr, jitter(r, shade(c, r.uni(-0.14, 0.14)), 0.03), 0.55);
            cairo_move_to(cr, bx, py + 0.6);
            cairo_line_to(cr, bx + ph * 0.35, py + ph - 0.6);
        }
        stroke(cr, shade(c, -0.5), 0.6, 0.6);
    }
    // The bound stops short of the keel even if repeated addition lands slightly below it. A depth
    // of 40 gives seams at 8, 16, 24 and 32, and 40 is left out. The nails sit half a plank above
    // each seam.
    for (double py = y + ph; py < y + depth - 0.1; py += ph) {  // seams and their nails
        cairo_move_to(cr, x, py);
        cairo_line_to(cr, x + len, py + r.uni(-0.6, 0.6));
        for (double nx = x + r.uni(4, 14); nx < x + len; nx += r.uni(16, 30)) {
            cairo_move_to(cr, nx, py - ph / 2 - 0.6);
            cairo_line_to(cr, nx + 0.1, py - ph / 2 + 0.6);
        }
    }
    stroke(cr, shade(c, -0.5), 0.8, 0.8);
    // A painted wale along the top, a chain of diamonds on it.
    const Col paint = mix(c, hex(0xC89A4A), 0.6);
    // For a depth of 40 the band starts 6.4 below the deck and is 4.4 high; shallow hulls keep a
    // height of 3 so that the diamonds remain visible.
    const double wy = y + depth * 0.16, wh = std::max(3.0, depth * 0.11);
    rect(cr, x, wy, len, wh);
    fill(cr, paint, 0.9);
    for (double dx = x + 3; dx < x + len; dx += wh * 1.8) {
        polygon(cr,
                {dx, wy + wh / 2, dx + wh * 0.6, wy + 0.5, dx + wh * 1.2, wy + wh / 2, dx + wh * 0.6, wy + wh - 0.5});
        fill(cr, shade(paint, r.chance(0.5) ? -0.3 : 0.3), 0.8);
    }
    rect(cr, x, wy, len, wh);
    stroke(cr, shade(c, -0.55), 0.7, 0.8);
    // Ports take extra draws from r, so switching them on changes this hull's later weathering but
    // nothing else in the scene.
    if (ports)  // gun ports under the wale, their lids swung up
        for (double gx = x + len * 0.12; gx < x + len * 0.86; gx += r.uni(20, 28)) {
            double gy = wy + wh + depth * 0.12, gs = depth * 0.13;
            rect(cr, gx, gy, gs * 1.2, gs);
            fill(cr, shade(c, -0.7));
            polygon(cr, {gx - 0.5, gy, gx + gs * 1.3, gy, gx + gs * 1.5, gy - gs * 0.8, gx + gs * 0.1, gy - gs * 0.9});
            fill(cr, shade(paint, -0.15));
            // The lid's shape is built again because the fill consumed it.
            polygon(cr, {gx - 0.5, gy, gx + gs * 1.3, gy, gx + gs * 1.5, gy - gs * 0.8, gx + gs * 0.1, gy - gs * 0.9});
            stroke(cr, shade(c, -0.6), 0.6, 0.8);
        }
    for (int i = 0; i < static_cast<int>(len / 9); ++i) {  // weathering runs down the planks
        double sx = r.uni(x, x + len), sy = r.uni(y + depth * 0.3, y + depth * 0.7), sl = r.uni(3, 9);
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, sx + 0.8, sy + sl * 0.4, sx - 0.6, sy + sl * 0.7, sx + r.uni(1, 3), sy + sl);
        stroke(cr, r.chance(0.5) ? shade(c, 0.35) : shade(c, -0.45), r.uni(0.6, 1.2), 0.35);
    }
    // Weed and barnacles along the keel.
    cairo_move_to(cr, x, y + depth);
    // The weed's ragged upper edge lies at 80% to 90% of the depth. The line after the loop
    // reaches the far corner when len is not a multiple of 6.
    for (double wx = x; wx <= x + len; wx += 6) cairo_line_to(cr, wx, y + depth * r.uni(0.8, 0.9));
    cairo_line_to(cr, x + len, y + depth);
    cairo_close_path(cr);
    fill(cr, mix(shade(c, -0.3), hex(0x4A6A3A), 0.45), 0.75);
    for (int i = 0; i < static_cast<int>(len / 9); ++i) {
        double bx = r.uni(x, x + len), by = y + depth * r.uni(0.78, 0.97), br = r.uni(0.5, 1.1);
        ellipse(cr, bx, by, br * 1.3, br, r.uni(0, 180));
        fill(cr, shade(hex(0xC8C0A8), r.uni(-0.2, 0.1)), 0.8);
    }
    cairo_restore(cr);
    outline();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke(cr, hex(0x5A3A24), 1.3, 0.85);
    // The join is set after the restore, so nothing undoes it automatically; this returns it to
    // cairo's default for later strokes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void bird(cairo_t* cr, double x, double y, double s, Col c) {
    cairo_move_to(cr, x - 6 * s, y - 2 * s);
    cairo_curve_to(cr, x - 3 * s, y - 4 * s, x - 1 * s, y - 2 * s, x, y);
    cairo_curve_to(cr, x + 1 * s, y - 2 * s, x + 3 * s, y - 4 * s, x + 6 * s, y - 2 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, c, 1.1 * s);
    // Returns to cairo's default cap, since there is no save here and later lines would otherwise
    // get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace gen
