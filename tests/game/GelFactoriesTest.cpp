// The gel skin and the gel factories: the once-only registration on first use, the text
// filter and spacing by size, the frame and the text button, the render cache, and the
// names of gel variants that are not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "game/WidgetFixture.h"

using namespace widgets_test;

namespace {

// The gel renderer, counting its renders.
class CountingGel : public OEffectGelSimple {
public:
    // Counts calls that reach the renderer. A part answered from the cache leaves it unchanged,
    // which is how the alert test tells a render from a copy.
    int renders = 0;
    // Counts first and then hands over to the real renderer, so the bitmaps are the same as
    // without the counting.
    std::shared_ptr<OBM> Apply(const Value& aSprite, double aScale, double aX, double aY) override {
        ++renders;
        return OEffectGelSimple::Apply(aSprite, aScale, aX, aY);
    }
};

// Cache keys that hold a text item.
size_t KeysWith(const std::string& part) {
    // The text may stand anywhere in a key. Adding the comparison adds 1 for a match and 0
    // otherwise.
    size_t n = 0;
    for (auto& [k, v] : OGlobal::LocalCache()) n += k.find(part) != std::string::npos;
    return n;
}
// Counts the cache entries whose key starts with '[', whatever they hold. KeysWith, by contrast,
// searches the whole key for one item.
size_t Renders() {
    size_t n = 0;
    for (auto& [k, v] : OGlobal::LocalCache()) n += !k.empty() && k[0] == '[';
    return n;
}

// The parameter is the display scale. Sizes and positions in the tests are in layout units, and
// S() turns them into pixels where a test reads a bitmap or sends a pointer event.
struct GelTest : ::testing::TestWithParam<double> {
    widgets_test::Stage st{GetParam()};
    double S() const { return st.S(); }
};

// Test names may hold letters, digits and underscores but no dot, so the scale 1.8 is spelled 1_8.
INSTANTIATE_TEST_SUITE_P(Scales, GelTest, ::testing::Values(1.0, 1.8),
                         [](const auto& info) { return info.param == 1.0 ? "Scale1" : "Scale1_8"; });

TEST_P(GelTest, TheFirstUseRegistersTheSkinOnce) {
    // These two checks have to come before any factory call, since the first such call does the
    // registering.
    EXPECT_FALSE(GL::iRegistered);
    EXPECT_FALSE(OEffects::GetEffect("GEL"));
    GL::Header(L({F(&GL::Header), 100, 30, "red", "a", 0, 0}));
    EXPECT_TRUE(GL::iRegistered);
    auto gel = OEffects::GetEffect("GEL");
    // An assertion rather than an expectation, because the lines below dereference the effect.
    ASSERT_TRUE(std::dynamic_pointer_cast<OEffectGelSimple>(gel));
    EXPECT_EQ(gel->iColors.as_record()->size(), 13u);
    EXPECT_EQ(gel->iFilters.as_record()->size(), 14u);
    const Value& white = gel->iColors["white"];
    EXPECT_DOUBLE_EQ(white["iCS"].as_real(), 0);
    EXPECT_DOUBLE_EQ(white["iCB"].as_real(), 0.97);
    EXPECT_DOUBLE_EQ(white["iSB"].as_real(), 0.7);
    EXPECT_DOUBLE_EQ(gel->iColors["aqua1"]["iCH"].as_real(), 210);
    EXPECT_DOUBLE_EQ(gel->iFilters["border"]["iAngle"].as_real(), 60);
    EXPECT_DOUBLE_EQ(gel->iFilters["spanel ns"]["iF0SD"].as_real(), 0);
    // Later uses register nothing again: a colour changed since stays changed.
    OEffects::RegisterColor("GEL", "red", Value::record({{"iCH", 200}}));
    // The hue of red was set to 200 just above. A second registration would put the skin's own
    // value back, and the last check of this test would see it.
    GL::MakeTextButton(L({F(&GL::MakeTextButton), 100, 40, "green", Value(), 20, "b", 0, 0}));
    // Comparing the pointers also shows that the effect object itself was not replaced.
    EXPECT_EQ(OEffects::GetEffect("GEL").get(), gel.get());
    EXPECT_DOUBLE_EQ(gel->iColors["red"]["iCH"].as_real(), 200);
}

// The sizes sit on both sides of each switch. Names go to the nearest ten with halves rounded up:
// 34 gives "text 30" and 35 gives "text 40". Spacing also steps from 1 to 2 between those two.
// From 105 on the cap matters, so a header stays at "text 90" while a button gets "text 110".
TEST(GelNames, TextFilterAndSpacingBySize) {
    struct Case {
        double size;
        const char* header;  // capped at 90
        const char* button;  // not capped
        int spacing;
    };
    for (Case c :
         {Case{15, "text 20", "text 20", 1}, Case{25, "text 30", "text 30", 1}, Case{26, "text 30", "text 30", 1},
          Case{30, "text 30", "text 30", 1}, Case{34, "text 30", "text 30", 1}, Case{35, "text 40", "text 40", 2},
          Case{50, "text 50", "text 50", 2}, Case{84, "text 80", "text 80", 2}, Case{85, "text 90", "text 90", 2},
          Case{105, "text 90", "text 110", 3}, Case{120, "text 90", "text 120", 3}}) {
        SCOPED_TRACE(c.size);
        // The second argument is the cap. The call below leaves it out and gets the uncapped name.
        EXPECT_EQ(GL::TextFilter(c.size, 90), c.header);
        EXPECT_EQ(GL::TextFilter(c.size), c.button);
        EXPECT_EQ(GL::Spacing(c.size), c.spacing);
    }
}

TEST_P(GelTest, HeadersAndButtonsRenderWithTheFilterOfTheirSize) {
    GL::Header(L({F(&GL::Header), 300, 120, "red", "Big", 0, 0}));
    // In a key a string is written with its length in front: "text 90" has seven characters, hence
    // s7. The header is 120 high, so this is the capped name.
    EXPECT_EQ(KeysWith("s7:text 90"), 1u);
    GL::Header(L({F(&GL::Header), 300, 25, "red", "Small", 0, 0}));
    EXPECT_EQ(KeysWith("s7:text 30"), 1u);
    // The rate button of the main menu: size 26 takes "text 30" and letter spacing 1.
    GL::MakeTextButton(L({F(&GL::MakeTextButton), 200, 75, "green", Value(), 26, "Rate", -325, 380}));
    // The count is cumulative: one key is from the small header above and one from this button.
    EXPECT_EQ(KeysWith("s7:text 30"), 2u);
    // The size 26, the letter spacing 1 and the four-letter text stand next to each other in the
    // key, so this one match checks all three.
    EXPECT_EQ(KeysWith("n26,n1,s4:Rate"), 1u);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(st.traces.empty()) << st.traces.front();
}

TEST_P(GelTest, ABigFrameHasARingAndAFillInItsOwnColoursAtAlpha085) {
    auto frame = st.Add<OBitmap>(L({F(&GL::BigFrame), 530, 290, "blue", "red", 100, 100}));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->alpha, 0.85);
    EXPECT_NEAR(frame->prWidth(), 530, 1);
    EXPECT_NEAR(frame->prHeight(), 290, 1);
    // The frame's own alpha would mix into the pixels read below, so it is set to full once it has
    // been checked.
    frame->alpha = 1;
    auto b = st.Snapshot(0);
    // Takes layout units and truncates to a whole pixel: 104 at scale 1.8 is 187.2, read at 187.
    auto at = [&](double x, double y) { return b->pixel(static_cast<int>(x * S()), static_cast<int>(y * S())); };
    // The ring (8 units wide) is blue, the fill from 8 units in is red.
    rt::Rgba ring = at(104, 245), fill = at(365, 245);
    // The frame starts at 100,100, so 104 is 4 units in, the middle of the ring, and 245 is half
    // the height of 290 down. The fill is read at 365, the centre of the 530 width. A margin of 40
    // between the channels leaves room for the gel's shading.
    EXPECT_GT(ring.b, ring.r + 40);
    EXPECT_GT(fill.r, fill.b + 40);
    // 112 is 12 units from the left edge, 4 past the inner side of the ring.
    EXPECT_GT(at(112, 245).r, at(112, 245).b);  // the fill reaches to 8 units in
    EXPECT_EQ(at(101, 101).a, 0);               // the rounded corner
}

TEST_P(GelTest, WhiteIsColourlessAtBrightness097) {
    auto h = st.Add<OBitmap>(L({F(&GL::Header), 300, 60, "white", "HH", 0, 0}));
    ASSERT_TRUE(h);
    auto b = st.Snapshot(0);
    int brightest = 0;
    for (int y = 0; y < b->height(); ++y)
        for (int x = 0; x < b->width(); ++x) {
            rt::Rgba p = b->pixel(x, y);
            // Leaves out the partly transparent pixels, such as those at the edges of the letters.
            if (p.a < 250) continue;
            // A colourless pixel has equal channels; a spread of up to 3 is allowed for rounding.
            EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 3) << x << "," << y;
            brightest = std::max(brightest, p.r);
        }
    // 0.97 of 255 is 247.35. If no pixel had passed the alpha test, brightest would still be 0 and
    // this would fail, so an empty picture cannot pass.
    EXPECT_NEAR(brightest, 247, 3);
}

TEST_P(GelTest, ATextButtonFadesShrinksWhilePressedAndTakesPressesInsideItsRoundedBox) {
    auto b = st.Add<OButton>(L({F(&GL::MakeTextButton), 150, 60, "aqua1", Value(), 30, "Close", 100.3, 200.3}));
    ASSERT_TRUE(b);
    // The fractional position 100.3 must come out as ScaleFloor gives it, not as passed in.
    EXPECT_DOUBLE_EQ(b->prX(), OGlobal::ScaleFloor(100.3));
    ASSERT_EQ(b->num_children(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OBitmap>(b->child_at(0)));
    // The second child is the hit area, which is why the corner click below is ignored although it
    // lies within the 150 by 60 rectangle.
    EXPECT_EQ(b->iHit, b->child_at(1));
    // Read before the press, because the press scales the button; the release further down uses
    // the same point.
    double x0 = b->x, y0 = b->y;
    // Its rounded corner takes no press; its middle does.
    st.hb->click(x0 + 1, y0 + 1);
    EXPECT_TRUE(st.window->presses.empty());
    // 75 and 30 are half of the width and height, in units and therefore multiplied by the scale.
    st.hb->pointer_down(x0 + 75 * S(), y0 + 30 * S());
    ASSERT_EQ(st.window->presses.size(), 1u);
    EXPECT_TRUE(st.window->presses[0].with_event);
    st.hb->frames(3);
    // Three frames are fewer than the four steps, so the shrinking is still under way; the five
    // that follow are enough to finish it.
    EXPECT_GT(b->scale_x, 0.8);  // 1 to 0.8 in 4 steps
    st.hb->frames(5);
    EXPECT_NEAR(b->scale_x, 0.8, 1e-9);
    st.hb->pointer_up(x0 + 75 * S(), y0 + 30 * S());
    st.hb->frames(8);
    EXPECT_NEAR(b->scale_x, 1, 1e-9);
    b->prActive(false);
    st.hb->frames(5);
    // Likewise five frames fall short of the six steps, and ten cover them.
    EXPECT_GT(b->alpha, 0.2);  // deactivate to 0.2 in 6 steps
    st.hb->frames(5);
    EXPECT_NEAR(b->alpha, 0.2, 1e-9);
}

TEST_P(GelTest, TheComingSoonAlertRendersEachGelPartOnceWhileTheCacheIsOn) {
    // The skin has to be registered before its renderer can be swapped. The counting one takes
    // over the colour and filter tables so that the names in the rows resolve as before.
    GL::Init();
    auto registered = OEffects::GetEffect("GEL");
    auto counting = std::make_shared<CountingGel>();
    counting->iColors = registered->iColors;
    counting->iFilters = registered->iFilters;
    OEffects::RegisterEffect("GEL", counting);
    Value rows = L({
        L({F(&GL::BigFrame), 530, 290, "yellow1", "yellow", 135, 155, nullptr, 0, true}),
        L({F(&GL::Header), 530, 50, "red", "Coming Soon!", 135, 200, nullptr, 0, true}),
        L({F(&GL::Header), 530, 30, "magenta", "Stay tuned", 135, 280, nullptr, 0, true}),
        L({F(&GL::MakeTextButton), 150, 60, "aqua1", Value(), 30, "Close", 325, 350, nullptr, 0, true}),
    });
    auto first = rt::Create<OIObject>(rows);
    int once = counting->renders;
    EXPECT_EQ(once, 2 + 1 + 1 + 3);  // frame: ring and fill; two texts; button: ring, fill, text
    // Taken after the first build, so that the second can be shown to add no entry as well as no
    // render.
    size_t cached = Renders();
    auto second = rt::Create<OIObject>(rows);
    EXPECT_EQ(counting->renders, once);
    EXPECT_EQ(Renders(), cached);
    // The copy looks the same and is a bitmap of its own.
    auto a = std::dynamic_pointer_cast<OBitmap>(first->child_at(1)),
         b = std::dynamic_pointer_cast<OBitmap>(second->child_at(1));
    ASSERT_TRUE(a && b);
    // Each object needs its own pixels, since the two are freed separately below.
    EXPECT_NE(a->bitmap_data.get(), b->bitmap_data.get());
    int w = a->bitmap_data->width(), h = a->bitmap_data->height();
    ASSERT_EQ(b->bitmap_data->width(), w);
    // Compares every third pixel in both directions.
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) ASSERT_EQ(a->bitmap_data->get_pixel32(x, y), b->bitmap_data->get_pixel32(x, y));
    first->Free();
    second->Free();
}

TEST_P(GelTest, GelVariantsThatAreNotBuiltTraceAndYieldAbsent) {
    for (auto f : {&GL::TextAlign, &GL::ColorHeader, &GL::MakeNFTextButton, &GL::ListBoxText})
        EXPECT_TRUE(f(L({F(f), 100, 20})).is_absent());
    // One trace for each of the four calls; checked before the table below names such a variant
    // again.
    EXPECT_EQ(st.traces.size(), 4u);
    // A table row naming one builds nothing; the rows around it still build.
    auto group = rt::Create<OIObject>(L({L({F(&GL::TextAlign), 1, 2, nullptr, 0, true}),
                                         L({F(&GL::HeaderM), 100, 20, 0x867051, "a", 0, 0, nullptr, 0, true})}));
    // Two rows give one child, so the absent result of the first row was skipped rather than added
    // as an empty place.
    EXPECT_EQ(group->num_children(), 1u);
    group->Free();
}

}  // namespace
