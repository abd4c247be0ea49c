// What reads beside a number, on small fixture scenes: a plain grained texture with a stroke
// drawn beside a number's place (the number itself is not drawn: the check looks at the scene
// as it was before the numbers).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../Reading.h"

namespace {

using gen::Beside;
using gen::Frame;
using gen::Plane;

constexpr int kRes = 2;       // pixels per unit, as the generator measures
constexpr int kUnits = 120;   // side of the fixture scene
constexpr double kBase = 60;  // lightness of the plain texture

// A scene of lightness kBase with a fine grain (horizontal waves and speckle a few L* deep),
// with `draw` filled `delta` lighter (or darker) over it.
struct Scene {
    std::vector<float> L;
    Plane plane() const { return {kUnits * kRes, kRes, &L}; }
};

Scene scene(const std::function<void(cairo_t*)>& draw, double delta = -30) {
    const int side = kUnits * kRes;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kRes, kRes);
    if (draw) draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    Scene sc;
    sc.L.resize(static_cast<size_t>(side) * side);
    uint32_t seed = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            double speckle = ((seed >> 16) % 100) / 100.0 * 3 - 1.5;
            double grain = 2.5 * std::sin(y * 0.9 + 2 * std::sin(x * 0.05));
            sc.L[static_cast<size_t>(y) * side + x] =
                static_cast<float>(kBase + grain + speckle + delta * d[y * stride + x] / 255.0);
        }
    cairo_surface_destroy(s);
    return sc;
}

// The number's place: centre (60, 60), digit height 20, ink 12 wide, upright unless turned.
Frame number(double rotation = 0) { return {60, 60, 12, 20, rotation}; }
constexpr double kContrast = 15;  // the number's own contrast

// An upright bar w wide and len long, its centre `offset` units right of the number's centre
// (left when negative), turned by `tilt` degrees.
std::function<void(cairo_t*)> bar(double offset, double w, double len, double tilt = 0) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 60 + offset, 60);
        cairo_rotate(cr, tilt * M_PI / 180);
        cairo_rectangle(cr, -w / 2, -len / 2, w, len);
        cairo_fill(cr);
        cairo_restore(cr);
    };
}

std::function<void(cairo_t*)> ring(double cx, double cy, double r, double line) {
    return [=](cairo_t* cr) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        if (line > 0) {
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    };
}

}  // namespace

TEST(LevelReading, StrokesBesideANumberThatReadAsADigit) {
    struct Case {
        const char* what;
        std::function<void(cairo_t*)> draw;
        double delta;
        double rotation;
        Beside::What expect;
    };
    const std::vector<Case> cases = {
        {"the plain texture", nullptr, 0, 0, Beside::None},
        {"a post right of it (a 7 reads 71)", bar(14, 3, 30), -30, 0, Beside::Line},
        {"a post left of it (a 7 reads 17)", bar(-15, 2.5, 22), -30, 0, Beside::Line},
        {"a light mast", bar(13, 2, 40), 35, 0, Beside::Line},
        {"a post leaning 15 degrees", bar(14, 3, 30, 15), -30, 0, Beside::Line},
        {"a post along a number turned by 12 degrees", bar(14, 3, 30, 12), -30, 12, Beside::Line},
        {"a ring of digit size (a 0)", ring(76, 60, 7, 2), -30, 0, Beside::Ring},
        {"a ball of digit size", ring(44, 61, 6.5, 0), 30, 0, Beside::Ring},
        {"a rod leaning 40 degrees", bar(15, 3, 30, 40), -30, 0, Beside::None},
        {"a short stub (0.4 digit heights)", bar(14, 3, 8), -30, 0, Beside::None},
        {"a broad board (half a digit height)", bar(16, 10, 30), -30, 0, Beside::None},
        {"a hairline", bar(14, 0.5, 30), -30, 0, Beside::None},
        {"a faint line", bar(14, 3, 30), -7, 0, Beside::None},
        {"a post beyond the band", bar(40, 3, 30), -30, 0, Beside::None},
        {"a post above the line",
         [](cairo_t* cr) {
             cairo_rectangle(cr, 72, 20, 3, 22);
             cairo_fill(cr);
         },
         -30, 0, Beside::None},
        {"a ring far larger than a digit", ring(90, 60, 22, 2), -30, 0, Beside::None},
        {"the edge of a darker object",
         [](cairo_t* cr) {
             cairo_rectangle(cr, 72, 0, 60, 120);
             cairo_fill(cr);
         },
         -30, 0, Beside::None},
        {"seams every 4 units",
         [](cairo_t* cr) {
             for (double x = 2; x < kUnits; x += 4) cairo_rectangle(cr, x, 0, 1.5, kUnits);
             cairo_fill(cr);
         },
         -30, 0, Beside::None},
        {"cobbles all over",
         [](cairo_t* cr) {
             for (double y = 6; y < kUnits; y += 14)
                 for (double x = 6; x < kUnits; x += 14) {
                     cairo_new_sub_path(cr);
                     cairo_arc(cr, x, y, 5.5, 0, 2 * M_PI);
                 }
             cairo_fill(cr);
         },
         -25, 0, Beside::None},
    };
    for (const Case& c : cases) {
        Scene s = scene(c.draw, c.delta);
        Beside b = gen::digit_beside(s.plane(), number(c.rotation), kContrast);
        EXPECT_EQ(b.what, c.expect) << c.what << " (found contrast " << b.contrast << " at " << b.x << ", " << b.y
                                    << ")";
    }
}

TEST(LevelReading, AStrokeIsJudgedByTheNumbersOwnContrast) {
    // A line of lightness contrast 14 reads beside a faint number, not beside a strong one.
    Scene s = scene(bar(14, 3, 30), -14);
    EXPECT_EQ(gen::digit_beside(s.plane(), number(), 10).what, Beside::Line);
    EXPECT_EQ(gen::digit_beside(s.plane(), number(), 25).what, Beside::None);
    // Where it stands: on the stroke, on the number's line.
    Beside b = gen::digit_beside(s.plane(), number(), 10);
    EXPECT_NEAR(b.x, 74, 1.5);
    EXPECT_NEAR(b.y, 60, 1);
    // No raster, or one too small: nothing reads.
    const std::vector<float> none;
    EXPECT_EQ(gen::digit_beside({}, number(), 10).what, Beside::None);
    EXPECT_EQ(gen::digit_beside({1, kRes, &none}, number(), 10).what, Beside::None);
}

TEST(LevelReading, ANumberFillingASmallObjectReadsAsALabel) {
    const double picture = 600.0 * 600;
    const gen::Patch sail{2400, 100, 100, 70, 80, 130, 120};  // 60 x 40, centroid (100, 100)
    const gen::Patch door{12750, 50, 85, 8, 10, 92, 160};     // 85 x 150
    struct Case {
        const char* what;
        gen::Patch object;
        double w, h, cx, cy;
        double share, span;
        bool label;
    };
    const std::vector<Case> cases = {
        {"filling the middle of a sail", sail, 30, 30, 102, 98, 0.375, 0.5, true},
        {"small in the middle of a sail", sail, 20, 15, 100, 100, 0.125, 1.0 / 3, false},
        {"across the middle of a tall door", door, 42, 30, 50, 90, 1260 / 12750.0, 0.5, true},
        {"small on a tall door", door, 30, 24, 50, 90, 720 / 12750.0, 30 / 84.0, false},
        {"off the sail's centre", sail, 30, 30, 118, 100, 0, 0, false},
        {"on a large wall", {30000, 300, 300, 200, 200, 400, 400}, 30, 30, 300, 300, 0, 0, false},
        {"on nothing", {}, 30, 30, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        gen::Label l = gen::label_of(c.object, c.w, c.h, c.cx, c.cy, picture);
        EXPECT_NEAR(l.share, c.share, 1e-9) << c.what;
        EXPECT_NEAR(l.span, c.span, 1e-9) << c.what;
        EXPECT_EQ(l.reads(), c.label) << c.what;
    }
}
