// What a frame redraws: nothing when nothing changed, the changed part when something did,
// and always the pixels a whole redraw would give (the runtime's own check compares them).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/InputField.h"
#include "runtime/PixelCopy.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

using namespace rt;

namespace {

// Puts the rectangle into the shape's own drawing and leaves the shape's x and y untouched.
// Setting x and y later therefore moves the drawing on top of that offset: a rect drawn at 60, 40
// whose x becomes 3 covers 63 to 73 across in its parent.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics.begin_fill(rgb);
    s->graphics.draw_rect(x, y, w, h);
    s->graphics.end_fill();
    return s;
}

// A 300 x 100 stage: on the left a container holding a shape, a bitmap and a text, on the
// far right a square nothing changes.
struct Scene {
    // Declared first, so the runtime stands before the display objects below are built and
    // outlives them when the scene is destroyed.
    HeadlessBackend hb{300, 100};
    std::shared_ptr<Container> group = std::make_shared<Container>();
    std::shared_ptr<Shape> shape = rect(0, 0, 30, 30, 0xFF0000);
    // Held apart from the bitmap that shows it, so a test can write pixels without touching any
    // property of the display object.
    std::shared_ptr<BitmapData> data = std::make_shared<BitmapData>(20, 20, false, 0xFF00FF00u);
    std::shared_ptr<Bitmap> bitmap = std::make_shared<Bitmap>(data);
    std::shared_ptr<TextField> text = std::make_shared<TextField>();
    std::shared_ptr<Shape> far = rect(0, 0, 20, 20, 0x0000FF);

    Scene() {
        // With the check on, each partial frame is also compared with a whole redraw, so a test
        // fails on wrong pixels even where it looks at the damage alone.
        hb.runtime().set_check_redraw(true);
        hb.stage().color = 0x101010;
        bitmap->x = 40;
        text->set_text("ab");
        text->y = 40;
        // The offset of 10 carries over to the children: on the stage the shape covers 10 to 40
        // both ways, the bitmap 50 to 70 across and 10 to 30 down, and the text starts at 10, 50.
        // The far square covers 260 to 280 across and 40 to 60 down.
        group->x = group->y = 10;
        group->add_child(shape);
        group->add_child(bitmap);
        group->add_child(text);
        far->x = 260;
        far->y = 40;
        hb.stage().add_child(group);
        hb.stage().add_child(far);
        // The first frame draws the new stage; the tests measure the frames that come after the
        // settling below.
        hb.frame();
        // Until the shapes that hold still are drawn from copies of their pixels.
        hb.frames(PixelCopy::kSettleFrames);
    }
    // A reference to the runtime's own record, which tells of the latest frame. Read it before the
    // next frame is run.
    const Damage& damage() const { return Runtime::get().frame_damage(); }
    // Whether the last frame redrew any pixel of the stage rectangle.
    bool redrew(int x, int y, int w, int h) const { return damage().touches(PixelRect{x, y, w, h}); }
};

TEST(Redraw, NothingChangedRedrawsNothingWhilePerFrameListenersRun) {
    Scene s;
    int ticks = 0;
    // The listener changes nothing that is drawn, so it must run on each frame without causing
    // damage.
    s.far->add_listener(EventType::EnterFrame, [&](Event&) { ++ticks; });
    // The point 15, 15 lies inside the red shape, which starts at 10, 10 on the stage.
    Rgba before = s.hb.pixel(15, 15);
    s.hb.frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(s.damage().none());
    EXPECT_TRUE(qvtest::Near(s.hb.pixel(15, 15), before, 0));
    // Writing a property with the value it has is no change either.
    s.shape->x = 0;
    // These three go through a setter, or through a property that hands over the same BitmapData
    // pointer, so a change has to be told by comparing values and not by the mere act of writing.
    s.text->set_text("ab");
    s.bitmap->bitmap_data = s.data;
    s.hb.frame();
    EXPECT_TRUE(s.damage().none());
}

struct Change {
    // Printed with a failed expectation, to tell which entry of the table it belongs to.
    const char* what;
    // Gets a scene that has already settled. It may run frames of its own to prepare a state, but
    // must leave its last step undrawn: the caller runs the frame that is measured.
    std::function<void(Scene&)> change;
};

// Every kind of change a frame must see near the top left corner, none of them near the
// square far away.
const std::vector<Change>& Changes() {
    // Built once and used by two tests. The functions capture nothing and work on the scene passed
    // in, so no state is carried from one run to the next.
    static const std::vector<Change> cases = {
        {"position", [](Scene& s) { s.shape->x = 5; }},
        {"scale", [](Scene& s) { s.bitmap->scale_x = 1.5; }},
        {"rotation", [](Scene& s) { s.shape->rotation = 10; }},
        {"alpha", [](Scene& s) { s.bitmap->alpha = 0.5; }},
        {"hidden", [](Scene& s) { s.shape->set_visible(false); }},
        {"container moved", [](Scene& s) { s.group->y = 12; }},
        {"container alpha", [](Scene& s) { s.group->alpha = 0.3; }},
        {"bitmap pixels", [](Scene& s) { s.data->set_pixel32(3, 3, 0xFFFFFFFFu); }},
        {"bitmap filled",
         [](Scene& s) {
             s.data->fill_rect({0, 0, 5, 5}, 0xFFFF0000u);
         }},
        {"other bitmap", [](Scene& s) { s.bitmap->bitmap_data = std::make_shared<BitmapData>(20, 20, false); }},
        {"smoothing",
         [](Scene& s) {
             // The scaling gets a frame of its own, so the frame the caller measures has the
             // smoothing flag as its sole change.
             s.bitmap->scale_x = 1.3;
             s.hb.frame();
             s.bitmap->smoothing = true;
         }},
        {"graphics",
         [](Scene& s) {
             // The circle spans 5 to 25 while the old square spanned 0 to 30, so the damage has to
             // take in the old bounds as well as the new, or a red rim would stay.
             s.shape->graphics.clear();
             s.shape->graphics.begin_fill(0x00FFFF);
             s.shape->graphics.draw_circle(15, 15, 10);
         }},
        {"text", [](Scene& s) { s.text->set_text("abc"); }},
        {"text colour", [](Scene& s) { s.text->format.color = 0xFFFFFF; }},
        {"text size", [](Scene& s) { s.text->format.size = 20; }},
        {"clip",
         [](Scene& s) {
             s.group->clip_rect = Rect{0, 0, 20, 20};
         }},
        {"colour transform", [](Scene& s) { s.bitmap->color_transform = ColorTransform::tint(0xFF00FF); }},
        {"filter", [](Scene& s) { s.shape->filters = {GlowFilter{}}; }},
        {"child order", [](Scene& s) { s.group->set_child_index(s.shape, 2); }},
        {"removed", [](Scene& s) { s.group->remove_child(s.text); }},
        {"added", [](Scene& s) { s.group->add_child(rect(60, 0, 10, 10, 0xFFFF00)); }},
        {"graphics copied", [](Scene& s) { s.shape->graphics = rect(0, 0, 12, 12, 0x00FF00)->graphics; }},
        {"clip removed",
         [](Scene& s) {
             s.group->clip_rect = Rect{0, 0, 20, 20};
             // Drawn with the clip for long enough that the stage counts as standing again when
             // the runtime's check is off. Taking the clip away must then be noticed by itself.
             s.hb.frames(Redraw::kQuietWalks + 2);
             s.group->clip_rect.reset();
         }},
        {"filters removed",
         [](Scene& s) {
             s.shape->filters = {GlowFilter{}};
             s.hb.frames(Redraw::kQuietWalks + 2);
             s.shape->filters.reset();
         }},
        {"text in a layer",
         [](Scene& s) {
             s.group->filters = {GlowFilter{}};
             // The text is now drawn as part of a filtered group that has come to rest, so a
             // change of its colour has to reach the group around it.
             s.hb.frames(Redraw::kQuietWalks + 2);
             s.text->format.color = 0xFFFFFF;
         }},
        {"caret blinks",
         [](Scene& s) {
             auto field = std::make_shared<InputField>();
             field->set_text("x");
             // The group keeps the field alive after this function returns; set_focus is given a
             // plain pointer.
             s.group->add_child(field);
             Runtime::get().set_focus(field.get());
             // A step of 1 a frame keeps the clock from reaching a blink while the scene settles.
             // The clock then jumps by 500 without a frame, so the blink falls into the frame the
             // caller measures.
             s.hb.frames(Redraw::kQuietWalks + 2, 1);
             s.hb.advance_clock(500);
         }},
    };
    return cases;
}

TEST(Redraw, EachKindOfChangeRedrawsItsPlaceOnly) {
    for (const auto& c : Changes()) {
        // A new scene for each entry, so changes do not add up and the order of the table does not
        // matter.
        Scene s;
        c.change(s);
        s.hb.frame();
        EXPECT_FALSE(s.damage().none()) << c.what;
        EXPECT_FALSE(s.damage().full) << c.what;
        // The rectangle is the far square with a margin of 5 on each side: 255 to 285 across, 35
        // to 65 down.
        EXPECT_FALSE(s.redrew(255, 35, 30, 30)) << c.what << ": the square far away";
    }
}

// A frame that finds nothing counted changed since the last few walks found nothing does
// not walk the display list; each kind of change is drawn on the next frame all the same
// (the runtime's check, which walks anyway, is off here).
TEST(Redraw, AStandingStageIsNotWalkedUntilSomethingChanges) {
    for (const auto& c : Changes()) {
        Scene s;
        Runtime& rt = s.hb.runtime();
        // Has to follow the construction of the scene, which turns the check on. While it is on,
        // the display list is walked each frame and the count below would not stand still.
        rt.set_check_redraw(false);
        int ticks = 0;
        s.far->add_listener(EventType::EnterFrame, [&](Event&) { ++ticks; });
        // These walks find nothing and use up the number needed before walking stops, so the five
        // frames after them must add none to the count.
        s.hb.frames(Redraw::kQuietWalks);
        uint64_t walks = rt.frame_walks();
        s.hb.frames(5);
        EXPECT_EQ(rt.frame_walks(), walks) << c.what << ": standing";
        EXPECT_EQ(ticks, Redraw::kQuietWalks + 5) << "per-frame listeners run all the same";
        c.change(s);
        s.hb.frame();
        EXPECT_FALSE(s.damage().none()) << c.what;
        // The area from 10 to 90 both ways is where the group lies. This catches a change that was
        // noticed but redrawn in the wrong place.
        EXPECT_TRUE(s.redrew(10, 10, 80, 80)) << c.what;
        // What was drawn is what drawing everything gives.
        rt.set_check_redraw(true);
        // Makes the next frame a whole one. The pixels sampled before it still come from the
        // partial frame, at every third pixel from 0 to 99: 34 by 34 points.
        rt.invalidate();
        std::vector<Rgba> before;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) before.push_back(s.hb.pixel(x, y));
        // No time passes, so a caret is in the same state in both pictures.
        s.hb.frame(0);
        // Counts through the samples in the order they were taken; both pairs of loops must run
        // alike. The assertion ends the test at the first pixel that differs by more than 1.
        size_t i = 0;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3)
                ASSERT_TRUE(qvtest::Near(s.hb.pixel(x, y), before[i++], 1)) << c.what << " at " << x << ", " << y;
    }
}

TEST(Redraw, ChangesInsideAGroupWithEffectsRedrawTheGroup) {
    Scene s;
    s.group->filters = {DropShadowFilter{}};
    auto inner = rect(60, 40, 10, 10, 0xFFFFFF);
    // At 60, 40 in the group it covers 70 to 80 across and 50 to 60 down on the stage, well away
    // from the point probed below.
    s.group->add_child(inner);
    // Draws the filter and the new child, so the loop starts from a finished picture.
    s.hb.frame();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"child moved", [&] { inner->x = 3; }},
        {"child pixels", [&] { s.data->set_pixel32(0, 0, 0xFF000000u); }},
        {"filter changed", [&] { std::get<DropShadowFilter>(s.group->filters.edit()[0]).distance = 8; }},
        {"mask", [&] { s.group->mask = rect(0, 0, 40, 40, 0); }},
        {"mask moved", [&] { s.group->mask->x = 5; }},
        {"child hidden", [&] { inner->set_visible(false); }},
    };
    // The changes build on one another in a single scene, so their order counts: the mask must be
    // set before it can be moved.
    for (auto& [what, change] : changes) {
        change();
        s.hb.frame();
        // The probe at 12, 12 is in the corner of the red shape, where most of these changes touch
        // nothing themselves. It is redrawn because the shadow is made from the group as a whole.
        EXPECT_TRUE(s.redrew(12, 12, 2, 2)) << what;
        EXPECT_FALSE(s.redrew(255, 35, 30, 30)) << what;
    }
    // One more frame without a change shows that filter and mask do not keep the group marked as
    // changed.
    s.hb.frame();
    EXPECT_TRUE(s.damage().none());
}

TEST(Redraw, ChangesNobodySeesRedrawNothing) {
    Scene s;
    s.text->set_visible(false);
    // Hiding is itself a visible change and is drawn here, so the next frame measures the edits to
    // the hidden text alone.
    s.hb.frame();
    s.text->set_text("hidden");
    s.text->x = 30;
    s.hb.frame();
    EXPECT_TRUE(s.damage().none()) << "hidden";
    auto off = rect(0, 0, 10, 10, 0xFFFFFF);
    // Past the right edge of the stage, which is 300 wide.
    off->x = 500;
    s.hb.stage().add_child(off);
    s.hb.frame();
    off->y = 20;
    s.hb.frame();
    EXPECT_TRUE(s.damage().none()) << "off the stage";
    s.group->clip_rect = Rect{0, 0, 35, 100};
    // Draws the new clip first; the fill that follows must then cause no damage, though it changes
    // pixels of a bitmap still on the display list.
    s.hb.frame();
    s.data->fill_rect({0, 0, 20, 20}, 0xFFFFFFFFu);  // the bitmap at x 40 lies outside the clip
    s.hb.frame();
    EXPECT_TRUE(s.damage().none()) << "clipped away";
}

TEST(Redraw, StageColourSizeAndInvalidateRedrawAll) {
    Scene s;
    s.hb.stage().color = 0x202020;
    s.hb.frame();
    EXPECT_TRUE(s.damage().full);
    s.hb.resize(320, 100);
    s.hb.frame();
    EXPECT_TRUE(s.damage().full);
    s.hb.runtime().invalidate();
    s.hb.frame();
    EXPECT_TRUE(s.damage().full);
    // Shows that a whole redraw lasts for one frame and does not stick.
    s.hb.frame();
    EXPECT_TRUE(s.damage().none());
}

TEST(Redraw, ManySmallChangesStayFewDisjointRectangles) {
    HeadlessBackend hb(400, 400);
    hb.runtime().set_check_redraw(true);
    std::vector<std::shared_ptr<Shape>> dots;
    for (int i = 0; i < 60; ++i) {
        auto d = rect(0, 0, 4, 4, 0xFFFFFF);
        // Ten columns 40 apart and six rows 60 apart: dot 59 lies at column 9, row 5, which is
        // 360, 300.
        d->x = (i % 10) * 40;
        d->y = (i / 10) * 60;
        dots.push_back(d);
        hb.stage().add_child(d);
    }
    hb.frame();
    // Each dot leaves a changed strip of 6 by 4, sixty separate places in all, which have to be
    // joined into no more than kMaxRects rectangles.
    for (auto& d : dots) d->x += 2;
    hb.frame();
    const Damage& dmg = hb.runtime().frame_damage();
    ASSERT_FALSE(dmg.full);
    EXPECT_LE(dmg.rects.size(), Redraw::kMaxRects);
    long long area = 0;
    for (size_t i = 0; i < dmg.rects.size(); ++i) {
        // The sum is the true area redrawn because the inner loop shows that no two rectangles
        // overlap and so no pixel counts twice.
        area += dmg.rects[i].area();
        for (size_t j = i + 1; j < dmg.rects.size(); ++j) EXPECT_FALSE(dmg.rects[i].intersects(dmg.rects[j]));
    }
    // Joining must not swallow the stage: the limit is 80000 of 160000 pixels, while the strips
    // themselves come to 60 * 24 = 1440.
    EXPECT_LT(area, 400 * 400 / 2);
    // A change over most of the stage is one whole redraw.
    auto big = rect(0, 0, 380, 380, 0x808080);
    // 380 by 380 is 144400 of 160000 pixels, about nine tenths of the stage.
    hb.stage().add_child(big);
    hb.frame();
    EXPECT_TRUE(hb.runtime().frame_damage().full);
}

TEST(Redraw, OrderSwapOfOverlappingSquaresShowsTheNewTop) {
    HeadlessBackend hb(100, 100);
    hb.runtime().set_check_redraw(true);
    // Red covers 10 to 50 and blue 30 to 70 both ways, so 40, 40 lies in both and 60, 60 in blue
    // alone.
    auto red = rect(10, 10, 40, 40, 0xFF0000), blue = rect(30, 30, 40, 40, 0x0000FF);
    hb.stage().add_child(red);
    hb.stage().add_child(blue);
    hb.frame();
    EXPECT_TRUE(qvtest::Near(hb.pixel(40, 40), {0, 0, 255, 255}, 0));
    // Neither square moves or changes its look; the new order alone has to damage the part they
    // share.
    hb.stage().set_child_index(red, 1);
    hb.frame();
    EXPECT_FALSE(hb.runtime().frame_damage().full);
    EXPECT_TRUE(qvtest::Near(hb.pixel(40, 40), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(qvtest::Near(hb.pixel(60, 60), {0, 0, 255, 255}, 0));
}

TEST(Redraw, CaretBlinkRedrawsTheFieldOnly) {
    HeadlessBackend hb(300, 100);
    hb.runtime().set_check_redraw(true);
    auto field = std::make_shared<InputField>();
    field->field_width = 100;
    field->set_text("abc");
    hb.stage().add_child(field);
    hb.runtime().set_focus(field.get());
    hb.frame();
    // Too early for a blink: having the focus must not redraw the field each frame.
    hb.frame(100);
    EXPECT_TRUE(hb.runtime().frame_damage().none());
    hb.frame(450);  // the caret hides
    EXPECT_TRUE(hb.runtime().frame_damage().touches(PixelRect{0, 0, 100, 20}));
    EXPECT_FALSE(hb.runtime().frame_damage().touches(PixelRect{150, 0, 150, 100}));
}

}  // namespace

// Gradients are computed along each row from where the drawing starts, so a part redrawn
// from inside a gradient fill would differ slightly from the whole: a square moving over
// gradient shapes, with the runtime's check comparing every partial frame with a whole one.
TEST(Redraw, PartialFramesOverGradientFillsMatchWholeOnes) {
    HeadlessBackend hb{400, 240};
    hb.runtime().set_check_redraw(true);
    hb.stage().color = 0x303030;
    using G = Graphics::GradientFill;
    const std::vector<Graphics::GradientStop> stops = {{0, 0xF0D0A0, 0.9}, {0.5, 0x906040, 0.7}, {1, 0xD0B080, 1}};
    // Fractional positions and scales put the edges between pixels, where a part drawn from
    // another starting point would show a difference first.
    auto linear = std::make_shared<Shape>();
    linear->graphics.line_style(2, 0x806040);
    linear->graphics.begin_gradient_fill(
        {G::Type::Linear, G::Spread::Reflect, stops, Graphics::gradient_box(90, 40, 0.4, 0, 0), 0});
    linear->graphics.draw_round_rect(0, 0, 120, 35, 16);
    linear->graphics.end_fill();
    linear->x = 10.3;
    linear->y = 20.7;
    linear->scale_x = 2.325;
    linear->scale_y = 2.11765;
    auto radial = std::make_shared<Shape>();
    radial->graphics.begin_gradient_fill(
        {G::Type::Radial, G::Spread::Pad, stops, Graphics::gradient_box(150, 110, 0, 0, 0), 0.3});
    radial->graphics.draw_ellipse(0, 0, 150, 110);
    radial->graphics.end_fill();
    radial->x = 230.5;
    radial->y = 110.25;
    auto dot = std::make_shared<Bitmap>(std::make_shared<BitmapData>(14, 10, false, 0xFFFFFFFFu));
    hb.stage().add_child(linear);
    hb.stage().add_child(radial);
    hb.stage().add_child(dot);
    hb.frame();
    int partial = 0;
    for (int i = 0; i < 60; ++i) {
        dot->x = 5 + i * 6.5;
        // The square goes down from 10 to 213 over the linear shape, then starts at 230 and climbs
        // to 85 over the radial one, so both fills are redrawn in parts.
        dot->y = i < 30 ? 10 + i * 7 : 230 - (i - 30) * 5;
        hb.frame();
        // Counts the frames that were not whole redraws. The comparison proves little if the
        // runtime falls back to whole frames, hence the minimum of 50 out of 60.
        partial += !Runtime::get().frame_damage().full;
    }
    EXPECT_GE(partial, 50);
}
