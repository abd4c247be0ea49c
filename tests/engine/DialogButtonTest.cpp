/*
 * Checks dialogs, alerts and buttons built from nested descriptor lists on a headless stage.
 * Button writes the descriptors, Recorder is the parent window that presses reach, and DialogTest
 * launches the application they hang under. Animations advance with the frames a test runs, so the
 * number of frame calls before an expectation is part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OAlert.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

// Item 0 of a descriptor is the factory itself, so the arguments start at 1: the children, then
// the animators. NullButtonMake ignores item 2 and passes the null animators instead.
rt::Value ButtonMake(const rt::Value& d) { return rt::Create<OButton>(d[1], d[2]); }
rt::Value NullButtonMake(const rt::Value& d) { return rt::Create<OButton>(d[1], OAnimatorManager::iNullAnimators()); }

// A button at (x, y) of 100 x 40 with a visible face and an invisible hit area.
Value Button(const char* member, int index, bool null_anims = false, double hit_w = 100) {
    Value face = Tail(Rect(0, 0, 100, 40, 0x00AA00));
    // The name "iHit" ties this child to the button's member of that name. A hit_w below 100
    // leaves a strip of the face that does not react.
    Value hit = Tail(Value::list({rt::fn_of(&OSprite::Make), Value::list({Rect(0, 0, hit_w, 40)}), 0, 0}), "iHit");
    Value d = Value::list({rt::fn_of(null_anims ? &NullButtonMake : &ButtonMake), Value::list({face, hit}), Value()});
    // In an alert, "iButtons" with index 0 or 1 puts the button into that slot of the vector; a
    // null member leaves it an ordinary child.
    return Tail(d, member, index);
}

// Records what reaches OnPress.
class Recorder : public OWindow {
public:
    using OWindow::OWindow;
    std::vector<int> ids;
    std::vector<rt::Node*> objects;
    // Integers count as answers only when they come without an event. Nodes are kept as raw
    // pointers, good for comparing identity but not for keeping a button alive.
    void OnPress(rt::Event* e, const Value& o) override {
        if (!e && o.is_int()) ids.push_back(o.as_int());
        if (o.is_node()) objects.push_back(o.as_node().get());
    }
};

struct DialogTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    std::shared_ptr<OApplication> app;
    DialogTest() { app = OApplication::Launch<OApplication>(&hb.stage(), "Test"); }
    // The application is taken off the stage here because hb, which owns that stage, is destroyed
    // only after this body.
    ~DialogTest() override {
        app->Free();
        if (app->parent()) app->parent()->remove_child(app);
        app.reset();
    }
    void Steps(int n) { hb.frames(n); }
};

}  // namespace

TEST_F(DialogTest, DialogFadesInCentredThenHidesAfterItsFadeIn) {
    auto d = rt::Create<ODialog>(Value::list({Tail(Rect(0, 0, 200, 100))}));
    app->add_child(d);
    // Centred on the 800 x 600 stage: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_DOUBLE_EQ(d->prX(), 300);
    EXPECT_DOUBLE_EQ(d->prY(), 250);
    d->prVisible(false);  // hidden right after Init: fade-in first, then fade-out
    hb.frame();
    EXPECT_TRUE(d->visible());
    EXPECT_DOUBLE_EQ(d->alpha, 0);
    hb.frame();
    EXPECT_DOUBLE_EQ(d->alpha, 1);
    hb.frame();  // show leaves the queue
    hb.frame();  // hide starts at the current alpha
    EXPECT_DOUBLE_EQ(d->alpha, 1);
    hb.frame();
    EXPECT_DOUBLE_EQ(d->alpha, 0);
    EXPECT_FALSE(d->visible());
    // The finished hide needs one more frame to leave the queue, as the show did; only then does
    // prAnimation report nothing.
    hb.frame();
    EXPECT_FALSE(d->prAnimation());
}

TEST_F(DialogTest, DeactivatedDialogStaysAtOneFifth) {
    auto d = rt::Create<ODialog>(Value::list({Tail(Rect(0, 0, 200, 100))}));
    Steps(3);
    // The three frames before this complete the fade-in (alpha 0, alpha 1, out of the queue), so
    // those after it belong to the dimming alone.
    d->prActive(false);
    Steps(3);
    EXPECT_DOUBLE_EQ(d->alpha, 0.2);
    EXPECT_TRUE(d->visible());
}

struct AlertCase {
    // Entry i answers button i. No list at all differs from a list too short for the button: the
    // first lets any control close the alert, the second leaves it open.
    std::optional<std::vector<int>> ids;
    int press;              // button index pressed, -1: a control outside iButtons
    bool window_parent;     // parent is a window, else a plain container
    std::vector<int> sent;  // ids reaching the window or prMenuItem
    bool hides;
};

class AlertTable : public DialogTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTable, AnswersWithWindowIds) {
    const AlertCase& c = GetParam();
    // Children by position: 0 the background, 1 and 2 the answer buttons, 3 a button outside
    // iButtons, which is the one child_at(3) fetches for press -1.
    auto table = Value::list(
        {Tail(Rect(0, 0, 300, 200, 0x333333)), Button("iButtons", 0), Button("iButtons", 1), Button(nullptr, 0)});
    auto alert = rt::Create<OAlert>(table, c.ids);
    auto window = rt::Create<Recorder>();
    auto plain = std::make_shared<rt::Container>();
    if (c.window_parent)
        window->add_child(alert);
    else
        plain->add_child(alert);
    Steps(3);
    ASSERT_EQ(alert->iButtons->size(), 2u);
    rt::NodePtr pressed = c.press >= 0 ? (*alert->iButtons)[c.press] : alert->child_at(3);
    alert->OnPress(nullptr, pressed);
    std::vector<int> sent = window->ids;
    // Empties the application's queue, where -1 means nothing is left, onto the ids the window
    // got. An answer that took both routes would show: with ids {9, 7} and button 1 under a
    // window, {7, 7} instead of {7}.
    for (int id; (id = app->prMenuItem()) != -1;) sent.push_back(id);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(alert->prVisible(), !c.hides);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, AlertTable,
    ::testing::Values(AlertCase{std::nullopt, -1, false, {}, true},  // no ids: any control closes
                      AlertCase{std::vector<int>{9, 7}, 0, false, {9}, true},
                      AlertCase{std::vector<int>{9, 7}, 1, false, {7}, true},
                      AlertCase{std::vector<int>{9, 7}, -1, false, {}, false},  // not an answer button
                      AlertCase{std::vector<int>{9}, 1, false, {}, false},      // no id for button 1
                      AlertCase{std::vector<int>{9, 7}, 1, true, {7}, true}));  // to the parent window

TEST_F(DialogTest, ButtonReportsOnPointerDownInsideItsHitAreaOnly) {
    auto window = rt::Create<Recorder>(Value::list({Button(nullptr, 0, false, 50)}));
    app->add_child(window);
    auto button = std::dynamic_pointer_cast<OButton>(window->child_at(0));
    ASSERT_TRUE(button && button->iHit);
    EXPECT_FALSE(button->iHit->visible());
    EXPECT_TRUE(button->button_mode);
    hb.frame();
    hb.pointer_down(75, 20);  // on the face but outside the 50-wide hit area
    EXPECT_TRUE(window->objects.empty());
    // Ends the first press, so the next pointer_down starts a new one.
    hb.pointer_up(75, 20);
    hb.pointer_down(25, 20);
    ASSERT_EQ(window->objects.size(), 1u);  // reported before any release
    EXPECT_EQ(window->objects[0], button.get());
    EXPECT_TRUE(button->prPress());
}

TEST_F(DialogTest, AnyDisplayObjectServesAsTheHitArea) {
    // A rounded shape of its own as iHit, as the list and text buttons build it.
    auto round_hit = [](const Value&) -> Value {
        auto s = std::make_shared<rt::Shape>();
        s->graphics.begin_fill(0);
        s->graphics.draw_round_rect(0, 0, 50, 40, 24, 24);
        s->graphics.end_fill();
        return s;
    };
    Value face = Tail(Rect(0, 0, 100, 40, 0x00AA00));
    // The plus turns the captureless lambda into a plain function pointer, the form that the other
    // factories are passed to fn_of in.
    Value hit = Tail(Value::list({rt::fn_of(+round_hit)}), "iHit", 0, false);
    Value b = Tail(Value::list({rt::fn_of(&ButtonMake), Value::list({face, hit}), Value()}));
    auto window = rt::Create<Recorder>(Value::list({b}));
    app->add_child(window);
    auto button = std::dynamic_pointer_cast<OButton>(window->child_at(0));
    ASSERT_TRUE(button && button->iHit);
    EXPECT_EQ(button->hit_area, button->iHit);
    EXPECT_FALSE(button->iHit->visible());
    hb.frame();
    hb.click(75, 20);  // on the face, outside the hit shape
    EXPECT_TRUE(window->objects.empty());
    // With 24 as the corner's diameter the radius is 12 and its centre (12, 12); (1, 1) is about
    // 15.6 away and so outside.
    hb.click(1, 1);  // in the rounded-off corner
    EXPECT_TRUE(window->objects.empty());
    hb.click(25, 20);
    EXPECT_EQ(window->objects.size(), 1u);
}

TEST_F(DialogTest, PressAnimationsPlayInOrderAndRollOutUnpressesFirst) {
    auto holder = std::make_shared<rt::Container>();  // a plain parent: reports to nobody
    auto button = ButtonMake(Value::list({rt::fn_of(&ButtonMake), Value::list({Tail(Rect(0, 0, 100, 40))}), Value()}))
                      .as<OButton>();
    holder->add_child(button);
    app->add_child(holder);
    hb.frames(3);
    hb.pointer_move(10, 10);    // roll over: to 0.6
    hb.pointer_down(10, 10);    // press: shrink to 0.8
    hb.pointer_move(300, 300);  // roll out while pressed: unpress, then roll out
    ASSERT_TRUE(button->iAManager);
    // No frame is run between the pointer calls, so all four animations are still queued: 0 roll
    // over, 1 shrink, 2 unpress, 3 roll out. Anything started when the button was added must have
    // ended in the three frames before them, or the count would be higher.
    ASSERT_EQ(button->iAManager->iPlaying.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OA_Scale>(button->iAManager->iPlaying[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<OA_Scale>(button->iAManager->iPlaying[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<OA_Alpha>(button->iAManager->iPlaying[3]));
    hb.frames(40);
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    EXPECT_DOUBLE_EQ(button->scale_x, 1);
    EXPECT_FALSE(button->prPress());
}

TEST_F(DialogTest, ButtonWithNullAnimatorsReportsButPlaysNothing) {
    auto window = rt::Create<Recorder>(Value::list({Button(nullptr, 0, true)}));
    app->add_child(window);
    auto button = std::dynamic_pointer_cast<OButton>(window->child_at(0));
    hb.frame();
    hb.click(20, 20);
    EXPECT_EQ(window->objects.size(), 1u);
    // Hiding is the work of an animator, which clears the visible flag when its fade ends. With
    // null animators nothing does that, so the flag stays true however many frames pass.
    button->prVisible(false);
    hb.frames(3);
    EXPECT_TRUE(button->visible());
    EXPECT_DOUBLE_EQ(button->scale_x, 1);
}

TEST_F(DialogTest, FreedButtonDropsItsHitArea) {
    auto window = rt::Create<Recorder>(Value::list({Button(nullptr, 0)}));
    // This shared pointer keeps the button alive past the window's Free, so its members can still
    // be looked at.
    auto button = std::dynamic_pointer_cast<OButton>(window->child_at(0));
    window->Free();
    EXPECT_FALSE(button->iHit);
    EXPECT_FALSE(button->hit_area);
}
