// The flat widget factories at Scale 1 and 1.8: where each descriptor item is read, the
// silhouettes' colour and place, the enlargement of the one-pixel-per-unit renders, the text
// layouts, list boxes, spinners, the input and the check box's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/INTERFACE/ELEMENTS/OListBoxElement.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/SButtonBitmap.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "UI.h"
#include "game/WidgetFixture.h"
#include "runtime/Graphics.h"

using namespace widgets_test;

namespace {

// A class whose instances are a filled w x h rectangle in design units.
Value Square(double w, double h, uint32_t rgb = 0x000000) {
    // The captures are copied because the returned function outlives this call. It ignores its
    // argument and builds a new shape on each call, so two descriptors never share one node.
    return Value::fn([=](const Value&) -> Value {
        auto s = std::make_shared<rt::Shape>();
        s->graphics.begin_fill(rgb);
        s->graphics.draw_rect(0, 0, w, h);
        s->graphics.end_fill();
        return s;
    });
}

// Compares the three colour channels one by one and leaves alpha to the caller. 0x867051 splits
// into 134, 112 and 81, so with the default tolerance a red of 131 to 137 passes.
bool Near(const rt::Rgba& p, uint32_t rgb, int tol = 3) {
    // The casts to int keep the subtraction signed. Without them a channel darker than the wanted
    // one would wrap to a huge unsigned number.
    return std::abs(p.r - static_cast<int>((rgb >> 16) & 255)) <= tol &&
           std::abs(p.g - static_cast<int>((rgb >> 8) & 255)) <= tol &&
           std::abs(p.b - static_cast<int>(rgb & 255)) <= tol;
}

// Every nearly opaque pixel of the bitmap has the colour (and there are some).
::testing::AssertionResult OpaqueIn(const rt::BitmapData& b, uint32_t rgb) {
    // Counts the pixels it really compared, so that a blank bitmap fails instead of passing for
    // want of a wrong pixel. The scan ends at the first mismatch and reports that pixel's place
    // and channels.
    int opaque = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            rt::Rgba p = b.pixel(x, y);
            // Soft edges and faint fills have a lower alpha and are left out, so the colour is
            // judged only where the drawing is nearly solid.
            if (p.a < 200) continue;
            ++opaque;
            if (!Near(p, rgb))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << p.r << "," << p.g << "," << p.b;
        }
    if (opaque == 0) return ::testing::AssertionFailure() << "no opaque pixel";
    return ::testing::AssertionSuccess();
}

// Each test gets its own stage, built at the scale of its parameter before the body runs.
// Descriptors and prX, prY, prWidth and prHeight are in design units, while snapshots, clicks and
// node bounds are in pixels; S() converts between the two.
struct FlatTest : ::testing::TestWithParam<double> {
    widgets_test::Stage st{GetParam()};
    double S() const { return st.S(); }
    // The window's content on a transparent bitmap.
    std::shared_ptr<rt::BitmapData> Drawn() { return st.Snapshot(0); }
    // Rounds to the nearest whole pixel for use as a bitmap index: at 1.8, 20 units become 36 and
    // 135 become 243.
    int px(double units) const { return static_cast<int>(std::lround(units * S())); }
};

// The names are spelled out because a test name may not contain a dot. A third scale would also be
// named Scale1_8 here, and gtest refuses duplicate names, so extend the function together with the
// values.
INSTANTIATE_TEST_SUITE_P(Scales, FlatTest, ::testing::Values(1.0, 1.8),
                         [](const auto& info) { return info.param == 1.0 ? "Scale1" : "Scale1_8"; });

// ---- descriptors: positions

TEST_P(FlatTest, EveryFactoryReadsItsPositionAndSizeWhereTheTableSays) {
    // The fractions keep the raw position off whole pixels at both scales (at 1.8 they give 18.54
    // and 37.26), so a snapped and an unsnapped placement can be told apart.
    const double x = 10.3, y = 20.7;
    const double sx = OGlobal::ScaleFloor(x), sy = OGlobal::ScaleFloor(y);
    // Measures the press area in the button's own space, so its position plays no part. Anything
    // that is not a button, or has no press area, gives an empty rectangle, which then fails the
    // size check.
    auto hit = [](const rt::NodePtr& n) {
        auto* b = dynamic_cast<OButton*>(n.get());
        return b && b->iHit ? b->iHit->bounds(b) : rt::Rect{};
    };
    // One row of the table: snapped chooses which position is expected, and a null measure skips
    // the size check. The expected w and h are in design units and are multiplied by S() before
    // the comparison.
    struct Case {
        const char* name;
        Value desc;
        bool snapped;
        std::function<rt::Rect(const rt::NodePtr&)> measure;  // in the element's pixels
        double w, h;
    };
    Value items = L({"a", "b"});
    // Every row is a complete descriptor: the factory as item 0, its own arguments next, then x
    // and y at the end. The argument count differs between factories, so one that looks for its
    // position at the wrong index does not find both numbers.
    std::vector<Case> cases = {
        {"HeaderM", L({F(&GL::HeaderM), 200, 20, 0x867051, "Ab", x, y}), false, nullptr, 0, 0},
        {"TextM", L({F(&GL::TextM), 20, 0x867051, "Ab", x, y}), false, nullptr, 0, 0},
        {"TextAlignM", L({F(&GL::TextAlignM), 150, 30, 20, 0x867051, "Ab", 1, 2, x, y}), false, nullptr, 0, 0},
        {"BorderM", L({F(&GL::BorderM), 120, 40, 0xAC9C82, UI::OEnterBorder, x, y}), false, nullptr, 0, 0},
        {"SmallFrameM", L({F(&GL::SmallFrameM), 160, 35, 10, 0xFFAAAA, x, y}), true, nullptr, 0, 0},
        {"MakeBitmapFromLib", L({F(&GL::MakeBitmapFromLib), 60, 30, UI::OLoop, x, y}), true, nullptr, 0, 0},
        {"MakeSpriteButtonM", L({F(&GL::MakeSpriteButtonM), 30, 20, UI::OUp, x, y}), true, hit, 30, 20},
        {"InvisibleButton", L({F(&GL::InvisibleButton), 70, 25, x, y}), true, hit, 70, 25},
        {"MakeNewButton", L({F(&GL::MakeNewButton), 120, 30, 0x8C8C8C, 0xB0B0B0, 20, "Ab", x, y}), true, hit, 120, 30},
        {"ColorTextM", L({F(&GL::ColorTextM), 20, 0x867051, "Ab", Value(), x, y}), true, nullptr, 0, 0},
        {"ColorHeaderM", L({F(&GL::ColorHeaderM), 200, 20, L({0x867051}), "Ab", Value(), x, y}), true, nullptr, 0, 0},
        {"InputText", L({F(&GL::InputText), 200, 40, 0xAC9C82, "Ab", L({45, 0.9, 0.6}), 11, x, y}), true, nullptr, 0,
         0},
        {"ListBoxTextM", L({F(&GL::ListBoxTextM), 230, 35, 0xAC9C82, 0x867051, 5, items, x, y}), true, nullptr, 0, 0},
        {"ListBoxTextElementM", L({F(&GL::ListBoxTextElementM), 230, 35, 0xAC9C82, "a", 0x867051, x, y}), true, hit,
         230, 35},
        {"ListBoxTextHSliderM",
         L({F(&GL::ListBoxTextHSliderM), 320, 20, 0xAB9576, false, 40, 30, 0xAB9576, "Sound", items, x, y}), true,
         nullptr, 0, 0},
        {"MakeCheckBoxM", L({F(&GL::MakeCheckBoxM), 64, 53, 0, Square(40, 40), Square(40, 40), x, y}), true, nullptr, 0,
         0},
        {"Header", L({F(&GL::Header), 300, 30, "red", "Ab", x, y}), true, nullptr, 0, 0},
        {"BigFrame", L({F(&GL::BigFrame), 300, 150, "yellow1", "yellow", x, y}), true, nullptr, 0, 0},
        {"MakeTextButton", L({F(&GL::MakeTextButton), 150, 60, "aqua1", Value(), 30, "Ab", x, y}), true, hit, 150, 60},
        {"MakeImageButton",
         L({F(&GL::MakeImageButton), 100, 90, "", 20, "green", L({Square(9, 9), Square(9, 9), Square(9, 9)}), x, y}),
         false, hit, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory is item 0 and receives the whole descriptor, itself included, which is why
        // its arguments start at index 1.
        rt::NodePtr n = c.desc[0](c.desc).as_node();
        ASSERT_TRUE(n);
        auto* d = dynamic_cast<IDisplayObject*>(n.get());
        ASSERT_TRUE(d);
        EXPECT_DOUBLE_EQ(d->prX(), c.snapped ? sx : x);
        EXPECT_DOUBLE_EQ(d->prY(), c.snapped ? sy : y);
        if (c.measure) {
            rt::Rect r = c.measure(n);
            EXPECT_NEAR(r.width, c.w * S(), 1e-6);
            EXPECT_NEAR(r.height, c.h * S(), 1e-6);
        }
        // Only sprites have to be torn down by hand here; a plain bitmap simply goes when its last
        // pointer does.
        if (auto* s = dynamic_cast<OSprite*>(n.get())) s->Free();
    }
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(st.traces.empty()) << st.traces.front();
}

TEST_P(FlatTest, AShortDescriptorReadsAbsentAndBuildsWithoutAPosition) {
    // Only the factory: every item past the end is absent.
    for (auto f : {&GL::HeaderM,
                   &GL::TextM,
                   &GL::TextAlignM,
                   &GL::BorderM,
                   &GL::SmallFrameM,
                   &GL::MakeBitmapFromLib,
                   &GL::MakeSpriteButtonM,
                   &GL::InvisibleButton,
                   &GL::MakeNewButton,
                   &GL::ColorTextM,
                   &GL::ColorHeaderM,
                   &GL::InputText,
                   &GL::ListBoxTextM,
                   &GL::ListBoxTextElementM,
                   &GL::ListBoxTextHSliderM,
                   &GL::MakeCheckBoxM,
                   &GL::Header,
                   &GL::BigFrame,
                   &GL::MakeTextButton,
                   &GL::MakeImageButton}) {
        // The cast gives null for a result that is not a sprite, so nothing is asked of what was
        // built. The loop checks that each factory gets through a descriptor of one item.
        Value built = f(L({F(f)}));
        if (auto* s = dynamic_cast<OSprite*>(built.as_node().get())) s->Free();
    }
    // The play window's connecting line: five items, no position, no tail.
    auto group = GL::ColorHeaderM(
                     L({F(&GL::ColorHeaderM), 600, 50, L({0x867051}), "Connecting", OInterface::iDefSlowAnimators()}))
                     .as<OIObject>();
    // "Connecting" has ten letters and each becomes one child of the group, hence the 10 below.
    // With no position items the group stays at 0.
    ASSERT_TRUE(group);
    EXPECT_EQ(group->prX(), 0);
    EXPECT_EQ(group->num_children(), 10u);
    group->Free();
}

// ---- silhouettes

TEST_P(FlatTest, AFrameIsItsSymbolsSilhouetteInTheColourStretchedToTheBox) {
    // The box runs from 100 to 300 across and from 50 to 90 down, which at 1.8 is 180 to 540 and
    // 90 to 162 pixels. The tolerance is one design unit.
    st.Add(L({F(&GL::BorderM), 200, 40, 0xAC9C82, UI::OEnterBorder, 100, 50}));
    auto b = Drawn();
    Ink ink = InkOf(*b);
    ASSERT_FALSE(ink.empty());
    // The symbol's own colours are gone; its shape fills exactly 200 x 40 from (100, 50).
    EXPECT_NEAR(ink.left, 100 * S(), S());
    // The ink's right and bottom are the last inked column and row, so one is added to get the
    // edge.
    EXPECT_NEAR(ink.right + 1, 300 * S(), S());
    EXPECT_NEAR(ink.top, 50 * S(), S());
    EXPECT_NEAR(ink.bottom + 1, 90 * S(), S());
    EXPECT_TRUE(OpaqueIn(*b, 0xAC9C82));
    // The faint writing field inside keeps its low opacity.
    rt::Rgba inside = b->pixel(px(200), px(70));
    // The sample is the middle of the box. Its alpha must stay below 64, far under the 200 from
    // which OpaqueIn starts to compare colours, so the faint fill needs this check of its own.
    EXPECT_GT(inside.a, 0);
    EXPECT_LT(inside.a, 64);
}

TEST_P(FlatTest, AHeaderIsCentredInItsWidthAndReachesEquallyBeyondANarrowOne) {
    // The expected middles are 50 + 300 / 2 = 200 and 200 + 20 / 2 = 210. The second box is
    // narrower than its text, so the ink must stick out past both 200 and 220.
    st.Add(L({F(&GL::HeaderM), 300, 30, 0x867051, "Widgets", 50, 100}));
    st.Add(L({F(&GL::HeaderM), 20, 30, 0x993333, "Widgets", 200, 300}));
    auto b = Drawn();
    // The line at 200 units separates the two headers, so each is measured without the other's
    // ink.
    Ink wide = InkOf(*b, 128, 0, 0, b->width(), px(200));
    Ink narrow = InkOf(*b, 128, 0, px(200), b->width(), b->height());
    ASSERT_FALSE(wide.empty());
    ASSERT_FALSE(narrow.empty());
    EXPECT_NEAR(wide.cx(), 200 * S(), 2.5 * S());
    EXPECT_NEAR(narrow.cx(), 210 * S(), 2.5 * S());
    EXPECT_LT(narrow.left, 200 * S());
    EXPECT_GT(narrow.right, 220 * S());
    // OpaqueIn judges a whole bitmap against one colour, so the snapshot is cut into two, the
    // lower half being shifted up to row 0.
    rt::BitmapData top(b->width(), px(200)), bottom(b->width(), b->height() - px(200));
    top.draw(*b);
    bottom.draw(*b, rt::Matrix::translate(0, -px(200)));
    EXPECT_TRUE(OpaqueIn(top, 0x867051));
    EXPECT_TRUE(OpaqueIn(bottom, 0x993333));
}

TEST_P(FlatTest, TextsTakeTheirColourAndAlignment) {
    // TextM starts at its origin; TextAlignM aligns left, centre and right in its box.
    st.Add(L({F(&GL::TextM), 20, 0x867051, "Left", 40, 20}));
    // The item after the text selects the alignment: 0 is left, 1 centre and 2 right. All three
    // boxes run from 40 to 340 units, so only that item moves the ink sideways.
    st.Add(L({F(&GL::TextAlignM), 300, 30, 20, 0xAB9576, "Left", 0, 2, 40, 100}));
    st.Add(L({F(&GL::TextAlignM), 300, 30, 20, 0xAB9576, "Mid", 1, 2, 40, 200}));
    st.Add(L({F(&GL::TextAlignM), 300, 30, 20, 0xAB9576, "Right", 2, 2, 40, 300}));
    auto b = Drawn();
    // A strip 40 units high from the given y. The texts start at least 80 units apart, so each
    // strip holds just one of them.
    auto band = [&](double y) { return InkOf(*b, 128, 0, px(y), b->width(), px(y + 40)); };
    Ink text = band(20), left = band(100), mid = band(200), right = band(300);
    for (const Ink* i : {&text, &left, &mid, &right}) ASSERT_FALSE(i->empty());
    EXPECT_NEAR(text.left, 42 * S(), 2 * S());  // the 2-unit gutter of the field
    EXPECT_NEAR(left.left, 42 * S(), 2 * S());
    // The centre is 40 + 300 / 2 = 190. The right edge below is 40 + 300 less the same gutter of
    // 2, which is 338.
    EXPECT_NEAR(mid.cx(), 190 * S(), 2 * S());
    EXPECT_NEAR(right.right + 1, 338 * S(), 2 * S());
    // The aligned text starts at the top of its box.
    EXPECT_NEAR(left.top, 100 * S() + 2 * S(), 4 * S());
    // The first strip ends at 60 and the second begins at 90, so the text in the other colour
    // falls into neither wrong half.
    rt::BitmapData top(b->width(), px(60)), rest(b->width(), b->height() - px(90));
    top.draw(*b);
    rest.draw(*b, rt::Matrix::translate(0, -px(90)));
    EXPECT_TRUE(OpaqueIn(top, 0x867051));
    EXPECT_TRUE(OpaqueIn(rest, 0xAB9576));
}

TEST_P(FlatTest, AnAlignedTextWrapsOnlyWithFourteenItems) {
    std::string text = "one two three four five six";
    // This descriptor has thirteen items. The next one adds an empty fourteenth, which shows that
    // the number of items switches wrapping on and not the value of the last one.
    auto one = st.Add<OBitmap>(L({F(&GL::TextAlignM), 80, 200, 20, 0x867051, text, 0, 2, 10, 10, nullptr, 0, true}));
    auto wrapped =
        st.Add<OBitmap>(L({F(&GL::TextAlignM), 80, 200, 20, 0x867051, text, 0, 2, 200, 10, nullptr, 0, true, Value()}));
    auto b = Drawn();
    // The two boxes start at 10 and 200, so a cut at 150 gives each text its own region to
    // measure.
    Ink a = InkOf(*b, 128, 0, 0, px(150), b->height());
    Ink w = InkOf(*b, 128, px(150), 0, b->width(), b->height());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(w.empty());
    EXPECT_LT(a.bottom - a.top, 30 * S());  // one line
    EXPECT_GT(w.bottom - w.top, 60 * S());  // several
    // Either way the bitmap covers the whole box.
    EXPECT_GE(one->prWidth(), 80);
    EXPECT_GE(one->prHeight(), 200);
    // An empty text must still produce a bitmap of the full box, so code that lays out by its size
    // gets the same result with or without letters.
    auto empty = GL::TextAlignM(L({F(&GL::TextAlignM), 120, 30, 20, 0x867051, "", 0, 2, 0, 0})).as<OBitmap>();
    ASSERT_TRUE(empty);
    EXPECT_GE(empty->prWidth(), 120);
    EXPECT_GE(empty->prHeight(), 30);
    (void)wrapped;
}

TEST_P(FlatTest, SilhouettesAreDrawnAtOnePixelPerUnitAndEnlargedSmoothly) {
    // A bar one design unit wide: at Scale 1 one crisp column; enlarged, a soft ramp over
    // more columns than a render at device resolution would ink.
    st.Add(L({F(&GL::BorderM), 1, 20, 0x000000, Square(1, 20), 10, 10}));
    auto b = Drawn();
    // The bar covers 10 to 30 units down, so row 20 crosses its middle, and the scan of the first
    // 20 units takes in the bar with room on both sides.
    int row = px(20), inked = 0, partial = 0;
    for (int x = 0; x < px(20); ++x) {
        int a = b->pixel(x, row).a;
        inked += a > 0;
        partial += a > 0 && a < 255;
    }
    if (S() == 1) {
        EXPECT_EQ(inked, 1);
        EXPECT_EQ(partial, 0);
    } else {
        // At 1.8 the bar spans pixels 18 to 19.8, so a render at device resolution would touch
        // only columns 18 and 19. A third inked column can come only from smoothing an enlarged
        // render.
        EXPECT_GE(inked, 3);
        EXPECT_GE(partial, 2);
    }
}

TEST_P(FlatTest, ARoundedFrameIsFilledWithTheColourAndSnapped) {
    auto f = st.Add<OBitmap>(L({F(&GL::SmallFrameM), 160, 35, 10, 0xFFAAAA, 100.3, 50.3}));
    ASSERT_TRUE(f);
    auto b = Drawn();
    double x0 = OGlobal::ScaleFloor(100.3) * S(), y0 = OGlobal::ScaleFloor(50.3) * S();
    // 80 and 17 are about the middle of the 160 x 35 box, where the fill must have the exact
    // colour within 1.
    EXPECT_TRUE(Near(b->pixel(static_cast<int>(x0 + 80 * S()), static_cast<int>(y0 + 17 * S())), 0xFFAAAA, 1));
    EXPECT_EQ(b->pixel(static_cast<int>(x0 + 1), static_cast<int>(y0 + 1)).a, 0);  // a rounded corner
    // At 12 units the corner's radius of 10 is already passed, so the top edge is straight and the
    // row that was empty at the corner is filled here.
    EXPECT_GT(b->pixel(static_cast<int>(x0 + 12 * S()), static_cast<int>(y0 + 1)).a, 200);
}

TEST_P(FlatTest, APictureKeepsItsOwnSizeUnlessBothSidesAreGiven) {
    // A width of 0 counts as not given, so the height of 25 is ignored too and the picture keeps
    // its natural size.
    auto own = st.Add<OBitmap>(L({F(&GL::MakeBitmapFromLib), 0, 25, UI::OStart, 0, 0}));
    auto stretched = st.Add<OBitmap>(L({F(&GL::MakeBitmapFromLib), 60, 30, UI::OStart, 100, 0}));
    ASSERT_TRUE(own && stretched);
    // A fresh instance of the symbol, measured in its own space, gives the natural size to compare
    // with, so the numbers need no change when the artwork does.
    auto symbol = rt::Library::get().create("Loop", "Start");
    rt::Rect natural = symbol->bounds(symbol.get());
    EXPECT_NEAR(own->prWidth(), natural.width, 1e-6);
    EXPECT_NEAR(own->prHeight(), natural.height, 1e-6);
    EXPECT_NEAR(stretched->prWidth(), 60, 1e-6);
    EXPECT_NEAR(stretched->prHeight(), 30, 1e-6);
    EXPECT_TRUE(stretched->smoothing);
    auto b = Drawn();
    Ink ink = InkOf(*b, 128, px(90), 0, b->width(), b->height());
    EXPECT_NEAR(ink.right + 1 - ink.left, 60 * S(), 2.5 * S());
    EXPECT_NEAR(ink.bottom + 1 - ink.top, 30 * S(), 2.5 * S());
    // Its own colours: the walnut ink of the medallion is there.
    bool walnut = false;
    // Looks only at the first 60 units, where the unstretched picture lies, and stops at the first
    // fully opaque pixel of that colour.
    for (int y = 0; y < b->height() && !walnut; ++y)
        for (int x = 0; x < px(60) && !walnut; ++x) walnut = b->pixel(x, y).a == 255 && Near(b->pixel(x, y), 0x867051);
    EXPECT_TRUE(walnut);
}

// ---- text groups

TEST_P(FlatTest, AColourHeaderPaintsItsVisibleLettersInTurn) {
    auto group =
        st.Add<OIObject>(L({F(&GL::ColorHeaderM), 300, 40, L({0xCC0000, 0x0000CC}), "H  H  H", Value(), 100, 100}));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->num_children(), 3u);  // blanks take no letter and no colour
    auto b = Drawn();
    // Three letters from left to right: red, blue, red.
    std::vector<Ink> letters;
    int start = -1;
    // Splits the line into letters at its empty columns. The loop goes one column past the edge,
    // where nothing is read and the column counts as empty, so a letter touching the right border
    // is still closed. Letters that touched would merge, which the wide blanks in the text
    // prevent.
    for (int x = 0; x <= b->width(); ++x) {
        bool any = false;
        for (int y = 0; x < b->width() && y < b->height() && !any; ++y) any = b->pixel(x, y).a > 128;
        if (any && start < 0) start = x;
        if (!any && start >= 0) {
            letters.push_back(InkOf(*b, 128, start, 0, x, b->height()));
            start = -1;
        }
    }
    ASSERT_EQ(letters.size(), 3u);
    const uint32_t want[] = {0xCC0000, 0x0000CC, 0xCC0000};
    for (int i = 0; i < 3; ++i) {
        // Copies one letter to the left edge of a bitmap just as wide, so that OpaqueIn sees no
        // neighbour in another colour.
        rt::BitmapData one(letters[i].right + 1 - letters[i].left, b->height());
        one.draw(*b, rt::Matrix::translate(-letters[i].left, 0));
        EXPECT_TRUE(OpaqueIn(one, want[i])) << i;
    }
    // The line is centred in its width.
    EXPECT_NEAR((letters[0].left + letters[2].right + 1) / 2.0, 250 * S(), 3 * S());
}

TEST_P(FlatTest, AColourTextLiesAtTwiceItsOffset) {
    auto group = st.Add<OIObject>(L({F(&GL::ColorTextM), 20, 0x867051, "Ab", Value(), -5, 35}));
    ASSERT_TRUE(group);
    auto text = std::dynamic_pointer_cast<OBitmap>(group->child_at(0));
    ASSERT_TRUE(text);
    // The offset is applied twice: the group stands at the snapped position and the text inside it
    // at the raw one again. An offset of 35 therefore puts the text at about 70, and descriptors
    // must allow for that.
    EXPECT_DOUBLE_EQ(group->prX() + text->prX(), OGlobal::ScaleFloor(-5) - 5);
    EXPECT_DOUBLE_EQ(group->prY() + text->prY(), OGlobal::ScaleFloor(35) + 35);
    // With an animator table it fades; without one it has none.
    EXPECT_FALSE(group->iAManager);
    auto faded = st.Add<OIObject>(L({F(&GL::ColorTextM), 20, 0x867051, "Ab", OInterface::iDefAnimators(), 0, 0}));
    EXPECT_TRUE(faded->iAManager);
}

// ---- input, lists and spinners

TEST_P(FlatTest, AnInputFieldSitsInsideItsFrame) {
    auto input = st.Add<OInput>(L({F(&GL::InputText), 200, 40, 0xAC9C82, "tarn", L({45, 0.9, 0.6}), 11, 10, 10}));
    ASSERT_TRUE(input && input->iText);
    EXPECT_EQ(input->num_children(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OBitmap>(input->child_at(0)));  // the frame
    const auto& f = *input->iText;
    // The text field is measured in pixels, unlike its parent's prX. It is inset by 5 units on
    // each side, so its width is 200 - 2 x 5 = 190.
    EXPECT_NEAR(f.x, 5 * S(), 1e-9);
    EXPECT_NEAR(f.y, 2 * S(), 1e-9);
    EXPECT_NEAR(f.field_width, 190 * S(), 1e-9);
    EXPECT_NEAR(f.field_height, 30 * S(), 1e-9);
    EXPECT_NEAR(f.format.size, 20 * S(), 1e-9);
    EXPECT_EQ(f.max_chars, 11);
    EXPECT_EQ(input->prText(), "tarn");
    // The three-item list is hue, saturation and brightness, and the field must end up with the
    // converted RGB value.
    EXPECT_EQ(f.format.color, ODisplay::HSBToRGB(45, 0.9, 0.6));
}

TEST_P(FlatTest, AListShowsItsItemsInAFrameAndItsArrowsOnlyWhenTheyScroll) {
    Value three = L({"a", "b", "c"});
    auto few = st.Add<OListBox>(L({F(&GL::ListBoxTextM), 230, 35, 0xAC9C82, 0x867051, 5, three, 0, 0}));
    ASSERT_TRUE(few && few->iUp && few->iDown);
    // The arrows change their visibility through a fade, so some frames must pass before it is
    // read. The same wait follows each press below.
    st.hb->frames(20);
    EXPECT_EQ(few->iElements.size(), 3u);
    EXPECT_FALSE(few->iUp->visible());
    EXPECT_FALSE(few->iDown->visible());
    // The frame measures (w + 63) x (rows x h + 30); the arrows stand at its right.
    auto frame = std::dynamic_pointer_cast<OBitmap>(few->child_at(0));
    ASSERT_TRUE(frame);
    // The width is 230 + 63 = 293 and the height 5 x 35 + 30 = 205. The height follows the five
    // rows asked for, not the three items present.
    EXPECT_NEAR(frame->prWidth(), 293 + 4, 3);
    EXPECT_NEAR(frame->prHeight(), 205 + 4, 3);
    EXPECT_DOUBLE_EQ(few->iUp->prX(), OGlobal::ScaleFloor(253));
    EXPECT_DOUBLE_EQ(few->iUp->prY(), OGlobal::ScaleFloor(20));
    EXPECT_DOUBLE_EQ(few->iDown->prY(), OGlobal::ScaleFloor(155));
    // Elements: 230 x 35 in slots 35 apart from (15, 15), each with its item's text.
    auto e1 = std::dynamic_pointer_cast<OListBoxElement>(few->iElements[1]);
    ASSERT_TRUE(e1);
    EXPECT_DOUBLE_EQ(e1->prY(), OGlobal::ScaleFloor(50));
    EXPECT_FALSE(e1->child_at(0)->visible());  // its selection frame, until it is pressed
    few->Free();

    Value seven = L({"a", "b", "c", "d", "e", "f", "g"});
    // Seven items in five rows leave two steps of scrolling. The first press reaches the middle
    // position with both arrows shown, and the second reaches the end, where the down arrow goes.
    auto many = st.Add<OListBox>(L({F(&GL::ListBoxTextM), 230, 35, 0xAC9C82, 0x867051, 5, seven, 0, 0}));
    st.hb->frames(20);
    EXPECT_FALSE(many->iUp->visible());
    EXPECT_TRUE(many->iDown->visible());
    EXPECT_EQ(many->iUp->prAnimatorParams(), OInterface::iDefLBButtonAnimators());
    many->OnPress(nullptr, many->iDown);
    st.hb->frames(20);
    EXPECT_TRUE(many->iUp->visible());
    EXPECT_TRUE(many->iDown->visible());
    many->OnPress(nullptr, many->iDown);
    st.hb->frames(20);
    EXPECT_TRUE(many->iUp->visible());
    EXPECT_FALSE(many->iDown->visible());  // the last item is in view
}

TEST_P(FlatTest, ASpinnerCyclesThroughItsValuesWithArrowsThatNeverFade) {
    Value one = L({"only"});
    // With a single value there is nothing to cycle through, so both arrows stay hidden from the
    // start.
    auto single = st.Add<OListBox>(
        L({F(&GL::ListBoxTextHSliderM), 320, 20, 0xAB9576, false, 40, 30, 0xAB9576, "Sound", one, 0, 0}));
    ASSERT_TRUE(single && single->iUp && single->iDown);
    EXPECT_FALSE(single->iUp->visible());
    EXPECT_FALSE(single->iDown->visible());
    single->Free();

    Value values = L({"off", "50%", "100%"});
    auto spin = st.Add<OListBox>(
        L({F(&GL::ListBoxTextHSliderM), 320, 20, 0xAB9576, false, 40, 30, 0xAB9576, "Sound", values, 0, 0}));
    // Shown at once, at full opacity, without a frame's worth of fading.
    EXPECT_TRUE(spin->iUp->visible());
    EXPECT_DOUBLE_EQ(spin->iUp->alpha, 1);
    // Arrows of (valueH - 10) units either side of the value.
    EXPECT_DOUBLE_EQ(spin->iUp->prX(), OGlobal::ScaleFloor(320 - 40 - 45 - 20));
    // The arrows are 30 - 10 = 20 units wide. The up arrow at 320 - 40 - 45 - 20 = 215 ends at
    // 235, and the down arrow starts at 275, which leaves exactly the 40 units of the value
    // between them.
    EXPECT_DOUBLE_EQ(spin->iDown->prX(), OGlobal::ScaleFloor(320 - 45));
    EXPECT_DOUBLE_EQ(spin->iDown->prY(), 0);  // (h - a) / 2 with h = a = 20
    EXPECT_NEAR(spin->iDown->iHit->bounds(spin->iDown.get()).width, 20 * S(), 1e-9);
    // The label is child 0, the list box's own roll-over dims it.
    EXPECT_TRUE(std::dynamic_pointer_cast<OBitmap>(spin->child_at(0)));
    ASSERT_EQ(spin->iElements.size(), 1u);
    EXPECT_FALSE(spin->iElements[0]->mouse_enabled);  // the value takes no presses
    // The spinner starts on "off". The third press wraps from the last value to the first, and the
    // two up presses afterwards go from "50%" to "off" and wrap back to "100%".
    for (const char* want : {"50%", "100%", "off", "50%"}) {
        spin->OnPress(nullptr, spin->iDown);
        EXPECT_EQ(spin->prCurrentLBParam().as_text(), want);
    }
    spin->OnPress(nullptr, spin->iUp);
    spin->OnPress(nullptr, spin->iUp);
    EXPECT_EQ(spin->prCurrentLBParam().as_text(), "100%");
    // The arrows appear and vanish at once, without dimming or shrinking.
    st.hb->frames(10);
    EXPECT_DOUBLE_EQ(spin->iDown->alpha, 1);
    EXPECT_DOUBLE_EQ(spin->iDown->scale_x, 1);
}

TEST_P(FlatTest, TheFillerWritesEachItemIntoTheTemplate) {
    Value tmpl = L({F(&GL::ListBoxTextElementM), 100, 30, 0xAC9C82, "w", 0x867051, 0, 0});
    // The filler changes the template in place: item 4, the text, is overwritten and nothing is
    // appended, so the list keeps its eight items and can be filled again for the next one.
    GL::ListBoxTextElementP(tmpl, "Маша");
    EXPECT_EQ(tmpl[4].as_text(), "Маша");
    EXPECT_EQ(tmpl.size(), 8u);
}

// ---- vector arrows and invisible buttons

TEST_P(FlatTest, ArrowsStayVectorArtAtTheirSize) {
    auto arrow = st.Add<OButton>(L({F(&GL::MakeSpriteButtonM), 30, 30, UI::OUp, 0, 0}));
    ASSERT_TRUE(arrow);
    ASSERT_EQ(arrow->num_children(), 2u);
    auto art = std::dynamic_pointer_cast<rt::Container>(arrow->child_at(1));
    ASSERT_TRUE(art);
    // The cast would succeed if the arrow had been rendered to a bitmap, so its failure is what
    // shows that the art is still vector.
    EXPECT_FALSE(std::dynamic_pointer_cast<rt::Bitmap>(art->child_at(0)));
    rt::Rect r = art->bounds(arrow.get());
    EXPECT_NEAR(r.width, 30 * S(), 1e-6);
    EXPECT_NEAR(r.height, 30 * S(), 1e-6);
    EXPECT_EQ(arrow->prAnimatorParams(), OButton::iDefAnimators());
}

TEST_P(FlatTest, AnInvisibleButtonOnlyTakesPressesInsideItsBox) {
    auto b = st.Add<OButton>(L({F(&GL::InvisibleButton), 100, 50, 200, 100}));
    ASSERT_TRUE(b);
    st.hb->frame();
    EXPECT_TRUE(b->prVisible() && b->prActive());
    // The box covers 200 to 300 across and 100 to 150 down. The first click is inside, the second
    // lies 5 units beyond the right edge and the third 5 below the bottom, so one press is
    // recorded.
    st.hb->click(210 * S(), 110 * S());
    st.hb->click(305 * S(), 110 * S());
    st.hb->click(290 * S(), 155 * S());
    ASSERT_EQ(st.window->presses.size(), 1u);
    EXPECT_EQ(st.window->presses[0].object, b);
    st.hb->frames(10);
    EXPECT_DOUBLE_EQ(b->scale_x, 1);  // no press animation
    auto drawn = Drawn();
    // The alpha threshold is 0 instead of the usual 128, so that even a faint trace of the press
    // area would count as ink.
    EXPECT_TRUE(InkOf(*drawn, 0).empty());  // it shows nothing
}

// ---- check box geometry

TEST_P(FlatTest, ACheckBoxFitsItsPicturesAndTakesPressesOnTheCheckedOne) {
    auto box = st.Add<OCheckBox>(
        L({F(&GL::MakeCheckBoxM), 64, 53, 0, Square(40, 40, 0x00AA00), Square(40, 20, 0xAA0000), 100, 100}));
    ASSERT_TRUE(box && box->iCheck && box->iUnCheck && box->iHit);
    // 47.7 is nine tenths of the box's height of 53. Both pictures are enlarged by 47.7 / 40 =
    // 1.1925, which takes the second one's height from 20 to 23.85.
    EXPECT_NEAR(box->iCheck->prWidth(), 47.7, 1e-6);
    EXPECT_NEAR(box->iCheck->prHeight(), 47.7, 1e-6);
    EXPECT_NEAR(box->iUnCheck->prWidth(), 47.7, 1e-6);  // proportions kept
    EXPECT_NEAR(box->iUnCheck->prHeight(), 23.85, 1e-6);
    EXPECT_NEAR(box->iHit->iHit->bounds(box->iHit.get()).width, 47.7 * S(), 0.01);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->iCheck->visible());
    EXPECT_FALSE(box->iUnCheck->visible());
    st.hb->frame();
    auto b = Drawn();
    EXPECT_TRUE(Near(b->pixel(px(120), px(120)), 0x00AA00));
    // Inside the 64 x 53 box but outside the checked picture: nothing.
    st.hb->click(158 * S(), 110 * S());
    // The click at 158 lies within the box, which ends at 164, but beyond the checked picture,
    // which ends at 147.7, so the state must not change.
    EXPECT_TRUE(box->Checked());
    st.hb->click(110 * S(), 110 * S());
    EXPECT_FALSE(box->Checked());
    st.hb->frame();
    b = Drawn();
    // The unchecked picture ends near 124, so 108 hits it. 135 lies below it but within the area
    // the checked picture covered, so an empty pixel there shows that the checked one is gone.
    EXPECT_TRUE(Near(b->pixel(px(120), px(108)), 0xAA0000));
    EXPECT_EQ(b->pixel(px(120), px(135)).a, 0);
}

}  // namespace
