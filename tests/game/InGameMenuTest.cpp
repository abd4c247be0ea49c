// The in-game menu (PRESS_BTN, the router's next id, analytics and the play book after each
// button) and the close-app countdown against the time since it opened.
#include <gtest/gtest.h>

#include <cmath>

#include "MAIN/WINDOWS/OWCloseApp.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "game/ScreenFixture.h"

using namespace screen_test;

namespace {

using InGameMenu = ScreenFixture;

TEST_F(InGameMenu, EachInGameMenuButtonLeavesItsChoiceAndTheNextWindow) {
    using Button = std::shared_ptr<OMButton> OWInGameMenu::*;
    struct Case {
        const char* what;
        Button button;
        int pressBtn;
        std::vector<std::string> stats;
        int slot;  // the router's slot afterwards (7 stands for unchanged)
        bool visible, active;
    };
    const Case cases[] = {
        {"resume", &OWInGameMenu::btnResume, 0, {}, 7, false, true},
        {"options", &OWInGameMenu::btnOptions, 1, {"click options"}, UI::miOptions, true, false},
        {"instructions", &OWInGameMenu::btnInstructions, 2, {"click help"}, UI::miInstructions, true, false},
        {"more games", &OWInGameMenu::btnMoreGames, -1, {"click moregames"}, 7, true, true},
        {"main menu", &OWInGameMenu::btnMainMenu, 4, {}, UI::miLastWindow, false, true},
    };
    EXPECT_EQ(OWInGameMenu::PRESS_BTN, 0);  // before the first menu
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingStats::calls.clear();
        app->iSlot = 7;
        auto w = Open<OWInGameMenu>();
        EXPECT_EQ(OWInGameMenu::PRESS_BTN, OWInGameMenu::BTN_NONE);
        hb->frame();
        Click((*w).*c.button);
        EXPECT_EQ(OWInGameMenu::PRESS_BTN, c.pressBtn);
        EXPECT_EQ(Stats(), c.stats);
        EXPECT_EQ(app->iSlot, c.slot);
        EXPECT_EQ(w->prVisible(), c.visible);
        EXPECT_EQ(w->visible(), c.visible);  // at once: no animation
        EXPECT_EQ(w->prActive(), c.active);
        w->Free();
        app->iLayerWindow->remove_child(w);
    }
}

TEST_F(InGameMenu, ThePlayBookLiesBehindTheMenuAndGetsItsVisibilityBack) {
    auto& book = *host->playBook;
    struct Case {
        const char* what;
        bool bookBefore;
        bool mainMenu;  // else resume (or the back key, which hides the same way)
        bool bookAfter;
    };
    for (Case c : {Case{"hidden, resume", false, false, false}, Case{"hidden, main menu", false, true, true},
                   Case{"shown, resume", true, false, true}}) {
        SCOPED_TRACE(c.what);
        book.SetVisible(c.bookBefore);
        auto w = Open<OWInGameMenu>();
        EXPECT_TRUE(book.prVisible());
        w->OnPress(nullptr, rt::NodePtr(c.mainMenu ? w->btnMainMenu : w->btnResume));
        EXPECT_EQ(book.prVisible(), c.bookAfter);
        EXPECT_FALSE(w->prVisible());
        w->Free();
    }
    // The back key: the router sets the choice to resume and hides the menu.
    book.SetVisible(false);
    auto w = Open<OWInGameMenu>();
    OWInGameMenu::PRESS_BTN = OWInGameMenu::BTN_RESUME;
    w->SetVisible(false);
    EXPECT_FALSE(book.prVisible());
    EXPECT_FALSE(w->visible());
}

TEST_F(InGameMenu, TheCountdownAgainstTheTimeSinceItOpened) {
    struct Case {
        int ms;
        int shown;
    };
    // One less after each full second that has passed (a whole second passed at 1001 ms:
    // the seconds left are cut towards zero), 0 from 10 s on.
    const Case cases[] = {{0, 9},    {1000, 9}, {1001, 8}, {1999, 8}, {4000, 6},  {4001, 5}, {5500, 4},
                          {8000, 2}, {8001, 1}, {9000, 1}, {9999, 1}, {10000, 0}, {60000, 0}};
    for (Case c : cases) EXPECT_EQ(OWCloseApp::CountAt(c.ms, 9), c.shown) << c.ms;
    // A shown value never goes up again.
    EXPECT_EQ(OWCloseApp::CountAt(0, 4), 4);
    // The window on the virtual clock, one frame at each time of the table.
    hb->advance_clock(std::ceil(hb->now()) - hb->now());  // opened on a whole millisecond
    auto w = Open<OWCloseApp>();
    ASSERT_TRUE(w->iCount);
    EXPECT_EQ(w->State(), OWCloseApp::stCount);
    EXPECT_EQ(w->iCount->prValue(), 9);  // asked for 9000, one digit
    int elapsed = 0;
    for (Case c : cases) {
        if (c.ms == 0) continue;
        hb->frame(c.ms - elapsed);
        elapsed = c.ms;
        EXPECT_EQ(w->iCount->prValue(), c.shown) << c.ms;
    }
}

}  // namespace
