// The play window on the real router with a stand-in online client: the reply rule of the
// record request, the opponent search on the virtual clock, the hand-over and the booking
// at the end of a level, the opponent bonus, the end-of-level wait, pause, the menu button
// and the return from the window on top.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/GAME/OGame.h"
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/UTILS/OLOpponentPlay.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "MAIN/WINDOWS/OWInfoPanel.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "MAIN/WINDOWS/OWResults.h"
#include "OCGame.h"
#include "UI.h"
#include "game/ShellFixture.h"
#include "runtime/Key.h"

namespace {

using shell_test::FakeClient;

// Base of the window tests below: it starts the shell on a 1920 x 1080 stage and drives the play
// window through the fake client. Only Open sets game, a plain pointer that does not keep the
// window alive, so after Clear() a test calls Open or ToPlay again before it reads game.
struct GameWindow : shell_test::Started {
    std::shared_ptr<FakeClient> client;
    OWGame* game = nullptr;

    GameWindow() : Started(1920, 1080) {
        client = Client();
        Clear();
    }

    // The online choice is made before the route, so that it already stands when the play window
    // starts its search.
    OWGame* Open(bool aOnline) {
        Online(aOnline);
        Route(UI::miGameMP);
        game = PastInstructions();
        return game;
    }
    // Frames until the window's state is aState; the virtual milliseconds that took, or -1.
    double UntilState(int aState, int aFrames = 1200) {
        // The state is read before each frame, so a state already reached gives 0, and the callers
        // test for >= 0 rather than > 0. A state entered and left within a single frame goes
        // unnoticed. At 60 frames a second the default limit of 1200 frames is 20 virtual seconds.
        double t0 = hb->now();
        for (int i = 0; i < aFrames; ++i) {
            if (game->State() == aState) return hb->now() - t0;
            hb->frame();
        }
        // The loop ends after a frame it has not looked at, so the state is read once more before
        // giving up with -1.
        return game->State() == aState ? hb->now() - t0 : -1;
    }
    // A press in the middle of the field's square.
    void PressField() {
        rt::Rect r = game->iGame->Field()->getMaskRect();
        hb->click(r.x + r.width / 2, r.y + r.height / 2);
    }
    // A press at a point of the window's design area (0 to 1 across, the middle height).
    void PressWindow(double aAcross = 0.5) {
        // The design area is 800 wide and the point lies at height 300, both times the scale. The
        // default 0.5 gives (400, 300); 0.97 gives (776, 300), which the pause test uses as a
        // point beside the field.
        rt::Point p = game->local_to_global({800 * OGlobal::Scale * aAcross, 300 * OGlobal::Scale});
        hb->click(p.x, p.y);
    }
    // Offline to the goal, then a press on the picture.
    void ToPlay() {
        // An ASSERT returns from the function it stands in, which must therefore return void. A
        // failure in here ends this helper alone, and the calling test runs on.
        Open(false);
        ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
        PressField();
        ASSERT_EQ(game->State(), OWGame::stPlay);
    }
    void FindAll() {
        // Calls the field's click handler once for each entry of iLevelData[2], with no pointer
        // involved. The tests run a frame afterwards before they expect stLevelComplete.
        auto field = game->iGame->Field();
        for (size_t i = 0; i < game->iLevelData[2].size(); ++i) field->OnClickToIndex(static_cast<int>(i));
    }
    // Picks the turns whose first element is aCode, such as "rdl" for the record request or "wrl"
    // for the record upload. The code stays at index 0, so the arguments start at 1.
    std::vector<rt::Value> Sent(const std::string& aCode) const {
        std::vector<rt::Value> out;
        for (auto& t : client->turns)
            if (t[0].as_text() == aCode) out.push_back(t);
        return out;
    }
    static int Tmp(const char* aName) { return UI::iGAME->Read(OGame::catTmp, aName).as_int(); }
    // A new object rather than UI::iGAME, so that the tests compare what was saved and not what
    // the running game holds in memory.
    static std::shared_ptr<OCGame> Saved() { return rt::Create<OCGame>(); }
};

TEST(OpponentReply, OnlyANameAndARecordMakeAGhost) {
    struct Case {
        const char* reply;
        const char* name;  // null: no ghost
    };
    // A ghost needs exactly two non-empty parts around one comma. "none" is refused as a pair but
    // accepted as a name with a real record, while a name of "***" is refused even with one. Angle
    // brackets are dropped from the name, and a long name is shortened, here to the 11 characters
    // of "A VERY LONG".
    const Case cases[] = {
        {"none,none", nullptr},
        {",rec", nullptr},
        {"name,", nullptr},
        {"a,b,c", nullptr},
        {"ERROR", nullptr},
        {"", nullptr},
        {"***,AAAB", nullptr},
        {"name,REC", "name"},
        {"none,AAAB", "none"},
        {"<ANN>,AAAB", "ANN"},
        {"A VERY LONG NAME,AAAB", "A VERY LONG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto ghost = OWGame::ParseOpponent(c.reply);
        // Checked before the name is read, because an empty optional must not be dereferenced. A
        // wrong case ends the whole test, so the cases after it are not tried.
        ASSERT_EQ(ghost.has_value(), c.name != nullptr);
        if (ghost) {
            EXPECT_EQ(ghost->name, c.name);
        }
    }
    EXPECT_EQ(OWGame::ParseOpponent("name,REC")->record, "REC");
}

TEST_F(GameWindow, OfflineTheSearchLastsOneStepAndAsksNothing) {
    EXPECT_EQ(app->iLayerAPI->x, 0);
    Open(false);
    ASSERT_GE(UntilState(OWGame::stStart), 0);
    EXPECT_EQ(app->iLayerAPI->x, -OWGame::kAdShift) << "the ad layer stands aside until the goal";
    EXPECT_TRUE(client->inits.empty());
    EXPECT_TRUE(client->turns.empty());
    EXPECT_EQ(game->iInfoP->State(), OWInfoPanel::stConnect);
    // Levels count from 0 inside and from 1 on the screen: level 0 shows as 1 in the counter and
    // in the banner text, which the window writes into the UI table.
    EXPECT_EQ(game->iLevelCounter->prValue(), 1);
    EXPECT_EQ(UI::OWGameNewLevelWithNoOpponent[0][4].as_text(), "Level  1");
    double banner = UntilState(OWGame::stShowGoal);
    EXPECT_GT(banner, OWGame::kLevelBannerMs);
    // The 40 ms allow for a little over two frames, as a state change is seen only at a frame's
    // end.
    EXPECT_LT(banner, OWGame::kLevelBannerMs + 40);
    EXPECT_EQ(app->iLayerAPI->x, 0);
    EXPECT_FALSE(game->iMultiPlayer);
    EXPECT_FALSE(game->iGameMP);

    // A client still online from before: the online cycle instead of the hint.
    Clear();
    // With the client at 7 the search takes the online way even though Open is told offline, which
    // shows in the panel state below.
    client->state = 7;
    Open(false);
    ASSERT_GE(UntilState(OWGame::stStart), 0);
    EXPECT_EQ(game->iInfoP->State(), OWInfoPanel::stUserNotFound);
}

TEST_F(GameWindow, OnlineAt3sTheRequestGoesOutAfter5sAndAReplyAt6sIsTakenAtTheNextBlinkEnd) {
    Open(true);
    ASSERT_GE(UntilState(OWGame::stConnection), 0);
    ASSERT_EQ(client->inits.size(), 1u);
    EXPECT_EQ(client->inits[0], "ANN|" + UI::iGAME->prUniqueCode());
    EXPECT_EQ(game->State(), OWGame::stConnection);
    hb->run_for(3000);
    client->state = 7;
    // Being online at 3 s does not send the request early. The wait goes on until the search
    // itself has lasted TIME_WAIT_OPPONENT, so the 3000 ms already run are added to the rest,
    // about 2000 ms. The upper bound leaves three frames.
    double asked = 3000 + UntilState(OWGame::stLoadLevel);
    EXPECT_GT(asked, OWGame::TIME_WAIT_OPPONENT);
    EXPECT_LT(asked, OWGame::TIME_WAIT_OPPONENT + 50);
    auto rdl = Sent("rdl");
    ASSERT_EQ(rdl.size(), 1u);
    EXPECT_EQ(rdl[0][1].as_int(), 0);
    EXPECT_EQ(rdl[0][2].as_int(), 0);
    EXPECT_EQ(rdl[0][3].as_text(), "ANN");
    hb->run_for(1000);
    client->queue = {"GHOST,4TAAFAAAB"};
    double taken = UntilState(OWGame::stStart);
    EXPECT_GE(taken, 0);
    // A blink is 81 frames, or 1350 ms at 60 frames a second. The reply is looked for only at a
    // blink's end, so it can lie in the queue for up to that long.
    EXPECT_LT(taken, 81 * 1000.0 / 60) << "at most one blink";
    EXPECT_TRUE(game->iMultiPlayer);
    EXPECT_EQ(game->iNameO, "GHOST");
    EXPECT_EQ(game->iInfoP->State(), OWInfoPanel::stOpponent);
    EXPECT_EQ(UI::OWGameNewLevel[2][4].as_text(), "GHOST");
    EXPECT_EQ(client->queue.size(), 1u) << "the reply stays queued";

    // The ghost's board and replay come with the goal, and the replay runs at once.
    ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
    ASSERT_TRUE(game->iGameMP);
    EXPECT_TRUE(game->iScoreCounterO->prVisible());
    // No press is made here, so the window is still showing the goal while the ghost's score
    // rises.
    hb->run_for(1300);
    EXPECT_EQ(game->iScoreCounterO->prValue(), 100) << "the ghost plays during the goal";
}

TEST_F(GameWindow, AClientThatNeverComesOnlineEndsTheSearchAtTheFirstBlinkEndAfter7s) {
    Open(true);
    double given = UntilState(OWGame::stStart);
    EXPECT_GT(given, OWGame::TIME_WAIT_CONNECTION);
    // The time limit too is acted on only at a blink's end, so the search may last up to 1350 ms
    // longer than TIME_WAIT_CONNECTION.
    EXPECT_LT(given, OWGame::TIME_WAIT_CONNECTION + 81 * 1000.0 / 60);
    EXPECT_TRUE(Sent("rdl").empty());
    EXPECT_FALSE(game->iMultiPlayer);

    // A client already counting players is not restarted.
    Clear();
    // The first half has already started the client once; without clearing that entry the check
    // for no restart would fail.
    client->inits.clear();
    client->state = 1;
    Open(true);
    ASSERT_GE(UntilState(OWGame::stConnection), 0);
    EXPECT_TRUE(client->inits.empty());
}

TEST_F(GameWindow, NoReplyWithin10sOfTheSearchGivesALevelWithoutAGhost) {
    Open(true);
    ASSERT_GE(UntilState(OWGame::stConnection), 0);
    client->state = 7;
    ASSERT_GE(UntilState(OWGame::stLoadLevel), 0);
    double waited = UntilState(OWGame::stStart);
    // The limit counts from the start of the search, but waited counts from the request, so the
    // time before the request is added. The request is noticed some frames late, hence the 100 ms:
    // sent at 5020 and given up at 10000, it gives 4980 + 5000 = 9980. A search that never ends
    // gives -1 and fails here as well.
    EXPECT_GT(waited + OWGame::TIME_WAIT_OPPONENT, OWGame::kRecordWaitMs - 100);
    EXPECT_FALSE(game->iMultiPlayer);
    EXPECT_EQ(game->iInfoP->State(), OWInfoPanel::stUserNotFound);
}

TEST_F(GameWindow, ACompletedLevelHandsOverItsScoreAndTimeBonusAndBooksThemWithTheNextLevel) {
    ToPlay();
    // A fixed clock makes the bonus known: 10 points for each unit left, so 37 gives 370. The
    // frame after the finds lets the window notice that the level is complete.
    game->iGame->iTimeGame = 37;
    FindAll();
    hb->frame();
    ASSERT_EQ(game->State(), OWGame::stLevelComplete);
    int found = 100 * static_cast<int>(game->iLevelData[2].size());
    EXPECT_EQ(Tmp("Score"), found);
    EXPECT_EQ(Tmp("TimeBonus"), 370);
    EXPECT_EQ(Tmp("Bonus"), 0);
    EXPECT_EQ(Tmp("Result"), found + 370);
    EXPECT_EQ(UI::OWResults[6][6].as_text(), "Next Level");
    auto wrl = Sent("wrl");
    ASSERT_EQ(wrl.size(), 1u);
    EXPECT_EQ(wrl[0][3].as_text(), "ANN");
    std::string record = wrl[0][4].as_text();
    // The record takes five characters for each find and four for the ending, whose last one is B
    // for a completed level and C for a lost one.
    EXPECT_EQ(record.size(), 5 * game->iLevelData[2].size() + 4);
    EXPECT_EQ(record.substr(record.size() - 1), "B");
    // Booked in the step that advanced the player: the save holds both.
    EXPECT_EQ(UI::iGAME->prLevel(), 1);
    auto saved = Saved();
    EXPECT_EQ(saved->prLevel(), 1);
    EXPECT_EQ(static_cast<int>(saved->prScore()), found + 370);

    // The shown score counts the bonus up, 10 every 6 game frames, until the clock reads 0.
    hb->frames(60);
    // 60 frames are 10 steps of 10 points, so 100 of the 370 are shown. The next 222 frames are
    // more than the 27 steps left need, which also proves that the count stops at the total.
    EXPECT_EQ(game->iScoreCounter->prValue(), found + 100);
    hb->frames(37 * 6);
    EXPECT_EQ(game->iScoreCounter->prValue(), found + 370);
    EXPECT_EQ(game->iGame->iTimeGame, 0);
}

TEST_F(GameWindow, TimeUpWithoutAFindUploadsNothingButStillAdvances) {
    ToPlay();
    // Setting the clock to 0 by hand ends the level without waiting for it to run down.
    game->iGame->iTimeGame = 0;
    hb->frames(2);
    ASSERT_EQ(game->State(), OWGame::stLevelNotComplete);
    EXPECT_EQ(Tmp("Score"), 0);
    EXPECT_EQ(Tmp("TimeBonus"), 0);
    EXPECT_EQ(Tmp("Result"), 0);
    EXPECT_TRUE(Sent("wrl").empty());
    EXPECT_EQ(Saved()->prLevel(), 1);

    // With a find, the record goes up and ends in the failed event.
    Clear();
    client->turns.clear();
    ToPlay();
    game->iGame->Field()->OnClickToIndex(0);
    game->iGame->iTimeGame = 0;
    hb->frames(3);
    ASSERT_EQ(game->State(), OWGame::stLevelNotComplete);
    EXPECT_EQ(Tmp("Result"), 100);
    auto wrl = Sent("wrl");
    ASSERT_EQ(wrl.size(), 1u);
    EXPECT_EQ(wrl[0][1].as_int(), 1) << "the level played, picture 2";
    // One find and the ending: 5 + 4 = 9 characters, so the last one is at index 8.
    EXPECT_EQ(wrl[0][4].as_text().size(), 9u);
    EXPECT_EQ(wrl[0][4].as_text().substr(8), "C");
    // Both lost levels moved the player on, from 0 to 2, while only the second one's single find
    // added to the score.
    EXPECT_EQ(Saved()->prLevel(), 2);
    EXPECT_EQ(static_cast<int>(Saved()->prScore()), 100);
}

TEST_F(GameWindow, TheOpponentBonusIsTheGhostsScoreUnlessItCompletedFirst) {
    struct Case {
        const char* what;
        const char* record;
        int bonus;
        int panel;  // the info panel's state when the player completes
    };
    // The bonus is what the ghost has scored when the player completes. Two finds and a failed
    // ending give 200, and one find so far gives 100. A ghost that completed first gives 0,
    // although it scored too.
    const Case cases[] = {
        {"the ghost completed first",
         "AAAAA"
         "AAAAB"
         "AAAB",
         0, OWInfoPanel::stCompleteLevel},
        {"the ghost failed",
         "AAAAA"
         "AAAAB"
         "AAAC",
         200, OWInfoPanel::stFailedLevel},
        {"the ghost plays on",
         "AAAAA"
         "999AB",
         100, OWInfoPanel::stOpponent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        client->turns.clear();
        // A reply stays queued after it is taken, so the last case's ghost would turn up again.
        // The state goes back to 0 for a similar reason: left at 7, the client would count as
        // online from the start.
        client->queue.clear();
        client->state = 0;
        Open(true);
        ASSERT_GE(UntilState(OWGame::stConnection), 0);
        client->state = 7;
        ASSERT_GE(UntilState(OWGame::stLoadLevel), 0);
        client->queue = {std::string("RIVAL,") + c.record};
        ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
        ASSERT_TRUE(game->iMultiPlayer);
        PressField();
        // Gives the ghost time to make its early finds and, in the first two cases, to reach its
        // ending before the player completes.
        hb->run_for(500);
        FindAll();
        hb->frame();
        ASSERT_EQ(game->State(), OWGame::stLevelComplete);
        EXPECT_EQ(Tmp("Bonus"), c.bonus);
        EXPECT_EQ(game->iInfoP->State(), c.panel);
        EXPECT_EQ(game->iScoreCounterO->prVisible(), c.panel == OWInfoPanel::stOpponent);
    }
}

TEST_F(GameWindow, AnyKeyOrClickEndsTheWaitOnceAndTheNextLevelFollows) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "a key" : "a click");
        Clear();
        ToPlay();
        FindAll();
        hb->frame();
        ASSERT_EQ(game->State(), OWGame::stLevelComplete);
        ASSERT_TRUE(game->iAllSpr);
        if (key) {
            // Back serves as the key: during this wait it ends the wait like a click does and
            // opens no menu. Down and up together must move the window on by one state only.
            hb->key_down(rt::Key::Back);
            hb->key_up(rt::Key::Back);
        } else {
            PressWindow();
        }
        EXPECT_EQ(game->State(), OWGame::stGameFieldHide);
        EXPECT_FALSE(game->iAllSpr);
        hb->frame();
        EXPECT_EQ(game->State(), OWGame::stShowResults);
        EXPECT_FALSE(game->iGame) << "the level's objects are gone at the results";
        EXPECT_FALSE(game->iGTimer);
        EXPECT_FALSE(game->iDigitsPanel);
        EXPECT_FALSE(game->iInfoGame);
        // iInfo also holds the pause banner at other times, so its type is checked and not just
        // its presence.
        EXPECT_TRUE(dynamic_cast<OWResults*>(game->iInfo.get()));
        ASSERT_TRUE(CloseResults(game));
        ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
        EXPECT_EQ(game->iLevelVal, UI::iGAME->prLevel());
        EXPECT_EQ(game->iLevelCounter->prValue(), game->iLevelVal + 1);
    }
}

TEST_F(GameWindow, AfterALevelLostZoomedTheNextStartsUnzoomed) {
    ToPlay();
    // A tapped check box toggles first and then reports to its parent, and setting its state
    // reports nothing. Both steps are therefore done by hand here, and likewise for the pause box
    // below.
    game->iLoop->Checked(false);
    game->OnPress(nullptr, rt::Value(game->iLoop));
    ASSERT_TRUE(game->iGame->Field()->_zoom);
    game->iGame->iTimeGame = 0;
    hb->frames(2);
    PressWindow();
    ASSERT_TRUE(CloseResults(game));
    ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
    EXPECT_FALSE(game->iGame->Field()->_zoom);
    EXPECT_TRUE(game->iLoop->Checked());
}

TEST_F(GameWindow, AMissShowsTheRedClockForASecond) {
    ToPlay();
    game->iGame->Miss({200, 200});
    EXPECT_TRUE(game->iGTimer->FonVisible());
    hb->run_for(900);
    EXPECT_TRUE(game->iGTimer->FonVisible());
    hb->run_for(200);
    EXPECT_FALSE(game->iGTimer->FonVisible());
}

TEST_F(GameWindow, ThePauseBoxAndGoingToTheBackground) {
    ToPlay();
    int clock = game->iGame->iTimeGame;
    game->iPause->Checked(false);
    game->OnPress(nullptr, rt::Value(game->iPause));
    ASSERT_EQ(game->State(), OWGame::stPause);
    EXPECT_TRUE(game->iInfo) << "the pause banner";
    EXPECT_FALSE(game->iGame->Field()->visible());
    hb->run_for(3000);
    EXPECT_EQ(game->iGame->iTimeGame, clock) << "the clock stands still";
    // The pause ends only with a press inside the field's square. That square can still be asked
    // for and pressed while the field itself is hidden.
    PressWindow(0.97);
    EXPECT_EQ(game->State(), OWGame::stPause) << "a press outside the field changes nothing";
    PressField();
    EXPECT_EQ(game->State(), OWGame::stPlay);
    EXPECT_FALSE(game->iInfo);
    EXPECT_TRUE(game->iPause->Checked());
    EXPECT_TRUE(game->iGame->Field()->visible());
    PressField();
    EXPECT_EQ(game->State(), OWGame::stPlay) << "the stage listener went with the pause";

    UI::adMobShowed = true;  // no more-games window over the test
    // Going to the background pauses the level and unchecks the box as a tap would. Coming back
    // does not resume it; the player has to.
    rt::Runtime::get().deactivate();
    rt::Runtime::get().activate();
    EXPECT_EQ(game->State(), OWGame::stPause);
    EXPECT_TRUE(game->iInfo);
    EXPECT_FALSE(game->iPause->Checked());
    game->iPause->Checked(true);
    game->OnPress(nullptr, rt::Value(game->iPause));
    EXPECT_EQ(game->State(), OWGame::stPlay);
}

// The window the router opens over the play window for the menu button, closed by the
// player's resume (its default choice).
struct MenuOnTop : GameWindow {
    OWInGameMenu* Menu() {
        // Waits until the menu is the current window and its animation has ended, so that the
        // choice is not pressed on a moving window. It gives null if that takes too long, so
        // callers test the result.
        if (!RunUntil([&] { return Current<OWInGameMenu>() && !app->iWindow->prAnimation(); }, 60)) return nullptr;
        return Current<OWInGameMenu>();
    }
    void Choose(const std::shared_ptr<OMButton>& aButton) {
        Centre(aButton);
        // Waits for the play window to be on top again, so this suits only choices that return to
        // it. The main menu test presses its button itself.
        ASSERT_TRUE(RunUntil([&] { return app->iWindow.get() == game; }, 600));
    }
    void Resume() {
        auto* menu = Menu();
        ASSERT_TRUE(menu);
        Choose(menu->btnResume);
        EXPECT_TRUE(game->prActive());
    }
};

TEST_F(MenuOnTop, BackDuringTheResultsThenResumeShowsThemAsTheyWere) {
    ToPlay();
    FindAll();
    hb->frame();
    PressWindow();
    ASSERT_GE(UntilState(OWGame::stShowResults), 0);
    // Held so that the check after the resume can compare the objects: the same results must come
    // back, not a new set built in their place.
    auto results = game->iInfo;
    hb->run_for(3000);
    Back();
    EXPECT_FALSE(results->visible()) << "the results disappear under the menu";
    ASSERT_TRUE(Menu());
    hb->run_for(1000);
    EXPECT_EQ(game->State(), OWGame::stShowResults) << "no next level while the menu is open";
    Resume();
    EXPECT_EQ(game->iInfo, results);
    EXPECT_TRUE(results->visible());
    EXPECT_FALSE(game->iGame) << "no rebuild of the freed level";
    hb->frames(10);
    EXPECT_EQ(game->State(), OWGame::stShowResults);
    ASSERT_TRUE(CloseResults(game));
    EXPECT_GE(UntilState(OWGame::stShowGoal), 0);
}

TEST_F(MenuOnTop, TheMainMenuChoiceLeavesAndTheAbandonedLevelIsPlayedAgain) {
    ToPlay();
    int level = UI::iGAME->prLevel();
    game->OnPress(nullptr, rt::Value(game->iMenu));
    auto* menu = Menu();
    ASSERT_TRUE(menu);
    Centre(menu->btnMainMenu);
    ASSERT_TRUE(RunUntil([&] { return Current<OWMenu>() != nullptr; }, 600));
    EXPECT_EQ(Windows().size(), 1u) << "the play window is gone";
    // Only the end of a level moves the player on, so leaving in the middle keeps the number and
    // the same level comes up next.
    EXPECT_EQ(UI::iGAME->prLevel(), level);
    EXPECT_FALSE(OGBitmapFactory::PlayBook()->prVisible());
}

TEST_F(MenuOnTop, MenuDuringPlayThenResume) {
    ToPlay();
    int clock = game->iGame->iTimeGame;
    // The menu button pauses the level too, but without the banner and with the window made
    // inactive. Resuming must undo both the state and flag_in_game_menu.
    game->OnPress(nullptr, rt::Value(game->iMenu));
    EXPECT_EQ(game->State(), OWGame::stPause);
    EXPECT_FALSE(game->iInfo) << "no pause banner under the menu";
    EXPECT_FALSE(game->prActive());
    hb->run_for(2000);
    Resume();
    EXPECT_EQ(game->State(), OWGame::stPlay);
    EXPECT_FALSE(game->flag_in_game_menu);
    EXPECT_FALSE(game->iInfo);
    EXPECT_EQ(game->iGame->iTimeGame, clock) << "the clock did not run under the menu";
}

TEST_F(MenuOnTop, PauseThenMenuThenResumeRunsTheLevel) {
    ToPlay();
    game->iPause->Checked(false);
    game->OnPress(nullptr, rt::Value(game->iPause));
    ASSERT_EQ(game->State(), OWGame::stPause);
    // The menu takes over a pause already made: the state stays stPause while the banner and
    // flag_pause go. One resume therefore leads straight to play, with the box checked and the
    // field shown again.
    game->OnPress(nullptr, rt::Value(game->iMenu));
    EXPECT_EQ(game->State(), OWGame::stPause);
    EXPECT_FALSE(game->iInfo) << "the pause banner went";
    EXPECT_FALSE(game->flag_pause);
    Resume();
    EXPECT_EQ(game->State(), OWGame::stPlay);
    EXPECT_TRUE(game->iPause->Checked());
    EXPECT_TRUE(game->iGame->Field()->visible());
}

TEST_F(MenuOnTop, TheMenuButtonDoesNothingDuringTheGoal) {
    Open(false);
    ASSERT_GE(UntilState(OWGame::stShowGoal), 0);
    // During the goal the button is ignored altogether: no flag is set and the window stays
    // active, so there is no pause to undo later.
    game->OnPress(nullptr, rt::Value(game->iMenu));
    EXPECT_FALSE(game->flag_in_game_menu);
    EXPECT_TRUE(game->prActive());
}

}  // namespace
