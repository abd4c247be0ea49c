// Turned bitmaps drawn over the whole pixels they cover, and scaled bitmaps and shapes drawn
// from a copy once their state has settled: the pixels are those of drawing them directly.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

using qvtest::Near;
using rt::Rgba;

namespace {

// A picture with a different colour at every pixel, so that a shifted or resampled copy
// shows.
std::shared_ptr<rt::BitmapData> Pattern(int w, int h) {
    auto b = std::make_shared<rt::BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->set_pixel32(x, y, 0xFF000000u | ((x * 7 & 255) << 16) | ((y * 5 & 255) << 8) | ((x + y) * 3 & 255));
    return b;
}

// The stage drawn directly (outside a frame, so without copies) into a bitmap.
std::shared_ptr<rt::BitmapData> Direct(rt::HeadlessBackend& hb) {
    auto b = std::make_shared<rt::BitmapData>(hb.stage().stage_width(), hb.stage().stage_height(), false,
                                              0xFF000000u | hb.stage().color);
    b->draw(hb.stage());
    return b;
}

// Bilinear weights are rounded to 1/128: drawn over other bounds, a sample may take the next
// weight, which on this pattern (neighbours up to 255 apart) moves a channel by 2.
constexpr int kResampled = 2;

// Largest channel difference between the frame and a bitmap of its size.
int MaxDifference(rt::HeadlessBackend& hb, const rt::BitmapData& b) {
    int worst = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            Rgba p = hb.pixel(x, y), q = b.pixel(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return worst;
}

TEST(TurnedBitmaps, CoverTheirOutlineAndNothingElse) {
    struct Case {
        bool smoothing;
        double alpha;
    };
    for (Case c : {Case{false, 1}, Case{true, 1}, Case{true, 0.5}}) {
        rt::HeadlessBackend hb(120, 120);
        hb.stage().color = 0x000000;
        auto b =
            std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(40, 20, false, 0xFFFF0000u), c.smoothing);
        b->x = 60;
        b->y = 30;
        b->rotation = 30;
        b->scale_x = 1.5;
        b->alpha = c.alpha;
        hb.stage().add_child(b);
        hb.frame();
        qvtest::Save(hb.runtime().frame_surface(), c.smoothing ? "bitmap_turned_smooth" : "bitmap_turned");
        // Every pixel whose centre lies more than a pixel inside the outline is the bitmap's,
        // every one more than a pixel outside it the stage's.
        rt::Matrix inv = b->local_matrix().inverted();
        int red = static_cast<int>(std::lround(255 * c.alpha));
        int inside = 0, outside = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                rt::Point p = inv.apply(rt::Point{x + 0.5, y + 0.5});
                // Distance to the outline in stage pixels (the scale stretches x by 1.5).
                double in = std::min({p.x * 1.5, (40 - p.x) * 1.5, p.y, 20 - p.y});
                if (in > 1) {
                    EXPECT_TRUE(Near(hb.pixel(x, y), {red, 0, 0, 255}, 1)) << x << "," << y;
                    ++inside;
                } else if (in < -1) {
                    EXPECT_TRUE(Near(hb.pixel(x, y), {0, 0, 0, 255}, 0)) << x << "," << y;
                    ++outside;
                }
            }
        EXPECT_GT(inside, 900);
        EXPECT_GT(outside, 10000);
    }
}

struct ScaledCopies : ::testing::Test {
    rt::HeadlessBackend hb{400, 300};
    std::shared_ptr<rt::BitmapData> data = Pattern(600, 500);
    std::shared_ptr<rt::Bitmap> picture = std::make_shared<rt::Bitmap>(data, true);
    void SetUp() override {
        hb.runtime().set_check_redraw(true);
        hb.stage().color = 0x204060;
        picture->scale_x = picture->scale_y = 0.55;
        picture->x = 10.25;
        picture->y = -20.5;
        hb.stage().add_child(picture);
    }
    // A frame that redraws the whole stage.
    void Redraw() {
        hb.runtime().invalidate();
        hb.frame();
    }
};

TEST_F(ScaledCopies, MadeOnceTheScaleSettledAndDrawnLikeTheDirectDrawing) {
    Redraw();
    EXPECT_EQ(picture->scaled_copy(), nullptr);  // first drawn at this scale
    Redraw();
    EXPECT_EQ(picture->scaled_copy(), nullptr);
    Redraw();
    cairo_surface_t* copy = picture->scaled_copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_LE(MaxDifference(hb, *Direct(hb)), kResampled);
    // Panned by whole pixels: the same copy.
    picture->x += 7;
    picture->y -= 3;
    hb.frame();
    EXPECT_EQ(picture->scaled_copy(), copy);
    EXPECT_LE(MaxDifference(hb, *Direct(hb)), kResampled);
    // Drawn with alpha: the copy too.
    picture->alpha = 0.6;
    hb.frame();
    EXPECT_EQ(picture->scaled_copy(), copy);
    EXPECT_LE(MaxDifference(hb, *Direct(hb)), kResampled);
}

TEST_F(ScaledCopies, ANewScalePositionOrPictureIsDrawnDirectlyUntilItSettles) {
    for (int i = 0; i < 3; ++i) Redraw();
    ASSERT_NE(picture->scaled_copy(), nullptr);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"scale", [&] { picture->scale_x = 0.6; }},
        {"sub-pixel position", [&] { picture->x += 0.5; }},
        {"whole pixels, edges included (an opaque copy)",
         [&] {
             picture->x = 10;
             picture->y = -20;
         }},
        {"pixels",
         [&] {
             data->fill_rect({0, 0, 300, 200}, 0xFFFFFFFFu);
         }},
        {"smoothing", [&] { picture->smoothing = false; }},
    };
    for (const auto& c : changes) {
        c.apply();
        hb.frame();
        EXPECT_EQ(picture->scaled_copy(), nullptr) << c.what;
        EXPECT_LE(MaxDifference(hb, *Direct(hb)), kResampled) << c.what;
        Redraw();
        Redraw();
        EXPECT_NE(picture->scaled_copy(), nullptr) << c.what;
        EXPECT_LE(MaxDifference(hb, *Direct(hb)), kResampled) << c.what;
    }
}

// A square moving over scaled and turned bitmaps: each frame redraws a part of them, and the
// runtime's check compares every such frame with a whole redraw.
TEST_F(ScaledCopies, PartialRedrawsOverResampledBitmapsMatchWholeOnes) {
    auto turned = std::make_shared<rt::Bitmap>(Pattern(120, 90), true);
    turned->x = 300;
    turned->y = 150;
    turned->rotation = 33;
    turned->scale_y = 1.3;
    auto plain = std::make_shared<rt::Bitmap>(Pattern(120, 90));
    plain->x = 200;
    plain->y = 10;
    plain->scale_x = plain->scale_y = 1.7;
    auto small = std::make_shared<rt::Bitmap>(Pattern(60, 50), true);  // too small for a copy
    small->x = 20.25;
    small->y = 150.5;
    small->scale_x = small->scale_y = 0.9;
    hb.stage().add_child(turned);
    hb.stage().add_child(plain);
    hb.stage().add_child(small);
    // In a layer of its own (a glow), drawn whole aside whatever part is redrawn.
    auto glowing = std::make_shared<rt::Container>();
    auto inner = std::make_shared<rt::Bitmap>(Pattern(70, 60), true);
    inner->rotation = 10;
    inner->scale_x = 1.3;
    glowing->add_child(inner);
    glowing->x = 90.5;
    glowing->y = 40;
    glowing->filters = {rt::GlowFilter{}};
    hb.stage().add_child(glowing);
    auto dot = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(12, 12, false, 0xFFFFFFFFu));
    hb.stage().add_child(dot);
    hb.frame();
    int partial = 0;
    for (int i = 0; i < 40; ++i) {
        dot->x = 10 + i * 9.5;
        dot->y = 5 + i * 7.25;
        if (i >= 20) dot->y = 290 - (i - 20) * 9;
        hb.frame();
        partial += !hb.runtime().frame_damage().full;
    }
    EXPECT_GE(partial, 10);
    EXPECT_NE(picture->scaled_copy(), nullptr);
}

TEST_F(ScaledCopies, SmallOrTurnedBitmapsHaveNone) {
    picture->scale_x = picture->scale_y = 0.1;  // 60 x 50 pixels
    for (int i = 0; i < 4; ++i) Redraw();
    EXPECT_EQ(picture->scaled_copy(), nullptr);
    picture->scale_x = picture->scale_y = 0.55;
    picture->rotation = 5;
    for (int i = 0; i < 4; ++i) Redraw();
    EXPECT_EQ(picture->scaled_copy(), nullptr);
}

}  // namespace

// Shapes that hold their matrix (but for whole pixels), drawing and alpha are drawn from a
// copy of their pixels: the frames are those of drawing them directly, whole or in part.
// The copy composes the translucent fills among themselves before the stage, each one
// rounded to whole levels: a channel may end up to 2 apart.
constexpr int kComposed = 2;

TEST(ShapeCopies, MadeOnceSettledAndDrawnLikeTheShape) {
    struct Case {
        const char* what;
        double x, y, scale_x, scale_y, rotation, alpha;
        bool gradient;
    };
    const Case cases[] = {
        {"solid at whole pixels", 40, 30, 1, 1, 0, 1, false},
        {"gradient, stretched, at a fraction of a pixel", 40.3, 30.6, 2.4, 1.6, 0, 1, true},
        {"turned", 80.5, 20.25, 1.3, 1.3, 20, 1, true},
        {"overlapping fills at alpha 0.6", 40.5, 30, 1.5, 1.5, 0, 0.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::HeadlessBackend hb{320, 200};
        hb.runtime().set_check_redraw(true);
        hb.stage().color = 0x406020;
        auto shape = std::make_shared<rt::Shape>();
        rt::Graphics& g = shape->graphics;
        g.begin_fill(0xBDAF93, 0.4);
        g.draw_round_rect(0, 0, 120, 34, 16);
        g.end_fill();
        if (c.gradient) {
            rt::Graphics::GradientFill paper;
            paper.stops = {{0, 0xF8F0DC, 1}, {1, 0xC8B894, 0.9}};
            paper.matrix = rt::Graphics::gradient_box(118, 30, 1.2);
            g.begin_gradient_fill(paper);
        } else {
            g.begin_fill(0xE0D0B0, 0.8);
        }
        g.draw_round_rect(1, 1, 116, 30, 14);
        g.end_fill();
        g.line_style(1.3, 0xAC9C82);
        g.draw_round_rect(2, 2, 114, 28, 12);
        shape->x = c.x;
        shape->y = c.y;
        shape->scale_x = c.scale_x;
        shape->scale_y = c.scale_y;
        shape->rotation = c.rotation;
        shape->alpha = c.alpha;
        hb.stage().add_child(shape);
        hb.frame();
        hb.frame();
        EXPECT_EQ(shape->pixel_copy(), nullptr) << "drawn directly until settled";
        hb.frame();
        cairo_surface_t* copy = shape->pixel_copy();
        ASSERT_NE(copy, nullptr);
        EXPECT_LE(MaxDifference(hb, *Direct(hb)), kComposed);
        // A dot moving over it: each frame redraws part of the copy, which the runtime's
        // check compares with a whole redraw; moved by whole pixels, the copy stays.
        auto dot = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(9, 9, false, 0xFFFFFFFFu));
        hb.stage().add_child(dot);
        for (int i = 0; i < 12; ++i) {
            dot->x = 30 + i * 17.5;
            dot->y = 25 + i * 6.25;
            if (i == 6) {
                shape->x += 3;
                shape->y -= 2;
            }
            hb.frame();
        }
        EXPECT_EQ(shape->pixel_copy(), copy);
        EXPECT_LE(MaxDifference(hb, *Direct(hb)), kComposed);
        // A new alpha, sub-pixel position or drawing goes direct until it settles again.
        for (auto change : {+[](rt::Shape& s) { s.alpha *= 0.5; }, +[](rt::Shape& s) { s.x += 0.5; },
                            +[](rt::Shape& s) { s.graphics.draw_circle(20, 17, 6); }}) {
            change(*shape);
            hb.frame();
            EXPECT_EQ(shape->pixel_copy(), nullptr);
            EXPECT_LE(MaxDifference(hb, *Direct(hb)), kComposed);
            hb.frame();
            hb.frame();
            EXPECT_NE(shape->pixel_copy(), nullptr);
            EXPECT_LE(MaxDifference(hb, *Direct(hb)), kComposed);
        }
    }
}

TEST(ShapeCopies, VerySmallOrLargeShapesHaveNone) {
    rt::HeadlessBackend hb{800, 700};
    auto small = std::make_shared<rt::Shape>(), large = std::make_shared<rt::Shape>();
    small->graphics.begin_fill(0xFF0000);
    small->graphics.draw_rect(10, 10, 20, 20);  // 22 x 22 with its margin
    large->graphics.begin_fill(0x00FF00);
    large->graphics.draw_rect(0, 0, 700, 600);
    hb.stage().add_child(large);
    hb.stage().add_child(small);
    for (int i = 0; i < 4; ++i) hb.frame();
    EXPECT_EQ(small->pixel_copy(), nullptr);
    EXPECT_EQ(large->pixel_copy(), nullptr);
}
