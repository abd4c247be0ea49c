// Each filter on pixels: blur, glow (outer, inner, knockout), drop shadow, bevel, colour matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

using qvtest::Near;
using rt::Rgba;

namespace {

// A 60 x 60 bitmap with an opaque square of `rgb` at (20, 20), 20 x 20.
std::shared_ptr<rt::BitmapData> square(uint32_t rgb = 0xFF0000) {
    auto b = std::make_shared<rt::BitmapData>(60, 60);
    b->fill_rect({20, 20, 20, 20}, 0xFF000000u | rgb);
    return b;
}

int alpha_sum(const rt::BitmapData& b) {
    int s = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) s += b.pixel(x, y).a;
    return s;
}

TEST(Filters, BlurSpreadsAndKeepsCoverage) {
    rt::BitmapData b(21, 5);
    b.fill_rect({10, 0, 1, 5}, 0xFFFFFFFF);
    int before = alpha_sum(b);
    b.apply(rt::BlurFilter{4, 0, 1});
    // A box of width 4 over a 1-pixel line: a quarter on the line and its neighbours, an
    // eighth two pixels out, nothing beyond.
    EXPECT_NEAR(b.pixel(10, 2).a, 64, 2);
    EXPECT_NEAR(b.pixel(9, 2).a, 64, 2);
    EXPECT_NEAR(b.pixel(11, 2).a, 64, 2);
    EXPECT_NEAR(b.pixel(8, 2).a, 32, 2);
    EXPECT_EQ(b.pixel(6, 2).a, 0);
    EXPECT_NEAR(alpha_sum(b), before, 25);
    // Quality 3 reaches further than quality 1 at the same blur.
    rt::BitmapData q(41, 1);
    q.fill_rect({20, 0, 1, 1}, 0xFFFFFFFF);
    q.apply(rt::BlurFilter{4, 0, 3});
    EXPECT_GT(q.pixel(15, 0).a, 0);
    EXPECT_LT(q.pixel(20, 0).a, 64);
    // A blur of 1 or less changes nothing.
    auto s = square();
    s->apply(rt::BlurFilter{0.8, 0.8, 3});
    EXPECT_TRUE(Near(s->pixel(20, 20), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(s->pixel(19, 20), {0, 0, 0, 0}, 0));
}

// A blur against its definition: each box pass averages the piecewise-constant signal over
// a window of the blur's width centred on the pixel (nothing beyond the edges), on an image
// that is neither square nor a multiple of four wide.
TEST(Filters, BlurIsTheAverageOverItsWindow) {
    const int w = 37, h = 23;
    rt::BitmapData b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 7 + y * 3) % 5 < 2) b.set_pixel32(x, y, 0xFF000000u | ((x * 40) & 255) << 16 | ((y * 90) & 255));
    rt::BlurFilter f{5.3, 2.6, 2};
    // Premultiplied channels in 0..1, blurred by the definition.
    std::vector<std::vector<double>> ch(4, std::vector<double>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = b.pixel(x, y);
            double a = p.a / 255.0;
            ch[0][y * w + x] = a;
            ch[1][y * w + x] = p.r / 255.0 * a;
            ch[2][y * w + x] = p.g / 255.0 * a;
            ch[3][y * w + x] = p.b / 255.0 * a;
        }
    auto pass = [&](std::vector<double>& v, double width, bool along_x) {
        std::vector<double> out(v.size());
        int n = along_x ? w : h, lines = along_x ? h : w;
        for (int l = 0; l < lines; ++l)
            for (int i = 0; i < n; ++i) {
                double lo = i + 0.5 - width / 2, hi = i + 0.5 + width / 2, sum = 0;
                for (int k = 0; k < n; ++k) {
                    double overlap = std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k));
                    if (overlap > 0) sum += overlap * v[along_x ? l * w + k : k * w + l];
                }
                out[along_x ? l * w + i : i * w + l] = sum / width;
            }
        v = out;
    };
    for (auto& c : ch)
        for (int q = 0; q < f.quality; ++q) {
            pass(c, f.blur_x, true);
            pass(c, f.blur_y, false);
        }
    b.apply(f);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            // Pixels read back un-premultiplied: compare premultiplied bytes.
            Rgba p = b.pixel(x, y);
            auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            int a = byte(ch[0][i]);
            worst = std::max(worst, std::abs(p.a - a));
            if (a > 20) {  // colours of faint pixels are rounded too coarsely to compare
                double pa = p.a / 255.0;
                worst = std::max({worst, std::abs(byte(p.r / 255.0 * pa) - byte(ch[1][i])),
                                  std::abs(byte(p.g / 255.0 * pa) - byte(ch[2][i])),
                                  std::abs(byte(p.b / 255.0 * pa) - byte(ch[3][i]))});
            }
        }
    EXPECT_LE(worst, 1);
}

// Filters that reach only up and down work on each column alone: a bitmap one pixel wide
// gives what the same column gives inside a wide one (whose pixels are worked on several at
// a time).
TEST(Filters, AColumnFiltersAloneAsInAWideBitmap) {
    rt::GlowFilter glow;
    glow.blur_x = 0;
    glow.blur_y = 5;
    glow.quality = 3;
    glow.color = 0x3366CC;
    rt::GlowFilter inner = glow;
    inner.inner = true;
    rt::GlowFilter knockout = glow;
    knockout.knockout = true;
    rt::DropShadowFilter shadow;
    shadow.blur_x = 0;
    shadow.distance = 3.5;
    shadow.angle = 90;
    rt::DropShadowFilter hidden = shadow;
    hidden.hide_object = true;
    const std::vector<rt::Filter> filters = {glow, inner, knockout, shadow, hidden, rt::BlurFilter{0, 3, 2}};
    auto column = [](rt::BitmapData& b, int x) {
        for (int y = 8; y < 30; ++y)
            b.set_pixel32(x, y, (static_cast<uint32_t>(100 + y * 5) << 24) | 0x00C08040u | ((y * 11u) & 255) << 8);
    };
    for (size_t k = 0; k < filters.size(); ++k) {
        rt::BitmapData narrow(1, 40), wide(13, 40);
        column(narrow, 0);
        for (int x = 0; x < 13; ++x) column(wide, x);
        narrow.apply(filters[k]);
        wide.apply(filters[k]);
        for (int x = 0; x < 13; ++x)
            for (int y = 0; y < 40; ++y)
                ASSERT_TRUE(Near(wide.pixel(x, y), narrow.pixel(0, y), 0)) << "filter " << k << " at " << x << "," << y;
    }
}

TEST(Filters, OuterGlowInnerGlowAndKnockout) {
    rt::GlowFilter g;
    g.color = 0x0000FF;
    g.blur_x = g.blur_y = 6;
    g.strength = 2;
    g.quality = 1;
    auto outer = square();
    outer->apply(g);
    qvtest::Save(*outer, "filter_glow_outer");
    EXPECT_TRUE(Near(outer->pixel(30, 30), {255, 0, 0, 255}, 0));  // the shape stays on top
    Rgba near_edge = outer->pixel(18, 30);
    EXPECT_EQ(near_edge.b, 255);
    EXPECT_EQ(near_edge.r, 0);
    // Two pixels out a box of 6 covers 1.5 pixels of the shape: 0.25 x strength 2.
    EXPECT_NEAR(near_edge.a, 128, 4);
    EXPECT_EQ(outer->pixel(10, 30).a, 0);  // beyond the blur's reach

    g.inner = true;
    auto inner = square();
    inner->apply(g);
    qvtest::Save(*inner, "filter_glow_inner");
    Rgba edge = inner->pixel(20, 30), centre = inner->pixel(30, 30);
    EXPECT_GT(edge.b, 100);  // the glow lies along the inside of the edge
    EXPECT_EQ(edge.a, 255);
    EXPECT_TRUE(Near(centre, {255, 0, 0, 255}, 0));
    EXPECT_EQ(inner->pixel(18, 30).a, 0);  // nothing outside

    g.inner = false;
    g.knockout = true;
    auto knock = square();
    knock->apply(g);
    EXPECT_EQ(knock->pixel(30, 30).a, 0);  // the shape is knocked out
    EXPECT_NEAR(knock->pixel(18, 30).a, 128, 4);
}

TEST(Filters, DropShadowFallsAlongTheAngle) {
    rt::DropShadowFilter d;
    d.distance = 6;
    d.angle = 90;  // straight down
    d.color = 0x00FF00;
    d.alpha = 0.5;
    d.blur_x = d.blur_y = 2;
    d.quality = 2;
    auto b = square();
    b->apply(d);
    qvtest::Save(*b, "filter_drop_shadow");
    Rgba below = b->pixel(30, 43);
    EXPECT_EQ(below.g, 255);
    EXPECT_NEAR(below.a, 128, 8);
    EXPECT_EQ(b->pixel(30, 16).a, 0);                          // nothing above
    EXPECT_TRUE(Near(b->pixel(30, 30), {255, 0, 0, 255}, 0));  // shape on top
    d.hide_object = true;
    auto h = square();
    h->apply(d);
    EXPECT_EQ(h->pixel(30, 22).a, 0);  // the shape is gone, only its shadow is left
    Rgba shadow = h->pixel(30, 35);
    EXPECT_EQ(shadow.g, 255);
    EXPECT_EQ(shadow.r, 0);
    EXPECT_NEAR(shadow.a, 128, 8);
}

TEST(Filters, BevelLightsOneSideAndShadesTheOther) {
    rt::BevelFilter v;
    v.distance = 4;
    v.angle = 45;
    v.highlight_color = 0xFF0000;
    v.shadow_color = 0x0000FF;
    v.blur_x = v.blur_y = 4;
    v.strength = 2;
    auto b = square(0xFFFFFF);
    b->apply(v);
    qvtest::Save(*b, "filter_bevel");
    Rgba top_left = b->pixel(21, 21), bottom_right = b->pixel(38, 38), centre = b->pixel(30, 30);
    EXPECT_GT(top_left.r, 200);
    EXPECT_LT(top_left.b, 120);
    EXPECT_GT(bottom_right.b, 200);
    EXPECT_LT(bottom_right.r, 120);
    EXPECT_TRUE(Near(centre, {255, 255, 255, 255}, 2));
    EXPECT_EQ(b->pixel(17, 17).a, 0);  // inner bevel: nothing outside
    v.type = rt::BevelFilter::Type::Outer;
    auto o = square(0xFFFFFF);
    o->apply(v);
    EXPECT_GT(o->pixel(41, 41).a, 30);  // the outer bevel lies outside the shape
    EXPECT_TRUE(Near(o->pixel(30, 30), {255, 255, 255, 255}, 2));
}

TEST(Filters, ColourMatrixMapsChannels) {
    rt::ColorMatrixFilter swap;
    swap.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.5, 0};
    auto b = square(0xFF8000);
    b->apply(swap);
    EXPECT_TRUE(Near(b->pixel(30, 30), {0, 128, 255, 128}, 2));
    EXPECT_EQ(b->pixel(5, 5).a, 0);
    rt::ColorMatrixFilter grey;
    grey.matrix = {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
    auto g = square(0x00FF00);
    g->apply(grey);
    EXPECT_TRUE(Near(g->pixel(30, 30), {150, 150, 150, 255}, 2));
}

TEST(Filters, NodeFiltersReachBeyondTheBoundsOnStage) {
    rt::HeadlessBackend backend(100, 100);
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0xFFFFFF);
    s->graphics.draw_rect(0, 0, 20, 20);
    s->graphics.end_fill();
    s->x = s->y = 40;
    rt::GlowFilter g;
    g.color = 0xFF0000;
    g.blur_x = g.blur_y = 8;
    s->filters = {g, rt::DropShadowFilter{}};
    backend.stage().add_child(s);
    backend.frame();
    qvtest::Save(backend.runtime().frame_surface(), "filter_node_stage");
    EXPECT_GT(backend.pixel(37, 50).r, 60);  // glow left of the shape, outside its bounds
    EXPECT_TRUE(Near(backend.pixel(50, 50), {255, 255, 255, 255}, 0));
    // Bounds ignore filters.
    EXPECT_EQ(s->bounds_in_parent(), (rt::Rect{40, 40, 20, 20}));
}

}  // namespace
