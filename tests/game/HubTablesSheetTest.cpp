// Every menu and dialog table of the English set, built through its factories at 1280 x 720 in
// the window the screen builds it in, placed as the router places it, with the slots written
// the way the screens write them, over the background tile and a stand-in of the book's pages.
// One picture per table in <build>/tables/, to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ENGINE/INTERFACE/OAlert.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "ENGINE/UTILS/SStrings.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "runtime/Graphics.h"

namespace {

using rt::Value;

// Picks the class that Build wraps around a table. Alert also gets the vector {1, 1}; Group is a
// bare OIObject, used for tables such as OWHighScoreLocalM that are nested in a larger one and are
// drawn here on their own.
enum class Kind { Dialog, Alert, Window, Group };

// One picture of the run. The test calls prepare before Build and opened on the finished object
// after it, so text slots belong in the first and changes to child elements in the second.
struct Table {
    const char* name;
    Kind kind;
    // Each axis is judged by itself, and 0 is a real position: OWResults is moved to x 0, while
    // OWEnterName gets x 485 and keeps its own y.
    double x = -1, y = -1;                            // the router's placement; -1 keeps the window's own
    std::function<void()> prepare = nullptr;          // the slots the screen writes before it builds
    std::function<void(OIObject&)> opened = nullptr;  // what the screen does once built
};

struct TablesSheet : hub_test::HubFixture {
    std::shared_ptr<rt::Container> root;
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "tables";

    // The base constructor has already set the stage and scale. English() must come before ReInit,
    // which looks up the language row and its texts to fill the tables.
    TablesSheet() {
        std::filesystem::create_directories(dir);
        English();
        SConfig::language = "en";
        UI::ReInit();
    }

    // The scene under a window: the tile over the stage and two pages of paper.
    void Scene() {
        while (hb->stage().num_children() > 0) hb->stage().remove_child_at(0);
        // Each table gets a new root, so nothing of the previous window stays in the next picture.
        root = std::make_shared<rt::Container>();
        hb->stage().add_child(root);
        OGlobal::Rescale(root.get(), true);
        root->add_child(std::make_shared<OBackground>(Value::list({UI::OBG01})));
        const double S = OGlobal::Scale;
        auto pages = std::make_shared<rt::Shape>();
        auto& g = pages->graphics;
        g.begin_fill(0x3A3024, 0.35);
        // Drawn first to lie under the pages. It ends at y 592 and they end at 586, so 6 units
        // show below them; its right edge, 12 + 778 = 790, is that of the right page.
        g.draw_round_rect(12 * S, 16 * S, 778 * S, 576 * S, 16 * S, 16 * S);
        g.end_fill();
        for (double left : {10.0, 402.0}) {
            g.begin_fill(0xF3EAD7);
            g.draw_round_rect(left * S, 10 * S, 388 * S, 576 * S, 10 * S, 10 * S);
            g.end_fill();
        }
        g.begin_fill(0xD9CBAE);
        // The pages span 10 to 398 and 402 to 790. This strip from 396 to 404 closes the gap and
        // overlaps each by 2 units, so it has to be drawn after them.
        g.draw_rect(396 * S, 10 * S, 8 * S, 576 * S);
        g.end_fill();
        root->add_child(pages);
    }

    std::shared_ptr<OIObject> Build(const Table& t) {
        // The slot holds a pointer to the hub's own table, so what prepare wrote is what gets
        // built. The name must be one of UI::TableSlots(), as the result is dereferenced at once.
        const Value& table = *std::find_if(UI::TableSlots().begin(), UI::TableSlots().end(), [&](const UI::Slot& s) {
                                  return std::string(s.first) == t.name;
                              })->second;
        std::shared_ptr<OIObject> w;
        switch (t.kind) {
            case Kind::Dialog: w = rt::Create<ODialog>(table); break;
            case Kind::Alert: w = rt::Create<OAlert>(table, std::vector<int>{1, 1}); break;
            case Kind::Window: w = rt::Create<OWindow>(table); break;
            case Kind::Group: w = rt::Create<OIObject>(table); break;
        }
        if (t.x >= 0) w->prX(t.x);
        if (t.y >= 0) w->prY(t.y);
        root->add_child(w);
        return w;
    }
};

// The table is const, but its rows are shared objects: the write shows in every table that nests
// this one and stays for the tables built later in the run.
void Write(const Value& aTable, int aRow, int aSlot, const Value& aText) { aTable[aRow].set(aSlot, aText); }

// Every child shown: tables that the screens reveal step by step.
void ShowAll(OIObject& w) {
    for (size_t i = 0; i < w.num_children(); ++i)
        if (auto o = std::dynamic_pointer_cast<OIObject>(w.child_at(i)))
            o->SetVisible(true);
        else
            w.child_at(i)->set_visible(true);
}

// A player takes two rows, the name in row 2k and the score in row 2k + 1, both in slot 5. The
// second pair, WREN and 36900, goes to rows 2 and 3.
void ScoreRows(const Value& aPage, std::initializer_list<std::pair<const char*, const char*>> aRows) {
    int k = 0;
    for (auto& [name, score] : aRows) {
        Write(aPage, 2 * k, 5, name);
        Write(aPage, 2 * k + 1, 5, score);
        ++k;
    }
    // Blanks the places left over up to five, because earlier writes persist. OWHighScores fills
    // five players; when OWHighScoreLocalM then writes three, rows 6 to 9 would still show BOB and
    // ANN.
    for (; k < 5; ++k) {
        Write(aPage, 2 * k, 5, "");
        Write(aPage, 2 * k + 1, 5, "");
    }
}

std::vector<Table> Tables() {
    // The list box filled and its current item selected, as the screens do at opening.
    auto fill = [](Value names, int current) {
        // Captures by copy, since the returned function runs long after fill has returned.
        return [=](OIObject& w) {
            for (size_t i = 0; i < w.num_children(); ++i)
                if (auto list = std::dynamic_pointer_cast<OListBox>(w.child_at(i)))
                    list->SetCurrentElement(names[current], names);
        };
    };
    return {
        {"OWIntroParam", Kind::Window},
        {"OWEnterName", Kind::Dialog, 485, -1},
        {"OWChoosePlayer", Kind::Dialog, 475, -1, nullptr, fill(Value::list({"ANN", "BOB", "CLARA", "TARN"}), 3)},
        {"OWLanguageParam", Kind::Window, -1, -1, nullptr,
         fill(Value::list({"English", "Deutsch", "Français", "Русский", "Українська", "Español"}), 0)},
        {"OWMenu", Kind::Dialog, 455, 127, [] { Write(UI::OWMenu, 0, 4, "Welcome,   TARN"); },
         [](OIObject& w) {
             // Child numbers are row numbers of the table, as each row builds one child. Inserting
             // a row in OWMenu shifts these three and the row index 7 below.
             auto counter = std::dynamic_pointer_cast<OCounter>(w.child_at(5));
             auto play = std::dynamic_pointer_cast<OIObject>(w.child_at(7));
             auto label = std::dynamic_pointer_cast<OIObject>(w.child_at(6));
             counter->prAnimationEnabled(false);
             counter->prValue(1284);
             // The counter takes its x from the built button and its y from slot 8 of that
             // button's row plus 35. The label is placed from the counter, so it has to follow.
             counter->Pos(play->prX(), UI::OWMenu[7][8].as_real() + 35);
             label->prX(counter->prX() + 60);
         }},
        {"OWMenuReiting", Kind::Group, 455, 127,
         [] { Write(UI::OWMenuReiting, 0, 4, "12. WREN, total score: 48210"); }},
        {"OWOptions", Kind::Window, 252, 20, nullptr,
         [](OIObject& w) {
             std::dynamic_pointer_cast<OListBox>(w.child_at(1))->prCurrentInd(6);
             std::dynamic_pointer_cast<OListBox>(w.child_at(2))->prCurrentInd(3);
             w.child_at(3)->set_visible(false);
             ShowAll(w);
             // ShowAll has just revealed child 3 too, so it must be hidden again after that call.
             w.child_at(3)->set_visible(false);
         }},
        {"OWHighScores", Kind::Dialog, 445, 250,
         [] {
             UI::OWHighScores[1][9].set(0, SStrings::getString("strLocal"));
             // The page is nested in the tab of OWHighScores, so writing it here fills the larger
             // window.
             ScoreRows(UI::OWHighScoreLocalM,
                       {{"TARN", "48210"}, {"WREN", "36900"}, {"CLARA", "20450"}, {"BOB", "9120"}, {"ANN", "870"}});
         }},
        {"OWHighScoreLocalM", Kind::Group, 470, 200,
         [] {
             ScoreRows(UI::OWHighScoreLocalM, {{"TARN", "48210"}, {"WREN", "36900"}, {"CLARA", "20450"}});
         }},
        {"OWHighScorePersonalM", Kind::Group, 470, 200,
         [] {
             ScoreRows(UI::OWHighScorePersonalM, {{"TARN", "12400"}, {"TARN", "9900"}});
         }},
        {"OWResults", Kind::Alert, 0, -1,
         [] {
             // These tables are nested in OWResults, so its rows show the texts. The total is the
             // sum of the parts: 1840 + 960 + 250 = 3050.
             Write(UI::OWResultsLevelScore, 1, 5, "1840");
             Write(UI::OWResultsTimeBonusScore, 1, 5, "960");
             Write(UI::OWResultsBonusScore, 1, 5, "250");
             Write(UI::OWResultsTotalScore, 1, 5, "3050");
             Write(UI::OWResultsRaiting, 1, 4, "48210");
             Write(UI::OWResults, 6, 6, SStrings::getString("strNextLevel"));
         },
         [](OIObject& w) {
             ShowAll(w);
             // The height is known only once the window is built. At scale 1.2 the 720 pixel stage
             // is 600 units high, so 300 is its middle: a window 240 high would get y 180.
             w.Pos(0, 300 - w.prHeight() / 2);
         }},
        {"OWResultsLevelScore", Kind::Group, 52.5, 260, [] { Write(UI::OWResultsLevelScore, 1, 5, "1840"); }},
        {"OWResultsTimeBonusScore", Kind::Group, 52.5, 260, [] { Write(UI::OWResultsTimeBonusScore, 1, 5, "960"); }},
        {"OWResultsBonusScore", Kind::Group, 52.5, 260, [] { Write(UI::OWResultsBonusScore, 1, 5, "250"); }},
        {"OWResultsTotalScore", Kind::Group, 52.5, 260, [] { Write(UI::OWResultsTotalScore, 1, 5, "3050"); }},
        {"OWResultsRaiting", Kind::Group, 0, 260, [] { Write(UI::OWResultsRaiting, 1, 4, "48210"); }},
        {"OWResultsScoreT", Kind::Group, 150, 260},
        {"OWResultsRaitingS", Kind::Group, 0, 260},
        {"OWHighScoreLocal", Kind::Group, 470, 200},
        {"OWHighScorePersonal", Kind::Group, 470, 200},
        {"OWInGameMenuParam", Kind::Window},
        {"OWDeletePlayerConfirm", Kind::Alert, 495, -1},
        {"OWDeleteScoresConfirm", Kind::Alert, 495, -1},
        {"OWExitApplicationConfirm", Kind::Alert, 495, -1},
        {"OWCommingSoon", Kind::Alert},
        {"OWInstructions", Kind::Window, -1, -1, nullptr, [](OIObject& w) { w.prY(300 - w.prHeight() / 2); }},
        {"OWInstrInfo1", Kind::Group, 25, 440},
        {"OWInstrInfo2", Kind::Group, 25, 440},
        {"OWInstrInfo3", Kind::Group, 25, 440},
        {"OWCloseApp", Kind::Window, -1, -1, nullptr,
         [](OIObject& w) {
             auto counter = std::dynamic_pointer_cast<OCounter>(w.child_at(3));  // over the paper, text, frame
             // The counter has a single digit and clamps to it, so 9000 shows as 9.
             counter->prValue(9000);
         }},
    };
}

}  // namespace

TEST_F(TablesSheet, EveryMenuAndDialogTableBuildsAt1280x720) {
    // The placements and the page shapes assume a design height of 600 units, and 720 / 600 = 1.2.
    ASSERT_DOUBLE_EQ(OGlobal::Scale, 1.2);
    for (const Table& t : Tables()) {
        SCOPED_TRACE(t.name);
        // Drops the lines of the setup and of the previous table, so a trace reported below
        // belongs to this one.
        traces.clear();
        Scene();
        if (t.prepare) t.prepare();
        auto w = Build(t);
        if (t.opened) t.opened(*w);
        hb->frames(40);
        // Every row built an element.
        const Value* table = nullptr;
        for (const auto& s : UI::TableSlots())
            if (std::string(s.first) == t.name) table = s.second;
        ASSERT_TRUE(table && table->is_list());
        // The child numbers used in Tables() depend on this equality.
        EXPECT_EQ(w->num_children(), table->size());
        // Any trace other than a "no member" line fails the test, but the picture is still
        // written.
        for (const std::string& l : traces)
            EXPECT_NE(l.find("no member"), std::string::npos) << l;  // screens own those members
        ASSERT_TRUE(hb->write_png((dir / (std::string(t.name) + ".png")).string()));
        // Freed only after the picture is taken; the next Scene() removes the old root from the
        // stage.
        w->Free();
    }
}
