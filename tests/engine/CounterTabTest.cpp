// Tabs that show one child and cross-fade to another, digit counters built from rows of
// digit tabs, and the interface factories that build both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaFade.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OTab.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "engine/RenderFixture.h"
#include "runtime/Library.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }

// A cell: a sprite holding a w x h rectangle, hidden until its tab shows it.
Value Cell(double w, double h, int rgb = 0x202020) {
    return Tail(Value::list({F(&OSprite::Make), Value::list({Rect(0, 0, w, h, rgb)}), 0, 0}), nullptr, 0, false);
}

// A digit tab: the blank and the ten digits, each a cell of its own colour.
Value DigitTab(double w, double h, Value vanim = {}, int children = 11) {
    Value kids = Value::list();
    for (int i = 0; i < children; ++i) kids.push(Cell(w, h, 0x100000 * i));
    return Value::list({F(&OInterface::OTabMake), kids, w, h, vanim});
}

// A counter of n digit tabs w x h, nested as the layouts nest them: each tab placed by
// IDisplayObjectMake at (x0 + k w, 3) and named "iDigits" k.
Value Counter(int n, double width, double height, double w, double h, Value vanim = {}, double x0 = 0) {
    Value rows = Value::list();
    for (int k = 0; k < n; ++k)
        rows.push(
            Tail(Value::list({F(&ODisplay::IDisplayObjectMake), DigitTab(w, h, vanim), x0 + k * w, 3}), "iDigits", k));
    return Value::list({F(&OInterface::OCounterMake), rows, width, height});
}

std::shared_ptr<OCounter> MakeCounter(const Value& d) { return d[0](d).as<OCounter>(); }

// What each digit tab shows: its value (0 blank, d + 1 the digit d).
std::vector<int> Shown(const OCounter& c) {
    std::vector<int> v;
    for (auto& t : *c.iDigits) v.push_back(t->prValue());
    return v;
}

// The design x of a tab's shown child within the counter.
double ShownX(const OTab& t) {
    auto* d = dynamic_cast<IDisplayObject*>(t.child_at(static_cast<size_t>(t.prValue())).get());
    return t.prX() + d->prX();
}
double ShownY(const OTab& t) {
    auto* d = dynamic_cast<IDisplayObject*>(t.child_at(static_cast<size_t>(t.prValue())).get());
    return t.prY() + d->prY();
}

struct CounterTabTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
};

}  // namespace

TEST_F(CounterTabTest, TabShowsChildZeroAtFirstAndClampsItsValue) {
    Value d = DigitTab(14, 20);
    auto tab = d[0](d).as<OTab>();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->prElements(), 11);
    EXPECT_EQ(tab->prValue(), 0);
    EXPECT_TRUE(tab->child_at(0)->visible());
    for (int i = 1; i < 11; ++i) EXPECT_FALSE(tab->child_at(i)->visible()) << i;
    EXPECT_DOUBLE_EQ(tab->prWidth(), 14);  // the cell size, whatever the children measure
    EXPECT_DOUBLE_EQ(tab->prHeight(), 20);

    tab->prAnimationEnabled(false);
    struct Case {
        int set, shown;
    };
    for (Case c : {Case{15, 10}, Case{-3, 0}, Case{4, 4}, Case{4, 4}, Case{10, 10}}) {
        tab->prValue(c.set);
        EXPECT_EQ(tab->prValue(), c.shown) << c.set;
        for (int i = 0; i < 11; ++i) EXPECT_EQ(tab->child_at(i)->visible(), i == c.shown) << c.set << " child " << i;
    }
}

TEST_F(CounterTabTest, TabCrossFadesFromTheShownChildToTheNewOne) {
    Value d = DigitTab(14, 20);
    auto tab = d[0](d).as<OTab>();
    hb.frames(8);  // the tab's own fade-in is over
    ASSERT_FALSE(tab->prAnimation());
    EXPECT_EQ(tab->iVAnimator.as_record(), OTab::iDefVAnimator().as_record());  // the default record itself
    tab->prValue(3);
    EXPECT_EQ(tab->prValue(), 3);  // stored at once
    rt::NodePtr old_child = tab->child_at(0), new_child = tab->child_at(3);
    // Alphas of the old and the new child after each frame, from the start to the end.
    struct Step {
        double old_alpha, new_alpha;
        bool old_visible;
    };
    // Three steps of a third leave a rounding rest above 0 (as the platform's doubles do), so
    // the end comes with a fourth step.
    const std::vector<Step> steps = {
        {1, 0, true}, {2 / 3.0, 1 / 3.0, true}, {1 / 3.0, 2 / 3.0, true}, {0, 1, true}, {0, 1, false}};
    for (size_t i = 0; i < steps.size(); ++i) {
        hb.frame();
        EXPECT_NEAR(old_child->alpha, steps[i].old_alpha, 1e-9) << i;
        EXPECT_NEAR(new_child->alpha, steps[i].new_alpha, 1e-9) << i;
        EXPECT_EQ(old_child->visible(), steps[i].old_visible) << i;
        EXPECT_TRUE(new_child->visible()) << i;
    }
    hb.frame();
    EXPECT_FALSE(tab->prAnimation());
    tab->prValue(3);  // the shown index again: nothing queued
    EXPECT_FALSE(tab->prAnimation());
}

TEST_F(CounterTabTest, OneValueRecordServesManyTabsAndQueuesWhileHidden) {
    Value record = Value::record({{"F", F(&OA_AlphaFade::Make)},
                                  {"iSAlpha", -1},
                                  {"iEAlpha", 0},
                                  {"iSInd", Value::list({0})},
                                  {"iEInd", Value::list({1})},
                                  {"iPIter", 4}});
    Value da = DigitTab(14, 20, record), db = DigitTab(14, 20, record);
    auto a = da[0](da).as<OTab>(), b = db[0](db).as<OTab>();
    hb.frames(8);
    b->SetVisible(false);
    a->prValue(2);
    b->prValue(7);  // rewrites the record a has already queued
    a->prValue(5);  // queued behind a's first fade, with its own indices
    EXPECT_TRUE(b->prAnimation());
    hb.frames(20);
    for (auto [tab, shown] : {std::pair{a, 5}, std::pair{b, 7}}) {
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(tab->child_at(i)->visible(), i == shown) << shown << " child " << i;
            if (i == shown) {
                EXPECT_NEAR(tab->child_at(i)->alpha, 1, 1e-9);
            }
        }
    }
    EXPECT_EQ(record["iEInd"][0].as_int(), 5);
}

TEST_F(CounterTabTest, EmptyTabAndEmptyCounterTakeValuesWithoutHarm) {
    auto tab = rt::Create<OTab>(Value(), 10, 10);
    tab->prValue(5);
    tab->PosValue(3, 3);
    EXPECT_EQ(tab->prValue(), 0);
    EXPECT_EQ(tab->prElements(), 0);
    auto counter = rt::Create<OCounter>(Value(), 50, 20);
    counter->prValue(123);
    EXPECT_EQ(counter->prValue(), 0);
    // A tab with fewer children than digits shows its last one.
    Value d = Counter(1, 30, 20, 10, 10);
    d[1][0][1].set(1, Value::list({Cell(10, 10), Cell(10, 10), Cell(10, 10)}));
    auto c = MakeCounter(d);
    c->prAnimationEnabled(false);
    c->prValue(7);
    EXPECT_EQ(Shown(*c), std::vector<int>{2});
    EXPECT_EQ(c->prValue(), 7);
    hb.frames(3);
}

TEST_F(CounterTabTest, CounterShowsItsValueFromTheFirstTabOn) {
    struct Case {
        int tabs;
        std::vector<int> values;  // written in turn
        int read;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {6, {1234567}, 999999, {10, 10, 10, 10, 10, 10}},
        {6, {-5}, 0, {1, 0, 0, 0, 0, 0}},
        {6, {0}, 0, {1, 0, 0, 0, 0, 0}},
        {6, {123, 40}, 40, {5, 1, 0, 0, 0, 0}},
        {3, {100, 99}, 99, {10, 10, 0}},
        {1, {9000}, 9, {10}},
        {1, {9000, 8}, 8, {9}},
        {3, {2147483647}, 999, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        auto counter = MakeCounter(Counter(c.tabs, 100, 30, 14, 20));
        counter->prAnimationEnabled(false);
        ASSERT_EQ(counter->iDigits->size(), static_cast<size_t>(c.tabs));
        for (int v : c.values) counter->prValue(v);
        EXPECT_EQ(counter->prValue(), c.read);
        EXPECT_EQ(Shown(*counter), c.shown);
        for (auto& t : *counter->iDigits)
            for (int i = 0; i < t->prElements(); ++i) EXPECT_EQ(t->child_at(i)->visible(), i == t->prValue());
    }
}

TEST_F(CounterTabTest, NumberIsCentredAsAWhole) {
    // Width 60, three tabs 14 wide: 42 is 28 wide, so the 4 lands at 16 and the 2 at 30.
    auto c = MakeCounter(Counter(3, 60, 30, 14, 20, {}, 7));
    c->prAnimationEnabled(false);
    c->prValue(42);
    auto& d = *c->iDigits;
    EXPECT_DOUBLE_EQ(ShownX(*d[0]), 16);
    EXPECT_DOUBLE_EQ(ShownX(*d[1]), 30);
    EXPECT_DOUBLE_EQ(ShownY(*d[0]), 5);  // (30 - 20) / 2
    EXPECT_DOUBLE_EQ(ShownY(*d[1]), 5);
    EXPECT_DOUBLE_EQ(d[0]->prX(), 7);  // the tabs themselves stay where the layout put them
    // From 100 to 99: tab 2 goes blank and the two digits are centred again.
    c->prValue(100);
    EXPECT_DOUBLE_EQ(ShownX(*d[0]), 9);
    c->prValue(99);
    EXPECT_EQ(d[2]->prValue(), 0);
    EXPECT_DOUBLE_EQ(ShownX(*d[0]), 16);
    EXPECT_DOUBLE_EQ(ShownX(*d[1]), 30);
}

TEST_F(CounterTabTest, CounterCrossFadesItsDigitsAndFollowsItsAnimationSwitch) {
    auto c = MakeCounter(Counter(2, 40, 20, 14, 20));
    hb.frames(10);
    c->prValue(7);  // tab 0 fades from the blank to the 7
    auto& d = *c->iDigits;
    EXPECT_TRUE(d[0]->prAnimation());
    EXPECT_FALSE(d[1]->prAnimation());
    hb.frames(5);
    EXPECT_FALSE(d[0]->child_at(0)->visible());
    EXPECT_TRUE(d[0]->child_at(8)->visible());
    EXPECT_NEAR(d[0]->child_at(8)->alpha, 1, 1e-9);
    // The incoming digit fades in at its new place; the outgoing one stays where it was.
    c->prValue(70);
    hb.frames(6);
    auto x_of = [&](int tab, int child) {
        return d[tab]->prX() + dynamic_cast<IDisplayObject*>(d[tab]->child_at(child).get())->prX();
    };
    EXPECT_DOUBLE_EQ(x_of(0, 8), 6);  // "70" is 28 wide: (40 - 28) / 2
    EXPECT_DOUBLE_EQ(x_of(1, 1), 20);
    c->prValue(8);
    hb.frames(2);
    EXPECT_TRUE(d[0]->child_at(8)->visible());
    EXPECT_TRUE(d[0]->child_at(9)->visible());
    EXPECT_DOUBLE_EQ(x_of(0, 8), 6);
    EXPECT_DOUBLE_EQ(x_of(0, 9), 13);
    hb.frames(5);
    c->prAnimationEnabled(false);
    c->prValue(5);
    EXPECT_FALSE(d[0]->prAnimation());
    EXPECT_FALSE(d[1]->prAnimation());
    EXPECT_EQ(Shown(*c), (std::vector<int>{6, 0}));
    EXPECT_FALSE(d[1]->child_at(1)->visible());
}

TEST_F(CounterTabTest, AfterFreeTheCounterOnlyStoresItsValue) {
    auto c = MakeCounter(Counter(2, 40, 20, 14, 20));
    c->Free();
    EXPECT_FALSE(c->iDigits.has_value());
    c->prValue(-4);
    EXPECT_EQ(c->prValue(), 0);
    c->prValue(12345);
    EXPECT_EQ(c->prValue(), 12345);
    EXPECT_EQ(c->num_children(), 0u);
}

TEST_F(CounterTabTest, FactoriesTakeTheirItemsAndDefaults) {
    // Rows naming "iDigits" fill the list by index, whatever their order.
    Value d = Counter(3, 60, 30, 14, 20);
    Value rows = d[1];
    Value swapped = Value::list({rows[2], rows[0], rows[1]});
    auto c = MakeCounter(Value::list({F(&OInterface::OCounterMake), swapped, 60, 30}));
    ASSERT_EQ(c->iDigits->size(), 3u);
    EXPECT_EQ((*c->iDigits)[0].get(), c->child_at(1).get());
    EXPECT_EQ((*c->iDigits)[2].get(), c->child_at(0).get());
    EXPECT_DOUBLE_EQ((*c->iDigits)[2]->prX(), 28);
    // A counter descriptor of four items takes the counter's own table; a fifth is used.
    EXPECT_EQ(c->prAnimatorParams().as_list(), OCounter::iDefAnimators().as_list());
    auto own = MakeCounter(Value::list({F(&OInterface::OCounterMake), rows, 60, 30, OInterface::iDefAnimators()}));
    EXPECT_EQ(own->prAnimatorParams().as_list(), OInterface::iDefAnimators().as_list());
    // A tab without a value record or table takes the defaults; the tail of a table row is
    // not taken for them.
    Value tab_row = Value::list({F(&OInterface::OTabMake), Value::list({Cell(5, 5)}), 5, 5, "iTab", 0, true});
    auto tab = tab_row[0](tab_row).as<OTab>();
    EXPECT_EQ(tab->iVAnimator.as_record(), OTab::iDefVAnimator().as_record());
    EXPECT_EQ(tab->prAnimatorParams().as_list(), OTab::iDefAnimators().as_list());
    EXPECT_DOUBLE_EQ(tab->prX(), 0);  // not placed
}

TEST_F(CounterTabTest, OIObjectMakePlacesAPlainObjectWithItsTables) {
    // Null animator table: no queue, prVisible acts at once.
    Value d = Value::list({F(&OInterface::OIObjectMake), Value::list({Tail(Rect(0, 0, 10, 10))}), Value(), 55, 45});
    auto o = d[0](d).as<OIObject>();
    EXPECT_FALSE(o->iAManager);
    EXPECT_DOUBLE_EQ(o->prX(), 55);
    EXPECT_DOUBLE_EQ(o->prY(), 45);
    EXPECT_EQ(o->num_children(), 1u);
    o->prVisible(false);
    EXPECT_FALSE(o->visible());
    // In a window's table with visibility false: a hidden child at (55, 45) that fades in
    // over one step.
    Value row = Tail(Value::list({F(&OInterface::OIObjectMake), Value::list({Tail(Rect(0, 0, 10, 10))}),
                                  OInterface::iDefAnimators(), 55, 45}),
                     nullptr, 0, false);
    auto window = rt::Create<OWindow>(Value::list({row}));
    auto child = std::dynamic_pointer_cast<OIObject>(window->child_at(0));
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->visible());
    EXPECT_DOUBLE_EQ(child->prX(), 55);
    child->prVisible(true);
    hb.frame();
    EXPECT_TRUE(child->visible());
    EXPECT_DOUBLE_EQ(child->alpha, 0);
    hb.frame();
    EXPECT_DOUBLE_EQ(child->alpha, 1);
}

TEST_F(CounterTabTest, SharedAnimatorTables) {
    auto slot = [](const Value& t, int i, const char* key) { return t[i][key].as_real(-99); };
    const Value& def = OInterface::iDefAnimators();
    const Value& slow = OInterface::iDefSlowAnimators();
    const Value& lb = OInterface::iDefLBButtonAnimators();
    EXPECT_NE(def.as_list(), slow.as_list());  // two table objects of equal content
    for (const Value* t : {&def, &slow}) {
        ASSERT_EQ(t->size(), 10u);
        EXPECT_EQ(slot(*t, 0, "iSAlpha"), 0);
        EXPECT_EQ(slot(*t, 3, "iEAlpha"), 0.2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(slot(*t, i, "iPIter"), 1);
        for (int i = 4; i < 10; ++i) EXPECT_TRUE((*t)[i].is_absent());
    }
    ASSERT_EQ(lb.size(), 10u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slot(lb, i, "iPIter"), 6);
    EXPECT_EQ(slot(lb, 6, "iEAlpha"), 0.6);
    EXPECT_EQ(slot(lb, 7, "iPIter"), 4);
    EXPECT_EQ(slot(lb, 8, "iEScale"), 0.8);
    EXPECT_EQ(slot(lb, 9, "iSScale"), 0.8);
}

// Digits drawn in the game's font: the shown number is centred in the counter's box.
struct CounterPictureTest : qvtest::RenderFixture {};

TEST_F(CounterPictureTest, RenderedDigitsSitInTheMiddleOfTheCounter) {
    rt::HeadlessBackend hb{200, 60};
    hb.stage().color = 0xFFFFFF;
    OGlobal::Scale = 2;
    // One gel-rendered digit per child, centred in its 14 x 24 cell, as the game's tabs hold them.
    auto digit = [&](const std::string& t) {
        return Tail(
            Value::list({F(&ODisplay::OBitmapTextInRect), font, 20, 0, t, "GEL", "red", "text 20", 1, 14, 24, 0, 0}),
            nullptr, 0, false);
    };
    Value kids = Value::list({digit(" ")});
    for (int i = 0; i < 10; ++i) kids.push(digit(std::to_string(i)));
    Value rows = Value::list();
    for (int k = 0; k < 4; ++k)
        rows.push(Tail(Value::list({F(&ODisplay::IDisplayObjectMake),
                                    Value::list({F(&OInterface::OTabMake), kids, 14, 24}), k * 14, 0}),
                       "iDigits", k));
    auto c = MakeCounter(Value::list({F(&OInterface::OCounterMake), rows, 100, 30}));
    hb.stage().add_child(c);
    c->prValue(305);
    hb.frames(12);
    hb.write_png(qvtest::PicturePath("counter_305"));
    // The ink of "305" spans around the counter's middle (x 100 pixels at scale 2), glow
    // included.
    int left = 200, right = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 60; ++y)
            if (hb.pixel(x, y).g < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 100, 6);
    EXPECT_GT(right - left, 40);  // three digits, not one
}
