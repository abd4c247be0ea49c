// The eleven scenes. Each is drawn from many shapes, gradients and patterns in the 600-unit
// space, with its own seeded random numbers, so the same build gives the same picture.
#include <algorithm>
#include <tuple>

#include "Gen.h"

namespace gen {

namespace {

// Short grass blades over a band.
void grass(cairo_t* cr, Rng& rng, double y0, double y1, int count, Col a, Col b) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count / 2; ++i) {
            double x = rng.uni(0, kSide), y = rng.uni(y0, y1), h = rng.uni(3, 8) * (0.6 + (y - y0) / (y1 - y0));
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x, y - h * 0.5, x + rng.uni(-2, 2), y - h * 0.8, x + rng.uni(-3, 3), y - h);
        }
        stroke(cr, pass ? a : b, 0.7, 0.7);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void butterfly(cairo_t* cr, double x, double y, double s, Col wing, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot * M_PI / 180);
    ellipse(cr, -4 * s, -3 * s, 4 * s, 3 * s, -30);
    ellipse(cr, 4 * s, -3 * s, 4 * s, 3 * s, 30);
    ellipse(cr, -3 * s, 2.5 * s, 2.6 * s, 2 * s, 30);
    ellipse(cr, 3 * s, 2.5 * s, 2.6 * s, 2 * s, -30);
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

void cobbles(cairo_t* cr, Rng& rng, double y0, double y1, Col base, double size) {
    rect(cr, 0, y0, kSide, y1 - y0);
    mark(cr, Kind::Stone);
    fill(cr, shade(base, -0.45));
    for (double y = y0; y < y1 + size; y += size * 0.8) {
        double sc = 0.6 + 0.6 * (y - y0) / (y1 - y0);
        for (double x = rng.uni(-size, 0); x < kSide + size; x += size * sc * 1.05) {
            blob(cr, rng, x, y, size * sc * 0.5, size * 0.36, 0.15, 6);
            fill_linear(cr, x, y - size * 0.4, x, y + size * 0.4, jitter(rng, shade(base, 0.15), 0.06),
                        jitter(rng, shade(base, -0.2), 0.06));
        }
    }
}

// A striped awning with a scalloped edge.
void awning(cairo_t* cr, double x, double y, double w, double h, Col a, Col b) {
    int n = std::max(4, static_cast<int>(w / 14));
    double sw = w / n;
    for (int i = 0; i < n; ++i) {
        double sx = x + i * sw;
        cairo_move_to(cr, sx, y);
        cairo_line_to(cr, sx + sw, y);
        cairo_line_to(cr, sx + sw, y + h);
        cairo_arc(cr, sx + sw / 2, y + h, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        fill_linear(cr, 0, y, 0, y + h + sw / 2, shade(i % 2 ? a : b, 0.15), shade(i % 2 ? a : b, -0.15));
    }
    rect(cr, x, y + h * 0.7, w, 1.2);
    fill(cr, hex(0x000000), 0.15);
}

void fruit_pile(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Col c, double r, bool stalk) {
    int rows = std::max(1, static_cast<int>(h / (r * 1.5)));
    for (int j = rows - 1; j >= 0; --j) {
        double yy = y + h - j * r * 1.5 - r;
        double inset = j * r * 0.6;
        for (double xx = x + r + inset; xx < x + w - r - inset + 0.1; xx += r * 1.9) {
            double px = xx + rng.uni(-1, 1), py = yy + rng.uni(-1, 1);
            circle(cr, px, py, r);
            Col cc = jitter(rng, c, 0.06);
            fill_radial(cr, px - r * 0.35, py - r * 0.35, r * 1.3, shade(cc, 0.45), shade(cc, -0.3));
            if (stalk) {
                cairo_move_to(cr, px, py - r * 0.8);
                cairo_line_to(cr, px + r * 0.2, py - r * 1.15);
                stroke(cr, hex(0x4A3418), 0.8);
            }
        }
    }
}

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
    int cols = std::max(1, static_cast<int>(w / cw)), rows = std::max(1, static_cast<int>(h / ch));
    double gx = w / cols, gy = h / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double wx = x + c * gx + gx * 0.2, wy = y + r * gy + gy * 0.18, ww = gx * 0.6, wh = gy * 0.62;
            rect(cr, wx - 1, wy - 1, ww + 2, wh + 2);
            fill(cr, frame);
            rect(cr, wx, wy, ww, wh);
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

void car(cairo_t* cr, Rng& rng, double x, double y, double len, Col body, bool left) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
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
    mark(cr, Kind::Metal, false);
    fill(cr, shade(body, -0.05));
    polygon(cr, {-len * 0.25, -h * 1.02, -len * 0.16, -h * 1.45, -len * 0.02, -h * 1.45, -len * 0.02, -h * 1.02});
    polygon(cr, {len * 0.02, -h * 1.02, len * 0.02, -h * 1.45, len * 0.16, -h * 1.45, len * 0.27, -h * 1.02});
    fill_linear(cr, 0, -h * 1.5, 0, -h, hex(0xCFE8F5), hex(0x6B8FA8));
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

// ---- the scenes -----------------------------------------------------------------------

void demo(cairo_t* cr, Rng& rng) {
    // Kept calm around the five places the demonstration taps.
    sky(cr, hex(0x6FB7EA), hex(0xCFEAFB), 0, 260);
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

void garden(cairo_t* cr, Rng& rng) {
    sky(cr, hex(0x5DA9E9), hex(0xCDE9FA), 0, 230);
    circle(cr, 90, 60, 70);
    fill_radial(cr, 90, 60, 70, hex(0xFFF8D0), hex(0xFFF8D0), 0);
    circle(cr, 90, 60, 28);
    fill(cr, hex(0xFFE066));
    for (int i = 0; i < 5; ++i) cloud(cr, rng.uni(150, 580), rng.uni(30, 150), rng.uni(0.6, 1.3), hex(0xFFFFFF), 0.85);
    for (int i = 0; i < 6; ++i) bird(cr, rng.uni(200, 560), rng.uni(40, 160), rng.uni(0.8, 1.4), hex(0x3A4A5A));
    // Hedge behind the fence.
    for (double x = -10; x < 620; x += rng.uni(18, 30)) {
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
    for (int i = -6; i < 14; i += 2) {
        polygon(cr, {i * 50.0, 600, i * 50.0 + 50, 600, i * 50.0 + 180, 290, i * 50.0 + 150, 290});
        fill(cr, hex(0xFFFFFF), 0.07);
    }
    cairo_restore(cr);
    // Picket fence.
    Col wood = hex(0xF4EEE2);
    rect(cr, 0, 252, kSide, 5);
    rect(cr, 0, 278, kSide, 5);
    fill(cr, shade(wood, -0.12));
    for (double x = 4; x < kSide; x += 13) {
        polygon(cr, {x, 300, x, 244, x + 4.5, 237, x + 9, 244, x + 9, 300});
        mark(cr, Kind::Wood, false);
        fill_linear(cr, x, 0, x + 9, 0, wood, shade(wood, -0.15));
    }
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
        double bx = 110 + bed * 190, by = 420 + (bed % 2) * 60;
        ellipse(cr, bx, by, 95, 38);
        mark(cr, Kind::Sand);
        fill_radial(cr, bx, by - 10, 100, hex(0x8A5A3A), hex(0x5A3622));
        noise_specks(cr, rng, bx - 80, by - 30, 160, 60, 120, 1.2, hex(0x3E2414), 0.6);
        std::vector<Col> petals = {hex(0xE8455A), hex(0xF6C744), hex(0xFFFFFF),
                                   hex(0xB35CD8), hex(0xF08A3C), hex(0x5C8CE8)};
        for (int i = 0; i < 38; ++i) {
            double a = rng.uni(0, 2 * M_PI), d = std::sqrt(rng.unit());
            double fx = bx + std::cos(a) * d * 85, fy = by + std::sin(a) * d * 30;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx, fy + 10);
            stroke(cr, hex(0x3B7A28), 1);
            ellipse(cr, fx + 3, fy + 6, 3.5, 1.5, 30);
            fill(cr, hex(0x4C9A34));
            // No number among the flowers: their petals would read as parts of its digits.
            double r = rng.uni(4, 8);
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
        double t = i / 8.0, sx = 300 + std::sin(t * 3.2) * 80, sy = 590 - t * 270;
        ellipse(cr, sx, sy, 18 - t * 9, 8 - t * 4, rng.uni(-10, 10));
        mark(cr, Kind::Stone, false);
        fill_linear(cr, sx, sy - 8, sx, sy + 8, hex(0xC9C4BA), hex(0x8C867C));
    }
    // Birdhouse on a pole.
    rect(cr, 398, 250, 5, 120);
    mark(cr, Kind::Wood, false);
    fill(cr, hex(0x6B4A2E));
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
        cairo_save(cr);
        cairo_clip_preserve(cr);  // the berries stay on the bush
        fill_radial(cr, bx, 550, 90, hex(0x5DAA46), hex(0x1F5A22));
        dots(cr, rng, bx - 60, 535, 120, 60, 11, 2.2, hex(0x7A2A8A));
        cairo_restore(cr);
    }
}

void harbour(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, 300);
    mark(cr, Kind::Sky);
    fill_linear3(cr, 0, 0, 0, 300, hex(0x3A3F7A), hex(0xE3779A), hex(0xFFC27A));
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
        double hx = rng.uni(10, 220), hy = 300 - (1 - std::pow((hx - 120) / 130, 2)) * 85 + rng.uni(5, 20);
        house(cr, rng, hx, hy, rng.uni(14, 24), rng.uni(18, 28),
              rng.pick(std::vector<Col>{hex(0xF0E0C0), hex(0xE8A090), hex(0xA0C8E0), hex(0xF6D27A)}), hex(0x9A4A3A));
    }
    // Lighthouse on rocks at the right.
    blob(cr, rng, 520, 300, 90, 35, 0.2);
    mark(cr, Kind::Stone);
    fill_linear(cr, 0, 270, 0, 330, hex(0x6A5E58), hex(0x3A3230));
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
    polygon(cr, {520, 122, 600, 100, 600, 144});
    fill(cr, hex(0xFFF3C0), 0.35);
    // Sea, seen from above: its surface.
    rect(cr, 0, 300, kSide, 300);
    mark(cr, Kind::Surface);
    fill_linear(cr, 0, 300, 0, 600, hex(0xE79A8A), hex(0x1E4E7A));
    rect(cr, 270, 300, 60, 200);
    fill_linear(cr, 0, 300, 0, 500, hex(0xFFE0A0), hex(0xFFE0A0));
    cairo_save(cr);
    rect(cr, 0, 300, kSide, 300);
    cairo_clip(cr);
    for (int i = 0; i < 420; ++i) {
        double y = 302 + std::pow(rng.unit(), 1.3) * 300, w = 4 + (y - 300) / 12, x = rng.uni(-10, 600);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.3, y - w * 0.18, x + w * 0.7, y - w * 0.18, x + w, y);
        stroke(cr, rng.chance(0.5) ? hex(0xFFFFFF) : hex(0x12385E), 0.6 + (y - 300) / 200, 0.45);
    }
    cairo_restore(cr);
    // A tall ship at anchor: hull, masts and square sails with their seams.
    for (double mx : {300.0, 362.0, 424.0}) {
        rect(cr, mx - 2, 118, 4, 185);
        fill(cr, hex(0x4A3422));
        double y = 132;
        for (double w : {58.0, 50.0, 42.0}) {
            double sh = w * 0.72;
            polygon(cr, {mx - w / 2, y, mx + w / 2, y, mx + w / 2 + 3, y + sh, mx - w / 2 - 3, y + sh});
            mark(cr, Kind::Fabric);
            cairo_save(cr);
            cairo_clip_preserve(cr);
            fill_linear(cr, mx - w / 2, y, mx + w / 2, y + sh, hex(0xF6EEDC), hex(0xC8B898));
            for (double k = mx - w / 2 + 7; k < mx + w / 2; k += 7) {
                cairo_move_to(cr, k, y);
                cairo_line_to(cr, k + (k - mx) * 0.1, y + sh);
            }
            stroke(cr, hex(0x9A8A6A), 0.6, 0.7);
            cairo_restore(cr);
            polygon(cr, {mx - w / 2, y, mx + w / 2, y, mx + w / 2 + 3, y + sh, mx - w / 2 - 3, y + sh});
            stroke(cr, hex(0x5A4A32), 1.1, 0.85);
            y += sh + 6;
        }
    }
    hull(cr, rng, 262, 292, 200, 40, hex(0x3A2A22));
    // Quay wall of stones under the town.
    polygon(cr, {0, 298, 252, 298, 238, 338, 0, 348});
    mark(cr, Kind::Stone);
    cairo_save(cr);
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
        double bx = rng.uni(40, 560), by = rng.uni(330, 440), s = 0.5 + (by - 320) / 110;
        polygon(cr, {bx - 24 * s, by, bx + 24 * s, by, bx + 17 * s, by + 9 * s, bx - 17 * s, by + 9 * s});
        mark(cr, Kind::Wood);
        fill(cr, rng.pick(std::vector<Col>{hex(0x1F3A5A), hex(0xA83A2E), hex(0xF4F0E8), hex(0x2E6A4A)}));
        rect(cr, bx - 1 * s, by - 50 * s, 2 * s, 50 * s);
        mark(cr, Kind::Wood, false);
        fill(cr, hex(0x4A3A2A));
        polygon(cr, {bx + 2 * s, by - 48 * s, bx + 2 * s, by - 4 * s, bx + 26 * s, by - 4 * s});
        mark(cr, Kind::Fabric);
        Col sail = rng.pick(std::vector<Col>{hex(0xFFF8EC), hex(0xF6D36A), hex(0xE8685A)});
        fill_linear(cr, bx, by - 48 * s, bx + 26 * s, by, sail, shade(sail, -0.2));
        polygon(cr, {bx - 2 * s, by - 40 * s, bx - 2 * s, by - 4 * s, bx - 20 * s, by - 4 * s});
        mark(cr, Kind::Fabric);
        fill(cr, shade(sail, -0.1));
    }
    for (int i = 0; i < 5; ++i) {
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

void city(cairo_t* cr, Rng& rng) {
    sky(cr, hex(0x8EC6EA), hex(0xF0E6D8), 0, 330);
    for (int i = 0; i < 4; ++i) cloud(cr, rng.uni(0, 600), rng.uni(20, 120), rng.uni(0.8, 1.4), hex(0xFFFFFF), 0.8);
    // Far skyline.
    for (double x = -10; x < 610;) {
        double w = rng.uni(25, 50), h = rng.uni(120, 260);
        rect(cr, x, 330 - h, w, h);
        mark(cr, Kind::Stone);
        fill(cr, hex(0xA8B8CC));
        building_windows(cr, rng, x + 3, 340 - h, w - 6, h - 30, 8, 10, hex(0xA8B8CC), hex(0xBCCADB), 0.0);
        x += w + rng.uni(-5, 4);
    }
    // Main row of buildings.
    std::vector<Col> walls = {hex(0xD9846A), hex(0xE8C27A), hex(0x8FB0C8), hex(0xC8A0C0),
                              hex(0xA8C890), hex(0xE8E0D0), hex(0xB07050)};
    double x = -5;
    while (x < 605) {
        double w = rng.uni(80, 120), h = rng.uni(230, 380), top = 430 - h;
        Col wall = rng.pick(walls);
        rect(cr, x, top, w, h);
        mark(cr, Kind::Stone);
        fill_linear(cr, x, 0, x + w, 0, shade(wall, 0.1), shade(wall, -0.12));
        if (rng.chance(0.5)) {  // brick texture
            for (double by = top + 4; by < 430; by += 5)
                for (double bx = x + (static_cast<int>(by) % 2) * 4; bx < x + w; bx += 9) rect(cr, bx, by, 7, 3.2);
            fill(cr, shade(wall, -0.1), 0.4);
        }
        rect(cr, x - 2, top - 6, w + 4, 8);
        fill(cr, shade(wall, -0.3));
        building_windows(cr, rng, x + 5, top + 12, w - 10, h - 110, rng.uni(20, 28), rng.uni(26, 34), shade(wall, 0.5),
                         hex(0x6A9ABB), 0.25);
        // Balconies.
        for (double by = top + 40; by < 320; by += rng.uni(50, 80)) {
            rect(cr, x + w * 0.2, by, w * 0.6, 3);
            fill(cr, hex(0x3A3A3A));
            for (double bx = x + w * 0.2; bx < x + w * 0.8; bx += 3) rect(cr, bx, by - 9, 0.8, 9);
            fill(cr, hex(0x3A3A3A));
        }
        // Shop front.
        rect(cr, x + 6, 380, w - 12, 50);
        mark(cr, Kind::Plain, false);
        fill_linear(cr, 0, 380, 0, 430, hex(0xDDEEF8), hex(0x7EA4C0));
        awning(cr, x + 2, 364, w - 4, 14, rng.pick(walls), hex(0xFFFFFF));
        round_rect(cr, x + w * 0.25, 340, w * 0.5, 18, 3);
        fill(cr, rng.pick(std::vector<Col>{hex(0x2E4A7A), hex(0x7A2E3A), hex(0x2E6A4A)}));
        for (int k = 0; k < 4; ++k) {  // goods in the window
            round_rect(cr, x + 12 + k * (w - 24) / 4, 405, (w - 24) / 5, 22, 3);
            fill(cr, jitter(rng, hex(0xC86A4A), 0.3));
        }
        x += w;
    }
    // Sidewalk.
    rect(cr, 0, 430, kSide, 45);
    mark(cr, Kind::Stone);
    fill(cr, hex(0xC8C2B8));
    for (double sx = 0; sx < kSide; sx += 20) {
        cairo_move_to(cr, sx, 430);
        cairo_line_to(cr, sx - 8, 475);
    }
    cairo_move_to(cr, 0, 452);
    cairo_line_to(cr, 600, 452);
    stroke(cr, hex(0x9A948A), 0.8);
    rect(cr, 0, 473, kSide, 5);
    fill(cr, hex(0x8A847A));
    // Street.
    rect(cr, 0, 478, kSide, 122);
    mark(cr, Kind::Stone);
    fill_linear(cr, 0, 478, 0, 600, hex(0x5A5A60), hex(0x3A3A40));
    noise_specks(cr, rng, 0, 478, 600, 122, 500, 0.7, hex(0x8A8A90), 0.5);
    for (double lx = 10; lx < 600; lx += 60) rect(cr, lx, 538, 30, 4);
    fill(cr, hex(0xF0E8C0));
    for (int i = 0; i < 8; ++i) rect(cr, 420 + i * 18, 482, 10, 110);
    fill(cr, hex(0xEDEDED), 0.85);
    car(cr, rng, 120, 530, 110, hex(0xD8402E), false);
    car(cr, rng, 310, 590, 130, hex(0x2E7AC8), true);
    car(cr, rng, 540, 535, 95, hex(0xF2C43A), true);
    // Street furniture.
    for (double lx : {70.0, 260.0, 450.0}) {
        rect(cr, lx, 340, 4, 120);
        mark(cr, Kind::Metal, false);
        fill(cr, hex(0x2E3A3A));
        cairo_move_to(cr, lx + 2, 345);
        cairo_curve_to(cr, lx + 2, 330, lx + 20, 330, lx + 22, 345);
        stroke(cr, hex(0x2E3A3A), 3);
        ellipse(cr, lx + 22, 348, 7, 4);
        fill(cr, hex(0xFFF2B0));
    }
    round_rect(cr, 352, 380, 16, 44, 3);
    mark(cr, Kind::Metal, false);
    fill(cr, hex(0x2A2A2A));
    rect(cr, 358, 424, 4, 40);
    fill(cr, hex(0x2A2A2A));
    circle(cr, 360, 389, 5);
    fill(cr, hex(0xE83A2A));
    circle(cr, 360, 402, 5);
    fill(cr, hex(0x6A5A1A));
    circle(cr, 360, 415, 5);
    fill(cr, hex(0x1A5A2A));
    for (double tx : {170.0, 520.0}) {
        rect(cr, tx - 14, 440, 28, 22);
        mark(cr, Kind::Wood, false);
        fill(cr, hex(0x8A6A4A));
        tree_round(cr, rng, tx, 442, 90, hex(0x5AA048), hex(0x6A4A2A));
    }
    rect(cr, 400, 448, 10, 16);
    fill(cr, hex(0xD03A2A));
    // Balloons tied to a shop.
    for (int i = 0; i < 5; ++i) {
        double bx = 225 + i * 9, by = 300 + rng.uni(-10, 10);
        cairo_move_to(cr, bx, by + 10);
        cairo_line_to(cr, 240, 372);
        stroke(cr, hex(0x5A5A5A), 0.5);
        ellipse(cr, bx, by, 6, 8);
        fill_radial(cr, bx - 2, by - 3, 9, hex(0xFFFFFF),
                    rng.pick(std::vector<Col>{hex(0xE8405A), hex(0x40A8E8), hex(0xF8D040), hex(0x70D060)}));
    }
    for (int i = 0; i < 7; ++i) bird(cr, rng.uni(0, 600), rng.uni(20, 150), rng.uni(0.8, 1.3), hex(0x4A4A5A));
}

void forest(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Foliage);
    fill_linear3(cr, 0, 0, 0, 600, hex(0xD8EAA0), hex(0x6FA050), hex(0x2E5A2A));
    // Far trunks.
    for (int layer = 0; layer < 3; ++layer) {
        Col t = layer == 0 ? hex(0xA8B890) : layer == 1 ? hex(0x7A6A4A) : hex(0x4A3422);
        int n = 9 - layer * 2;
        for (int i = 0; i < n; ++i) {
            double tx = rng.uni(0, 600), w = 8 + layer * 9 + rng.uni(0, 8), ground = 380 + layer * 70;
            rect(cr, tx - w / 2, 0, w, ground);
            mark(cr, Kind::Wood);
            fill_linear(cr, tx - w / 2, 0, tx + w / 2, 0, shade(t, 0.15), shade(t, -0.25));
            if (layer > 0)
                for (double by = rng.uni(0, 20); by < ground; by += rng.uni(10, 22)) {
                    cairo_move_to(cr, tx - w * 0.3, by);
                    cairo_curve_to(cr, tx - w * 0.1, by + 4, tx + w * 0.1, by - 4, tx + w * 0.3, by + 2);
                    stroke(cr, shade(t, -0.4), 0.8);
                }
        }
        // Canopy of this layer.
        for (int i = 0; i < 14; ++i) {
            double cx = rng.uni(-30, 630), cy = rng.uni(-20, 70 + layer * 30);
            blob(cr, rng, cx, cy, rng.uni(40, 80), rng.uni(30, 55), 0.25, 10);
            Col leaf = layer == 0 ? hex(0x9CC070) : layer == 1 ? hex(0x5A9040) : hex(0x2E6A2A);
            mark(cr, Kind::Foliage);
            fill_radial(cr, cx - 20, cy - 20, 90, shade(leaf, 0.2), shade(leaf, -0.2));
        }
    }
    // Light rays.
    for (int i = 0; i < 5; ++i) {
        double x = rng.uni(60, 540);
        polygon(cr, {x, 0, x + 30, 0, x + 110, 600, x + 40, 600});
        fill(cr, hex(0xFFFBD0), 0.12);
    }
    // Ground.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 150, 420, 400, 460, 600, 430);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    mark(cr, Kind::Grass);
    fill_linear(cr, 0, 430, 0, 600, hex(0x6A8A3A), hex(0x3A5A22));
    // Stream.
    cairo_move_to(cr, 360, 445);
    cairo_curve_to(cr, 330, 500, 450, 530, 380, 600);
    cairo_line_to(cr, 470, 600);
    cairo_curve_to(cr, 520, 530, 400, 500, 380, 445);
    cairo_close_path(cr);
    mark(cr, Kind::Water);
    fill_linear(cr, 0, 445, 0, 600, hex(0x9ACDE0), hex(0x3A7AA0));
    for (int i = 0; i < 30; ++i) {
        double y = rng.uni(460, 595), x = 380 + (y - 445) * 0.2 + std::sin(y / 25) * 25 + rng.uni(-5, 20);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.uni(5, 12), y);
    }
    stroke(cr, hex(0xFFFFFF), 0.8, 0.6);
    // Stones by the stream.
    for (int i = 0; i < 10; ++i) {
        double sx = rng.uni(330, 520), sy = rng.uni(460, 595);
        blob(cr, rng, sx, sy, rng.uni(6, 14), rng.uni(4, 9), 0.2, 7);
        mark(cr, Kind::Stone);
        fill_linear(cr, sx, sy - 10, sx, sy + 10, hex(0xB8B8B0), hex(0x6A6A66));
    }
    // Fallen log.
    round_rect(cr, 40, 470, 200, 34, 16);
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 470, 0, 504, hex(0x8A6440), hex(0x4A3220));
    for (int k = 0; k < 4; ++k) {
        circle(cr, 240, 487, 16 - k * 4);
        stroke(cr, hex(0xC8A478), 1.2);
    }
    for (int i = 0; i < 5; ++i) {
        blob(cr, rng, 60 + i * 38, 470, 16, 6, 0.3, 7);
        fill(cr, hex(0x5A8A2E));
    }
    // Ferns.
    for (int f = 0; f < 12; ++f) {
        double fx = rng.uni(0, 600), fy = rng.uni(470, 600), len = rng.uni(30, 55);
        for (int side = -1; side <= 1; side += 2) {
            double ang = -M_PI / 2 + side * rng.uni(0.3, 0.9);
            double ex = fx + std::cos(ang) * len, ey = fy + std::sin(ang) * len;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, ex, ey);
            stroke(cr, hex(0x2E5A1E), 1);
            for (int k = 1; k < 9; ++k) {
                double t = k / 9.0, px = fx + (ex - fx) * t, py = fy + (ey - fy) * t, l = (1 - t) * 9 + 2;
                ellipse(cr, px + std::cos(ang + 1.3) * l * 0.6, py + std::sin(ang + 1.3) * l * 0.6, l * 0.6, 1.5,
                        (ang + 1.3) * 180 / M_PI);
                ellipse(cr, px + std::cos(ang - 1.3) * l * 0.6, py + std::sin(ang - 1.3) * l * 0.6, l * 0.6, 1.5,
                        (ang - 1.3) * 180 / M_PI);
            }
            fill(cr, jitter(rng, hex(0x5A9A3A), 0.08));
        }
    }
    // Mushrooms.
    for (int i = 0; i < 9; ++i) {
        double mx = rng.uni(20, 580), my = rng.uni(450, 590), s = rng.uni(0.7, 1.5);
        rect(cr, mx - 3 * s, my - 12 * s, 6 * s, 12 * s);
        fill(cr, hex(0xF2EAD8));
        cairo_arc(cr, mx, my - 11 * s, 11 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill_radial(cr, mx - 3 * s, my - 18 * s, 14 * s, hex(0xF06A4A), hex(0xA8201A));
        for (int k = 0; k < 4; ++k) circle(cr, mx + rng.uni(-7, 7) * s, my - rng.uni(14, 19) * s, 1.4 * s);
        fill(cr, hex(0xFFFFFF));
    }
    // Fallen leaves.
    for (int i = 0; i < 90; ++i) {
        double lx = rng.uni(0, 600), ly = rng.uni(440, 600);
        ellipse(cr, lx, ly, rng.uni(2, 4), rng.uni(1, 2), rng.uni(0, 180));
        fill(cr, rng.pick(std::vector<Col>{hex(0xC8782A), hex(0xE0A83A), hex(0x8A4A1A), hex(0x9AA83A)}), 0.9);
    }
    // A fox by the log.
    ellipse(cr, 150, 450, 24, 12);
    mark(cr, Kind::Fabric, false);
    fill(cr, hex(0xD8742A));
    polygon(cr, {168, 442, 188, 430, 192, 448, 172, 454});
    fill(cr, hex(0xD8742A));
    polygon(cr, {180, 432, 183, 420, 188, 432});
    fill(cr, hex(0x5A2A0A));
    cairo_move_to(cr, 127, 452);
    cairo_curve_to(cr, 105, 455, 100, 440, 110, 430);
    stroke(cr, hex(0xD8742A), 7);
    circle(cr, 108, 431, 3.5);
    fill(cr, hex(0xFFFFFF));
    for (int i = 0; i < 6; ++i)
        butterfly(cr, rng.uni(20, 580), rng.uni(200, 440), rng.uni(1, 1.6), hex(0xF2E27A), rng.uni(-30, 30));
}

void kitchen(cairo_t* cr, Rng& rng) {
    // Wallpaper and tiles.
    stripes(cr, 0, 0, kSide, 200, 24, 0, hex(0xF6EBD2), hex(0xEEDDBA));
    rect(cr, 0, 0, kSide, 200);
    mark(cr, Kind::Paper);
    cairo_new_path(cr);
    dots(cr, rng, 0, 0, kSide, 200, 24, 2, hex(0xC8A070), 0.6);
    rect(cr, 0, 200, kSide, 190);
    mark(cr, Kind::Stone);
    fill(cr, hex(0xB8C8C8));
    for (double ty = 200; ty < 390; ty += 19)
        for (double tx = 0; tx < kSide; tx += 19) {
            rect(cr, tx + 1, ty + 1, 17, 17);
            fill(cr, jitter(rng, (static_cast<int>(tx / 19 + ty / 19) % 2) ? hex(0xE8F4F2) : hex(0xCFE6E4), 0.02));
        }
    // Window.
    rect(cr, 230, 30, 150, 150);
    fill(cr, hex(0xFFFFFF));
    rect(cr, 238, 38, 134, 134);
    fill_linear(cr, 0, 38, 0, 172, hex(0x8CCBF0), hex(0xE6F6FF));
    cairo_save(cr);
    rect(cr, 238, 38, 134, 134);
    cairo_clip(cr);
    hills(cr, rng, 150, 30, hex(0x8ACB6A), hex(0x4A8A3A), 3, Kind::Grass);
    cloud(cr, 290, 70, 0.8, hex(0xFFFFFF));
    tree_round(cr, rng, 340, 172, 90, hex(0x4A9A3A), hex(0x6A4A2A));
    cairo_restore(cr);
    rect(cr, 303, 38, 4, 134);
    rect(cr, 238, 103, 134, 4);
    fill(cr, hex(0xFFFFFF));
    for (int side = 0; side < 2; ++side) {  // curtains
        double cx = side ? 352 : 215;
        cairo_move_to(cr, cx, 25);
        cairo_line_to(cr, cx + 43, 25);
        cairo_curve_to(cr, cx + 30, 90, cx + 45, 150, cx + 38, 190);
        cairo_line_to(cr, cx, 190);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fill(cr, hex(0xE85A5A));
        checker(cr, cx, 25, 45, 170, 6, hex(0xE85A5A), hex(0xFFF0F0));
        cairo_restore(cr);
    }
    rect(cr, 200, 20, 200, 6);
    fill(cr, hex(0x8A5A3A));
    // Upper cupboards.
    for (double cx : {10.0, 110.0, 420.0, 505.0}) {
        round_rect(cr, cx, 10, 85, 150, 4);
        mark(cr, Kind::Wood);
        fill_linear(cr, cx, 0, cx + 85, 0, hex(0x9ACBB0), hex(0x6A9A80));
        round_rect(cr, cx + 8, 20, 69, 130, 3);
        stroke(cr, hex(0x4A7A60), 1.5);
        circle(cr, cx + 70, 85, 3);
        fill(cr, hex(0xE8D8A0));
    }
    // Shelf with jars.
    rect(cr, 20, 240, 180, 6);
    fill(cr, hex(0x8A5A3A));
    for (int i = 0; i < 6; ++i) {
        double jx = 28 + i * 29, jh = rng.uni(22, 34);
        round_rect(cr, jx, 240 - jh, 24, jh, 4);
        fill_linear(cr, jx, 0, jx + 24, 0, hex(0xE8F4F8), hex(0xB8CCD4));
        round_rect(cr, jx + 2, 240 - jh * 0.7, 20, jh * 0.7 - 1, 3);
        fill(cr, rng.pick(std::vector<Col>{hex(0xE8A040), hex(0xA05A2A), hex(0xF4E0A0), hex(0xC83A2A), hex(0x6A9A3A)}));
        rect(cr, jx + 1, 240 - jh - 5, 22, 6);
        fill(cr, jitter(rng, hex(0xC84A3A), 0.2));
    }
    // Utensil rail.
    rect(cr, 420, 210, 160, 3);
    fill(cr, hex(0x8A8A8A));
    for (int i = 0; i < 6; ++i) {
        double ux = 432 + i * 27;
        rect(cr, ux - 1, 213, 2, 60);
        fill(cr, hex(0x6A6A6A));
        if (i % 3 == 0)
            ellipse(cr, ux, 280, 8, 6);
        else if (i % 3 == 1)
            round_rect(cr, ux - 7, 272, 14, 20, 2);
        else
            circle(cr, ux, 280, 7);
        fill_linear(cr, ux - 8, 0, ux + 8, 0, hex(0xE0E0E0), hex(0x8A8A8A));
    }
    // Counter and lower cupboards.
    rect(cr, 0, 385, kSide, 14);
    fill_linear(cr, 0, 385, 0, 399, hex(0xE8D8C0), hex(0xB8A890));
    rect(cr, 0, 399, kSide, 120);
    mark(cr, Kind::Wood);
    fill(cr, hex(0x7AAA90));
    for (double cx = 5; cx < 600; cx += 100) {
        round_rect(cr, cx, 405, 90, 108, 3);
        mark(cr, Kind::Wood);
        fill_linear(cr, cx, 0, cx + 90, 0, hex(0x9ACBB0), hex(0x6A9A80));
        rect(cr, cx + 35, 420, 20, 3);
        fill(cr, hex(0xE8D8A0));
    }
    // Stove and pots.
    rect(cr, 300, 376, 130, 10);
    fill(cr, hex(0x3A3A3A));
    round_rect(cr, 312, 330, 54, 46, 6);
    mark(cr, Kind::Metal);
    fill_linear(cr, 312, 0, 366, 0, hex(0xD85A3A), hex(0x8A2A1A));
    rect(cr, 306, 326, 66, 6);
    fill(cr, hex(0x6A2A1A));
    for (int k = 0; k < 3; ++k) {  // steam
        cairo_move_to(cr, 325 + k * 14, 320);
        cairo_curve_to(cr, 315 + k * 14, 300, 335 + k * 14, 290, 325 + k * 14, 270);
        stroke(cr, hex(0xFFFFFF), 3, 0.5);
    }
    ellipse(cr, 400, 362, 26, 14);
    fill_linear(cr, 374, 0, 426, 0, hex(0xC8C8D0), hex(0x6A6A74));
    cairo_move_to(cr, 426, 360);
    cairo_line_to(cr, 455, 350);
    stroke(cr, hex(0x3A3A3A), 4);
    // Kettle and cutting board.
    ellipse(cr, 120, 360, 26, 24);
    mark(cr, Kind::Metal);
    fill_radial(cr, 110, 350, 30, hex(0xF8F0A0), hex(0xC8A82A));
    cairo_arc(cr, 120, 340, 18, M_PI, 2 * M_PI);
    stroke(cr, hex(0x3A3A3A), 3);
    polygon(cr, {144, 360, 166, 342, 168, 348, 146, 368});
    fill(cr, hex(0xC8A82A));
    round_rect(cr, 170, 368, 100, 18, 6);
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 368, 0, 386, hex(0xDEB887), hex(0xA8804A));
    for (int i = 0; i < 6; ++i) {
        circle(cr, 190 + i * 12, 374, 5);
        fill(cr, hex(0xF06A3A));
        circle(cr, 190 + i * 12, 374, 3);
        fill(cr, hex(0xF8B080));
    }
    // Floor.
    checker(cr, 0, 519, kSide, 81, 20, hex(0xE8E0D0), hex(0x5A6A7A));
    // Table with cloth and fruit.
    polygon(cr, {60, 470, 540, 470, 580, 600, 20, 600});
    cairo_save(cr);
    cairo_clip_preserve(cr);
    mark(cr, Kind::Fabric);
    fill(cr, hex(0xF4F0F0));
    checker(cr, 0, 470, 600, 130, 14, hex(0xF4F0F0), hex(0x5A8AD8));
    cairo_restore(cr);
    for (int p = 0; p < 3; ++p) {  // plates
        double px = 130 + p * 170, py = 520 + (p % 2) * 30;
        ellipse(cr, px, py, 40, 16);
        fill(cr, hex(0xFFFFFF));
        ellipse(cr, px, py, 30, 11);
        stroke(cr, hex(0x5A8AD8), 1.5);
    }
    ellipse(cr, 300, 500, 60, 22);
    mark(cr, Kind::Wood);
    fill_linear(cr, 240, 0, 360, 0, hex(0xD8A05A), hex(0x8A5A2A));
    fruit_pile(cr, rng, 250, 455, 100, 44, hex(0xE83A2A), 9, true);
    for (int b = 0; b < 3; ++b) {
        cairo_move_to(cr, 262 + b * 10, 470 - b * 6);
        cairo_curve_to(cr, 280 + b * 10, 490, 320 + b * 10, 490, 338 + b * 10, 466 - b * 6);
        stroke(cr, hex(0xF4D43A), 7);
    }
    for (int c = 0; c < 2; ++c) {  // cups
        double cx = c ? 470 : 70;
        round_rect(cr, cx, 530, 30, 34, 4);
        fill(cr, c ? hex(0xF2C43A) : hex(0x4AA07A));
        cairo_arc(cr, cx + 32, 545, 7, -M_PI / 2, M_PI / 2);
        stroke(cr, c ? hex(0xF2C43A) : hex(0x4AA07A), 3);
    }
}

void under_sea(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Water);
    fill_linear3(cr, 0, 0, 0, 600, hex(0x7ADCE8), hex(0x1E8AB0), hex(0x0E3A6A));
    for (int i = 0; i < 7; ++i) {
        double x = rng.uni(-50, 600);
        polygon(cr, {x, 0, x + 40, 0, x + 140, 600, x + 60, 600});
        fill(cr, hex(0xFFFFFF), 0.07);
    }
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
    // Rocks of the reef and a sunken ship on the sand.
    hull(cr, rng, 40, 400, 200, 60, hex(0x6A4A2E));
    polygon(cr, {110, 400, 118, 250, 124, 250, 128, 400});
    fill(cr, hex(0x4A3420));
    for (int i = 0; i < 9; ++i)
        boulder(cr, rng, rng.uni(20, 580), rng.uni(360, 480), rng.uni(24, 38), rng.uni(18, 30),
                rng.pick(std::vector<Col>{hex(0x5A7A7A), hex(0x7A6A5A), hex(0x6A5A6A)}), true);
    // Seaweed.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 22; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(480, 600), h = rng.uni(90, 240), ph = rng.uni(0, 6);
        cairo_move_to(cr, x, y);
        for (int k = 1; k <= 12; ++k) cairo_line_to(cr, x + std::sin(ph + k * 0.7) * 10, y - h * k / 12);
        stroke(cr, jitter(rng, hex(0x3AA05A), 0.12), rng.uni(3, 6), 0.9);
    }
    // Coral.
    std::vector<Col> corals = {hex(0xF0705A), hex(0xF8A0C0), hex(0xF8C040), hex(0xB070E0), hex(0xF08A30)};
    for (int i = 0; i < 9; ++i) {
        double x = rng.uni(20, 580), y = rng.uni(500, 590);
        Col c = rng.pick(corals);
        struct B {
            double x, y, a, l, w;
        };
        std::vector<B> stack = {{x, y, -M_PI / 2, rng.uni(30, 50), 7}};
        while (!stack.empty()) {
            B b = stack.back();
            stack.pop_back();
            double ex = b.x + std::cos(b.a) * b.l, ey = b.y + std::sin(b.a) * b.l;
            cairo_move_to(cr, b.x, b.y);
            cairo_line_to(cr, ex, ey);
            stroke(cr, c, b.w);
            if (b.l > 10) {
                stack.push_back({ex, ey, b.a - rng.uni(0.3, 0.7), b.l * 0.68, b.w * 0.75});
                stack.push_back({ex, ey, b.a + rng.uni(0.3, 0.7), b.l * 0.68, b.w * 0.75});
            }
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Brain corals and shells.
    for (int i = 0; i < 4; ++i) {
        double x = rng.uni(30, 570), y = rng.uni(530, 585);
        ellipse(cr, x, y, 26, 18);
        mark(cr, Kind::Stone);
        fill_radial(cr, x - 6, y - 6, 30, hex(0xE8C8A0), hex(0xA87A50));
        for (int k = 0; k < 5; ++k) {
            cairo_move_to(cr, x - 20, y - 10 + k * 5);
            cairo_curve_to(cr, x - 8, y - 16 + k * 5, x + 6, y - 4 + k * 5, x + 20, y - 10 + k * 5);
        }
        stroke(cr, hex(0x8A5A3A), 1);
    }
    for (int i = 0; i < 7; ++i) {
        double x = rng.uni(20, 580), y = rng.uni(540, 595);
        star(cr, x, y, 5, 11, 5, rng.uni(0, 72));
        fill(cr, rng.pick(std::vector<Col>{hex(0xF06A3A), hex(0xF8B03A), hex(0xE84A8A)}));
    }
    // Treasure chest.
    rect(cr, 420, 520, 70, 44);
    mark(cr, Kind::Wood);
    fill_linear(cr, 0, 520, 0, 564, hex(0xA86A2A), hex(0x6A3A10));
    cairo_move_to(cr, 420, 520);
    cairo_curve_to(cr, 420, 495, 490, 495, 490, 520);
    cairo_close_path(cr);
    fill(cr, hex(0x8A5A20));
    for (double bx : {430.0, 474.0}) rect(cr, bx, 500, 6, 64);
    fill(cr, hex(0xD8B040));
    circle(cr, 455, 528, 5);
    fill(cr, hex(0xF8E070));
    // Fish, big and small.
    std::vector<Col> bodies = {hex(0xF8A030), hex(0xF8E050), hex(0x60C8F0),
                               hex(0xF06080), hex(0x80E0A0), hex(0xB080F0)};
    for (int i = 0; i < 14; ++i)
        fish(cr, rng.uni(30, 570), rng.uni(60, 460), rng.uni(25, 60), rng.pick(bodies), rng.pick(bodies),
             rng.chance(0.5), rng);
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
    // Bubbles.
    for (int i = 0; i < 70; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 480), r = rng.uni(1.5, 6);
        circle(cr, x, y, r);
        stroke(cr, hex(0xE8FCFF), 0.7, 0.7);
        circle(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
        fill(cr, hex(0xFFFFFF), 0.8);
    }
}

void market(cairo_t* cr, Rng& rng) {
    sky(cr, hex(0x9ED2F0), hex(0xF8EAD0), 0, 180);
    // Town wall with arches.
    rect(cr, 0, 80, kSide, 240);
    mark(cr, Kind::Stone);
    fill_linear(cr, 0, 80, 0, 320, hex(0xE8C89A), hex(0xC8A070));
    for (double ax = 20; ax < 600; ax += 100) {
        cairo_move_to(cr, ax, 320);
        cairo_line_to(cr, ax, 170);
        cairo_arc(cr, ax + 35, 170, 35, M_PI, 2 * M_PI);
        cairo_line_to(cr, ax + 70, 320);
        cairo_close_path(cr);
        mark(cr, Kind::Stone);
        fill_linear(cr, 0, 130, 0, 320, hex(0x8A5A3A), hex(0x4A2E1E));
        rect(cr, ax + 10, 100, 50, 18);
        fill(cr, hex(0x6A8AB0));
        for (int k = 0; k < 6; ++k) {  // flower boxes
            circle(cr, ax + 12 + k * 9, 98, 4);
            fill(cr, k % 2 ? hex(0xE84A5A) : hex(0xF8D040));
        }
    }
    for (double by = 84; by < 320; by += 12)
        for (double bx = (static_cast<int>(by) % 24 ? 0 : 12); bx < 600; bx += 24) rect(cr, bx, by, 22, 10);
    fill(cr, hex(0xFFFFFF), 0.08);
    rect(cr, 0, 70, kSide, 14);
    fill(cr, hex(0xA87A4A));
    // Bunting.
    std::vector<Col> flags = {hex(0xE84A3A), hex(0xF8C030), hex(0x3AA0E0), hex(0x4AC07A), hex(0xD060C0)};
    for (int line = 0; line < 2; ++line) {
        double y0 = 20 + line * 40;
        cairo_move_to(cr, 0, y0);
        cairo_curve_to(cr, 200, y0 + 40, 400, y0 + 40, 600, y0);
        stroke(cr, hex(0x4A4A4A), 0.8);
        for (double fx = 5; fx < 600; fx += 22) {
            double t = fx / 600, fy = y0 + 30 * 4 * t * (1 - t) * 0.75 + 1;
            polygon(cr, {fx, fy, fx + 16, fy, fx + 8, fy + 16});
            fill(cr, flags[static_cast<size_t>(fx / 22 + line) % flags.size()]);
        }
    }
    // Cobbled ground.
    cobbles(cr, rng, 320, 600, hex(0xB8A890), 20);
    // Three stalls.
    std::vector<std::pair<Col, Col>> stripes_c = {
        {hex(0xE84A3A), hex(0xFFF6E8)}, {hex(0x3A8AD8), hex(0xFFF6E8)}, {hex(0x3AA86A), hex(0xF8E0A0)}};
    for (int s = 0; s < 3; ++s) {
        double sx = 10 + s * 197, sw = 185;
        rect(cr, sx + 5, 200, 5, 200);
        rect(cr, sx + sw - 10, 200, 5, 200);
        mark(cr, Kind::Wood, false);
        fill(cr, hex(0x6A4A2A));
        awning(cr, sx, 190, sw, 34, stripes_c[s].first, stripes_c[s].second);
        // Back shelf with hanging goods.
        for (int k = 0; k < 7; ++k) {
            double hx = sx + 20 + k * 24;
            cairo_move_to(cr, hx, 230);
            cairo_line_to(cr, hx, 245);
            stroke(cr, hex(0x4A4A4A), 0.6);
            if (s == 0)
                ellipse(cr, hx, 258, 7, 13);  // sausages
            else if (s == 1)
                circle(cr, hx, 254, 8);  // onions
            else
                ellipse(cr, hx, 256, 9, 7);  // garlic
            fill(cr, s == 0 ? hex(0x9A3A2A) : s == 1 ? hex(0xD89A4A) : hex(0xF4EEE0));
        }
        // Table.
        rect(cr, sx, 340, sw, 60);
        mark(cr, Kind::Wood);
        fill_linear(cr, 0, 340, 0, 400, hex(0xB8865A), hex(0x7A5230));
        for (int c = 0; c < 3; ++c) {
            double cx = sx + 6 + c * 60;
            crate(cr, cx, 318, 54, 30, hex(0xD8B080));
            static const uint32_t goods[3][3] = {
                {0xE83A2A, 0xF8A030, 0xF8E040}, {0x7A3AA0, 0x5AB03A, 0xF06A2A}, {0xE8D8A0, 0xC83A4A, 0x3A8A3A}};
            Col g = hex(goods[s][c]);
            fruit_pile(cr, rng, cx + 2, 288, 50, 30, g, s == 1 && c == 0 ? 4 : 7, s == 0);
        }
        // Baskets and sacks under the table.
        double bx = sx + 20;
        ellipse(cr, bx + 20, 420, 26, 12);
        mark(cr, Kind::Wood);
        fill(cr, hex(0xC89A5A));
        for (int k = 0; k < 6; ++k) {
            cairo_move_to(cr, bx - 3 + k * 9, 410);
            cairo_line_to(cr, bx + 3 + k * 9, 430);
        }
        stroke(cr, hex(0x8A6A3A), 1);
        fruit_pile(cr, rng, bx, 396, 40, 18, hex(0x6AC04A), 5, false);
        blob(cr, rng, sx + 130, 420, 24, 30, 0.1, 8);
        mark(cr, Kind::Fabric);
        fill_linear(cr, sx + 100, 0, sx + 160, 0, hex(0xE8D8B0), hex(0xB8A070));
        ellipse(cr, sx + 130, 395, 18, 6);
        fill(cr, hex(0xF4E8C8));
    }
    // Lanterns.
    for (int i = 0; i < 6; ++i) {
        double lx = 40 + i * 100, ly = 150 + (i % 2) * 20;
        ellipse(cr, lx, ly, 9, 13);
        fill_radial(cr, lx, ly, 14, hex(0xFFF0A0), hex(0xE86A2A));
        rect(cr, lx - 5, ly - 15, 10, 3);
        rect(cr, lx - 5, ly + 12, 10, 3);
        fill(cr, hex(0x3A2A1A));
    }
    // Bread loaves on a tray at the front.
    round_rect(cr, 220, 500, 160, 60, 8);
    mark(cr, Kind::Wood);
    fill(cr, hex(0x8A5A30));
    for (int i = 0; i < 7; ++i) {
        double lx = 238 + (i % 4) * 38, ly = 520 + (i / 4) * 24;
        ellipse(cr, lx, ly, 17, 9, rng.uni(-10, 10));
        fill_radial(cr, lx - 4, ly - 4, 20, hex(0xF0C880), hex(0xB0702A));
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, lx - 8 + k * 7, ly - 5);
            cairo_line_to(cr, lx - 4 + k * 7, ly + 4);
        }
        stroke(cr, hex(0xFFE8B0), 1);
    }
    // Pots of flowers at the front corners.
    for (double px : {60.0, 530.0}) {
        polygon(cr, {px - 25, 540, px + 25, 540, px + 18, 590, px - 18, 590});
        mark(cr, Kind::Stone);
        fill_linear(cr, px - 25, 0, px + 25, 0, hex(0xD8784A), hex(0x9A4A2A));
        for (int k = 0; k < 8; ++k)
            flower(cr, px + rng.uni(-26, 26), 530 - rng.uni(0, 30), rng.uni(5, 8), 6,
                   rng.pick(std::vector<Col>{hex(0xFFFFFF), hex(0xF84A6A), hex(0xF8D040)}), hex(0xE89A2A),
                   rng.uni(0, 60));
    }
    for (int i = 0; i < 5; ++i) bird(cr, rng.uni(50, 550), rng.uni(440, 590), 1.4, hex(0x5A5A6A));
}

// ---- ink and toys of the winter village and the toy room ----------------------------------

// The book's walnut ink on the current path, with rounded joins.
void ink_stroke(cairo_t* cr, double width, double alpha = 0.4) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, hex(0x5A3A24), width, alpha);
    cairo_restore(cr);
}

// The current path is an object of `kind`: marked, painted by `paint` (which takes the path;
// what it draws inside stays clipped to the object) and outlined in ink.
template <class Paint>
void inked(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint) {
    cairo_path_t* p = cairo_copy_path(cr);
    mark(cr, kind, numbers);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    paint();
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    ink_stroke(cr, width);
}

void inked(cairo_t* cr, Kind kind, bool numbers, double width, Col c) {
    inked(cr, kind, numbers, width, [&] { fill(cr, c); });
}

// A shape made of overlapping parts (a bear, a snowman) outlined only around the whole:
// the ink goes under the fill.
template <class Paint>
void inked_union(cairo_t* cr, Kind kind, bool numbers, double width, Paint paint) {
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ink_stroke(cr, 2 * width);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    mark(cr, kind, numbers);
    paint();
}

// A wooden block seen from above and the side, a shape on its face.
void toy_block(cairo_t* cr, Rng& rng, double x, double y, double s, Col c) {
    polygon(cr, {x, y, x + s, y, x + s * 1.3, y - s * 0.28, x + s * 0.3, y - s * 0.28});
    inked(cr, Kind::Wood, false, 0.8, shade(c, 0.25));
    polygon(cr, {x + s, y, x + s * 1.3, y - s * 0.28, x + s * 1.3, y + s * 0.72, x + s, y + s});
    inked(cr, Kind::Wood, false, 0.8, shade(c, -0.22));
    rect(cr, x, y, s, s);
    inked(cr, Kind::Wood, false, 0.8, [&] {
        fill(cr, c);
        double cx = x + s / 2, cy = y + s / 2;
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
    inked(cr, Kind::Fabric, false, 0.9, [&] {
        fill(cr, a);
        double rot = rng.uni(0, M_PI);
        for (int k = 0; k < 6; k += 2) {
            cairo_move_to(cr, x, y);
            cairo_arc(cr, x, y, r * 1.1, rot + k * M_PI / 3, rot + (k + 1) * M_PI / 3);
            cairo_close_path(cr);
        }
        fill(cr, b);
        circle(cr, x, y, r * 0.18);
        fill(cr, hex(0xF4EAD2));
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
    if (left) cairo_scale(cr, -1, 1);
    double h = len * 0.3;
    polygon(cr, {-len * 0.26, -h, -len * 0.14, -h * 1.7, len * 0.16, -h * 1.7, len * 0.3, -h});
    inked(cr, Kind::Metal, false, 0.8, [&] {
        fill(cr, shade(body, -0.08));
        polygon(cr, {-len * 0.18, -h * 1.05, -len * 0.1, -h * 1.55, len * 0.0, -h * 1.55, len * 0.0, -h * 1.05});
        polygon(cr, {len * 0.05, -h * 1.05, len * 0.05, -h * 1.55, len * 0.14, -h * 1.55, len * 0.24, -h * 1.05});
        fill(cr, hex(0xCFE0E0));
    });
    round_rect(cr, -len / 2, -h, len, h * 0.75, h * 0.3);
    inked(cr, Kind::Metal, false, 0.9, [&] {
        fill_linear(cr, 0, -h, 0, -h * 0.25, shade(body, 0.2), shade(body, -0.2));
        rect(cr, -len / 2, -h * 0.7, len, h * 0.12);
        fill(cr, hex(0xF4EAD2), 0.7);
    });
    for (double wx : {-len * 0.28, len * 0.28}) {
        circle(cr, wx, -h * 0.25, h * 0.33);
        inked(cr, Kind::Wood, false, 0.8, [&] {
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
    double wall_h = h * 0.58, over = w * 0.08, top = ground - h, eave = ground - wall_h;
    double chx = x + w * rng.uni(0.6, 0.75);
    for (int k = 0; k < 5; ++k) {  // smoke
        circle(cr, chx + 3 + k * 5 + rng.uni(-2, 2), top - 8 - k * 12, 4 + k * 1.8);
        fill(cr, hex(0xD8D4E0), 0.3);
    }
    rect(cr, chx - 4, top + 2, 9, wall_h * 0.5);
    inked(cr, Kind::Stone, false, 0.8, [&] {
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
    inked(cr, Kind::Wood, true, 1.1, [&] {
        fill_linear(cr, x, 0, x + w, 0, shade(wall, 0.1), shade(wall, -0.12));
        // Timber frame: posts at the corners, a rail, braces.
        Col beam = hex(0x6A4A34);
        for (double bx : {x, x + w - 4}) rect(cr, bx, eave, 4, wall_h);
        rect(cr, x, eave + wall_h * 0.45, w, 3);
        fill(cr, beam, 0.85);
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
    inked(cr, Kind::Stone, true, 1.1, [&] {
        fill_linear(cr, 0, top, 0, eave, shade(roof, 0.1), shade(roof, -0.2));
        for (double ry = top + 5; ry < eave; ry += 5) {
            double half = (ry - top) / (eave - top) * (w / 2 + over);
            for (double rx = x + w / 2 - half + std::fmod(ry, 10) * 0.5; rx < x + w / 2 + half; rx += 6) {
                cairo_move_to(cr, rx, ry);
                cairo_arc(cr, rx + 3, ry, 3, M_PI, 0);
            }
        }
        stroke(cr, shade(roof, -0.4), 0.5, 0.5);
    });
    // Snow on the roof and icicles from the eaves.
    polygon(cr, {x - over - 2, eave + 1, x + w / 2, top - 3, x + w + over + 2, eave + 1, x + w * 0.85, eave - 4,
                 x + w * 0.65, eave - 1, x + w * 0.4, eave - 6, x + w * 0.15, eave - 2});
    inked(cr, Kind::Snow, true, 0.9, [&] {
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
    double ww = std::min(12.0, w / (n * 2 + 1.5));
    for (int i = 0; i < n; ++i) {
        double wx = x + (w / n) * (i + 0.5) - ww / 2 + (i == 0 ? -2 : 2), wy = eave + wall_h * 0.12;
        for (double sx : {wx - ww * 0.5 - 1, wx + ww + 1}) {
            rect(cr, sx, wy, ww * 0.5, ww * 1.2);
            inked(cr, Kind::Wood, false, 0.6, shade(roof, 0.15));
        }
        rect(cr, wx, wy, ww, ww * 1.2);
        inked(cr, Kind::Plain, false, 0.8, [&] {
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
    int layers = h > 60 ? 5 : 3;
    for (int i = 0; i < layers; ++i) {
        double t0 = static_cast<double>(i) / layers, t1 = (i + 1.0) / layers;
        double top = ground - h + t0 * h * 0.78, bottom = ground - h * 0.12 - (1 - t1) * h * 0.68;
        double w = h * (0.1 + 0.24 * t1);
        polygon(cr, {x, top, x + w, bottom, x + w * 0.5, bottom - 2, x, bottom + 1, x - w * 0.5, bottom - 2, x - w,
                     bottom});
        inked(cr, Kind::Foliage, numbers && h > 90, 0.8, [&] {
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

void winter(cairo_t* cr, Rng& rng) {
    const Col snow = hex(0xF2F4FA), shadow = hex(0xB8C0DA);
    // Night sky, stars and a crescent moon.
    rect(cr, 0, 0, kSide, 330);
    mark(cr, Kind::Night);
    fill_linear3(cr, 0, 0, 0, 330, hex(0x2A2C58), hex(0x5A4A80), hex(0xD8A0A8));
    for (int i = 0; i < 200; ++i) {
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
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 479, 64, 19, 2 * M_PI, 0);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    inked(cr, Kind::Plain, false, 0.8, hex(0xFFF2C8));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 4; ++i) cloud(cr, rng.uni(30, 570), rng.uni(120, 200), rng.uni(0.6, 1.1), hex(0xA898B8), 0.5);
    // Mountains, rock bands under snow caps.
    for (auto [px, py, pw] : std::vector<std::tuple<double, double, double>>{
             {90, 150, 170}, {250, 175, 150}, {420, 140, 190}, {570, 185, 130}}) {
        polygon(cr, {px - pw, 320, px - pw * 0.3, py + 30, px, py, px + pw * 0.35, py + 40, px + pw, 320});
        inked(cr, Kind::Stone, true, 1, [&] {
            fill_linear(cr, px - pw, 0, px + pw, 0, hex(0x9A98B8), hex(0x6A6890));
            for (int k = 0; k < 22; ++k) {
                double sx = px + rng.uni(-0.7, 0.7) * pw, sy = rng.uni(py + 30, 310);
                cairo_move_to(cr, sx, sy);
                cairo_line_to(cr, sx + rng.uni(8, 18), sy + rng.uni(3, 8));
            }
            stroke(cr, hex(0x4A4870), 0.7, 0.5);
        });
        polygon(cr, {px - pw * 0.3, py + 30, px, py, px + pw * 0.35, py + 40, px + pw * 0.2, py + 34, px + pw * 0.08,
                     py + 46, px - pw * 0.08, py + 34, px - pw * 0.18, py + 44});
        inked(cr, Kind::Snow, false, 0.8, hex(0xEEF0FA));
    }
    // Far hill with a wood of small pines.
    hills(cr, rng, 305, 40, hex(0xE4E8F4), hex(0xC4CCE4), 3, Kind::Snow);
    for (double gx : {40.0, 175.0, 450.0, 560.0})  // groves of small pines
        for (int i = 0; i < 9; ++i)
            winter_pine(cr, rng, gx + rng.uni(-40, 40), rng.uni(300, 338), rng.uni(22, 38), hex(0x3E5A68), false);
    // Church with a steeple.
    rect(cr, 282, 232, 46, 118);
    inked(cr, Kind::Stone, true, 1.2, [&] {
        fill_linear(cr, 282, 0, 328, 0, hex(0xE0D4C8), hex(0xA89CA8));
        for (double by = 236; by < 350; by += 7)
            for (double bx = 282 + std::fmod(by, 14) * 0.7; bx < 328; bx += 12) {
                round_rect(cr, bx, by, 11, 6, 1.5);
            }
        stroke(cr, hex(0x7A6A70), 0.5, 0.5);
    });
    polygon(cr, {278, 234, 305, 168, 332, 234});
    inked(cr, Kind::Stone, false, 1.1, [&] {
        fill(cr, hex(0x6A4A5A));
        for (double ry = 176; ry < 234; ry += 5) {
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
        double w = rng.uni(56, 74), hx = -20 + i * 90 + rng.uni(0, 14), g = 400 + rng.uni(0, 30);
        winter_house(cr, rng, hx, g, w, rng.uni(86, 104), rng.pick(walls), rng.pick(roofs));
        if (i % 2) winter_pine(cr, rng, hx + w + 8, g + 6, rng.uni(50, 70), hex(0x3A6A50), false);
    }
    // Snow ground in front: drifts in blue shade.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 200, 425, 400, 455, 600, 432);
    cairo_line_to(cr, 600, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    inked(cr, Kind::Snow, true, 1, [&] {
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
            cairo_move_to(cr, 40 + off, 600);
            cairo_curve_to(cr, 120 + off, 540, 260 + off, 560, 330 + off, 505);
        }
        stroke(cr, shadow, 1.2, 0.8);
        for (int k = 0; k < 22; ++k) {
            double t = k / 22.0, fx = 420 + std::sin(t * 5) * 30 + (k % 2) * 6, fy = 598 - t * 120;
            ellipse(cr, fx, fy, 2.2, 1.3, 20);
            fill(cr, shadow, 0.8);
        }
    });
    // A cobbled lane up to the village, snow lying on it in patches.
    polygon(cr, {295, 600, 405, 600, 352, 436, 332, 436});
    inked(cr, Kind::Stone, true, 1.1, [&] {
        fill(cr, hex(0x7A7280));
        for (double y = 436; y < 604; y += 6 + (y - 436) * 0.045) {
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
        boulder(cr, rng, bx, by, br, br * 0.7, hex(0x8A8290), false);
        blob(cr, rng, bx - br * 0.1, by - br * 0.5, br * 0.8, br * 0.28, 0.25, 7);
        inked(cr, Kind::Snow, false, 0.7, snow);
    }
    // A snake fence of split rails behind the pond, snow along its top.
    for (double fx = -10; fx < 300; fx += 34) {
        double fy = 452 - fx * 0.02;
        polygon(cr, {fx, fy, fx + 38, fy - 10, fx + 39, fy - 7, fx + 1, fy + 3});
        polygon(cr, {fx, fy - 10, fx + 38, fy, fx + 37, fy + 3, fx - 1, fy - 7});
        inked(cr, Kind::Wood, false, 0.7, hex(0x8A6448));
        polygon(cr, {fx + 2, fy - 11, fx + 36, fy - 11, fx + 38, fy - 8, fx + 19, fy - 7, fx, fy - 8});
        inked(cr, Kind::Snow, false, 0.5, snow);
    }
    // Frozen pond with skaters' scratches and two skaters.
    ellipse(cr, 170, 478, 118, 26);
    inked(cr, Kind::Surface, true, 1.1, [&] {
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
        ink_stroke(cr, 1.1, 0.8);
        rect(cr, sx - 3, sy - 34, 9, 3);
        inked(cr, Kind::Fabric, false, 0.5, hex(0xE8C060));
    }
    // A stone wall under snow along the lane.
    cairo_move_to(cr, 385, 466);
    cairo_curve_to(cr, 440, 462, 500, 470, 600, 462);
    cairo_line_to(cr, 600, 498);
    cairo_curve_to(cr, 500, 506, 440, 498, 385, 502);
    cairo_close_path(cr);
    inked(cr, Kind::Stone, true, 1.2, [&] {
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
            if (lx > 114) continue;
            circle(cr, lx, ly, 5.8);
            inked(cr, Kind::Wood, false, 0.7, [&] {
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
    ink_stroke(cr, 2.4, 0.8);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 232, 490);
        cairo_line_to(cr, 226 + k * 3, 478);
    }
    ink_stroke(cr, 1, 0.8);
    circle(cr, 270, 560, 30);
    circle(cr, 270, 514, 22);
    circle(cr, 270, 482, 15);
    inked_union(cr, Kind::Snow, true, 1.2, [&] { fill_radial(cr, 262, 476, 96, hex(0xFFFFFF), hex(0xB8C4E0)); });
    polygon(cr, {270, 482, 288, 485, 270, 487});
    inked(cr, Kind::Plain, false, 0.6, hex(0xE0843A));
    for (double ex : {265.0, 276.0}) circle(cr, ex, 477, 1.6);
    for (int k = 0; k < 3; ++k) circle(cr, 270, 508 + k * 9, 1.8);
    fill(cr, hex(0x3A2A28));
    polygon(cr, {254, 492, 286, 492, 286, 499, 254, 499});
    polygon(cr, {276, 496, 284, 496, 288, 516, 280, 516});
    inked(cr, Kind::Fabric, false, 0.7, [&] {
        fill(cr, hex(0xB8403A));
        for (double k = 254; k < 290; k += 4) rect(cr, k, 490, 2, 30);
        fill(cr, hex(0xE8C060), 0.7);
    });
    polygon(cr, {256, 469, 284, 469, 280, 452, 260, 452});
    inked(cr, Kind::Fabric, false, 0.8, hex(0x4A3A48));
    // A decorated tree by the wall.
    winter_pine(cr, rng, 515, 560, 120, hex(0x2E6A4A), true);
    for (int k = 0; k < 14; ++k) {
        double t = rng.uni(0.15, 0.9), bx = 515 + rng.uni(-1, 1) * t * 36, by = 560 - 120 + t * 100;
        circle(cr, bx, by, 2.6);
        inked(cr, Kind::Plain, false, 0.5, rng.pick(std::vector<Col>{hex(0xC8403A), hex(0xE8C060), hex(0x6A8AC8)}));
    }
    star(cr, 515, 438, 5, 7, 3);
    inked(cr, Kind::Metal, false, 0.7, hex(0xE8C860));
    // A sled with parcels, a lamp post, a bench under snow and bushes with berries.
    cairo_save(cr);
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
    ink_stroke(cr, 1.6, 0.85);
    for (auto [px, pw, ph, c] : std::vector<std::tuple<double, double, double, uint32_t>>{
             {386, 22, 16, 0x4E7A9A}, {410, 18, 22, 0xD8B050}, {430, 20, 12, 0x6E9A5A}}) {
        rect(cr, px, 566 - ph, pw, ph);
        inked(cr, Kind::Paper, false, 0.8, [&] {
            fill(cr, hex(c));
            rect(cr, px + pw / 2 - 1.5, 566 - ph, 3, ph);
            fill(cr, hex(0xC8403A));
        });
    }
    cairo_restore(cr);
    for (double bx : {470.0, 590.0}) {
        blob(cr, rng, bx, 600, 48, 30, 0.2, 9);
        inked(cr, Kind::Foliage, true, 1.1, [&] {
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
        inked_union(cr, Kind::Plain, false, 0.6, [&] { fill(cr, hex(c)); });
        polygon(cr, {bx + 6.3, by - 8.6, bx + 9, by - 8, bx + 6.3, by - 7.4});
        fill(cr, hex(0xE0A040));
    }
    // Snowfall.
    for (int i = 0; i < 220; ++i) {
        circle(cr, rng.uni(0, 600), rng.uni(0, 600), rng.uni(0.6, 2));
        fill(cr, hex(0xFFFFFF), rng.uni(0.5, 0.9));
    }
}

// A row of books standing, leaning and lying in stacks on a shelf from x0 to x1.
void toy_books(cairo_t* cr, Rng& rng, double x0, double x1, double base, double hmax, const std::vector<Col>& cols) {
    double x = x0;
    while (x < x1 - 8) {
        int what = rng.range(0, 7);
        if (what == 0 && x1 - x > 34) {  // a stack lying flat
            double w = rng.uni(24, 32), y = base;
            for (int i = rng.range(2, 4); i > 0; --i) {
                double bh = rng.uni(4, 6.5), dx = rng.uni(0, 3);
                rect(cr, x + dx, y - bh, w - rng.uni(0, 4), bh);
                inked(cr, Kind::Paper, false, 0.7, jitter(rng, rng.pick(cols), 0.05));
                y -= bh;
            }
            x += w + 2;
            continue;
        }
        double w = rng.uni(5, 9), h = hmax * rng.uni(0.68, 1.0), lean = what == 1 ? rng.uni(8, 18) : 0;
        Col c = jitter(rng, rng.pick(cols), 0.05);
        cairo_save(cr);
        cairo_translate(cr, x, base);
        cairo_rotate(cr, lean * M_PI / 180);
        rect(cr, 0, -h, w, h);
        inked(cr, Kind::Paper, false, 0.7, [&] {
            fill_linear(cr, 0, 0, w, 0, shade(c, 0.15), shade(c, -0.2));
            rect(cr, 0, -h * 0.86, w, 1.3);
            rect(cr, 0, -h * 0.2, w, 1.3);
            fill(cr, hex(0xE8D29A), 0.8);
        });
        cairo_restore(cr);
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
    for (double x = 0; x < kSide; x += 40) rect(cr, x, 0, 18, 300);
    fill(cr, hex(0xA8C4CA));
    for (double y = 12; y < 300; y += 36)
        for (double x = (static_cast<int>(y / 36) % 2) * 20 + 9; x < kSide; x += 40) {
            bool rose = static_cast<int>(x / 40 + y / 36) % 3 == 0;
            flower(cr, x, y, 3, 5, rose ? hex(0xE0B0A0) : hex(0xF0E8D8), hex(0xE8C890), 45);
        }
    // Wainscot of panels under a rail, and the skirting.
    rect(cr, 0, 300, kSide, 90);
    inked(cr, Kind::Wood, true, 1.2, [&] {
        fill_linear(cr, 0, 300, 0, 390, hex(0xB88A5A), hex(0x8A6038));
        for (double x = 6; x < kSide; x += 66) {
            round_rect(cr, x, 316, 56, 58, 3);
            ink_stroke(cr, 0.8, 0.6);
            round_rect(cr, x + 4, 320, 48, 50, 2);
            stroke(cr, hex(0xD8B080), 0.8, 0.5);
        }
        rect(cr, 0, 300, kSide, 9);
        fill(cr, hex(0x9A6A40));
        rect(cr, 0, 380, kSide, 10);
        fill(cr, hex(0x6A4428));
    });
    // Floor boards running towards the back.
    rect(cr, 0, 390, kSide, 210);
    inked(cr, Kind::Wood, true, 0.8, [&] {
        fill_linear(cr, 0, 390, 0, 600, hex(0xC89A64), hex(0x9A6A3E));
        for (double xb = -420; xb < 1020; xb += 44) {
            double xt = 300 + (xb - 300) * 0.46;
            cairo_move_to(cr, xt, 390);
            cairo_line_to(cr, xb, 600);
            for (double t = rng.uni(0.05, 0.5); t < 1; t += rng.uni(0.3, 0.6)) {
                double y = 390 + t * 210, xl = xt + (xb - xt) * t, w = 44 * (0.46 + 0.54 * t);
                cairo_move_to(cr, xl, y);
                cairo_line_to(cr, xl + w, y);
            }
        }
        ink_stroke(cr, 0.8, 0.7);
        for (int i = 0; i < 40; ++i) {
            double x = rng.uni(0, 600), y = rng.uni(395, 600);
            ellipse(cr, x, y, rng.uni(2, 4), rng.uni(0.8, 1.5), rng.uni(-10, 10));
            stroke(cr, hex(0x6A4424), 0.6, 0.5);
        }
    });
    // Bunting across the top.
    cairo_move_to(cr, 150, 18);
    cairo_curve_to(cr, 230, 52, 300, 52, 330, 28);
    ink_stroke(cr, 0.8);
    for (int i = 0; i < 9; ++i) {
        double t = (i + 0.5) / 9, x = 150 + t * 180, y = 18 + std::sin(t * M_PI) * 26 - t * 6;
        polygon(cr, {x - 8, y, x + 8, y + 1, x + rng.uni(-1, 1), y + 16});
        inked(cr, Kind::Fabric, false, 0.7, toys[static_cast<size_t>(i) % toys.size()]);
    }
    // Bookcase at the left, full of books and small toys.
    rect(cr, 10, 50, 135, 335);
    inked(cr, Kind::Wood, true, 1.4, [&] { fill_linear(cr, 10, 0, 145, 0, shade(wood, 0.1), shade(wood, -0.15)); });
    rect(cr, 20, 62, 115, 250);
    inked(cr, Kind::Wood, false, 1, dark);
    for (int row = 0; row < 4; ++row) {
        double base = 120 + row * 64;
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
        inked(cr, Kind::Wood, false, 1, [&] {
            fill_linear(cr, dx, 320, dx + 55, 378, shade(wood, 0.05), shade(wood, -0.2));
            round_rect(cr, dx + 6, 326, 43, 46, 3);
            ink_stroke(cr, 0.8, 0.6);
        });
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
    inked(cr, Kind::Metal, false, 0.9, [&] {
        fill_linear(cr, 168, 0, 196, 0, hex(0xC8C4B4), hex(0x8A8878));
        rect(cr, 173, 116, 18, 8);
        fill(cr, toys[1]);
        for (int k = 0; k < 3; ++k) circle(cr, 176 + k * 6, 131, 1.6);
        fill(cr, toys[0]);
    });
    round_rect(cr, 172, 88, 20, 18, 3);
    inked(cr, Kind::Metal, false, 0.9, [&] {
        fill(cr, hex(0xB8B4A4));
        circle(cr, 178, 96, 2.4);
        circle(cr, 186, 96, 2.4);
        fill(cr, toys[0]);
    });
    cairo_move_to(cr, 182, 88);
    cairo_line_to(cr, 185, 80);
    ink_stroke(cr, 0.8);
    // Stacking rings, a music box, a wooden duck and a jar of marbles.
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, 220, 136 - i * 7, 15 - i * 2.4, 4.2);
        inked(cr, Kind::Wood, false, 0.7, toys[static_cast<size_t>(i)]);
    }
    circle(cr, 220, 98, 4);
    inked(cr, Kind::Wood, false, 0.7, toys[5]);
    rect(cr, 242, 112, 34, 28);
    inked(cr, Kind::Wood, false, 0.9, [&] {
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
    ink_stroke(cr, 0.8);
    for (int i = 0; i < 4; ++i) {
        double hx = 218 + i * 23, hy = 44 - i * 2.5, len = rng.uni(14, 34);
        cairo_move_to(cr, hx, hy);
        cairo_curve_to(cr, hx + 2, hy + len * 0.5, hx - 2, hy + len * 0.7, hx + 1, hy + len);
        stroke(cr, hex(0x8A6A4A), 0.5, 0.8);
        double y = hy + len + 6;
        if (i % 2 == 0)
            star(cr, hx + 1, y, 5, 8, 3.6, rng.uni(-15, 15));
        else {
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
    inked(cr, Kind::Night, false, 0.8, [&] {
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
    rect(cr, 403, 37, 4, 116);
    rect(cr, 352, 93, 106, 4);
    inked(cr, Kind::Wood, false, 0.7, cream);
    rect(cr, 338, 158, 134, 8);
    inked(cr, Kind::Wood, false, 1, shade(cream, -0.1));
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? 452 : 318, x1 = side ? 492 : 358, inner = side ? x0 : x1, outer = side ? x1 : x0;
        // A panel gathered at a tie-back.
        cairo_move_to(cr, x0, 22);
        cairo_line_to(cr, x1, 22);
        cairo_curve_to(cr, inner, 80, inner + (outer - inner) * 0.45, 110, inner + (outer - inner) * 0.5, 125);
        cairo_curve_to(cr, inner + (outer - inner) * 0.3, 150, inner, 190, inner, 222);
        cairo_line_to(cr, outer, 222);
        cairo_close_path(cr);
        inked(cr, Kind::Fabric, true, 1.1, [&] {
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
    inked(cr, Kind::Paper, false, 1.1, [&] {  // a picture alphabet: shapes in coloured squares
        fill(cr, hex(0xF2E6C8));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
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
    inked(cr, Kind::Paper, true, 1, [&] {  // a child's drawing in crayon
        fill(cr, hex(0xFAF2DC));
        circle(cr, 16, -22, 7);
        fill(cr, hex(0xE8B040));
        for (int k = 0; k < 8; ++k) {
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
    inked(cr, Kind::Paper, true, 1.1, [&] {  // a map of islands with a dotted route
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
        cairo_set_dash(cr, std::vector<double>{2, 2}.data(), 2, 0);
        stroke(cr, hex(0xA04A3A), 0.9);
        cairo_set_dash(cr, nullptr, 0, 0);
        star(cr, 38, 20, 4, 6, 1.5);
        fill(cr, hex(0x7A5232));
    });
    cairo_restore(cr);
    // Wardrobe at the right: carved doors, drawers, hat boxes on top.
    rect(cr, 500, 150, 95, 255);
    inked(cr, Kind::Wood, true, 1.5, [&] {
        fill_linear(cr, 500, 0, 595, 0, shade(wood, -0.05), shade(wood, -0.25));
        for (double gy = 160; gy < 405; gy += rng.uni(5, 9)) {  // grain
            cairo_move_to(cr, 500, gy);
            cairo_curve_to(cr, 530, gy + rng.uni(-4, 4), 560, gy + rng.uni(-4, 4), 595, gy + rng.uni(-2, 2));
        }
        stroke(cr, shade(wood, -0.4), 0.6, 0.3);
        for (double dx : {506.0, 550.0}) {
            round_rect(cr, dx, 162, 39, 170, 3);
            ink_stroke(cr, 1);
            round_rect(cr, dx + 6, 172, 27, 60, 8);
            round_rect(cr, dx + 6, 244, 27, 78, 3);
            ink_stroke(cr, 0.8, 0.6);
            polygon(cr, {dx + 19.5, 186, dx + 28, 202, dx + 19.5, 218, dx + 11, 202});
            stroke(cr, hex(0xE0B880), 0.9, 0.7);
        }
        for (double dy : {340.0, 372.0}) {
            round_rect(cr, 506, dy, 83, 28, 2);
            ink_stroke(cr, 1);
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
    inked(cr, Kind::Paper, false, 1, [&] {
        fill(cr, hex(0x8AA0A8));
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
    inked(cr, Kind::Paper, false, 0.8, [&] {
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
    polygon(cr, {hx - 6, hg - 110, hx + 60, hg - 160, hx + 126, hg - 110});
    inked(cr, Kind::Stone, true, 1.3, [&] {
        fill_linear(cr, 0, hg - 160, 0, hg - 110, hex(0xB85A48), hex(0x8A3E34));
        for (double ry = hg - 150; ry < hg - 110; ry += 6)
            for (double rx = hx - 10 + std::fmod(ry, 12) * 0.5; rx < hx + 130; rx += 8) {
                cairo_arc(cr, rx, ry, 4, 0, M_PI);
                cairo_new_sub_path(cr);
            }
        stroke(cr, hex(0x5A2A24), 0.6, 0.6);
    });
    rect(cr, hx, hg - 110, 120, 110);
    inked(cr, Kind::Wood, true, 1.3, hex(0xE8D4A8));
    std::vector<Col> rooms = {hex(0xC8D8C0), hex(0xE8C0B0), hex(0xC8C8E0), hex(0xE8D890)};
    for (int r = 0; r < 4; ++r) {
        double rx = hx + 6 + (r % 2) * 56, ry = hg - 104 + (r / 2) * 52;
        rect(cr, rx, ry, 52, 46);
        inked(cr, Kind::Paper, false, 0.9, [&] {
            fill(cr, rooms[static_cast<size_t>(r)]);
            dots(cr, rng, rx, ry, 52, 46, 6, 0.8, shade(rooms[static_cast<size_t>(r)], -0.25));
            rect(cr, rx, ry + 38, 52, 8);
            fill(cr, hex(0xA87A4E));
        });
        // a bed, a table, a cupboard or a tub
        double fx = rx + rng.uni(6, 20), fy = ry + 38;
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
    cairo_curve_to(cr, 230, 462, 300, 462, 340, 440);
    ink_stroke(cr, 3.2, 0.9);
    cairo_move_to(cr, 190, 440);
    cairo_curve_to(cr, 230, 462, 300, 462, 340, 440);
    stroke(cr, hex(0xB8543E), 2.2);
    for (auto [x0, x1] : std::vector<std::pair<double, double>>{{220, 214}, {234, 238}, {292, 288}, {306, 312}}) {
        polygon(cr, {x0 - 3, 392, x0 + 3, 392, x1 + 3, 452, x1 - 3, 452});
        inked(cr, Kind::Wood, false, 0.8, hex(0xD8C8A8));
    }
    ellipse(cr, 265, 388, 52, 22, -4);
    polygon(cr, {300, 380, 318, 338, 332, 330, 350, 346, 344, 356, 328, 352, 318, 386});
    inked_union(cr, Kind::Wood, false, 1.2, [&] {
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
    ink_stroke(cr, 1.2, 0.8);
    rect(cr, 250, 366, 26, 12);
    inked(cr, Kind::Fabric, false, 0.8, toys[0]);
    circle(cr, 334, 341, 2);
    fill(cr, hex(0x3A2418));
    // Rug in perspective: borders, a lozenge field and fringes.
    polygon(cr, {140, 452, 470, 452, 560, 570, 50, 570});
    inked(cr, Kind::Fabric, true, 1.2, [&] {
        fill(cr, hex(0xA8503E));
        polygon(cr, {156, 460, 454, 460, 530, 562, 80, 562});
        fill(cr, hex(0xE8D2A0));
        polygon(cr, {168, 466, 442, 466, 508, 556, 102, 556});
        fill(cr, hex(0x4E6A8A));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 9; ++c) {
                double t0 = r / 5.0, t1 = (r + 1) / 5.0, ty = 466 + (t0 + t1) / 2 * 90;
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
    cairo_scale(cr, 1, 0.3);
    for (int k = 0; k < 48; ++k) {
        double a = k * 2 * M_PI / 48;
        cairo_move_to(cr, std::cos(a) * 128, std::sin(a) * 128);
        cairo_line_to(cr, std::cos(a) * 146, std::sin(a) * 146);
    }
    cairo_restore(cr);
    stroke(cr, hex(0x8A5A32), 2.4);
    for (double r : {131.0, 143.0}) {
        ellipse(cr, 305, 510, r, r * 0.3);
        stroke(cr, hex(0xB8B0A0), 1.3);
    }
    std::vector<double> cars_at = {2.1, 1.85, 1.6, 1.35};
    for (size_t c = 0; c < cars_at.size(); ++c) {
        double a = cars_at[c], x = 305 + std::cos(a) * 137, y = 510 + std::sin(a) * 41;
        double w = c == 0 ? 34 : 28, h = c == 0 ? 18 : 14;
        rect(cr, x - w / 2, y - h - 6, w, h);
        inked(cr, Kind::Wood, false, 0.9, [&] {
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
    toy_ball(cr, rng, 50, 400, 14, toys[0], cream);
    cairo_move_to(cr, 98, 410);
    cairo_line_to(cr, 118, 372);
    ink_stroke(cr, 4, 0.9);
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
    inked(cr, Kind::Wood, true, 1.4, [&] {
        fill_linear(cr, 15, 405, 15, 480, toys[1], shade(toys[1], -0.25));
        for (double gy = 412; gy < 480; gy += 14) {
            cairo_move_to(cr, 15, gy);
            cairo_line_to(cr, 135, gy + rng.uni(-1, 1));
        }
        ink_stroke(cr, 0.7, 0.3);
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
    polygon(cr, {tx - 14, ty - 15, tx, ty - 9, tx + 14, ty - 15, tx + 14, ty - 3, tx, ty - 9, tx - 14, ty - 3});
    inked(cr, Kind::Fabric, false, 0.7, toys[0]);
    ellipse(cr, tx, ty + 14, 16, 18);
    inked(cr, Kind::Fabric, false, 0.8, hex(0xE0B888));
    // Patchwork cushion in the front.
    cairo_save(cr);
    cairo_translate(cr, 430, 560);
    cairo_rotate(cr, -0.08);
    round_rect(cr, -50, -26, 100, 52, 10);
    inked(cr, Kind::Fabric, false, 1.3, [&] {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) {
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
    inked(cr, Kind::Paper, true, 1.1, [&] {
        fill(cr, hex(0xF6ECD2));
        for (int l = 0; l < 6; ++l) {
            double y = -12 + l * 4.5;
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
        ink_stroke(cr, 0.7, 0.6);
    });
    cairo_restore(cr);
    // Blocks, some in a tower; balls, cars, crayons, a spinning top and a drum.
    for (int i = 0; i < 3; ++i)
        toy_block(cr, rng, 168 + i * 1.5, 560 - i * 22 - 20, 20, toys[static_cast<size_t>(i + 2)]);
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
    inked(cr, Kind::Wood, false, 0.9, [&] {
        fill(cr, toys[6]);
        for (int k = 0; k < 3; ++k) ellipse(cr, 340, 424, 15 - k * 4, 8 - k * 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fill(cr, toys[2]);
    });
    polygon(cr, {337, 431, 343, 431, 340, 440});
    inked(cr, Kind::Wood, false, 0.6, dark);
    ellipse(cr, 380, 590, 26, 8);
    rect(cr, 354, 566, 52, 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inked(cr, Kind::Fabric, false, 1.1, [&] {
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

void space(cairo_t* cr, Rng& rng) {
    rect(cr, 0, 0, kSide, kSide);
    mark(cr, Kind::Night);
    fill_linear3(cr, 0, 0, 600, 600, hex(0x0A0A24), hex(0x1A1040), hex(0x0A1A30));
    // Nebulae.
    std::vector<Col> neb = {hex(0xB040A0), hex(0x3060C0), hex(0x40A0B0), hex(0xC06040)};
    for (int i = 0; i < 14; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), r = rng.uni(60, 160);
        circle(cr, x, y, r);
        fill_radial(cr, x, y, r, rng.pick(neb), hex(0x000000), 0);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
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
        circle(cr, rng.uni(0, 600), rng.uni(0, 600), std::pow(rng.unit(), 3) * 1.6 + 0.25);
        fill(cr, rng.pick(std::vector<Col>{hex(0xFFFFFF), hex(0xFFE8C0), hex(0xC0D8FF)}), rng.uni(0.5, 1));
    }
    for (int i = 0; i < 14; ++i) {
        double x = rng.uni(0, 600), y = rng.uni(0, 600), r = rng.uni(3, 7);
        star(cr, x, y, 4, r, r * 0.2);
        fill(cr, hex(0xFFFFFF), 0.9);
    }
    // Big banded planet.
    cairo_save(cr);
    circle(cr, 130, 470, 150);
    cairo_clip_preserve(cr);
    mark(cr, Kind::Planet);
    fill(cr, hex(0xC87A4A));
    for (int b = 0; b < 12; ++b) {
        double y = 320 + b * 26 + rng.uni(-6, 6);
        cairo_move_to(cr, -30, y);
        cairo_curve_to(cr, 60, y - 12, 200, y + 14, 290, y);
        cairo_line_to(cr, 290, y + rng.uni(8, 16));
        cairo_curve_to(cr, 200, y + 24, 60, y, -30, y + 12);
        cairo_close_path(cr);
        fill(cr, rng.pick(std::vector<Col>{hex(0xE8B07A), hex(0xA8502A), hex(0xF0D0A0), hex(0x8A3A1A)}), 0.8);
    }
    ellipse(cr, 180, 430, 22, 12);
    fill(cr, hex(0xB83A1A));
    // Lit from the upper right: darker towards the lower left.
    circle(cr, 130, 470, 150);
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(200, 390, 20, 200, 390, 240);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.7);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    // Ringed planet.
    ellipse(cr, 430, 150, 110, 26, -15);
    stroke(cr, hex(0xE8D8A0), 9, 0.7);
    circle(cr, 430, 150, 55);
    mark(cr, Kind::Planet);
    fill_radial(cr, 410, 130, 80, hex(0x9AD8F0), hex(0x2A5A9A));
    cairo_save(cr);
    rect(cr, 300, 150 - 5, 300, 100);
    cairo_clip(cr);
    ellipse(cr, 430, 150, 110, 26, -15);
    stroke(cr, hex(0xF0E0B0), 9, 0.85);
    ellipse(cr, 430, 150, 95, 21, -15);
    stroke(cr, hex(0xC8A870), 3, 0.85);
    cairo_restore(cr);
    // Moon with craters.
    circle(cr, 520, 400, 45);
    mark(cr, Kind::Planet);
    fill_radial(cr, 505, 385, 60, hex(0xE8E8E8), hex(0x7A7A80));
    for (int i = 0; i < 9; ++i) {
        double a = rng.uni(0, 2 * M_PI), d = rng.uni(0, 35);
        circle(cr, 520 + std::cos(a) * d, 400 + std::sin(a) * d, rng.uni(3, 9));
        fill(cr, hex(0x6A6A70), 0.5);
    }
    // Small planets.
    for (auto [x, y, r, c] : std::vector<std::tuple<double, double, double, uint32_t>>{
             {90, 90, 22, 0x6AC07A}, {280, 280, 14, 0xE86AA0}, {560, 560, 18, 0xF0C04A}}) {
        circle(cr, x, y, r);
        mark(cr, Kind::Planet);
        fill_radial(cr, x - r * 0.4, y - r * 0.4, r * 1.5, shade(hex(c), 0.4), shade(hex(c), -0.5));
    }
    // Asteroid belt.
    for (int i = 0; i < 130; ++i) {
        double t = rng.unit(), x = t * 600, y = 560 - t * 300 + rng.uni(-25, 25), r = rng.uni(2, 8);
        blob(cr, rng, x, y, r, r * 0.8, 0.35, 7);
        fill_radial(cr, x - r * 0.3, y - r * 0.3, r * 1.4, hex(0xB8A898), hex(0x4A4038));
    }
    for (int i = 0; i < 6; ++i)  // large asteroids
        boulder(cr, rng, rng.uni(40, 560), rng.uni(40, 560), rng.uni(22, 32), rng.uni(18, 26), hex(0x8A7E70), false);
    // Rocket with flame.
    cairo_save(cr);
    cairo_translate(cr, 300, 420);
    cairo_rotate(cr, 0.6);
    polygon(cr, {-6, 40, 0, 78, 6, 40});
    fill_linear(cr, 0, 40, 0, 78, hex(0xFFF0A0), hex(0xF0602A));
    polygon(cr, {0, -50, 14, -20, 14, 40, -14, 40, -14, -20});
    mark(cr, Kind::Metal);
    fill_linear(cr, -14, 0, 14, 0, hex(0xF8F8FF), hex(0xA8A8C0));
    polygon(cr, {-14, 20, -28, 48, -14, 40});
    polygon(cr, {14, 20, 28, 48, 14, 40});
    fill(cr, hex(0xE83A3A));
    circle(cr, 0, -10, 7);
    fill(cr, hex(0x4AB0E8));
    cairo_restore(cr);
    // Satellite.
    cairo_save(cr);
    cairo_translate(cr, 220, 140);
    cairo_rotate(cr, -0.4);
    for (int s = -1; s <= 1; s += 2) {
        rect(cr, s * 16 - (s < 0 ? 40 : 0), -10, 40, 20);
        fill(cr, hex(0x2A4A9A));
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, s * 16 - (s < 0 ? 40 : 0) + k * 10, -10);
            cairo_line_to(cr, s * 16 - (s < 0 ? 40 : 0) + k * 10, 10);
        }
        stroke(cr, hex(0x8AA8E8), 0.6);
    }
    rect(cr, -16, -14, 32, 28);
    fill_linear(cr, -16, 0, 16, 0, hex(0xE8D070), hex(0xA88A2A));
    cairo_restore(cr);
    // Comet.
    polygon(cr, {60, 250, 250, 190, 252, 200, 62, 256});
    fill_linear(cr, 60, 250, 250, 195, hex(0x0A0A24), hex(0xC8F0FF));
    circle(cr, 252, 195, 6);
    fill_radial(cr, 252, 195, 9, hex(0xFFFFFF), hex(0x9AD8FF));
}

}  // namespace

const char* scene_name(int level) {
    static const char* names[] = {"meadow",        "garden", "harbour",        "city street", "forest", "kitchen",
                                  "under the sea", "market", "winter village", "toy room",    "space"};
    return level >= 0 && level <= 10 ? names[level] : "";
}

void draw_scene(int level, cairo_t* cr, Rng& rng) {
    using Scene = void (*)(cairo_t*, Rng&);
    static const Scene scenes[] = {demo,      garden, harbour, city,     forest, kitchen,
                                   under_sea, market, winter,  toy_room, space};
    cairo_save(cr);
    scenes[level](cr, rng);
    cairo_restore(cr);
}

}  // namespace gen
