// The window router of the running program: what each window id builds, where and with
// which next id; the ids that act and recurse; the back key per window; going to the
// background; the exit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/GAME/OScoreParams.h"
#include "ENGINE/INTERFACE/OAlert.h"
#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/WINDOWS/OWChoosePlayer.h"
#include "MAIN/WINDOWS/OWCloseApp.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWHighScores.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "MAIN/WINDOWS/OWOptions.h"
#include "UI.h"
#include "UI_EN.h"
#include "game/ShellFixture.h"
#include "runtime/Runtime.h"

namespace {

using shell_test::Started;

struct Router : Started {
    template <class T>
    static bool Is(const OIObject* aWindow) {
        return dynamic_cast<const T*>(aWindow) != nullptr;
    }
    // A fresh copy of the save file, as the next start would read it.
    static std::shared_ptr<OCGame> Saved() { return rt::Create<OCGame>(); }
};

TEST_F(Router, EachIdBuildsItsWindowWithItsNextIdAndPlacement) {
    struct Row {
        int id = 0;
        std::function<bool(const OIObject*)> built;
        int next = 0;
        std::optional<double> x, y;
        const rt::Value* table = nullptr;  // an alert's table
        std::optional<std::vector<int>> answers;
    };
    auto enterName = [](bool aCancel) {
        return [aCancel](const OIObject* w) {
            auto* e = dynamic_cast<const OWEnterName*>(w);
            return e && e->iCancelShown == aCancel && e->iCancel->prVisible() == aCancel;
        };
    };
    auto window = [](int aId, std::function<bool(const OIObject*)> aBuilt, int aNext,
                     std::optional<double> aX = std::nullopt, std::optional<double> aY = std::nullopt) {
        Row r;
        r.id = aId;
        r.built = std::move(aBuilt);
        r.next = aNext;
        r.x = aX;
        r.y = aY;
        return r;
    };
    auto alert = [&](int aId, const rt::Value& aTable, std::optional<std::vector<int>> aAnswers, int aNext,
                     std::optional<double> aX) {
        Row r = window(aId, Is<OAlert>, aNext, aX);
        r.table = &aTable;
        r.answers = std::move(aAnswers);
        return r;
    };
    const Row rows[] = {
        window(UI::miLastWindow, Is<OWMenu>, 0, 455, 127),
        window(UI::miIntro, Is<OWIntro>, UI::miMenu),
        window(UI::miEnterNameFirst, enterName(false), UI::miMenu, 485),
        window(UI::miEnterNewName, enterName(true), UI::miLastWindow, 485),
        window(UI::miMenu, Is<OWMenu>, 0, 455, 127),
        alert(UI::miCommingSoon, UI::OWCommingSoon, std::nullopt, UI::miLastWindow, std::nullopt),
        alert(UI::miDeletePlayerConfirm, UI::OWDeletePlayerConfirm,
              std::vector<int>{UI::miDeletePlayer, UI::miChoosePlayer}, UI::miChoosePlayer, 495),
        alert(UI::miDeleteScoresConfirm, UI::OWDeleteScoresConfirm,
              std::vector<int>{UI::miDeleteScores, UI::miHighScores}, UI::miHighScores, 495),
        window(UI::miGameMP, Is<OWGame>, UI::miMenu),
        alert(UI::miExitAppConfirm, UI::OWExitApplicationConfirm, std::vector<int>{UI::miExitApp, UI::miLastWindow},
              UI::miLastWindow, 495),
        window(UI::miChoosePlayer, Is<OWChoosePlayer>, UI::miMenu, 475),
        window(UI::miOptions, Is<OWOptions>, UI::miLastWindow, 252, 20),
        window(UI::miHighScores, Is<OWHighScores>, UI::miLastWindow, 445, 250),
        window(UI::miInstructions, Is<OWInstruction>, UI::miLastWindow, 0, 0),
        window(UI::miInGameMenu, Is<OWInGameMenu>, UI::miLastWindow),
        window(UI::miLanguage, Is<OWLanguage>, UI::miLastWindow),
        window(UI::miCloseApp, Is<OWCloseApp>, UI::miLastWindow),
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("window id " + std::to_string(row.id));
        Clear();
        traces.clear();
        app->iLayerAPI->x = -75;
        Route(row.id);
        ASSERT_TRUE(app->iWindow);
        EXPECT_TRUE(row.built(app->iWindow.get()));
        EXPECT_EQ(app->prMenuItem(), row.next);
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(Windows().back(), app->iWindow) << "on top of the window layer, the current window";
        if (row.x) {
            EXPECT_DOUBLE_EQ(app->iWindow->prX(), *row.x);
        }
        if (row.y) {
            EXPECT_DOUBLE_EQ(app->iWindow->prY(), *row.y);
        }
        if (row.table) {
            auto* alert = dynamic_cast<OAlert*>(app->iWindow.get());
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->iParam == *row.table);
            EXPECT_EQ(alert->iMessages, row.answers);
        }
        EXPECT_EQ(app->iLayerAPI->x, row.id == UI::miGameMP ? 0 : -75) << "only the play window resets the ad layer";
    }

    // Id 0 leaves everything; id 1 with a window on top reactivates it and keeps 1.
    Clear();
    Route(UI::miMenu);
    auto menu = app->iWindow;
    menu->prActive(false);
    Route(UI::miNullWindow);
    EXPECT_EQ(app->iWindow, menu);
    EXPECT_FALSE(menu->prActive());
    Route(UI::miLastWindow);
    EXPECT_EQ(app->iWindow, menu);
    EXPECT_TRUE(menu->prActive());
    EXPECT_EQ(app->prMenuItem(), UI::miLastWindow);
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(Router, TheMenuWithoutAPlayerAndThePlayerDeletionRecurse) {
    // Without a player the menu's id becomes the first name entry.
    Clear();
    UI::iGAME->DeletePlayer("ANN");
    ASSERT_EQ(UI::iGAME->prPlayerName(), "");
    Route(UI::miMenu);
    auto* entry = Current<OWEnterName>();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->iCancelShown);
    EXPECT_EQ(app->prMenuItem(), UI::miMenu);

    // Deleting one of two players: the other becomes current and id 1 builds a menu.
    Clear();
    UI::iGAME->prPlayerName("BEA");
    UI::iGAME->prPlayerName("CY");
    Route(UI::miDeletePlayer);
    EXPECT_EQ(UI::iGAME->prPlayerName(), "BEA");
    EXPECT_TRUE(Current<OWMenu>());
    EXPECT_EQ(app->prMenuItem(), 0);

    // Deleting the last one: name entry without a cancel button, next id 1.
    Clear();
    Route(UI::miDeletePlayer);
    EXPECT_EQ(UI::iGAME->prPlayerName(), "");
    entry = Current<OWEnterName>();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->iCancelShown);
    EXPECT_EQ(app->prMenuItem(), UI::miLastWindow);
}

TEST_F(Router, ClearingScoresClearsTheTableOfTheTabLastShown) {
    const int mode = UI::iGAME->prMode();
    auto top = [](const std::shared_ptr<OScoreParams>& aScore) { return aScore ? aScore->iScore : 0u; };
    auto scores = [&] {
        return std::pair{top(UI::iGAME->GetLocalScores(mode, 0)), top(UI::iGAME->GetPersonalScores(mode, 0))};
    };
    for (int tab : {1, 0}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        UI::iGAME->AddScoreInTable(987654);
        ASSERT_EQ(scores(), (std::pair<uint32_t, uint32_t>{987654, 987654}));
        Clear();
        app->iHighScoresTableValue = tab;
        Route(UI::miDeleteScores);
        auto [local, personal] = scores();
        EXPECT_EQ(local == 987654, tab == 1);
        EXPECT_EQ(personal == 987654, tab == 0);
        EXPECT_TRUE(Current<OWMenu>()) << "then id 1, with no window left: a new menu";
        UI::iGAME->ClearLocalScores(mode);
        UI::iGAME->ClearPersonalScores(mode);
    }
}

TEST_F(Router, TheMenuStartsTheOnlineClientByItsState) {
    struct Row {
        int state, errors;
        std::vector<int> seen;  // the states set, in order
        bool init;
        int after;
    } rows[] = {
        {0, 0, {}, true, 1},     // none: Init
        {2, 4, {0}, true, 1},    // connection error, fewer than 5: reset and Init
        {2, 5, {}, false, 2},    // too many errors: left alone
        {13, 0, {7}, false, 7},  // in a game: back in the zone
        {7, 0, {}, false, 7},    // in the zone already
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state) + ", errors " + std::to_string(row.errors));
        auto client = Client();
        client->state = row.state;
        client->errors = row.errors;
        Clear();
        Route(UI::miMenu);
        EXPECT_EQ(client->inits.size(), row.init ? 1u : 0u);
        if (row.init) {
            EXPECT_EQ(client->inits[0], "ANN|" + UI::iGAME->prUniqueCode());
        }
        EXPECT_EQ(client->state, row.after);
    }
    // The fallback menu of id 1 does not start it.
    auto client = Client();
    Clear();
    Route(UI::miLastWindow);
    EXPECT_TRUE(Current<OWMenu>());
    EXPECT_TRUE(client->inits.empty());
}

TEST_F(Router, TheBackKeyByWindow) {
    // The intro and the name entry ignore it.
    for (int id : {UI::miIntro, UI::miEnterNameFirst}) {
        Clear();
        Route(id);
        auto window = app->iWindow;
        int next = app->prMenuItem();
        Back();
        EXPECT_TRUE(window->prVisible()) << id;
        EXPECT_EQ(app->iWindow, window) << id;
        EXPECT_EQ(app->prMenuItem(), next) << id;
    }

    // A confirmation takes its negative answer.
    Clear();
    Route(UI::miDeleteScoresConfirm);
    Settle();
    auto alert = app->iWindow;
    Back();
    EXPECT_FALSE(alert->prVisible());
    EXPECT_EQ(app->prMenuItem(), UI::miHighScores);

    // The active main menu hides and the exit question opens above it.
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    auto menu = app->iWindow;
    Back();
    EXPECT_FALSE(menu->prVisible());
    auto* exit = dynamic_cast<OAlert*>(app->iWindow.get());
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->iParam == UI::OWExitApplicationConfirm);
    EXPECT_EQ(Windows().size(), 2u) << "the hidden menu stays below";
    // Its negative answer: the menu below is dropped and a new one is built.
    ASSERT_TRUE(Settle());
    exit->OnPress(nullptr, (*exit->iButtons)[1]);
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() && app->iWindow != menu; }, 600));
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_FALSE(rt::Runtime::get().exit_requested());

    // An inactive menu (one with a window on top) does not ask.
    app->iWindow->prActive(false);
    Back();
    EXPECT_TRUE(app->iWindow->prVisible());
    EXPECT_TRUE(Current<OWMenu>());

    // The play window: nothing during the goal; in play the menu button is pressed, which
    // asks for the in-game menu over the inactive window.
    Clear();
    auto* game = ToGoal();
    ASSERT_TRUE(game);
    Back();
    EXPECT_TRUE(game->prActive());
    EXPECT_FALSE(game->flag_in_game_menu);
    game->State(OWGame::stPlay);
    Back();
    EXPECT_TRUE(game->flag_in_game_menu);
    EXPECT_FALSE(game->prActive());
    EXPECT_EQ(app->prMenuItem(), UI::miInGameMenu);
}

TEST_F(Router, GoingToTheBackgroundSavesAndOpensMoreGamesOutsideTheQuietWindows) {
    auto background = [&] {
        rt::Runtime::get().deactivate();
        bool opened = OSupportSystem::MoreGamesOpen();
        rt::Runtime::get().activate();
        if (opened) OSupportSystem::hideMoreGames();
        hb->frames(2);
        return opened;
    };
    // The name entry, the intro and the main menu never open it, and each time the game
    // data is saved.
    for (int id : {UI::miIntro, UI::miEnterNameFirst, UI::miMenu}) {
        Clear();
        Route(id);
        UI::iGAME->Write("Tmp", "Score", id);  // changed, not saved
        EXPECT_FALSE(background()) << id;
        EXPECT_EQ(Saved()->Read("Tmp", "Score").as_int(), id);
    }
    // Elsewhere it opens, unless the play window has shown its banner since: that time
    // only the flag is cleared.
    Clear();
    Route(UI::miCommingSoon);
    EXPECT_TRUE(background());
    UI::adMobShowed = true;
    EXPECT_FALSE(background());
    EXPECT_FALSE(UI::adMobShowed);
    EXPECT_TRUE(background());
    // The play window on its results opens none; in play it does (once the flag of its
    // banner is used up), and the level pauses.
    Clear();
    auto* game = ToGoal();
    ASSERT_TRUE(game);
    EXPECT_FALSE(background()) << "the search's banner skips one";
    game->State(OWGame::stShowResults);
    EXPECT_FALSE(background());
    Clear();
    game = ToGoal();
    ASSERT_TRUE(game);
    UI::adMobShowed = false;
    game->State(OWGame::stPlay);
    EXPECT_TRUE(background());
    EXPECT_EQ(game->State(), OWGame::stPause);
}

TEST_F(Router, WhileMoreGamesIsOpenTheKeysAreItsOwn) {
    // The back key closes the more-games window, not the confirmation beneath.
    Clear();
    Route(UI::miDeleteScoresConfirm);
    ASSERT_TRUE(Settle());
    auto alert = app->iWindow;
    OSupportSystem::showMoreGames();
    ASSERT_TRUE(OSupportSystem::MoreGamesOpen());
    hb->frame();
    Back();
    hb->frames(2);
    EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
    EXPECT_EQ(app->iWindow, alert);
    EXPECT_TRUE(alert->prVisible());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(alert->prActive()) << "unlocked, the window is active again";

    // The menu key does not reach the play window beneath.
    Clear();
    auto* game = ToGoal();
    ASSERT_TRUE(game);
    game->State(OWGame::stPlay);
    OSupportSystem::showMoreGames();
    hb->frame();
    hb->key_down(rt::Key::Menu);
    hb->key_up(rt::Key::Menu);
    EXPECT_FALSE(game->flag_in_game_menu);
    EXPECT_EQ(app->prMenuItem(), UI::miMenu);
    OSupportSystem::hideMoreGames();
    hb->frames(2);
    hb->key_down(rt::Key::Menu);
    hb->key_up(rt::Key::Menu);
    EXPECT_TRUE(game->flag_in_game_menu) << "with the window closed, the menu key presses the play window's menu";
}

TEST_F(Router, TheExitSavesTheGameDataFirst) {
    // By its id.
    UI::iGAME->Write("Tmp", "Score", 25);
    Route(UI::miExitApp);
    EXPECT_TRUE(rt::Runtime::get().exit_requested());
    EXPECT_EQ(Saved()->Read("Tmp", "Score").as_int(), 25);
}

TEST_F(Router, HoldingTheBackKeyExitsAfterTheCountdownAndSaves) {
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    app->iWindow->prActive(false);  // no exit question: only the hold counts
    UI::iGAME->Write("Tmp", "Score", 40);
    hb->key_down(rt::Key::Back);
    for (int i = 0; i < 14 * 60 && !rt::Runtime::get().exit_requested(); ++i) {
        hb->frame();
        hb->key_down(rt::Key::Back);  // the platform repeats the key while it is held
    }
    EXPECT_TRUE(rt::Runtime::get().exit_requested());
    EXPECT_GT(hb->now(), 12000);
    EXPECT_EQ(Saved()->Read("Tmp", "Score").as_int(), 40);
}

}  // namespace

namespace {

struct Hold : Router {
    // Key-downs every 100 ms (the platform repeats the key) until aMs after the first.
    void HoldFor(int aMs) {
        for (int t = 100; t <= aMs; t += 100) {
            hb->run_for(100);
            hb->key_down(rt::Key::Back);
        }
    }
};

TEST_F(Hold, TheCountdownOpensAfterThreeSecondsAndReleasingItReturnsToTheCoveredWindow) {
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    auto menu = app->iWindow;
    menu->prActive(false);  // a window above it: the first key-down asks nothing
    hb->advance_clock(std::ceil(hb->now()) - hb->now());
    hb->key_down(rt::Key::Back);
    HoldFor(3000);
    EXPECT_FALSE(Current<OWCloseApp>()) << "3000 ms is not more than 3000 ms";
    HoldFor(100);
    auto* countdown = Current<OWCloseApp>();
    ASSERT_TRUE(countdown);
    EXPECT_EQ(app->prMenuItem(), UI::miLastWindow);
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_FALSE(menu->prActive());
    // Released 5.5 s after it opened, at 4: the countdown goes, the menu is active again.
    HoldFor(5500);
    EXPECT_EQ(countdown->iCount->prValue(), 4);
    hb->key_up(rt::Key::Back);
    ASSERT_TRUE(RunUntil([&] { return app->iWindow == menu; }, 60));
    EXPECT_TRUE(menu->prActive());
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_FALSE(rt::Runtime::get().exit_requested());
    // A new hold starts from nothing.
    hb->key_down(rt::Key::Back);
    HoldFor(2000);
    EXPECT_FALSE(Current<OWCloseApp>());
    hb->key_up(rt::Key::Back);
}

TEST_F(Hold, TheApplicationExitsNineSecondsAfterTheCountdownOpened) {
    Clear();
    Route(UI::miOptions);
    hb->frames(25);
    hb->advance_clock(std::ceil(hb->now()) - hb->now());
    hb->key_down(rt::Key::Back);  // closes the options: a new main menu opens
    HoldFor(3100);
    ASSERT_TRUE(Current<OWCloseApp>());
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(dynamic_cast<OWMenu*>(Windows()[0].get())) << "over the new main menu";
    HoldFor(9000);
    EXPECT_FALSE(rt::Runtime::get().exit_requested());
    HoldFor(100);
    EXPECT_TRUE(rt::Runtime::get().exit_requested());
}

// A hold that begins in the play window, whatever its state, or in the in-game menu over
// it, never opens the countdown, not even once the press has opened the in-game menu.
TEST_F(Hold, HoldingTheBackKeyInPlayNeverOpensTheCountdown) {
    struct Case {
        const char* name;
        std::function<void(OWGame&)> setUp;
        bool menuOpens;  // the press asks for the in-game menu
    };
    const Case cases[] = {
        {"the goal", [](OWGame&) {}, false},  // the first key-down does nothing there
        {"play", [](OWGame& g) { g.State(OWGame::stPlay); }, true},
        {"pause",
         [](OWGame& g) {
             g.State(OWGame::stPlay);
             g.iPause->Checked(false);
             g.OnPress(nullptr, rt::Value(g.iPause));
             ASSERT_EQ(g.State(), OWGame::stPause);
         },
         false},
        {"the in-game menu",
         [this](OWGame& g) {
             g.State(OWGame::stPlay);
             g.OnPress(nullptr, rt::Value(g.iMenu));
             ASSERT_TRUE(RunUntil([&] { return Current<OWInGameMenu>() != nullptr; }, 60));
         },
         false},  // the press resumes the level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        auto* game = ToGoal();
        ASSERT_TRUE(game);
        c.setUp(*game);
        hb->frame();
        hb->key_down(rt::Key::Back);
        bool countdown = false;
        for (int t = 0; t < 13000; t += 500) {
            HoldFor(500);
            countdown = countdown || Current<OWCloseApp>() || app->prMenuItem() == UI::miCloseApp;
        }
        EXPECT_FALSE(countdown);
        EXPECT_FALSE(rt::Runtime::get().exit_requested());
        if (c.menuOpens)
            EXPECT_TRUE(Current<OWInGameMenu>());
        else
            EXPECT_EQ(app->iWindow.get(), game);
        hb->key_up(rt::Key::Back);
    }
}

// Released before the exit, a held key leads on from the window the countdown covered as a
// short press would have: the intro to the name entry or to the main menu with the online
// client started, the name entry to the main menu.
TEST_F(Hold, AfterTheCountdownTheCoveredWindowLeadsOnAsBefore) {
    auto client = Client();
    auto holdThenRelease = [&](int aMs) {
        hb->key_down(rt::Key::Back);
        HoldFor(3100);
        ASSERT_TRUE(Current<OWCloseApp>());
        HoldFor(aMs - 3100);
        hb->key_up(rt::Key::Back);
    };
    // Released while the intro still shows, and after it has ended beneath the countdown.
    for (bool player : {true, false}) {
        for (int releaseAt : {4000, 8000}) {
            SCOPED_TRACE(std::string(player ? "a player, " : "no player, ") + std::to_string(releaseAt));
            Clear();
            UI::iGAME->prPlayerName(player ? "ANN" : "");
            client->inits.clear();
            client->state = 0;
            Route(UI::miIntro);
            holdThenRelease(releaseAt);
            ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() || Current<OWEnterName>(); }, 900));
            if (player) {
                EXPECT_TRUE(Current<OWMenu>());
                EXPECT_EQ(client->inits.size(), 1u) << "the online client is started";
            } else {
                auto* entry = Current<OWEnterName>();
                ASSERT_TRUE(entry);
                EXPECT_FALSE(entry->iCancelShown);
            }
        }
    }
    // The first name entry.
    Clear();
    client->inits.clear();
    client->state = 0;
    Route(UI::miEnterNameFirst);
    ASSERT_TRUE(Settle());
    auto entry = app->iWindow;
    holdThenRelease(4000);
    ASSERT_TRUE(RunUntil([&] { return app->iWindow == entry && entry->prActive(); }, 60));
    auto* name = Current<OWEnterName>();
    name->prName("BOB");
    name->OnPress(nullptr, rt::Value(name->iAccept));
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 120));
    EXPECT_EQ(UI::iGAME->prPlayerName(), "BOB");
    EXPECT_EQ(client->inits.size(), 1u);
}

// A key that went down as the back key comes up as one after the name entry's field took
// the focus: the hold ends, and a later tap in the main menu asks the exit question.
TEST_F(Hold, AHoldThatEndsInTheNameFieldEndsTheHold) {
    Clear();
    Route(UI::miIntro);
    hb->key_down(rt::Key::Escape);
    Clear();
    Route(UI::miEnterNameFirst);
    ASSERT_TRUE(Settle());
    hb->frame();  // the field takes the focus
    hb->key_up(rt::Key::Escape);
    EXPECT_FALSE(app->iKeyBackDown);
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    hb->run_for(4000);
    hb->key_down(rt::Key::Escape);
    hb->key_up(rt::Key::Escape);
    auto* exit = Current<OAlert>();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->iParam == UI::OWExitApplicationConfirm);
}

// A long press on the more-games window closes it and is one press: the repeats do not ask
// the exit question of the main menu beneath; held on, the countdown opens more than 3 s
// after the key went down.
TEST_F(Hold, ALongPressOnMoreGamesOnlyClosesIt) {
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    auto menu = app->iWindow;
    OSupportSystem::showMoreGames();
    ASSERT_TRUE(OSupportSystem::MoreGamesOpen());
    hb->frame();
    hb->advance_clock(std::ceil(hb->now()) - hb->now());
    hb->key_down(rt::Key::Back);
    HoldFor(1000);
    EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
    EXPECT_EQ(app->iWindow, menu);
    EXPECT_TRUE(menu->prVisible());
    EXPECT_TRUE(menu->prActive());
    HoldFor(2000);
    EXPECT_FALSE(Current<OWCloseApp>());
    HoldFor(100);
    EXPECT_TRUE(Current<OWCloseApp>());
    hb->key_up(rt::Key::Back);
    ASSERT_TRUE(RunUntil([&] { return app->iWindow == menu; }, 60));
    EXPECT_TRUE(menu->prActive());
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(Router, TheBackKeyInTheScreensAroundPlay) {
    // Options from the main menu: closed, and a new main menu opens; nothing is stored.
    const double volume = UI::iGAME->prSoundVolume();
    Clear();
    Route(UI::miOptions);
    auto* options = Current<OWOptions>();
    ASSERT_TRUE(options);
    options->OnPress(nullptr, options->iSound->iDown);
    Back();
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 60));
    EXPECT_EQ(UI::iGAME->prSoundVolume(), volume);
    EXPECT_EQ(Windows().size(), 1u) << "the options and their book copy are gone";

    // The in-game menu over the play window: the back key resumes like Resume.
    Clear();
    Route(UI::miGameMP);
    auto game = app->iWindow;
    game->prActive(false);
    Route(UI::miInGameMenu);
    auto* menu = Current<OWInGameMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(OWInGameMenu::PRESS_BTN, OWInGameMenu::BTN_NONE);
    // Options from it, closed with the back key: the in-game menu is active again.
    menu->OnPress(nullptr, rt::NodePtr(menu->btnOptions));
    ASSERT_TRUE(RunUntil([&] { return Current<OWOptions>() != nullptr; }, 60));
    Back();
    ASSERT_TRUE(RunUntil([&] { return Current<OWInGameMenu>() == menu; }, 60));
    EXPECT_TRUE(menu->prActive());
    EXPECT_EQ(OWInGameMenu::PRESS_BTN, OWInGameMenu::BTN_OPTIONS);
    Back();
    EXPECT_EQ(OWInGameMenu::PRESS_BTN, OWInGameMenu::BTN_RESUME);
    EXPECT_FALSE(menu->visible()) << "hidden at once";
    ASSERT_TRUE(RunUntil([&] { return app->iWindow == game; }, 60));
    EXPECT_TRUE(game->prActive());

    // The language window: the router closes it like Cancel; the ad layer is back.
    Clear();
    Route(UI::miLanguage);
    EXPECT_FALSE(app->iLayerAPI->visible());
    Back();
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 60));
    EXPECT_TRUE(app->iLayerAPI->visible());

    // The high scores keep the page shown last for the clearing.
    Clear();
    Route(UI::miHighScores);
    auto* scores = Current<OWHighScores>();
    ASSERT_TRUE(scores);
    scores->iType->OnPress(nullptr, scores->iType->iDown);
    Back();
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 120));
    EXPECT_EQ(app->iHighScoresTableValue, 1);
}

TEST_F(Router, AChangeOfLanguageClosesEveryWindowAndTheMainMenuOpensInIt) {
    UI::RegisterLayoutSet("UI_DE", &UI_EN::Evaluate);  // a German set for the test
    struct Case {
        const char* way;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"language window",
         [&] {
             Route(UI::miOptions);
             auto* options = Current<OWOptions>();
             ASSERT_TRUE(options);
             options->OnPress(nullptr, rt::NodePtr(options->iLanguageChange));
             ASSERT_TRUE(RunUntil([&] { return Current<OWLanguage>() != nullptr; }, 60));
             auto* language = Current<OWLanguage>();
             EXPECT_EQ(OGBitmapFactory::Book2()->parent(), app->iLayerWindow.get());
             language->iListBox->SetCurrentElement("Deutsch");
             language->OnPress(nullptr, rt::NodePtr(language->btnChange));
         }},
        {"player choice",
         [&] {
             UI::iGAME->prPlayerName("BEA");
             UI::iGAME->prLang("de");
             UI::iGAME->prPlayerName("ANN");
             Route(UI::miChoosePlayer);
             auto* choose = Current<OWChoosePlayer>();
             ASSERT_TRUE(choose);
             choose->iListBox->SetCurrentElement("BEA");
             choose->OnPress(nullptr, rt::NodePtr(choose->iListBox));
             choose->OnPress(nullptr, rt::NodePtr(choose->iAccept));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        SConfig::language = "en";
        UI::ReInit();
        Clear();
        c.change();
        ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 120));
        EXPECT_EQ(SConfig::language, "de");
        EXPECT_EQ(SStrings::getString("strOptions"), "Optionen");
        EXPECT_EQ(Windows().size(), 1u) << "every window closed, a new main menu";
        EXPECT_NE(OGBitmapFactory::Book2()->parent(), app->iLayerWindow.get());
        EXPECT_NE(OGBitmapFactory::Book3()->parent(), app->iLayerWindow.get());
        EXPECT_TRUE(app->iLayerAPI->visible());
    }
}

}  // namespace
