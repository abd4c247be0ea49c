#pragma once
// The menu and dialog tables as their screens build them: each in the window kind the screen
// uses, placed as the router places it, with the slots written the way the screens write them,
// over the background tile and a stand-in of the book's pages. The English sheet and the
// language sheets build from here.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OAlert.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "ENGINE/UTILS/SStrings.h"
#include "UI.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"

namespace tables_scene {

using rt::Value;

enum class Kind { Dialog, Alert, Window, Group };

struct Table {
    const char* name;
    Kind kind;
    double x = -1, y = -1;                            // the router's placement; -1 keeps the window's own
    std::function<void()> prepare = nullptr;          // the slots the screen writes before it builds
    std::function<void(OIObject&)> opened = nullptr;  // what the screen does once built
};

// The hub's table of that slot name.
inline const Value& Slot(const std::string& aName) {
    static const Value none;
    for (const auto& s : UI::TableSlots())
        if (aName == s.first) return *s.second;
    for (const auto& s : UI::CopiedValues())
        if (aName == s.first) return *s.second;
    return none;
}

// The tile over the stage and two pages of paper, in a new root on the stage (over what the
// stage holds, with aOver; alone otherwise).
inline std::shared_ptr<rt::Container> Scene(rt::Stage& aStage, bool aOver = false) {
    while (!aOver && aStage.num_children() > 0) aStage.remove_child_at(0);
    auto root = std::make_shared<rt::Container>();
    aStage.add_child(root);
    OGlobal::Rescale(root.get(), true);
    root->add_child(std::make_shared<OBackground>(Value::list({UI::OBG01})));
    const double S = OGlobal::Scale;
    auto pages = std::make_shared<rt::Shape>();
    auto& g = pages->graphics;
    g.begin_fill(0x3A3024, 0.35);
    g.draw_round_rect(12 * S, 16 * S, 778 * S, 576 * S, 16 * S, 16 * S);
    g.end_fill();
    for (double left : {10.0, 402.0}) {
        g.begin_fill(0xF3EAD7);
        g.draw_round_rect(left * S, 10 * S, 388 * S, 576 * S, 10 * S, 10 * S);
        g.end_fill();
    }
    g.begin_fill(0xD9CBAE);
    g.draw_rect(396 * S, 10 * S, 8 * S, 576 * S);
    g.end_fill();
    root->add_child(pages);
    return root;
}

// The table built in its window kind, placed, and added to aRoot.
inline std::shared_ptr<OIObject> Build(const Table& t, rt::Container& aRoot) {
    const Value& table = Slot(t.name);
    std::shared_ptr<OIObject> w;
    switch (t.kind) {
        case Kind::Dialog: w = rt::Create<ODialog>(table); break;
        case Kind::Alert: w = rt::Create<OAlert>(table, std::vector<int>{1, 1}); break;
        case Kind::Window: w = rt::Create<OWindow>(table); break;
        case Kind::Group: w = rt::Create<OIObject>(table); break;
    }
    if (t.x >= 0) w->prX(t.x);
    if (t.y >= 0) w->prY(t.y);
    aRoot.add_child(w);
    return w;
}

inline void Write(const Value& aTable, int aRow, int aSlot, const Value& aText) { aTable[aRow].set(aSlot, aText); }

// Every child shown: tables that the screens reveal step by step.
inline void ShowAll(OIObject& w) {
    for (size_t i = 0; i < w.num_children(); ++i)
        if (auto o = std::dynamic_pointer_cast<OIObject>(w.child_at(i)))
            o->SetVisible(true);
        else
            w.child_at(i)->set_visible(true);
}

inline void ScoreRows(const Value& aPage, std::initializer_list<std::pair<const char*, const char*>> aRows) {
    int k = 0;
    for (auto& [name, score] : aRows) {
        Write(aPage, 2 * k, 5, name);
        Write(aPage, 2 * k + 1, 5, score);
        ++k;
    }
    for (; k < 5; ++k) {
        Write(aPage, 2 * k, 5, "");
        Write(aPage, 2 * k + 1, 5, "");
    }
}

// Every menu and dialog table, in the order of the sheets.
inline std::vector<Table> Tables() {
    // The list box filled and its current item selected, as the screens do at opening.
    auto fill = [](Value names, int current) {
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
        {"OWMenu", Kind::Dialog, 455, 127,
         [] { Write(UI::OWMenu, 0, 4, SStrings::getString("strWelcome") + "   Maximilianx"); },
         [](OIObject& w) {
             auto counter = std::dynamic_pointer_cast<OCounter>(w.child_at(5));
             auto play = std::dynamic_pointer_cast<OIObject>(w.child_at(7));
             auto label = std::dynamic_pointer_cast<OIObject>(w.child_at(6));
             counter->prAnimationEnabled(false);
             counter->prValue(1284);
             counter->Pos(play->prX(), UI::OWMenu[7][8].as_real() + 35);
             label->prX(counter->prX() + 60);
         }},
        {"OWMenuReiting", Kind::Group, 455, 127,
         [] {
             Write(UI::OWMenuReiting, 0, 4,
                   "12" + SStrings::getString("strReiting1") + "WREN" + SStrings::getString("strReiting2") + "48210");
         }},
        {"OWOptions", Kind::Window, 252, 20, nullptr,
         [](OIObject& w) {
             // The two widest values: off and 100%.
             std::dynamic_pointer_cast<OListBox>(w.child_at(1))->prCurrentInd(0);
             std::dynamic_pointer_cast<OListBox>(w.child_at(2))->prCurrentInd(10);
             w.child_at(3)->set_visible(false);
             ShowAll(w);
             w.child_at(3)->set_visible(false);
         }},
        {"OWHighScores", Kind::Dialog, 445, 250,
         [] {
             UI::OWHighScores[1][9].set(0, SStrings::getString("strLocal"));
             ScoreRows(UI::OWHighScoreLocalM,
                       {{"ANNABELLE_0", "48210"},
                        {"\xD0\x9A\xD0\xBE\xD0\xBD\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD1\x82\xD0\xB8\xD0\xBD",
                         "36900"},  // a Cyrillic name: Konstantin
                        {"CLARA", "20450"},
                        {"BOB", "9120"},
                        {"ANN", "870"}});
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
             Write(UI::OWResultsLevelScore, 1, 5, "1840");
             Write(UI::OWResultsTimeBonusScore, 1, 5, "960");
             Write(UI::OWResultsBonusScore, 1, 5, "250");
             Write(UI::OWResultsTotalScore, 1, 5, "3050");
             Write(UI::OWResultsRaiting, 1, 4, "48210");
             Write(UI::OWResults, 6, 6, SStrings::getString("strNextLevel"));
         },
         [](OIObject& w) {
             ShowAll(w);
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
             counter->prValue(9000);
         }},
    };
}

}  // namespace tables_scene
