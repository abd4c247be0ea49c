// Each filter on pixels: blur, glow (outer, inner, knockout), drop shadow, bevel, colour matrix.
#include <gtest/gtest.h>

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
