// The eleven scenes. Each is drawn from many shapes, gradients and patterns in the 600-unit
// space, with its own seeded random numbers, so the same build gives the same picture.
#include <algorithm>
#include <tuple>

#include "Gen.h"

namespace gen {

namespace {

// Short grass blades over a band.
void grass(cairo_t* cr, Rng& rng, double y0, double y1, int count, Col a, Col b) {
    // Round caps soften the ends of the thin blades. There is no save and restore around this
    // function, so the cap has to be set back to butt at the end, or later strokes in the scene
    // would come out with rounded ends too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two batches, so that each colour needs one stroke: the first pass strokes its blades in b,
    // the second lays its blades in a over them. Each pass draws count / 2 blades in integer
    // division, so an odd count loses one: 501 gives 250 + 250.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count / 2; ++i) {
            // The factor runs from 0.6 at y0 to 1.6 at y1, which makes blades 1.8 to 4.8 tall at
            // the back and 4.8 to 12.8 at the front. y is declared before h because h needs it,
            // and y0 and y1 must differ, since their distance is a divisor.
            double x = rng.uni(0, kSide), y = rng.uni(y0, y1), h = rng.uni(3, 8) * (0.6 + (y - y0) / (y1 - y0));
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x, y - h * 0.5, x + rng.uni(-2, 2), y - h * 0.8, x + rng.uni(-3, 3), y - h);
        }
        stroke(cr, pass ? a : b, 0.7, 0.7);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Everything is drawn around the origin after moving it to (x, y), so `rot`, in degrees, turns the
// insect about its own body. The wings go down as one shape, then their spots, and the body comes
// last to cover the joint in the middle.
void butterfly(cairo_t* cr, double x, double y, double s, Col wing, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot * M_PI / 180);
    ellipse(cr, -4 * s, -3 * s, 4 * s, 3 * s, -30);
    ellipse(cr, 4 * s, -3 * s, 4 * s, 3 * s, 30);
    ellipse(cr, -3 * s, 2.5 * s, 2.6 * s, 2 * s, 30);
    ellipse(cr, 3 * s, 2.5 * s, 2.6 * s, 2 * s, -30);
    // The four wing ellipses are one path and can overlap. Under the winding rule the shared parts
    // stay filled, where even-odd would leave holes in them. The mark with false keeps numbers off
    // the wings.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    mark(cr, Kind::Plain, false);
    fill(cr, wing);
    circle(cr, -4 * s, -3 * s, 1.2 * s);
    circle(cr, 4 * s, -3 * s, 1.2 * s);
    fill(cr, shade(wing, 0.5));
    ellipse(cr, 0, 0, 0.8 * s, 4.5 * s);
    fill(cr, hex(0x2A1E14));
    cairo_restore(cr);
}

// The whole band is marked once as stone; the single cobbles are just paint on it. They widen
// towards the viewer, since the scale runs from 0.6 at y0 to 1.2 at y1: with a size of 22 the
// stones stand 13.9 apart at the top and 27.7 at the bottom. y1 must lie below y0.
void cobbles(cairo_t* cr, Rng& rng, double y0, double y1, Col base, double size) {
    rect(cr, 0, y0, kSide, y1 - y0);
    mark(cr, Kind::Stone);
    fill(cr, shade(base, -0.15));
    // Runs one size past y1 so that the bottom edge is covered by stones and not by bare ground.
    // Nothing clips here, so stones can spill below y1; a caller whose band ends at 600 loses them
    // at the picture's edge.
    for (double y = y0; y < y1 + size; y += size * 0.8) {
        double sc = 0.6 + 0.6 * (y - y0) / (y1 - y0);
        // A random start left of the picture keeps the left edge covered and stops the joints of
        // neighbouring rows from lining up.
        for (double x = rng.uni(-size, 0); x < kSide + size; x += size * sc * 1.05) {
            blob(cr, rng, x, y, size * sc * 0.44, size * 0.3, 0.15, 6);
            fill_linear(cr, x, y - size * 0.4, x, y + size * 0.4, jitter(rng, shade(base, 0.06), 0.03),
                        jitter(rng, shade(base, -0.1), 0.03));
        }
    }
}

// A striped awning with a scalloped edge.
void awning(cairo_t* cr, double x, double y, double w, double h, Col a, Col b) {
    // About 14 units to a stripe but at least four stripes, and then the width is shared out
    // evenly so that the last one ends flush. A width of 111 gives int(7.9) = 7 stripes of 15.9
    // each.
    int n = std::max(4, static_cast<int>(w / 14));
    double sw = w / n;
    for (int i = 0; i < n; ++i) {
        double sx = x + i * sw;
        cairo_move_to(cr, sx, y);
        cairo_line_to(cr, sx + sw, y);
        cairo_line_to(cr, sx + sw, y + h);
        // y grows downwards, so an arc from 0 to pi starts at the right corner, swings below and
        // ends at the left one. It begins where the line down the side stopped, so the stripe and
        // its scallop are one closed shape.
        cairo_arc(cr, sx + sw / 2, y + h, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        fill_linear(cr, 0, y, 0, y + h + sw / 2, shade(i % 2 ? a : b, 0.15), shade(i % 2 ? a : b, -0.15));
    }
    // A thin dark line across all the stripes at 70 percent of the height suggests the fold where
    // the hem begins.
    rect(cr, x, y + h * 0.7, w, 1.2);
    fill(cr, hex(0x000000), 0.15);
}

// Builds a heap from rows 1.5 r apart, with each higher row drawn in by 0.6 r at both ends. A
// height of 7 with r = 1.9 gives int(7 / 2.85) = 2 rows, the upper one inset by 1.14. Too small a
// height still gives one row. Nothing is marked.
void fruit_pile(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c, double r, bool stalk) {
    int rows = std::max(1, static_cast<int>(h / (r * 1.5)));
    // Counts down from the top row, so that the bottom row is painted last and overlaps the fruit
    // above it.
    for (int j = rows - 1; j >= 0; --j) {
        double yy = y + h - j * r * 1.5 - r;
        double inset = j * r * 0.6;
        // Steps of 1.9 r are a little less than a fruit's width, so neighbours touch. The extra
        // 0.1 keeps a last fruit that lands right on the limit from being lost to rounding. If the
        // inset has used up the width, the row is simply empty.
        for (double xx = x + r + inset; xx < x + w - r - inset + 0.1; xx += r * 1.9) {
            double px = xx + rng.uni(-1, 1), py = yy + rng.uni(-1, 1);
            circle(cr, px, py, r);
            Col cc = jitter(rng, c, 0.06);
            // The light spot sits up and to the left of the centre, and the shade is taken from
            // this fruit's own jittered colour, so a heap does not look stamped from one piece.
            fill_radial(cr, px - r * 0.35, py - r * 0.35, r * 1.3, shade(cc, 0.45), shade(cc, -0.3));
            if (stalk) {
                cairo_move_to(cr, px, py - r * 0.8);
                cairo_line_to(cr, px + r * 0.2, py - r * 1.15);
                stroke(cr, hex(0x4A3418), 0.8);
            }
        }
    }
}

// A plain crate: a shaded box with two lines at its thirds and a dark rim. It calls no mark,
// unlike slatted_crate further down, which can take a number. The box is laid as a path twice,
// once for the fill and once for the rim.
void crate(cairo_t* cr, double x, double y, double w, double h, Col wood) {
    rect(cr, x, y, w, h);
    fill_linear(cr, x, y, x, y + h, shade(wood, 0.1), shade(wood, -0.2));
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x, y + h * i / 3);
        cairo_line_to(cr, x + w, y + h * i / 3);
    }
    stroke(cr, shade(wood, -0.45), 0.8);
    rect(cr, x, y, w, h);
    stroke(cr, shade(wood, -0.5), 1);
}

void building_windows(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double cw, double ch, Col frame,
                      Col glass, double lit_chance) {
    // cw and ch are wished-for cell sizes. The counts are rounded down, with at least one each
    // way, and the real cell is then stretched to fill the wall. A wall of 62 by 18 with cells of
    // 20 by 18 gets 3 by 1 windows in cells 20.7 wide.
    int cols = std::max(1, static_cast<int>(w / cw)), rows = std::max(1, static_cast<int>(h / ch));
    double gx = w / cols, gy = h / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Within its cell a window takes the middle 60 percent across, and 62 percent of the
            // height from 18 percent down, which leaves 20 percent of wall below it.
            double wx = x + c * gx + gx * 0.2, wy = y + r * gy + gy * 0.18, ww = gx * 0.6, wh = gy * 0.62;
            rect(cr, wx - 1, wy - 1, ww + 2, wh + 2);
            fill(cr, frame);
            rect(cr, wx, wy, ww, wh);
            // Lit panes get a warm gradient from top to bottom, dark ones a slanting sheen. With a
            // lit_chance of 0.0, as the boats' cabins pass, the choice still goes through rng, so
            // the draws that follow keep their place.
            if (rng.chance(lit_chance))
                fill_linear(cr, wx, wy, wx, wy + wh, hex(0xFFF0B8), hex(0xF6C75A));
            else
                fill_linear(cr, wx, wy, wx + ww, wy + wh, shade(glass, 0.35), shade(glass, -0.1));
            if (rng.chance(0.4)) {  // curtains
                rect(cr, wx, wy, ww * 0.25, wh);
                rect(cr, wx + ww * 0.75, wy, ww * 0.25, wh);
                fill(cr, jitter(rng, hex(0xD46A6A), 0.2), 0.85);
            }
        }
}

// (x, y) is the point on the road under the middle of the car, and the car is drawn facing right
// with its lamp at 0.47 len. Heights follow the length: for len 110, h is 35.2 and the roof stands
// 1.55 h = 54.6 above the road. The parameter rng takes part in nothing here.
void car(cairo_t* cr, Rng& rng, double x, double y, double len, Col body, bool left) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Mirrors the x axis about the car's middle, so the same coordinates serve both directions;
    // the restore at the end undoes it.
    if (left) cairo_scale(cr, -1, 1);
    double h = len * 0.32;
    round_rect(cr, -len / 2, -h, len, h * 0.6, h * 0.2);
    mark(cr, Kind::Metal);
    fill_linear(cr, 0, -h, 0, -h * 0.4, shade(body, 0.2), shade(body, -0.2));
    cairo_move_to(cr, -len * 0.3, -h);
    cairo_line_to(cr, -len * 0.18, -h * 1.55);
    cairo_line_to(cr, len * 0.18, -h * 1.55);
    cairo_line_to(cr, len * 0.32, -h);
    cairo_close_path(cr);
    // The cabin is marked separately from the body and with false, so no number is put where the
    // windows are about to be painted over it.
    mark(cr, Kind::Metal, false);
    fill(cr, shade(body, -0.05));
    polygon(cr, {-len * 0.25, -h * 1.02, -len * 0.16, -h * 1.45, -len * 0.02, -h * 1.45, -len * 0.02, -h * 1.02});
    polygon(cr, {len * 0.02, -h * 1.02, len * 0.02, -h * 1.45, len * 0.16, -h * 1.45, len * 0.27, -h * 1.02});
    fill_linear(cr, 0, -h * 1.5, 0, -h, hex(0xCFE8F5), hex(0x6B8FA8));
    // The wheels come after the body so that they cover its lower edge. Their centres are 0.38 h
    // up and their radius is 0.32 h, which leaves them a hair above y.
    for (double wx : {-len * 0.3, len * 0.3}) {
        circle(cr, wx, -h * 0.38, h * 0.32);
        mark(cr, Kind::Plain, false);
        fill(cr, hex(0x1C1C1C));
        circle(cr, wx, -h * 0.38, h * 0.15);
        fill(cr, hex(0xB8B8B8));
    }
    circle(cr, len * 0.47, -h * 0.75, h * 0.1);
    fill(cr, hex(0xFFF4C0));
    (void)rng;
    cairo_restore(cr);
}

// ---- the street's and the forest's pieces ------------------------------------------------

// The book's walnut ink, and a paler one for the kitchen's and the market's things.
const Col kInk = hex(0x5A3A24), kPaleInk = hex(0x7A5236);

// Strokes the current path in ink, with rounded joins and ends.
void ink(cairo_t* cr, double width, double alpha = 0.85, Col colour = kInk) {
    // Save and restore put back the join and cap set here. The path is not part of what cairo
    // saves, so the caller's path reaches the stroke untouched.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, colour, width, alpha);
    cairo_restore(cr);
}

// The current path is an object of `kind`: marked, painted by `paint` clipped to it, then
// outlined in ink. `on_path`: `paint` starts on the object's path (it fills or strokes it);
// otherwise it starts on an empty one.
template <class Paint>
void inked_with(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint, Col colour, bool on_path) {
    // The outline has to be copied first, because the clip or the painting uses up the current
    // path and the ink at the end needs it again. The copy belongs to this function and is freed
    // once it has been appended.
    cairo_path_t* outline = cairo_copy_path(cr);
    // Marked before the clip, while the current path is still the object's full outline.
    mark(cr, kind, numbers);
    cairo_save(cr);
    // The two ways differ in what `paint` finds. Preserving the path lets its first fill take the
    // object's shape; plain cairo_clip empties the path, so `paint` has to lay down shapes of its
    // own.
    if (on_path)
        cairo_clip_preserve(cr);
    else
        cairo_clip(cr);
    // Runs between save and restore, so a clip, fill rule, dash or line cap that `paint` changes
    // is gone afterwards. It also runs before this function returns, which is why callers can
    // capture their locals by reference.
    paint();
    cairo_restore(cr);
    // `paint` may leave some path behind; clearing it keeps those leftovers out of the inked
    // outline.
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    // Inked after the clip is lifted, so the line keeps its full width astride the edge. The
    // strength is fixed at 0.4 here, about half of ink's own default.
    ink(cr, width, 0.4, colour);
}

// The form for objects with a painted inside. `paint` starts on an empty path within the clip, so
// its first step should cover the object, mostly with wash; whatever it misses shows what lies
// beneath. The outline is the pale ink.
template <class Paint>
void inked(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint) {
    inked_with(cr, kind, numbers, width, paint, kPaleInk, false);
}

// The form whose `paint` starts with the object's path still current, so it opens with a plain
// fill or stroke and adds details after that. The outline is the dark ink.
template <class Paint>
void inked_on_path(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint) {
    inked_with(cr, kind, numbers, width, paint, kInk, true);
}

// The current path is an object of `kind`, filled with `c` and inked.
void inked(cairo_t* cr, Kind kind, bool numbers, double width, Col c) {
    // Width before colour chooses this version: one flat colour and ink at 0.4. Colour before
    // width chooses the next one, with a gradient and ink at 0.85. Swapping the last two arguments
    // still compiles but changes the look. The template above would match a Col as well; C++
    // prefers the plain function.
    inked_on_path(cr, kind, numbers, width, [&] { fill(cr, c); });
}

// The current path is an object of `kind`: filled with `c`, lighter at its top, and inked.
void inked(cairo_t* cr, Kind kind, bool numbers, Col c, double width = 1.0) {
    // The extents must be read while the path is there; they stretch the gradient from the
    // object's own top to its bottom, whatever its size. They come in user coordinates, so the
    // result also holds inside a turned or scaled space. There is no clip, and the copied path is
    // appended again for the ink.
    cairo_path_t* p = cairo_copy_path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    mark(cr, kind, numbers);
    fill_linear(cr, 0, y0, 0, y1, shade(c, 0.12), shade(c, -0.15));
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    ink(cr, width);
}

// Bricks in running bond over a wall, each its own shade, with mortar between.
void bricks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c, double bw, double bh) {
    // The clip trims the half bricks at the left of the odd rows and the last brick of each row,
    // which run past the wall. It narrows a clip that the caller has set, so a gable stays cut to
    // its slope.
    cairo_save(cr);
    rect(cr, x, y, w, h);
    cairo_clip(cr);
    rect(cr, x, y, w, h);
    // The wall is first painted a little lighter than the bricks; this ground shows through the
    // gaps as mortar.
    fill(cr, shade(c, 0.09));
    int row = 0;
    // Odd rows start half a brick further left, which gives the running bond. Each brick below is
    // shrunk by 0.5 on all four sides, so the joints are one unit wide.
    for (double by = y; by < y + h; by += bh, ++row)
        for (double bx = x - (row % 2) * bw / 2; bx < x + w; bx += bw) {
            rect(cr, bx + 0.5, by + 0.5, bw - 1, bh - 1);
            fill(cr, jitter(rng, c, 0.05));
        }
    cairo_restore(cr);
}

// A window of the street: frame, panes, curtains or blinds, something on the sill, and
// sometimes shutters and a box of flowers under it.
void street_window(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col frame) {
    // The shutters are painted before the window, and each is 0.4 of its width. With the small
    // gaps they need up to 0.42 w on the left and 0.4 w + 1 on the right, which a caller has to
    // leave free beside the window.
    if (rng.chance(0.35)) {  // shutters with slats
        for (double sx : {x - w * 0.42, x + w + 1}) {
            rect(cr, sx, y, w * 0.4, h);
            fill(cr, shade(frame, -0.25));
            for (double sy = y + 2.5; sy < y + h - 1; sy += 2.5) {
                cairo_move_to(cr, sx + 1, sy);
                cairo_line_to(cr, sx + w * 0.4 - 1, sy - 0.6);
            }
            ink(cr, 0.5, 0.6);
            rect(cr, sx, y, w * 0.4, h);
            ink(cr, 0.8);
        }
    }
    // The frame is simply the full rectangle; the glass is laid over it 1.5 units in on all sides,
    // so what stays visible is the frame.
    rect(cr, x, y, w, h);
    fill(cr, frame);
    bool lit = rng.chance(0.22);
    rect(cr, x + 1.5, y + 1.5, w - 3, h - 3);
    if (lit)
        fill_linear(cr, x, y, x, y + h, hex(0xFBE6A8), hex(0xE8B860));
    else
        fill_linear(cr, x, y, x + w, y + h, hex(0xA8C4D0), hex(0x5A7A8C));
    // What stands in the window is painted over the glass but before the glazing bar and the ink,
    // so both pass in front of it. A draw without a case of its own leaves the window empty.
    switch (rng.range(0, 4)) {
        case 0:  // curtains tied back
            // Both curtains go into one path and one fill, so they share one jittered colour. d
            // flips the curve for the right-hand one, which hangs from the opposite side of the
            // glass.
            for (int s = 0; s < 2; ++s) {
                double cx = s ? x + w - 1.5 : x + 1.5, d = s ? -1 : 1;
                cairo_move_to(cr, cx, y + 1.5);
                cairo_curve_to(cr, cx + d * w * 0.35, y + h * 0.3, cx + d * w * 0.1, y + h * 0.55, cx + d * w * 0.3,
                               y + h - 1.5);
                cairo_line_to(cr, cx, y + h - 1.5);
                cairo_close_path(cr);
            }
            fill(cr, jitter(rng, hex(0xC8665A), 0.25));
            break;
        case 1:  // a blind half down
            rect(cr, x + 1.5, y + 1.5, w - 3, h * rng.uni(0.3, 0.6));
            fill(cr, jitter(rng, hex(0xE8D8B0), 0.1));
            break;
        case 2: {  // a plant on the sill
            double px = x + w * rng.uni(0.3, 0.7);
            for (int k = 0; k < 5; ++k)
                ellipse(cr, px + rng.uni(-3, 3), y + h - 6 - rng.uni(0, 5), 2.4, 1.3, rng.uni(0, 180));
            fill(cr, hex(0x4A8A3A));
            rect(cr, px - 2.5, y + h - 5, 5, 3.5);
            fill(cr, hex(0xB86A3A));
            break;
        }
        case 3: {  // a cat on the sill
            double px = x + w * rng.uni(0.3, 0.7), py = y + h - 2;
            ellipse(cr, px, py - 3.5, 3.5, 3);
            circle(cr, px + 2.5, py - 7, 2.2);
            polygon(cr, {px + 1, py - 8.5, px + 1.6, py - 10.5, px + 2.6, py - 8.8, px + 3.2, py - 10.5, px + 4.2,
                         py - 8.2});
            fill(cr, rng.pick(std::vector<Col>{hex(0x3A2E2A), hex(0xD88A3A), hex(0xE8E0D0)}));
            break;
        }
        default: break;
    }
    // Glazing bars: a cross, the upright one short.
    cairo_move_to(cr, x + 1.5, y + h * 0.45);
    cairo_line_to(cr, x + w - 1.5, y + h * 0.45);
    stroke(cr, frame, 1.2);
    rect(cr, x, y, w, h);
    ink(cr, 0.7, 0.5);
    rect(cr, x - 1.5, y + h, w + 3, 2.2);  // sill
    fill(cr, shade(frame, -0.15));
    // Painted after the sill, so the box covers its lower part. Blossoms stand 3 units apart along
    // the top edge of the box.
    if (rng.chance(0.3)) {  // a box of flowers
        rect(cr, x - 1, y + h + 2, w + 2, 4);
        fill(cr, hex(0x8A5A3A));
        for (double fx = x + 1; fx < x + w; fx += 3)
            flower(cr, fx, y + h + 1 + rng.uni(-1, 1), rng.uni(1.4, 2), 5,
                   rng.pick(std::vector<Col>{hex(0xE8455A), hex(0xF6C744), hex(0xFFFFFF), hex(0xB35CD8)}),
                   hex(0xF5D23C), rng.uni(0, 60));
    }
}

// Clouds drawn into the sky's own object: wisps, and puffs shaded underneath with a faint
// rim, so a number there lies across their edges. Puffs lie right of `puff_x0`.
void clouded_sky(cairo_t* cr, Rng& rng, int wisps, int puffs, double puff_x0, double y0, double y1) {
    // Nothing here is marked, which is what leaves the clouds part of the sky. The sky therefore
    // has to be drawn and marked before the call.
    for (int i = 0; i < wisps; ++i) {
        // Each draw moves the scene's one random sequence on, so adding or dropping a draw shifts
        // whatever is drawn after it. C++ leaves open the order in which arguments of one call are
        // worked out, so the exact picture is fixed per build and not across compilers.
        double wx = rng.uni(-40, 600), wy = rng.uni(y0, y1);
        ellipse(cr, wx, wy, rng.uni(20, 55), rng.uni(2.5, 5), rng.uni(-6, 6));
        fill(cr, hex(0xFFFFFF), rng.uni(0.25, 0.45));
    }
    for (int i = 0; i < puffs; ++i) {
        // sc scales a puff as a whole, from half size to 1.2. cy keeps 10 units from the top of
        // the band and 5 from the bottom, so the band must be higher than 15.
        double cx = rng.uni(puff_x0, 600), cy = rng.uni(y0 + 10, y1 - 5), sc = rng.uni(0.5, 1.2);
        cairo_new_path(cr);
        // Six discs in a row, 11 sc apart, lifted by a sine: by nothing for the first, by nearly 8
        // sc for the third and fourth. The rounded bar added below closes them off with a flat
        // base.
        for (int k = 0; k < 6; ++k)
            circle(cr, cx + (k - 2.5) * 11 * sc + rng.uni(-3, 3), cy - std::sin(k * 0.6) * 8 * sc, rng.uni(8, 14) * sc);
        round_rect(cr, cx - 36 * sc, cy - 2 * sc, 72 * sc, 12 * sc, 6 * sc);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_path_t* puff = cairo_copy_path(cr);
        // The stroke straddles the outlines, also those inside the puff where discs overlap. The
        // fill that follows covers the inner half and the inner lines, so about 0.7 units remain
        // around the outside.
        stroke(cr, hex(0x8A7A6A), 1.4, 0.3);  // the fill over it leaves only the outer rim
        cairo_append_path(cr, puff);
        cairo_path_destroy(puff);
        fill_linear(cr, 0, cy - 20 * sc, 0, cy + 10 * sc, hex(0xFFFFFF), hex(0xD8E2EC));
    }
}

// ---- the scenes -----------------------------------------------------------------------

void demo(cairo_t* cr, Rng& rng) {
    // Kept calm around the five places the demonstration taps.
    sky(cr, hex(0x6FB7EA), hex(0xCFEAFB), 0, 260);
    // The wide disc is the glow and goes first; the sun itself is the smaller disc of 26 painted
    // into its middle.
    circle(cr, 520, 70, 60);
    fill_radial(cr, 520, 70, 60, hex(0xFFF6C8), hex(0xFFF6C8), 0);
    circle(cr, 520, 70, 26);
    fill(cr, hex(0xFFE27A));
    cloud(cr, 140, 80, 1.4, hex(0xFFFFFF), 0.9);
    cloud(cr, 270, 150, 0.9, hex(0xFFFFFF), 0.8);
    hills(cr, rng, 250, 60, hex(0x9ACD60), hex(0x4E8A30), 3, Kind::Grass);
    house(cr, rng, 420, 300, 90, 110, hex(0xF2D8A8), hex(0xB8483A));
    tree_round(cr, rng, 190, 330, 150, hex(0x4E9A3C), hex(0x7A4A26));
    tree_round(cr, rng, 575, 345, 110, hex(0x5AA044), hex(0x7A4A26));
    grass(cr, rng, 390, 600, 500, hex(0x6AAE44), hex(0x3F7A2A));
    // The pond reaches from 480 to 560, and its gradient spans just that height. The flat pale
    // ellipse laid on it is a gleam.
    ellipse(cr, 170, 520, 110, 40);
    mark(cr, Kind::Water);
    fill_linear(cr, 0, 480, 0, 560, hex(0x7FC4E8), hex(0x3F86B8));
    ellipse(cr, 150, 510, 50, 10);
    fill(cr, hex(0xFFFFFF), 0.25);
    for (int i = 0; i < 14; ++i)
        flower(cr, rng.uni(20, 580), rng.uni(560, 595), 4, 5,
               rng.pick(std::vector<Col>{hex(0xFFFFFF), hex(0xF7D44A), hex(0xE86A8A)}), hex(0xF2B134), rng.uni(0, 90));
    butterfly(cr, 250, 380, 1.6, hex(0xF2A23A), 10);
    butterfly(cr, 430, 410, 1.4, hex(0x6AB8F0), -15);
}

// Worked from back to front: sky, kite, far hills, hedge, lawn, fence, shed and tree, then beds,
// stones and small things. The order carries meaning, since the lawn hides the feet of the hills
// and of the hedge, and the grass hides the feet of the fence.
void garden(cairo_t* cr, Rng& rng) {
    sky(cr, hex(0x5DA9E9), hex(0xCDE9FA), 0, 230);
    circle(cr, 90, 60, 70);
    fill_radial(cr, 90, 60, 70, hex(0xFFF8D0), hex(0xFFF8D0), 0);
    circle(cr, 90, 60, 28);
    fill(cr, hex(0xFFE066));
    // Puffs have their centres from x = 140 on, to the right of the sun at 90, and both wisps and
    // puffs stay in the band from 15 to 190, above the hills.
    clouded_sky(cr, rng, 30, 11, 140, 15, 190);
    for (int i = 0; i < 12; ++i) bird(cr, rng.uni(160, 590), rng.uni(20, 170), rng.uni(0.7, 1.3), hex(0x4A4048));
    // A kite with its tail of bows, and far hills of fields and hedgerows.
    polygon(cr, {330, 60, 345, 78, 330, 104, 315, 78});
    fill(cr, hex(0xE8685A));
    // The upper half of the kite again, with the same three corners, in a second colour. Moving
    // the kite means moving both polygons and the start of the tail at (330, 104).
    polygon(cr, {330, 60, 345, 78, 330, 78});
    fill(cr, hex(0xF6D36A));
    cairo_move_to(cr, 330, 104);
    cairo_curve_to(cr, 320, 130, 345, 150, 330, 175);
    stroke(cr, hex(0x6A5A4A), 0.7);
    for (int k = 0; k < 4; ++k) {
        // The sine swings the bows up to 7 units to either side of the tail. A bow is two
        // triangles that meet at (bx, by).
        double by = 118 + k * 15, bx = 330 + std::sin(k * 1.4) * 7;
        polygon(cr, {bx - 4, by - 2, bx, by, bx - 4, by + 2});
        polygon(cr, {bx + 4, by - 2, bx, by, bx + 4, by + 2});
        fill(cr, k % 2 ? hex(0x5C8CE8) : hex(0xE8685A));
    }
    for (int h = 0; h < 3; ++h) {
        // Three hills 300 wide and 230 apart, so that they overlap by 70, the middle one 12 lower
        // at the top. Their feet at 240 are covered later by the lawn, which starts at 230.
        double hx = h * 230 - 40, top = 170 + h % 2 * 12;
        cairo_move_to(cr, hx, 240);
        cairo_curve_to(cr, hx + 60, top - 10, hx + 200, top - 5, hx + 300, 240);
        cairo_close_path(cr);
        cairo_path_t* hill = cairo_copy_path(cr);
        mark(cr, Kind::Grass);
        cairo_save(cr);
        // Preserving the path does two jobs at once: the gradient just below fills the hill, and
        // the field strips after it are cut to the hill's outline.
        cairo_clip_preserve(cr);
        fill_linear(cr, 0, top, 0, 240, hex(0xA8C880), hex(0x7AA860));
        for (double fy = top - 10; fy < 240; fy += 9)  // fields in strips, each its own green or gold
            for (double fx = hx + rng.uni(-20, 0); fx < hx + 300; fx += rng.uni(24, 40)) {
                // A field is about 36 wide while the step to the next is 24 to 40. Neighbours
                // therefore overlap, or leave a gap of a few units in which the hill's own
                // gradient shows.
                polygon(cr, {fx, fy, fx + 36, fy + 1, fx + 38, fy + 9, fx + 2, fy + 8});
                fill(cr, rng.pick(std::vector<Col>{hex(0xB8D088), hex(0x94BC6A), hex(0xD8CC80), hex(0x88B060)}), 0.8);
                cairo_move_to(cr, fx, fy + 8);
                cairo_line_to(cr, fx + 38, fy + 9);
                stroke(cr, hex(0x4E7A3A), 0.8, 0.6);
            }
        cairo_restore(cr);
        cairo_append_path(cr, hill);
        cairo_path_destroy(hill);
        stroke(cr, hex(0x5A4A32), 0.8, 0.5);
    }
    // Hedge behind the fence.
    for (double x = -10; x < 620; x += rng.uni(18, 30)) {
        // The bushes are at least 32 wide and no more than 30 apart, so the hedge stays closed.
        // Their lower halves vanish under the lawn.
        blob(cr, rng, x, 215 + rng.uni(-6, 6), rng.uni(16, 26), rng.uni(20, 30), 0.2);
        mark(cr, Kind::Foliage);
        fill_radial(cr, x - 5, 200, 40, hex(0x5FA548), hex(0x2D6A2A));
    }
    rect(cr, 0, 230, kSide, 370);
    mark(cr, Kind::Grass);
    fill_linear(cr, 0, 230, 0, 600, hex(0x9BD16A), hex(0x4D9236));
    // Mowed stripes.
    cairo_save(cr);
    rect(cr, 0, 290, kSide, 310);
    cairo_clip(cr);
    // Stripes 50 wide at the bottom of the picture lean to the right and narrow to 30 at y = 290,
    // which gives the lawn depth. The first starts at -300 because the slant carries it 150 units
    // to the right.
    for (int i = -6; i < 14; i += 2) {
        // The 50.0 is needed: a product of int variables inside the braces would have to narrow to
        // double, which list initialisation does not accept.
        polygon(cr, {i * 50.0, 600, i * 50.0 + 50, 600, i * 50.0 + 180, 290, i * 50.0 + 150, 290});
        fill(cr, hex(0xFFFFFF), 0.07);
    }
    cairo_restore(cr);
    // Picket fence.
    Col wood = hex(0xF4EEE2);
    rect(cr, 0, 252, kSide, 5);
    rect(cr, 0, 278, kSide, 5);
    fill(cr, shade(wood, -0.12));
    // Pickets 9 wide every 13 units leave gaps of 4 in which the two rails and the hedge show.
    // They are marked with false because no digit would be readable on them.
    for (double x = 4; x < kSide; x += 13) {
        polygon(cr, {x, 300, x, 244, x + 4.5, 237, x + 9, 244, x + 9, 300});
        mark(cr, Kind::Wood, false);
        fill_linear(cr, x, 0, x + 9, 0, wood, shade(wood, -0.15));
    }
    // Starts at 290, above the foot of the fence at 300, so that blades grow up in front of the
    // pickets.
    grass(cr, rng, 290, 600, 900, hex(0x7CC152), hex(0x3C7E2A));
    // Shed on the left.
    house(cr, rng, 20, 330, 110, 130, hex(0xA86B4A), hex(0x5E3F34));
    // Tree on the right.
    tree_round(cr, rng, 500, 360, 230, hex(0x4C9A3E), hex(0x6E4426));
    for (int i = 0; i < 18; ++i) {  // apples
        circle(cr, 500 + rng.uni(-70, 70), 220 + rng.uni(-60, 50), rng.uni(3, 4.5));
        fill(cr, hex(0xD7352C));
    }
    // Small things in the lawn: pebbles, daisies and clover.
    for (int i = 0; i < 45; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(300, 600), r = rng.uni(1.5, 3.5);
        ellipse(cr, x, y, r * 1.4, r, rng.uni(-20, 20));
        fill(cr, jitter(rng, hex(0xB8B0A4), 0.1));
        ellipse(cr, x, y, r * 1.4, r, 0);
        stroke(cr, hex(0x5A5248), 0.5, 0.7);
    }
    for (int i = 0; i < 70; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(300, 600);
        // Half daisies, half clover. A clover leaf is three discs at 0, 2.1 and 4.2 radians, close
        // to a third of a turn each, filled together as one shape.
        if (rng.chance(0.5)) {
            flower(cr, x, y, rng.uni(1.8, 2.8), 8, hex(0xFFFFFF), hex(0xF5D23C), rng.uni(0, 45));
        } else {
            for (int k = 0; k < 3; ++k) circle(cr, x + std::cos(k * 2.1) * 1.6, y + std::sin(k * 2.1) * 1.6, 1.5);
            fill(cr, hex(0x3E8A2E));
        }
    }
    // A bench before the fence and a wheelbarrow beside the shed, in ink.
    rect(cr, 250, 318, 90, 10);
    mark(cr, Kind::Wood);
    fill_linear(cr, 250, 318, 250, 328, hex(0xB07A48), hex(0x7A4A26));
    rect(cr, 250, 300, 90, 14);
    mark(cr, Kind::Wood);
    fill_linear(cr, 250, 300, 250, 314, hex(0xB07A48), hex(0x7A4A26));
    for (double lx : {254.0, 322.0}) polygon(cr, {lx, 328, lx + 14, 328, lx + 12, 338, lx + 2, 338});
    fill(cr, hex(0x5A3A1E));
    // The two planks are laid out again as one path for the ink, since their earlier fills are
    // over by now. Their numbers have to match the rectangles above.
    rect(cr, 250, 300, 90, 14);
    rect(cr, 250, 318, 90, 10);
    stroke(cr, hex(0x3A2410), 1, 0.8);
    polygon(cr, {205, 345, 265, 345, 255, 373, 215, 373});
    mark(cr, Kind::Metal);
    fill_linear(cr, 205, 345, 265, 373, hex(0x7AA0B8), hex(0x3A5A70));
    polygon(cr, {205, 345, 265, 345, 255, 373, 215, 373});
    stroke(cr, hex(0x1E2E3A), 1.2, 0.85);
    circle(cr, 235, 381, 8);
    fill(cr, hex(0x2A2A2A));
    cairo_move_to(cr, 265, 349);
    cairo_line_to(cr, 287, 341);
    stroke(cr, hex(0x6A4A2E), 2);
    // Flower beds.
    for (int bed = 0; bed < 3; ++bed) {
        // The beds stand at x = 110, 300 and 490, the middle one 60 lower. Size and fill are
        // relative to (bx, by).
        double bx = 110 + bed * 190, by = 420 + (bed % 2) * 60;
        ellipse(cr, bx, by, 95, 38);
        mark(cr, Kind::Sand);
        fill_radial(cr, bx, by - 10, 100, hex(0x8A5A3A), hex(0x5A3622));
        noise_specks(cr, rng, bx - 80, by - 30, 160, 60, 120, 1.2, hex(0x3E2414), 0.6);
        std::vector<Col> petals = {hex(0xE8455A), hex(0xF6C744), hex(0xFFFFFF),
                                   hex(0xB35CD8), hex(0xF08A3C), hex(0x5C8CE8)};
        for (int i = 0; i < 38; ++i) {
            // The square root spreads the flowers evenly over the area; a plain random distance
            // would crowd them in the middle. Scaled to 85 by 30, they stay inside the bed of 95
            // by 38.
            double a = rng.uni(0, 2 * M_PI), d = std::sqrt(rng.unit());
            double fx = bx + std::cos(a) * d * 85, fy = by + std::sin(a) * d * 30;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx, fy + 10);
            stroke(cr, hex(0x3B7A28), 1);
            ellipse(cr, fx + 3, fy + 6, 3.5, 1.5, 30);
            fill(cr, hex(0x4C9A34));
            // No number among the flowers: their petals would read as parts of its digits.
            double r = rng.uni(4, 8);
            // The disc is marked and then dropped with cairo_new_path, so it is never painted. It
            // is 1.4 times the flower's radius, which keeps a number from touching the petals.
            circle(cr, fx, fy, r * 1.4);
            mark(cr, Kind::Plain, false);
            cairo_new_path(cr);
            int petal_count = rng.range(5, 8);
            Col petal = rng.pick(petals);
            flower(cr, fx, fy, r, petal_count, petal, hex(0xF5D23C), rng.uni(0, 60));
        }
    }
    // Stepping stones.
    for (int i = 0; i < 9; ++i) {
        // t runs from 0 at the front to 1 at the back. The stones climb from y = 590 to 320, bow
        // up to 80 units to the right and come back to about 295, and shrink to half their size on
        // the way.
        double t = i / 8.0, sx = 300 + std::sin(t * 3.2) * 80, sy = 590 - t * 270;
        ellipse(cr, sx, sy, 18 - t * 9, 8 - t * 4, rng.uni(-10, 10));
        mark(cr, Kind::Stone, false);
        fill_linear(cr, sx, sy - 8, sx, sy + 8, hex(0xC9C4BA), hex(0x8C867C));
    }
    // Birdhouse on a pole.
    rect(cr, 398, 250, 5, 120);
    mark(cr, Kind::Wood, false);
    fill(cr, hex(0x6B4A2E));
    // The house covers the top of its pole, which reaches up to 250 behind it; the roof then
    // overlaps the upper edge of the house.
    rect(cr, 385, 220, 31, 34);
    mark(cr, Kind::Wood, false);
    fill(cr, hex(0x4F8FC0));
    polygon(cr, {380, 222, 400.5, 202, 421, 222});
    fill(cr, hex(0xC0453A));
    circle(cr, 400.5, 236, 6);
    fill(cr, hex(0x22150C));
    // Watering can.
    round_rect(cr, 225, 505, 44, 34, 6);
    mark(cr, Kind::Metal, false);
    fill_linear(cr, 225, 505, 269, 539, hex(0x6CC0B0), hex(0x2E8070));
    polygon(cr, {268, 520, 296, 500, 299, 504, 270, 530});
    fill(cr, hex(0x3A9484));
    // The upper half of a circle around the middle of the can's top edge, stroked as the handle.
    // From pi to 2 pi runs over the top, because y grows downwards.
    cairo_arc(cr, 247, 505, 14, M_PI, 2 * M_PI);
    stroke(cr, hex(0x2E8070), 3);
    for (int i = 0; i < 9; ++i)
        butterfly(cr, rng.uni(30, 570), rng.uni(300, 560), rng.uni(1.2, 2.2),
                  rng.pick(std::vector<Col>{hex(0xF2A23A), hex(0x6AB8F0), hex(0xF6E05A), hex(0xE870B0)}),
                  rng.uni(-30, 30));
    // Bushes with berries in the front corners.
    for (double bx : {30.0, 575.0}) {
        blob(cr, rng, bx, 575, 70, 50, 0.2, 11);
        mark(cr, Kind::Foliage);
        // The clip is needed because the berries are scattered over a box of 120 by 60, which is
        // larger than the uneven bush in its corners.
        cairo_save(cr);
        cairo_clip_preserve(cr);  // the berries stay on the bush
        fill_radial(cr, bx, 550, 90, hex(0x5DAA46), hex(0x1F5A22));
        dots(cr, rng, bx - 60, 535, 120, 60, 11, 2.2, hex(0x7A2A8A));
        cairo_restore(cr);
    }
}

// The horizon lies at y = 300, and sky, sun, hill and lighthouse are painted before the sea covers
// what reaches below it. After that come the ships, the quay, the boats and, nearest, the pier.
void harbour(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, 300);
    mark(cr, Kind::Sky);
    fill_linear3(cr, 0, 0, 0, 300, hex(0x3A3F7A), hex(0xE3779A), hex(0xFFC27A));
    // The centre is 8 units above the horizon and the radius 46, so the sea painted later hides a
    // good part of the lower half and the sun seems to set.
    circle(cr, 300, 292, 46);
    fill_radial(cr, 300, 292, 46, hex(0xFFF2B0), hex(0xFFA54A));
    for (int i = 0; i < 6; ++i) cloud(cr, rng.uni(0, 600), rng.uni(40, 200), rng.uni(0.7, 1.6), hex(0xF7B6C2), 0.55);
    // Town on the hill at the left.
    cairo_move_to(cr, 0, 300);
    cairo_line_to(cr, 0, 170);
    cairo_curve_to(cr, 60, 130, 180, 150, 270, 300);
    cairo_close_path(cr);
    mark(cr, Kind::Grass);
    fill_linear(cr, 0, 150, 0, 300, hex(0x6E6A8E), hex(0x4A4A6E));
    for (int i = 0; i < 14; ++i) {
        // A parabola puts the houses on the slope. At hx = 120 the ground is 300 - 85 = 215, at hx
        // = 10 it is about 276, and the 5 to 20 added set the house a little into the hill.
        double hx = rng.uni(10, 220), hy = 300 - (1 - std::pow((hx - 120) / 130, 2)) * 85 + rng.uni(5, 20);
        house(cr, rng, hx, hy, rng.uni(14, 24), rng.uni(18, 28),
              rng.pick(std::vector<Col>{hex(0xF0E0C0), hex(0xE8A090), hex(0xA0C8E0), hex(0xF6D27A)}), hex(0x9A4A3A));
    }
    // Lighthouse on rocks at the right.
    blob(cr, rng, 520, 300, 90, 35, 0.2);
    mark(cr, Kind::Stone);
    fill_linear(cr, 0, 270, 0, 330, hex(0x6A5E58), hex(0x3A3230));
    // The tower tapers from 40 at its foot to 24 at the top. Its path both takes the white and
    // clips the red bands, so that the plain rectangles below end at the slanted sides.
    polygon(cr, {500, 285, 508, 130, 532, 130, 540, 285});
    mark(cr, Kind::Stone);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill(cr, hex(0xF4F0E8));
    for (int i = 0; i < 5; ++i) rect(cr, 490, 150 + i * 28, 60, 14);
    fill(cr, hex(0xC8362E));
    cairo_restore(cr);
    rect(cr, 504, 112, 32, 20);
    fill(cr, hex(0xFFE9A0));
    polygon(cr, {500, 112, 520, 95, 540, 112});
    fill(cr, hex(0x2E2E3A));
    // The beam of light widens from the lamp to the right edge of the picture and is faint enough
    // for the sky to show through.
    polygon(cr, {520, 122, 600, 100, 600, 144});
    fill(cr, hex(0xFFF3C0), 0.35);
    // Sea, seen from above: its surface.
    rect(cr, 0, 300, kSide, 300);
    mark(cr, Kind::Surface);
    fill_linear(cr, 0, 300, 0, 600, hex(0xE79A8A), hex(0x1E4E7A));
    rect(cr, 270, 300, 60, 200);
    fill_linear(cr, 0, 300, 0, 500, hex(0xFFE0A0), hex(0xFFE0A0));
    // Waves start up to 10 units left of the picture and can reach y = 602, so they are cut to the
    // sea.
    cairo_save(cr);
    rect(cr, 0, 300, kSide, 300);
    cairo_clip(cr);
    for (int i = 0; i < 420; ++i) {
        // The power of 1.3 draws the waves towards the horizon: a draw of 0.5 lands 122 units down
        // and not 150. Waves grow from about 4 units wide at the horizon to 29 at the bottom, and
        // the line below thickens from 0.6 to 2.1 with them.
        double y = 302 + std::pow(rng.unit(), 1.3) * 300, w = 4 + (y - 300) / 12, x = rng.uni(-10, 600);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.3, y - w * 0.18, x + w * 0.7, y - w * 0.18, x + w, y);
        stroke(cr, rng.chance(0.5) ? hex(0xFFFFFF) : hex(0x12385E), 0.6 + (y - 300) / 200, 0.45);
    }
    cairo_restore(cr);
    // A tall ship at anchor: hull, masts and square sails with their seams.
    for (double mx : {300.0, 362.0, 424.0}) {
        // The masts reach down to 303, past the top of the hull at 292, which is painted after
        // them and hides their feet.
        rect(cr, mx - 2, 118, 4, 185);
        fill(cr, hex(0x4A3422));
        double y = 132;
        for (double w : {58.0, 50.0, 42.0}) {
            // A sail is 0.72 times as high as it is wide, and y moves on by that and a gap of 6.
            // The three sails fill the mast from 132 to 252, the widest at the top.
            double sh = w * 0.72;
            // A sail is small and plain: a number on it would read as a label.
            polygon(cr, {mx - w / 2, y, mx + w / 2, y, mx + w / 2 + 3, y + sh, mx - w / 2 - 3, y + sh});
            mark(cr, Kind::Fabric, false);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            fill_linear(cr, mx - w / 2, y, mx + w / 2, y + sh, hex(0xF6EEDC), hex(0xC8B898));
            for (double k = mx - w / 2 + 7; k < mx + w / 2; k += 7) {
                cairo_move_to(cr, k, y);
                // The seams spread towards the foot by a tenth of their distance from the mast. At
                // the edge of the widest sail that is 2.9, in step with the 3 units by which the
                // sail itself flares.
                cairo_line_to(cr, k + (k - mx) * 0.1, y + sh);
            }
            stroke(cr, hex(0x9A8A6A), 0.6, 0.7);
            // The limits keep a patch off the right edge of the smallest sail: 42 / 4 + 9 = 19.5,
            // within its half width of 21. On the left it may hang over, and the clip trims it.
            rect(cr, mx + rng.uni(-w / 2, w / 4), y + rng.uni(3, sh - 12), 9, 8);  // a patch
            fill(cr, hex(0xD8C8A0), 0.9);
            for (double k = mx - w / 2 + 4; k < mx + w / 2; k += 5) {  // reef points
                cairo_move_to(cr, k, y + 5);
                cairo_line_to(cr, k + 0.8, y + 8);
            }
            stroke(cr, hex(0x7A6A4A), 0.6, 0.8);
            cairo_restore(cr);
            // The same four corners once more, after the restore, so that the outline is not cut
            // in half by the clip.
            polygon(cr, {mx - w / 2, y, mx + w / 2, y, mx + w / 2 + 3, y + sh, mx - w / 2 - 3, y + sh});
            stroke(cr, hex(0x5A4A32), 1.1, 0.85);
            y += sh + 6;
        }
    }
    hull(cr, rng, 262, 292, 200, 40, hex(0x3A2A22), true);
    // Tall houses along the quay, brick and plaster, gables to the water.
    for (double qx = -4; qx < 250; qx += 52) {
        // Gables 50 wide stand 52 apart, starting at -4, so five houses fit before x reaches 250.
        // Each front runs from a random eave down to the waterline at 300.
        double top = 212 + rng.uni(-10, 8);
        Col wall = rng.pick(std::vector<Col>{hex(0xC8806A), hex(0xE0BC82), hex(0x98B0C0), hex(0xE4DAC6)});
        polygon(cr, {qx, 300, qx, top, qx + 25, top - 20, qx + 50, top, qx + 50, 300});
        inked(cr, Kind::Stone, true, wall, 1.0);
        cairo_save(cr);
        // inked has used up the path, so the front is laid out again as a clip. It cuts the bricks
        // to the gable and trims shutters that stick out beside the house.
        polygon(cr, {qx, 300, qx, top, qx + 25, top - 20, qx + 50, top, qx + 50, 300});
        cairo_clip(cr);
        if (rng.chance(0.6)) bricks(cr, rng, qx, top - 20, 50, 320 - top, wall, 8, 4);
        // Windows in two columns, at 9 and 33 from the left, every 22 units down until 285.
        for (double wy = top + 4; wy < 285; wy += 22)
            for (double wx = qx + 9; wx < qx + 44; wx += 24) street_window(cr, rng, wx, wy, 8, 12, shade(wall, 0.45));
        cairo_restore(cr);
        polygon(cr, {qx - 2, top + 1, qx + 25, top - 21, qx + 52, top + 1});
        ink(cr, 1.6, 0.8);
    }
    // Quay wall of stones under the town.
    polygon(cr, {0, 298, 252, 298, 238, 338, 0, 348});
    mark(cr, Kind::Stone);
    cairo_save(cr);
    // The clip keeps the stones within the slanted wall. They are outlines only, so the wall's
    // gradient shows through and shades them from top to bottom.
    cairo_clip_preserve(cr);
    fill_linear(cr, 0, 298, 0, 348, hex(0x8A7E78), hex(0x4A423E));
    for (int row = 0; row < 5; ++row)
        for (double x = (row % 2) * -9; x < 260; x += rng.uni(14, 22)) {
            round_rect(cr, x, 299 + row * 10, rng.uni(12, 20), 9, 2);
            stroke(cr, hex(0x2E2824), 0.7, 0.7);
        }
    cairo_restore(cr);
    // Rocks in the water, weed on them, and a moored fishing boat.
    for (int i = 0; i < 11; ++i)
        boulder(cr, rng, rng.uni(20, 580), rng.uni(350, 470), rng.uni(24, 36), rng.uni(18, 26), hex(0x6A605C), true);
    hull(cr, rng, 30, 452, 210, 40, hex(0xA83A2E));
    rect(cr, 70, 412, 70, 40);
    mark(cr, Kind::Wood);
    fill_linear(cr, 70, 412, 140, 452, hex(0xF0E6D0), hex(0xB8AE98));
    building_windows(cr, rng, 74, 416, 62, 18, 20, 18, hex(0x6A6A6A), hex(0x7AB0D8), 0.0);
    // Nets hung from its rail, knots in a mesh.
    polygon(cr, {150, 452, 232, 452, 222, 488, 160, 486});
    mark(cr, Kind::Fabric);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill(cr, hex(0x3E6A5A), 0.85);
    // Two sets of slanting lines cross to form the mesh, 5 units apart. A line travels 36 to the
    // side on its way down, so the loop starts at -40 to cover the left corner as well.
    for (double k = -40; k < 120; k += 5) {
        cairo_move_to(cr, 150 + k, 452);
        cairo_line_to(cr, 150 + k + 36, 490);
        cairo_move_to(cr, 150 + k + 36, 452);
        cairo_line_to(cr, 150 + k, 490);
    }
    stroke(cr, hex(0xC8D8B0), 0.6, 0.7);
    cairo_restore(cr);
    // Sailboats, far ones small, and rowing boats among them.
    for (int i = 0; i < 11; ++i) {
        // Size follows the height in the picture: 0.59 at y = 330 near the horizon and 1.59 at y =
        // 440. The whole boat is drawn in multiples of s, so it keeps its proportions.
        double bx = rng.uni(40, 560), by = rng.uni(330, 440), s = 0.5 + (by - 320) / 110;
        polygon(cr, {bx - 24 * s, by, bx + 24 * s, by, bx + 17 * s, by + 9 * s, bx - 17 * s, by + 9 * s});
        mark(cr, Kind::Wood);
        fill(cr, rng.pick(std::vector<Col>{hex(0x1F3A5A), hex(0xA83A2E), hex(0xF4F0E8), hex(0x2E6A4A)}));
        rect(cr, bx - 1 * s, by - 50 * s, 2 * s, 50 * s);
        mark(cr, Kind::Wood, false);
        fill(cr, hex(0x4A3A2A));
        polygon(cr, {bx + 2 * s, by - 48 * s, bx + 2 * s, by - 4 * s, bx + 26 * s, by - 4 * s});
        mark(cr, Kind::Fabric, false);
        Col sail = rng.pick(std::vector<Col>{hex(0xFFF8EC), hex(0xF6D36A), hex(0xE8685A)});
        fill_linear(cr, bx, by - 48 * s, bx + 26 * s, by, sail, shade(sail, -0.2));
        polygon(cr, {bx - 2 * s, by - 40 * s, bx - 2 * s, by - 4 * s, bx - 20 * s, by - 4 * s});
        mark(cr, Kind::Fabric, false);
        fill(cr, shade(sail, -0.1));
    }
    for (int i = 0; i < 5; ++i) {
        // Continues the same idea for nearer water: 0.9 at y = 440 up to 1.4 at 520.
        double bx = rng.uni(40, 560), by = rng.uni(440, 520), s = 0.9 + (by - 440) / 160;
        ellipse(cr, bx, by, 22 * s, 6 * s, rng.uni(-8, 8));
        mark(cr, Kind::Wood);
        fill_linear(cr, 0, by - 6 * s, 0, by + 6 * s, hex(0xC88A4A), hex(0x6A3A1A));
        ellipse(cr, bx, by - 1.5 * s, 17 * s, 3 * s, 0);
        fill(cr, hex(0x4A2A12));
    }
    // Fishing boat in front.
    polygon(cr, {330, 470, 560, 470, 530, 515, 350, 515});
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 470, 0, 515, hex(0x2F6FA8), hex(0x173E66));
    rect(cr, 335, 476, 220, 5);
    fill(cr, hex(0xF4F0E8));
    rect(cr, 380, 425, 80, 46);
    mark(cr, Kind::Wood);
    fill_linear(cr, 380, 425, 460, 471, hex(0xF4F0E8), hex(0xC8C0B0));
    building_windows(cr, rng, 385, 430, 70, 20, 22, 20, hex(0x6A6A6A), hex(0x7AB0D8), 0.0);
    rect(cr, 480, 380, 4, 92);
    mark(cr, Kind::Wood, false);
    fill(cr, hex(0x5A4A3A));
    // Ten stays fan out from the masthead at (482, 384) to the deck line, from x = 442 to 514, and
    // are stroked in one go.
    for (int i = 0; i < 10; ++i) {
        cairo_move_to(cr, 482, 384);
        cairo_line_to(cr, 482 + i * 8 - 40, 470);
    }
    stroke(cr, hex(0x4A4A4A), 0.4, 0.8);
    for (int i = 0; i < 6; ++i) {
        circle(cr, 360 + i * 32, 494, 5);
        fill(cr, i % 2 ? hex(0xF07A2A) : hex(0xF4F0E8));
    }
    // Pier.
    polygon(cr, {0, 520, 300, 520, 330, 600, 0, 600});
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 520, 0, 600, hex(0xA87A4E), hex(0x6A4A2E));
    for (double x = -20; x < 340; x += 14) {
        cairo_move_to(cr, x, 520);
        cairo_line_to(cr, x + 14, 600);
    }
    stroke(cr, hex(0x4A321E), 1);
    // Posts at 20, 90, 160 and 230. They rise 30 units above the deck, which begins at 520.
    for (double x = 20; x < 300; x += 70) {
        rect(cr, x, 490, 10, 40);
        fill_linear(cr, x, 0, x + 10, 0, hex(0x8A6A4A), hex(0x4A3420));
        ellipse(cr, x + 5, 490, 5, 2);
        fill(cr, hex(0x9A7A5A));
    }
    crate(cr, 60, 540, 40, 32, hex(0xB8885A));
    crate(cr, 95, 552, 34, 26, hex(0xC8986A));
    crate(cr, 70, 515, 28, 26, hex(0xA87848));
    for (int i = 0; i < 3; ++i) {  // barrels
        double x = 170 + i * 30;
        round_rect(cr, x, 540, 26, 40, 6);
        mark(cr, Kind::Wood);
        fill_linear(cr, x, 0, x + 26, 0, hex(0x9A5A2A), hex(0x5A3010));
        rect(cr, x, 548, 26, 3);
        rect(cr, x, 568, 26, 3);
        fill(cr, hex(0x3A3A3A));
    }
    // The ropes run between the middles of the posts, which are 5 units in from their left edges:
    // 25, 95, 165 and 235. With both control points 16 below the ends, a rope sags by 12. The step
    // has to stay equal to that of the posts.
    for (double x = 25; x < 230; x += 70) {  // ropes between the pier's posts
        cairo_move_to(cr, x, 496);
        cairo_curve_to(cr, x + 20, 512, x + 50, 512, x + 70, 496);
    }
    stroke(cr, hex(0xD8C090), 1.4, 0.9);
    for (int i = 0; i < 2; ++i) {  // lobster pots
        double x = 140 + i * 22, y = 590;
        cairo_arc(cr, x, y, 10, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, hex(0x6A4A2E), 0.8);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, x + k * 4, y);
            // The top of a rib follows the round hoop: for k = 0 it is 10 high, for k = 2 it is
            // sqrt(100 - 64) = 6. The root is real for k up to 2; a third rib on each side would
            // make it negative.
            cairo_line_to(cr, x + k * 3, y - std::sqrt(100.0 - k * k * 16.0));
        }
        cairo_arc(cr, x, y, 10, M_PI, 2 * M_PI);
        stroke(cr, hex(0x2A1A0E), 0.8, 0.9);
    }
    for (int k = 0; k < 5; ++k) {  // rope coil
        circle(cr, 270, 575, 4 + k * 3);
        stroke(cr, hex(0xD8C090), 2);
    }
    for (int i = 0; i < 8; ++i) bird(cr, rng.uni(100, 600), rng.uni(40, 260), rng.uni(1, 2), hex(0xFFFFFF));
    for (int i = 0; i < 5; ++i)  // the breakwater
        boulder(cr, rng, 360 + i * 55 + rng.uni(-8, 8), 570 + rng.uni(-8, 8), rng.uni(28, 36), rng.uni(22, 30),
                hex(0x7A706A), true);
    for (int i = 0; i < 4; ++i) {  // buoys
        double x = rng.uni(360, 590), y = rng.uni(525, 585);
        circle(cr, x, y, 6);
        fill_radial(cr, x - 2, y - 2, 8, hex(0xFF8A5A), hex(0xC02A1A));
        rect(cr, x - 6, y - 1.2, 12, 2.4);
        fill(cr, hex(0xFFFFFF));
    }
}

// Goods of a shop window: rows of loaves, hats, books lying in stacks, cakes, jars or fruit.
void shop_goods(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int kind) {
    // Goods are placed as long as their left edge is inside, so the last in a row may run past the
    // window. The clip cuts it off.
    cairo_save(cr);
    rect(cr, x, y, w, h);
    cairo_clip(cr);
    for (double sy = y + h / 3; sy < y + h; sy += h / 3) {  // shelves
        rect(cr, x, sy - 1.2, w, 1.6);
        fill(cr, hex(0x7A5A3A));
    }
    // The extra 1 lets the third row in, which stands on the bottom of the window, although adding
    // h / 3 three times may not give h exactly. The loop for the boards above has no such margin.
    for (double sy = y + h / 3; sy < y + h + 1; sy += h / 3)
        for (double sx = x + rng.uni(1, 4); sx < x + w - 2;) {
            Col c;
            // The loop over sx has no step of its own: a case must move sx on by the width of what
            // it drew, or the row would never end. A new kind of goods has to do the same.
            switch (kind) {
                case 0: {  // bakery: loaves and buns
                    double r = rng.uni(3, 5.5);
                    ellipse(cr, sx + r, sy - r * 0.6 - 1, r, r * 0.6);
                    fill_linear(cr, 0, sy - r * 1.3, 0, sy, hex(0xE8B060), hex(0xA8682A));
                    cairo_move_to(cr, sx + r * 0.5, sy - r * 0.9);
                    cairo_line_to(cr, sx + r * 0.9, sy - r * 0.5);
                    cairo_move_to(cr, sx + r * 1.1, sy - r * 1.0);
                    cairo_line_to(cr, sx + r * 1.5, sy - r * 0.6);
                    ink(cr, 0.5, 0.6);
                    sx += 2 * r + 1;
                    break;
                }
                case 1: {  // hats
                    c = jitter(rng, rng.pick(std::vector<Col>{hex(0x7A4A3A), hex(0x3A5A7A), hex(0xC8A060)}), 0.1);
                    ellipse(cr, sx + 5, sy - 2, 5.5, 1.6);
                    fill(cr, shade(c, -0.1));
                    cairo_move_to(cr, sx + 1.5, sy - 2);
                    cairo_curve_to(cr, sx + 1.5, sy - 9, sx + 8.5, sy - 9, sx + 8.5, sy - 2);
                    fill(cr, c);
                    rect(cr, sx + 1.6, sy - 4, 6.8, 1.2);
                    fill(cr, hex(0xD8C8A0));
                    sx += 12;
                    break;
                }
                case 2: {  // books lying in stacks
                    // Books are 2.1 thick and stacked 2.2 apart, so a thin line of window shows
                    // between them. A shift of up to one unit either way makes the stack uneven.
                    int n = rng.range(3, 6);
                    double bw = rng.uni(8, 12);
                    for (int k = 0; k < n; ++k) {
                        double bx = sx + rng.uni(-1, 1);
                        rect(cr, bx, sy - 1.2 - (k + 1) * 2.2, bw, 2.1);
                        fill(cr, jitter(rng,
                                        rng.pick(std::vector<Col>{hex(0x8A3A2E), hex(0x2E5A7A), hex(0x3A6A3A),
                                                                  hex(0xC89A3A)}),
                                        0.1));
                    }
                    sx += bw + 3;
                    break;
                }
                case 3: {  // cakes
                    double cw = rng.uni(8, 11);
                    rect(cr, sx, sy - 7, cw, 5.5);
                    fill(cr, rng.pick(std::vector<Col>{hex(0xF0C8D0), hex(0x8A5A3A), hex(0xF6EAD0)}));
                    rect(cr, sx, sy - 7.5, cw, 1.6);
                    fill(cr, hex(0xFFF6F0));
                    circle(cr, sx + cw / 2, sy - 8.5, 1.2);
                    fill(cr, hex(0xC82A2A));
                    sx += cw + 2;
                    break;
                }
                default: {  // fruit in crates
                    double cw = rng.uni(12, 16);
                    // A heap 7 high with fruit of radius 1.9 comes out as two rows in fruit_pile.
                    fruit_pile(cr, rng, sx, sy - 8, cw, 7,
                               rng.pick(std::vector<Col>{hex(0xD84A2E), hex(0xF2A23A), hex(0x8AB83A)}), 1.9, false);
                    sx += cw + 2;
                    break;
                }
            }
        }
    cairo_restore(cr);
}

// A passer-by: coat, head, hat or hair, legs; facing either way.
void person(cairo_t* cr, Rng& rng, double x, double ground, double h) {
    Col coat = jitter(
        rng, rng.pick(std::vector<Col>{hex(0x8A4A3A), hex(0x3A5A7A), hex(0x5A7A4A), hex(0xC8963A), hex(0x7A5A8A)}),
        0.08);
    // The figure is laid out on a height of 40, measured to the top of the head. A hat goes up to
    // 43, so a person with one is slightly taller than h.
    double s = h / 40;
    // Both legs are one outline that goes down, back up to the crotch and down again, so a single
    // fill does.
    polygon(cr, {x - 3 * s, ground - 14 * s, x - 2 * s, ground, x - 0.5 * s, ground, x, ground - 14 * s, x + 0.5 * s,
                 ground, x + 2 * s, ground, x + 3 * s, ground - 14 * s});
    fill(cr, hex(0x4A3A30));
    cairo_move_to(cr, x - 4 * s, ground - 31 * s);
    cairo_curve_to(cr, x - 7 * s, ground - 20 * s, x - 7 * s, ground - 14 * s, x - 6 * s, ground - 12 * s);
    cairo_line_to(cr, x + 6 * s, ground - 12 * s);
    cairo_curve_to(cr, x + 7 * s, ground - 14 * s, x + 7 * s, ground - 20 * s, x + 4 * s, ground - 31 * s);
    cairo_close_path(cr);
    mark(cr, Kind::Fabric, false);
    fill(cr, coat);
    // The coat's outline a second time, because its fill has used the first. The two must stay
    // alike.
    cairo_move_to(cr, x - 4 * s, ground - 31 * s);
    cairo_curve_to(cr, x - 7 * s, ground - 20 * s, x - 7 * s, ground - 14 * s, x - 6 * s, ground - 12 * s);
    cairo_line_to(cr, x + 6 * s, ground - 12 * s);
    cairo_curve_to(cr, x + 7 * s, ground - 14 * s, x + 7 * s, ground - 20 * s, x + 4 * s, ground - 31 * s);
    cairo_close_path(cr);
    ink(cr, 0.8);
    circle(cr, x, ground - 35 * s, 4.2 * s);
    mark(cr, Kind::Plain, false);
    fill(cr, jitter(rng, hex(0xE8B894), 0.08));
    circle(cr, x, ground - 35 * s, 4.2 * s);
    ink(cr, 0.7);
    if (rng.chance(0.5)) {
        ellipse(cr, x, ground - 38.5 * s, 6 * s, 1.4 * s);
        rect(cr, x - 3.5 * s, ground - 43 * s, 7 * s, 4.5 * s);
        fill(cr, shade(coat, -0.35));
    } else {
        // Hair is the upper half of a disc slightly wider than the head, 4.4 against 4.2, so no
        // skin shows above it.
        cairo_arc(cr, x, ground - 35.5 * s, 4.4 * s, M_PI, 2 * M_PI);
        fill(cr, rng.pick(std::vector<Col>{hex(0x4A2E1A), hex(0xC8A060), hex(0x8A4A2A)}));
    }
    if (rng.chance(0.4)) {  // a bag or an umbrella
        round_rect(cr, x + 5 * s, ground - 20 * s, 6 * s, 6 * s, 1.2 * s);
        fill(cr, rng.pick(std::vector<Col>{hex(0xB84A3A), hex(0xE8D8B0), hex(0x4A6A8A)}));
    }
}

// A dog beside its owner.
void dog(cairo_t* cr, Rng& rng, double x, double ground, double s, bool left) {
    // The ground under the dog becomes the origin and the dog is drawn facing right; for the left
    // the x axis is mirrored. The restore at the end undoes both.
    cairo_save(cr);
    cairo_translate(cr, x, ground);
    if (left) cairo_scale(cr, -1, 1);
    Col c = rng.pick(std::vector<Col>{hex(0xC8904A), hex(0x4A3A30), hex(0xE8DCC8)});
    ellipse(cr, 0, -6 * s, 7 * s, 3.5 * s);
    circle(cr, 7 * s, -10 * s, 3 * s);
    for (double lx : {-5.0, -3.0, 3.5, 5.5}) rect(cr, lx * s, -4 * s, 1.4 * s, 4 * s);
    // The tail is an open line of three points in the same path as body, head and legs. Filling
    // closes it by itself, so it turns into a triangle.
    cairo_move_to(cr, -7 * s, -7 * s);
    cairo_line_to(cr, -10 * s, -11 * s);
    cairo_line_to(cr, -9 * s, -6 * s);
    mark(cr, Kind::Plain, false);
    fill(cr, c);
    ellipse(cr, 6 * s, -10.5 * s, 1.2 * s, 2.5 * s, 20);
    fill(cr, shade(c, -0.4));
    cairo_restore(cr);
}

// A bicycle leant on its stand.
void bicycle(cairo_t* cr, double x, double ground, double s, Col frame) {
    // The wheels have a radius of 5 and centres 5 above the ground, so they rest on it. Frame,
    // fork and handlebar are gathered into one path below and stroked together.
    for (double wx : {-8.0, 8.0}) {
        circle(cr, x + wx * s, ground - 5 * s, 5 * s);
        ink(cr, 1.0);
    }
    polygon(cr, {x - 8 * s, ground - 5 * s, x - 1 * s, ground - 5 * s, x + 5 * s, ground - 12 * s, x - 4 * s,
                 ground - 12 * s});
    cairo_move_to(cr, x + 8 * s, ground - 5 * s);
    cairo_line_to(cr, x + 5 * s, ground - 14 * s);
    cairo_line_to(cr, x + 7 * s, ground - 14.5 * s);
    stroke(cr, frame, 1.1);
    ellipse(cr, x - 4 * s, ground - 13 * s, 2.2 * s, 0.8 * s);
    fill(cr, hex(0x3A2A1E));
}

// From top to bottom: sky, skyline, house fronts down to 420, pavement to 472, kerb to 478 and
// street to 600. The layers are painted in that order, so what stands on the pavement or the
// street comes after both and covers the shop fronts.
void city(cairo_t* cr, Rng& rng) {
    sky(cr, hex(0x9CC8E4), hex(0xF2E6D4), 0, 330);
    clouded_sky(cr, rng, 30, 9, -20, 0, 150);
    for (int i = 0; i < 9; ++i) bird(cr, rng.uni(0, 600), rng.uni(15, 130), rng.uni(0.8, 1.3), hex(0x5A4A44));
    // Far skyline: roofs, domes and chimneys with many small windows.
    for (double x = -10; x < 610;) {
        double w = rng.uni(25, 50), h = rng.uni(150, 270), top = 330 - h;
        Col c = jitter(rng, hex(0xB0B8C8), 0.05);
        rect(cr, x, top, w, h);
        // Dome, gable or flat roof. The second chance is drawn only if the first fails, so about
        // 30 percent are domes, 35 percent gables and 35 percent flat. The roof joins the wall's
        // path and is marked and filled with it.
        if (rng.chance(0.3))
            cairo_arc(cr, x + w / 2, top, w * 0.35, M_PI, 2 * M_PI);
        else if (rng.chance(0.5))
            polygon(cr, {x - 2, top, x + w / 2, top - w * 0.4, x + w + 2, top});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        inked(cr, Kind::Stone, true, c, 0.8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        rect(cr, x + w * 0.7, top - 10, 5, 10);
        fill(cr, shade(c, -0.2));
        for (double wy = top + 6; wy < 330; wy += 7)
            for (double wx = x + 3; wx < x + w - 4; wx += 6) {
                rect(cr, wx, wy, 3, 4);
                fill(cr, rng.chance(0.15) ? hex(0xF6E0A0) : shade(c, -0.18));
            }
        // The next building may overlap this one by up to 5 units or leave a gap of up to 4,
        // through which the sky shows.
        x += w + rng.uni(-5, 4);
    }
    // Main row of houses: brick or plaster, tiled roofs with dormers and chimneys, windows
    // with shutters and flower boxes, shops below.
    std::vector<Col> walls = {hex(0xC8806A), hex(0xE0BC82), hex(0x98B0C0), hex(0xC4A0B4),
                              hex(0xA8BC90), hex(0xE4DAC6), hex(0xB47A5A)};
    double x = -5;
    // The first shop is drawn at random; from there the kinds follow in turn.
    int shop = rng.range(0, 4);
    std::vector<double> gaps;
    while (x < 605) {
        // A house stands on the pavement line at 420 and is 230 to 330 high, which puts its eaves
        // between 90 and 190.
        double w = rng.uni(85, 115), h = rng.uni(230, 330), top = 420 - h;
        Col wall = rng.pick(walls);
        // Roof of tiles in rows of scallops.
        double rh = rng.uni(26, 40);
        polygon(cr, {x + 4, top, x + 14, top - rh, x + w - 14, top - rh, x + w - 4, top});
        Col roof = jitter(rng, rng.pick(std::vector<Col>{hex(0x9A5A44), hex(0x6A6E7A), hex(0x7A5A4A)}), 0.05);
        inked(cr, Kind::Stone, true, roof, 1.0);
        cairo_save(cr);
        // The roof's outline again, now as a clip for the tiles, which are laid in full rows
        // across the width of the house.
        polygon(cr, {x + 4, top, x + 14, top - rh, x + w - 14, top - rh, x + w - 4, top});
        cairo_clip(cr);
        // Rows are 5 apart, so the whole part of ty changes between odd and even from row to row.
        // Odd rows are shifted by 3, half a tile. A step of an even number would line up all the
        // joints.
        for (double ty = top - rh + 5; ty < top + 3; ty += 5)
            for (double tx = x + (static_cast<int>(ty) % 2) * 3; tx < x + w; tx += 6) {
                // The move starts a new piece, so a tile is not joined to the one before it. The
                // arc from 0 to pi begins at the right end, so cairo first draws the straight top
                // edge to it and then the curve below.
                cairo_move_to(cr, tx, ty);
                cairo_arc(cr, tx + 3, ty, 3, 0, M_PI);
            }
        ink(cr, 0.5, 0.45);
        cairo_restore(cr);
        for (int k = 0; k < 2; ++k) {  // dormers
            // The two dormers sit at 25 and 65 percent of the width, less half their own 14 units.
            double dx = x + w * (0.25 + 0.4 * k) - 7;
            polygon(cr, {dx, top - 4, dx, top - rh * 0.6, dx + 7, top - rh * 0.85, dx + 14, top - rh * 0.6, dx + 14,
                         top - 4});
            inked(cr, Kind::Wood, false, shade(wall, 0.1), 0.8);
            rect(cr, dx + 3, top - rh * 0.55, 8, rh * 0.4);
            fill(cr, hex(0x6A8A9C));
        }
        double chx = x + w * rng.uni(0.6, 0.8);
        // The chimney straddles the ridge, 14 above it and 4 below. The smoke rises from there in
        // three growing puffs.
        rect(cr, chx, top - rh - 14, 9, 18);
        inked(cr, Kind::Stone, false, hex(0xA8604A), 0.9);
        for (int k = 0; k < 3; ++k) {  // smoke
            circle(cr, chx + 6 + k * 5, top - rh - 20 - k * 7, 3 + k * 1.5);
            fill(cr, hex(0xF4F0EA), 0.55);
        }
        if (rng.chance(0.5)) {  // pigeons on the ridge
            for (int k = 0; k < 3; ++k) {
                double px = x + 18 + rng.uni(0, w - 36), py = top - rh;
                ellipse(cr, px, py - 2.5, 3, 2);
                circle(cr, px + 2.5, py - 4.5, 1.3);
                fill(cr, hex(0x8A8A96));
            }
        }
        // The wall.
        rect(cr, x, top, w, 420 - top);
        // The wall comes after the roof, so it covers tiles that hang below the eaves.
        inked(cr, Kind::Stone, true, wall, 1.2);
        if (rng.chance(0.55)) {
            // Bricks stop at about 360, since the shop front is painted over the wall from 355
            // down.
            bricks(cr, rng, x + 1, top + 1, w - 2, 360 - top, wall, 9, 4.5);
        } else {  // plaster: stone courses at the corners, cracks and patches
            for (double qy = top + 2; qy < 360; qy += 9) {
                // The step is 9, so qy / 9 goes up by one from stone to stone, and long and short
                // corner stones of 9 and 6 alternate.
                double qw = static_cast<int>(qy / 9) % 2 ? 9 : 6;
                rect(cr, x + 1, qy, qw, 8);
                rect(cr, x + w - 1 - qw, qy, qw, 8);
            }
            fill(cr, shade(wall, 0.22));
            for (int k = 0; k < 6; ++k) {
                double px = x + rng.uni(10, w - 20), py = rng.uni(top + 10, 340);
                blob(cr, rng, px, py, rng.uni(4, 9), rng.uni(3, 6), 0.3, 7);
                fill(cr, shade(wall, rng.chance(0.5) ? 0.12 : -0.1), 0.7);
            }
        }
        rect(cr, x - 2, top - 3, w + 4, 5);  // cornice
        fill(cr, shade(wall, -0.25));
        // Windows, floor by floor, with a ledge under each floor.
        double ww = rng.uni(13, 17), wh = ww * 1.45;
        // A column needs the window's width and 18 more, which also holds the shutters on both
        // sides; there are at least two columns. For w = 100 and ww = 15 this gives int(88 / 33) =
        // 2, in cells 44 wide with the window in the middle.
        int cols = std::max(2, static_cast<int>((w - 12) / (ww + 18)));
        double gx = (w - 12) / cols;
        // Floors follow each other at the window's height plus 16. A floor whose windows would
        // reach 345 is left out, which keeps them clear of the shop front.
        for (double fy = top + 12; fy + wh < 345; fy += wh + 16) {
            for (int c = 0; c < cols; ++c)
                street_window(cr, rng, x + 6 + gx * c + (gx - ww) / 2, fy, ww, wh, shade(wall, 0.45));
            rect(cr, x, fy + wh + 9, w, 1.5);
            fill(cr, shade(wall, -0.2), 0.7);
            // Three times in ten the floor gets a balcony. Its bars are short curves and not
            // straight posts, which might be taken for ones.
            if (rng.chance(0.3)) {  // a balcony of wrought iron: short slanting bars
                double bx = x + w * 0.2, bw = w * 0.6, by = fy + wh + 4;
                rect(cr, bx, by, bw, 2.5);
                fill(cr, hex(0x4A3A34));
                for (double k = bx; k < bx + bw; k += 4) {
                    cairo_move_to(cr, k, by);
                    cairo_curve_to(cr, k + 2, by - 3, k + 2, by - 5, k, by - 8);
                }
                rect(cr, bx, by - 9, bw, 1.2);
                ink(cr, 0.6, 0.8);
            }
        }
        // A poster or two on the wall low down.
        for (int k = 0; k < rng.range(0, 2); ++k) {
            // The number of passes is drawn anew before each one, so a wall can go without a
            // poster. Posters end at 356 at the latest, where the shop front painted next takes
            // over.
            double px = x + rng.uni(8, w - 30), py = rng.uni(322, 330);
            round_rect(cr, px, py, 20, 26, 1);
            inked(cr, Kind::Paper, false, rng.pick(std::vector<Col>{hex(0xF2E2B8), hex(0xE8B0A0), hex(0xB8D0C8)}), 0.7);
            circle(cr, px + 10, py + 10, 5);
            fill(cr, rng.pick(std::vector<Col>{hex(0xC8503A), hex(0x3A6A8A), hex(0xE8A03A)}), 0.8);
            // Three bars of 12, 9 and 6 units stand for lines of print.
            for (int l = 0; l < 3; ++l) rect(cr, px + 4, py + 18 + l * 2.5, 12 - l * 3, 1.2);
            fill(cr, hex(0x5A3A24), 0.6);
        }
        // Shop front: awning, sign, and a window full of goods.
        rect(cr, x + 3, 355, w - 6, 65);
        fill(cr, shade(wall, -0.35));
        // The shop window takes 70 percent of the front, and the door gets the rest. For w = 100
        // the window is 61.6 wide and the door starts 69.6 from the left, 22.4 wide.
        double sw = (w - 12) * 0.7;
        rect(cr, x + 6, 375, sw, 43);
        // The mark and the goods are separate steps here, since shop_goods clips for itself. The
        // frame is inked after the goods, so that it lies over them.
        mark(cr, Kind::Food);
        fill_linear(cr, 0, 375, 0, 418, hex(0xE8E4D4), hex(0xA8B4B8));
        shop_goods(cr, rng, x + 7, 376, sw - 2, 41, shop);
        rect(cr, x + 6, 375, sw, 43);
        ink(cr, 1.0);
        // Takes the five kinds in turn, so two neighbouring shops do not sell the same.
        shop = (shop + 1) % 5;
        round_rect(cr, x + 8 + sw, 380, w - 16 - sw, 40, 1);  // door
        inked(cr, Kind::Wood, false, shade(rng.pick(walls), -0.3), 0.9);
        circle(cr, x + 11 + sw, 400, 1);
        fill(cr, hex(0xE8C860));
        awning(cr, x + 2, 358, w - 4, 10, rng.pick(walls), hex(0xF6EEDC));
        // Remembers the seam to the next house; the washing lines are hung across these seams
        // later, when the fronts are finished.
        gaps.push_back(x + w);
        x += w;
    }
    // Washing lines across the gaps between the houses, and a hanging sign.
    for (size_t i = 0; i + 1 < gaps.size(); i += 2) {
        // Takes every other seam and leaves out the last, which is the right-hand end of the row.
        // Testing i + 1 against the size, and not i against size - 1, also holds for an empty
        // list, because size_t cannot go below zero.
        double gx = gaps[i], ly = rng.uni(200, 280);
        cairo_move_to(cr, gx - 40, ly);
        cairo_curve_to(cr, gx - 15, ly + 8, gx + 15, ly + 8, gx + 40, ly);
        ink(cr, 0.6, 0.8);
        for (double cx = gx - 34; cx < gx + 32; cx += rng.uni(8, 12)) {
            // A parabola follows the sagging line: the washing hangs 8 below ly in the middle and
            // about 5 at the ends, just under the rope.
            double cy = ly + 4 + 4 * (1 - std::pow((cx - gx) / 40, 2)), cw = rng.uni(5, 8), ch = rng.uni(6, 10);
            polygon(cr, {cx, cy, cx + cw, cy, cx + cw + 0.5, cy + ch, cx - 0.5, cy + ch});
            mark(cr, Kind::Fabric, false);
            fill(cr, jitter(rng, rng.pick(std::vector<Col>{hex(0xF4F0E8), hex(0xD86A5A), hex(0x6A9AC8), hex(0xF6D36A)}),
                            0.08));
        }
    }
    // Pavement of flagstones, laid in rows of odd lengths.
    rect(cr, 0, 420, kSide, 58);
    mark(cr, Kind::Stone);
    fill(cr, hex(0xB4ACA0));
    // Six rows of 9 units, from 420 to 474. The row's stones have random widths, and sx moves on
    // by the width just used.
    for (double sy = 420; sy < 474; sy += 9) {
        for (double sx = rng.uni(-20, 0); sx < kSide;) {
            double sw = rng.uni(12, 22);
            round_rect(cr, sx + 0.6, sy + 0.6, sw - 1.2, 7.8, 1.2);
            fill(cr, jitter(rng, hex(0xCCC4B8), 0.05));
            sx += sw;
        }
    }
    rect(cr, 0, 472, kSide, 6);  // kerb
    fill_linear(cr, 0, 472, 0, 478, hex(0xB8B0A4), hex(0x7A7268));
    // The street: cobbles, a crossing of worn stripes, a drain and a manhole.
    rect(cr, 0, 478, kSide, 122);
    mark(cr, Kind::Stone);
    fill(cr, hex(0x847E78));
    for (double sy = 478; sy < 600; sy += 8) {
        // Both the height and the width of the cobbles grow towards the viewer. The factor for the
        // width goes from 1 at the kerb to 1.6 in the last row, at 598.
        double sh = 6.5 + (sy - 478) / 60;
        for (double sx = rng.uni(-12, 0); sx < kSide;) {
            double sw = rng.uni(9, 13) * (1 + (sy - 478) / 200);
            round_rect(cr, sx + 0.7, sy + 0.7, sw - 1.4, sh, 2.5);
            fill(cr, jitter(rng, hex(0x948C86), 0.05));
            sx += sw;
        }
    }
    for (int i = 0; i < 7; ++i) {
        // A stripe is 10 wide at the far side and 12 at the near one, and shifts slightly to the
        // right, to suggest perspective. The 430.0 makes the values doubles, as the braces demand.
        polygon(cr, {430.0 + i * 18, 480, 440.0 + i * 18, 480, 446.0 + i * 18, 598, 434.0 + i * 18, 598});
        fill(cr, hex(0xF0EAD8), 0.55);
    }
    circle(cr, 240, 590, 13);
    inked(cr, Kind::Metal, false, hex(0x6A6A6A), 1.0);
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, 230, 590 + k * 3);
        cairo_line_to(cr, 250, 590 + k * 3);
    }
    ink(cr, 0.5, 0.6);
    // A tram along the far side.
    round_rect(cr, 150, 486, 170, 46, 6);
    inked(cr, Kind::Metal, true, hex(0xC8503A), 1.3);
    rect(cr, 150, 520, 170, 5);
    fill(cr, hex(0xF0D8A0));
    for (int k = 0; k < 7; ++k) {
        round_rect(cr, 157 + k * 23, 492, 17, 16, 2);
        fill_linear(cr, 0, 492, 0, 508, hex(0xCFE0E8), hex(0x7A98A8));
        // The passenger is a disc painted on the pane. The window's outline comes after it, so the
        // head seems to be behind the frame.
        if (rng.chance(0.6)) {
            circle(cr, 165 + k * 23, 502, 3);
            fill(cr, jitter(rng, hex(0xE8B894), 0.08));
        }
        round_rect(cr, 157 + k * 23, 492, 17, 16, 2);
        ink(cr, 0.7);
    }
    for (double wx : {180.0, 290.0}) {
        circle(cr, wx, 533, 6);
        fill(cr, hex(0x3A3030));
    }
    cairo_move_to(cr, 235, 486);
    cairo_line_to(cr, 250, 472);
    cairo_line_to(cr, 270, 472);
    ink(cr, 1.2);
    car(cr, rng, 80, 545, 110, hex(0xC8503A), false);
    car(cr, rng, 330, 595, 130, hex(0x3A7AB8), true);
    car(cr, rng, 545, 552, 95, hex(0xE8B83A), true);
    bicycle(cr, 470, 565, 1.4, hex(0x2E6A4A));
    person(cr, rng, 470, 560, 26);
    // Street furniture and the people on the pavement.
    for (double lx : {40.0, 330.0, 560.0}) {
        rect(cr, lx, 350, 3.5, 118);
        mark(cr, Kind::Metal, false);
        fill(cr, hex(0x3A3A3A));
        cairo_move_to(cr, lx + 1.7, 352);
        cairo_curve_to(cr, lx + 2, 340, lx + 16, 338, lx + 18, 348);
        ink(cr, 2.2, 0.95);
        polygon(cr, {lx + 12, 348, lx + 24, 348, lx + 21, 356, lx + 15, 356});
        fill(cr, hex(0xFFF2B0));
    }
    for (double tx : {115.0, 500.0}) {  // trees in tubs, a bench under one
        // The tub goes first, and the tree stands in it with its foot at 447, two units below the
        // rim.
        rect(cr, tx - 14, 445, 28, 22);
        inked(cr, Kind::Wood, false, hex(0x8A6A4A), 0.9);
        tree_round(cr, rng, tx, 447, 85, hex(0x5A9A48), hex(0x6A4A2A));
        for (int k = 0; k < 22; ++k) {
            ellipse(cr, tx + rng.uni(-26, 26), 390 + rng.uni(-22, 18), 2.6, 1.4, rng.uni(0, 180));
            fill(cr, rng.pick(std::vector<Col>{hex(0x3A7A30), hex(0x7AB048), hex(0xE8C050)}), 0.85);
        }
    }
    rect(cr, 140, 448, 40, 4);
    rect(cr, 140, 440, 40, 3);
    inked(cr, Kind::Wood, false, hex(0x8A5A30), 0.7);
    for (double lx : {143.0, 175.0}) rect(cr, lx, 452, 2, 8);
    fill(cr, hex(0x3A2A20));
    // A café table with its parasol, a kiosk, a post box and a flower stall.
    polygon(cr, {375, 412, 420, 412, 432, 425, 363, 425});
    inked(cr, Kind::Fabric, false, hex(0x4A8A6A), 0.9);
    rect(cr, 396, 425, 2, 26);
    fill(cr, hex(0x4A3A30));
    ellipse(cr, 397, 451, 12, 3);
    inked(cr, Kind::Wood, false, hex(0xE8DCC8), 0.7);
    for (double cx : {378.0, 416.0}) {
        round_rect(cr, cx - 4, 446, 8, 14, 2);
        inked(cr, Kind::Wood, false, hex(0xA86A3A), 0.6);
    }
    round_rect(cr, 265, 440, 12, 24, 3);
    inked(cr, Kind::Metal, false, hex(0xC83A2A), 0.9);
    rect(cr, 267, 446, 8, 1.5);
    fill(cr, hex(0x3A1A10));
    for (int k = 0; k < 3; ++k) {  // buckets of flowers
        double bx = 520 + k * 14;
        polygon(cr, {bx - 5, 455, bx + 5, 455, bx + 4, 468, bx - 4, 468});
        fill(cr, hex(0x7A8A96));
        for (int f = 0; f < 5; ++f)
            flower(cr, bx + rng.uni(-5, 5), 452 - rng.uni(0, 6), rng.uni(2, 3), 6,
                   rng.pick(std::vector<Col>{hex(0xE8455A), hex(0xF6C744), hex(0xFFFFFF), hex(0xE870B0)}),
                   hex(0xF5D23C), rng.uni(0, 60));
    }
    for (int i = 0; i < 9; ++i) {
        double px = rng.uni(10, 590);
        // Leaves the café table free, which stands between 363 and 432. A person skipped this way
        // has used one draw, for px.
        if (px > 360 && px < 440) continue;
        person(cr, rng, px, rng.uni(462, 474), rng.uni(32, 40));
        if (rng.chance(0.3)) dog(cr, rng, px + 10, 474, 0.9, rng.chance(0.5));
    }
    for (int i = 0; i < 12; ++i) {  // pigeons and leaves on the ground
        double px = rng.uni(0, 600), py = rng.uni(430, 596);
        if (rng.chance(0.5)) {
            ellipse(cr, px, py - 2, 3, 2);
            circle(cr, px + 2.6, py - 3.8, 1.3);
            fill(cr, hex(0x8A8A96));
        } else {
            ellipse(cr, px, py, 2.5, 1.3, rng.uni(0, 180));
            fill(cr, rng.pick(std::vector<Col>{hex(0xC8782A), hex(0xE0A83A), hex(0x8A4A1A)}), 0.9);
        }
    }
    // Balloons tied to a shop.
    for (int i = 0; i < 5; ++i) {
        // Strings run from below the balloons to one knot at (240, 360). They are drawn before the
        // balloon, which lies over its own string.
        double bx = 225 + i * 9, by = 300 + rng.uni(-10, 10);
        cairo_move_to(cr, bx, by + 10);
        cairo_line_to(cr, 240, 360);
        stroke(cr, hex(0x5A5A5A), 0.5);
        ellipse(cr, bx, by, 6, 8);
        fill_radial(cr, bx - 2, by - 3, 9, hex(0xFFFFFF),
                    rng.pick(std::vector<Col>{hex(0xE8405A), hex(0x40A8E8), hex(0xF8D040), hex(0x70D060)}));
    }
}

// Leaves in small clusters scattered over a box, in a few greens (the caller clips them).
void leaf_litter(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, const std::vector<Col>& cs,
                 double size, double alpha) {
    // One path and one fill per colour, so leaves of one colour do not darken where they overlap.
    // The later colours lie on top.
    for (const Col& c : cs) {
        // The count is shared between the colours in whole numbers: 90 leaves in three colours are
        // 30 each. The cast avoids comparing int with an unsigned size. With no colours the outer
        // loop never runs, so nothing is divided by zero.
        for (int i = 0; i < count / static_cast<int>(cs.size()); ++i) {
            double lx = x + rng.uni(0, w), ly = y + rng.uni(0, h), a = rng.uni(0, 180);
            ellipse(cr, lx, ly, size * rng.uni(0.7, 1.2), size * rng.uni(0.35, 0.55), a);
        }
        fill(cr, c, alpha);
    }
}

// Bark of a trunk: short slanting furrows, a knot or two and moss at its foot.
void bark(cairo_t* cr, Rng& rng, double x, double w, double y0, double y1, Col c) {
    cairo_save(cr);
    // x is the middle line of the trunk here and not its left edge.
    rect(cr, x - w / 2, y0, w, y1 - y0);
    cairo_clip(cr);
    for (double by = y0 + rng.uni(0, 6); by < y1; by += rng.uni(5, 9))
        for (double bx = x - w / 2 + rng.uni(0, 5); bx < x + w / 2; bx += rng.uni(5, 9)) {
            double l = rng.uni(3, 6), t = rng.uni(-0.5, 0.5);
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + 1 + t, by + l * 0.4, bx - 1 + t, by + l * 0.7, bx + t * 2, by + l);
        }
    ink(cr, 0.7, 0.45);
    for (int k = 0; k < 2; ++k) {
        // Knots keep 20 units from both ends, so the trunk has to be longer than 40.
        double ky = rng.uni(y0 + 20, y1 - 20);
        ellipse(cr, x + rng.uni(-0.25, 0.25) * w, ky, w * 0.12, w * 0.08);
        fill(cr, shade(c, -0.35));
    }
    // The moss is centred close to the trunk's foot and wider than the trunk; the clip trims it to
    // the bark.
    blob(cr, rng, x, y1 - 4, w * 0.6, 9, 0.35, 8);
    fill(cr, hex(0x5A8A3A), 0.8);
    cairo_restore(cr);
}

void forest(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Foliage);
    fill_linear3(cr, 0, 0, 0, 600, hex(0xD0E2A0), hex(0x78A454), hex(0x3A5E2E));
    // Deep wood behind: layers of leaves.
    // Deep wood behind: far crowns and thickets, pale with the distance.
    for (int i = 0; i < 70; ++i) {
        // Crowns are scattered between y = 60 and 440, and (cy - 60) / 380 turns that height into
        // a share between 0 and 1 for mixing the two greens.
        double cx = rng.uni(-20, 620), cy = rng.uni(60, 440), rx = rng.uni(18, 40), ry = rng.uni(14, 30);
        Col c = jitter(rng, mix(hex(0xB8D088), hex(0x6E9A4E), (cy - 60) / 380), 0.05);
        blob(cr, rng, cx, cy, rx, ry, 0.3, 9);
        // These crowns are not marked, so they remain part of the background foliage. The copy of
        // the outline is for the faint ink after the leaves.
        cairo_path_t* crown = cairo_copy_path(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fill_radial(cr, cx - rx * 0.3, cy - ry * 0.4, rx * 1.4, shade(c, 0.15), shade(c, -0.15));
        leaf_litter(cr, rng, cx - rx, cy - ry, 2 * rx, 2 * ry, 50, {shade(c, 0.12), shade(c, -0.1)}, 4.5, 0.5);
        cairo_restore(cr);
        cairo_append_path(cr, crown);
        cairo_path_destroy(crown);
        ink(cr, 0.8, 0.3);
    }
    std::vector<Col> leaves = {hex(0x9CC070), hex(0x5A9040), hex(0x3E7A32)};
    for (int layer = 0; layer < 3; ++layer) {
        // Trunks go from grey-green in the farthest layer to dark brown in the nearest. Further
        // down, their number falls from 10 to 6, and their width and foot line grow with the
        // layer.
        Col t = layer == 0 ? hex(0xA8B090) : layer == 1 ? hex(0x8A6E4E) : hex(0x5E4430);
        int n = 10 - layer * 2;
        for (int i = 0; i < n; ++i) {
            // The width is divided into n slots with one trunk in each, somewhere between 10 and
            // 90 percent of the slot, so trunks are irregular but do not bunch up. The foot lines
            // lie at 380, 450 and 520.
            double tx = (i + rng.uni(0.1, 0.9)) * 600 / n, w = 10 + layer * 10 + rng.uni(0, 8),
                   ground = 380 + layer * 70;
            polygon(cr, {tx - w * 0.4, 0, tx + w * 0.4, 0, tx + w * 0.5, ground - 8, tx + w * 0.8, ground, tx - w * 0.8,
                         ground, tx - w * 0.5, ground - 8});
            // The farthest trunks get a shaded fill and nothing more; skipping ink, bark, ivy and
            // fungus keeps them in the haze.
            if (layer == 0) {
                mark(cr, Kind::Wood);
                fill_linear(cr, tx - w / 2, 0, tx + w / 2, 0, shade(t, 0.15), shade(t, -0.2));
                continue;
            }
            inked(cr, Kind::Wood, true, t, 1.0);
            bark(cr, rng, tx, w * 1.2, 0, ground, t);
            if (rng.chance(0.5)) {  // ivy climbing
                cairo_save(cr);
                rect(cr, tx - w / 2, 0, w, ground);
                cairo_clip(cr);
                // The upper limit is drawn again at each step. The ivy thus climbs at least 80
                // units, may stop anywhere after that and is sure to end by 200. The sine winds it
                // from side to side of the trunk.
                for (double iy = ground; iy > ground - rng.uni(80, 200); iy -= 4) {
                    double ix = tx + std::sin(iy / 13) * w * 0.35;
                    ellipse(cr, ix + rng.uni(-3, 3), iy, 2.6, 1.6, rng.uni(0, 180));
                }
                fill(cr, hex(0x3E7A30), 0.9);
                cairo_restore(cr);
            }
            // The chance is drawn only for the nearest layer, because the first condition fails
            // for the others.
            if (layer == 2 && rng.chance(0.5)) {  // bracket fungus
                for (int k = 0; k < 3; ++k) {
                    double fy = ground - rng.uni(30, 90), fx = tx + w * 0.45;
                    // From -pi / 2 to pi / 2 gives the right half of a disc, so the bracket stands
                    // out from the right side of the trunk.
                    cairo_arc(cr, fx, fy, rng.uni(4, 6), -M_PI / 2, M_PI / 2);
                    cairo_close_path(cr);
                    inked(cr, Kind::Plain, false, hex(0xE0B870), 0.7);
                }
            }
        }
        // Canopy of this layer: crowns of leaf clusters with an ink rim.
        for (int i = 0; i < 13; ++i) {
            // The canopy hangs lower in nearer layers: centres go down to 70, 100 and 130. It is
            // painted inside the loop over the layers, so a layer's leaves cover its own trunks
            // and the nearer trunks cover those leaves.
            double cx = rng.uni(-30, 630), cy = rng.uni(-20, 70 + layer * 30);
            double rx = rng.uni(40, 80), ry = rng.uni(30, 55);
            Col leaf = leaves[static_cast<size_t>(layer)];
            blob(cr, rng, cx, cy, rx, ry, 0.25, 10);
            cairo_path_t* crown = cairo_copy_path(cr);
            mark(cr, Kind::Foliage);
            cairo_save(cr);
            // Cuts leaves and clumps to the crown; the preserved path takes the gradient first.
            cairo_clip_preserve(cr);
            fill_radial(cr, cx - 20, cy - 20, 90, shade(leaf, 0.2), shade(leaf, -0.2));
            leaf_litter(cr, rng, cx - rx, cy - ry, 2 * rx, 2 * ry, 90,
                        {shade(leaf, 0.15), shade(leaf, -0.12), shade(leaf, 0.06)}, 3.4, 0.5);
            for (int k = 0; k < 7; ++k) {  // clumps of leaves, lit from above, a faint rim below
                // Angle and distance place a clump in the crown's ellipse, at most three quarters
                // of the way out, so that many stay whole inside the rim.
                double a = rng.uni(0, 2 * M_PI), d = rng.uni(0.1, 0.75);
                double kx = cx + std::cos(a) * rx * d, ky = cy + std::sin(a) * ry * d;
                blob(cr, rng, kx, ky, rx * rng.uni(0.22, 0.34), ry * rng.uni(0.22, 0.34), 0.3, 8);
                cairo_path_t* clump = cairo_copy_path(cr);
                fill_linear(cr, 0, ky - ry * 0.3, 0, ky + ry * 0.3, shade(leaf, 0.1), shade(leaf, -0.04));
                cairo_append_path(cr, clump);
                cairo_path_destroy(clump);
                stroke(cr, shade(leaf, -0.35), 0.7, 0.3);
            }
            cairo_restore(cr);
            // The outline goes back on after the restore, so the ink lies outside the clip and
            // over the leaves at the edge.
            cairo_append_path(cr, crown);
            cairo_path_destroy(crown);
            ink(cr, 0.9, 0.5);
        }
    }
    // An owl in a hollow and a squirrel on a branch.
    ellipse(cr, 120, 250, 9, 13);
    inked(cr, Kind::Plain, false, hex(0x3A2A1E), 1.0);
    ellipse(cr, 120, 252, 6, 9);
    fill(cr, hex(0xB08A5A));
    for (double ex : {117.5, 122.5}) {
        circle(cr, ex, 248, 2);
        fill(cr, hex(0xF6E8A0));
        circle(cr, ex, 248, 0.9);
        fill(cr, hex(0x2A1E14));
    }
    cairo_move_to(cr, 470, 300);
    cairo_curve_to(cr, 482, 296, 490, 300, 496, 306);
    ink(cr, 2.2, 0.9);
    // Body, head and tail are gathered in one path and painted as one shape. The ink still follows
    // each part's own outline.
    ellipse(cr, 482, 293, 6, 4);
    circle(cr, 488, 289, 3);
    cairo_move_to(cr, 477, 293);
    cairo_curve_to(cr, 466, 290, 468, 276, 476, 278);
    cairo_curve_to(cr, 472, 284, 475, 290, 479, 291);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inked(cr, Kind::Plain, false, hex(0xB8602A), 0.8);
    // Light rays.
    for (int i = 0; i < 5; ++i) {
        double x = rng.uni(60, 540);
        // A ray is 30 wide at the top and 70 at the bottom and leans to the right. At a strength
        // of 0.1 the wood shows through, and overlapping rays add up.
        polygon(cr, {x, 0, x + 30, 0, x + 110, 600, x + 40, 600});
        fill(cr, hex(0xFFFBD0), 0.1);
    }
    // Undergrowth: bushes with berries between the trunks.
    for (int i = 0; i < 11; ++i) {
        double bx = rng.uni(0, 600), by = rng.uni(415, 440), rx = rng.uni(30, 55), ry = rng.uni(20, 32);
        blob(cr, rng, bx, by, rx, ry, 0.25, 10);
        // The path is needed three times: for the mark, for clip and fill, and for the ink after
        // the leaves and berries.
        cairo_path_t* bush = cairo_copy_path(cr);
        mark(cr, Kind::Foliage);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        Col leaf = jitter(rng, hex(0x4E8A38), 0.06);
        fill_radial(cr, bx - rx * 0.3, by - ry * 0.4, rx * 1.5, shade(leaf, 0.25), shade(leaf, -0.3));
        leaf_litter(cr, rng, bx - rx, by - ry, 2 * rx, 2 * ry, 140, {shade(leaf, 0.3), shade(leaf, -0.25)}, 3, 0.75);
        if (rng.chance(0.6)) {  // berries in threes
            Col berry = rng.pick(std::vector<Col>{hex(0xB8302A), hex(0x5A2A6A)});
            // Fourteen groups of three berries go into one path and one fill. The angles 0, 2.1
            // and 4.2 set the three about a third of a turn apart.
            for (int k = 0; k < 14; ++k) {
                double ux = bx + rng.uni(-0.8, 0.8) * rx, uy = by + rng.uni(-0.7, 0.6) * ry;
                for (int j = 0; j < 3; ++j) circle(cr, ux + std::cos(j * 2.1) * 1.7, uy + std::sin(j * 2.1) * 1.7, 1.4);
            }
            fill(cr, berry);
        }
        cairo_restore(cr);
        cairo_append_path(cr, bush);
        cairo_path_destroy(bush);
        ink(cr, 0.9, 0.6);
    }
    // Ground, a path of earth and pebbles, and the stream.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 150, 420, 400, 460, 600, 430);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    mark(cr, Kind::Grass);
    fill_linear(cr, 0, 430, 0, 600, hex(0x6E8E3E), hex(0x3E5E26));
    grass(cr, rng, 440, 600, 800, hex(0x8AB050), hex(0x34561E));
    // Lays out the path through the wood. It is needed twice, once for inked, which uses the path
    // up, and once as a clip for the pebbles; a function keeps the two alike.
    auto track = [&] {
        cairo_move_to(cr, 210, 600);
        cairo_curve_to(cr, 230, 530, 300, 500, 290, 446);
        cairo_line_to(cr, 302, 446);
        cairo_curve_to(cr, 320, 500, 280, 540, 300, 600);
        cairo_close_path(cr);
    };
    track();
    inked(cr, Kind::Sand, true, hex(0xB89A6A), 0.9);
    cairo_save(cr);
    track();
    cairo_clip(cr);
    // Pebbles are scattered over a box around the path, and the clip drops those that fall beside
    // it.
    for (int i = 0; i < 120; ++i) {
        double px = rng.uni(200, 320), py = rng.uni(446, 600);
        ellipse(cr, px, py, rng.uni(1, 2.4), rng.uni(0.7, 1.5), rng.uni(0, 180));
        fill(cr, jitter(rng, hex(0x9A8A7A), 0.15));
    }
    cairo_restore(cr);
    cairo_move_to(cr, 360, 445);
    cairo_curve_to(cr, 330, 500, 450, 530, 380, 600);
    cairo_line_to(cr, 470, 600);
    cairo_curve_to(cr, 520, 530, 400, 500, 380, 445);
    cairo_close_path(cr);
    mark(cr, Kind::Water);
    fill_linear(cr, 0, 445, 0, 600, hex(0x9ACDE0), hex(0x3A7AA0));
    for (int i = 0; i < 40; ++i) {
        // The ripples follow the stream by formula: drifting right by a fifth of the way down,
        // with a sine for the bends. They are not clipped, so changing the stream's outline means
        // adjusting this too.
        double y = rng.uni(460, 595), x = 380 + (y - 445) * 0.2 + std::sin(y / 25) * 25 + rng.uni(-5, 20);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 3, y - 1, x + 6, y - 1, x + rng.uni(7, 12), y);
    }
    ink(cr, 0.6, 0.3);
    for (int i = 0; i < 16; ++i) {  // stones by the stream, and reeds
        double sx = rng.uni(330, 520), sy = rng.uni(460, 595);
        boulder(cr, rng, sx, sy, rng.uni(6, 13), rng.uni(4, 8), hex(0x9A968C), false);
    }
    for (int i = 0; i < 14; ++i) {
        // Reeds stand to the left of the stream or to its right, never in the middle. Their heads
        // lean in the direction of the stem's bend.
        double rx = rng.chance(0.5) ? rng.uni(330, 360) : rng.uni(470, 510), ry = rng.uni(470, 590);
        cairo_move_to(cr, rx, ry);
        cairo_curve_to(cr, rx + 2, ry - 8, rx + 4, ry - 12, rx + 7, ry - 16);
        ink(cr, 1.0, 0.7);
        ellipse(cr, rx + 6, ry - 16, 1.5, 4, 30);
        fill(cr, hex(0x7A4A2A));
    }
    // Fallen log with bark, moss, and its rings on an end kept free of numbers.
    round_rect(cr, 40, 470, 200, 34, 16);
    inked(cr, Kind::Wood, true, hex(0x7A5A3A), 1.2);
    cairo_save(cr);
    // The same rounded bar as the log itself, now as a clip for the bark strokes.
    round_rect(cr, 40, 470, 200, 34, 16);
    cairo_clip(cr);
    for (double by = 474; by < 504; by += 4.5)
        for (double bx = 45 + rng.uni(0, 8); bx < 230; bx += rng.uni(10, 20)) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + rng.uni(5, 9), by + rng.uni(-0.8, 0.8));
        }
    ink(cr, 0.6, 0.45);
    cairo_restore(cr);
    ellipse(cr, 240, 487, 10, 17);
    inked(cr, Kind::Wood, false, hex(0xD8B488), 1.0);
    for (int k = 1; k < 4; ++k) {
        // Three rings inside the cut end of 10 by 17, shrinking by 2.5 and 4 at a time: 7.5 by 13,
        // 5 by 9 and 2.5 by 5.
        ellipse(cr, 240, 487, 10 - k * 2.5, 17 - k * 4);
        ink(cr, 0.6, 0.5);
    }
    for (int i = 0; i < 6; ++i) {
        blob(cr, rng, 55 + i * 32, 471, 14, 5, 0.3, 7);
        fill(cr, hex(0x5A8A2E));
    }
    // Ferns.
    for (int f = 0; f < 16; ++f) {
        double fx = rng.uni(0, 600), fy = rng.uni(470, 600), len = rng.uni(28, 50);
        // Leaves out ferns that would grow in or next to the stream.
        if (fx > 340 && fx < 480) continue;
        for (int side = -1; side <= 1; side += 2) {
            // Straight up is -pi / 2; the two fronds lean away from it by 0.3 to 0.9 radians, one
            // to each side.
            double ang = -M_PI / 2 + side * rng.uni(0.3, 0.9);
            double ex = fx + std::cos(ang) * len, ey = fy + std::sin(ang) * len;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, ex, ey);
            ink(cr, 0.8, 0.7);
            for (int k = 1; k < 9; ++k) {
                // Leaflets shrink from 10 units near the foot to 3 at the tip. They are set at 1.3
                // radians to both sides of the stem, and the angle is turned into degrees because
                // ellipse takes degrees where cos and sin take radians.
                double t = k / 9.0, px = fx + (ex - fx) * t, py = fy + (ey - fy) * t, l = (1 - t) * 9 + 2;
                ellipse(cr, px + std::cos(ang + 1.3) * l * 0.6, py + std::sin(ang + 1.3) * l * 0.6, l * 0.6, 1.5,
                        (ang + 1.3) * 180 / M_PI);
                ellipse(cr, px + std::cos(ang - 1.3) * l * 0.6, py + std::sin(ang - 1.3) * l * 0.6, l * 0.6, 1.5,
                        (ang - 1.3) * 180 / M_PI);
            }
            fill(cr, jitter(rng, hex(0x5A9A3A), 0.08));
        }
    }
    // Flowers, mushrooms and fallen leaves, none holding a number.
    for (int i = 0; i < 40; ++i) {
        double fx = rng.uni(0, 600), fy = rng.uni(450, 598);
        circle(cr, fx, fy, 3.5);
        mark(cr, Kind::Plain, false);
        cairo_new_path(cr);
        flower(cr, fx, fy, rng.uni(2, 3.2), rng.range(5, 6),
               rng.pick(std::vector<Col>{hex(0xF4EEE0), hex(0xE8C85A), hex(0xB88AD8), hex(0xE87A8A)}), hex(0xF2B134),
               rng.uni(0, 60));
    }
    for (int i = 0; i < 12; ++i) {
        double mx = rng.uni(20, 580), my = rng.uni(450, 590), s = rng.uni(0.6, 1.3);
        // A mushroom that would stand on the path is moved 140 to the right and not dropped, so
        // there are always twelve.
        if (mx > 200 && mx < 330) mx += 140;
        // The outline of cap and stalk together is marked once as free of numbers and then
        // dropped. The painting follows below, the stalk first and the cap over its upper end.
        cairo_arc(cr, mx, my - 11 * s, 11 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        rect(cr, mx - 3 * s, my - 12 * s, 6 * s, 12 * s);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        mark(cr, Kind::Plain, false);
        cairo_new_path(cr);
        rect(cr, mx - 3 * s, my - 12 * s, 6 * s, 12 * s);
        inked(cr, Kind::Plain, false, hex(0xF2EAD8), 0.7);
        cairo_arc(cr, mx, my - 11 * s, 11 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        // The cap's path is copied because both the gradient and the ink need it.
        cairo_path_t* cap = cairo_copy_path(cr);
        fill_radial(cr, mx - 3 * s, my - 18 * s, 14 * s, hex(0xE8704E), hex(0xA8301E));
        cairo_append_path(cr, cap);
        cairo_path_destroy(cap);
        ink(cr, 0.8);
        for (int k = 0; k < 4; ++k) circle(cr, mx + rng.uni(-7, 7) * s, my - rng.uni(14, 19) * s, 1.4 * s);
        fill(cr, hex(0xFFF8EC));
    }
    cairo_save(cr);
    // The edge of the ground once more, as a clip for the fallen leaves. It has to stay equal to
    // the ground's own outline above, or leaves would hang in the air.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 150, 420, 400, 460, 600, 430);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    cairo_clip(cr);
    leaf_litter(cr, rng, 0, 430, 600, 170, 260, {hex(0xC8782A), hex(0xE0A83A), hex(0x8A4A1A), hex(0x9AA83A)}, 3, 0.7);
    cairo_restore(cr);
    // A fox by the log, a hedgehog, a rabbit and a snail.
    ellipse(cr, 150, 450, 24, 12);
    polygon(cr, {168, 442, 188, 430, 192, 448, 172, 454});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inked(cr, Kind::Plain, false, hex(0xD8742A), 0.9);
    polygon(cr, {180, 432, 183, 420, 188, 432});
    fill(cr, hex(0x5A2A0A));
    cairo_move_to(cr, 127, 452);
    cairo_curve_to(cr, 105, 455, 100, 440, 110, 430);
    stroke(cr, hex(0xD8742A), 7);
    circle(cr, 108, 431, 3.5);
    fill(cr, hex(0xFFFFFF));
    ellipse(cr, 540, 560, 14, 9);
    inked(cr, Kind::Plain, false, hex(0x6A5040), 0.8);
    for (int k = 0; k < 14; ++k) {
        // Fourteen spines from pi to 2 pi, which is from the left over the back to the right. They
        // start inside the body and end just beyond its outline of 14 by 9.
        double a = M_PI + k * M_PI / 13;
        cairo_move_to(cr, 540 + std::cos(a) * 8, 560 + std::sin(a) * 5);
        cairo_line_to(cr, 540 + std::cos(a) * 15, 560 + std::sin(a) * 10);
    }
    ink(cr, 0.7, 0.8);
    circle(cr, 553, 562, 4);
    fill(cr, hex(0xC8A080));
    ellipse(cr, 60, 560, 10, 8);
    circle(cr, 68, 550, 5);
    ellipse(cr, 66, 540, 1.8, 6, -10);
    ellipse(cr, 71, 541, 1.8, 6, 10);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inked(cr, Kind::Plain, false, hex(0xC8B8A0), 0.8);
    circle(cr, 250, 468, 3.5);
    inked(cr, Kind::Plain, false, hex(0xD8A060), 0.6);
    for (int i = 0; i < 6; ++i)
        butterfly(cr, rng.uni(20, 580), rng.uni(200, 440), rng.uni(1, 1.6), hex(0xF2E27A), rng.uni(-30, 30));
}

// ---- pieces of the kitchen and the market ----------------------------------------------

// Covers the whole clip with a linear gradient.
void wash(cairo_t* cr, double x0, double y0, double x1, double y1, Col a, Col b) {
    // The box reaches from -kSide to 2 * kSide both ways, so it still covers the object after the
    // origin has been moved. Without a clip it would paint the whole picture. If a and b are the
    // same colour the axis does not matter, which is why flat fills pass 0, 0, 1, 0.
    rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
    fill_linear(cr, x0, y0, x1, y1, a, b);
}

// Wood grain: wavy strokes along a board, short and broken.
void grain(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c, bool across = true) {
    // The number of strokes follows the area: a beam of 600 by 11 gets int(73.3) + 2 = 75, and a
    // tiny board still gets two. Strokes can run up to 16 units past the board, so the callers
    // paint them inside a clip.
    for (int i = 0; i < static_cast<int>(w * h / 90) + 2; ++i) {
        double gx = rng.uni(x, x + w), gy = rng.uni(y, y + h), l = rng.uni(6, 16);
        if (across) {
            cairo_move_to(cr, gx, gy);
            cairo_curve_to(cr, gx + l * 0.3, gy - 1.2, gx + l * 0.7, gy + 1.2, gx + l, gy + rng.uni(-0.6, 0.6));
        } else {
            cairo_move_to(cr, gx, gy);
            cairo_curve_to(cr, gx - 1.2, gy + l * 0.3, gx + 1.2, gy + l * 0.7, gx + rng.uni(-1.5, 1.5), gy + l);
        }
    }
    stroke(cr, c, 0.6, 0.35);
}

// A small print of sprigs (three dots and a leaf) scattered over a box.
void sprigs(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double spacing, Col bloom, Col leaf,
            double alpha = 0.8) {
    int row = 0;
    // Rows are 0.8 of the spacing apart and odd rows are shifted by half of it. Both loops run one
    // spacing too far so that the right and lower edges are covered; the callers' clip trims the
    // rest.
    for (double yy = y; yy < y + h + spacing; yy += spacing * 0.8, ++row)
        for (double xx = x + (row % 2) * spacing / 2; xx < x + w + spacing; xx += spacing) {
            double px = xx + rng.uni(-2, 2), py = yy + rng.uni(-2, 2), a = rng.uni(0, 2 * M_PI);
            ellipse(cr, px + std::cos(a) * 2.6, py + std::sin(a) * 2.6, 1.8, 0.8, a * 180 / M_PI);
            fill(cr, leaf, alpha);
            // The dots sit at 2.4, 3.3 and 4.2 radians from the leaf's direction, grouped around
            // 3.3, so roughly opposite the leaf whichever way the sprig is turned.
            for (int k = 0; k < 3; ++k)
                circle(cr, px + std::cos(a + 2.4 + k * 0.9) * 1.5, py + std::sin(a + 2.4 + k * 0.9) * 1.5, 0.95);
            fill(cr, jitter(rng, bloom, 0.05), alpha);
        }
}

// A woven basket, its rim at y: weave of tilted strokes under an inked outline.
void basket(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_curve_to(cr, x + w, y + h * 0.7, x + w * 0.85, y + h, x + w / 2, y + h);
    cairo_curve_to(cr, x + w * 0.15, y + h, x, y + h * 0.7, x, y);
    cairo_close_path(cr);
    // A basket takes a number only if it is wider than 40; smaller ones would have no room for it.
    inked(cr, Kind::Wood, w > 40, 1.0, [&] {
        wash(cr, 0, y, 0, y + h, shade(c, 0.15), shade(c, -0.3));
        // The slanted strands lean by half the height, so they begin one height to the left of the
        // basket and end one to the right. The level strands follow in a lighter tone, and both
        // are cut to the outline.
        for (double k = x - h; k < x + w + h; k += 4.5) {
            cairo_move_to(cr, k, y);
            cairo_line_to(cr, k + h * 0.5, y + h);
        }
        stroke(cr, shade(c, -0.35), 0.8, 0.6);
        for (double yy = y + 3; yy < y + h; yy += 5) {
            cairo_move_to(cr, x, yy);
            cairo_line_to(cr, x + w, yy + rng.uni(-0.5, 0.5));
        }
        stroke(cr, shade(c, 0.3), 0.9, 0.5);
    });
    // The rim is wider than the basket and painted after inked has returned, so the clip does not
    // cut it.
    round_rect(cr, x - 1.5, y - 1.5, w + 3, 3.5, 1.5);
    fill(cr, shade(c, -0.15));
}

// A bunch of `n` flowers on straight stems from (x, y), spread by up to `spread` radians
// from upright, `lmin` to `lmax` long, narrowed across by `squeeze`; the heads take no number.
void bouquet(cairo_t* cr, Rng& rng, double x, double y, int n, double spread, double lmin, double lmax,
             double squeeze) {
    for (int k = 0; k < n; ++k) {
        // Upright is -pi / 2, and the stem leans up to `spread` from it. `squeeze` acts on the
        // horizontal part alone: 0.6 makes a narrow bunch whose flowers keep their height.
        double a = -M_PI / 2 + rng.uni(-spread, spread), l = rng.uni(lmin, lmax);
        double fx = x + std::cos(a) * l * squeeze, fy = y - 2 + std::sin(a) * l;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, fx, fy);
        stroke(cr, hex(0x5E8A48), 0.9, 0.9);
        // The disc of 6 covers the largest head of 5.5. It is marked and dropped, so it bars
        // numbers without being painted.
        circle(cr, fx, fy, 6);
        mark(cr, Kind::Plain, false);
        cairo_new_path(cr);
        flower(cr, fx, fy, rng.uni(3.5, 5.5), rng.range(5, 7),
               rng.pick(std::vector<Col>{hex(0xF4EEE0), hex(0xD87A7A), hex(0xE8C050), hex(0xA88AC8)}), hex(0xE0A040),
               rng.uni(0, 60));
    }
}

// A painted folk motif: three tulips on curved stems rising from a heart, `s` tall.
void tulips(cairo_t* cr, double cx, double cy, double s, Col bloom, Col leaf, double alpha) {
    for (int k = -1; k <= 1; ++k) {
        // The middle flower stands higher, 0.42 s above the centre against 0.28 s, and 0.06 s to
        // the right. With the petals' tips at the top and the heart's point at 0.5 s below, the
        // motif is about s tall.
        double hx = cx + k * s * 0.3 + (k == 0 ? s * 0.06 : 0), hy = cy - s * (k == 0 ? 0.42 : 0.28);
        cairo_move_to(cr, cx, cy + s * 0.3);
        cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.1, hx - s * 0.12, hy + s * 0.25, hx, hy);
        stroke(cr, leaf, s * 0.035, alpha);
        cairo_move_to(cr, hx - s * 0.09, hy - s * 0.1);
        cairo_line_to(cr, hx - s * 0.03, hy - s * 0.04);
        cairo_line_to(cr, hx, hy - s * 0.12);
        cairo_line_to(cr, hx + s * 0.03, hy - s * 0.04);
        cairo_line_to(cr, hx + s * 0.09, hy - s * 0.1);
        cairo_curve_to(cr, hx + s * 0.1, hy + s * 0.04, hx - s * 0.1, hy + s * 0.04, hx - s * 0.09, hy - s * 0.1);
        cairo_close_path(cr);
        fill(cr, bloom, alpha);
    }
    ellipse(cr, cx - s * 0.17, cy + s * 0.05, s * 0.15, s * 0.05, 35);
    ellipse(cr, cx + s * 0.19, cy + s * 0.08, s * 0.15, s * 0.05, -35);
    fill(cr, leaf, alpha);
    // Two discs and a triangle make the heart; under the winding rule they fill as one. There is
    // neither ink nor a mark, so the motif belongs to the door it is painted on.
    circle(cr, cx - s * 0.06, cy + s * 0.34, s * 0.07);
    circle(cr, cx + s * 0.06, cy + s * 0.34, s * 0.07);
    polygon(cr, {cx - s * 0.13, cy + s * 0.36, cx + s * 0.13, cy + s * 0.36, cx, cy + s * 0.5});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fill(cr, bloom, alpha);
}

// The wall reaches down to 390 and the floor starts at 526. Shelves, window and dresser come
// first, then counter and range with what stands on them, then the floor, and last the table in
// front, which covers the cupboards behind it.
void kitchen(cairo_t* cr, Rng& rng) {
    const Col cream = hex(0xF1E2C2), sage = hex(0x9AB39A), rose = hex(0xC98A7A), ochre = hex(0xD7A552);
    const Col oak = hex(0xB98A58), walnut = hex(0x8A5E3A), copper = hex(0xC8784A), delft = hex(0x5E7FB0);
    // Wallpaper: a trellis of short slanted strokes with rosettes where they cross.
    rect(cr, 0, 0, kSide, 390);
    // The callback is run inside inked before it returns. All of the trellis and the sprigs are
    // clipped to the wall and belong to one paper object that may hold a number.
    inked(cr, Kind::Paper, true, 0.8, [&] {
        wash(cr, 0, 0, 0, 390, cream, shade(cream, -0.08));
        for (double y = 0; y < 390; y += 22)
            for (double x = ((static_cast<int>(y / 22) % 2) ? 11 : 0); x < kSide; x += 22) {
                // Rows are 22 apart, and the test on y / 22 moves the odd ones by 11, half a step.
                // The second stroke is centred 11 to the right and 11 below the first, midway to
                // the next row.
                cairo_move_to(cr, x - 4, y + 4);
                cairo_line_to(cr, x + 4, y - 4);
                cairo_move_to(cr, x + 7, y + 7);
                cairo_line_to(cr, x + 15, y + 15);
            }
        stroke(cr, hex(0xC9AE84), 0.7, 0.3);
        sprigs(cr, rng, 0, 0, kSide, 390, 22, rose, sage, 0.3);
    });
    // A ceiling beam with bunches of dried herbs and a string of onions hung from it.
    rect(cr, 0, 0, kSide, 13);
    inked(cr, Kind::Wood, false, 1.2, [&] {
        wash(cr, 0, 0, 0, 13, hex(0x9A6E44), hex(0x6A4426));
        grain(cr, rng, 0, 1, kSide, 11, hex(0x4A2E18));
    });
    for (double hx = 20; hx < 170; hx += rng.uni(24, 32)) {
        double l = rng.uni(30, 44);
        for (int k = 0; k < 9; ++k) {
            // Down is pi / 2, so the stems hang within 0.35 radians of straight down. Their common
            // start at 16 is hidden by the tie painted next.
            double a = M_PI / 2 + rng.uni(-0.35, 0.35), ll = l * rng.uni(0.6, 1);
            cairo_move_to(cr, hx, 16);
            cairo_curve_to(cr, hx + std::cos(a) * ll * 0.5, 16 + std::sin(a) * ll * 0.5, hx + std::cos(a) * ll,
                           16 + std::sin(a) * ll * 0.8, hx + std::cos(a) * ll * 1.1, 16 + std::sin(a) * ll);
        }
        stroke(cr, jitter(rng, hex(0x8A9A5A), 0.08), 2.2, 0.9);
        rect(cr, hx - 4, 13, 8, 5);
        fill(cr, hex(0xB8604A));
    }
    for (int k = 0; k < 5; ++k) {  // onions
        double ox = 352 + std::sin(k * 1.7) * 4, oy = 24 + k * 11;
        ellipse(cr, ox, oy, 6.5, 5.5);
        inked(cr, Kind::Food, false, 0.7,
              [&] { wash(cr, ox - 6, oy - 6, ox + 6, oy + 6, hex(0xE8A860), hex(0xA8602A)); });
    }
    // Window with the garden in it, curtains and herbs on the sill.
    round_rect(cr, 196, 36, 128, 144, 3);
    inked(cr, Kind::Wood, false, 1.2, [&] { wash(cr, 0, 36, 0, 180, hex(0xF4EEDC), hex(0xD8CCB0)); });
    rect(cr, 204, 44, 112, 128);
    // The garden is drawn with the scene's usual helpers and cut to the opening. The preserved
    // path is first marked and filled as sky.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    mark(cr, Kind::Sky);
    fill_linear(cr, 0, 44, 0, 172, hex(0xA9CFE6), hex(0xE8F1EE));
    cloud(cr, 240, 70, 0.7, hex(0xFFFFFF), 0.8);
    hills(cr, rng, 140, 26, hex(0x9CC07A), hex(0x5E8A48), 3, Kind::Grass);
    tree_round(cr, rng, 290, 170, 80, hex(0x5E9A4A), hex(0x6A4A2A));
    for (int i = 0; i < 5; ++i) bird(cr, rng.uni(215, 300), rng.uni(55, 95), 0.6, hex(0x5A5A6A));
    cairo_restore(cr);
    // The bars are painted after the restore, over the garden, so they seem to stand in front of
    // it.
    polygon(cr, {258, 44, 262, 44, 262, 172, 258, 172});
    polygon(cr, {204, 106, 316, 106, 316, 110, 204, 110});
    fill(cr, hex(0xEDE5D0));
    rect(cr, 204, 44, 112, 128);
    ink(cr, 0.9, 0.4, kPaleInk);
    for (int side = 0; side < 2; ++side) {  // curtains with folds and a sprig print
        // cx is the left end of a curtain's top edge, 46 units wide, for both sides. The
        // conditions on `side` below bend the inner edge the right way for each.
        double cx = side ? 298 : 176, dir = side ? 1 : -1;
        cairo_move_to(cr, cx, 30);
        cairo_line_to(cr, cx + 46, 30);
        if (side)
            cairo_curve_to(cr, cx + 44, 100, cx + 52, 150, cx + 48, 196);
        else
            cairo_curve_to(cr, cx + 34, 100, cx + 48, 150, cx + 44, 196);
        cairo_line_to(cr, cx + (side ? 14 : -2), 196);
        cairo_curve_to(cr, cx + (side ? 2 : 6), 150, cx + 10 * dir + 6, 100, cx, 30);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, true, 1.1, [&] {
            wash(cr, cx, 0, cx + 46, 0, hex(0xD98C74), hex(0xB4604E));
            sprigs(cr, rng, cx - 5, 30, 60, 170, 11, hex(0xF6E2C8), hex(0x7E9A6A));
            for (int k = 1; k < 5; ++k) {
                cairo_move_to(cr, cx + k * 9, 34);
                cairo_curve_to(cr, cx + k * 9 + 4, 90, cx + k * 9 - 3, 140, cx + k * 9 + 5, 192);
            }
            stroke(cr, hex(0x7A3A2E), 0.9, 0.35);
        });
    }
    rect(cr, 168, 24, 184, 7);
    inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, 24, 0, 31, oak, walnut); });
    polygon(cr, {190, 178, 330, 178, 336, 188, 184, 188});
    inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, 178, 0, 188, hex(0xF4EEDC), hex(0xC8BCA0)); });
    for (int i = 0; i < 3; ++i) {  // herb pots
        double px = 214 + i * 38;
        // Leaves first and pot second, so the pot covers the point from which they fan out.
        for (int k = 0; k < 9; ++k) {
            double a = -M_PI / 2 + rng.uni(-1.1, 1.1), l = rng.uni(10, 18);
            ellipse(cr, px + std::cos(a) * l * 0.6, 166 + std::sin(a) * l * 0.6, l * 0.45, 2.4, a * 180 / M_PI);
        }
        mark(cr, Kind::Foliage, false);
        fill(cr, jitter(rng, hex(0x6E9A52), 0.08));
        polygon(cr, {px - 9, 164, px + 9, 164, px + 7, 178, px - 7, 178});
        inked(cr, Kind::Stone, false, 0.9, [&] { wash(cr, px - 9, 0, px + 9, 0, hex(0xD88A5A), hex(0x9E5432)); });
    }
    // Open shelves at the left: jars, tins, books lying and leaning, a jug.
    for (int s = 0; s < 2; ++s) {
        double sy = 78 + s * 68;
        std::vector<double> xs;
        double x = 14;
        // As with the shop windows, each branch has to move x on, or the loop would not end.
        // Things stand on sy and are drawn upwards from it; the board itself is painted after
        // them.
        while (x < 150) {
            int what = rng.range(0, 3);
            if (what == 0) {  // a jar of beans, lentils or pasta
                double w = rng.uni(16, 22), h = rng.uni(24, 34);
                round_rect(cr, x, sy - h, w, h, 4);
                inked(cr, Kind::Food, false, 0.9, [&] {
                    wash(cr, x, 0, x + w, 0, hex(0xE4ECEA), hex(0xB4C4C4));
                    Col bean = rng.pick(std::vector<Col>{hex(0xB8743A), hex(0xE0C070), hex(0x8A4A3A), hex(0x9AA04A)});
                    // Forty beans over the lower 70 percent of the jar, filled as one path in one
                    // colour. The glass above them stays empty.
                    for (int k = 0; k < 40; ++k)
                        ellipse(cr, rng.uni(x, x + w), rng.uni(sy - h * 0.7, sy), 1.6, 1.1, rng.uni(0, 180));
                    fill(cr, bean);
                });
                rect(cr, x - 1, sy - h - 5, w + 2, 6);
                inked(cr, Kind::Fabric, false, 0.8, [&] {
                    wash(cr, 0, 0, 0, 1, rose, rose);
                    dots(cr, rng, x - 1, sy - h - 5, w + 2, 6, 3, 0.7, hex(0xF6EAD8));
                });
                x += w + rng.uni(2, 5);
            } else if (what == 1) {  // a tin with a label
                double w = rng.uni(18, 24), h = rng.uni(20, 28);
                rect(cr, x, sy - h, w, h);
                Col t = rng.pick(std::vector<Col>{hex(0xB8544A), hex(0x5E8AA8), hex(0xD8B040), hex(0x6A9A6A)});
                inked(cr, Kind::Metal, false, 0.9, [&] {
                    wash(cr, x, 0, x + w, 0, shade(t, 0.25), shade(t, -0.25));
                    rect(cr, x, sy - h * 0.7, w, h * 0.4);
                    fill(cr, hex(0xF0E4C8));
                    ellipse(cr, x + w / 2, sy - h * 0.5, w * 0.28, h * 0.12);
                    fill(cr, shade(t, -0.1));
                });
                x += w + rng.uni(2, 5);
            } else if (what == 2) {  // books lying in a stack
                double w = rng.uni(30, 40), y = sy;
                int count = rng.range(2, 4);
                // y climbs by the thickness of each book, so the next lies on top of the last.
                for (int k = 0; k < count; ++k) {
                    double bh = rng.uni(5, 7), off = rng.uni(-3, 3);
                    rect(cr, x + off, y - bh, w, bh);
                    Col b = rng.pick(
                        std::vector<Col>{hex(0x8A4A3A), hex(0x4E6A8A), hex(0x6A7A4A), hex(0xB88A4A), hex(0x7A5A7A)});
                    inked(cr, Kind::Paper, false, 0.8, [&] {
                        wash(cr, 0, y - bh, 0, y, shade(b, 0.2), shade(b, -0.2));
                        rect(cr, x + off + w * 0.2, y - bh * 0.65, w * 0.4, bh * 0.3);
                        fill(cr, hex(0xE8D8A8), 0.8);
                    });
                    y -= bh;
                }
                x += w + rng.uni(3, 6);
            } else {  // books leaning over
                for (int k = 0; k < 3; ++k) {
                    // The tilt is stored negative and turned back in the rotate call, so the books
                    // lean to the right by 18, 24 and 30 degrees. The rotation is about the lower
                    // left corner, which stays on the shelf.
                    double bw = rng.uni(5, 7), bh = rng.uni(26, 32), tilt = -(18 + k * 6) * M_PI / 180;
                    cairo_save(cr);
                    cairo_translate(cr, x + k * 8, sy);
                    cairo_rotate(cr, -tilt);
                    rect(cr, 0, -bh, bw, bh);
                    Col b = rng.pick(std::vector<Col>{hex(0x9A5A3A), hex(0x4E6A8A), hex(0x6A7A4A), hex(0xC89A4A)});
                    inked(cr, Kind::Paper, false, 0.8, [&] { wash(cr, 0, 0, bw, 0, shade(b, 0.2), shade(b, -0.2)); });
                    cairo_restore(cr);
                }
                x += 34;
            }
        }
        polygon(cr, {6, sy, 160, sy, 160, sy + 7, 6, sy + 7});
        inked(cr, Kind::Wood, false, 1.1, [&] { wash(cr, 0, sy, 0, sy + 7, oak, walnut); });
        for (double bx : {20.0, 140.0}) {  // brackets
            polygon(cr, {bx, sy + 7, bx + 8, sy + 7, bx, sy + 19});
            inked(cr, Kind::Wood, false, 0.9, [&] { wash(cr, 0, sy, 0, sy + 19, oak, walnut); });
        }
    }
    // Copper pans hanging from a rail, a ladle and a string of garlic.
    rect(cr, 12, 168, 150, 4);
    inked(cr, Kind::Metal, false, 0.9, [&] { wash(cr, 0, 168, 0, 172, hex(0xB8A890), hex(0x6A5A4A)); });
    for (int i = 0; i < 4; ++i) {
        // Turning about the hook at (px, 172) lets handle and pan swing together. The pan's centre
        // lies at 22 + r, right under the end of the handle.
        double px = 28 + i * 38, r = rng.uni(13, 17), tilt = rng.uni(-12, 12) * M_PI / 180;
        cairo_save(cr);
        cairo_translate(cr, px, 172);
        cairo_rotate(cr, tilt);
        polygon(cr, {-2.2, 0, 2.2, 0, 2.6, 22, -2.6, 22});
        inked(cr, Kind::Metal, false, 0.8, [&] { wash(cr, -3, 0, 3, 0, shade(copper, 0.2), shade(copper, -0.3)); });
        circle(cr, 0, 22 + r, r);
        // Pans with a radius above 16 may hold a number. The rectangle inside is needed because
        // `paint` starts without a path and the gradient needs something to fill.
        inked(cr, Kind::Metal, r > 16, 1.1, [&] {
            rect(cr, -r, 22, 2 * r, 2 * r);
            fill_radial(cr, -r * 0.35, 22 + r * 0.6, r * 1.4, shade(copper, 0.35), shade(copper, -0.35));
            // A glint on the upper left: 3.6 to 5.2 radians runs from the left over towards the
            // top.
            cairo_arc(cr, 0, 22 + r, r * 0.72, 3.6, 5.2);
            stroke(cr, hex(0xF4D8B8), 1.2, 0.5);
        });
        cairo_restore(cr);
    }
    for (int k = 0; k < 7; ++k) {  // garlic
        double gx = 170 + std::sin(k * 1.3) * 3, gy = 180 + k * 9;
        ellipse(cr, gx, gy, 5.5, 4.8);
        inked(cr, Kind::Food, false, 0.7, [&] {
            wash(cr, gx - 5, 0, gx + 5, 0, hex(0xF6EEDC), hex(0xC8B898));
            cairo_move_to(cr, gx - 1, gy - 4);
            cairo_curve_to(cr, gx - 3, gy, gx - 2, gy + 3, gx - 1, gy + 4.5);
            stroke(cr, hex(0xA8946A), 0.6, 0.7);
        });
    }
    // A cuckoo clock and a framed picture of a cow between the window and the dresser.
    polygon(cr, {340, 60, 362, 42, 384, 60, 380, 100, 344, 100});
    inked(cr, Kind::Wood, false, 1.1, [&] {
        wash(cr, 340, 0, 384, 0, oak, walnut);
        grain(cr, rng, 340, 42, 44, 58, shade(walnut, -0.3));
    });
    circle(cr, 362, 76, 10);
    inked(cr, Kind::Paper, false, 0.8, [&] { wash(cr, 0, 66, 0, 86, hex(0xF6EEDA), hex(0xE0D0B0)); });
    cairo_move_to(cr, 362, 76);
    cairo_line_to(cr, 367, 71);
    cairo_move_to(cr, 362, 76);
    cairo_line_to(cr, 357, 79);
    ink(cr, 1, 0.4, kPaleInk);
    for (double wx : {352.0, 372.0}) {
        polygon(cr, {wx - 2.5, 118, wx + 2.5, 118, wx + 2, 132, wx - 2, 132});
        inked(cr, Kind::Metal, false, 0.7, [&] { wash(cr, 0, 0, 1, 0, ochre, ochre); });
    }
    round_rect(cr, 334, 150, 54, 44, 2);
    inked(cr, Kind::Wood, false, 1.2, [&] { wash(cr, 334, 150, 388, 194, hex(0xC89858), hex(0x8A5A30)); });
    rect(cr, 340, 156, 42, 32);
    cairo_save(cr);
    // The picture in the frame is cut to the opening, then the opening's edge is inked after the
    // restore.
    cairo_clip_preserve(cr);
    mark(cr, Kind::Plain, false);
    fill_linear(cr, 0, 156, 0, 188, hex(0xCFE0D8), hex(0x9AB878));
    ellipse(cr, 360, 176, 10, 6);
    fill(cr, hex(0xF4EEE4));
    circle(cr, 356, 175, 2.4);
    circle(cr, 364, 178, 2);
    fill(cr, hex(0x6A4A3A));
    cairo_restore(cr);
    rect(cr, 340, 156, 42, 32);
    ink(cr, 0.8, 0.4, kPaleInk);
    // Tiles behind the counter, each with a painted diamond.
    rect(cr, 0, 228, 392, 160);
    inked(cr, Kind::Stone, true, 0.9, [&] {
        wash(cr, 0, 0, 0, 1, hex(0xE2DCCE), hex(0xE2DCCE));
        for (double ty = 228; ty < 390; ty += 20)
            for (double tx = 0; tx < 392; tx += 20) {
                // Tiles of 18.4 on a grid of 20 leave joints of 1.6 in the ground colour. The wall
                // of tiles is a single object, so a number may lie across several of them.
                rect(cr, tx + 0.8, ty + 0.8, 18.4, 18.4);
                fill(cr, jitter(rng, hex(0xF2EEE2), 0.025));
                double mx = tx + 10, my = ty + 10;
                polygon(cr, {mx, my - 5, mx + 5, my, mx, my + 5, mx - 5, my});
                fill(cr, jitter(rng, delft, 0.05), 0.35);
                for (double qx : {tx + 1.5, tx + 18.5})
                    for (double qy : {ty + 1.5, ty + 18.5}) {
                        // An ornament sits in each corner of the tile, moved 1.2 inwards. If the
                        // corner is on the same side both ways, top left or bottom right, it is
                        // turned by 45 degrees, otherwise by -45, so that all four point at the
                        // middle.
                        ellipse(cr, qx + (qx < mx ? 1.2 : -1.2), qy + (qy < my ? 1.2 : -1.2), 1.8, 0.9,
                                (qx < mx) == (qy < my) ? 45 : -45);
                    }
                fill(cr, delft, 0.3);
            }
    });
    // The dresser at the right: plate racks above, drawers and doors below.
    rect(cr, 396, 18, 200, 370);
    inked(cr, Kind::Wood, true, 1.4, [&] {
        wash(cr, 396, 0, 596, 0, hex(0x8FAE9C), hex(0x6E8E7E));
        grain(cr, rng, 400, 30, 192, 350, hex(0x4E6E5E), false);
    });
    polygon(cr, {388, 8, 604, 8, 600, 22, 392, 22});
    inked(cr, Kind::Wood, false, 1.2, [&] { wash(cr, 0, 8, 0, 22, hex(0xA6C4B0), hex(0x6E8E7E)); });
    for (int s = 0; s < 3; ++s) {
        // Shelves at 110, 200 and 290.
        double sy = 110 + s * 90;
        for (double px = 414; px < 578; px += rng.uni(34, 40)) {  // plates standing on the shelf
            // The plate's radius decides its centre, so that small and large plates alike stand on
            // the shelf. The board is painted after them and covers their lowest edge.
            double r = rng.uni(13, 18), cy = sy - r - 1, t = rng.uni(-10, 10);
            ellipse(cr, px + r * 0.3, cy, r * 0.95, r, t);
            inked(cr, Kind::Plain, false, 0.9, [&] {
                wash(cr, px - r, cy - r, px + r, cy + r, hex(0xF8F4EA), hex(0xD8D0C0));
                for (int k = 0; k < 10; ++k) {
                    double a = k * M_PI / 5 + t;
                    circle(cr, px + r * 0.3 + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.8, 1.3);
                }
                fill(cr, delft, 0.8);
                flower(cr, px + r * 0.3, cy, r * 0.42, 5, delft, hex(0xF8F4EA), t * 7);
            });
        }
        rect(cr, 400, sy, 192, 6);
        inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, sy, 0, sy + 6, hex(0xA6C4B0), hex(0x5E7E6E)); });
        for (double cx = 410; cx < 585; cx += 34) {  // cups on hooks under the shelf
            // Under the lowest shelf there are no cups, since the spice drawers begin 10 units
            // below it. Leaving before the draws means that no random numbers are spent on them.
            if (s == 2) break;
            double cy = sy + 14 + rng.uni(-1, 1);
            Col cup = rng.pick(std::vector<Col>{rose, ochre, delft, hex(0xE8E0C8)});
            polygon(cr, {cx - 7, cy - 6, cx + 7, cy - 6, cx + 5, cy + 6, cx - 5, cy + 6});
            inked(cr, Kind::Plain, false, 0.8, [&] {
                wash(cr, cx - 7, 0, cx + 7, 0, shade(cup, 0.25), shade(cup, -0.2));
                dots(cr, rng, cx - 7, cy - 4, 14, 8, 4, 0.8, hex(0xF8F0E0), 0.8);
            });
            cairo_arc(cr, cx + 7, cy, 3.5, -M_PI / 2, M_PI / 2);
            ink(cr, 1, 0.4, kPaleInk);
        }
    }
    for (int k = 0; k < 2; ++k) {  // jugs on the top shelf ends
        double jx = k ? 566 : 412, jy = 290;
        cairo_move_to(cr, jx, jy - 30);
        cairo_curve_to(cr, jx - 6, jy - 18, jx - 8, jy - 2, jx + 2, jy);
        cairo_line_to(cr, jx + 18, jy);
        cairo_curve_to(cr, jx + 26, jy - 2, jx + 24, jy - 18, jx + 18, jy - 30);
        cairo_close_path(cr);
        inked(cr, Kind::Stone, false, 1, [&] {
            wash(cr, jx - 6, 0, jx + 26, 0, hex(0xF0E6D0), hex(0xC8B898));
            rect(cr, jx - 10, jy - 20, 40, 5);
            fill(cr, delft, 0.7);
        });
    }
    for (int row = 0; row < 3; ++row)  // spice drawers under the lowest shelf
        for (int k = 0; k < 5; ++k) {
            // Five drawers 34 wide every 37.6 fill the space from 404 to 588. Three rows of 26 end
            // at 374, above the counter.
            double dx = 404 + k * 37.6, dy = 300 + row * 26;
            round_rect(cr, dx, dy, 34, 22, 2);
            inked(cr, Kind::Wood, false, 0.9, [&] {
                wash(cr, dx, dy, dx + 34, dy + 22, hex(0xB8C8B0), hex(0x7E9A88));
                rect(cr, dx + 9, dy + 4, 16, 7);
                fill(cr, hex(0xF0E6CC), 0.8);
            });
            circle(cr, dx + 17, dy + 16, 2);
            fill(cr, hex(0xC8A860));
        }
    // The dresser's base: counter, drawers and panelled doors.
    rect(cr, 390, 382, 210, 10);
    inked(cr, Kind::Wood, false, 1.1, [&] { wash(cr, 0, 382, 0, 392, oak, walnut); });
    for (int k = 0; k < 2; ++k) {
        double dx = 402 + k * 98;
        round_rect(cr, dx, 398, 90, 26, 2);
        inked(cr, Kind::Wood, true, 1.1, [&] {
            wash(cr, dx, 0, dx + 90, 0, hex(0x9ABAA6), hex(0x6E8E7E));
            grain(cr, rng, dx, 398, 90, 26, hex(0x4E6E5E));
        });
        circle(cr, dx + 45, 411, 3);
        inked(cr, Kind::Metal, false, 0.7, [&] { wash(cr, 0, 408, 0, 414, hex(0xF0D890), hex(0xA88A3A)); });
    }
    rect(cr, 396, 390, 200, 136);
    inked(cr, Kind::Wood, false, 1.2, [&] { wash(cr, 0, 390, 0, 526, hex(0x7E9E8E), hex(0x5E7E6E)); });
    for (int k = 0; k < 2; ++k) {  // the base's doors
        double dx = 402 + k * 98;
        round_rect(cr, dx, 428, 90, 98, 3);
        inked(cr, Kind::Wood, true, 1.2, [&] {
            wash(cr, dx, 0, dx + 90, 0, hex(0x9ABAA6), hex(0x6E8E7E));
            grain(cr, rng, dx, 428, 90, 98, hex(0x4E6E5E), false);
            polygon(cr, {dx + 45, 438, dx + 78, 477, dx + 45, 516, dx + 12, 477});
            stroke(cr, hex(0x4E6E5E), 1.1, 0.5);
            tulips(cr, dx + 45, 480, 64, hex(0xC88A6A), hex(0x5E7A5A), 0.55);
        });
    }
    // The counter at the left and the range in the middle.
    rect(cr, 0, 384, 396, 12);
    inked(cr, Kind::Wood, false, 1.1, [&] {
        wash(cr, 0, 384, 0, 396, hex(0xD8B888), hex(0xA8804A));
        grain(cr, rng, 0, 384, 396, 12, hex(0x8A6038));
    });
    rect(cr, 0, 396, 396, 130);
    inked(cr, Kind::Wood, false, 1.2, [&] { wash(cr, 0, 0, 1, 0, hex(0x7E6040), hex(0x7E6040)); });
    for (int k = 0; k < 4; ++k) {  // cupboard doors with a panel and grain
        double dx = 6 + k * 98, dw = 88;
        if (k == 2) continue;  // the range stands there
        round_rect(cr, dx, 402, dw, 118, 3);
        inked(cr, Kind::Wood, true, 1.2, [&] {
            wash(cr, dx, 0, dx + dw, 0, hex(0xC89868), hex(0x9A6A40));
            grain(cr, rng, dx, 402, dw, 118, hex(0x6A4424), false);
            round_rect(cr, dx + 9, 414, dw - 18, 94, 6);
            stroke(cr, hex(0x6A4424), 1.1, 0.6);
            tulips(cr, dx + dw / 2, 466, 70, k == 1 ? hex(0x6E8AB0) : hex(0xC8705A), hex(0x6E7A4A), 0.5);
        });
        // Doors with an odd k have their knob on the left, the others on the right.
        circle(cr, dx + (k % 2 ? 10 : dw - 10), 460, 2.6);
        fill(cr, hex(0xE8D098));
    }
    round_rect(cr, 200, 286, 102, 240, 4);
    inked(cr, Kind::Metal, true, 1.4, [&] {
        wash(cr, 200, 0, 302, 0, hex(0x6E8E86), hex(0x3E5A56));
        round_rect(cr, 210, 402, 82, 60, 4);
        fill_linear(cr, 0, 402, 0, 462, hex(0x4E6A64), hex(0x2E4440));
        round_rect(cr, 210, 470, 82, 44, 4);
        fill_linear(cr, 0, 470, 0, 514, hex(0x4E6A64), hex(0x2E4440));
        rect(cr, 222, 412, 58, 3);
        rect(cr, 222, 478, 58, 3);
        fill(cr, hex(0xD8C8A0));
    });
    rect(cr, 210, 298, 82, 4);  // utensils hung slanting from a rail over the range
    inked(cr, Kind::Metal, false, 0.8, [&] { wash(cr, 0, 298, 0, 302, hex(0xD8C8A0), hex(0x8A7A50)); });
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 222 + k * 19, 302);
        // Even ones swing one way and odd ones the other, by 0.25 to 0.45 radians, about the point
        // where they hang from the rail.
        cairo_rotate(cr, (k % 2 ? -1 : 1) * rng.uni(0.25, 0.45));
        round_rect(cr, -1.6, 0, 3.2, 34, 1.6);
        inked(cr, Kind::Metal, false, 0.7, [&] { wash(cr, -2, 0, 2, 0, hex(0xE0DCD4), hex(0x8A8680)); });
        if (k == 0 || k == 2)
            ellipse(cr, 0, 40, 6, 7.5);  // ladles
        else
            round_rect(cr, -5.5, 33, 11, 15, 2);  // a spatula, a slice
        inked(cr, Kind::Metal, false, 0.8, [&] { wash(cr, -6, 0, 6, 0, hex(0xEAE6DE), hex(0x9A968E)); });
        cairo_restore(cr);
    }
    cairo_move_to(cr, 228, 410);  // a tea towel over the oven's rail
    cairo_line_to(cr, 262, 410);
    cairo_line_to(cr, 266, 452);
    cairo_curve_to(cr, 254, 456, 240, 450, 226, 454);
    cairo_close_path(cr);
    inked(cr, Kind::Fabric, false, 1, [&] {
        wash(cr, 0, 0, 1, 0, hex(0xF2E8D4), hex(0xF2E8D4));
        // Level and upright stripes are collected in one path and filled once, so the crossings
        // come out no darker than the stripes.
        for (double k = 413; k < 456; k += 8) {
            rect(cr, 220, k, 50, 3);
        }
        for (double k = 230; k < 266; k += 8) rect(cr, k, 408, 3, 50);
        fill(cr, hex(0xB8584A), 0.4);
    });
    for (int k = 0; k < 4; ++k) {
        circle(cr, 214 + k * 25, 392, 3.5);
        inked(cr, Kind::Plain, false, 0.7, [&] { wash(cr, 0, 388, 0, 396, hex(0xF4E8C8), hex(0xA89870)); });
    }
    // A stew pot with steam, a kettle and a pan on the range.
    round_rect(cr, 206, 238, 48, 44, 5);
    inked(cr, Kind::Metal, false, 1.2, [&] {
        wash(cr, 206, 0, 254, 0, hex(0xD0704A), hex(0x8A3A22));
        dots(cr, rng, 206, 250, 48, 30, 7, 1, hex(0xF0C8A0), 0.5);
    });
    rect(cr, 200, 232, 60, 7);
    inked(cr, Kind::Metal, false, 0.9, [&] { wash(cr, 0, 232, 0, 239, hex(0xA04A30), hex(0x6A2A1A)); });
    for (int k = 0; k < 3; ++k) {
        // Three wavy lines of steam rising from the pot; they are stroked together at less than
        // half strength.
        cairo_move_to(cr, 216 + k * 14, 226);
        cairo_curve_to(cr, 208 + k * 14, 212, 226 + k * 14, 204, 216 + k * 14, 190);
    }
    stroke(cr, hex(0xFFFFFF), 2.2, 0.45);
    ellipse(cr, 282, 266, 17, 17);
    inked(cr, Kind::Metal, false, 1.1, [&] { wash(cr, 266, 250, 298, 282, hex(0xE8D8A0), hex(0xA88A3A)); });
    cairo_arc(cr, 282, 254, 12, M_PI * 1.1, M_PI * 1.9);
    ink(cr, 1.6, 0.4, kPaleInk);
    polygon(cr, {296, 266, 310, 252, 312, 256, 298, 272});
    inked(cr, Kind::Metal, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0xC8A850), hex(0xC8A850)); });
    // On the counter: a bread board with a loaf, an egg basket, a mixing bowl and vegetables.
    round_rect(cr, 14, 372, 84, 12, 4);
    inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, 372, 0, 384, hex(0xD8A868), hex(0x9A6A38)); });
    ellipse(cr, 54, 356, 36, 18);
    inked(cr, Kind::Food, true, 1.2, [&] {
        wash(cr, 30, 338, 70, 374, hex(0xF0C880), hex(0xA8642A));
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, 30 + k * 11, 344);
            cairo_curve_to(cr, 34 + k * 11, 350, 36 + k * 11, 356, 40 + k * 11, 360);
        }
        stroke(cr, hex(0xF8E4B0), 1.4, 0.8);
        noise_specks(cr, rng, 20, 340, 70, 30, 50, 0.8, hex(0x7A4A20), 0.5);
    });
    basket(cr, rng, 110, 360, 50, 24, hex(0xC89A5A));
    for (int k = 0; k < 4; ++k) {
        ellipse(cr, 120 + k * 10, 356 + (k % 2) * 2, 5, 6.5, rng.uni(-20, 20));
        inked(cr, Kind::Plain, false, 0.7, [&] { wash(cr, 0, 350, 0, 362, hex(0xF6ECDA), hex(0xD8B890)); });
    }
    cairo_move_to(cr, 310, 350);
    cairo_curve_to(cr, 312, 384, 378, 384, 380, 350);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, true, 1.2, [&] {
        wash(cr, 310, 0, 380, 0, hex(0xE8C89A), hex(0xA87A50));
        rect(cr, 308, 356, 80, 4);
        fill(cr, hex(0xF4EAD8), 0.8);
    });
    // The handle is drawn over the bowl's rim, and the loops at its lower end follow as four
    // ellipses, each a little wider than the last.
    cairo_move_to(cr, 350, 352);
    cairo_line_to(cr, 378, 318);
    ink(cr, 1.6, 0.4, kPaleInk);
    for (int k = 0; k < 4; ++k) {  // the whisk's loops
        ellipse(cr, 342 - k * 0.6, 354 - k * 0.6, 5 + k, 9, 40);
    }
    stroke(cr, hex(0x9A9A9A), 0.6, 0.8);
    for (int k = 0; k < 5; ++k) {  // carrots lying with their tops
        // Each carrot lies 6 to the right of the last and 2.5 higher, and is painted over it, so
        // the bunch looks piled.
        double cx = 166 + k * 6, cy = 380 - k * 2.5;
        polygon(cr, {cx, cy - 2.5, cx + 26, cy - 1, cx, cy + 2.5});
        inked(cr, Kind::Food, false, 0.7, [&] { wash(cr, 0, cy - 3, 0, cy + 3, hex(0xF0A050), hex(0xC8642A)); });
        for (int j = 0; j < 3; ++j) {
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx - 9, cy - 4 + j * 3);
        }
        stroke(cr, hex(0x5E8A3A), 1, 0.9);
    }
    // The floor: stone flags.
    rect(cr, 0, 526, kSide, 74);
    inked(cr, Kind::Stone, true, 0.9, [&] {
        wash(cr, 0, 526, 0, 600, hex(0xB8A890), hex(0x8A7A66));
        // Four rows of 19 cover the 74 units of floor. A flag's width is drawn separately from the
        // step to the next one, so flags overlap now and then or leave a wide joint.
        for (int row = 0; row < 4; ++row)
            for (double x = -rng.uni(0, 30); x < kSide; x += rng.uni(38, 60)) {
                double y = 527 + row * 19, w = rng.uni(34, 56);
                round_rect(cr, x + 1, y + 1, w - 2, 17, 3);
                fill_linear(cr, 0, y, 0, y + 19, jitter(rng, hex(0xCCBEA6), 0.04), jitter(rng, hex(0xA8987E), 0.04));
                round_rect(cr, x + 1, y + 1, w - 2, 17, 3);
                ink(cr, 0.7, 0.5, kPaleInk);
            }
    });
    // A rag rug, a sack of potatoes and a sleeping cat by the dresser.
    round_rect(cr, 380, 540, 210, 54, 14);
    inked(cr, Kind::Fabric, true, 1.2, [&] {
        wash(cr, 0, 0, 1, 0, hex(0xB07A5E), hex(0xB07A5E));
        std::vector<Col> rags = {hex(0xC8A070), hex(0x8A9A88), hex(0xD8C8A8), hex(0x9A6050), hex(0x8088A0)};
        // Rags are short ellipses in rows 6 apart, tilted by up to 25 degrees. The rug beneath has
        // a flat colour that shows between them.
        for (double y = 540; y < 596; y += 6)
            for (double x = 380 + rng.uni(-8, 0); x < 592; x += rng.uni(8, 16)) {
                ellipse(cr, x, y + 3, rng.uni(4, 7), 2.4, rng.uni(-25, 25));
                fill(cr, rng.pick(rags), 0.6);
            }
    });
    cairo_move_to(cr, 420, 520);
    cairo_curve_to(cr, 414, 490, 430, 466, 450, 462);
    cairo_curve_to(cr, 472, 466, 486, 490, 480, 520);
    cairo_close_path(cr);
    inked(cr, Kind::Fabric, true, 1.2, [&] {
        wash(cr, 414, 0, 486, 0, hex(0xD8C498), hex(0xA08A60));
        for (int k = 0; k < 40; ++k) {
            double sx = rng.uni(414, 486), sy = rng.uni(466, 520);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + 3, sy + 2);
        }
        stroke(cr, hex(0x7A6440), 0.6, 0.6);
        rect(cr, 420, 486, 60, 9);
        fill(cr, hex(0x9A4A3A), 0.45);
    });
    for (int k = 0; k < 6; ++k) {
        double px = 414 + k * 12 + rng.uni(-2, 2), py = 522 + (k % 2) * 5;
        blob(cr, rng, px, py, 6, 4.5, 0.2, 6);
        inked(cr, Kind::Food, false, 0.7,
              [&] { wash(cr, px - 6, py - 5, px + 6, py + 5, hex(0xD8B078), hex(0x9A7040)); });
    }
    // The cat is one closed curve for body and head. The two ears are painted after it, so that
    // they overlap the head.
    cairo_move_to(cr, 500, 552);
    cairo_curve_to(cr, 500, 530, 530, 524, 552, 530);
    cairo_curve_to(cr, 568, 522, 580, 528, 578, 540);
    cairo_curve_to(cr, 582, 552, 560, 558, 540, 556);
    cairo_close_path(cr);
    inked(cr, Kind::Plain, false, 1.1, [&] {
        wash(cr, 500, 0, 580, 0, hex(0xE0A060), hex(0xB0703A));
        for (int k = 0; k < 6; ++k) {
            cairo_move_to(cr, 510 + k * 8, 530 + std::abs(k - 3) * 0.6);
            cairo_line_to(cr, 514 + k * 8, 540);
        }
        stroke(cr, hex(0x8A4A22), 1.4, 0.6);
    });
    polygon(cr, {566, 527, 570, 519, 573, 528});
    polygon(cr, {574, 529, 580, 522, 580, 532});
    inked(cr, Kind::Plain, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0xC8803E), hex(0xC8803E)); });
    // The table in front: a printed cloth with a lace hem, and tea laid on it.
    cairo_move_to(cr, 10, 478);
    cairo_line_to(cr, 372, 478);
    cairo_line_to(cr, 380, 590);
    cairo_curve_to(cr, 340, 598, 60, 598, 4, 590);
    cairo_close_path(cr);
    inked(cr, Kind::Fabric, true, 1.3, [&] {
        wash(cr, 0, 478, 0, 600, hex(0xF2E8D4), hex(0xD8C8AA));
        // The threads lean by 36 on their way down, hence the start at -20. At a strength of 0.06
        // they are barely there, which leaves a number on the cloth readable.
        for (double x = -20; x < 400; x += 16) {  // a faint plaid of slanted threads
            cairo_move_to(cr, x, 478);
            cairo_line_to(cr, x + 36, 600);
        }
        stroke(cr, hex(0xB8644A), 1.1, 0.06);
        sprigs(cr, rng, 4, 480, 380, 118, 20, hex(0xB85A4A), hex(0x6E8A5A), 0.3);
        cairo_move_to(cr, 4, 572);
        // Going backwards from pi to 0 passes through the lowest point, so the scallops hang down.
        // Each arc ends 10 further right, where the next begins, so the lace is one unbroken line.
        for (double x = 4; x < 384; x += 10) cairo_arc_negative(cr, x + 5, 572, 5, M_PI, 0);
        stroke(cr, hex(0xFFFFFF), 1.2, 0.6);
    });
    // Teapot and cups.
    cairo_move_to(cr, 84, 530);
    cairo_curve_to(cr, 60, 530, 60, 490, 90, 488);
    cairo_line_to(cr, 110, 488);
    cairo_curve_to(cr, 140, 490, 140, 530, 116, 530);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, true, 1.3, [&] {
        wash(cr, 62, 0, 138, 0, hex(0x8AA8C8), hex(0x4E6A94));
        sprigs(cr, rng, 62, 488, 76, 42, 12, hex(0xF4EADA), hex(0xC8D8E8));
    });
    polygon(cr, {136, 504, 156, 486, 159, 490, 138, 516});
    inked(cr, Kind::Stone, false, 1, [&] { wash(cr, 0, 0, 1, 0, hex(0x6E8AB0), hex(0x6E8AB0)); });
    // The left half of a circle, for the handle on the side away from the spout.
    cairo_arc(cr, 66, 508, 10, M_PI * 0.5, M_PI * 1.5);
    ink(cr, 2, 0.4, kPaleInk);
    ellipse(cr, 100, 487, 14, 4);
    inked(cr, Kind::Stone, false, 1, [&] { wash(cr, 0, 0, 1, 0, hex(0x6E8AB0), hex(0x6E8AB0)); });
    // Two cups from the same numbers, shifted by cx; the band is rose on one and blue on the
    // other.
    for (int c = 0; c < 2; ++c) {
        double cx = c ? 330 : 170, cy = 560;
        ellipse(cr, cx, cy + 3, 20, 6);
        inked(cr, Kind::Plain, false, 0.9, [&] { wash(cr, 0, cy - 3, 0, cy + 9, hex(0xFAF4E8), hex(0xD8CCB8)); });
        polygon(cr, {cx - 11, cy - 16, cx + 11, cy - 16, cx + 8, cy + 2, cx - 8, cy + 2});
        inked(cr, Kind::Plain, false, 0.9, [&] {
            wash(cr, cx - 11, 0, cx + 11, 0, hex(0xFAF4E8), hex(0xD0C4AC));
            rect(cr, cx - 12, cy - 12, 24, 3);
            fill(cr, c ? rose : delft, 0.8);
        });
        cairo_arc(cr, cx + 11, cy - 8, 4, -M_PI / 2, M_PI / 2);
        ink(cr, 1.1, 0.4, kPaleInk);
    }
    // A plate of biscuits, a jam jar, a rolling pin and spoons.
    ellipse(cr, 38, 516, 24, 8);
    inked(cr, Kind::Plain, false, 0.9, [&] { wash(cr, 0, 508, 0, 524, hex(0xFAF4E8), hex(0xD8CCB8)); });
    for (int k = 0; k < 5; ++k) {
        double bx = 24 + k * 7, by = 512 - (k % 2) * 3;
        ellipse(cr, bx, by, 6, 3.2, rng.uni(-15, 15));
        inked(cr, Kind::Food, false, 0.7, [&] {
            wash(cr, 0, by - 3, 0, by + 3, hex(0xE8C078), hex(0xB8803A));
            circle(cr, bx, by, 0.8);
            fill(cr, hex(0x7A4A22));
        });
    }
    round_rect(cr, 348, 500, 20, 24, 4);
    inked(cr, Kind::Food, false, 0.9, [&] {
        wash(cr, 348, 0, 368, 0, hex(0xC8485A), hex(0x7A1E2E));
        rect(cr, 349, 508, 18, 8);
        fill(cr, hex(0xF2E6CC));
    });
    ellipse(cr, 358, 499, 11, 4);
    inked(cr, Kind::Fabric, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0xE8D8B0), hex(0xE8D8B0)); });
    cairo_save(cr);
    // The pin is drawn around its own middle and turned with its two handles, which join the
    // roller at -26 and 26.
    cairo_translate(cr, 60, 578);
    cairo_rotate(cr, -0.22);
    round_rect(cr, -26, -5, 52, 10, 5);
    inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, -5, 0, 5, hex(0xE0B880), hex(0xA8804A)); });
    for (double ex : {-36.0, 26.0}) {
        round_rect(cr, ex, -2.5, 10, 5, 2.5);
        inked(cr, Kind::Wood, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0xA8804A), hex(0xA8804A)); });
    }
    cairo_restore(cr);
    for (int k = 0; k < 2; ++k) {
        double sx = k ? 138 : 300, sy = k ? 548 : 574, a = k ? 0.5 : -0.35;
        cairo_move_to(cr, sx, sy);
        // The handle points along the angle a and the bowl sits 3 units the other way, so both
        // turn together. The angle is in radians and is converted for ellipse.
        cairo_line_to(cr, sx + std::cos(a) * 20, sy + std::sin(a) * 20);
        ink(cr, 1.4, 0.4, kPaleInk);
        ellipse(cr, sx - std::cos(a) * 3, sy - std::sin(a) * 3, 4, 2.6, a * 180 / M_PI);
        inked(cr, Kind::Metal, false, 0.7, [&] { wash(cr, 0, sy - 3, 0, sy + 3, hex(0xE8E4DA), hex(0xA8A49A)); });
    }
    // A pie with a lattice crust.
    ellipse(cr, 250, 540, 46, 16);
    inked(cr, Kind::Food, true, 1.2, [&] {
        wash(cr, 0, 524, 0, 556, hex(0xE8B870), hex(0xA8682E));
        // Two sets of strips that lean 14 units to either side cross to form the lattice. They
        // start and end beyond the pie, and the clip trims them.
        for (double k = -60; k < 60; k += 11) {
            cairo_move_to(cr, 250 + k - 14, 526);
            cairo_line_to(cr, 250 + k + 14, 556);
            cairo_move_to(cr, 250 + k + 14, 526);
            cairo_line_to(cr, 250 + k - 14, 556);
        }
        stroke(cr, hex(0xF4D8A0), 3, 0.9);
        for (int k = 0; k < 14; ++k) circle(cr, rng.uni(210, 290), rng.uni(530, 552), 1.5);
        fill(cr, hex(0x8A2A3A), 0.7);
    });
    // A bowl of fruit and a jug of flowers.
    for (int k = 0; k < 7; ++k) {
        // Integer division makes two rows: k from 0 to 3 lie at 190, 204, 218 and 232, and k from
        // 4 to 6 sit half a step further right and 10 higher. The bowl painted next hides the
        // lower part of the bottom row.
        double fx = 190 + (k % 4) * 14 + (k / 4) * 7, fy = 494 - (k / 4) * 10, r = rng.uni(7, 9);
        circle(cr, fx, fy, r);
        Col f = rng.pick(std::vector<Col>{hex(0xC8483A), hex(0xD8B848), hex(0x8AA848), hex(0xE88A3A)});
        inked(cr, Kind::Food, false, 0.9,
              [&] { wash(cr, fx - r, fy - r, fx + r, fy + r, shade(f, 0.35), shade(f, -0.3)); });
    }
    cairo_move_to(cr, 178, 496);
    cairo_curve_to(cr, 180, 524, 262, 524, 264, 496);
    cairo_close_path(cr);
    inked(cr, Kind::Wood, false, 1.1, [&] {
        wash(cr, 178, 0, 264, 0, hex(0xD8A868), hex(0x8A5A30));
        grain(cr, rng, 178, 496, 86, 24, hex(0x6A4424));
    });
    cairo_move_to(cr, 300, 528);
    cairo_curve_to(cr, 290, 512, 296, 498, 302, 492);
    cairo_line_to(cr, 324, 492);
    cairo_curve_to(cr, 330, 498, 336, 512, 326, 528);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, false, 1.1, [&] {
        wash(cr, 290, 0, 336, 0, hex(0xE8DCC0), hex(0xB8A888));
        rect(cr, 290, 506, 50, 5);
        fill(cr, hex(0x8A6E9A), 0.6);
    });
    bouquet(cr, rng, 313, 494, 11, 1.0, 14, 30, 1);
}

// ---- pieces of the sea floor -------------------------------------------------------------

// Saves the drawing state and moves the origin to (x, y), turned by `rot` and scaled by `s`;
// the caller restores it.
void place(cairo_t* cr, double x, double y, double rot, double s = 1) {
    // Moving first, then turning, then scaling makes both act about (x, y). `rot` is in radians
    // and turns clockwise on screen. Line widths are scaled by s as well, so callers that want the
    // usual thickness divide their widths by s.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_scale(cr, s, s);
}

// A reef wall rising from the floor between x0 and x1 to `top`: ledges, strata, holes and
// sponges on it, inked.
void reef_wall(cairo_t* cr, Rng& rng, double x0, double x1, double top, Col c, bool left) {
    std::vector<double> xy;
    // `edge` is the side of the wall that faces the open water, and `out` points from there
    // towards the near edge of the picture. With them one loop serves both walls.
    double edge = left ? x1 : x0, out = left ? -1 : 1;
    // The back of the wall lies 5 units beyond its outer side and its foot at 610, below the
    // picture, so that no ink shows along those edges.
    xy.insert(xy.end(), {left ? x0 - 5 : x1 + 5, 610, left ? x0 - 5 : x1 + 5, top});
    for (double y = top; y < 610; y += rng.uni(26, 44)) {
        // The edge steps back by up to 45 percent of the width and a further twentieth of the
        // depth. The second point of each pair lies 4 to 14 nearer the open water and lower down,
        // which makes the ledge jut out.
        double e = edge + out * rng.uni(0, (x1 - x0) * 0.45) - out * (y - top) * -0.05;
        xy.insert(xy.end(), {e, y, e - out * rng.uni(4, 14), y + rng.uni(6, 14)});
    }
    xy.insert(xy.end(), {edge - out * 10, 610});
    polygon(cr, xy);
    inked(cr, Kind::Stone, true, 1.2, [&] {
        wash(cr, 0, top, 0, 600, shade(c, 0.18), shade(c, -0.3));
        for (double y = top + 8; y < 600; y += rng.uni(9, 16)) {  // strata, short and tilted
            // The strata start anywhere across the wall and run past it; the clip ends them at the
            // ledges.
            double x = rng.uni(x0 - 10, x1);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 10, y - 2, x + 20, y + 3, x + rng.uni(26, 46), y + rng.uni(-3, 5));
        }
        stroke(cr, shade(c, -0.45), 0.8, 0.55);
        // The number of holes and sponges follows the area: a wall 106 wide and 480 high gets
        // int(195.7) = 195.
        for (int i = 0; i < static_cast<int>((x1 - x0) * (600 - top) / 260); ++i) {
            double x = rng.uni(x0, x1), y = rng.uni(top, 600), r = rng.uni(1.5, 4);
            if (rng.chance(0.55)) {  // a hole in the rock
                ellipse(cr, x, y, r * 1.4, r * 0.8, rng.uni(-20, 20));
                fill(cr, shade(c, -0.55), 0.7);
            } else {  // a sponge or a crust of coral
                blob(cr, rng, x, y, r * 1.6, r * 1.2, 0.3, 7);
                fill(cr,
                     jitter(rng, rng.pick(std::vector<Col>{hex(0xD89A5A), hex(0xC87A8A), hex(0xA8B06A), hex(0xE8C07A)}),
                            0.06),
                     0.85);
            }
        }
        noise_specks(cr, rng, x0 - 10, top, x1 - x0 + 20, 600 - top, static_cast<int>((x1 - x0) * 4), 1.0,
                     shade(c, -0.5), 0.45);
    });
}

// A stalk of kelp leaning with the current, its blades alternating along it.
void kelp(cairo_t* cr, Rng& rng, double x, double base, double h, Col c) {
    double lean = rng.uni(-0.35, 0.35), ph = rng.uni(0, 6);
    // Gives the point at height t, from 0 at the foot to 1 at the top. The stalk and the blades
    // both use it, so the blades stay attached however the stalk leans and waves. The sine swings
    // it by up to 8 units.
    auto at = [&](double t, double& px, double& py) {
        py = base - h * t;
        px = x + lean * h * t + std::sin(ph + t * 5) * 8;
    };
    double px, py;
    at(0, px, py);
    cairo_move_to(cr, px, py);
    for (int k = 1; k <= 16; ++k) {
        at(k / 16.0, px, py);
        cairo_line_to(cr, px, py);
    }
    ink(cr, 1.6, 0.8, kPaleInk);
    // Blades begin a little above the foot and change sides with each step.
    for (int k = 2; k < 16; ++k) {
        at(k / 16.0, px, py);
        double side = k % 2 ? 1 : -1, l = rng.uni(10, 18);
        cairo_move_to(cr, px, py);
        cairo_curve_to(cr, px + side * l * 0.5, py - l * 0.6, px + side * l, py - l * 0.2, px + side * l * 1.1,
                       py + l * 0.3);
        cairo_curve_to(cr, px + side * l * 0.6, py + l * 0.2, px + side * l * 0.2, py + l * 0.1, px, py);
        cairo_close_path(cr);
        inked(cr, Kind::Foliage, false, jitter(rng, c, 0.06), 0.8);
    }
}

// A sea turtle swimming, its shell of plates; only the shell may hold a number.
void turtle(cairo_t* cr, Rng& rng, double x, double y, double s, double rot) {
    place(cr, x, y, rot, s);
    const Col skin = hex(0x8AA86A);
    // The flippers are painted before the shell, which covers their roots. The third value is an
    // angle in radians, used for the offset and, in degrees, for the tilt.
    for (auto [fx, fy, a] : std::vector<std::tuple<double, double, double>>{
             {12, -14, -0.7}, {12, 14, 0.7}, {-14, -11, -2.4}, {-14, 11, 2.4}}) {
        ellipse(cr, fx + std::cos(a) * 6, fy + std::sin(a) * 4, 9, 3.6, a * 180 / M_PI);
        inked(cr, Kind::Foliage, false, skin, 0.8);
    }
    ellipse(cr, 27, 0, 8, 6);
    inked(cr, Kind::Foliage, false, skin, 0.8);
    circle(cr, 30, -2, 1.1);
    fill(cr, hex(0x2A2018));
    ellipse(cr, 0, 0, 24, 17);
    inked(cr, Kind::Stone, true, 1.1, [&] {
        rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
        fill_radial(cr, -4, -5, 28, hex(0xB8964A), hex(0x6A5226));
        for (int i = 0; i < 3; ++i) {  // the plates
            // Three pairs of six-sided plates, 10 apart, mirrored above and below the middle line.
            // They are stroked inside the shell's clip.
            polygon(cr, {-14.0 + i * 10, -5, -9.0 + i * 10, -10, -1.0 + i * 10, -10, 3.0 + i * 10, -5, -1.0 + i * 10, 0,
                         -9.0 + i * 10, 0});
            polygon(cr, {-14.0 + i * 10, 5, -9.0 + i * 10, 0, -1.0 + i * 10, 0, 3.0 + i * 10, 5, -1.0 + i * 10, 10,
                         -9.0 + i * 10, 10});
        }
        stroke(cr, hex(0x4A3418), 0.8, 0.7);
        noise_specks(cr, rng, -24, -17, 48, 34, 40, 0.9, hex(0xE8D09A), 0.4);
    });
    cairo_restore(cr);
}

// A ray gliding by: wide wings with spots, a thin tail.
void ray(cairo_t* cr, Rng& rng, double x, double y, double s) {
    // The tail goes first so that the body hides where it begins.
    cairo_move_to(cr, x + 30 * s, y + 6 * s);
    cairo_curve_to(cr, x + 60 * s, y + 20 * s, x + 90 * s, y + 34 * s, x + 110 * s, y + 44 * s);
    ink(cr, 1.0, 0.6, kPaleInk);
    cairo_move_to(cr, x - 30 * s, y);
    cairo_curve_to(cr, x - 10 * s, y - 14 * s, x + 10 * s, y - 26 * s, x + 30 * s, y - 34 * s);
    cairo_curve_to(cr, x + 22 * s, y - 14 * s, x + 30 * s, y - 2 * s, x + 34 * s, y + 6 * s);
    cairo_curve_to(cr, x + 18 * s, y + 12 * s, x + 6 * s, y + 24 * s, x + 4 * s, y + 40 * s);
    cairo_curve_to(cr, x - 6 * s, y + 22 * s, x - 18 * s, y + 8 * s, x - 30 * s, y);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, true, 1.1, [&] {
        wash(cr, x - 30 * s, y - 30 * s, x + 30 * s, y + 30 * s, hex(0x5A6A8A), hex(0x2E3A58));
        for (int i = 0; i < 26; ++i) {
            circle(cr, x + rng.uni(-26, 30) * s, y + rng.uni(-30, 36) * s, rng.uni(0.8, 2.2) * s);
            fill(cr, hex(0xC8D4E0), 0.55);
        }
    });
}

// Something small on the floor, too busy to hold a number: an anemone, an urchin, a scallop
// or a crab.
void floor_creature(cairo_t* cr, Rng& rng, double x, double y, double s) {
    // Each kind paints itself around (x, y) in multiples of s. The values without a case of their
    // own give the crab.
    switch (rng.range(0, 3)) {
        case 0: {  // an anemone: a fan of tentacles on a foot
            Col c = rng.pick(std::vector<Col>{hex(0xE88A9A), hex(0xF0B060), hex(0xB88AD0), hex(0x8AD0B0)});
            for (int k = 0; k < 9; ++k) {
                // Nine tentacles spread evenly over the upper half, from 190 to 350 degrees;
                // adding 0.5 to k keeps the fan even on both sides.
                double a = M_PI + (k + 0.5) * M_PI / 9;
                cairo_move_to(cr, x, y - 3 * s);
                cairo_curve_to(cr, x + std::cos(a) * 5 * s, y - 3 * s + std::sin(a) * 8 * s, x + std::cos(a) * 9 * s,
                               y - 3 * s + std::sin(a) * 9 * s, x + std::cos(a) * 11 * s,
                               y - 3 * s + std::sin(a) * 12 * s);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            stroke(cr, c, 1.6 * s, 0.95);
            // Back to the plain cap, which the rest of the scene expects; the cap was changed
            // without a save.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            ellipse(cr, x, y, 5 * s, 4 * s);
            inked(cr, Kind::Foliage, false, shade(c, -0.2), 0.8);
            break;
        }
        case 1: {  // an urchin
            for (int k = 0; k < 16; ++k) {
                double a = k * M_PI / 8 + rng.uni(-0.1, 0.1);
                // The spines begin inside the body, 3 s from the centre, and the disc of 4.5 s
                // painted afterwards covers their roots.
                cairo_move_to(cr, x + std::cos(a) * 3 * s, y + std::sin(a) * 3 * s);
                cairo_line_to(cr, x + std::cos(a) * 9 * s, y + std::sin(a) * 8 * s);
            }
            stroke(cr, hex(0x4A2A4A), 0.8, 0.9);
            circle(cr, x, y, 4.5 * s);
            inked(cr, Kind::Stone, false, hex(0x6A3A6A), 0.8);
            break;
        }
        case 2: {  // a scallop, its ribs fanning out
            Col c = rng.pick(std::vector<Col>{hex(0xF0C8A8), hex(0xE8A878), hex(0xF8E0C0)});
            cairo_move_to(cr, x, y + 4 * s);
            cairo_curve_to(cr, x - 12 * s, y, x - 10 * s, y - 10 * s, x, y - 10 * s);
            cairo_curve_to(cr, x + 10 * s, y - 10 * s, x + 12 * s, y, x, y + 4 * s);
            cairo_close_path(cr);
            inked(cr, Kind::Stone, false, 0.8, [&] {
                wash(cr, 0, y - 10 * s, 0, y + 4 * s, shade(c, 0.15), shade(c, -0.2));
                for (int k = -3; k <= 3; ++k) {
                    cairo_move_to(cr, x, y + 4 * s);
                    // The ribs spread from the hinge to the full height and partly miss the shell;
                    // the clip ends them at its edge.
                    cairo_line_to(cr, x + k * 3.2 * s, y - 10 * s);
                }
                stroke(cr, shade(c, -0.45), 0.6, 0.7);
            });
            break;
        }
        default: {  // a crab, claws up
            Col c = rng.pick(std::vector<Col>{hex(0xD8583A), hex(0xE8803A)});
            // One side is drawn with side = -1 and the other with 1, so legs and claws mirror each
            // other. The body comes last and hides where they join.
            for (int side = -1; side <= 1; side += 2) {
                for (int k = 0; k < 3; ++k) {
                    cairo_move_to(cr, x + side * 4 * s, y + (k - 1) * 1.5 * s);
                    cairo_line_to(cr, x + side * (9 + k) * s, y + (k - 1) * 2 * s + 2 * s);
                    cairo_line_to(cr, x + side * (11 + k) * s, y + (k + 2) * 2 * s);
                }
                stroke(cr, shade(c, -0.3), 0.8, 0.9);
                ellipse(cr, x + side * 8 * s, y - 7 * s, 3 * s, 2.2 * s, side * 30);
                inked(cr, Kind::Stone, false, c, 0.7);
            }
            ellipse(cr, x, y, 7 * s, 4.5 * s);
            inked(cr, Kind::Stone, false, c, 0.8);
            break;
        }
    }
}

// A clay jar lying on the floor, banded and chipped.
void amphora(cairo_t* cr, Rng& rng, double x, double y, double s, double rot) {
    place(cr, x, y, rot, s);
    cairo_move_to(cr, -3, -20);
    cairo_line_to(cr, 3, -20);
    cairo_curve_to(cr, 3, -14, 12, -12, 12, 0);
    cairo_curve_to(cr, 12, 10, 5, 16, 0, 20);
    cairo_curve_to(cr, -5, 16, -12, 10, -12, 0);
    cairo_curve_to(cr, -12, -12, -3, -14, -3, -20);
    cairo_close_path(cr);
    const Col clay = jitter(rng, hex(0xC07A4A), 0.06);
    // The ink is divided by s because place has scaled the space; the line comes out one unit wide
    // at any size.
    inked(cr, Kind::Stone, true, 1.0 / s, [&] {
        wash(cr, -12, 0, 12, 0, shade(clay, 0.2), shade(clay, -0.35));
        for (double by : {-8.0, 4.0}) {
            rect(cr, -14, by, 28, 2.5);
            fill(cr, shade(clay, -0.4), 0.7);
        }
        for (double zx = -12; zx < 12; zx += 4) {
            cairo_move_to(cr, zx, -2);
            cairo_line_to(cr, zx + 2, 1);
            cairo_line_to(cr, zx + 4, -2);
        }
        stroke(cr, shade(clay, -0.45), 0.6 / s, 0.8);
        noise_specks(cr, rng, -12, -20, 24, 40, 30, 0.8, hex(0x6A8A5A), 0.5);
    });
    for (int side = -1; side <= 1; side += 2) {  // handles
        cairo_move_to(cr, side * 3, -17);
        cairo_curve_to(cr, side * 9, -19, side * 10, -12, side * 8, -9);
        ink(cr, 1.6 / s, 0.8, kPaleInk);
    }
    cairo_restore(cr);
}

// A fallen column lying along the floor, fluted and broken at its end.
void fallen_column(cairo_t* cr, Rng& rng, double x, double y, double len, double r, double rot) {
    place(cr, x, y, rot);
    // The far end is uneven, with corners at len + 4, len - 3 and len + 2, which makes the shaft
    // look broken off.
    polygon(cr, {0, -r, len, -r, len + 4, -r * 0.3, len - 3, r * 0.2, len + 2, r, 0, r});
    inked(cr, Kind::Stone, true, 1.1, [&] {
        wash(cr, 0, -r, 0, r, hex(0xE8DCC8), hex(0x9A8C78));
        for (double fy = -r + r / 3; fy < r; fy += r / 3) {  // flutes, broken along the shaft
            for (double fx = 4; fx < len; fx += rng.uni(14, 30)) {
                cairo_move_to(cr, fx, fy);
                // A flute stops at len at the latest; the clip on the uneven end does the rest.
                cairo_line_to(cr, std::min(len, fx + rng.uni(10, 24)), fy + rng.uni(-0.5, 0.5));
            }
        }
        stroke(cr, hex(0x7A6A56), 0.7, 0.6);
        noise_specks(cr, rng, 0, -r, len, 2 * r, static_cast<int>(len), 1.2, hex(0x5A7A4A), 0.5);
    });
    // The near end is a narrow ellipse around the origin, with the full radius upwards, so the
    // round face seems turned away.
    ellipse(cr, 0, 0, r * 0.35, r);
    inked(cr, Kind::Stone, false, hex(0xC8BCA8), 1.0);
    cairo_restore(cr);
}

// An old anchor half sunk in the sand, leaning, its chain trailing off.
void anchor(cairo_t* cr, Rng& rng, double x, double y, double s, double rot) {
    place(cr, x, y, rot, s);
    const Col iron = hex(0x6A5A4E);
    cairo_move_to(cr, -22, 20);
    cairo_curve_to(cr, -18, 36, 18, 36, 22, 20);
    cairo_line_to(cr, 26, 24);
    cairo_line_to(cr, 22, 14);
    cairo_line_to(cr, 14, 20);
    cairo_line_to(cr, 17, 21);
    cairo_curve_to(cr, 12, 29, -12, 29, -17, 21);
    cairo_line_to(cr, -14, 20);
    cairo_line_to(cr, -22, 14);
    cairo_line_to(cr, -26, 24);
    cairo_close_path(cr);
    // Shank and stock are added to the path of the flukes, so the anchor is marked and filled as
    // one object. The ink follows each piece.
    rect(cr, -3, -34, 6, 60);
    rect(cr, -14, -30, 28, 5);
    inked(cr, Kind::Metal, true, 1.0 / s, [&] {
        wash(cr, -20, 0, 20, 0, shade(iron, 0.25), shade(iron, -0.35));
        noise_specks(cr, rng, -26, -34, 52, 70, 60, 1.0, hex(0xB8703A), 0.6);
    });
    cairo_restore(cr);
    // Finds where the top of the anchor ended up after the turn: the local point (0, -36) becomes
    // (36 sin, -36 cos), scaled by s. With rot = 0.65 and s = 0.9 at (330, 585) the chain starts
    // near (350, 559). It is drawn after the restore, in picture units.
    double cx = x + std::sin(rot) * 36 * s, cy = y - std::cos(rot) * 36 * s;
    for (int k = 0; k < 12; ++k) {  // chain links, small and tilted
        // Links 4.5 apart, tilted in turn one way and the other, on a gentle wave that sinks by
        // 1.2 from link to link.
        ellipse(cr, cx + k * 4.5, cy + std::sin(k * 0.6) * 3 + k * 1.2, 2.6, 1.5, k % 2 ? 25 : -25);
        stroke(cr, iron, 1.0, 0.9);
    }
}

// Far to near: water and light, whale, reef walls, kelp, far rocks, sand, wrecks and ruins, weed
// and coral, and at last fish and bubbles in front of them all.
void under_sea(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Water);
    fill_linear3(cr, 0, 0, 0, 600, hex(0x7ADCE8), hex(0x1E8AB0), hex(0x0E3A6A));
    for (int i = 0; i < 7; ++i) {
        double x = rng.uni(-50, 600);
        // The shafts lean by about 100 units to the right and widen from 40 to 80. They are drawn
        // before the animals and so do not lighten them.
        polygon(cr, {x, 0, x + 40, 0, x + 140, 600, x + 60, 600});
        fill(cr, hex(0xFFFFFF), 0.07);
    }
    // A whale far off in the blue, faint through the water.
    cairo_move_to(cr, 300, 70);
    cairo_curve_to(cr, 330, 30, 470, 28, 530, 52);
    cairo_curve_to(cr, 560, 40, 585, 22, 598, 30);
    cairo_curve_to(cr, 590, 50, 575, 62, 560, 68);
    cairo_curve_to(cr, 575, 80, 590, 98, 596, 112);
    cairo_curve_to(cr, 575, 110, 552, 96, 530, 82);
    cairo_curve_to(cr, 470, 110, 340, 112, 300, 70);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, true, 0.9, [&] {
        wash(cr, 0, 30, 0, 112, hex(0x5AA4C0), hex(0x3A84A8));
        for (int i = 0; i < 7; ++i) {  // pale scars and crusts of barnacles
            blob(cr, rng, rng.uni(330, 560), rng.uni(44, 90), rng.uni(6, 14), rng.uni(3, 6), 0.4, 7);
            fill(cr, hex(0x8AC4D8), 0.5);
        }
        // Five grooves under the jaw; the curves can leave the belly, and the clip holds them in.
        for (double gy = 86; gy < 106; gy += 4) {  // the grooves of its throat
            cairo_move_to(cr, 320, gy - 6);
            cairo_curve_to(cr, 380, gy + 4, 450, gy + 4, 500, gy - 4);
        }
        stroke(cr, hex(0x8AC0D8), 0.7, 0.5);
        for (int i = 0; i < 140; ++i) {
            circle(cr, rng.uni(320, 560), rng.uni(36, 84), rng.uni(0.8, 2));
            fill(cr, rng.chance(0.5) ? hex(0xB8E0EC) : hex(0x2A6A8A), 0.5);
        }
    });
    ellipse(cr, 420, 100, 26, 6, 20);  // its flipper
    inked(cr, Kind::Stone, false, hex(0x3A7498), 0.8);
    // Reef walls at both sides and a kelp forest behind the rocks.
    reef_wall(cr, rng, -10, 96, 120, hex(0x5A7A84), true);
    reef_wall(cr, rng, 512, 610, 190, hex(0x6A6A7A), false);
    // The kelp is rooted between 470 and 500, and the sand painted afterwards covers part of the
    // feet.
    for (int i = 0; i < 13; ++i)
        kelp(cr, rng, rng.uni(60, 560), rng.uni(470, 500), rng.uni(160, 320),
             rng.pick(std::vector<Col>{hex(0x5A8A4A), hex(0x7A9A4A), hex(0x4A7A5A)}));
    // Distant rocks.
    for (int i = 0; i < 7; ++i) {
        blob(cr, rng, rng.uni(0, 600), 470, rng.uni(50, 90), rng.uni(40, 90), 0.3);
        mark(cr, Kind::Stone);
        fill(cr, hex(0x2A6A8A), 0.6);
    }
    // Sand.
    cairo_move_to(cr, 0, 500);
    cairo_curve_to(cr, 150, 470, 300, 520, 600, 480);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    mark(cr, Kind::Sand);
    fill_linear(cr, 0, 470, 0, 600, hex(0xF0DCA0), hex(0xB89A5A));
    noise_specks(cr, rng, 0, 480, 600, 120, 600, 1, hex(0x8A6A3A), 0.5);
    // Ripples of the sand, pebbles and shells in ink.
    for (int i = 0; i < 40; ++i) {
        double x = rng.uni(-20, 600), y = rng.uni(500, 600), w = rng.uni(16, 40);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.3, y - 3, x + w * 0.7, y + 3, x + w, y);
        stroke(cr, hex(0x9A7A42), 0.8, 0.6);
    }
    for (int i = 0; i < 30; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(505, 598), r = rng.uni(1.5, 4);
        // Both branches first fill their shape and then lay down an outline. The one stroke after
        // them inks whichever it was, so a new kind of object has to leave a path as well.
        if (rng.chance(0.5)) {
            ellipse(cr, x, y, r * 1.3, r, rng.uni(-30, 30));
            fill(cr, jitter(rng, hex(0xA8A098), 0.12));
            ellipse(cr, x, y, r * 1.3, r, 0);
        } else {
            cairo_move_to(cr, x - r * 1.4, y + r * 0.6);
            cairo_curve_to(cr, x - r, y - r * 1.4, x + r, y - r * 1.4, x + r * 1.4, y + r * 0.6);
            cairo_close_path(cr);
            fill(cr, jitter(rng, hex(0xF8D8C8), 0.08));
            cairo_move_to(cr, x - r * 1.4, y + r * 0.6);
            cairo_curve_to(cr, x - r, y - r * 1.4, x + r, y - r * 1.4, x + r * 1.4, y + r * 0.6);
            cairo_close_path(cr);
        }
        stroke(cr, hex(0x5A4A3A), 0.5, 0.7);
    }
    // Patches of gravel and of shell grit on the sand, pebbles in heaps, tufts of sea grass.
    for (int i = 0; i < 9; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(515, 590);
        blob(cr, rng, x, y, rng.uni(26, 50), rng.uni(9, 16), 0.3, 9);
        // Decides between pale shell grit and dark gravel; colours and grain size below all follow
        // this one draw.
        bool grit = rng.chance(0.5);
        inked(cr, Kind::Sand, true, 0.8, [&] {
            wash(cr, 0, y - 16, 0, y + 16, grit ? hex(0xF0E2C0) : hex(0xB8A070), grit ? hex(0xD8C498) : hex(0x8A7448));
            noise_specks(cr, rng, x - 50, y - 16, 100, 32, 160, grit ? 1.2 : 1.6, grit ? hex(0xFFF8F0) : hex(0x5A4A32),
                         0.6);
        });
    }
    for (int i = 0; i < 14; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(510, 596);
        // The limit is drawn again before each pebble. The first three always come, since the draw
        // is never below 3; after that each further one depends on a new draw.
        for (int k = 0; k < rng.range(3, 6); ++k) {
            double px = x + rng.uni(-9, 9), py = y + rng.uni(-4, 4), r = rng.uni(1.8, 3.6);
            ellipse(cr, px, py, r * 1.3, r, rng.uni(-30, 30));
            inked(cr, Kind::Stone, false, jitter(rng, hex(0x9A928A), 0.12), 0.7);
        }
    }
    for (int i = 0; i < 16; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(505, 598);
        for (int k = 0; k < 7; ++k) {  // blades fanned from one base, none upright
            double lean = (k - 3) * 0.28 + rng.uni(-0.1, 0.1), l = rng.uni(7, 14);
            // Blades that would stand too straight, less than 0.3 from upright, are pushed out to
            // 0.35 on their own side, so that none looks like a one. This mostly concerns the
            // middle three.
            if (std::fabs(lean) < 0.3) lean = lean < 0 ? -0.35 : 0.35;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + std::sin(lean) * l * 0.3, y - l * 0.5, x + std::sin(lean) * l * 0.8, y - l * 0.8,
                           x + std::sin(lean) * l, y - std::cos(lean) * l);
        }
        ink(cr, 1.2, 0.8, kPaleInk);
    }
    // Ruins and lost things on the floor: a column, jars, an anchor.
    fallen_column(cr, rng, 250, 520, 130, 11, -0.12);
    amphora(cr, rng, 395, 560, 1.1, 1.2);
    amphora(cr, rng, 230, 575, 0.9, -1.9);
    amphora(cr, rng, 540, 520, 0.8, 0.4);
    anchor(cr, rng, 330, 585, 0.9, 0.65);
    // Rocks of the reef and a sunken ship on the sand.
    hull(cr, rng, 40, 400, 200, 60, hex(0x6A4A2E), true);
    // Its mast broken and leaning, a torn sail hanging from the yard.
    polygon(cr, {112, 400, 176, 276, 183, 280, 126, 400});
    inked(cr, Kind::Wood, false, hex(0x5A4028), 1.0);
    polygon(cr, {150, 318, 196, 300, 204, 338, 186, 330, 178, 352, 166, 334, 158, 346});
    // The sail may take a number. Its ragged lower edge is part of the polygon, and the specks on
    // it are cut to that edge.
    inked(cr, Kind::Fabric, true, 1.0, [&] {
        wash(cr, 150, 300, 204, 352, hex(0xC8BC98), hex(0x8A8466));
        noise_specks(cr, rng, 150, 300, 56, 52, 60, 1.2, hex(0x4A6A3A), 0.5);
    });
    for (int i = 0; i < 9; ++i)
        boulder(cr, rng, rng.uni(20, 580), rng.uni(360, 480), rng.uni(24, 38), rng.uni(18, 30),
                rng.pick(std::vector<Col>{hex(0x5A7A7A), hex(0x7A6A5A), hex(0x6A5A6A)}), true);
    // Seaweed.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 22; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(480, 600), h = rng.uni(90, 240), ph = rng.uni(0, 6);
        cairo_move_to(cr, x, y);
        // Twelve straight pieces along a sine are fine enough to look like a curve, and the round
        // caps set above soften the ends.
        for (int k = 1; k <= 12; ++k) cairo_line_to(cr, x + std::sin(ph + k * 0.7) * 10, y - h * k / 12);
        cairo_path_t* strand = cairo_copy_path(cr);
        Col c = jitter(rng, hex(0x3AA05A), 0.12);
        double w = rng.uni(3, 6);
        // Wider than the weed by 1.6, so 0.8 of ink shows on each side once the colour is stroked
        // over the same path.
        stroke(cr, hex(0x5A3A24), w + 1.6, 0.7);  // its ink outline
        cairo_append_path(cr, strand);
        cairo_path_destroy(strand);
        stroke(cr, c, w, 0.95);
    }
    // Coral.
    std::vector<Col> corals = {hex(0xF0705A), hex(0xF8A0C0), hex(0xF8C040), hex(0xB070E0), hex(0xF08A30)};
    for (int i = 0; i < 9; ++i) {
        double x = rng.uni(20, 580), y = rng.uni(500, 590);
        Col c = rng.pick(corals);
        struct B {
            double x, y, a, l, w;
        };
        // Grows the coral without recursion: a branch is taken from the stack, kept, and put back
        // as two shorter and thinner ones that start at its tip.
        std::vector<B> stack = {{x, y, -M_PI / 2, rng.uni(30, 50), 7}}, branches;
        while (!stack.empty()) {
            B b = stack.back();
            stack.pop_back();
            branches.push_back(b);
            double ex = b.x + std::cos(b.a) * b.l, ey = b.y + std::sin(b.a) * b.l;
            // The length falls to 0.68 of itself at each fork and stops forking at 10 or less.
            // From 30 that gives four generations and 15 branches, from 50 six generations and 63.
            // A factor of 1 or more would never stop.
            if (b.l > 10) {
                stack.push_back({ex, ey, b.a - rng.uni(0.3, 0.7), b.l * 0.68, b.w * 0.75});
                stack.push_back({ex, ey, b.a + rng.uni(0.3, 0.7), b.l * 0.68, b.w * 0.75});
            }
        }
        // All branches are stroked in ink before the colour goes over them, so no dark line
        // crosses a fork.
        for (bool outline : {true, false})  // the whole tree inked first, then its colour over
            for (const B& b : branches) {
                cairo_move_to(cr, b.x, b.y);
                cairo_line_to(cr, b.x + std::cos(b.a) * b.l, b.y + std::sin(b.a) * b.l);
                outline ? stroke(cr, hex(0x5A3A24), b.w + 1.6, 0.8) : stroke(cr, c, b.w);
            }
    }
    // Ends the round caps that were switched on before the seaweed. The coral needed them too, to
    // close the gaps where branches meet at an angle.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Brain corals and shells.
    for (int i = 0; i < 4; ++i) {
        double x = rng.uni(30, 570), y = rng.uni(530, 585);
        ellipse(cr, x, y, 26, 18);
        mark(cr, Kind::Stone);
        fill_radial(cr, x - 6, y - 6, 30, hex(0xE8C8A0), hex(0xA87A50));
        // Five wavy grooves 5 apart, stroked together over the shaded dome.
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, x - 20, y - 10 + k * 5);
            cairo_curve_to(cr, x - 8, y - 16 + k * 5, x + 6, y - 4 + k * 5, x + 20, y - 10 + k * 5);
        }
        stroke(cr, hex(0x8A5A3A), 1);
    }
    for (int i = 0; i < 7; ++i) {
        double x = rng.uni(20, 580), y = rng.uni(540, 595);
        star(cr, x, y, 5, 11, 5, rng.uni(0, 72));
        inked(cr, Kind::Stone, false, rng.pick(std::vector<Col>{hex(0xF06A3A), hex(0xF8B03A), hex(0xE84A8A)}), 0.8);
    }
    // Treasure chest.
    rect(cr, 420, 520, 70, 44);
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 520, 0, 564, hex(0xA86A2A), hex(0x6A3A10));
    cairo_move_to(cr, 420, 520);
    // The lid's two control points are 25 above its ends, so it rises by about 19 units over the
    // box. The straps come after both and bind them together.
    cairo_curve_to(cr, 420, 495, 490, 495, 490, 520);
    cairo_close_path(cr);
    fill(cr, hex(0x8A5A20));
    for (double bx : {430.0, 474.0}) rect(cr, bx, 500, 6, 64);
    fill(cr, hex(0xD8B040));
    circle(cr, 455, 528, 5);
    fill(cr, hex(0xF8E070));
    // Anemones, urchins, scallops and crabs all over the floor and the rocks.
    for (int i = 0; i < 34; ++i) floor_creature(cr, rng, rng.uni(10, 590), rng.uni(470, 595), rng.uni(0.7, 1.2));
    // A second lot for the reef walls: a chance picks the left or the right strip, and the heights
    // from 200 to 460 keep them above the sand.
    for (int i = 0; i < 10; ++i)
        floor_creature(cr, rng, rng.chance(0.5) ? rng.uni(5, 80) : rng.uni(525, 595), rng.uni(200, 460),
                       rng.uni(0.6, 1.0));
    // Fish, big and small.
    std::vector<Col> bodies = {hex(0xF8A030), hex(0xF8E050), hex(0x60C8F0),
                               hex(0xF06080), hex(0x80E0A0), hex(0xB080F0)};
    for (int i = 0; i < 14; ++i)
        fish(cr, rng.uni(30, 570), rng.uni(60, 460), rng.uni(25, 60), rng.pick(bodies), rng.pick(bodies),
             rng.chance(0.5), rng);
    // Four shoals of fourteen small fish around a common centre. The direction is fixed for a
    // whole shoal, the second one facing the other way, so that they seem to swim together.
    for (int s = 0; s < 4; ++s) {  // schools
        double sx = rng.uni(100, 450), sy = rng.uni(80, 300);
        for (int i = 0; i < 14; ++i)
            fish(cr, sx + rng.uni(-60, 60), sy + rng.uni(-30, 30), 12, hex(0xC8D8E8), hex(0x8AA0B8), s == 1, rng);
    }
    // Jellyfish.
    for (int i = 0; i < 3; ++i) {
        double x = rng.uni(60, 540), y = rng.uni(60, 250);
        cairo_arc(cr, x, y, 18, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill_radial(cr, x, y - 8, 22, hex(0xFFE0F8), hex(0xE890D0), 0.8);
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, x - 14 + k * 7, y);
            cairo_curve_to(cr, x - 20 + k * 7, y + 15, x - 8 + k * 7, y + 25, x - 14 + k * 7, y + 40);
        }
        stroke(cr, hex(0xF0A8E0), 1.2, 0.8);
    }
    turtle(cr, rng, 330, 120, 1.6, -0.25);
    ray(cr, rng, 450, 250, 1.1);
    turtle(cr, rng, 150, 70, 0.9, 0.3);
    // Bubbles.
    for (int i = 0; i < 70; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 480), r = rng.uni(1.5, 6);
        circle(cr, x, y, r);
        stroke(cr, hex(0xE8FCFF), 0.7, 0.7);
        circle(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
        fill(cr, hex(0xFFFFFF), 0.8);
    }
}

// A heap of fruit or vegetables: the heap is one object (numbers may hide among the fruit),
// each piece shaded, none outlined (rings of ink would read as noughts).
void produce(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c, double r, bool numbers) {
    // The mound has a flat base and rounded shoulders. The fruit is laid over the whole box and
    // cut to this outline.
    cairo_move_to(cr, x, y + h);
    cairo_curve_to(cr, x, y + h * 0.2, x + w * 0.2, y, x + w / 2, y);
    cairo_curve_to(cr, x + w * 0.8, y, x + w, y + h * 0.2, x + w, y + h);
    cairo_close_path(cr);
    inked(cr, Kind::Food, numbers, 0.9, [&] {
        wash(cr, 0, y, 0, y + h, shade(c, -0.2), shade(c, -0.5));
        // Rows go from the base up, 1.3 r apart, so higher fruit overlaps the row below it, the
        // reverse of fruit_pile. Steps of 1.6 to 1.9 r let neighbours overlap too, and gaps show
        // the dark ground laid first.
        for (double yy = y + h; yy > y - r; yy -= r * 1.3)
            for (double xx = x + rng.uni(0, r); xx < x + w + r; xx += r * rng.uni(1.6, 1.9)) {
                double px = xx + rng.uni(-1, 1), py = yy + rng.uni(-1, 1);
                Col cc = jitter(rng, c, 0.07);
                circle(cr, px, py, r);
                fill_radial(cr, px - r * 0.35, py - r * 0.35, r * 1.3, shade(cc, 0.35), shade(cc, -0.3));
                ellipse(cr, px - r * 0.3, py - r * 0.4, r * 0.3, r * 0.18, -30);
                fill(cr, hex(0xFFFFFF), 0.35);
            }
    });
}

// A wooden crate with slats.
void slatted_crate(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col wood) {
    rect(cr, x, y, w, h);
    // A number is allowed from more than 50 by more than 30 on: a crate of 54 by 32 qualifies, one
    // of 56 by 30 does not.
    inked(cr, Kind::Wood, w > 50 && h > 30, 1.0, [&] {
        wash(cr, 0, y, 0, y + h, shade(wood, 0.1), shade(wood, -0.2));
        grain(cr, rng, x, y, w, h, shade(wood, -0.45));
        for (int i = 1; i < 3; ++i) {
            cairo_move_to(cr, x, y + h * i / 3);
            cairo_line_to(cr, x + w, y + h * i / 3 + rng.uni(-0.5, 0.5));
        }
        stroke(cr, shade(wood, -0.45), 0.8, 0.7);
    });
}

// A shopper seen from the front, feet at `ground`: a patterned coat or dress, a head with a
// hat or a scarf, and a basket on the arm.
void shopper(cairo_t* cr, Rng& rng, double x, double ground, double h, Col coat, Col scarf, bool hat) {
    // The figure is laid out 120 high, with shoes at 0 and a hat's top at 124; u turns those
    // measures into picture units.
    const double u = h / 120;
    for (int side = -1; side <= 1; side += 2) {  // legs and shoes
        polygon(cr, {x + side * 4 * u, ground - 30 * u, x + side * 12 * u, ground - 30 * u, x + side * 11 * u,
                     ground - 4 * u, x + side * 5 * u, ground - 4 * u});
        inked(cr, Kind::Plain, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0x5E5048), hex(0x5E5048)); });
        ellipse(cr, x + side * 9 * u, ground - 3 * u, 6 * u, 3 * u);
        inked(cr, Kind::Plain, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, hex(0x4A3426), hex(0x4A3426)); });
    }
    cairo_move_to(cr, x - 12 * u, ground - 92 * u);
    cairo_curve_to(cr, x - 20 * u, ground - 88 * u, x - 26 * u, ground - 60 * u, x - 28 * u, ground - 26 * u);
    cairo_line_to(cr, x + 28 * u, ground - 26 * u);
    cairo_curve_to(cr, x + 26 * u, ground - 60 * u, x + 20 * u, ground - 88 * u, x + 12 * u, ground - 92 * u);
    cairo_close_path(cr);
    inked(cr, Kind::Fabric, true, 1.2, [&] {
        wash(cr, x - 28 * u, 0, x + 28 * u, 0, shade(coat, 0.15), shade(coat, -0.2));
        // Two sets of slanted lines make the check. k runs over a fixed width that is wider than
        // the coat, and the clip cuts the lines to it. The buttons go on after the check.
        for (double k = -60; k < 60; k += 9 * u) {  // a slanted check
            cairo_move_to(cr, x + k, ground - 95 * u);
            cairo_line_to(cr, x + k + 40 * u, ground - 20 * u);
            cairo_move_to(cr, x + k + 40 * u, ground - 95 * u);
            cairo_line_to(cr, x + k, ground - 20 * u);
        }
        stroke(cr, shade(coat, -0.35), 0.8, 0.35);
        for (int b = 0; b < 3; ++b) circle(cr, x + 1.5 * u, ground - (78 - b * 14) * u, 1.6 * u);
        fill(cr, hex(0xE8D8B0));
    });
    for (int side = -1; side <= 1; side += 2) {  // arms
        polygon(cr, {x + side * 14 * u, ground - 88 * u, x + side * 22 * u, ground - 86 * u, x + side * 27 * u,
                     ground - 52 * u, x + side * 20 * u, ground - 50 * u});
        inked(cr, Kind::Fabric, false, 1, [&] { wash(cr, 0, 0, 1, 0, shade(coat, -0.1), shade(coat, -0.1)); });
        circle(cr, x + side * 24 * u, ground - 49 * u, 4 * u);
        inked(cr, Kind::Plain, false, 0.7, [&] { wash(cr, 0, 0, 1, 0, hex(0xE8BC98), hex(0xE8BC98)); });
    }
    // Hangs at the height of the right hand, which it partly covers. At about 26 units wide it
    // stays below basket's limit for numbers.
    basket(cr, rng, x + 16 * u, ground - 50 * u, 26 * u, 16 * u, hex(0xC89A5A));
    for (int k = 0; k < 3; ++k) {  // something bought, peeping out
        circle(cr, x + (21 + k * 7) * u, ground - 52 * u, 3.6 * u);
        fill(cr, rng.pick(std::vector<Col>{hex(0xC8483A), hex(0xE8A040), hex(0x8AAA48)}));
    }
    // The scarf round the neck is painted before the head, so that the chin lies over it.
    ellipse(cr, x, ground - 90 * u, 11 * u, 4 * u);
    inked(cr, Kind::Fabric, false, 0.9, [&] { wash(cr, 0, 0, 1, 0, scarf, scarf); });
    circle(cr, x, ground - 103 * u, 11 * u);
    inked(cr, Kind::Plain, false, 1, [&] {
        wash(cr, x - 11 * u, 0, x + 11 * u, 0, hex(0xF0CCA8), hex(0xD8A880));
        circle(cr, x - 4 * u, ground - 104 * u, 1.2 * u);
        circle(cr, x + 4 * u, ground - 104 * u, 1.2 * u);
        fill(cr, hex(0x5A3A2A));
        circle(cr, x - 6 * u, ground - 99 * u, 2.4 * u);
        circle(cr, x + 6 * u, ground - 99 * u, 2.4 * u);
        fill(cr, hex(0xE8907A), 0.5);
    });
    if (hat) {
        ellipse(cr, x, ground - 112 * u, 17 * u, 4 * u);
        round_rect(cr, x - 9 * u, ground - 124 * u, 18 * u, 12 * u, 4 * u);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        inked(cr, Kind::Fabric, false, 1, [&] { wash(cr, 0, 0, 1, 0, hex(0x8A6A4A), hex(0x8A6A4A)); });
        // The band round the hat takes the scarf's colour, so the two always match.
        rect(cr, x - 9 * u, ground - 115 * u, 18 * u, 2.5 * u);
        fill(cr, scarf);
    } else {  // a headscarf
        cairo_arc(cr, x, ground - 103 * u, 13 * u, M_PI * 0.9, M_PI * 2.1);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, false, 1, [&] {
            wash(cr, 0, 0, 1, 0, scarf, scarf);
            dots(cr, rng, x - 14 * u, ground - 118 * u, 28 * u, 16 * u, 4 * u, 0.8 * u, hex(0xF4E8D2), 0.8);
        });
    }
}

void market(cairo_t* cr, Rng& rng) {
    const Col plaster = hex(0xEAD6B0), beam = hex(0x6E4A30), tile = hex(0xB8644A), oak = hex(0xB98A58);
    const Col rose = hex(0xC98A7A);
    sky(cr, hex(0x9CC8E4), hex(0xEFE6D2), 0, 160);
    for (int i = 0; i < 4; ++i) cloud(cr, rng.uni(40, 560), rng.uni(14, 50), rng.uni(0.5, 0.9), hex(0xFFFFFF), 0.75);
    for (int i = 0; i < 5; ++i) bird(cr, rng.uni(60, 540), rng.uni(10, 50), 0.8, hex(0x5A5A6A));
    // Town houses behind the stalls: tiled roofs, plaster and timber, shuttered windows.
    struct HouseDef {
        // x is the left edge and w the width. The wall begins 46 below `top` and the ridge is 20
        // above it.
        double x, w, top;
        Col wall;
    };
    // The houses meet without gaps: -10 + 130 = 120, and so on up to 615, past the right edge.
    const std::vector<HouseDef> houses = {{-10, 130, 60, plaster},
                                          {120, 110, 40, hex(0xE8C8A8)},
                                          {230, 140, 70, hex(0xDCCFAE)},
                                          {370, 115, 34, hex(0xEBD8B8)},
                                          {485, 130, 56, hex(0xE0C2A0)}};
    for (const HouseDef& hd : houses) {
        double x = hd.x, w = hd.w, roof_y = hd.top, wall_y = hd.top + 46;
        polygon(cr, {x - 6, wall_y, x + w / 2, roof_y - 20, x + w + 6, wall_y});
        inked(cr, Kind::Stone, false, 1.2, [&] {
            wash(cr, 0, roof_y - 20, 0, wall_y, shade(tile, 0.1), shade(tile, -0.25));
            for (double ty = roof_y - 18; ty < wall_y; ty += 6)  // rows of scalloped tiles
                for (double tx = x - 10 + (static_cast<int>((ty - roof_y) / 6) % 2) * 4; tx < x + w + 10; tx += 8) {
                    // Without a new piece for each tile, cairo_arc would draw a straight line from
                    // the end of the last one. The first rows have a negative number, and -3 % 2
                    // is -1 in C++; they shift by 4 to the left and not to the right, which is the
                    // same half tile.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, tx + 4, ty + 2, 4, 0, M_PI);
                }
            stroke(cr, shade(tile, -0.4), 0.7, 0.3);
        });
        rect(cr, x, wall_y, w, 300 - wall_y);
        inked(cr, Kind::Stone, true, 1.2, [&] {
            wash(cr, x, 0, x + w, 0, shade(hd.wall, 0.05), shade(hd.wall, -0.1));
            noise_specks(cr, rng, x, wall_y, w, 300 - wall_y, 110, 1.1, shade(hd.wall, -0.2), 0.3);
            // Timber frame: rails and slanted braces (no tall upright posts).
            for (double by = wall_y + 4; by < 300; by += 62) {
                // Rails every 62 units, and braces between them leaning inwards from the outer
                // edges. Painted inside the wall's clip and at part strength, so the plaster shows
                // through.
                rect(cr, x, by, w, 4);
                fill(cr, beam, 0.55);
            }
            for (double by = wall_y + 8; by + 50 < 302; by += 62) {
                cairo_move_to(cr, x + 4, by + 50);
                cairo_line_to(cr, x + 26, by + 4);
                cairo_move_to(cr, x + w - 4, by + 50);
                cairo_line_to(cr, x + w - 26, by + 4);
            }
            stroke(cr, beam, 3.5, 0.55);
        });
        // Windows with shutters and flower boxes.
        for (double wy = wall_y + 16; wy + 36 < 200; wy += 62)
            for (double wx = x + 36; wx + 22 < x + w - 30; wx += 40) {
                // The limits leave 36 units on the left and 30 on the right. A house 130 or 140
                // wide gets two windows, one 110 wide gets one. Only the tallest house, with its
                // wall from 80, has room for a second floor above 200.
                rect(cr, wx, wy, 22, 30);
                inked(cr, Kind::Plain, false, 1, [&] {
                    wash(cr, wx, wy, wx + 22, wy + 30, hex(0xB8D0DC), hex(0x6E8A9A));
                    rect(cr, wx + 10, wy, 2, 30);
                    rect(cr, wx, wy + 14, 22, 2);
                    fill(cr, hex(0xF0E8D8));
                    if (rng.chance(0.5)) {
                        rect(cr, wx, wy, 7, 30);
                        fill(cr, jitter(rng, rose, 0.1), 0.7);
                    }
                });
                // The shutters stand one unit off the window on each side and are 7 wide; their
                // slats are inked within their own clip.
                for (double sx : {wx - 8, wx + 23}) {
                    rect(cr, sx, wy, 7, 30);
                    inked(cr, Kind::Wood, false, 0.8, [&] {
                        wash(cr, 0, 0, 1, 0, hex(0x5E8A7A), hex(0x5E8A7A));
                        for (double ly = wy + 3; ly < wy + 30; ly += 4) {
                            cairo_move_to(cr, sx + 1, ly);
                            cairo_line_to(cr, sx + 6, ly + 1.5);
                        }
                        stroke(cr, hex(0x3E6A5A), 0.7, 0.7);
                    });
                }
                rect(cr, wx - 4, wy + 30, 30, 6);
                inked(cr, Kind::Wood, false, 0.8, [&] { wash(cr, 0, 0, 1, 0, oak, oak); });
                for (int k = 0; k < 5; ++k)
                    flower(cr, wx - 1 + k * 6, wy + 29 - rng.uni(0, 3), 2.6, 5,
                           rng.pick(std::vector<Col>{hex(0xE85A5A), hex(0xF4D050), hex(0xFFFFFF)}), hex(0xE89A2A),
                           rng.uni(0, 60));
            }
    }
    // A baker's sign hanging from a bracket.
    cairo_move_to(cr, 366, 120);
    cairo_line_to(cr, 400, 120);
    cairo_line_to(cr, 366, 138);
    ink(cr, 1.6, 0.4, kPaleInk);
    cairo_move_to(cr, 378, 120);
    cairo_line_to(cr, 376, 128);
    cairo_move_to(cr, 396, 120);
    cairo_line_to(cr, 398, 128);
    ink(cr, 0.8, 0.4, kPaleInk);
    ellipse(cr, 387, 138, 16, 10);
    inked(cr, Kind::Metal, false, 1, [&] {
        wash(cr, 371, 128, 403, 148, hex(0xE8C058), hex(0xA87A2A));
        ellipse(cr, 387, 138, 9, 5, -10);
        fill(cr, hex(0x8A5A2A), 0.6);
    });
    // Bunting across the square.
    std::vector<Col> flags = {hex(0xC8584A), hex(0xE0B050), hex(0x6A90B8), hex(0x7AA870), hex(0xB87AA0)};
    for (int line = 0; line < 2; ++line) {
        double y0 = 16 + line * 46, sag = 36;
        cairo_move_to(cr, 0, y0);
        cairo_curve_to(cr, 200, y0 + sag, 400, y0 + sag, 600, y0);
        ink(cr, 0.8, 0.4, kPaleInk);
        for (double fx = 6; fx < 600; fx += 20) {
            // This is the curve above, worked out exactly: with control points at a third and two
            // thirds of the way, x is 600 t and the sag 3 t (1 - t) times 36. In the middle it is
            // 27. Changing the curve means changing this formula.
            double t = fx / 600, fy = y0 + sag * 4 * t * (1 - t) * 0.75 + 1;
            polygon(cr, {fx, fy, fx + 14, fy + 0.5, fx + 6, fy + 14});
            inked(cr, Kind::Fabric, false, 0.7, [&] {
                // fx / 20 counts the flags, and adding `line` starts the second string one colour
                // later, so equal colours do not hang below each other.
                wash(cr, 0, 0, 1, 0, flags[static_cast<size_t>(fx / 20 + line) % flags.size()],
                     flags[static_cast<size_t>(fx / 20 + line) % flags.size()]);
            });
        }
    }
    // The square's cobbles.
    cobbles(cr, rng, 296, 600, hex(0xB8A890), 22);
    // Three stalls: fruit and vegetables, cheese and bread, and pots and baskets.
    struct Awning {
        Col a, b;
    };
    const std::vector<Awning> awnings = {
        {hex(0xC0584A), hex(0xF4E8D2)}, {hex(0x5E80A8), hex(0xF4E8D2)}, {hex(0x6E9A6A), hex(0xEED8A0)}};
    for (int s = 0; s < 3; ++s) {
        // Stalls of 188 every 198 units: 8, 206 and 404, the last ending at 592.
        double sx = 8 + s * 198, sw = 188;
        for (double px : {sx + 6, sx + sw - 12}) {  // the poles, hidden by the goods mostly
            rect(cr, px, 200, 6, 210);
            inked(cr, Kind::Wood, false, 0.9, [&] { wash(cr, px, 0, px + 6, 0, oak, hex(0x6A4A2A)); });
        }
        rect(cr, sx + 12, 226, sw - 24, 100);  // the back wall of boards
        inked(cr, Kind::Wood, true, 1, [&] {
            wash(cr, 0, 226, 0, 326, hex(0xC8A47A), hex(0x9A7650));
            for (double by = 238; by < 326; by += 12) {
                cairo_move_to(cr, sx + 12, by);
                cairo_line_to(cr, sx + sw - 12, by + rng.uni(-0.6, 0.6));
            }
            stroke(cr, hex(0x6A4A2E), 0.8, 0.35);
            grain(cr, rng, sx + 12, 226, sw - 24, 100, hex(0x6A4A2E));
        });
        // The awning: stripes, a scalloped hem and tassels.
        double ay = 186, ah = 36;
        // The outline goes along the top and down the right side, and then the scallops lead back
        // to the left.
        cairo_move_to(cr, sx - 4, ay);
        cairo_line_to(cr, sx + sw + 4, ay);
        cairo_line_to(cr, sx + sw + 4, ay + ah);
        int n = 9;
        double step = (sw + 8) / n;
        // Counting down matters: an arc from 0 to pi starts at its right end and finishes at its
        // left, which is where the next one begins. Counting up would draw lines back and forth
        // across the hem.
        for (int k = n - 1; k >= 0; --k) cairo_arc(cr, sx - 4 + step * (k + 0.5), ay + ah, step / 2, 0, M_PI);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, false, 1.2, [&] {
            wash(cr, 0, 0, 1, 0, awnings[s].b, awnings[s].b);
            // Every second of the nine stripes gets the awning's first colour over the second,
            // five in all. They reach one step below the hem so that the scallops are covered too.
            for (int k = 0; k < n; k += 2) {
                rect(cr, sx - 4 + step * k, ay, step, ah + step);
                fill(cr, awnings[s].a, 0.55);
            }
            for (int k = 0; k < n; ++k) {  // folds
                cairo_move_to(cr, sx - 4 + step * (k + 0.3), ay + 2);
                cairo_curve_to(cr, sx - 4 + step * (k + 0.2), ay + 14, sx - 4 + step * (k + 0.45), ay + 26,
                               sx - 4 + step * (k + 0.35), ay + ah + 4);
            }
            stroke(cr, hex(0x5A3A2A), 0.9, 0.2);
            rect(cr, 0, ay + ah - 10, kSide, 1.2);
            fill(cr, hex(0xFFFFFF), 0.5);
        });
        // One more tassel than there are scallops, at the seams and at both ends.
        for (int k = 0; k <= n; ++k) {
            circle(cr, sx - 4 + step * k, ay + ah + 2, 2.2);
            fill(cr, hex(0xE0B050));
        }
        // Goods hung under the awning, slanted on their strings.
        for (int k = 0; k < 7; ++k) {
            // t is the swing of the string in radians. The thing at its end is moved by sin(t) *
            // 12 and turned by -t, so it hangs in line with its string.
            double hx = sx + 24 + k * 23, hy = 240 + (k % 2) * 8, t = rng.uni(-0.25, 0.25);
            cairo_move_to(cr, hx, 228);
            cairo_line_to(cr, hx + std::sin(t) * 12, hy - 6);
            ink(cr, 0.6, 0.4, kPaleInk);
            cairo_save(cr);
            cairo_translate(cr, hx + std::sin(t) * 12, hy);
            cairo_rotate(cr, -t);
            if (s == 0) {  // peppers
                cairo_move_to(cr, -6, -4);
                cairo_curve_to(cr, -2, -7, 2, -7, 6, -4);
                cairo_curve_to(cr, 8, 4, 4, 14, 0, 16);
                cairo_curve_to(cr, -4, 14, -8, 4, -6, -4);
                cairo_close_path(cr);
                Col p = rng.pick(std::vector<Col>{hex(0xC8403A), hex(0xD89A3A), hex(0x7A9A48)});
                inked(cr, Kind::Food, false, 0.7, [&] { wash(cr, -5, 0, 5, 0, shade(p, 0.3), shade(p, -0.25)); });
            } else if (s == 1) {  // sausages
                ellipse(cr, 0, 6, 4.5, 12);
                inked(cr, Kind::Food, false, 0.7, [&] {
                    wash(cr, -5, 0, 5, 0, hex(0xB0604A), hex(0x6A2E22));
                    dots(cr, rng, -5, -6, 10, 24, 3.5, 0.5, hex(0xF0D8C0), 0.7);
                });
            } else {  // little baskets
                // basket works in picture coordinates and hangs straight, so the turned space is
                // left before the call. The save after it is there for the common restore below,
                // which needs one to match.
                cairo_restore(cr);
                basket(cr, rng, hx + std::sin(t) * 12 - 9, hy - 4, 18, 12, hex(0xC8A06A));
                cairo_save(cr);
            }
            cairo_restore(cr);
        }
        // Under the table, in its shade: crates, sacks and baskets of stock behind a short valance.
        rect(cr, sx, 330, sw, 70);
        inked(cr, Kind::Plain, false, 1, [&] { wash(cr, 0, 330, 0, 400, hex(0x846A50), hex(0x9A8064)); });
        for (int c = 0; c < 3; ++c) {
            double ux = sx + 6 + c * 60;
            // Adding s moves the three kinds of stock along by one from stall to stall, so each
            // stall has all three but in a different order.
            int what = (c + s) % 3;
            if (what == 0) {
                slatted_crate(cr, rng, ux, 368, 54, 32, hex(0xC8A070));
                produce(cr, rng, ux + 3, 352, 48, 17, hex(s == 1 ? 0xE8D8B8 : 0x8AAA48), 4.5, false);
            } else if (what == 1) {
                slatted_crate(cr, rng, ux + 2, 374, 52, 26, hex(0xB89060));
                slatted_crate(cr, rng, ux + 6, 350, 44, 24, hex(0xD0A878));
            } else {
                cairo_move_to(cr, ux + 4, 400);
                cairo_curve_to(cr, ux, 372, ux + 10, 352, ux + 27, 350);
                cairo_curve_to(cr, ux + 44, 352, ux + 54, 372, ux + 50, 400);
                cairo_close_path(cr);
                inked(cr, Kind::Fabric, true, 1, [&] {
                    wash(cr, ux, 0, ux + 54, 0, hex(0xD8C8A0), hex(0x9A8A64));
                    rect(cr, ux, 374, 56, 7);
                    fill(cr, shade(awnings[s].a, 0.1), 0.45);
                });
            }
        }
        cairo_move_to(cr, sx - 2, 330);
        cairo_line_to(cr, sx + sw + 2, 330);
        // Sixteen scallops of 12 fill the width of 192 from right to left, and the last one ends
        // exactly at the left corner.
        for (double fx = sx + sw + 2; fx > sx - 2; fx -= 12) cairo_arc(cr, fx - 6, 344, 6, 0, M_PI);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, false, 1, [&] {
            Col v = mix(shade(awnings[s].a, 0.2), hex(0xD8C8A8), 0.4);
            wash(cr, 0, 330, 0, 350, v, shade(v, -0.15));
            dots(cr, rng, sx, 334, sw, 8, 6, 0.9, hex(0xF4E8D2), 0.6);
        });
        rect(cr, sx - 3, 324, sw + 6, 7);
        inked(cr, Kind::Wood, false, 1, [&] { wash(cr, 0, 324, 0, 331, oak, hex(0x7A5230)); });
        static const uint32_t goods[3][3] = {
            {0xC8483A, 0xE8A040, 0x8AAA48}, {0xE8C868, 0xD8A050, 0xC88A48}, {0xD8C8A8, 0xB8704A, 0x7A9AB8}};
        // The table above has a row for each stall and a column for each of its three crates.
        // Their colours shape the goods in all three branches except the stack of cheese, which
        // has its own.
        for (int c = 0; c < 3; ++c) {
            double cx = sx + 4 + c * 61, cw = 56;
            Col g = hex(goods[s][c]);
            if (s == 0) {
                produce(cr, rng, cx + 2, 286, cw - 4, 22, g, c == 2 ? 7 : 5, false);
            } else if (s == 1) {
                if (c == 0) {  // cheese wheels stacked, a wedge cut
                    for (int k = 0; k < 3; ++k) {
                        // k = 0 is the lowest wheel; the higher ones are 11 further up and
                        // narrower. That lowest one alone may hold a number.
                        double wy = 300 - k * 11, wx = cx + 4 + k * 3;
                        round_rect(cr, wx, wy, cw - 10 - k * 6, 11, 4);
                        inked(cr, Kind::Food, k == 0, 1, [&] {
                            wash(cr, 0, wy, 0, wy + 11, hex(0xF0D078), hex(0xC89A3A));
                            rect(cr, wx, wy + 8, cw, 3);
                            fill(cr, hex(0xB0603A), 0.5);
                        });
                    }
                } else {  // loaves and rolls
                    produce(cr, rng, cx + 2, 286, cw - 4, 22, g, c == 1 ? 6 : 8, false);
                    for (int k = 0; k < 3; ++k) {
                        double lx = cx + 12 + k * 16, ly = 292 + (k % 2) * 5;
                        ellipse(cr, lx, ly, 9, 5, rng.uni(-20, 20));
                        inked(cr, Kind::Food, false, 0.8, [&] {
                            wash(cr, lx - 9, ly - 5, lx + 9, ly + 5, hex(0xF0C880), hex(0xA8642A));
                            for (int j = 0; j < 3; ++j) {
                                cairo_move_to(cr, lx - 5 + j * 4, ly - 3);
                                cairo_line_to(cr, lx - 3 + j * 4, ly + 3);
                            }
                            stroke(cr, hex(0xF8E4B0), 0.9, 0.8);
                        });
                    }
                }
            } else {  // jugs and bowls
                for (int k = 0; k < 3; ++k) {
                    // Jugs stand on y = 308, below the crate's upper edge at 300, so the crate
                    // painted afterwards covers their feet.
                    double jx = cx + 4 + k * 17, jh = rng.uni(18, 26);
                    cairo_move_to(cr, jx, 308);
                    cairo_curve_to(cr, jx - 3, 308 - jh * 0.5, jx + 2, 308 - jh * 0.8, jx + 3, 308 - jh);
                    cairo_line_to(cr, jx + 11, 308 - jh);
                    cairo_curve_to(cr, jx + 12, 308 - jh * 0.8, jx + 17, 308 - jh * 0.5, jx + 14, 308);
                    cairo_close_path(cr);
                    Col jc = jitter(rng, g, 0.06);
                    inked(cr, Kind::Stone, false, 0.9, [&] {
                        wash(cr, jx - 3, 0, jx + 17, 0, shade(jc, 0.3), shade(jc, -0.25));
                        rect(cr, jx - 4, 308 - jh * 0.55, 22, 3);
                        fill(cr, hex(0xF4EEE0), 0.7);
                    });
                }
            }
            // Painted after the goods, so that they seem to lie in it. Its height of 26 is under
            // the limit, so it takes no number.
            slatted_crate(cr, rng, cx, 300, cw, 26, hex(0xC8A070));
        }
    }
    // Lanterns under the eaves.
    for (int i = 0; i < 5; ++i) {
        double lx = 100 + i * 100, ly = 170 + (i % 2) * 6;
        cairo_move_to(cr, lx, ly - 20);
        cairo_line_to(cr, lx, ly - 12);
        ink(cr, 0.7, 0.4, kPaleInk);
        ellipse(cr, lx, ly, 7, 10);
        inked(cr, Kind::Plain, false, 0.9,
              [&] { wash(cr, lx - 7, ly - 10, lx + 7, ly + 10, hex(0xFFE8A0), hex(0xD8703A)); });
    }
    // Under and before the stalls: baskets, sacks, barrels, pumpkins and a handcart.
    for (int s = 0; s < 3; ++s) {
        double sx = 8 + s * 198;
        basket(cr, rng, sx + 14, 404, 56, 26, hex(0xC89A5A));
        // The heap begins above the rim and overlaps it a little, so it looks as if it filled the
        // basket.
        produce(cr, rng, sx + 18, 390, 48, 16,
                s == 0   ? hex(0x6AA04A)
                : s == 1 ? hex(0xE8D8B8)
                         : hex(0xD07A3A),
                4.5, false);
        cairo_move_to(cr, sx + 96, 446);
        cairo_curve_to(cr, sx + 90, 420, sx + 98, 398, sx + 112, 394);
        cairo_curve_to(cr, sx + 126, 398, sx + 140, 420, sx + 134, 446);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, true, 1.1, [&] {
            wash(cr, sx + 90, 0, sx + 140, 0, hex(0xE0D0A8), hex(0xA89468));
            for (int k = 0; k < 30; ++k) {
                double px = rng.uni(sx + 92, sx + 138), py = rng.uni(396, 446);
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + 2.5, py + 1.5);
            }
            stroke(cr, hex(0x7A6440), 0.6, 0.5);
            rect(cr, sx + 90, 416, 50, 8);
            fill(cr, shade(awnings[s].a, 0.1), 0.5);
        });
        ellipse(cr, sx + 115, 396, 16, 5);
        inked(cr, Kind::Food, false, 0.8, [&] {
            wash(cr, 0, 391, 0, 401, hex(0xF0E4C8), hex(0xC8B890));
            noise_specks(cr, rng, sx + 100, 392, 30, 8, 20, 0.7, hex(0x8A7450), 0.6);
        });
        double px = sx + 160, py = 440;  // a pumpkin or a barrel
        if (s != 1) {
            // Five overlapping ellipses 6 apart. They fill as one shape, but the ink follows each
            // of them, and those lines become the ribs of the pumpkin.
            for (int k = -2; k <= 2; ++k) {
                ellipse(cr, px + k * 6, py, 9, 14);
            }
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            inked(cr, Kind::Food, false, 1,
                  [&] { wash(cr, px - 20, py - 14, px + 20, py + 14, hex(0xF0A050), hex(0xB0602A)); });
        } else {
            round_rect(cr, px - 16, py - 30, 32, 44, 8);
            inked(cr, Kind::Wood, true, 1.1, [&] {
                wash(cr, px - 16, 0, px + 16, 0, hex(0xA8703A), hex(0x6A4020));
                rect(cr, px - 16, py - 22, 32, 3);
                rect(cr, px - 16, py + 4, 32, 3);
                fill(cr, hex(0x5A5450));
            });
        }
    }
    // Shoppers with baskets on their arms.
    shopper(cr, rng, 112, 508, 124, hex(0x7A8AA8), hex(0xB8584A), true);
    shopper(cr, rng, 368, 492, 116, hex(0xB8785A), hex(0x6E8A5A), false);
    shopper(cr, rng, 520, 462, 110, hex(0x8A9A6A), hex(0x8A5A7A), true);
    // A handcart of cabbages and sacks in front, its wheel half hidden by the load.
    polygon(cr, {380, 500, 560, 500, 552, 540, 388, 540});
    inked(cr, Kind::Wood, true, 1.3, [&] {
        wash(cr, 0, 500, 0, 540, hex(0xB88A58), hex(0x7A5230));
        for (double py = 510; py < 540; py += 10) {
            cairo_move_to(cr, 380, py);
            cairo_line_to(cr, 560, py + rng.uni(-0.6, 0.6));
        }
        stroke(cr, hex(0x5A3A22), 0.8, 0.5);
        grain(cr, rng, 382, 500, 176, 40, hex(0x5A3A22));
    });
    cairo_move_to(cr, 560, 512);
    cairo_line_to(cr, 598, 480);
    ink(cr, 3, 0.8, kPaleInk);
    // The load is painted after the cart and covers its upper edge. It may hold a number.
    produce(cr, rng, 392, 462, 150, 40, hex(0x8AB070), 8, true);
    cairo_arc(cr, 470, 552, 22, M_PI * 1.05, M_PI * 1.95);
    ink(cr, 3.2, 0.8, kPaleInk);
    // Flower buckets at the front left and a dog, pigeons and fallen leaves on the cobbles.
    for (int b = 0; b < 3; ++b) {
        double bx = 30 + b * 52, by = 560;
        // The flowers come before the bucket, which then hides the foot of the stems. The squeeze
        // of 0.6 keeps a bunch from reaching into the next bucket.
        bouquet(cr, rng, bx, by - 16, 9, 0.8, 22, 40, 0.6);
        polygon(cr, {bx - 18, by - 18, bx + 18, by - 18, bx + 14, by + 20, bx - 14, by + 20});
        inked(cr, Kind::Metal, true, 1.1, [&] {
            wash(cr, bx - 18, 0, bx + 18, 0, hex(0xA8B4B4), hex(0x5E6A6E));
            for (double ry : {by - 10, by + 10}) rect(cr, bx - 20, ry, 40, 2);
            fill(cr, hex(0x4E5A5E), 0.6);
        });
    }
    // Crates of apples stacked in the square and a basket of oranges tipped over.
    slatted_crate(cr, rng, 236, 548, 62, 34, hex(0xC8A070));
    slatted_crate(cr, rng, 300, 552, 56, 30, hex(0xB89060));
    produce(cr, rng, 240, 530, 54, 20, hex(0xC8483A), 5, false);
    slatted_crate(cr, rng, 254, 500, 58, 30, hex(0xD0A878));
    produce(cr, rng, 304, 536, 50, 18, hex(0xD8B848), 5, false);
    cairo_save(cr);
    // Moved to the spot first and then turned by 1.2 radians, about 69 degrees, so the basket lies
    // on its side. Its width of 40 is not above the limit for numbers.
    cairo_translate(cr, 190, 480);
    cairo_rotate(cr, -1.2);
    basket(cr, rng, -20, -12, 40, 24, hex(0xC89A5A));
    cairo_restore(cr);
    for (int k = 0; k < 7; ++k) {
        double ox = 204 + k * 9 + rng.uni(-3, 3), oy = 486 + rng.uni(-6, 8);
        circle(cr, ox, oy, 4.5);
        inked(cr, Kind::Food, false, 0.6,
              [&] { wash(cr, ox - 4, oy - 4, ox + 4, oy + 4, hex(0xF4B060), hex(0xC8702A)); });
    }
    for (int i = 0; i < 5; ++i) {
        double px = rng.uni(200, 580), py = rng.uni(560, 592);
        // Pigeons that would land on the crates are moved 120 to the right, so the number of birds
        // stays the same.
        if (px > 240 && px < 350) px += 120;
        ellipse(cr, px, py, 7, 4.5, rng.uni(-10, 10));
        inked(cr, Kind::Plain, false, 0.7, [&] { wash(cr, 0, py - 5, 0, py + 5, hex(0xB8B8C0), hex(0x7A7A88)); });
        circle(cr, px + 6, py - 3, 2.6);
        inked(cr, Kind::Plain, false, 0.6, [&] { wash(cr, 0, 0, 1, 0, hex(0x8A8AA0), hex(0x8A8AA0)); });
    }
    for (int i = 0; i < 16; ++i) {
        double lx = rng.uni(0, 600), ly = rng.uni(455, 598), a = rng.uni(0, 180);
        ellipse(cr, lx, ly, 3.2, 1.6, a);
        fill(cr, rng.pick(std::vector<Col>{hex(0xC88A3A), hex(0x9AAA4A), hex(0xB8583A)}), 0.8);
    }
}

// ---- ink and toys of the winter village and the toy room ----------------------------------

// A shape made of overlapping parts (a bear, a snowman) outlined only around the whole:
// the ink goes under the fill.
template <class Paint>
void inked_union(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint) {
    // The ink is stroked at twice the width along every part, and the fill then covers the inner
    // half and the lines inside. What remains is `width` around the whole. Unlike inked_with,
    // `paint` runs on the path without a save or a clip, and the winding rule stays set
    // afterwards.
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ink(cr, 2 * width, 0.4);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    mark(cr, kind, numbers);
    paint();
}

// A wooden block seen from above and the side, a shape on its face.
void toy_block(cairo_t* cr, Rng& rng, double x, double y, double s, Col c) {
    // The top and right faces are slanted by 0.3 s across and 0.28 s up, the top lighter and the
    // side darker than c. The front face comes last and carries the picture.
    polygon(cr, {x, y, x + s, y, x + s * 1.3, y - s * 0.28, x + s * 0.3, y - s * 0.28});
    inked(cr, Kind::Wood, false, 0.8, shade(c, 0.25));
    polygon(cr, {x + s, y, x + s * 1.3, y - s * 0.28, x + s * 1.3, y + s * 0.72, x + s, y + s});
    inked(cr, Kind::Wood, false, 0.8, shade(c, -0.22));
    rect(cr, x, y, s, s);
    inked_on_path(cr, Kind::Wood, false, 0.8, [&] {
        fill(cr, c);
        double cx = x + s / 2, cy = y + s / 2;
        // The picture is chosen here and its path left for the fill after the switch, so the four
        // shapes share one colour. The star takes one more draw than the others, for its angle.
        switch (rng.range(0, 3)) {
            case 0: star(cr, cx, cy, 5, s * 0.32, s * 0.14, rng.uni(-20, 20)); break;
            case 1: polygon(cr, {cx, y + s * 0.2, x + s * 0.8, y + s * 0.76, x + s * 0.2, y + s * 0.76}); break;
            case 2:
                cairo_move_to(cr, cx, y + s * 0.78);
                cairo_curve_to(cr, x + s * 0.05, y + s * 0.45, x + s * 0.3, y + s * 0.05, cx, y + s * 0.35);
                cairo_curve_to(cr, x + s * 0.7, y + s * 0.05, x + s * 0.95, y + s * 0.45, cx, y + s * 0.78);
                break;
            default: rect(cr, x + s * 0.25, y + s * 0.25, s * 0.5, s * 0.5); break;
        }
        fill(cr, hex(0xF4EAD2), 0.9);
    });
}

// A ball of coloured wedges.
void toy_ball(cairo_t* cr, Rng& rng, double x, double y, double r, Col a, Col b) {
    circle(cr, x, y, r);
    inked_on_path(cr, Kind::Fabric, false, 0.9, [&] {
        fill(cr, a);
        double rot = rng.uni(0, M_PI);
        // Three wedges of a sixth of a turn with gaps of the same size between them, so both
        // colours cover half the ball. They reach 1.1 r, and the clip gives them the ball's edge.
        for (int k = 0; k < 6; k += 2) {
            cairo_move_to(cr, x, y);
            cairo_arc(cr, x, y, r * 1.1, rot + k * M_PI / 3, rot + (k + 1) * M_PI / 3);
            cairo_close_path(cr);
        }
        fill(cr, b);
        circle(cr, x, y, r * 0.18);
        fill(cr, hex(0xF4EAD2));
        // A disc shifted to the lower right darkens the ball except for a crescent at the upper
        // left, where the small highlight is set.
        circle(cr, x + r * 0.4, y + r * 0.4, r * 1.05);
        fill(cr, hex(0x3A2418), 0.18);
        circle(cr, x - r * 0.4, y - r * 0.45, r * 0.2);
        fill(cr, hex(0xFFFFFF), 0.5);
    });
}

// A toy car, its wheels of dark wood.
void toy_car(cairo_t* cr, double x, double y, double len, Col body, bool left) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // As in car, the toy is drawn facing right and mirrored for the left. Cabin first, body over
    // its lower edge, wheels last.
    if (left) cairo_scale(cr, -1, 1);
    double h = len * 0.3;
    polygon(cr, {-len * 0.26, -h, -len * 0.14, -h * 1.7, len * 0.16, -h * 1.7, len * 0.3, -h});
    inked_on_path(cr, Kind::Metal, false, 0.8, [&] {
        fill(cr, shade(body, -0.08));
        polygon(cr, {-len * 0.18, -h * 1.05, -len * 0.1, -h * 1.55, len * 0.0, -h * 1.55, len * 0.0, -h * 1.05});
        polygon(cr, {len * 0.05, -h * 1.05, len * 0.05, -h * 1.55, len * 0.14, -h * 1.55, len * 0.24, -h * 1.05});
        fill(cr, hex(0xCFE0E0));
    });
    round_rect(cr, -len / 2, -h, len, h * 0.75, h * 0.3);
    inked_on_path(cr, Kind::Metal, false, 0.9, [&] {
        fill_linear(cr, 0, -h, 0, -h * 0.25, shade(body, 0.2), shade(body, -0.2));
        rect(cr, -len / 2, -h * 0.7, len, h * 0.12);
        fill(cr, hex(0xF4EAD2), 0.7);
    });
    for (double wx : {-len * 0.28, len * 0.28}) {
        circle(cr, wx, -h * 0.25, h * 0.33);
        inked_on_path(cr, Kind::Wood, false, 0.8, [&] {
            fill(cr, hex(0x4A3426));
            circle(cr, wx, -h * 0.25, h * 0.13);
            fill(cr, hex(0xD8C8A8));
        });
    }
    cairo_restore(cr);
}

// Crayons, pencils and sticks scattered, none upright.
void scatter_sticks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int n, double len,
                    const std::vector<Col>& cols) {
    for (int i = 0; i < n; ++i) {
        double px = rng.uni(x, x + w), py = rng.uni(y, y + h);
        // Half of the sticks point roughly right and half roughly left. The angles stay within
        // about 0.66 radians, or 38 degrees, of level, so that none could be taken for a one.
        double a = rng.chance(0.5) ? rng.uni(-0.6, 0.6) : rng.uni(2.5, 3.8);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a);
        double l = len * rng.uni(0.7, 1.1);
        polygon(cr, {-l / 2, -1.6, l / 2 - 4, -1.6, l / 2, 0, l / 2 - 4, 1.6, -l / 2, 1.6});
        inked(cr, Kind::Wood, false, 0.6, rng.pick(cols));
        cairo_restore(cr);
    }
}

// A village house: half-timbered walls, a shingled roof under snow with icicles, a chimney,
// lit windows with shutters and a door with a wreath.
void winter_house(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, Col wall, Col roof) {
    // The wall takes 58 percent of the height and the roof the rest. The roof hangs over by 8
    // percent of the width on both sides. `top` is the ridge and `eave` the line where roof and
    // wall meet.
    double wall_h = h * 0.58, over = w * 0.08, top = ground - h, eave = ground - wall_h;
    double chx = x + w * rng.uni(0.6, 0.75);
    for (int k = 0; k < 5; ++k) {  // smoke
        circle(cr, chx + 3 + k * 5 + rng.uni(-2, 2), top - 8 - k * 12, 4 + k * 1.8);
        fill(cr, hex(0xD8D4E0), 0.3);
    }
    // The chimney goes before the roof, which covers its lower part.
    rect(cr, chx - 4, top + 2, 9, wall_h * 0.5);
    inked_on_path(cr, Kind::Stone, false, 0.8, [&] {
        fill(cr, hex(0x9A5A48));
        for (double by = top + 4; by < top + wall_h * 0.5; by += 4) {
            cairo_move_to(cr, chx - 4, by);
            cairo_line_to(cr, chx + 5, by);
        }
        stroke(cr, hex(0x6A3A30), 0.5, 0.6);
    });
    rect(cr, chx - 5, top, 11, 4);
    inked(cr, Kind::Snow, false, 0.6, hex(0xF4F6FC));
    rect(cr, x, eave, w, wall_h);
    inked_on_path(cr, Kind::Wood, true, 1.1, [&] {
        fill_linear(cr, x, 0, x + w, 0, shade(wall, 0.1), shade(wall, -0.12));
        // Timber frame: posts at the corners, a rail, braces.
        Col beam = hex(0x6A4A34);
        for (double bx : {x, x + w - 4}) rect(cr, bx, eave, 4, wall_h);
        rect(cr, x, eave + wall_h * 0.45, w, 3);
        fill(cr, beam, 0.85);
        // The beam halfway up and the middle of the front divide the wall into four fields, and a
        // brace crosses each of them.
        for (double bx : {x + 4, x + w / 2 + 2}) {
            cairo_move_to(cr, bx, eave + wall_h * 0.45);
            cairo_line_to(cr, bx + w / 2 - 6, eave + 2);
            cairo_move_to(cr, bx, ground);
            cairo_line_to(cr, bx + w / 2 - 6, eave + wall_h * 0.47);
        }
        cairo_set_line_width(cr, 2.4);
        set(cr, beam, 0.8);
        cairo_stroke(cr);
    });
    polygon(cr, {x - over, eave, x + w / 2, top, x + w + over, eave});
    inked_on_path(cr, Kind::Stone, true, 1.1, [&] {
        fill_linear(cr, 0, top, 0, eave, shade(roof, 0.1), shade(roof, -0.2));
        for (double ry = top + 5; ry < eave; ry += 5) {
            // The roof's half width at this height, by proportion from 0 at the ridge to the full
            // overhang at the eaves. The rows of shingles end at the slopes, so they need little
            // trimming.
            double half = (ry - top) / (eave - top) * (w / 2 + over);
            for (double rx = x + w / 2 - half + std::fmod(ry, 10) * 0.5; rx < x + w / 2 + half; rx += 6) {
                cairo_move_to(cr, rx, ry);
                // cairo_arc adds a full turn to an end angle that is smaller than the start, so pi
                // to 0 becomes pi to 2 pi, the upper half. It starts where the move put the pen,
                // so there is no stray line.
                cairo_arc(cr, rx + 3, ry, 3, M_PI, 0);
            }
        }
        stroke(cr, shade(roof, -0.4), 0.5, 0.5);
    });
    // Snow on the roof and icicles from the eaves.
    polygon(cr, {x - over - 2, eave + 1, x + w / 2, top - 3, x + w + over + 2, eave + 1, x + w * 0.85, eave - 4,
                 x + w * 0.65, eave - 1, x + w * 0.4, eave - 6, x + w * 0.15, eave - 2});
    // The snow's upper edge follows the roof a few units outside it, and its lower edge dips
    // unevenly over the shingles. It is an object of its own that may hold a number.
    inked_on_path(cr, Kind::Snow, true, 0.9, [&] {
        fill_linear(cr, 0, top, 0, eave, hex(0xFAFCFF), hex(0xD8E0F0));
        for (int k = 0; k < 4; ++k) {
            double sx = x + rng.uni(0.2, 0.8) * w, sy = rng.uni(top + 12, eave - 6);
            ellipse(cr, sx, sy, rng.uni(4, 9), 1.5, rng.uni(-25, 25));
            fill(cr, hex(0xB8C4DC), 0.5);
        }
    });
    for (double ix = x - over + 3; ix < x + w + over - 2; ix += rng.uni(4, 8)) {
        double len = rng.uni(3, 8);
        polygon(cr, {ix - 1.2, eave + 0.5, ix + 1.2, eave + 0.5, ix + 0.3, eave + len});
        mark(cr, Kind::Snow, false);
        fill(cr, hex(0xE8F0FA), 0.9);
    }
    // Windows with shutters, one pane lit.
    int n = std::max(1, static_cast<int>(w / 26));
    // Windows are 12 wide at most and narrower on small houses: with w = 60 there are two of 60 /
    // 5.5 = 10.9.
    double ww = std::min(12.0, w / (n * 2 + 1.5));
    for (int i = 0; i < n; ++i) {
        // A window sits in the middle of its share of the wall. The first is moved 2 to the left
        // and the others 2 to the right, away from the door in the middle.
        double wx = x + (w / n) * (i + 0.5) - ww / 2 + (i == 0 ? -2 : 2), wy = eave + wall_h * 0.12;
        for (double sx : {wx - ww * 0.5 - 1, wx + ww + 1}) {
            rect(cr, sx, wy, ww * 0.5, ww * 1.2);
            inked(cr, Kind::Wood, false, 0.6, shade(roof, 0.15));
        }
        rect(cr, wx, wy, ww, ww * 1.2);
        inked_on_path(cr, Kind::Plain, false, 0.8, [&] {
            fill_radial(cr, wx + ww / 2, wy + ww * 0.6, ww, hex(0xFFF0B8), hex(0xE8A848));
            cairo_move_to(cr, wx + ww / 2, wy);
            cairo_line_to(cr, wx + ww / 2, wy + ww * 1.2);
            cairo_move_to(cr, wx, wy + ww * 0.6);
            cairo_line_to(cr, wx + ww, wy + ww * 0.6);
            stroke(cr, hex(0x6A4A34), 0.8);
        });
        rect(cr, wx - 1.5, wy + ww * 1.2, ww + 3, 2.5);
        inked(cr, Kind::Snow, false, 0.5, hex(0xF4F6FC));
    }
    double dw = std::min(w * 0.2, 13.0), dx = x + w / 2 + 3;
    cairo_move_to(cr, dx, ground);
    cairo_line_to(cr, dx, ground - wall_h * 0.42);
    // Again pi to 0, taken over the top, so the door's left side, arch and right side form one
    // line.
    cairo_arc(cr, dx + dw / 2, ground - wall_h * 0.42, dw / 2, M_PI, 0);
    cairo_line_to(cr, dx + dw, ground);
    cairo_close_path(cr);
    inked(cr, Kind::Wood, false, 0.8, shade(roof, -0.3));
    circle(cr, dx + dw / 2, ground - wall_h * 0.32, 3.2);
    inked(cr, Kind::Foliage, false, 0.6, hex(0x3E6A44));
    circle(cr, dx + dw / 2, ground - wall_h * 0.32 + 3, 1.2);
    fill(cr, hex(0xB8403A));
}

// A snowy pine of layered boughs, its snow on the bough tops.
void winter_pine(cairo_t* cr, Rng& rng, double x, double ground, double h, Col leaf, bool numbers) {
    double tw = h * 0.07;
    rect(cr, x - tw / 2, ground - h * 0.16, tw, h * 0.16);
    inked(cr, Kind::Wood, false, 0.7, hex(0x5A3A28));
    // Trees over 60 get five layers of boughs, smaller ones three.
    int layers = h > 60 ? 5 : 3;
    for (int i = 0; i < layers; ++i) {
        double t0 = static_cast<double>(i) / layers, t1 = (i + 1.0) / layers;
        // Each layer begins before the one above has ended, so there are no gaps. For h = 120 on
        // ground 560 the first goes from 440 to 480 and the second starts at 459. Lower layers are
        // painted later and cover the feet of the upper ones.
        double top = ground - h + t0 * h * 0.78, bottom = ground - h * 0.12 - (1 - t1) * h * 0.68;
        // The half width grows from 0.148 h in the top layer of five to 0.34 h at the bottom.
        double w = h * (0.1 + 0.24 * t1);
        polygon(cr, {x, top, x + w, bottom, x + w * 0.5, bottom - 2, x, bottom + 1, x - w * 0.5, bottom - 2, x - w,
                     bottom});
        // Numbers need both the caller's consent and a tree over 90, since the boughs of smaller
        // ones are too narrow.
        inked_on_path(cr, Kind::Foliage, numbers && h > 90, 0.8, [&] {
            fill_linear(cr, x - w, 0, x + w, 0, shade(leaf, 0.12), shade(leaf, -0.25));
            for (int k = 0; k < 6; ++k) {  // needles
                double nx = x + rng.uni(-w, w) * 0.7, ny = rng.uni(top + (bottom - top) * 0.4, bottom);
                cairo_move_to(cr, nx, ny);
                cairo_line_to(cr, nx + (nx < x ? -3 : 3), ny + 2);
            }
            stroke(cr, shade(leaf, -0.35), 0.6, 0.6);
        });
        polygon(cr, {x, top - 1, x + w * 0.5, top + (bottom - top) * 0.5, x + w * 0.2, top + (bottom - top) * 0.42,
                     x - w * 0.1, top + (bottom - top) * 0.55, x - w * 0.45, top + (bottom - top) * 0.48});
        inked(cr, Kind::Snow, false, 0.6, hex(0xF4F8FF));
    }
}

// Painted from the sky forward: mountains, groves, church, village, then the snow field from about
// 440 down with lane, pond, wall and figures on it, and falling snow over everything.
void winter(cairo_t* cr, Rng& rng) {
    const Col snow = hex(0xF2F4FA), shadow = hex(0xB8C0DA);
    // Night sky, stars and a crescent moon.
    rect(cr, 0, 0, kSide, 330);
    mark(cr, Kind::Night);
    fill_linear3(cr, 0, 0, 0, 330, hex(0x2A2C58), hex(0x5A4A80), hex(0xD8A0A8));
    for (int i = 0; i < 200; ++i) {
        // The power of 1.6 gathers the stars in the upper sky: half of the draws land above y = 79
        // and not 120.
        circle(cr, rng.uni(0, 600), std::pow(rng.unit(), 1.6) * 240, rng.uni(0.3, 1.1));
        fill(cr, hex(0xFFF8E8), rng.uni(0.5, 1));
    }
    for (int i = 0; i < 10; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(10, 150);
        star(cr, x, y, 4, rng.uni(2.5, 4.5), 0.8, rng.uni(0, 45));
        fill(cr, hex(0xFFF4D0), 0.9);
    }
    circle(cr, 470, 70, 46);
    fill_radial(cr, 470, 70, 46, hex(0xFFF8E0), hex(0xFFF8E0), 0);
    cairo_arc(cr, 470, 70, 22, 0, 2 * M_PI);
    // Starts a separate circle; without it a line would join the two. Even-odd filling then leaves
    // out the part that both discs share.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 479, 64, 19, 2 * M_PI, 0);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    inked(cr, Kind::Plain, false, 0.8, hex(0xFFF2C8));
    // The rule is put back at once, because shapes built from overlapping parts would otherwise
    // get holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 4; ++i) cloud(cr, rng.uni(30, 570), rng.uni(120, 200), rng.uni(0.6, 1.1), hex(0xA898B8), 0.5);
    // Mountains, rock bands under snow caps.
    for (auto [px, py, pw] : std::vector<std::tuple<double, double, double>>{
             {90, 150, 170}, {250, 175, 150}, {420, 140, 190}, {570, 185, 130}}) {
        polygon(cr, {px - pw, 320, px - pw * 0.3, py + 30, px, py, px + pw * 0.35, py + 40, px + pw, 320});
        // The names from a structured binding are copied explicitly, because C++17 does not let a
        // lambda capture them through [&] alone. The same form appears wherever such a loop uses
        // them in a callback.
        inked_on_path(cr, Kind::Stone, true, 1, [&, pw = pw, px = px, py = py] {
            fill_linear(cr, px - pw, 0, px + pw, 0, hex(0x9A98B8), hex(0x6A6890));
            for (int k = 0; k < 22; ++k) {
                double sx = px + rng.uni(-0.7, 0.7) * pw, sy = rng.uni(py + 30, 310);
                cairo_move_to(cr, sx, sy);
                cairo_line_to(cr, sx + rng.uni(8, 18), sy + rng.uni(3, 8));
            }
            stroke(cr, hex(0x4A4870), 0.7, 0.5);
        });
        // The cap repeats the mountain's three upper corners and closes with a ragged lower edge,
        // so the two polygons have to be changed together.
        polygon(cr, {px - pw * 0.3, py + 30, px, py, px + pw * 0.35, py + 40, px + pw * 0.2, py + 34, px + pw * 0.08,
                     py + 46, px - pw * 0.08, py + 34, px - pw * 0.18, py + 44});
        inked(cr, Kind::Snow, false, 0.8, hex(0xEEF0FA));
    }
    // Far hill with a wood of small pines.
    hills(cr, rng, 305, 40, hex(0xE4E8F4), hex(0xC4CCE4), 3, Kind::Snow);
    // Nine pines around each of four centres. They are no taller than 38, so winter_pine gives
    // them three layers.
    for (double gx : {40.0, 175.0, 450.0, 560.0})  // groves of small pines
        for (int i = 0; i < 9; ++i)
            winter_pine(cr, rng, gx + rng.uni(-40, 40), rng.uni(300, 338), rng.uni(22, 38), hex(0x3E5A68), false);
    // Church with a steeple.
    rect(cr, 282, 232, 46, 118);
    inked_on_path(cr, Kind::Stone, true, 1.2, [&] {
        fill_linear(cr, 282, 0, 328, 0, hex(0xE0D4C8), hex(0xA89CA8));
        for (double by = 236; by < 350; by += 7)
            for (double bx = 282 + std::fmod(by, 14) * 0.7; bx < 328; bx += 12) {
                round_rect(cr, bx, by, 11, 6, 1.5);
            }
        stroke(cr, hex(0x7A6A70), 0.5, 0.5);
    });
    polygon(cr, {278, 234, 305, 168, 332, 234});
    inked_on_path(cr, Kind::Stone, false, 1.1, [&] {
        fill(cr, hex(0x6A4A5A));
        for (double ry = 176; ry < 234; ry += 5) {
            // The spire widens by 27 over its height of 66, which is 0.41 per unit. With that
            // factor the lines end at the slopes.
            cairo_move_to(cr, 305 - (ry - 168) * 0.41, ry);
            cairo_line_to(cr, 305 + (ry - 168) * 0.41, ry);
        }
        stroke(cr, hex(0x4A3040), 0.5, 0.6);
    });
    star(cr, 305, 160, 4, 6, 1.5);
    inked(cr, Kind::Metal, false, 0.6, hex(0xE8C870));
    cairo_move_to(cr, 296, 290);
    cairo_line_to(cr, 296, 272);
    cairo_arc(cr, 305, 272, 9, M_PI, 0);
    cairo_line_to(cr, 314, 290);
    cairo_close_path(cr);
    inked(cr, Kind::Plain, false, 0.8, hex(0xF8D880));
    star(cr, 305, 250, 8, 6, 3);
    inked(cr, Kind::Plain, false, 0.6, hex(0xE8B860));
    // Near hill and the village on it.
    hills(cr, rng, 390, 50, hex(0xF6F8FF), hex(0xD0D8EC), 4, Kind::Snow);
    std::vector<Col> walls = {hex(0xD8B898), hex(0xC88870), hex(0xE8D8B0), hex(0xA8B8A0), hex(0xC8A8B8)};
    std::vector<Col> roofs = {hex(0x7A4A4A), hex(0x5A5A78), hex(0x8A5A3A)};
    for (int i = 0; i < 7; ++i) {
        // Houses stand about 90 apart and are 56 to 74 wide, so there are gaps between them. The
        // ground line of each varies by up to 30.
        double w = rng.uni(56, 74), hx = -20 + i * 90 + rng.uni(0, 14), g = 400 + rng.uni(0, 30);
        winter_house(cr, rng, hx, g, w, rng.uni(86, 104), rng.pick(walls), rng.pick(roofs));
        // Every second house gets a pine in the gap to its right, 6 units nearer the viewer.
        if (i % 2) winter_pine(cr, rng, hx + w + 8, g + 6, rng.uni(50, 70), hex(0x3A6A50), false);
    }
    // Snow ground in front: drifts in blue shade.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 200, 425, 400, 455, 600, 432);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    // The snow field is a single object for numbers; drifts, tracks and footprints are paint on
    // it.
    inked_on_path(cr, Kind::Snow, true, 1, [&] {
        fill_linear(cr, 0, 430, 0, 600, snow, hex(0xD0D8EC));
        for (int k = 0; k < 14; ++k) {
            double dx = rng.uni(-20, 600), dy = rng.uni(470, 600), dw = rng.uni(40, 90);
            cairo_move_to(cr, dx, dy);
            cairo_curve_to(cr, dx + dw * 0.3, dy - 9, dx + dw * 0.7, dy - 9, dx + dw, dy);
            cairo_curve_to(cr, dx + dw * 0.7, dy - 3, dx + dw * 0.3, dy - 3, dx, dy);
            fill(cr, shadow, 0.3);
        }
        // Sled tracks and footprints.
        for (double off : {0.0, 7.0}) {
            // Two equal curves 7 apart are the runners' tracks.
            cairo_move_to(cr, 40 + off, 600);
            cairo_curve_to(cr, 120 + off, 540, 260 + off, 560, 330 + off, 505);
        }
        stroke(cr, shadow, 1.2, 0.8);
        for (int k = 0; k < 22; ++k) {
            // t leads the steps from the front up into the picture. The sine makes the walker
            // wander, and the 6 added on odd steps sets left and right foot apart.
            double t = k / 22.0, fx = 420 + std::sin(t * 5) * 30 + (k % 2) * 6, fy = 598 - t * 120;
            ellipse(cr, fx, fy, 2.2, 1.3, 20);
            fill(cr, shadow, 0.8);
        }
    });
    // A cobbled lane up to the village, snow lying on it in patches.
    polygon(cr, {295, 600, 405, 600, 352, 436, 332, 436});
    inked_on_path(cr, Kind::Stone, true, 1.1, [&] {
        fill(cr, hex(0x7A7280));
        // The rows move apart from 6 to about 13 units on the way down, to go with the growing
        // stones.
        for (double y = 436; y < 604; y += 6 + (y - 436) * 0.045) {
            // t is 0 at the far end and 1 at the front. The lane's middle goes from 342 to 350 and
            // its half width from 10 to 55, which are the corners of the polygon above; the stones
            // grow from 4 to 13 with it.
            double t = (y - 436) / 164, half = 10 + t * 45, cx = 342 + t * 8, size = 4 + t * 9;
            for (double x = cx - half - rng.uni(0, size); x < cx + half + size; x += size * 1.1) {
                blob(cr, rng, x, y, size * 0.5, size * 0.3, 0.15, 6);
                fill(cr, jitter(rng, hex(0xA09AA4), 0.06));
            }
        }
        for (int k = 0; k < 9; ++k) {
            double t = rng.uni(0.1, 1), cx = 342 + t * 8 + rng.uni(-30, 30) * t, cy = 436 + t * 164;
            blob(cr, rng, cx, cy, 6 + 14 * t, 2 + 4 * t, 0.3, 7);
            fill(cr, snow, 0.9);
        }
    });
    // Rocks under snow caps.
    for (auto [bx, by, br] :
         std::vector<std::tuple<double, double, double>>{{55, 592, 26}, {438, 530, 18}, {300, 452, 12}}) {
        // The snow cap is painted over the boulder, 80 percent of its width and set slightly left
        // of the middle.
        boulder(cr, rng, bx, by, br, br * 0.7, hex(0x8A8290), false);
        blob(cr, rng, bx - br * 0.1, by - br * 0.5, br * 0.8, br * 0.28, 0.25, 7);
        inked(cr, Kind::Snow, false, 0.7, snow);
    }
    // A snake fence of split rails behind the pond, snow along its top.
    for (double fx = -10; fx < 300; fx += 34) {
        double fy = 452 - fx * 0.02;
        // Two rails cross in each panel, one rising and one falling. They are 38 long and the
        // panels 34 apart, so the ends overlap.
        polygon(cr, {fx, fy, fx + 38, fy - 10, fx + 39, fy - 7, fx + 1, fy + 3});
        polygon(cr, {fx, fy - 10, fx + 38, fy, fx + 37, fy + 3, fx - 1, fy - 7});
        inked(cr, Kind::Wood, false, 0.7, hex(0x8A6448));
        polygon(cr, {fx + 2, fy - 11, fx + 36, fy - 11, fx + 38, fy - 8, fx + 19, fy - 7, fx, fy - 8});
        inked(cr, Kind::Snow, false, 0.5, snow);
    }
    // Frozen pond with skaters' scratches and two skaters.
    ellipse(cr, 170, 478, 118, 26);
    inked_on_path(cr, Kind::Surface, true, 1.1, [&] {
        fill_linear(cr, 0, 452, 0, 504, hex(0xB8D0E8), hex(0x8AA8CC));
        for (int k = 0; k < 18; ++k) {
            double sx = rng.uni(60, 270), sy = rng.uni(462, 496), sw = rng.uni(16, 40);
            cairo_move_to(cr, sx, sy);
            cairo_curve_to(cr, sx + sw * 0.3, sy - 4, sx + sw * 0.7, sy - 4, sx + sw, sy + rng.uni(-2, 2));
        }
        stroke(cr, hex(0xF0F6FF), 0.7, 0.7);
    });
    for (auto [sx, sy, c] :
         std::vector<std::tuple<double, double, uint32_t>>{{120, 478, 0xB8403A}, {215, 470, 0x3E6A8A}}) {
        polygon(cr, {sx - 5, sy - 6, sx + 5, sy - 6, sx + 7, sy - 26, sx - 4, sy - 26});
        inked(cr, Kind::Fabric, false, 0.7, hex(c));
        circle(cr, sx + 1.5, sy - 30, 4.5);
        inked(cr, Kind::Plain, false, 0.6, hex(0xF0D0B0));
        cairo_move_to(cr, sx - 2, sy - 6);
        cairo_line_to(cr, sx - 7, sy + 1);
        cairo_move_to(cr, sx + 3, sy - 6);
        cairo_line_to(cr, sx + 8, sy);
        cairo_move_to(cr, sx - 9, sy + 1.5);
        cairo_line_to(cr, sx - 3, sy + 1.5);
        ink(cr, 1.1, 0.8);
        rect(cr, sx - 3, sy - 34, 9, 3);
        inked(cr, Kind::Fabric, false, 0.5, hex(0xE8C060));
    }
    // A stone wall under snow along the lane.
    cairo_move_to(cr, 385, 466);
    cairo_curve_to(cr, 440, 462, 500, 470, 600, 462);
    cairo_line_to(cr, 600, 498);
    cairo_curve_to(cr, 500, 506, 440, 498, 385, 502);
    cairo_close_path(cr);
    inked_on_path(cr, Kind::Stone, true, 1.2, [&] {
        fill(cr, hex(0x8A8290));
        for (int row = 0; row < 4; ++row)
            for (double bx = 380 + (row % 2) * -6 + rng.uni(0, 4); bx < 600; bx += rng.uni(12, 18)) {
                double by = 467 + row * 9 + (bx - 380) * -0.01;
                blob(cr, rng, bx + 6, by + 4.5, 6.5, 4.2, 0.18, 6);
                fill(cr, jitter(rng, hex(0xA8A0A8), 0.06));
            }
    });
    cairo_move_to(cr, 381, 468);
    cairo_curve_to(cr, 440, 456, 500, 466, 604, 456);
    cairo_curve_to(cr, 560, 470, 500, 470, 470, 472);
    cairo_curve_to(cr, 440, 474, 410, 468, 381, 474);
    cairo_close_path(cr);
    inked(cr, Kind::Snow, false, 0.8, snow);
    // Woodpile under a little roof.
    rect(cr, 20, 512, 100, 54);
    inked(cr, Kind::Wood, false, 1, hex(0x5A4030));
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 8; ++c) {
            double lx = 28 + c * 12 + (row % 2) * 6, ly = 560 - row * 12;
            // Drops the last log of the odd rows. They are shifted by 6, so it would be at 118 and
            // stick out of the frame, which ends at 120.
            if (lx > 114) continue;
            circle(cr, lx, ly, 5.8);
            inked_on_path(cr, Kind::Wood, false, 0.7, [&] {
                fill_radial(cr, lx - 1, ly - 1, 7, hex(0xE0B888), hex(0xA87A4E));
                circle(cr, lx - 0.8, ly - 0.4, 1.1);
                fill(cr, hex(0x8A5A34), 0.7);
            });
        }
    polygon(cr, {12, 514, 70, 496, 128, 514});
    inked(cr, Kind::Wood, false, 1, hex(0x7A4A3A));
    polygon(cr, {10, 515, 70, 493, 130, 515, 100, 511, 70, 502, 40, 511});
    inked(cr, Kind::Snow, false, 0.7, snow);
    // Snowman with a scarf, a hat and a broom.
    cairo_move_to(cr, 252, 540);
    cairo_line_to(cr, 232, 490);
    ink(cr, 2.4, 0.8);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 232, 490);
        cairo_line_to(cr, 226 + k * 3, 478);
    }
    ink(cr, 1, 0.8);
    // Three discs in one path: the outline is inked once around all of them, and the gradient runs
    // across the whole figure from the head.
    circle(cr, 270, 560, 30);
    circle(cr, 270, 514, 22);
    circle(cr, 270, 482, 15);
    inked_union(cr, Kind::Snow, true, 1.2, [&] { fill_radial(cr, 262, 476, 96, hex(0xFFFFFF), hex(0xB8C4E0)); });
    polygon(cr, {270, 482, 288, 485, 270, 487});
    inked(cr, Kind::Plain, false, 0.6, hex(0xE0843A));
    // Eyes and buttons are gathered in one path for the single dark fill below.
    for (double ex : {265.0, 276.0}) circle(cr, ex, 477, 1.6);
    for (int k = 0; k < 3; ++k) circle(cr, 270, 508 + k * 9, 1.8);
    fill(cr, hex(0x3A2A28));
    polygon(cr, {254, 492, 286, 492, 286, 499, 254, 499});
    polygon(cr, {276, 496, 284, 496, 288, 516, 280, 516});
    inked_on_path(cr, Kind::Fabric, false, 0.7, [&] {
        fill(cr, hex(0xB8403A));
        for (double k = 254; k < 290; k += 4) rect(cr, k, 490, 2, 30);
        fill(cr, hex(0xE8C060), 0.7);
    });
    polygon(cr, {256, 469, 284, 469, 280, 452, 260, 452});
    inked(cr, Kind::Fabric, false, 0.8, hex(0x4A3A48));
    // A decorated tree by the wall.
    winter_pine(cr, rng, 515, 560, 120, hex(0x2E6A4A), true);
    for (int k = 0; k < 14; ++k) {
        // Baubles spread further from the trunk the lower they hang, up to 36 t to each side,
        // which keeps them on the tree's widening boughs.
        double t = rng.uni(0.15, 0.9), bx = 515 + rng.uni(-1, 1) * t * 36, by = 560 - 120 + t * 100;
        circle(cr, bx, by, 2.6);
        inked(cr, Kind::Plain, false, 0.5, rng.pick(std::vector<Col>{hex(0xC8403A), hex(0xE8C060), hex(0x6A8AC8)}));
    }
    star(cr, 515, 438, 5, 7, 3);
    inked(cr, Kind::Metal, false, 0.7, hex(0xE8C860));
    // A sled with parcels, a lamp post, a bench under snow and bushes with berries.
    cairo_save(cr);
    // Shifts the whole sled by (-240, 14). The numbers below are those before the shift: the board
    // at (380, 566) ends up at (140, 580).
    cairo_translate(cr, -240, 14);
    round_rect(cr, 380, 566, 76, 10, 3);
    inked(cr, Kind::Wood, false, 0.9, hex(0xB8503E));
    cairo_move_to(cr, 374, 584);
    cairo_line_to(cr, 452, 584);
    cairo_curve_to(cr, 464, 584, 466, 572, 458, 570);
    for (double lx : {390.0, 440.0}) {
        cairo_move_to(cr, lx, 576);
        cairo_line_to(cr, lx - 2, 584);
    }
    ink(cr, 1.6, 0.85);
    for (auto [px, pw, ph, c] : std::vector<std::tuple<double, double, double, uint32_t>>{
             {386, 22, 16, 0x4E7A9A}, {410, 18, 22, 0xD8B050}, {430, 20, 12, 0x6E9A5A}}) {
        rect(cr, px, 566 - ph, pw, ph);
        inked_on_path(cr, Kind::Paper, false, 0.8, [&, c = c, ph = ph, pw = pw, px = px] {
            fill(cr, hex(c));
            rect(cr, px + pw / 2 - 1.5, 566 - ph, 3, ph);
            fill(cr, hex(0xC8403A));
        });
    }
    cairo_restore(cr);
    for (double bx : {470.0, 590.0}) {
        // The bushes are centred on the lower edge of the picture, so only their upper halves
        // show. Leaves and berries are cut to them.
        blob(cr, rng, bx, 600, 48, 30, 0.2, 9);
        inked_on_path(cr, Kind::Foliage, true, 1.1, [&] {
            fill_radial(cr, bx, 585, 60, hex(0x4A7A52), hex(0x2A4A3A));
            for (int k = 0; k < 40; ++k) {
                double lx = bx + rng.uni(-44, 44), ly = rng.uni(574, 600);
                ellipse(cr, lx, ly, 3, 1.4, rng.uni(-60, 60));
                fill(cr, hex(0x5A8A5A), 0.7);
            }
            dots(cr, rng, bx - 40, 585, 80, 15, 11, 1.8, hex(0xB8403A));
        });
        blob(cr, rng, bx - 4, 576, 36, 6, 0.3, 7);
        inked(cr, Kind::Snow, false, 0.7, snow);
    }
    // A bench under snow by the lane, and birds on the wall.
    rect(cr, 216, 446, 52, 6);
    rect(cr, 216, 432, 52, 8);
    inked(cr, Kind::Wood, false, 0.8, hex(0x8A6448));
    for (double lx : {220.0, 258.0}) {
        polygon(cr, {lx, 452, lx + 5, 452, lx + 7, 462, lx + 2, 462});
        inked(cr, Kind::Wood, false, 0.6, hex(0x6A4A34));
    }
    blob(cr, rng, 242, 430, 27, 3.5, 0.3, 7);
    blob(cr, rng, 242, 445, 27, 3, 0.3, 7);
    inked(cr, Kind::Snow, false, 0.5, snow);
    for (auto [bx, by, c] : std::vector<std::tuple<double, double, uint32_t>>{
             {450, 462, 0xB8403A}, {468, 463, 0x6A5A4A}, {540, 459, 0xB8403A}}) {
        ellipse(cr, bx, by - 4, 5, 3.6);
        circle(cr, bx + 4, by - 8, 2.6);
        inked_union(cr, Kind::Plain, false, 0.6, [&, c = c] { fill(cr, hex(c)); });
        polygon(cr, {bx + 6.3, by - 8.6, bx + 9, by - 8, bx + 6.3, by - 7.4});
        fill(cr, hex(0xE0A040));
    }
    // Snowfall.
    for (int i = 0; i < 220; ++i) {
        // The last thing painted, so flakes also fall in front of the houses and figures.
        circle(cr, rng.uni(0, 600), rng.uni(0, 600), rng.uni(0.6, 2));
        fill(cr, hex(0xFFFFFF), rng.uni(0.5, 0.9));
    }
}

// A row of books standing, leaning and lying in stacks on a shelf from x0 to x1.
void toy_books(cairo_t* cr, Rng& rng, double x0, double x1, double base, double hmax, const std::vector<Col>& cols) {
    double x = x0;
    while (x < x1 - 8) {
        int what = rng.range(0, 7);
        // A stack needs up to 34 units with its gap. If less is left on the shelf, the draw is
        // treated like an ordinary upright book.
        if (what == 0 && x1 - x > 34) {  // a stack lying flat
            double w = rng.uni(24, 32), y = base;
            // The count is drawn once, as the starting value, and the loop counts down from it.
            for (int i = rng.range(2, 4); i > 0; --i) {
                double bh = rng.uni(4, 6.5), dx = rng.uni(0, 3);
                rect(cr, x + dx, y - bh, w - rng.uni(0, 4), bh);
                inked(cr, Kind::Paper, false, 0.7, jitter(rng, rng.pick(cols), 0.05));
                y -= bh;
            }
            x += w + 2;
            continue;
        }
        // Books reach 68 to 100 percent of hmax. The angle is drawn only for a leaning book; the
        // others spend no random number on it.
        double w = rng.uni(5, 9), h = hmax * rng.uni(0.68, 1.0), lean = what == 1 ? rng.uni(8, 18) : 0;
        Col c = jitter(rng, rng.pick(cols), 0.05);
        cairo_save(cr);
        cairo_translate(cr, x, base);
        cairo_rotate(cr, lean * M_PI / 180);
        rect(cr, 0, -h, w, h);
        inked_on_path(cr, Kind::Paper, false, 0.7, [&] {
            fill_linear(cr, 0, 0, w, 0, shade(c, 0.15), shade(c, -0.2));
            rect(cr, 0, -h * 0.86, w, 1.3);
            rect(cr, 0, -h * 0.2, w, 1.3);
            fill(cr, hex(0xE8D29A), 0.8);
        });
        cairo_restore(cr);
        // A leaning book takes more room: its width and height are projected onto the shelf. For w
        // = 7, h = 40 and 10 degrees that is 6.9 + 6.9 + 1, so nearly 15 units.
        x += lean > 0 ? w * std::cos(lean * M_PI / 180) + h * std::sin(lean * M_PI / 180) + 1 : w + 0.4;
    }
}

void toy_room(cairo_t* cr, Rng& rng) {
    const std::vector<Col> toys = {hex(0xC0503A), hex(0x4F7BA8), hex(0xD9A63A), hex(0x6E9A5A),
                                   hex(0x9A5A7A), hex(0x4E9A94), hex(0xD8785A)};
    const Col cream = hex(0xF4EAD2), wood = hex(0xC8A476), dark = hex(0x9A7450);
    // Wallpaper: soft stripes and small flowers.
    rect(cr, 0, 0, kSide, 300);
    mark(cr, Kind::Paper);
    fill(cr, hex(0xF6EEDC));
    // The stripes are collected in one path and filled together after the loop.
    for (double x = 0; x < kSide; x += 40) rect(cr, x, 0, 18, 300);
    fill(cr, hex(0xA8C4CA));
    for (double y = 12; y < 300; y += 36)
        for (double x = (static_cast<int>(y / 36) % 2) * 20 + 9; x < kSide; x += 40) {
            // Counting steps across and down and taking every third gives diagonal lines of rose
            // blossoms among the pale ones.
            bool rose = static_cast<int>(x / 40 + y / 36) % 3 == 0;
            flower(cr, x, y, 3, 5, rose ? hex(0xE0B0A0) : hex(0xF0E8D8), hex(0xE8C890), 45);
        }
    // Wainscot of panels under a rail, and the skirting.
    rect(cr, 0, 300, kSide, 90);
    inked_on_path(cr, Kind::Wood, true, 1.2, [&] {
        fill_linear(cr, 0, 300, 0, 390, hex(0xB88A5A), hex(0x8A6038));
        for (double x = 6; x < kSide; x += 66) {
            round_rect(cr, x, 316, 56, 58, 3);
            ink(cr, 0.8, 0.6);
            round_rect(cr, x + 4, 320, 48, 50, 2);
            stroke(cr, hex(0xD8B080), 0.8, 0.5);
        }
        // Rail and skirting are painted after the panels and lie over their upper and lower ends.
        rect(cr, 0, 300, kSide, 9);
        fill(cr, hex(0x9A6A40));
        rect(cr, 0, 380, kSide, 10);
        fill(cr, hex(0x6A4428));
    });
    // Floor boards running towards the back.
    rect(cr, 0, 390, kSide, 210);
    inked_on_path(cr, Kind::Wood, true, 0.8, [&] {
        fill_linear(cr, 0, 390, 0, 600, hex(0xC89A64), hex(0x9A6A3E));
        // Boards are 44 wide at the front and 0.46 times that at the wall, all aimed at x = 300.
        // The front edge starts far outside at -420 so that at the back, where that shrinks to
        // -31, the corner is still covered.
        for (double xb = -420; xb < 1020; xb += 44) {
            double xt = 300 + (xb - 300) * 0.46;
            cairo_move_to(cr, xt, 390);
            cairo_line_to(cr, xb, 600);
            for (double t = rng.uni(0.05, 0.5); t < 1; t += rng.uni(0.3, 0.6)) {
                // The joint is placed on the board by the same proportions: xl lies on its left
                // seam at this depth, and w is its width there, from 20 at the wall to 44 at the
                // front.
                double y = 390 + t * 210, xl = xt + (xb - xt) * t, w = 44 * (0.46 + 0.54 * t);
                cairo_move_to(cr, xl, y);
                cairo_line_to(cr, xl + w, y);
            }
        }
        ink(cr, 0.8, 0.7);
        for (int i = 0; i < 40; ++i) {
            double x = rng.uni(0, 600), y = rng.uni(395, 600);
            ellipse(cr, x, y, rng.uni(2, 4), rng.uni(0.8, 1.5), rng.uni(-10, 10));
            stroke(cr, hex(0x6A4424), 0.6, 0.5);
        }
    });
    // Bunting across the top.
    cairo_move_to(cr, 150, 18);
    cairo_curve_to(cr, 230, 52, 300, 52, 330, 28);
    ink(cr, 0.8, 0.4);
    for (int i = 0; i < 9; ++i) {
        double t = (i + 0.5) / 9, x = 150 + t * 180, y = 18 + std::sin(t * M_PI) * 26 - t * 6;
        polygon(cr, {x - 8, y, x + 8, y + 1, x + rng.uni(-1, 1), y + 16});
        inked(cr, Kind::Fabric, false, 0.7, toys[static_cast<size_t>(i) % toys.size()]);
    }
    // Bookcase at the left, full of books and small toys.
    rect(cr, 10, 50, 135, 335);
    inked_on_path(cr, Kind::Wood, true, 1.4,
                  [&] { fill_linear(cr, 10, 0, 145, 0, shade(wood, 0.1), shade(wood, -0.15)); });
    rect(cr, 20, 62, 115, 250);
    inked(cr, Kind::Wood, false, 1, dark);
    for (int row = 0; row < 4; ++row) {
        double base = 120 + row * 64;
        // On the second and fourth shelf the books stop at 90 to leave a space for a toy.
        toy_books(cr, rng, 22, row % 2 ? 90 : 133, base, 48, toys);
        rect(cr, 18, base, 119, 6);
        inked(cr, Kind::Wood, false, 0.9, shade(wood, 0.05));
        if (row % 2) {
            double tx = rng.uni(98, 110);
            if (row == 1) toy_ball(cr, rng, tx + 12, base - 11, 11, toys[2], toys[0]);
            if (row == 3) toy_block(cr, rng, tx, base - 18, 16, toys[3]);
        }
    }
    // The bookcase's cupboard below, a drawing stuck on its door.
    for (double dx : {20.0, 78.0}) {
        rect(cr, dx, 320, 55, 58);
        inked_on_path(cr, Kind::Wood, false, 1, [&] {
            fill_linear(cr, dx, 320, dx + 55, 378, shade(wood, 0.05), shade(wood, -0.2));
            round_rect(cr, dx + 6, 326, 43, 46, 3);
            ink(cr, 0.8, 0.6);
        });
        // The left door has its knob near its right edge and the right door near its left, so they
        // meet in the middle.
        circle(cr, dx + (dx < 50 ? 50 : 5), 349, 2.2);
        inked(cr, Kind::Metal, false, 0.6, hex(0xD8B050));
    }
    // Wall shelf with toys on it.
    rect(cr, 160, 140, 160, 7);
    inked(cr, Kind::Wood, false, 1, wood);
    for (double bx : {175.0, 300.0}) {
        polygon(cr, {bx, 147, bx + 6, 147, bx + 6, 162});
        inked(cr, Kind::Wood, false, 0.8, dark);
    }
    // A robot.
    round_rect(cr, 168, 108, 28, 32, 3);
    inked_on_path(cr, Kind::Metal, false, 0.9, [&] {
        fill_linear(cr, 168, 0, 196, 0, hex(0xC8C4B4), hex(0x8A8878));
        rect(cr, 173, 116, 18, 8);
        fill(cr, toys[1]);
        for (int k = 0; k < 3; ++k) circle(cr, 176 + k * 6, 131, 1.6);
        fill(cr, toys[0]);
    });
    round_rect(cr, 172, 88, 20, 18, 3);
    inked_on_path(cr, Kind::Metal, false, 0.9, [&] {
        fill(cr, hex(0xB8B4A4));
        circle(cr, 178, 96, 2.4);
        circle(cr, 186, 96, 2.4);
        fill(cr, toys[0]);
    });
    cairo_move_to(cr, 182, 88);
    cairo_line_to(cr, 185, 80);
    ink(cr, 0.8, 0.4);
    // Stacking rings, a music box, a wooden duck and a jar of marbles.
    for (int i = 0; i < 5; ++i) {
        // Rings from the widest at the bottom, 15, to 5.4 at the top. Each is painted over the one
        // below.
        ellipse(cr, 220, 136 - i * 7, 15 - i * 2.4, 4.2);
        inked(cr, Kind::Wood, false, 0.7, toys[static_cast<size_t>(i)]);
    }
    circle(cr, 220, 98, 4);
    inked(cr, Kind::Wood, false, 0.7, toys[5]);
    rect(cr, 242, 112, 34, 28);
    inked_on_path(cr, Kind::Wood, false, 0.9, [&] {
        fill(cr, toys[4]);
        for (double k = 242; k < 280; k += 6) {
            cairo_move_to(cr, k, 112);
            cairo_line_to(cr, k + 6, 126);
            cairo_line_to(cr, k, 140);
        }
        stroke(cr, hex(0xE8C070), 0.8, 0.8);
    });
    blob(cr, rng, 295, 128, 12, 9, 0.1, 7);
    circle(cr, 303, 114, 6);
    inked_union(cr, Kind::Wood, false, 0.8, [&] { fill(cr, toys[2]); });
    polygon(cr, {308, 113, 315, 115, 308, 117});
    inked(cr, Kind::Wood, false, 0.6, toys[6]);
    // Mobile over the room.
    cairo_move_to(cr, 250, 0);
    cairo_line_to(cr, 252, 40);
    cairo_move_to(cr, 215, 44);
    cairo_line_to(cr, 290, 36);
    ink(cr, 0.8, 0.4);
    for (int i = 0; i < 4; ++i) {
        double hx = 218 + i * 23, hy = 44 - i * 2.5, len = rng.uni(14, 34);
        cairo_move_to(cr, hx, hy);
        cairo_curve_to(cr, hx + 2, hy + len * 0.5, hx - 2, hy + len * 0.7, hx + 1, hy + len);
        stroke(cr, hex(0x8A6A4A), 0.5, 0.8);
        double y = hy + len + 6;
        if (i % 2 == 0)
            star(cr, hx + 1, y, 5, 8, 3.6, rng.uni(-15, 15));
        else {
            // An outer arc one way round and a smaller, shifted arc back again leave a crescent
            // that opens to the right.
            cairo_arc(cr, hx + 1, y, 8, 0.6, 2 * M_PI - 0.6);
            cairo_arc_negative(cr, hx + 5, y, 6, 2 * M_PI - 0.9, 0.9);
            cairo_close_path(cr);
        }
        inked(cr, Kind::Paper, false, 0.7, i % 2 ? toys[2] : toys[6]);
    }
    // Window with the night outside, curtains and a sill.
    rect(cr, 345, 30, 120, 130);
    inked(cr, Kind::Wood, false, 1.4, cream);
    rect(cr, 352, 37, 106, 116);
    // Stars, moon and roofs are all painted in the callback, so they are cut to the panes.
    inked_on_path(cr, Kind::Night, false, 0.8, [&] {
        fill_linear(cr, 0, 37, 0, 153, hex(0x2A3460), hex(0x5A5A8A));
        for (int i = 0; i < 24; ++i) circle(cr, rng.uni(352, 458), rng.uni(37, 153), rng.uni(0.4, 1.1));
        fill(cr, hex(0xFFF4D8));
        cairo_arc(cr, 430, 66, 10, 0, 2 * M_PI);
        fill(cr, hex(0xF4E6B0));
        for (int k = 0; k < 5; ++k) {  // far roofs
            double rx = 352 + k * 24;
            polygon(cr, {rx, 153, rx, 130, rx + 11, 120.0 - k % 2 * 6, rx + 22, 130, rx + 22, 153});
        }
        fill(cr, hex(0x2A2A48));
    });
    // Two crossing bars, laid over the finished night view.
    rect(cr, 403, 37, 4, 116);
    rect(cr, 352, 93, 106, 4);
    inked(cr, Kind::Wood, false, 0.7, cream);
    rect(cr, 338, 158, 134, 8);
    inked(cr, Kind::Wood, false, 1, shade(cream, -0.1));
    for (int side = 0; side < 2; ++side) {
        // One set of curves serves both curtains: `inner` is the side towards the window and
        // `outer` the other, and the points are given as shares of the way between them. At the
        // tie-back, at y = 125, the panel is gathered to half its width.
        double x0 = side ? 452 : 318, x1 = side ? 492 : 358, inner = side ? x0 : x1, outer = side ? x1 : x0;
        // A panel gathered at a tie-back.
        cairo_move_to(cr, x0, 22);
        cairo_line_to(cr, x1, 22);
        cairo_curve_to(cr, inner, 80, inner + (outer - inner) * 0.45, 110, inner + (outer - inner) * 0.5, 125);
        cairo_curve_to(cr, inner + (outer - inner) * 0.3, 150, inner, 190, inner, 222);
        cairo_line_to(cr, outer, 222);
        cairo_close_path(cr);
        inked_on_path(cr, Kind::Fabric, true, 1.1, [&] {
            fill_linear(cr, x0, 0, x1, 0, hex(0xB86A5A), hex(0x8A4A44));
            for (double fx = x0 + 6; fx < x1; fx += 8) {  // folds
                cairo_move_to(cr, fx, 24);
                cairo_curve_to(cr, fx + 3, 90, fx - 3, 160, fx + 2, 222);
            }
            stroke(cr, hex(0x6A3434), 0.8, 0.3);
            dots(cr, rng, x0, 22, 40, 200, 9, 1.3, hex(0xF0D8B0), 0.5);
        });
        ellipse(cr, inner + (outer - inner) * 0.5, 125, 7, 3.5, side ? 20 : -20);
        inked(cr, Kind::Fabric, false, 0.7, toys[2]);
    }
    rect(cr, 312, 18, 186, 5);
    inked(cr, Kind::Wood, false, 0.8, dark);
    // A potted plant and a boat on the sill.
    polygon(cr, {360, 158, 378, 158, 375, 140, 363, 140});
    inked(cr, Kind::Stone, false, 0.8, hex(0xC07A50));
    for (int k = 0; k < 7; ++k) {
        double a = -M_PI / 2 + (k - 3) * 0.35;
        ellipse(cr, 369 + std::cos(a) * 10, 136 + std::sin(a) * 10, 7, 3, a * 180 / M_PI);
        inked(cr, Kind::Foliage, false, 0.6, jitter(rng, hex(0x6E9A5A), 0.05));
    }
    polygon(cr, {420, 150, 452, 150, 446, 158, 426, 158});
    inked(cr, Kind::Wood, false, 0.8, toys[1]);
    polygon(cr, {436, 148, 436, 124, 450, 146});
    inked(cr, Kind::Fabric, false, 0.7, cream);
    // Posters and drawings on the wall.
    rect(cr, 160, 172, 90, 104);
    inked_on_path(cr, Kind::Paper, false, 1.1, [&] {  // a picture alphabet: shapes in coloured squares
        fill(cr, hex(0xF2E6C8));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                // Squares of 24 by 21 in three columns and four rows. The running number r * 3 + c
                // picks the ground colour and, modulo 4, the shape.
                double sx = 166 + c * 28, sy = 178 + r * 24.5;
                rect(cr, sx, sy, 24, 21);
                fill(cr, shade(toys[static_cast<size_t>(r * 3 + c) % toys.size()], 0.45));
                switch ((r * 3 + c) % 4) {
                    case 0: star(cr, sx + 12, sy + 10.5, 5, 7, 3, 0); break;
                    case 1: ellipse(cr, sx + 12, sy + 11, 8, 5, 20); break;
                    case 2: polygon(cr, {sx + 4, sy + 17, sx + 12, sy + 4, sx + 20, sy + 17}); break;
                    default:
                        cairo_move_to(cr, sx + 4, sy + 14);
                        cairo_curve_to(cr, sx + 8, sy + 2, sx + 16, sy + 20, sx + 20, sy + 7);
                        cairo_line_to(cr, sx + 20, sy + 17);
                        cairo_line_to(cr, sx + 4, sy + 17);
                        cairo_close_path(cr);
                }
                fill(cr, shade(toys[static_cast<size_t>(r + c * 2) % toys.size()], 0.2));
            }
    });
    circle(cr, 205, 175, 2.4);
    inked(cr, Kind::Metal, false, 0.6, toys[0]);
    cairo_save(cr);
    cairo_translate(cr, 292, 212);
    cairo_rotate(cr, -0.06);
    rect(cr, -30, -36, 60, 72);
    inked_on_path(cr, Kind::Paper, true, 1, [&] {  // a child's drawing in crayon
        fill(cr, hex(0xFAF2DC));
        circle(cr, 16, -22, 7);
        fill(cr, hex(0xE8B040));
        for (int k = 0; k < 8; ++k) {
            // Eight rays, 0.785 radians or an eighth of a turn apart, from just outside the sun.
            cairo_move_to(cr, 16 + std::cos(k * 0.785) * 9, -22 + std::sin(k * 0.785) * 9);
            cairo_line_to(cr, 16 + std::cos(k * 0.785) * 13, -22 + std::sin(k * 0.785) * 13);
        }
        stroke(cr, hex(0xD89030), 1.2);
        polygon(cr, {-24, 10, -24, -6, -12, -18, 0, -6, 0, 10});
        stroke(cr, hex(0xC0503A), 1.4);
        cairo_move_to(cr, -30, 24);
        for (double k = -30; k < 30; k += 4) cairo_line_to(cr, k + 2, 18 + (static_cast<int>(k) % 8 ? 4 : 0));
        stroke(cr, hex(0x6E9A5A), 1.3);
        circle(cr, 12, 0, 4);
        cairo_move_to(cr, 12, 4);
        cairo_line_to(cr, 10, 18);
        cairo_move_to(cr, 4, 9);
        cairo_line_to(cr, 20, 7);
        stroke(cr, hex(0x4F7BA8), 1.2);
    });
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 400, 234);
    cairo_rotate(cr, 0.05);
    rect(cr, -48, -36, 96, 66);
    inked_on_path(cr, Kind::Paper, true, 1.1, [&] {  // a map of islands with a dotted route
        fill(cr, hex(0xB8CCC0));
        for (int k = 0; k < 40; ++k) {
            double wx = rng.uni(-48, 44), wy = rng.uni(-34, 28);
            cairo_move_to(cr, wx, wy);
            cairo_curve_to(cr, wx + 2, wy - 1.5, wx + 4, wy + 1.5, wx + 6, wy);
        }
        stroke(cr, hex(0x7A9A94), 0.6);
        for (auto [ix, iy, r] :
             std::vector<std::tuple<double, double, double>>{{-26, -12, 16}, {18, 8, 20}, {30, -22, 9}, {-30, 18, 8}}) {
            blob(cr, rng, ix, iy, r, r * 0.7, 0.35, 9);
            fill(cr, hex(0xD8C08A));
        }
        cairo_move_to(cr, -26, -12);
        cairo_curve_to(cr, -10, -28, 4, 18, 18, 8);
        // cairo copies the dash lengths, so the temporary vector may go at the end of the
        // statement. The null pointer with a count of 0 further down returns to solid lines.
        cairo_set_dash(cr, std::vector<double>{2, 2}.data(), 2, 0);
        stroke(cr, hex(0xA04A3A), 0.9);
        cairo_set_dash(cr, nullptr, 0, 0);
        star(cr, 38, 20, 4, 6, 1.5);
        fill(cr, hex(0x7A5232));
    });
    cairo_restore(cr);
    // Wardrobe at the right: carved doors, drawers, hat boxes on top.
    rect(cr, 500, 150, 95, 255);
    inked_on_path(cr, Kind::Wood, true, 1.5, [&] {
        fill_linear(cr, 500, 0, 595, 0, shade(wood, -0.05), shade(wood, -0.25));
        // The wood grain runs across the whole wardrobe; doors and drawers are drawn over it as
        // outlines, so it passes through them.
        for (double gy = 160; gy < 405; gy += rng.uni(5, 9)) {  // grain
            cairo_move_to(cr, 500, gy);
            cairo_curve_to(cr, 530, gy + rng.uni(-4, 4), 560, gy + rng.uni(-4, 4), 595, gy + rng.uni(-2, 2));
        }
        stroke(cr, shade(wood, -0.4), 0.6, 0.3);
        for (double dx : {506.0, 550.0}) {
            round_rect(cr, dx, 162, 39, 170, 3);
            ink(cr, 1, 0.4);
            round_rect(cr, dx + 6, 172, 27, 60, 8);
            round_rect(cr, dx + 6, 244, 27, 78, 3);
            ink(cr, 0.8, 0.6);
            polygon(cr, {dx + 19.5, 186, dx + 28, 202, dx + 19.5, 218, dx + 11, 202});
            stroke(cr, hex(0xE0B880), 0.9, 0.7);
        }
        for (double dy : {340.0, 372.0}) {
            round_rect(cr, 506, dy, 83, 28, 2);
            ink(cr, 1, 0.4);
        }
    });
    for (double dy : {354.0, 386.0})
        for (double hx : {530.0, 566.0}) {
            ellipse(cr, hx, dy, 6, 2.2);
            inked(cr, Kind::Metal, false, 0.6, hex(0xC8A050));
        }
    for (double kx : {541.0, 554.0}) {
        circle(cr, kx, 250, 2.4);
        inked(cr, Kind::Metal, false, 0.6, hex(0xC8A050));
    }
    rect(cr, 494, 142, 107, 10);
    inked(cr, Kind::Wood, false, 1.1, shade(wood, -0.1));
    round_rect(cr, 508, 112, 44, 30, 4);
    inked_on_path(cr, Kind::Paper, false, 1, [&] {
        fill(cr, hex(0x8AA0A8));
        // Slanted stripes run from the bottom to 14 units further right at the top. They start
        // left of the box and are cut to it.
        for (double k = 500; k < 560; k += 8) polygon(cr, {k, 142, k + 4, 142, k + 18, 112, k + 14, 112});
        fill(cr, hex(0xA8B8B0));
    });
    round_rect(cr, 556, 124, 34, 18, 3);
    inked(cr, Kind::Paper, false, 1, hex(0xD8A86A));
    // A drawing taped to the wardrobe.
    cairo_save(cr);
    cairo_translate(cr, 528, 290);
    cairo_rotate(cr, 0.1);
    rect(cr, -16, -20, 32, 40);
    inked_on_path(cr, Kind::Paper, false, 0.8, [&] {
        fill(cr, hex(0xFAF2DC));
        blob(cr, rng, 0, 2, 10, 8, 0.2, 7);
        stroke(cr, toys[3], 1.2);
        circle(cr, -4, -1, 1.5);
        circle(cr, 4, -1, 1.5);
        fill(cr, hex(0x5A3A24));
    });
    cairo_restore(cr);
    // Dollhouse on the floor before the wainscot: open rooms with tiny furniture.
    double hx = 352, hg = 410;
    // hx is the left wall and hg the floor under the dollhouse. The roof overhangs by 6 on both
    // sides and rises 50 above the walls, which are 110 high.
    polygon(cr, {hx - 6, hg - 110, hx + 60, hg - 160, hx + 126, hg - 110});
    inked_on_path(cr, Kind::Stone, true, 1.3, [&] {
        fill_linear(cr, 0, hg - 160, 0, hg - 110, hex(0xB85A48), hex(0x8A3E34));
        for (double ry = hg - 150; ry < hg - 110; ry += 6)
            for (double rx = hx - 10 + std::fmod(ry, 12) * 0.5; rx < hx + 130; rx += 8) {
                cairo_arc(cr, rx, ry, 4, 0, M_PI);
                // Ends the current tile, so that the next arc does not begin with a line from it.
                cairo_new_sub_path(cr);
            }
        stroke(cr, hex(0x5A2A24), 0.6, 0.6);
    });
    rect(cr, hx, hg - 110, 120, 110);
    inked(cr, Kind::Wood, true, 1.3, hex(0xE8D4A8));
    std::vector<Col> rooms = {hex(0xC8D8C0), hex(0xE8C0B0), hex(0xC8C8E0), hex(0xE8D890)};
    for (int r = 0; r < 4; ++r) {
        // r % 2 gives the column and r / 2 the storey. Rooms of 52 by 46 start at 358 and 414, and
        // at 306 and 358, with the walls left visible between them.
        double rx = hx + 6 + (r % 2) * 56, ry = hg - 104 + (r / 2) * 52;
        rect(cr, rx, ry, 52, 46);
        inked_on_path(cr, Kind::Paper, false, 0.9, [&] {
            fill(cr, rooms[static_cast<size_t>(r)]);
            dots(cr, rng, rx, ry, 52, 46, 6, 0.8, shade(rooms[static_cast<size_t>(r)], -0.25));
            rect(cr, rx, ry + 38, 52, 8);
            fill(cr, hex(0xA87A4E));
        });
        // a bed, a table, a cupboard or a tub
        double fx = rx + rng.uni(6, 20), fy = ry + 38;
        // One piece of furniture for each room, all standing on fy, the upper edge of the room's
        // floor strip.
        switch (r) {
            case 0:
                rect(cr, fx, fy - 12, 24, 8);
                inked(cr, Kind::Fabric, false, 0.7, toys[0]);
                rect(cr, fx - 2, fy - 18, 4, 18);
                inked(cr, Kind::Wood, false, 0.7, dark);
                break;
            case 1:
                rect(cr, fx, fy - 14, 20, 3);
                rect(cr, fx + 2, fy - 11, 2.5, 11);
                rect(cr, fx + 15.5, fy - 11, 2.5, 11);
                inked(cr, Kind::Wood, false, 0.6, dark);
                circle(cr, fx + 10, fy - 18, 3.5);
                inked(cr, Kind::Food, false, 0.6, toys[2]);
                break;
            case 2:
                rect(cr, fx, fy - 26, 16, 26);
                inked(cr, Kind::Wood, false, 0.7, toys[1]);
                break;
            default:
                cairo_arc(cr, fx + 12, fy - 10, 10, 0, M_PI);
                cairo_close_path(cr);
                inked(cr, Kind::Metal, false, 0.7, cream);
        }
        rect(cr, rx + 30, ry + 8, 14, 12);
        inked(cr, Kind::Paper, false, 0.6, hex(0xF4EAD2));
    }
    // Rocking horse.
    cairo_move_to(cr, 190, 440);
    // The same curve is stroked twice, first 3.2 wide in ink and then 2.2 in colour, which leaves
    // half a unit of outline on both sides.
    cairo_curve_to(cr, 230, 462, 300, 462, 340, 440);
    ink(cr, 3.2, 0.9);
    cairo_move_to(cr, 190, 440);
    cairo_curve_to(cr, 230, 462, 300, 462, 340, 440);
    stroke(cr, hex(0xB8543E), 2.2);
    for (auto [x0, x1] : std::vector<std::pair<double, double>>{{220, 214}, {234, 238}, {292, 288}, {306, 312}}) {
        // The legs are painted before the body, which covers their upper ends; their feet reach
        // down to the rockers.
        polygon(cr, {x0 - 3, 392, x0 + 3, 392, x1 + 3, 452, x1 - 3, 452});
        inked(cr, Kind::Wood, false, 0.8, hex(0xD8C8A8));
    }
    ellipse(cr, 265, 388, 52, 22, -4);
    polygon(cr, {300, 380, 318, 338, 332, 330, 350, 346, 344, 356, 328, 352, 318, 386});
    inked_union(cr, Kind::Wood, false, 1.2, [&] {
        // inked_union does not shield its callback, so the clip that holds the dapples on the
        // horse needs its own save and restore.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fill_linear(cr, 0, 330, 0, 412, hex(0xE8DCC4), hex(0xB8A890));
        for (int k = 0; k < 18; ++k) {
            circle(cr, rng.uni(220, 340), rng.uni(372, 404), rng.uni(2, 4.5));
            fill(cr, hex(0x8A7A6A), 0.3);
        }
        cairo_restore(cr);
    });
    for (int k = 0; k < 9; ++k) {  // mane and tail
        cairo_move_to(cr, 320 - k * 2.2, 336 + k * 5);
        cairo_curve_to(cr, 312 - k * 2, 338 + k * 5, 306 - k * 2, 344 + k * 5, 302 - k * 2.5, 350 + k * 5);
    }
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, 214, 380 + k);
        cairo_curve_to(cr, 200, 380 + k * 3, 196, 396 + k * 3, 190, 410 + k * 2);
    }
    ink(cr, 1.2, 0.8);
    rect(cr, 250, 366, 26, 12);
    inked(cr, Kind::Fabric, false, 0.8, toys[0]);
    circle(cr, 334, 341, 2);
    fill(cr, hex(0x3A2418));
    // Rug in perspective: borders, a lozenge field and fringes.
    polygon(cr, {140, 452, 470, 452, 560, 570, 50, 570});
    inked_on_path(cr, Kind::Fabric, true, 1.2, [&] {
        fill(cr, hex(0xA8503E));
        polygon(cr, {156, 460, 454, 460, 530, 562, 80, 562});
        fill(cr, hex(0xE8D2A0));
        polygon(cr, {168, 466, 442, 466, 508, 556, 102, 556});
        fill(cr, hex(0x4E6A8A));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 9; ++c) {
                double t0 = r / 5.0, t1 = (r + 1) / 5.0, ty = 466 + (t0 + t1) / 2 * 90;
                // The row's width at its middle, between 274 at the back and 406 at the front, the
                // lengths of the blue field's two edges, centred on 305. Nine lozenges share it.
                // Rows are 18 apart and lozenges 18 high, so they touch.
                double lw = 274 + (t0 + t1) / 2 * 132, lx = 305 - lw / 2;
                double cx = lx + (c + 0.5) * lw / 9, hw = lw / 18, hh = 9;
                polygon(cr, {cx, ty - hh, cx + hw, ty, cx, ty + hh, cx - hw, ty});
                fill(cr, (r + c) % 2 ? hex(0x7A8AA0) : hex(0x98786A));
                circle(cr, cx, ty, 1.4);
                fill(cr, hex(0xC8B898));
            }
        for (double k = 50; k < 560; k += 9) {  // zigzag in the border
            double y = 566;
            cairo_move_to(cr, k, y);
            cairo_line_to(cr, k + 4.5, y - 3);
        }
        stroke(cr, hex(0xF0D8A8), 0.9);
    });
    for (double k = 54; k < 558; k += 4.5) {
        cairo_move_to(cr, k, 570);
        cairo_line_to(cr, k + rng.uni(-1.5, 1.5), 575);
    }
    stroke(cr, hex(0xE8D2A0), 0.9);
    // Train track on the rug, a train on it.
    cairo_save(cr);
    cairo_translate(cr, 305, 510);
    // The track is laid out as a circle and squashed to three tenths, which gives an oval lying on
    // the rug.
    cairo_scale(cr, 1, 0.3);
    for (int k = 0; k < 48; ++k) {
        double a = k * 2 * M_PI / 48;
        cairo_move_to(cr, std::cos(a) * 128, std::sin(a) * 128);
        cairo_line_to(cr, std::cos(a) * 146, std::sin(a) * 146);
    }
    // The restore comes before the stroke. The path keeps its squashed shape, while the pen is
    // round again and the sleepers have an even thickness.
    cairo_restore(cr);
    stroke(cr, hex(0x8A5A32), 2.4);
    for (double r : {131.0, 143.0}) {
        ellipse(cr, 305, 510, r, r * 0.3);
        stroke(cr, hex(0xB8B0A0), 1.3);
    }
    std::vector<double> cars_at = {2.1, 1.85, 1.6, 1.35};
    for (size_t c = 0; c < cars_at.size(); ++c) {
        // The angles from 2.1 down to 1.35 place the train on the front of the oval, with the
        // engine leftmost. 137 lies midway between the rails, and 41 is that radius squashed by
        // 0.3.
        double a = cars_at[c], x = 305 + std::cos(a) * 137, y = 510 + std::sin(a) * 41;
        double w = c == 0 ? 34 : 28, h = c == 0 ? 18 : 14;
        rect(cr, x - w / 2, y - h - 6, w, h);
        inked_on_path(cr, Kind::Wood, false, 0.9, [&] {
            fill(cr, toys[(c + 1) % toys.size()]);
            rect(cr, x - w / 2, y - h - 6 + h * 0.35, w, 2);
            fill(cr, cream, 0.8);
        });
        if (c == 0) {
            rect(cr, x + 2, y - h - 20, 14, 14);
            inked(cr, Kind::Wood, false, 0.9, toys[0]);
            polygon(cr, {x - 12, y - h - 6, x - 10, y - h - 16, x - 5, y - h - 16, x - 3, y - h - 6});
            inked(cr, Kind::Wood, false, 0.8, hex(0x4A3426));
        } else {
            // The freight is a fruit_pile only 8 high, which with r = 3 comes to a single row of
            // balls.
            fruit_pile(cr, rng, x - w / 2 + 2, y - h - 14, w - 4, 8, toys[(c + 3) % toys.size()], 3, false);
        }
        for (double wx : {x - w * 0.3, x + w * 0.3}) {
            circle(cr, wx, y - 5, 4.5);
            inked(cr, Kind::Wood, false, 0.7, hex(0x4A3426));
        }
    }
    // Toy box at the left: painted wood with stencilled stars, the lid open, toys spilling out.
    polygon(cr, {22, 398, 132, 398, 140, 372, 30, 372});
    inked(cr, Kind::Wood, false, 1.2, shade(toys[1], -0.25));
    // Ball, bat and doll's head are painted before the front of the box, which then hides their
    // lower parts.
    toy_ball(cr, rng, 50, 400, 14, toys[0], cream);
    cairo_move_to(cr, 98, 410);
    cairo_line_to(cr, 118, 372);
    ink(cr, 4, 0.9);
    cairo_move_to(cr, 98, 410);
    cairo_line_to(cr, 118, 372);
    stroke(cr, toys[2], 2.6);
    circle(cr, 78, 392, 10);
    inked(cr, Kind::Fabric, false, 0.8, hex(0xE8C8A8));
    circle(cr, 75, 390, 1.3);
    circle(cr, 81, 390, 1.3);
    fill(cr, hex(0x5A3A24));
    blob(cr, rng, 78, 382, 11, 5, 0.3, 7);
    inked(cr, Kind::Fabric, false, 0.7, hex(0xC06A30));
    rect(cr, 15, 405, 120, 75);
    inked_on_path(cr, Kind::Wood, true, 1.4, [&] {
        fill_linear(cr, 15, 405, 15, 480, toys[1], shade(toys[1], -0.25));
        for (double gy = 412; gy < 480; gy += 14) {
            cairo_move_to(cr, 15, gy);
            cairo_line_to(cr, 135, gy + rng.uni(-1, 1));
        }
        ink(cr, 0.7, 0.3);
        for (int k = 0; k < 11; ++k) {
            star(cr, rng.uni(22, 128), rng.uni(412, 474), 5, rng.uni(4, 7), rng.uni(1.8, 3), rng.uni(0, 72));
            fill(cr, rng.chance(0.5) ? hex(0xE8C070) : cream, 0.45);
        }
        rect(cr, 15, 405, 120, 6);
        fill(cr, shade(toys[1], -0.4));
    });
    for (double fx : {24.0, 118.0}) {
        rect(cr, fx, 480, 8, 6);
        inked(cr, Kind::Wood, false, 0.7, dark);
    }
    // Rag doll sitting by the toy box.
    ellipse(cr, 160, 470, 14, 18);
    circle(cr, 160, 440, 11);
    inked_union(cr, Kind::Fabric, false, 0.9, [&] {
        fill(cr, toys[4]);
        // The first fill gave head and body the colour of the dress; the head is laid over it
        // again in its own colour.
        circle(cr, 160, 440, 11);
        fill(cr, hex(0xF0D0B0));
        circle(cr, 156, 439, 1.2);
        circle(cr, 164, 439, 1.2);
        fill(cr, hex(0x5A3A24));
        dots(cr, rng, 146, 458, 28, 28, 5, 0.9, cream);
    });
    for (int k = 0; k < 8; ++k) {  // woollen hair
        cairo_move_to(cr, 150 + k * 2.8, 431);
        cairo_curve_to(cr, 146 + k * 3.4, 434, 144 + k * 3.8, 440, 146 + k * 3.6, 446);
    }
    stroke(cr, hex(0xC06A30), 1.2);
    for (double lx : {152.0, 168.0}) {
        ellipse(cr, lx, 490, 5, 9, lx < 160 ? 25 : -25);
        inked(cr, Kind::Fabric, false, 0.7, hex(0xE8E0D0));
    }
    // Teddy bear in the front corner.
    double tx = 540, ty = 500;
    for (auto [dx, dy, r] : std::vector<std::tuple<double, double, double>>{{-20, -55, 10},
                                                                            {20, -55, 10},
                                                                            {0, -38, 24},
                                                                            {0, 10, 34},
                                                                            {-32, 0, 12},
                                                                            {32, 0, 12},
                                                                            {-22, 42, 15},
                                                                            {22, 42, 15}})
        circle(cr, tx + dx, ty + dy, r);
    // The bear's eight discs are outlined as one figure. The fur strokes are scattered over a box
    // around it, so they are clipped, again within a save of their own.
    inked_union(cr, Kind::Fabric, true, 1.3, [&] {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fill_radial(cr, tx - 10, ty - 30, 100, hex(0xC8925A), hex(0x8A5A30));
        for (int k = 0; k < 260; ++k) {  // fur
            double a = rng.uni(0, 2 * M_PI), fx = tx + rng.uni(-46, 46), fy = ty + rng.uni(-66, 58);
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx + std::cos(a) * 2.5, fy + std::sin(a) * 2.5);
        }
        stroke(cr, hex(0x6A4020), 0.6, 0.3);
        cairo_restore(cr);
    });
    ellipse(cr, tx, ty - 30, 10, 7);
    inked(cr, Kind::Fabric, false, 0.7, hex(0xF0D0A0));
    for (double ex : {-9.0, 9.0}) circle(cr, tx + ex, ty - 44, 2.6);
    circle(cr, tx, ty - 32, 2.6);
    fill(cr, hex(0x3A2418));
    // The outline passes twice through (tx, ty - 9), which makes the two halves of the bow meet in
    // a knot.
    polygon(cr, {tx - 14, ty - 15, tx, ty - 9, tx + 14, ty - 15, tx + 14, ty - 3, tx, ty - 9, tx - 14, ty - 3});
    inked(cr, Kind::Fabric, false, 0.7, toys[0]);
    ellipse(cr, tx, ty + 14, 16, 18);
    inked(cr, Kind::Fabric, false, 0.8, hex(0xE0B888));
    // Patchwork cushion in the front.
    cairo_save(cr);
    cairo_translate(cr, 430, 560);
    cairo_rotate(cr, -0.08);
    round_rect(cr, -50, -26, 100, 52, 10);
    inked_on_path(cr, Kind::Fabric, false, 1.3, [&] {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) {
                // The cushion's outline is still the current path when the first patch is added,
                // so the first fill colours the whole cushion. The other patches, 14.3 by 13 each,
                // then cover it.
                rect(cr, -50 + c * 14.3, -26 + r * 13, 14.3, 13);
                Col pc = shade(toys[static_cast<size_t>(r * 7 + c * 3) % 3], 0.35);
                fill(cr, pc);
                if ((r + c) % 3 == 0) dots(cr, rng, -50 + c * 14.3, -26 + r * 13, 14.3, 13, 4, 0.8, cream);
            }
        for (int r = 1; r < 4; ++r) {
            cairo_move_to(cr, -50, -26 + r * 13);
            cairo_line_to(cr, 50, -26 + r * 13);
        }
        cairo_set_dash(cr, std::vector<double>{1.5, 1.5}.data(), 2, 0);
        stroke(cr, hex(0x5A3A24), 0.6, 0.7);
        cairo_set_dash(cr, nullptr, 0, 0);
    });
    cairo_restore(cr);
    // An open picture book on the floor.
    cairo_save(cr);
    cairo_translate(cr, 210, 575);
    cairo_rotate(cr, 0.1);
    polygon(cr, {-52, -18, 0, -22, 52, -18, 54, 16, 0, 12, -54, 16});
    inked_on_path(cr, Kind::Paper, true, 1.1, [&] {
        fill(cr, hex(0xF6ECD2));
        for (int l = 0; l < 6; ++l) {
            double y = -12 + l * 4.5;
            // Broken dashes stand for lines of print on the left page; the picture goes on the
            // right one.
            for (double x = -48; x < -6; x += rng.uni(5, 10)) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + rng.uni(3, 7), y);
            }
        }
        stroke(cr, hex(0x8A7A6A), 0.8, 0.8);
        blob(cr, rng, 26, -2, 16, 10, 0.2, 8);
        fill(cr, hex(0x8AB0A0));
        star(cr, 24, -4, 5, 6, 2.5);
        fill(cr, toys[2]);
        cairo_move_to(cr, 0, -22);
        cairo_line_to(cr, 0, 12);
        ink(cr, 0.7, 0.6);
    });
    cairo_restore(cr);
    // Blocks, some in a tower; balls, cars, crayons, a spinning top and a drum.
    for (int i = 0; i < 3; ++i)
        toy_block(cr, rng, 168 + i * 1.5, 560 - i * 22 - 20, 20, toys[static_cast<size_t>(i + 2)]);
    // Each entry is the upper left corner of a block's front face and its size. The block also
    // reaches 0.3 s to the right of that face and 0.28 s above it.
    for (auto [bx, by, s] : std::vector<std::tuple<double, double, double>>{{30, 500, 20},
                                                                            {70, 512, 17},
                                                                            {220, 486, 18},
                                                                            {352, 470, 19},
                                                                            {470, 440, 17},
                                                                            {560, 420, 18},
                                                                            {120, 545, 18},
                                                                            {410, 500, 16},
                                                                            {28, 565, 22},
                                                                            {300, 540, 17},
                                                                            {590 - 20, 575, 16}})
        toy_block(cr, rng, bx, by, s, rng.pick(toys));
    toy_ball(cr, rng, 262, 503, 13, toys[1], cream);
    toy_ball(cr, rng, 470, 478, 11, toys[3], toys[2]);
    toy_ball(cr, rng, 110, 585, 12, toys[0], toys[2]);
    toy_car(cr, 380, 535, 40, toys[0], false);
    toy_car(cr, 498, 585, 34, toys[5], true);
    toy_car(cr, 190, 520, 30, toys[2], true);
    scatter_sticks(cr, rng, 300, 560, 80, 30, 6, 16, toys);
    scatter_sticks(cr, rng, 40, 520, 60, 20, 4, 14, toys);
    ellipse(cr, 340, 424, 15, 8);
    inked_on_path(cr, Kind::Wood, false, 0.9, [&] {
        fill(cr, toys[6]);
        // Three ellipses inside one another. Even-odd filling colours the outer ring and the
        // middle and leaves the ring between them in the ground colour. The rule ends with the
        // restore in inked_with.
        for (int k = 0; k < 3; ++k) ellipse(cr, 340, 424, 15 - k * 4, 8 - k * 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fill(cr, toys[2]);
    });
    polygon(cr, {337, 431, 343, 431, 340, 440});
    inked(cr, Kind::Wood, false, 0.6, dark);
    // The curved bottom and the straight side overlap and are joined by the winding rule; the
    // drum's skin is painted over the top edge afterwards.
    ellipse(cr, 380, 590, 26, 8);
    rect(cr, 354, 566, 52, 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inked_on_path(cr, Kind::Fabric, false, 1.1, [&] {
        fill(cr, hex(0xB8503E));
        for (int k = 0; k < 6; ++k) {
            cairo_move_to(cr, 354 + k * 9, 568);
            cairo_line_to(cr, 358 + k * 9, 588);
            cairo_line_to(cr, 362 + k * 9, 568);
        }
        stroke(cr, hex(0xE8C070), 1.2);
    });
    ellipse(cr, 380, 566, 26, 7);
    inked(cr, Kind::Fabric, false, 1, cream);
}

// ---- pieces of space ---------------------------------------------------------------------

// A cloud of a nebula: a soft blob with brighter filaments and new stars inside it.
void nebula_cloud(cairo_t* cr, Rng& rng, double x, double y, double rx, double ry, Col c) {
    blob(cr, rng, x, y, rx, ry, 0.35, 11);
    cairo_path_t* outline = cairo_copy_path(cr);
    // Marked with the outline of the blob. The clip that follows uses the path up, so the haze is
    // laid down as a circle larger than the cloud and cut to it.
    mark(cr, Kind::Snow);
    cairo_save(cr);
    cairo_clip(cr);
    circle(cr, x, y, std::max(rx, ry) * 1.2);
    fill_radial(cr, x, y, std::max(rx, ry) * 1.2, shade(c, 0.1), shade(c, -0.55), 0.35);
    // Filaments and stars go by area: a cloud of 95 by 60 gets 114 of the one and 142 of the
    // other.
    for (int i = 0; i < static_cast<int>(rx * ry / 50); ++i) {  // filaments, curled and broken
        double fx = x + rng.uni(-rx, rx), fy = y + rng.uni(-ry, ry), l = rng.uni(12, 34), a = rng.uni(0, M_PI);
        cairo_move_to(cr, fx, fy);
        cairo_curve_to(cr, fx + std::cos(a) * l * 0.4 + rng.uni(-6, 6), fy + std::sin(a) * l * 0.4 + rng.uni(-6, 6),
                       fx + std::cos(a) * l * 0.8 + rng.uni(-6, 6), fy + std::sin(a) * l * 0.8 + rng.uni(-6, 6),
                       fx + std::cos(a + 0.6) * l, fy + std::sin(a + 0.6) * l);
        stroke(cr, shade(c, rng.uni(-0.3, 0.45)), rng.uni(0.6, 1.8), rng.uni(0.3, 0.55));
    }
    for (int i = 0; i < static_cast<int>(rx * ry / 40); ++i) {
        circle(cr, x + rng.uni(-rx, rx), y + rng.uni(-ry, ry), rng.uni(0.3, 1.1));
        fill(cr, hex(0xFFF4E0), rng.uni(0.5, 0.9));
    }
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    ink(cr, 0.8, 0.2, kPaleInk);
}

// A drifting rock, inked; small ones hold no number.
void space_rock(cairo_t* cr, Rng& rng, double x, double y, double r) {
    blob(cr, rng, x, y, r, r * rng.uni(0.65, 0.9), 0.35, 7);
    Col c = jitter(rng, rng.pick(std::vector<Col>{hex(0x9A8A78), hex(0x7A6E64), hex(0xA89478)}), 0.05);
    // The number flag is false whatever the size. Rocks up to a radius of 3 also go without the
    // dark crater.
    inked(cr, Kind::Stone, false, 0.8, [&] {
        rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
        fill_radial(cr, x - r * 0.4, y - r * 0.4, r * 1.6, shade(c, 0.25), shade(c, -0.5));
        if (r > 3) {
            circle(cr, x + r * 0.2, y + r * 0.1, r * 0.25);
            fill(cr, shade(c, -0.45), 0.6);
        }
    });
}

// A belt of asteroids along a curve from (x0, y0) to (x1, y1) bowed by `bow`: a band of dust
// with rocks of every size in it.
void asteroid_belt(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, double bow, double width,
                   int rocks) {
    // The point at share t along the belt, moved sideways along the normal. The term 4 t (1 - t)
    // is 0 at the ends and 1 in the middle, so `bow` is the greatest distance from the straight
    // line. The two ends must differ, since their distance is a divisor.
    auto at = [&](double t, double off, double& px, double& py) {
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
        double b = bow * 4 * t * (1 - t) + off;
        px = x0 + dx * t + nx * b;
        py = y0 + dy * t + ny * b;
    };
    double px, py;
    // Goes along one edge and, in the next loop, back along the other, which closes the band. Sine
    // and cosine let the half width vary between 70 and 100 percent.
    for (int k = 0; k <= 20; ++k) {
        at(k / 20.0, -width / 2 * (0.85 + 0.15 * std::sin(k * 1.3)), px, py);
        k ? cairo_line_to(cr, px, py) : cairo_move_to(cr, px, py);
    }
    for (int k = 20; k >= 0; --k) {
        at(k / 20.0, width / 2 * (0.85 + 0.15 * std::cos(k * 1.1)), px, py);
        cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    mark(cr, Kind::Sand);
    cairo_save(cr);
    cairo_clip(cr);
    rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
    fill(cr, hex(0x7A6E84), 0.35);
    // The dust is scattered over the whole picture and the clip keeps what falls on the belt, so a
    // narrow belt shows only a part of the 2600 specks.
    noise_specks(cr, rng, 0, 0, kSide, kSide, 2600, 0.9, hex(0xC8B8A8), 0.55);
    cairo_restore(cr);
    for (int i = 0; i < rocks; ++i) {
        at(rng.unit(), rng.uni(-0.5, 0.5) * width, px, py);
        // The power of 2.5 makes small rocks common: a draw of 0.5 gives a radius of 2.4, while
        // the largest reach 8.2.
        space_rock(cr, rng, px, py, std::pow(rng.unit(), 2.5) * 7 + 1.2);
    }
}

// A satellite: a foil-wrapped body, two panels of cells and a dish, turned by `rot`.
void satellite(cairo_t* cr, Rng& rng, double x, double y, double s, double rot) {
    place(cr, x, y, rot, s);
    for (int side = -1; side <= 1; side += 2) {
        // The panels are 40 wide and join the body at -16 and 16. The body is painted after them
        // and covers the joints.
        double px = side < 0 ? -56 : 16;
        cairo_move_to(cr, side < 0 ? -16 : 16, 0);
        cairo_line_to(cr, side < 0 ? -56 + 40 : 16, 0);
        rect(cr, px, -10, 40, 20);
        inked(cr, Kind::Metal, false, 0.9 / s, [&] {
            wash(cr, px, -10, px + 40, 10, hex(0x3A5AAA), hex(0x1A2A6A));
            for (double cx = px + 5; cx < px + 40; cx += 5) {
                cairo_move_to(cr, cx, -10);
                cairo_line_to(cr, cx, 10);
            }
            cairo_move_to(cr, px, 0);
            cairo_line_to(cr, px + 40, 0);
            stroke(cr, hex(0x8AA8E8), 0.5 / s, 0.6);
        });
    }
    rect(cr, -16, -14, 32, 28);
    inked(cr, Kind::Metal, false, 0.9 / s, [&] {
        wash(cr, -16, 0, 16, 0, hex(0xF0D878), hex(0xA8862A));
        for (int i = 0; i < 8; ++i) {  // creases in the foil
            double cx = rng.uni(-14, 14), cy = rng.uni(-12, 12);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + rng.uni(-8, 8), cy + rng.uni(-6, 6));
        }
        stroke(cr, hex(0x7A5A1A), 0.5 / s, 0.6);
    });
    ellipse(cr, 0, -20, 9, 4);
    inked(cr, Kind::Metal, false, hex(0xE8E8F0), 0.8 / s);
    cairo_restore(cr);
}

// A space station turned by `rot`: modules along a truss, arrays of panels, radiators, a dish
// and lights; the modules and panels may hold numbers.
void station(cairo_t* cr, Rng& rng, double x, double y, double s, double rot) {
    place(cr, x, y, rot, s);
    // The width of a line in the station's own units; after scaling by s it comes out at 0.9.
    const double w = 0.9 / s;
    // The truss, a lattice of zigzags.
    rect(cr, -120, -4, 240, 8);
    inked(cr, Kind::Metal, false, w, [&] {
        wash(cr, 0, -4, 0, 4, hex(0xC8C8D0), hex(0x8A8A98));
        for (double tx = -120; tx < 120; tx += 8) {
            cairo_move_to(cr, tx, -4);
            cairo_line_to(cr, tx + 4, 4);
            cairo_line_to(cr, tx + 8, -4);
        }
        stroke(cr, hex(0x5A5A6A), 0.6 / s, 0.8);
    });
    // Panel arrays at both ends, above and below the truss.
    for (double px : {-118.0, -84.0, 50.0, 84.0})
        for (double py : {-44.0, 8.0}) {
            rect(cr, px, py, 32, 36);
            inked(cr, Kind::Metal, true, w, [&] {
                Col c = rng.chance(0.5) ? hex(0x2A4A9A) : hex(0x3A3A7A);
                wash(cr, px, py, px + 32, py + 36, shade(c, 0.25), shade(c, -0.3));
                // Lines every 4.5 down and every 8 across divide a panel of 32 by 36 into four
                // columns and eight rows. The bright cells below use the same steps, so they fit
                // the grid.
                for (double cy = py + 4.5; cy < py + 36; cy += 4.5) {
                    cairo_move_to(cr, px, cy);
                    cairo_line_to(cr, px + 32, cy);
                }
                for (double cx = px + 8; cx < px + 32; cx += 8) {
                    cairo_move_to(cr, cx, py);
                    cairo_line_to(cr, cx, py + 36);
                }
                stroke(cr, hex(0x9AB0E8), 0.45 / s, 0.5);
                for (int i = 0; i < 5; ++i) {  // a few cells that catch the sun
                    rect(cr, px + 8 * rng.range(0, 3), py + 4.5 * rng.range(0, 7), 8, 4.5);
                    fill(cr, hex(0xB8C8F8), 0.35);
                }
            });
        }
    // Radiators, angled off the truss.
    for (double rx : {-30.0, 30.0}) {
        polygon(cr, {rx - 8, -4, rx + 8, -4, rx + 14, -30, rx - 2, -30});
        inked(cr, Kind::Metal, false, hex(0xE8E4DA), w);
    }
    // Modules: rounded cylinders in a row, bands and rivets on each.
    for (auto [mx, my, ml, mr, c] :
         std::vector<std::tuple<double, double, double, double, uint32_t>>{{-48, 0, 40, 10, 0xE8E4DA},
                                                                           {-6, 0, 30, 13, 0xD8D0C0},
                                                                           {26, 0, 38, 10, 0xE0D8C8},
                                                                           {-6, 14, 14, 14, 0xC8C0B0}}) {
        // mx and my are the middle of a module, ml its length and mr half its thickness. The last
        // entry lies below the others and is painted over them.
        round_rect(cr, mx - ml / 2, my - mr, ml, 2 * mr, mr * 0.7);
        inked(cr, Kind::Metal, true, w, [&, c = c, mr = mr, mx = mx, my = my, ml = ml] {
            Col col = hex(c);
            wash(cr, 0, my - mr, 0, my + mr, shade(col, 0.2), shade(col, -0.35));
            for (double bx = mx - ml / 2 + 6; bx < mx + ml / 2 - 3; bx += 9) {
                rect(cr, bx, my - mr, 2, 2 * mr);
                fill(cr, shade(col, -0.25), 0.7);
            }
            for (int i = 0; i < static_cast<int>(ml / 4); ++i) {
                circle(cr, rng.uni(mx - ml / 2, mx + ml / 2), rng.uni(my - mr, my + mr), 0.6);
                fill(cr, shade(col, -0.5), 0.6);
            }
            rect(cr, mx - 3, my - 3, 6, 4);  // a window, lit
            fill(cr, hex(0xF8E090), 0.9);
        });
    }
    // A dish on a short arm, and lights.
    cairo_move_to(cr, -6, 28);
    cairo_line_to(cr, 4, 40);
    ink(cr, 1.4 / s, 0.8, kPaleInk);
    ellipse(cr, 8, 44, 10, 5, 35);
    inked(cr, Kind::Metal, false, hex(0xF0F0F4), w);
    for (double lx : {-120.0, 120.0, -48.0, 26.0}) {
        circle(cr, lx, -6, 1.6);
        // The lights on the left half are red and those on the right green.
        fill(cr, lx < 0 ? hex(0xF05A4A) : hex(0x6AE07A));
    }
    cairo_restore(cr);
}

// A comet: its head and a broad tail of streaks blown away from the sun.
void comet(cairo_t* cr, Rng& rng, double hx, double hy, double tx, double ty, double width) {
    // (nx, ny) is the direction across the tail. The outline uses it to spread from 5 units at the
    // head to `width` on one side of the end and 0.6 of that on the other. Head and end must not
    // coincide.
    double dx = tx - hx, dy = ty - hy, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, hx + nx * 5, hy + ny * 5);
    cairo_curve_to(cr, hx + dx * 0.4 + nx * width * 0.5, hy + dy * 0.4 + ny * width * 0.5, tx + nx * width * 0.9,
                   ty + ny * width * 0.9, tx + nx * width, ty + ny * width);
    cairo_line_to(cr, tx - nx * width * 0.6, ty - ny * width * 0.6);
    cairo_curve_to(cr, hx + dx * 0.5 - nx * width * 0.3, hy + dy * 0.5 - ny * width * 0.3, hx - nx * 5, hy - ny * 5,
                   hx - nx * 5, hy - ny * 5);
    cairo_close_path(cr);
    mark(cr, Kind::Snow);
    cairo_save(cr);
    cairo_clip(cr);
    wash(cr, hx, hy, tx, ty, hex(0xD8F0FF), hex(0x2A3A6A));
    for (int i = 0; i < 46; ++i) {  // streaks of the tail
        // The sideways offset grows with the distance from the head, and the line below continues
        // it in proportion, so the streaks fan out.
        double t0 = rng.uni(0, 0.7), off = rng.uni(-0.6, 0.9) * width * t0;
        double sx = hx + dx * t0 + nx * off, sy = hy + dy * t0 + ny * off, sl = rng.uni(0.15, 0.35);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + dx * sl + nx * off * sl, sy + dy * sl + ny * off * sl);
        stroke(cr, hex(0xF0F8FF), rng.uni(0.6, 1.6), rng.uni(0.2, 0.5));
    }
    cairo_restore(cr);
    circle(cr, hx, hy, 6);
    mark(cr, Kind::Snow, false);
    fill_radial(cr, hx, hy, 9, hex(0xFFFFFF), hex(0x9AD8FF));
}

// A spiral galaxy seen aslant: a glowing core and arms of stars wound round it.
void galaxy(cairo_t* cr, Rng& rng, double x, double y, double r, double rot) {
    // The disc is laid out in a turned and flattened space. The path outlives the restore, so it
    // can be marked and used as a clip in picture units before the same space is entered again for
    // the painting.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_scale(cr, 1, 0.45);
    circle(cr, 0, 0, r);
    cairo_restore(cr);
    mark(cr, Kind::Snow, false);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_scale(cr, 1, 0.45);
    circle(cr, 0, 0, r);
    fill_radial(cr, 0, 0, r, hex(0x8A7AB8), hex(0x2A2050), 0.5);
    for (int arm = 0; arm < 2; ++arm) {
        for (double t = 0.15; t < 1; t += 0.012) {  // stars strewn along each arm
            // The second arm starts half a turn after the first. From t = 0.15 to 1 an arm winds
            // 0.85 * 1.6 = 1.36 turns while its distance grows evenly.
            double a = arm * M_PI + t * 3.2 * M_PI, d = t * r;
            circle(cr, std::cos(a) * d + rng.uni(-3, 3), std::sin(a) * d + rng.uni(-3, 3), rng.uni(0.6, 1.8));
            fill(cr, rng.chance(0.7) ? hex(0xE8E0FF) : hex(0xF8C8E8), rng.uni(0.5, 0.9));
        }
    }
    circle(cr, 0, 0, r * 0.22);
    fill_radial(cr, 0, 0, r * 0.22, hex(0xFFF4D8), hex(0xC8A8E8), 0.2);
    cairo_restore(cr);
}

// A close cluster of stars in a haze of its own, too busy to hold a number.
void star_cluster(cairo_t* cr, Rng& rng, double x, double y, double r) {
    circle(cr, x, y, r);
    mark(cr, Kind::Sand, false);
    fill_radial(cr, x, y, r, hex(0x4A4A7A), hex(0x1A1A40), 0.4);
    // The number of stars follows r squared: 121 for a radius of 22. The power of 1.6 on the
    // distance crowds them towards the middle.
    for (int i = 0; i < static_cast<int>(r * r / 4); ++i) {
        double a = rng.uni(0, 2 * M_PI), d = r * std::pow(rng.unit(), 1.6);
        circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, rng.uni(0.3, 1.3));
        fill(cr, rng.pick(std::vector<Col>{hex(0xFFFFFF), hex(0xFFE0A8), hex(0xA8C8FF)}), rng.uni(0.6, 1));
    }
}

// The far things come first: glows, wisps, distant galaxies and stars. Nebulae and belts follow,
// then planets and spacecraft, so that near things cover far ones.
void space(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Night);
    fill_linear3(cr, 0, 0, 600, 600, hex(0x0A0A24), hex(0x1A1040), hex(0x0A1A30));
    // Glows of far nebulae.
    std::vector<Col> neb = {hex(0xB040A0), hex(0x3060C0), hex(0x40A0B0), hex(0xC06040)};
    for (int i = 0; i < 14; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), r = rng.uni(60, 160);
        circle(cr, x, y, r);
        fill_radial(cr, x, y, r, rng.pick(neb), hex(0x000000), 0);
    }
    // Wisps of gas and far galaxies: the dark sky has a grain of its own.
    for (int i = 0; i < 90; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), len = rng.uni(30, 110), a = rng.uni(0, M_PI);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + std::cos(a) * len * 0.3 + rng.uni(-20, 20),
                       y + std::sin(a) * len * 0.3 + rng.uni(-20, 20), x + std::cos(a) * len * 0.7 + rng.uni(-20, 20),
                       y + std::sin(a) * len * 0.7 + rng.uni(-20, 20), x + std::cos(a) * len, y + std::sin(a) * len);
        stroke(cr, rng.pick(neb), rng.uni(1.5, 5), rng.uni(0.12, 0.3));
    }
    for (int i = 0; i < 16; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), r = rng.uni(4, 10);
        ellipse(cr, x, y, r, r * rng.uni(0.3, 0.6), rng.uni(0, 180));
        fill_radial(cr, x, y, r, hex(0xE8E0FF), rng.pick(neb), 0);
    }
    for (int i = 0; i < 1400; ++i) {
        // The cube keeps most stars tiny: sizes go from 0.25 to 1.85, but a draw of 0.5 gives only
        // 0.45.
        circle(cr, rng.uni(0, 600), rng.uni(0, 600), std::pow(rng.unit(), 3) * 1.6 + 0.25);
        fill(cr, rng.pick(std::vector<Col>{hex(0xFFFFFF), hex(0xFFE8C0), hex(0xC0D8FF)}), rng.uni(0.5, 1));
    }
    for (int i = 0; i < 14; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), r = rng.uni(3, 7);
        star(cr, x, y, 4, r, r * 0.2);
        fill(cr, hex(0xFFFFFF), 0.9);
    }
    // Clouds of the near nebulae, and two belts of asteroids across the sky.
    for (auto [x, y, rx, ry, c] :
         std::vector<std::tuple<double, double, double, double, uint32_t>>{{110, 160, 95, 60, 0xA05AA8},
                                                                           {470, 55, 120, 48, 0x3A9AA8},
                                                                           {300, 330, 80, 46, 0x4A6AC8},
                                                                           {565, 290, 55, 95, 0xC0704A},
                                                                           {260, 40, 70, 32, 0xC85A8A}})
        nebula_cloud(cr, rng, x, y, rx, ry, hex(c));
    asteroid_belt(cr, rng, -20, 610, 620, 240, -50, 46, 170);
    asteroid_belt(cr, rng, -20, 270, 360, -20, 30, 28, 80);
    // Big banded planet.
    cairo_save(cr);
    circle(cr, 130, 470, 150);
    // The planet's disc clips the bands, eddies and shading, and the preserved path is marked and
    // filled first. The centre is low on the left, so part of the planet lies outside the picture.
    cairo_clip_preserve(cr);
    mark(cr, Kind::Planet);
    fill(cr, hex(0xC87A4A));
    for (int b = 0; b < 12; ++b) {
        // Twelve wavy bands 26 apart cover the disc from 320 to below the picture. Gaps between
        // them show the base colour.
        double y = 320 + b * 26 + rng.uni(-6, 6);
        cairo_move_to(cr, -30, y);
        cairo_curve_to(cr, 60, y - 12, 200, y + 14, 290, y);
        cairo_line_to(cr, 290, y + rng.uni(8, 16));
        cairo_curve_to(cr, 200, y + 24, 60, y, -30, y + 12);
        cairo_close_path(cr);
        fill(cr, rng.pick(std::vector<Col>{hex(0xE8B07A), hex(0xA8502A), hex(0xF0D0A0), hex(0x8A3A1A)}), 0.8);
    }
    for (int i = 0; i < 30; ++i) {  // eddies along the bands
        double x = rng.uni(-10, 280), y = rng.uni(320, 600), l = rng.uni(8, 20);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + l * 0.4, y - 4, x + l * 0.8, y + 3, x + l, y - 1);
        stroke(cr, rng.chance(0.5) ? hex(0xF8E0B8) : hex(0x6A2A10), rng.uni(0.8, 1.6), 0.5);
    }
    ellipse(cr, 180, 430, 22, 12);
    fill(cr, hex(0xB83A1A));
    ellipse(cr, 180, 430, 14, 7);
    stroke(cr, hex(0xE87A4A), 1.2, 0.7);
    // Lit from the upper right: darker towards the lower left.
    circle(cr, 130, 470, 150);
    {
        // The light is centred on (200, 390), up and to the right of the planet's middle: faint
        // white there, nothing halfway out and dark at the far side. Once set as the source, the
        // pattern is held by cairo, so the reference taken here can be given back.
        cairo_pattern_t* p = cairo_pattern_create_radial(200, 390, 20, 200, 390, 240);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.7);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    circle(cr, 130, 470, 150);
    ink(cr, 1.4, 0.7, kPaleInk);
    // Ringed planet: the ring's far half behind it, its near half in front, each a band of
    // ice and rock.
    auto ring = [&](bool front) {
        cairo_save(cr);
        // Splits the picture at y = 145: the far half of the ring is drawn above that line and the
        // near half below it.
        rect(cr, 300, front ? 145 : 0, 300, front ? 100 : 145);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, 430, 150, 112, 28, -15);
        ellipse(cr, 430, 150, 86, 18, -15);
        // The ring is the area between two ellipses, left by the even-odd rule that was set just
        // before and that the clip in inked_with follows too.
        inked(cr, Kind::Sand, true, 0.9, [&] {
            wash(cr, 430, 120, 430, 180, hex(0xF0E0B0), hex(0xB8986A));
            for (double k = 88; k < 112; k += 3.2) {
                // The streaks pass from the inner edge, 86 by 18, to the outer one, 112 by 28, and
                // their height is worked out in proportion.
                ellipse(cr, 430, 150, k, 18 + (k - 86) * 10 / 26, -15);
                stroke(cr, rng.chance(0.5) ? hex(0x8A6A4A) : hex(0xFFF4D0), rng.uni(0.5, 1.2), 0.6);
            }
        });
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_restore(cr);
    };
    // The order gives the depth: the far half of the ring, then the planet over it, then the near
    // half over the planet.
    ring(false);
    circle(cr, 430, 150, 55);
    inked(cr, Kind::Planet, true, 1.2, [&] {
        rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
        fill_radial(cr, 410, 130, 80, hex(0x9AD8F0), hex(0x2A5A9A));
        for (int b = 0; b < 9; ++b) {
            double y = 100 + b * 11 + rng.uni(-3, 3);
            cairo_move_to(cr, 370, y);
            cairo_curve_to(cr, 400, y - 4, 450, y + 5, 490, y);
            stroke(cr, rng.chance(0.5) ? hex(0xC8EEF8) : hex(0x1A4A7A), rng.uni(2, 5), 0.35);
        }
    });
    ring(true);
    // Moon with craters.
    circle(cr, 520, 400, 45);
    inked(cr, Kind::Planet, true, 1.2, [&] {
        rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
        fill_radial(cr, 505, 385, 60, hex(0xE8E8E8), hex(0x7A7A80));
        for (int i = 0; i < 16; ++i) {
            double a = rng.uni(0, 2 * M_PI), d = rng.uni(0, 40), r = rng.uni(2, 8);
            // Craters lie up to 40 from the centre of a moon of 45; the clip cuts those that cross
            // the rim.
            double cx = 520 + std::cos(a) * d, cy = 400 + std::sin(a) * d;
            circle(cr, cx, cy, r);
            fill(cr, hex(0x6A6A70), 0.45);
            cairo_arc(cr, cx, cy, r, 0.2 * M_PI, 1.1 * M_PI);
            stroke(cr, hex(0xF4F4F4), 0.7, 0.6);
        }
    });
    // Small planets, one with a ring of its own.
    for (auto [x, y, r, c] : std::vector<std::tuple<double, double, double, uint32_t>>{
             {90, 90, 22, 0x6AC07A}, {280, 280, 14, 0xE86AA0}, {560, 560, 18, 0xF0C04A}}) {
        circle(cr, x, y, r);
        inked(cr, Kind::Planet, true, 1.0, [&, c = c, r = r, x = x, y = y] {
            rect(cr, -kSide, -kSide, 3 * kSide, 3 * kSide);
            fill_radial(cr, x - r * 0.4, y - r * 0.4, r * 1.5, shade(hex(c), 0.4), shade(hex(c), -0.5));
            for (int k = 0; k < 5; ++k) {
                // Five bands at equal distances, each in the middle of its fifth of the disc.
                double by = y - r + (k + 0.5) * 2 * r / 5;
                cairo_move_to(cr, x - r, by);
                cairo_curve_to(cr, x - r * 0.3, by - 2, x + r * 0.3, by + 2, x + r, by);
                stroke(cr, shade(hex(c), k % 2 ? 0.3 : -0.3), r * 0.12, 0.5);
            }
        });
    }
    ellipse(cr, 90, 90, 38, 8, 20);
    ink(cr, 2.4, 0.55, kPaleInk);
    ellipse(cr, 90, 90, 38, 8, 20);
    stroke(cr, hex(0xC8F0C8), 1.4, 0.7);
    for (int i = 0; i < 6; ++i)  // large asteroids
        boulder(cr, rng, rng.uni(40, 560), rng.uni(40, 560), rng.uni(22, 32), rng.uni(18, 26), hex(0x8A7E70), false);
    // The station, satellites and a rocket with its flame.
    station(cr, rng, 360, 300, 0.85, 0.45);
    // The second and third are drawn at about half size and so look farther away; satellite
    // adjusts its line widths to the scale.
    satellite(cr, rng, 220, 140, 1, -0.4);
    satellite(cr, rng, 70, 320, 0.55, 0.9);
    satellite(cr, rng, 540, 500, 0.5, -1.0);
    cairo_save(cr);
    cairo_translate(cr, 300, 420);
    cairo_rotate(cr, 0.6);
    // The flame comes first and starts at the lower end of the body, which is painted next. The
    // whole rocket is built around its own middle and leans by 0.6 radians.
    polygon(cr, {-6, 40, 0, 78, 6, 40});
    fill_linear(cr, 0, 40, 0, 78, hex(0xFFF0A0), hex(0xF0602A));
    polygon(cr, {0, -50, 14, -20, 14, 40, -14, 40, -14, -20});
    inked(cr, Kind::Metal, true, 1.0, [&] {
        wash(cr, -14, 0, 14, 0, hex(0xF8F8FF), hex(0xA8A8C0));
        for (double ry : {-14.0, 8.0, 30.0}) {
            rect(cr, -14, ry, 28, 1.5);
            fill(cr, hex(0x7A7A90), 0.6);
        }
        for (int i = 0; i < 20; ++i) {
            circle(cr, rng.uni(-12, 12), rng.uni(-30, 40), 0.6);
            fill(cr, hex(0x6A6A80), 0.7);
        }
    });
    polygon(cr, {-14, 20, -28, 48, -14, 40});
    inked(cr, Kind::Metal, false, hex(0xE83A3A), 0.9);
    polygon(cr, {14, 20, 28, 48, 14, 40});
    inked(cr, Kind::Metal, false, hex(0xE83A3A), 0.9);
    circle(cr, 0, -10, 5);
    inked(cr, Kind::Metal, false, hex(0x4AB0E8), 0.9);
    cairo_restore(cr);
    comet(cr, rng, 252, 195, 50, 262, 26);
    // A far galaxy and clusters of stars in the emptier reaches, behind nothing else there.
    Rng far(rng.next());
    // Both draw from `far`, a generator seeded with a single number from the scene's own. However
    // many stars they use, they cost the main sequence one draw.
    galaxy(cr, far, 440, 548, 56, -0.35);
    star_cluster(cr, far, 360, 575, 22);
}
}  // namespace

const char* scene_name(int level) {
    static const char* names[] = {"meadow",        "garden", "harbour",        "city street", "forest", "kitchen",
                                  "under the sea", "market", "winter village", "toy room",    "space"};
    // Levels outside 0 to 10 get an empty name and not an error. The names follow the order of the
    // table in draw_scene, so a new scene has to go into both and the limit here has to grow.
    return level >= 0 && level <= 10 ? names[level] : "";
}

void draw_scene(int level, cairo_t* cr, Rng& rng) {
    using Scene = void (*)(cairo_t*, Rng&);
    // Works because all scenes have the same signature. The level is used as the index without a
    // test, so it must be from 0 to 10; level 0 is the demonstration meadow.
    static const Scene scenes[] = {demo,      garden, harbour, city,     forest, kitchen,
                                   under_sea, market, winter,  toy_room, space};
    // A scene may leave a line cap, fill rule or clip behind; the restore keeps that from the
    // caller.
    cairo_save(cr);
    scenes[level](cr, rng);
    cairo_restore(cr);
}

}  // namespace gen
