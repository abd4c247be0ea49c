// The image button: one picture per state, the press reported 500 ms after the touch (and
// never once the button is freed), the label; the group that passes presses on; the blinker.
#include <gtest/gtest.h>

#include <memory>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "MAIN/OBJECTS/OFlairSplash.h"
#include "MAIN/OBJECTS/OInfoObject.h"
#include "MAIN/OBJECTS/SButtonBitmap.h"
#include "game/WidgetFixture.h"
#include "runtime/Graphics.h"

using namespace widgets_test;

namespace {

constexpr uint32_t kOut = 0x2040A0, kOver = 0x20A040, kDown = 0xA04020, kOff = 0x808080;

// A picture class: each instance a 10 x 10 square of one colour.
Value Picture(uint32_t rgb) {
    return Value::fn([rgb](const Value&) -> Value {
        auto s = std::make_shared<rt::Shape>();
        s->graphics.begin_fill(rgb);
        s->graphics.draw_rect(0, 0, 10, 10);
        s->graphics.end_fill();
        return s;
    });
}

struct ImageButtonTest : ::testing::TestWithParam<double> {
    widgets_test::Stage st{GetParam()};
    std::shared_ptr<SButtonBitmap> button;
    double S() const { return st.S(); }

    void Make(const std::string& text = "", Value disabled = {}) {
        if (disabled.is_null()) {
            button = st.Add<SButtonBitmap>(L({F(&GL::MakeImageButton), 100, 80, text, 20, "green",
                                              L({Picture(kOut), Picture(kOver), Picture(kDown)}), 200, 100}));
        } else {
            button = rt::Create<SButtonBitmap>(100, 80, Picture(kOut), Picture(kOver), Picture(kDown), text, 20,
                                               "green", disabled);
            button->Pos(200, 100);
            st.window->add_child(button);
        }
        ASSERT_TRUE(button);
    }
    // The colour the button shows: the picture fills its whole 100 x 80 box.
    uint32_t Shown() {
        auto b = st.Snapshot(0);
        rt::Rgba p = b->pixel(static_cast<int>(205 * S()), static_cast<int>(175 * S()));
        return p.a == 0 ? 0xFFFFFFFF : static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b);
    }
    void Touch() { st.hb->pointer_down(250 * S(), 140 * S()); }
    void Release() { st.hb->pointer_up(250 * S(), 140 * S()); }
    size_t Reports() const { return st.window->presses.size(); }
};

INSTANTIATE_TEST_SUITE_P(Scales, ImageButtonTest, ::testing::Values(1.0, 1.8),
                         [](const auto& info) { return info.param == 1.0 ? "Scale1" : "Scale1_8"; });

TEST_P(ImageButtonTest, ItsPicturesFillItsBoxAndFollowThePointer) {
    Make();
    EXPECT_DOUBLE_EQ(button->prX(), 200);  // exact
    EXPECT_EQ(Shown(), kOut);
    st.hb->pointer_move(250 * S(), 140 * S());
    EXPECT_EQ(Shown(), kOver);
    st.hb->pointer_move(700 * S(), 500 * S());
    EXPECT_EQ(Shown(), kOut);
    // The pictures take no pointer of their own: outside the 100 x 80 box nothing reacts.
    st.hb->pointer_down(305 * S(), 140 * S());
    st.hb->frame(600);
    EXPECT_EQ(Reports(), 0u);
}

TEST_P(ImageButtonTest, ATouchShowsTheDownPictureAndReportsHalfASecondLater) {
    Make();
    Touch();
    EXPECT_EQ(Shown(), kDown);
    Release();
    st.hb->run_for(480);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(Shown(), kDown);
    st.hb->run_for(60);
    ASSERT_EQ(Reports(), 1u);
    EXPECT_FALSE(st.window->presses[0].with_event);
    EXPECT_EQ(st.window->presses[0].object, button);
    EXPECT_EQ(Shown(), kDown);  // the pointer never left: the recorded state is still down
}

TEST_P(ImageButtonTest, ASecondTouchRestartsTheWait) {
    Make();
    Touch();
    Release();
    st.hb->run_for(300);
    Touch();
    Release();
    st.hb->run_for(480);
    EXPECT_EQ(Reports(), 0u);  // more than 500 ms after the first touch
    st.hb->run_for(60);
    EXPECT_EQ(Reports(), 1u);
    st.hb->run_for(1000);
    EXPECT_EQ(Reports(), 1u);
}

TEST_P(ImageButtonTest, ARollOutDuringTheWaitKeepsTheDownPictureUntilTheReport) {
    Make();
    st.hb->pointer_move(250 * S(), 140 * S());
    Touch();
    st.hb->pointer_move(700 * S(), 500 * S());
    EXPECT_EQ(Shown(), kDown);
    st.hb->run_for(520);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(Shown(), kOut);
}

TEST_P(ImageButtonTest, AFreedButtonNeverReports) {
    Make();
    Touch();
    st.hb->run_for(200);
    button->Free();  // still on the window, still held
    button->Free();  // Free may run twice
    st.hb->run_for(1000);
    EXPECT_EQ(Reports(), 0u);
    // Freed and dropped during the wait: nothing runs on the released button.
    Make();
    Touch();
    st.window->remove_child(button);
    button->Free();
    std::weak_ptr<SButtonBitmap> gone = button;
    button.reset();
    EXPECT_TRUE(gone.expired());
    st.hb->run_for(1000);
    EXPECT_EQ(Reports(), 0u);
}

TEST_P(ImageButtonTest, ADisabledButtonIgnoresThePointer) {
    Make();
    button->Enable(false);
    EXPECT_EQ(Shown(), kOut);  // without a disabled picture: the out picture again
    Touch();
    st.hb->pointer_move(251 * S(), 141 * S());
    EXPECT_EQ(Shown(), kOut);
    st.hb->run_for(1000);
    EXPECT_EQ(Reports(), 0u);
    button->Enable(true);
    Touch();
    EXPECT_EQ(Shown(), kDown);
}

TEST_P(ImageButtonTest, ADisabledPictureOfItsOwn) {
    Make("", Picture(kOff));
    button->Enable(false);
    EXPECT_EQ(Shown(), kOff);
    button->ChangeImage(SButtonBitmap::STATE_OUT, Picture(0x123456));
    EXPECT_EQ(Shown(), 0x123456u);  // shows the state of State(), the out state
}

TEST_P(ImageButtonTest, ALabelIsAGelTextCentredOnTheButton) {
    Make();
    EXPECT_FALSE(button->iLabel);  // an empty text makes none
    button->Free();
    Make("Rate");
    ASSERT_TRUE(button->iLabel);
    EXPECT_DOUBLE_EQ(button->iLabel->prY(), 80 / 2.0 - 20 / 2.0);
    EXPECT_EQ(button->iLabel->parent(), button->iLayer.get());
    EXPECT_EQ(button->iLayer->child_at(button->iLayer->num_children() - 1), button->iLabel);
    EXPECT_TRUE(button->iLabel->filters.empty());
    st.hb->pointer_move(250 * S(), 140 * S());
    EXPECT_EQ(button->iLabel->filters.size(), 1u);  // the roll-over brightening
    st.hb->pointer_move(700 * S(), 500 * S());
    EXPECT_TRUE(button->iLabel->filters.empty());
    button->ChangeText("");
    EXPECT_FALSE(button->iLabel);
}

TEST_P(ImageButtonTest, ItsPicturesFollowItsVisibility) {
    Make();
    button->prVisible(false);
    EXPECT_FALSE(button->iLayer->visible());
    EXPECT_EQ(Shown(), 0xFFFFFFFFu);
    button->SetVisible(false);
    EXPECT_FALSE(button->visible());
    button->prVisible(true);
    EXPECT_TRUE(button->visible());  // showing shows a hidden button too
    EXPECT_EQ(Shown(), kOut);
}

TEST_P(ImageButtonTest, AGroupPassesAChildsPressOnWithTheChildAsTheObject) {
    Value hit = L({F(&GL::InvisibleButton), 50, 50, 0, 0, nullptr, 0, true});
    auto group = rt::Create<OInfoObject>(L({hit}));
    group->Pos(300, 300);
    st.window->add_child(group);
    st.hb->click(310 * S(), 310 * S());
    ASSERT_EQ(Reports(), 1u);
    EXPECT_EQ(st.window->presses[0].object, group->child_at(0));
    EXPECT_TRUE(st.window->presses[0].with_event);
}

TEST(FlairSplash, BlinksItsObjectsForItsTurnsAndEndsOpaque) {
    rt::HeadlessBackend hb;
    auto a = std::make_shared<rt::Shape>(), b = std::make_shared<rt::Shape>();
    OFlairSplash splash(L({a, b}), 0.5, 0.25, 2);
    hb.frames(3);
    EXPECT_DOUBLE_EQ(a->alpha, 1);  // nothing before Start
    splash.Start();
    std::vector<double> seen;
    for (int i = 0; i < 10; ++i) {
        hb.frame();
        seen.push_back(a->alpha);
    }
    EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.75, 1, 0.75, 0.5, 0.75, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_FALSE(splash.prRunning());
    splash.Start();
    hb.frame();
    splash.Stop();
    EXPECT_DOUBLE_EQ(a->alpha, 1);
}

}  // namespace
