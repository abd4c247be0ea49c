// The text button (its lower-cased caption, its shadow that a press takes away for good, its
// hit area, its immediate visibility) and the check box (toggle, then report).
#include <gtest/gtest.h>

#include <string>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "UI.h"
#include "game/WidgetFixture.h"

using namespace widgets_test;

namespace {

struct GameWidgetsTest : ::testing::TestWithParam<double> {
    widgets_test::Stage st{GetParam()};
    double S() const { return st.S(); }

    std::shared_ptr<OMButton> Button(const std::string& text, double x = 100, double y = 100, double w = 120,
                                     double h = 30, double size = 20) {
        return st.Add<OMButton>(L({F(&GL::MakeNewButton), w, h, 0x8C8C8C, 0xB0B0B0, size, text, x, y}));
    }
    // The caption's pixels as TextAlignM draws a text at the button's sizes.
    static bool SameCaption(const OBitmap& a, const std::string& text, double w = 120, double size = 20) {
        auto b =
            GL::TextAlignM(L({F(&GL::TextAlignM), w, size * 1.5, size, 0x8C8C8C, text, 1, 2, -4, 0})).as<OBitmap>();
        const auto &pa = *a.bitmap_data, &pb = *b->bitmap_data;
        if (pa.width() != pb.width() || pa.height() != pb.height()) return false;
        for (int y = 0; y < pa.height(); ++y)
            for (int x = 0; x < pa.width(); ++x)
                if (pa.get_pixel32(x, y) != pb.get_pixel32(x, y)) return false;
        return true;
    }
};

INSTANTIATE_TEST_SUITE_P(Scales, GameWidgetsTest, ::testing::Values(1.0, 1.8),
                         [](const auto& info) { return info.param == 1.0 ? "Scale1" : "Scale1_8"; });

TEST_P(GameWidgetsTest, CaptionsAreLowerCasedInEveryScript) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (Case c : {Case{"Play", "play"}, Case{"ÉCRAN DE JEU", "écran de jeu"}, Case{"ИГРАТЬ", "играть"},
                   Case{"Ґанок ЇЖАК", "ґанок їжак"}, Case{"ÜBER", "über"}}) {
        SCOPED_TRACE(c.text);
        auto b = Button(c.text);
        ASSERT_TRUE(b && b->iTextOut);
        EXPECT_TRUE(SameCaption(*b->iTextOut, c.shown));
        EXPECT_FALSE(SameCaption(*b->iTextOut, c.text));
        b->Free();
    }
}

TEST_P(GameWidgetsTest, ATextButtonShowsItsCaptionOverItsShadowAndNeverTheOverCaption) {
    auto b = Button("Options");
    ASSERT_TRUE(b && b->iTextOut && b->iTextShadow && b->iTextOver && b->iHit);
    // From the bottom: hit area, border clip, shadow, caption, over caption.
    ASSERT_EQ(b->num_children(), 5u);
    EXPECT_EQ(b->child_at(0), b->iHit);
    auto clip = std::dynamic_pointer_cast<rt::Container>(b->child_at(1));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->child_by_name("iBorder"));
    EXPECT_EQ(b->child_at(2), b->iTextShadow);
    EXPECT_EQ(b->child_at(3), b->iTextOut);
    EXPECT_EQ(b->child_at(4), b->iTextOver);
    EXPECT_TRUE(b->iTextOut->visible());
    EXPECT_TRUE(b->iTextShadow->visible());
    EXPECT_FALSE(b->iTextOver->visible());
    // The shadow is one unit right of the caption, on its line.
    EXPECT_NEAR(b->iTextShadow->x - b->iTextOut->x, S(), 1e-9);
    EXPECT_DOUBLE_EQ(b->iTextShadow->y, b->iTextOut->y);
    EXPECT_DOUBLE_EQ(b->iTextOver->y, b->iTextOut->y);
    // The border art stays vector art, stretched to w x h and lowered 2 units.
    rt::NodePtr border = clip->child_by_name("iBorder");
    EXPECT_FALSE(std::dynamic_pointer_cast<rt::Bitmap>(border));
    rt::Rect r = border->bounds(b.get());
    EXPECT_NEAR(r.x, 0, 0.01);
    EXPECT_NEAR(r.y, 2 * S(), 0.01);
    EXPECT_NEAR(r.width, 120 * S(), 0.01);
    EXPECT_NEAR(r.height, 30 * S(), 0.01);
    // Roll-over changes nothing: the over caption is never shown.
    st.hb->pointer_move(150 * S(), 110 * S());
    st.hb->frames(3);
    EXPECT_FALSE(b->iTextOver->visible());
    EXPECT_TRUE(b->iTextShadow->visible());
}

TEST_P(GameWidgetsTest, APressTakesTheShadowAwayForGood) {
    auto b = Button("More Games");
    st.hb->pointer_move(150 * S(), 110 * S());
    st.hb->click(150 * S(), 110 * S());
    ASSERT_EQ(st.window->presses.size(), 1u);
    EXPECT_EQ(st.window->presses[0].object, b);
    EXPECT_TRUE(st.window->presses[0].with_event);
    EXPECT_FALSE(b->iTextShadow->visible());
    EXPECT_TRUE(b->iTextOut->visible());
    EXPECT_FALSE(b->iTextOver->visible());
    // Rolling out and in again, hiding and showing: the shadow stays away.
    st.hb->pointer_move(700 * S(), 500 * S());
    st.hb->pointer_move(150 * S(), 110 * S());
    b->prVisible(false);
    b->prVisible(true);
    st.hb->frames(5);
    EXPECT_FALSE(b->iTextShadow->visible());
    EXPECT_DOUBLE_EQ(b->scale_x, 1);  // no animation of its own
}

TEST_P(GameWidgetsTest, ATextButtonTakesPressesOnItsBoxOnly) {
    auto b = Button("OK", 100.5, 100.5, 75, 30);
    EXPECT_DOUBLE_EQ(b->prX(), OGlobal::ScaleFloor(100.5));
    double x0 = b->x, y0 = b->y;
    st.hb->click(x0 - 3 * S(), y0 + 15 * S());   // the caption box starts 4 units left
    st.hb->click(x0 + 40 * S(), y0 + 31 * S());  // the border art reaches 2 units below
    EXPECT_TRUE(st.window->presses.empty());
    st.hb->click(x0 + 1 * S(), y0 + 29 * S());
    st.hb->click(x0 + 74 * S(), y0 + 1 * S());
    EXPECT_EQ(st.window->presses.size(), 2u);
}

TEST_P(GameWidgetsTest, ATextButtonShowsAndHidesAtOnce) {
    auto b = Button("Close");
    b->prVisible(false);
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(b->prVisible());
    st.hb->click(150 * S(), 110 * S());
    EXPECT_TRUE(st.window->presses.empty());
    b->prVisible(true);
    EXPECT_TRUE(b->visible());
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    st.hb->click(150 * S(), 110 * S());
    EXPECT_EQ(st.window->presses.size(), 1u);
}

// ---- check box

struct CheckBoxTest : GameWidgetsTest {
    std::shared_ptr<OCheckBox> box;
    std::vector<bool> seen;  // Checked() as the parent reads it in each report
    void SetUp() override {
        box = st.Add<OCheckBox>(L({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OStop, UI::OStart, 100, 100}));
        ASSERT_TRUE(box);
        st.window->on_press = [this](const Recorder::Press& p) {
            if (p.object == box) seen.push_back(box->Checked());
        };
    }
    void Tap() { st.hb->click(120 * S(), 120 * S()); }
};

INSTANTIATE_TEST_SUITE_P(Scales, CheckBoxTest, ::testing::Values(1.0, 1.8),
                         [](const auto& info) { return info.param == 1.0 ? "Scale1" : "Scale1_8"; });

TEST_P(CheckBoxTest, APressTogglesFirstAndThenReports) {
    EXPECT_TRUE(box->Checked());
    Tap();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0]);  // the parent reads the new state
    EXPECT_FALSE(box->iCheck->visible());
    EXPECT_TRUE(box->iUnCheck->visible());
    EXPECT_TRUE(st.window->presses[0].with_event);
    // Two quick presses: two toggles, two reports.
    Tap();
    Tap();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(box->iUnCheck->visible());
}

TEST_P(CheckBoxTest, SettingTheStateChangesThePictureWithoutAReport) {
    auto before = st.Snapshot();
    box->Checked(true);
    auto same = st.Snapshot();
    for (int y = 0; y < before->height(); y += 2)
        for (int x = 0; x < before->width(); x += 2) ASSERT_EQ(before->get_pixel32(x, y), same->get_pixel32(x, y));
    box->Checked(false);
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(box->iUnCheck->visible());
    EXPECT_FALSE(box->iCheck->visible());
    EXPECT_TRUE(st.window->presses.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_P(CheckBoxTest, EveryPressItReceivesGoesOnAsAPressOfTheBox) {
    // A press from elsewhere inside the box is passed on without a toggle.
    box->OnPress(nullptr, Value());
    ASSERT_EQ(st.window->presses.size(), 1u);
    EXPECT_EQ(st.window->presses[0].object, box);
    EXPECT_FALSE(st.window->presses[0].with_event);
    EXPECT_TRUE(box->Checked());
}

}  // namespace
