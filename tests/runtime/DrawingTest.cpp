// Pixels of shapes, fills, bitmaps, colour transforms, masks and clips on the headless back-end.
#include <cairo.h>
#include <gtest/gtest.h>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

using qvtest::Near;
using rt::Rgba;

namespace {

// Clear and black are kept apart on purpose: an untouched pixel of a new BitmapData is
// transparent, while an uncovered pixel of a frame shows the opaque black stage.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// The framework builds a new fixture for each test, so the stage starts empty. With a black
// background, a half-opaque colour simply reads as half its channel values.
struct Drawing : ::testing::Test {
    rt::HeadlessBackend backend{200, 120};
    void SetUp() override { backend.stage().color = 0x000000; }
    // The shape joins the stage while still empty; what the test draws into it afterwards appears
    // at the next frame.
    std::shared_ptr<rt::Shape> add_shape() {
        auto s = std::make_shared<rt::Shape>();
        backend.stage().add_child(s);
        return s;
    }
    // Reads the last rendered frame, so changes to nodes show here only after another frame.
    Rgba px(int x, int y) { return backend.pixel(x, y); }
    // Renders and also saves the picture under the given name. Tests that need no saved picture
    // call backend.frame() directly.
    void frame(const char* name) {
        backend.frame();
        qvtest::Save(backend.runtime().frame_surface(), name);
    }
};

TEST_F(Drawing, BasicShapesFillWhereTheyShould) {
    auto s = add_shape();
    auto& g = s->graphics;
    g.begin_fill(0xFF0000);
    g.draw_rect(10, 10, 30, 20);
    g.end_fill();
    g.begin_fill(0x00FF00);
    g.draw_round_rect(50, 10, 40, 30, 30, 16);  // elliptical corners 15 x 8
    g.end_fill();
    g.begin_fill(0x0000FF);
    g.draw_circle(120, 25, 15);
    g.end_fill();
    g.begin_fill(0xFFFFFF);
    g.draw_ellipse(150, 10, 40, 20);
    g.end_fill();
    frame("shapes_basic");
    EXPECT_TRUE(Near(px(11, 11), kRed));
    EXPECT_TRUE(Near(px(39, 29), kRed));
    EXPECT_TRUE(Near(px(41, 31), kBlack));
    // Round rect: the corner pixel is outside the ellipse, the edge middles inside.
    EXPECT_TRUE(Near(px(50, 10), kBlack));
    // The top edge is straight from x 65 to 75 and the left edge from y 18 to 32, so this pixel
    // and the next lie just inside the outline.
    EXPECT_TRUE(Near(px(70, 11), kGreen));
    EXPECT_TRUE(Near(px(51, 25), kGreen));
    // Horizontal radius 15 reaches further along the edge than the vertical one (8).
    EXPECT_TRUE(Near(px(53, 17), kGreen));
    // The corner ellipse is centred on (65, 18). For this pixel (11.5/15)² + (6.5/8)² is about
    // 1.25, so it is outside; at y 17 the sum is about 0.59, so that one is inside.
    EXPECT_TRUE(Near(px(53, 11), kBlack));
    EXPECT_TRUE(Near(px(120, 25), kBlue));
    EXPECT_TRUE(Near(px(120, 11), kBlue));
    // The pixel centre is 13.5 away on both axes, about 19 from the centre, against a radius of
    // 15.
    EXPECT_TRUE(Near(px(106, 11), kBlack));  // outside the circle, inside its box
    EXPECT_TRUE(Near(px(170, 20), kWhite));
    EXPECT_TRUE(Near(px(152, 11), kBlack));
}

TEST_F(Drawing, CurvesStrokesAndFillRules) {
    auto s = add_shape();
    auto& g = s->graphics;
    // Even-odd (default): the inner square is a hole.
    g.begin_fill(0xFF0000);
    g.draw_rect(10, 10, 40, 40);
    // Both squares must be in the same fill: the rule works on overlapping outlines within one
    // fill, and a second fill would just paint over the first.
    g.draw_rect(20, 20, 20, 20);
    g.end_fill();
    // Non-zero: both squares wind the same way, the inner one stays filled.
    g.fill_even_odd(false);
    g.begin_fill(0x00FF00);
    g.draw_rect(60, 10, 40, 40);
    g.draw_rect(70, 20, 20, 20);
    g.end_fill();
    // The fill rule outlasts end_fill, so it is set back for the shapes that follow.
    g.fill_even_odd(true);
    // Quadratic and cubic bulges over a straight base.
    g.begin_fill(0x0000FF);
    g.move_to(110, 50);
    // The path is left open, and the fill closes it with the straight base. At the middle of the
    // curve y is 50/4 + 0/2 + 50/4 = 25, not the control point's 0.
    g.curve_to(130, 0, 150, 50);
    g.end_fill();
    g.begin_fill(0xFFFFFF);
    g.move_to(155, 50);
    // At the middle y is (50 + 3 * 10 + 3 * 10 + 50) / 8 = 20.
    g.cubic_curve_to(155, 10, 195, 10, 195, 50);
    g.end_fill();
    // A stroke only: its line is drawn, the inside stays empty.
    g.line_style(4, 0xFFFF00);
    // The line is centred on the path, so the top edge covers y 68 to 72 and the pixel tested at y
    // 70 is within it.
    g.draw_rect(20, 70, 60, 30);
    g.line_style_none();
    frame("shapes_curves");
    EXPECT_TRUE(Near(px(12, 12), kRed));
    EXPECT_TRUE(Near(px(30, 30), kBlack));
    EXPECT_TRUE(Near(px(80, 30), kGreen));
    EXPECT_TRUE(Near(px(130, 35), kBlue));   // under the quadratic's apex (y 25)
    EXPECT_TRUE(Near(px(130, 22), kBlack));  // above it
    EXPECT_TRUE(Near(px(175, 25), kWhite));  // cubic apex at y 20
    EXPECT_TRUE(Near(px(175, 17), kBlack));
    EXPECT_TRUE(Near(px(50, 70), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(px(50, 85), kBlack));
}

TEST_F(Drawing, LinearAndRadialGradients) {
    auto s = add_shape();
    auto& g = s->graphics;
    rt::Graphics::GradientFill lin;
    // A stop is a position from 0 to 1, a colour and an opacity.
    lin.stops = {{0, 0xFF0000, 1}, {1, 0x0000FF, 1}};
    lin.matrix = rt::Graphics::gradient_box(100, 40, 0, 0, 0);
    g.begin_gradient_fill(lin);
    g.draw_rect(0, 0, 100, 40);
    g.end_fill();
    rt::Graphics::GradientFill rad;
    rad.type = rt::Graphics::GradientFill::Type::Radial;
    rad.stops = {{0, 0xFFFFFF, 1}, {1, 0x00FF00, 0}};
    // The box spans (120, 40) to (180, 100), so the gradient's centre is (150, 70) and its rim is
    // 30 away.
    rad.matrix = rt::Graphics::gradient_box(60, 60, 0, 120, 40);
    g.begin_gradient_fill(rad);
    g.draw_rect(120, 40, 60, 60);
    g.end_fill();
    frame("gradients");
    EXPECT_TRUE(Near(px(0, 20), kRed, 8));
    EXPECT_TRUE(Near(px(99, 20), kBlue, 8));
    // The pixel centre is at 50.5 of 100, so red and blue are both close to half.
    Rgba mid = px(50, 20);
    EXPECT_NEAR(mid.r, 127, 6);
    EXPECT_NEAR(mid.b, 127, 6);
    EXPECT_TRUE(Near(px(150, 70), kWhite, 15));
    // At the rim the stop is transparent: the black stage shows.
    EXPECT_TRUE(Near(px(121, 70), kBlack, 16));
    Rgba half = px(135, 70);  // halfway out: white at half opacity over a green at half
    // Green leads only if colour and opacity are blended separately. With opacity multiplied in
    // first, the transparent stop would add no green and both channels would be equal.
    EXPECT_GT(half.g, half.r);
    EXPECT_GT(half.r, 20);
}

TEST(Bitmaps, FillCopyReadAndClone) {
    rt::BitmapData b(10, 8);
    EXPECT_EQ(b.get_pixel32(3, 3), 0u);
    b.fill_rect({2, 2, 4, 3}, 0x80FF0000);
    // Pixels read back with the colour not multiplied by alpha: red is 255 at alpha 128, not 128.
    EXPECT_TRUE(Near(b.pixel(2, 2), {255, 0, 0, 128}, 2));
    // The rectangle covers x 2 to 5, so 6 is the first column outside it.
    EXPECT_TRUE(Near(b.pixel(6, 2), kClear));
    EXPECT_EQ(b.get_pixel(3, 3), 0xFF0000u);
    EXPECT_EQ(b.get_pixel32(-1, 0), 0u);  // outside reads as transparent
    EXPECT_EQ(b.get_pixel32(10, 0), 0u);

    rt::BitmapData c(10, 8, true, 0xFF0000FF);
    c.copy_pixels(b, {2, 2, 4, 3}, {0, 0});  // replaces, no blending
    // Blending would have left an opaque mix of red and blue here; the half-opaque red must arrive
    // with its alpha.
    EXPECT_TRUE(Near(c.pixel(0, 0), {255, 0, 0, 128}, 2));
    EXPECT_TRUE(Near(c.pixel(4, 0), kBlue));

    auto copy = b.clone();
    copy->fill_rect({0, 0, 10, 8}, 0xFF00FF00);
    // Filling the clone must not reach the original, so the two cannot share pixels.
    EXPECT_TRUE(Near(b.pixel(2, 2), {255, 0, 0, 128}, 2));
    EXPECT_TRUE(Near(copy->pixel(2, 2), kGreen));

    rt::BitmapData opaque(4, 4, false, 0x00123456);
    // A bitmap made without transparency ignores the alpha given, here 00, and reads as fully
    // opaque.
    EXPECT_EQ(opaque.get_pixel32(1, 1), 0xFF123456u);

    rt::BitmapData huge(100000, 2);  // clamped, not allocated as asked
    EXPECT_EQ(huge.width(), rt::BitmapData::kMaxSide);
}

TEST(Bitmaps, DrawNodeUnderMatrixColourTransformAndClip) {
    auto c = std::make_shared<rt::Container>();
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0xFF0000, 0.5);
    s->graphics.draw_rect(0, 0, 10, 10);
    s->graphics.end_fill();
    s->x = 2;
    c->add_child(s);
    c->x = 500;  // the source's own transform is not used
    c->alpha = 0.1;

    rt::BitmapData b(40, 40);
    // The right-hand matrix applies first: points are scaled by 2 and then moved by 5. The child's
    // own x = 2 does count, unlike the transform of the node passed in.
    b.draw(*c, rt::Matrix::translate(5, 5) * rt::Matrix::scale(2, 2));
    // x from (2 + 0) * 2 + 5 = 9 to 29, y from 5 to 25.
    EXPECT_TRUE(Near(b.pixel(10, 6), {255, 0, 0, 128}, 3));
    EXPECT_TRUE(Near(b.pixel(28, 24), {255, 0, 0, 128}, 3));
    EXPECT_TRUE(Near(b.pixel(8, 10), kClear));
    EXPECT_TRUE(Near(b.pixel(20, 26), kClear));

    rt::BitmapData t(40, 40);
    rt::ColorTransform green = rt::ColorTransform::tint(0x00FF00);
    // The clip is in the target bitmap's pixels, not the source's. The drawing reaches x 29, but
    // columns from 20 on stay untouched.
    rt::Rect clip{0, 0, 20, 40};
    t.draw(*c, rt::Matrix::translate(5, 5) * rt::Matrix::scale(2, 2), &green, &clip);
    EXPECT_TRUE(Near(t.pixel(12, 12), {0, 255, 0, 128}, 3));  // colour replaced, opacity kept
    EXPECT_TRUE(Near(t.pixel(22, 12), kClear));               // clipped away
    qvtest::Save(t, "bitmap_draw_tinted_clipped");
}

TEST_F(Drawing, BitmapsAreSharedBetweenNodes) {
    auto data = std::make_shared<rt::BitmapData>(10, 10, true, 0xFFFF0000);
    auto a = std::make_shared<rt::Bitmap>(data), b = std::make_shared<rt::Bitmap>(data);
    b->x = 50;
    backend.stage().add_child(a);
    backend.stage().add_child(b);
    EXPECT_EQ(a->bitmap_data.get(), b->bitmap_data.get());
    // The pixels change after both nodes were made, and both must show it: the nodes refer to the
    // data and hold no copy.
    data->fill_rect({0, 0, 10, 10}, 0xFF00FF00);
    backend.frame();
    EXPECT_TRUE(Near(px(5, 5), kGreen));
    EXPECT_TRUE(Near(px(55, 5), kGreen));
    EXPECT_EQ(a->width(), 10);
    b->alpha = 0.5;
    backend.frame();
    // Alpha belongs to the node, not the data, so only b fades: green 255 at half over black is
    // about 128.
    EXPECT_TRUE(Near(px(55, 5), {0, 128, 0, 255}, 3));
}

TEST_F(Drawing, ColourTransformsOnNodes) {
    struct Case {
        rt::ColorTransform ct;
        Rgba want;
    };
    rt::ColorTransform half_red;
    half_red.red_multiplier = 0.5;
    rt::ColorTransform add_blue;
    add_blue.blue_offset = 255;
    rt::ColorTransform fade;
    fade.alpha_multiplier = 0.5;
    const Case cases[] = {
        {rt::ColorTransform::tint(0x00FF00), kGreen},
        {half_red, {128, 0, 0, 255}},
        {add_blue, {255, 0, 255, 255}},
        {fade, {128, 0, 0, 255}},  // half-opaque red over black
    };
    for (const auto& c : cases) {
        // On the first pass the stage is empty, so this call also relies on an index without a
        // child being accepted.
        backend.stage().remove_child_at(0);
        auto s = add_shape();
        s->graphics.begin_fill(0xFF0000);
        s->graphics.draw_rect(10, 10, 20, 20);
        s->graphics.end_fill();
        s->color_transform = c.ct;
        backend.frame();
        EXPECT_TRUE(Near(px(20, 20), c.want, 3));
        // This matters most for the blue offset: added outside the shape as well, it would turn
        // the background blue.
        EXPECT_TRUE(Near(px(40, 40), kBlack));  // transparent pixels stay transparent
    }
}

TEST_F(Drawing, NestedTransformsTintInsideLayer) {
    // A tinted child inside a faded parent: the parent's alpha applies to the composite.
    auto parent = std::make_shared<rt::Container>();
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0xFF0000);
    s->graphics.draw_rect(0, 0, 20, 20);
    s->graphics.end_fill();
    s->color_transform = rt::ColorTransform::tint(0xFFFFFF);
    parent->add_child(s);
    parent->alpha = 0.5;
    parent->x = 10;
    parent->y = 10;
    // The default colour matrix leaves colours as they are, so the layer is its only effect. The
    // tint turns the red child white inside that layer, and the parent's 0.5 then brings it to 128
    // over black.
    parent->filters.edit().push_back(rt::ColorMatrixFilter{});  // forces a layer
    backend.stage().add_child(parent);
    backend.frame();
    EXPECT_TRUE(Near(px(20, 20), {128, 128, 128, 255}, 3));
}

TEST_F(Drawing, MasksAndClips) {
    auto s = add_shape();
    s->graphics.begin_fill(0xFF0000);
    s->graphics.draw_rect(0, 0, 100, 100);
    s->graphics.end_fill();
    auto m = std::make_shared<rt::Shape>();
    m->graphics.begin_fill(0x000000);
    m->graphics.draw_circle(0, 0, 20);
    m->graphics.end_fill();
    m->x = 50;
    m->y = 50;
    // The mask is not added to the stage, yet its own x and y place the circle at (50, 50). Its
    // black fill does not show: only its coverage counts, and the red comes through.
    s->mask = m;
    auto c = std::make_shared<rt::Shape>();
    c->graphics.begin_fill(0x00FF00);
    c->graphics.draw_rect(0, 0, 50, 50);
    c->graphics.end_fill();
    c->x = 120;
    // The clip is in the shape's own coordinates; with x = 120 it leaves stage x 130 to 150 and y
    // 10 to 30.
    c->clip_rect = rt::Rect{10, 10, 20, 20};
    backend.stage().add_child(c);
    frame("mask_clip");
    EXPECT_TRUE(Near(px(50, 50), kRed));
    EXPECT_TRUE(Near(px(50, 32), kRed));
    EXPECT_TRUE(Near(px(10, 10), kBlack));  // outside the mask
    EXPECT_TRUE(Near(px(85, 50), kBlack));
    EXPECT_TRUE(Near(px(140, 20), kGreen));
    EXPECT_TRUE(Near(px(125, 5), kBlack));  // outside the clip
    // This pixel is inside the drawn square, which reaches (170, 50), so only the clip can have
    // kept it black.
    EXPECT_TRUE(Near(px(155, 40), kBlack));
}

}  // namespace
