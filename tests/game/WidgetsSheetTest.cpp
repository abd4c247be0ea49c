// The contact sheet of the widget factories: every factory's output laid out as one page of
// the interface, drawn at Scale 1 and at Scale 1.8 side by side into
// <build>/widgets_sheet.png, to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "UI.h"
#include "game/WidgetFixture.h"

using namespace widgets_test;

namespace {

const Value& C(int i) { return UI::cMainColors[i]; }

// The page: paper with a framed panel, and every factory once or more.
void BuildPage(widgets_test::Stage& st) {
    auto paper = std::make_shared<rt::Shape>();
    paper->graphics.begin_fill(0xF4EBD9);
    paper->graphics.draw_rect(0, 0, 800 * st.S(), 600 * st.S());
    paper->graphics.end_fill();
    st.window->add_child(paper);

    // The welcome panel, the loading line and the player list.
    st.Add(L({F(&GL::BorderM), 330, 63, C(3), UI::OEnterBorder, 20, 20}));
    st.Add(L({F(&GL::HeaderM), 300, 20, C(4), "Welcome,   Tarn", 35, 27}));
    st.Add(L({F(&GL::HeaderM), 300, 18, C(5), "Tap here to change player", 35, 53}));
    st.Add(L({F(&GL::ColorTextM), 15, C(4), "3 players online", Value(), 65, 45}));
    st.Add(L({F(&GL::ColorHeaderM), 330, 36,
              L({0x867051, 0x867051, 0x867051, 0x867051, 0x927A58, 0xA99470, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B,
                 0xAF9B7B, 0xAF9B7B, 0xAF9B7B}),
              "Loading level", OInterface::iDefAnimators(), 20, 110}));
    st.Add(L({F(&GL::HeaderM), 293, 25, C(0), "Choose a Player", 20, 162}));
    Value players = L({"Tarn", "Wren", "Ilse", "Маша", "Joël", "Pim", "Ödön"});
    auto list = st.Add<OListBox>(L({F(&GL::ListBoxTextM), 230, 35, C(3), C(0), 5, players, 20, 198}));
    if (list) list->prCurrentInd(2);

    // The menu column, one button pressed (it keeps no shadow).
    st.Add(L({F(&GL::MakeNewButton), 155, 40, C(5), C(2), 30, "Play", 400, 20}));
    const char* items[] = {"Options", "High Scores", "How to Play", "More Games"};
    for (int i = 0; i < 4; ++i) {
        auto b = st.Add<OButton>(L({F(&GL::MakeNewButton), 150, 30, C(5), C(2), 20, items[i], 402, 70 + 36 * i}));
        rt::Event down(rt::EventType::MouseDown);
        if (b && i == 3) b->OnMouseDown(down);
    }

    // The name input and the volume pickers with their dialog buttons.
    st.Add(L({F(&GL::HeaderM), 230, 20, C(0), "What's your name?", 335, 222}));
    st.Add(L({F(&GL::InputText), 200, 40, C(3), "Tarn", L({45, 0.9, 0.6}), 11, 350, 250}));
    Value volume = L({"off", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    st.Add(L({F(&GL::BorderM), 290, 90, C(3), UI::OChoosePBorder, 330, 305}));
    auto sound = st.Add<OListBox>(
        L({F(&GL::ListBoxTextHSliderM), 290, 20, C(4), false, 40, 30, C(4), "Sound", volume, 330, 322}));
    if (sound) sound->prCurrentInd(5);
    st.Add(L({F(&GL::ListBoxTextHSliderM), 290, 20, C(4), false, 40, 30, C(4), "Music", volume, 330, 356}));
    st.Add(L({F(&GL::MakeNewButton), 90, 30, C(5), C(2), 17, "OK", 372, 405}));
    st.Add(L({F(&GL::MakeNewButton), 90, 30, C(5), C(2), 17, "Отмена", 488, 405}));

    // The play panel: zoom and pause boxes on and off, the score line, the clock.
    st.Add(L({F(&GL::BorderM), 160, 220, C(3), UI::OChoosePBorder, 620, 20}));
    st.Add(L({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OLoop, UI::OUnLoop, 634, 36}));
    auto zoom = st.Add<OIObject>(L({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OLoop, UI::OUnLoop, 706, 36}));
    st.Add(L({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OStop, UI::OStart, 634, 96}));
    auto pause = st.Add<OIObject>(L({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OStop, UI::OStart, 706, 96}));
    for (auto& box : {zoom, pause})
        if (box) box->OnPress(nullptr, box->child_at(2));
    st.Add(L({F(&GL::ColorHeaderM), 140, 20, L({0x867051}), "Score", OInterface::iDefAnimators(), 630, 158}));
    st.Add(L({F(&GL::HeaderM), 140, 20, C(0), "1250", 630, 184}));
    st.Add(L({F(&GL::SmallFrameM), 160, 35, 10, 0xFFAAAA, 620, 250}));
    st.Add(L({F(&GL::BorderM), 162, 37, 0xFFFFFF, UI::OEnterBorder, 619, 249}));
    st.Add(L({F(&GL::HeaderM), 160, 30, 0xFFFFFF, "04:59", 620, 251}));
    st.Add(L({F(&GL::TextAlignM), 160, 30, 20, C(4), "Level 12", 1, 2, 620, 296, nullptr, 0, true}));
    st.Add(L({F(&GL::MakeNewButton), 160, 30, C(5), C(2), 20, "Menu", 620, 330}));

    // The high-score lines, an in-game menu button and the arrows as plain buttons.
    st.Add(L({F(&GL::BorderM), 165, 90, C(3), UI::OChoosePBorder, 620, 372}));
    const char* names[] = {"Tarn", "Ülle"};
    const char* scores[] = {"1250", "980"};
    for (int i = 0; i < 2; ++i) {
        st.Add(L({F(&GL::TextAlignM), 140, 30, 20, C(4), names[i], 0, 2, 634, 386 + 30 * i, nullptr, 0, true}));
        st.Add(L({F(&GL::TextAlignM), 140, 30, 20, C(4), scores[i], 2, 2, 634, 386 + 30 * i, nullptr, 0, true}));
    }
    st.Add(L({F(&GL::MakeNewButton), 250, 46, C(5), C(2), 25, "Main Menu", 400, 452}));
    st.Add(L({F(&GL::MakeSpriteButtonM), 30, 30, UI::OUp, 668, 490}));
    st.Add(L({F(&GL::MakeSpriteButtonM), 30, 30, UI::ODown, 706, 490}));
    st.Add(L({F(&GL::MakeBitmapFromLib), 0, 0, UI::OLoop, 675, 530}));
    st.Add(L({F(&GL::InvisibleButton), 48, 48, 675, 530}));

    // The gel family: the coming-soon alert; and an image button, without a label as in the menu.
    st.Add(L({F(&GL::BigFrame), 360, 170, "yellow1", "yellow", 20, 415}));
    st.Add(L({F(&GL::Header), 360, 40, "red", "Coming Soon!", 20, 433}));
    st.Add(L({F(&GL::Header), 360, 20, "magenta", "We're working on it", 20, 482}));
    st.Add(L({F(&GL::MakeTextButton), 150, 50, "aqua1", Value(), 26, "Close", 125, 520}));
    st.Add(L({F(&GL::MakeImageButton), 64, 64, "", 20, "green", L({UI::OStart, UI::OStop, UI::OStop}), 560, 515}));
}

}  // namespace

TEST(WidgetsSheet, EveryFactoryAtScale1And18) {
    std::shared_ptr<rt::BitmapData> pages[2];
    const double scales[2] = {1, 1.8};
    for (int i = 0; i < 2; ++i) {
        widgets_test::Stage st(scales[i]);
        BuildPage(st);
        st.hb->frames(30);
        pages[i] = st.Snapshot();
        qvtest::Save(*pages[i], i == 0 ? "widgets_sheet_1" : "widgets_sheet_1_8");
        EXPECT_TRUE(st.traces.empty()) << st.traces.front();
    }
    int w = pages[0]->width() + pages[1]->width(), h = std::max(pages[0]->height(), pages[1]->height());
    rt::BitmapData sheet(w, h, true, 0xFFF4EBD9);
    sheet.draw(*pages[0]);
    sheet.draw(*pages[1], rt::Matrix::translate(pages[0]->width(), 0));
    std::string path = std::string(QV_BUILD_DIR) + "/widgets_sheet.png";
    ASSERT_TRUE(sheet.write_png(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}
