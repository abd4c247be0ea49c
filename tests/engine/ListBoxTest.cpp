// List boxes: slots filled from a template, arrows that scroll and hide at the ends, the
// selected element, one-slot pickers that cycle, and boxes whose list is empty or gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/ELEMENTS/OListBoxElement.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }

constexpr double kW = 100, kH = 20;

// [ElementMake, w, h, item, x, y]: a hidden selection frame, the item's face and a hit area;
// the element is named after its item.
Value ElementMake(const Value& d) {
    double w = d[1].as_real(), h = d[2].as_real();
    Value hit = Value::list({F(&OSprite::Make), Value::list({Rect(0, 0, w, h)}), 0, 0});
    Value table = Value::list({Tail(Rect(0, 0, w, h, 0x0000FF), nullptr, 0, false),
                               Tail(Rect(2, 2, w - 4, h - 4, 0x00AA00)), Tail(hit, "iHit")});
    auto e = rt::Create<OListBoxElement>(table);
    e->name = d[3].as_text();
    e->Pos(d[4].as_real(), d[5].as_real());
    return e;
}
void Filler(const Value& aTemplate, const Value& aItem) { aTemplate.set(3, aItem); }

// [ButtonMake, table, x, y]: an arrow with the list-box button animators.
Value ButtonMake(const Value& d) {
    auto b = rt::Create<OButton>(d[1]);
    b->prAnimatorParams(OInterface::iDefLBButtonAnimators());
    b->Pos(d[2].as_real(), d[3].as_real());
    return b;
}
Value Arrow(const char* member, double x, double y) {
    Value face = Tail(Rect(0, 0, 30, 30, 0x884400));
    return Tail(Value::list({F(&ButtonMake), Value::list({face}), x, y}), member, 0, false);
}

Value Items(int n) {
    Value l = Value::list();
    for (int i = 0; i < n; ++i) l.push("i" + std::to_string(i));
    return l;
}

// Records the presses that reach it.
class Recorder : public OWindow {
public:
    using OWindow::OWindow;
    std::vector<rt::Node*> objects;
    int with_event = 0;
    void OnPress(rt::Event* e, const Value& o) override {
        objects.push_back(o.as_node().get());
        with_event += e != nullptr;
    }
};

struct ListBoxTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    std::shared_ptr<Recorder> window = rt::Create<Recorder>();
    ListBoxTest() { hb.stage().add_child(window); }
    ~ListBoxTest() override { window->Free(); }

    // A box at (100, 50) with `slots` slots down its left side and the arrows to its right.
    std::shared_ptr<OListBox> Box(int slots, Value items, bool selection = true, bool cycling = false) {
        Value coords = Value::list();
        for (int j = 0; j < slots; ++j) coords.push(Value::list({15, 15 + j * kH}));
        Value table = Value::list({Tail(Rect(0, 0, kW + 63, slots * kH + 30, 0x999999)), Arrow("iUp", kW + 23, 20),
                                   Arrow("iDown", kW + 23, slots * kH - 20)});
        Value tmpl = Value::list({F(&ElementMake), kW, kH, "", 0, 0});
        auto box = rt::Create<OListBox>(table, tmpl, &Filler, coords, items);
        box->Pos(100, 50);
        if (!selection) box->prSelection(false);
        if (cycling) box->prCycling(true);
        window->add_child(box);
        return box;
    }
    // Frames until every animation of the box has played.
    void Settle(const OListBox& b) {
        for (int i = 0; i < 300 && b.prAnimation(); ++i) hb.frame();
    }
    static std::vector<std::string> Shown(const OListBox& b) {
        std::vector<std::string> v;
        for (auto& e : b.iElements) v.push_back(e->name);
        return v;
    }
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> v;
        for (int i = from; i <= to; ++i) v.push_back("i" + std::to_string(i));
        return v;
    }
    static bool Pressed(const OListBox& b, size_t slot) {
        return std::dynamic_pointer_cast<OIObject>(b.iElements[slot])->prPress();
    }
    void Press(const rt::NodePtr& n) {
        rt::Rect r = n->bounds(&hb.stage());
        hb.pointer_down(r.x + r.width / 2, r.y + r.height / 2);
        hb.pointer_up(r.x + r.width / 2, r.y + r.height / 2);
    }
};

}  // namespace

TEST_F(ListBoxTest, PickerCyclesAndMakesTheShownItemCurrent) {
    auto box = Box(1, Items(11), false, true);
    hb.frames(10);  // the arrows fade in
    EXPECT_EQ(Shown(*box), Names(0, 0));
    EXPECT_TRUE(box->iUp->prVisible());  // items outnumber the slot
    EXPECT_TRUE(box->iDown->prVisible());
    struct Step {
        const char* arrow;
        int shown;
    };
    const std::vector<Step> steps = {{"up", 10}, {"down", 0}, {"down", 1}, {"up", 0}, {"up", 10}, {"up", 9}};
    for (const Step& s : steps) {
        Press(std::string(s.arrow) == "up" ? box->iUp : box->iDown);
        EXPECT_EQ(box->iEShowInd, s.shown) << s.arrow;
        EXPECT_EQ(box->prCurrentInd(), s.shown);
        EXPECT_EQ(box->prCurrentLBParam().as_text(), "i" + std::to_string(s.shown));
        EXPECT_EQ(Shown(*box), Names(s.shown, s.shown));
    }
    box->SetCurrentElement("i10");
    for (int i = 0; i < 2; ++i) Press(box->iDown);  // down from the last item shows the first
    EXPECT_EQ(box->prCurrentInd(), 1);
    EXPECT_EQ(window->objects.size(), steps.size() + 2);
    for (rt::Node* o : window->objects) EXPECT_EQ(o, box.get());
    EXPECT_EQ(window->with_event, static_cast<int>(window->objects.size()));
    // Selection off: the element takes no pointer and is not shown pressed.
    EXPECT_FALSE(box->iElements[0]->mouse_enabled);
    EXPECT_FALSE(Pressed(*box, 0));
}

TEST_F(ListBoxTest, ArrowsHideAtTheEndsOfTheList) {
    auto box = Box(5, Items(10));
    hb.frames(10);
    EXPECT_EQ(Shown(*box), Names(0, 4));
    EXPECT_FALSE(box->iUp->prVisible());
    EXPECT_TRUE(box->iDown->prVisible());
    struct Step {
        bool up;
        int first;
        bool up_visible, down_visible;
    };
    const std::vector<Step> steps = {
        {false, 1, true, true}, {false, 2, true, true},  {false, 3, true, true},
        {false, 4, true, true}, {false, 5, true, false}, {false, 5, true, false},  // the sixth press changes nothing
        {true, 4, true, true},  {true, 3, true, true},   {true, 2, true, true},
        {true, 1, true, true},  {true, 0, false, true},  {true, 0, false, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Press the arrow as the player does, where it is drawn; a hidden one is pressed on
        // the player's behalf.
        auto& arrow = s.up ? box->iUp : box->iDown;
        if (arrow->prVisible())
            Press(arrow);
        else
            box->OnPress(nullptr, arrow);
        Settle(*box);
        EXPECT_EQ(box->iEShowInd, s.first) << i;
        EXPECT_EQ(box->iUp->prVisible(), s.up_visible) << i;
        EXPECT_EQ(box->iDown->prVisible(), s.down_visible) << i;
        EXPECT_EQ(Shown(*box), Names(s.first, s.first + 4)) << i;
        EXPECT_EQ(box->prCurrentInd(), 0) << i;         // scrolling does not move the selection
        EXPECT_EQ(window->objects.size(), i + 1) << i;  // every press is passed on
    }
    EXPECT_FALSE(box->iUp->visible());
    EXPECT_FALSE(box->iDown->prPress());
}

TEST_F(ListBoxTest, FewItemsFillSomeSlotsAndShowNoArrow) {
    auto box = Box(5, Items(3));
    hb.frames(10);
    EXPECT_EQ(Shown(*box), Names(0, 2));
    EXPECT_FALSE(box->iUp->prVisible());
    EXPECT_FALSE(box->iDown->prVisible());
    box->OnPress(nullptr, box->iDown);
    EXPECT_EQ(box->iEShowInd, 0);
    // Wrap-around with more slots than items shows no arrow either; with more items both.
    box->prCycling(true);
    EXPECT_FALSE(box->iUp->prVisible());
    box->prLBParams(Items(6));
    EXPECT_TRUE(box->iUp->prVisible());
    EXPECT_TRUE(box->iDown->prVisible());
    // Elements sit on their slots, in the box's own design units.
    for (size_t j = 0; j < box->iElements.size(); ++j) {
        auto* e = dynamic_cast<IDisplayObject*>(box->iElements[j].get());
        EXPECT_DOUBLE_EQ(e->prX(), 15);
        EXPECT_DOUBLE_EQ(e->prY(), 15 + 20.0 * j);
    }
}

TEST_F(ListBoxTest, SetCurrentElementSelectsAndScrollsIntoView) {
    auto box = Box(5, Items(10));
    struct Case {
        Value item;
        int current, first;
    };
    const std::vector<Case> cases = {
        {"i8", 8, 5}, {"i2", 2, 2}, {"i5", 5, 5}, {"i9", 9, 5}, {"nobody", 0, 0}, {"i4", 4, 4}, {"i0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.as_text());
        box->SetCurrentElement(c.item);
        EXPECT_EQ(box->prCurrentInd(), c.current);
        EXPECT_EQ(box->iEShowInd, c.first);
        EXPECT_EQ(Shown(*box), Names(c.first, c.first + 4));
        for (size_t j = 0; j < 5; ++j) EXPECT_EQ(Pressed(*box, j), c.first + static_cast<int>(j) == c.current) << j;
    }
    // prCurrentInd selects the first item equal to item i.
    box->prCurrentInd(7);
    EXPECT_EQ(box->prCurrentLBParam().as_text(), "i7");
    // A new list: the current and first shown item are 0.
    box->prLBParams(Items(7));
    EXPECT_EQ(box->prCurrentInd(), 0);
    EXPECT_EQ(box->iEShowInd, 0);
    EXPECT_TRUE(Pressed(*box, 0));
    // A list given with the item becomes the items; texts compare by content.
    box->SetCurrentElement(std::string("b"), Value::list({"a", "b", "c"}));
    EXPECT_EQ(box->prCurrentInd(), 1);
    EXPECT_EQ(Shown(*box), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListBoxTest, PressingElementsMovesTheSelection) {
    auto box = Box(5, Items(10));
    hb.frames(20);
    ASSERT_TRUE(Pressed(*box, 0));
    rt::NodePtr first = box->iElements[0], third = box->iElements[2];
    EXPECT_TRUE(first->mouse_enabled);
    Press(third);
    hb.frames(30);
    EXPECT_EQ(box->prCurrentInd(), 2);
    EXPECT_FALSE(Pressed(*box, 0));
    EXPECT_TRUE(Pressed(*box, 2));
    auto* e = dynamic_cast<OIObject*>(third.get());
    EXPECT_DOUBLE_EQ(e->child_at(0)->alpha, 1);  // its selection frame faded in
    EXPECT_TRUE(e->child_at(0)->visible());
    EXPECT_FALSE(dynamic_cast<OIObject*>(first.get())->child_at(0)->visible());
    ASSERT_EQ(window->objects.size(), 1u);
    EXPECT_EQ(window->objects[0], box.get());
    // Pressing the selected element again reports a press and replays nothing.
    Press(third);
    EXPECT_FALSE(e->prAnimation());
    EXPECT_EQ(window->objects.size(), 2u);
    EXPECT_TRUE(Pressed(*box, 2));
    // The selection survives scrolling: the element of the current item is shown pressed.
    box->OnPress(nullptr, box->iDown);
    EXPECT_EQ(Shown(*box), Names(1, 5));
    EXPECT_TRUE(Pressed(*box, 1));
    // Pressing an element in a scrolled box: the current index counts from the first shown.
    Press(box->iElements[4]);
    EXPECT_EQ(box->prCurrentInd(), 5);
    EXPECT_EQ(box->prCurrentLBParam().as_text(), "i5");
}

TEST_F(ListBoxTest, ElementStaysPressedWhenThePointerLeaves) {
    auto box = Box(3, Items(3));
    hb.frames(20);
    auto e = std::dynamic_pointer_cast<OListBoxElement>(box->iElements[1]);
    rt::Rect r = e->bounds(&hb.stage());
    hb.pointer_move(r.x + 5, r.y + 5);
    hb.pointer_down(r.x + 5, r.y + 5);
    hb.pointer_up(r.x + 5, r.y + 5);  // pointer up does nothing
    EXPECT_TRUE(e->prPress());
    EXPECT_TRUE(e->prRool());
    hb.pointer_move(700, 500);
    EXPECT_TRUE(e->prPress());
    EXPECT_FALSE(e->prRool());
    for (int i = 0; i < 100 && e->prAnimation(); ++i) hb.frame();
    EXPECT_DOUBLE_EQ(e->child_at(1)->alpha, 1);  // the roll-over dimmed the item and gave it back
}

TEST_F(ListBoxTest, WithSelectionOffElementsTakeNoPointer) {
    auto box = Box(3, Items(5), false);
    hb.frames(10);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_FALSE(Pressed(*box, j));
        EXPECT_FALSE(box->iElements[j]->mouse_enabled);
    }
    Press(box->iElements[1]);
    EXPECT_EQ(box->prCurrentInd(), 0);
    EXPECT_FALSE(Pressed(*box, 1));
    // Scrolling with selection off makes the first shown item current.
    box->OnPress(nullptr, box->iDown);
    EXPECT_EQ(box->prCurrentInd(), 1);
    box->prSelection(true);
    EXPECT_TRUE(Pressed(*box, 0));
    EXPECT_TRUE(box->iElements[0]->mouse_enabled);
}

TEST_F(ListBoxTest, EmptiedOrMissingListsLeaveAQuietBox) {
    auto box = Box(5, Value());
    EXPECT_TRUE(box->iElements.empty());
    EXPECT_TRUE(box->prCurrentLBParam().is_absent());
    box->OnPress(nullptr, box->iDown);  // no list: nothing changes
    box->prCurrentInd(3);
    EXPECT_EQ(box->iEShowInd, 0);

    box->prLBParams(Items(8));
    box->SetCurrentElement("i6");
    size_t children = box->num_children();
    // No item and no list: the box is emptied, the arrows keep their state.
    bool up = box->iUp->prVisible(), down = box->iDown->prVisible();
    for (Value none : {Value(), Value(""), Value(0), Value(false)}) {
        box->prLBParams(Items(8));
        box->SetCurrentElement("i6");
        box->SetCurrentElement(none);
        EXPECT_TRUE(box->iElements.empty());
        EXPECT_TRUE(box->prCurrentLBParam().is_absent());
        EXPECT_EQ(box->prCurrentInd(), 0);
        EXPECT_EQ(box->num_children(), children - 5);
        EXPECT_EQ(box->iUp->prVisible(), up);
        EXPECT_EQ(box->iDown->prVisible(), down);
    }
    // prCurrentInd outside the list empties it as well.
    box->prLBParams(Items(4));
    box->prCurrentInd(9);
    EXPECT_TRUE(box->iElements.empty());

    // A list that empties: the current item reads as none, scrolling builds nothing.
    for (bool cycling : {false, true}) {
        box->prCycling(cycling);
        box->SetCurrentElement("i3", Value::list({}));
        EXPECT_TRUE(box->iElements.empty());
        EXPECT_EQ(box->prCurrentInd(), 0);
        EXPECT_TRUE(box->prCurrentLBParam().is_absent());
        for (auto& arrow : {box->iDown, box->iUp, box->iUp, box->iUp}) {
            box->OnPress(nullptr, arrow);
            EXPECT_TRUE(box->iElements.empty());
            EXPECT_TRUE(box->prCurrentLBParam().is_absent());
        }
    }
    // The shared list shrinks behind the box's back.
    Value items = Items(6);
    box->prLBParams(items);
    box->SetCurrentElement("i5");
    items.as_list()->clear();
    EXPECT_TRUE(box->prCurrentLBParam().is_absent());
    box->OnPress(nullptr, box->iDown);
    EXPECT_TRUE(box->iElements.empty());
}

TEST_F(ListBoxTest, SlotsSnapToWholeDevicePixels) {
    OGlobal::Scale = 1.5;
    Value tmpl = Value::list({F(&ElementMake), kW, kH, "", 0, 0});
    auto box = rt::Create<OListBox>(Value(), tmpl, &Filler, Value::list({Value::list({15.5, 15.7})}), Items(2));
    ASSERT_EQ(box->iElements.size(), 1u);
    auto* e = dynamic_cast<IDisplayObject*>(box->iElements[0].get());
    EXPECT_DOUBLE_EQ(e->prX(), 23 / 1.5);
    EXPECT_DOUBLE_EQ(e->prY(), 23 / 1.5);
    EXPECT_DOUBLE_EQ(box->iElements[0]->x, 23);
    // Without arrows scrolling still works.
    box->prCycling(true);
    box->OnPress(nullptr, Value());  // an object the box does not know
    EXPECT_EQ(box->iEShowInd, 0);
}

TEST_F(ListBoxTest, FreeDropsArrowsAndElements) {
    auto box = Box(5, Items(10));
    box->Free();
    EXPECT_FALSE(box->iUp);
    EXPECT_FALSE(box->iDown);
    EXPECT_TRUE(box->iElements.empty());
    EXPECT_EQ(box->num_children(), 0u);
    box->Free();  // twice is harmless
}

TEST_F(ListBoxTest, RollOverDimsTheFrame) {
    auto box = Box(2, Items(2));
    hb.frames(10);
    rt::Rect r = box->bounds(&hb.stage());
    hb.pointer_move(r.x + 5, r.y + 5);  // on the frame, outside every element
    hb.frames(8);
    EXPECT_NEAR(box->child_at(0)->alpha, 0.6, 1e-9);
    hb.pointer_move(790, 590);
    hb.frames(8);
    EXPECT_NEAR(box->child_at(0)->alpha, 1, 1e-9);
}
