// The real program on the headless back-end at 1920 x 1080 with a loopback score server:
// a new player goes from the main menu through level 1, tapping a point inside each
// target's filled outline, to the next level; a later level is lost by the clock; a third
// level is played against a ghost record that the server hands out, and the requests on
// the wire are checked. The screens go to <build>/play/ to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWInfoPanel.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "OCGame.h"
#include "UI.h"
#include "game/FieldPoints.h"
#include "game/ScoreServer.h"
#include "game/ShellFixture.h"
#include "runtime/Key.h"

namespace {

struct PlayRoad : shell_test::Shell {
    play_test::ScoreServer server;
    OWGame* game = nullptr;

    PlayRoad() : Shell(1920, 1080) {}
    void Picture(const char* aName) {
        std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "play";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(hb->write_png((dir / (std::string(aName) + ".png")).string())) << aName;
    }
    template <class T>
    bool Settled() const {
        return Current<T>() && app->iWindow->prVisible() && !app->iWindow->prAnimation();
    }
    // The score client of the program, talking to the loopback server.
    void ServerClient() {
        UI::iMP = std::make_shared<OMultiplayerGlobal>(server.base(), UI::sGameId, "test-secret", 0, false);
    }
    // From the running main menu into the play window.
    void PressPlay() {
        ASSERT_TRUE(RunUntil([&] { return Settled<OWMenu>(); }));
        Centre(Current<OWMenu>()->iPlayOnlineStrategy);
        ASSERT_TRUE(RunUntil([&] { return Current<OWGame>() != nullptr; }));
        game = Current<OWGame>();
    }
    bool UntilState(int aState, int aFrames = 2000) {
        return RunUntil([&] { return game->State() == aState; }, aFrames);
    }
    // The search against the server: online, the record request, its answer.
    void Search() {
        ASSERT_TRUE(UntilState(OWGame::stConnection));
        ASSERT_TRUE(play_test::pump_until(*hb, [] { return UI::iMP->State() == 7; }));
        ASSERT_TRUE(UntilState(OWGame::stLoadLevel));
        ASSERT_TRUE(play_test::pump_until(*hb, [] { return UI::iMP->prOpponentTurn().has_value(); }));
        ASSERT_TRUE(UntilState(OWGame::stShowGoal));
    }
    void PressField() {
        rt::Rect r = game->iGame->Field()->getMaskRect();
        hb->click(r.x + r.width / 2, r.y + r.height / 2);
    }
    // A tap inside the filled outline of the target of that list index.
    void TapTarget(int aIndex) {
        OGField& f = *game->iGame->Field();
        auto target = f.TargetAt(aIndex);
        ASSERT_TRUE(target) << aIndex;
        rt::Point in = play_test::Inside(f, *target);
        ASSERT_GE(in.x, 0);
        rt::Point s = f.local_to_global(in);
        hb->click(s.x, s.y);
        hb->frames(20);
    }
    std::vector<play_test::ScoreRequest> Requests(const std::string& aPart) const { return server.requests(aPart); }
    // The saved player moved on to a level of the game type that Play chooses.
    static void ToLevel(int aLevel) {
        UI::GameType(UI::STRATEGY);
        while (UI::iGAME->prLevel() < aLevel) UI::iGAME->NextLevel();
    }
};

TEST_F(PlayRoad, ANewPlayerFindsEveryNumberOfLevel1AndGoesOnToLevel2) {
    Online(true);
    ASSERT_TRUE(Start());
    ServerClient();  // the main menu asks it for the players count and the rating
    ASSERT_TRUE(RunUntil([&] { return Settled<OWIntro>(); }));
    hb->click(960, 540);
    ASSERT_TRUE(RunUntil([&] { return Settled<OWEnterName>(); }));
    hb->type_text("anna");
    hb->key_down(rt::Key::Enter);
    hb->key_up(rt::Key::Enter);
    PressPlay();
    ASSERT_TRUE(UntilState(OWGame::stGoToPlay));
    hb->frames(90);
    Picture("00_instructions");
    ASSERT_TRUE(PastInstructions());
    Search();
    EXPECT_FALSE(game->iMultiPlayer) << "the server had no record";
    hb->frames(40);
    Picture("01_goal");

    PressField();
    ASSERT_EQ(game->State(), OWGame::stPlay);
    int n = static_cast<int>(game->iLevelData[2].size());
    for (int i = 0; i < n / 2; ++i) TapTarget(i);
    EXPECT_EQ(game->iGame->Score(), 100 * (n / 2));
    hb->frames(10);
    Picture("02_play");
    Centre(game->iLoop);
    hb->frames(30);
    ASSERT_TRUE(game->iGame->Field()->_zoom);
    Picture("03_play_zoomed");
    Centre(game->iLoop);
    hb->frames(5);
    ASSERT_FALSE(game->iGame->Field()->_zoom);
    for (int i = n / 2; i < n; ++i) TapTarget(i);
    ASSERT_TRUE(UntilState(OWGame::stLevelComplete, 10));
    hb->frames(40);
    Picture("04_level_complete");

    // The record went up with the level and cycle of the level played.
    ASSERT_TRUE(play_test::pump_until(*hb, [&] { return !Requests("send-result").empty(); }));
    auto sent = Requests("send-result");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["gameLevel"], 0);
    EXPECT_EQ(body["playerSeed"], 0);
    EXPECT_EQ(body["playerName"], "ANNA");
    EXPECT_EQ(body["record"].get<std::string>().size(), static_cast<size_t>(5 * n + 4));
    EXPECT_EQ(UI::iGAME->prLevel(), 1);
    EXPECT_GE(UI::iGAME->prScore(), static_cast<unsigned>(100 * n));

    hb->click(960, 540);
    ASSERT_TRUE(UntilState(OWGame::stShowResults, 10));
    hb->run_for(3000);
    Picture("08_results");
    EXPECT_TRUE(OGBitmapFactory::PlayBook()->prVisible()) << "the results lie on the blank play book, not on the title";
    EXPECT_EQ(UI::OWResultsTotalScore[1][5].as_text(),
              std::to_string(100 * n + UI::iGAME->Read("Tmp", "TimeBonus").as_int()));
    ASSERT_TRUE(CloseResults(game));
    ASSERT_TRUE(play_test::pump_until(*hb, [&] { return !Requests("send-score").empty(); }));
    EXPECT_NE(Requests("send-score")[0].target.find("/ANNA/" + std::to_string(UI::iGAME->prScore()) + "/"),
              std::string::npos)
        << Requests("send-score")[0].target;
    ASSERT_TRUE(UntilState(OWGame::stShowGoal, 4000));
    EXPECT_EQ(game->iLevelVal, 1);
    EXPECT_EQ(game->iLevelCounter->prValue(), 2);
}

TEST_F(PlayRoad, ALevelLostByTheClock) {
    SavePlayer("BEN", "");
    Online(false);
    ASSERT_TRUE(Start());
    ToLevel(3);
    ASSERT_TRUE(RunUntil([&] { return Settled<OWIntro>(); }));
    hb->click(960, 540);
    PressPlay();
    ASSERT_TRUE(UntilState(OWGame::stShowGoal));
    EXPECT_EQ(game->iLevelVal, 3);
    PressField();
    TapTarget(0);
    // Four game frames a display frame: the five minutes of the clock.
    for (int i = 0; i < 6000 && game->State() != OWGame::stLevelNotComplete; ++i) hb->frame(4000.0 / 60);
    ASSERT_EQ(game->State(), OWGame::stLevelNotComplete);
    hb->frames(40);
    Picture("05_time_up");
    EXPECT_EQ(UI::iGAME->prLevel(), 4);
    EXPECT_EQ(static_cast<int>(UI::iGAME->prScore()), 100);
    EXPECT_EQ(UI::iGAME->Read("Tmp", "TimeBonus").as_int(), 0);
}

TEST_F(PlayRoad, AGhostRecordFromTheServerPlaysBesideTheField) {
    SavePlayer("CARA", "");
    server.record(
        "RIVAL,AAAAA"
        "QgAAB"
        "QgAAC"
        "AAAB");  // three finds, 2 s apart, then complete
    Online(true);
    ASSERT_TRUE(Start());
    ServerClient();  // the main menu asks it for the players count and the rating
    ToLevel(12);     // picture 3 of the second cycle
    ASSERT_TRUE(RunUntil([&] { return Settled<OWIntro>(); }));
    hb->click(960, 540);
    PressPlay();
    Search();
    ASSERT_TRUE(game->iMultiPlayer);
    EXPECT_EQ(game->iNameO, "RIVAL");
    auto asked = Requests("get-game-record");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].target.find("/get-game-record/" + std::to_string(UI::sGameId) + "/0/1/2/1/CARA/false"),
              std::string::npos)
        << asked[0].target;
    PressField();
    hb->run_for(2500);
    EXPECT_EQ(game->iScoreCounterO->prValue(), 200);
    Picture("06_play_with_ghost");
    hb->run_for(3000);
    EXPECT_EQ(game->iInfoP->State(), OWInfoPanel::stCompleteLevel);
    EXPECT_FALSE(game->iGameMP->visible());
    hb->frames(60);
    Picture("07_ghost_completed");
    for (size_t i = 0; i < game->iLevelData[2].size(); ++i) game->iGame->Field()->OnClickToIndex(static_cast<int>(i));
    ASSERT_TRUE(UntilState(OWGame::stLevelComplete, 10));
    EXPECT_EQ(UI::iGAME->Read("Tmp", "Bonus").as_int(), 0) << "the ghost completed first";
    ASSERT_TRUE(play_test::pump_until(*hb, [&] { return !Requests("send-result").empty(); }));
    auto body = nlohmann::json::parse(Requests("send-result")[0].body);
    EXPECT_EQ(body["gameLevel"], 2);
    EXPECT_EQ(body["playerSeed"], 1);
    EXPECT_EQ(body["playerName"], "CARA");
}

}  // namespace
