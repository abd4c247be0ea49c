// The results: the hand-over shown and the total sent to the score server (the play window
// books the result), the reveal on the 500 ms timer with its sound, the ad's mute, and the
// buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "ENGINE/CORE/OSound.h"
#include "MAIN/WINDOWS/OWResults.h"
#include "game/ScreenFixture.h"

using namespace screen_test;

namespace {

struct Results : ScreenFixture {
    Results() {
        UI::iGAME->prMode(1);
        UI::iGAME->AddScore(1000);
    }
    static void HandOver(std::initializer_list<std::pair<const char*, int>> aValues) {
        for (auto [name, v] : aValues) UI::iGAME->Write(OGame::catTmp, name, v);
    }
    static std::string Value(const rt::Value& aRow, int aSlot = 5) { return aRow[1][aSlot].as_text(); }
    int RowSounds() const {
        const auto& plays = hb->sound().plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.path == "RES/SOUND/coin_1.wav"; }));
    }
    std::vector<bool> Shown(const OWResults& w) const {
        std::vector<bool> shown;
        for (size_t i = 0; i < w.num_children(); ++i) shown.push_back(w.child_at(i)->visible());
        return shown;
    }
};

TEST_F(Results, TheHandOverIsShownAndTheTotalSentButNothingIsBookedAgain) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> handOver;
        std::vector<std::string> rows;  // level, time bonus, bonus, result
    };
    Case cases[] = {
        {"won", {{"Score", 1200}, {"TimeBonus", 300}, {"Bonus", 50}, {"Result", 1550}}, {"1200", "300", "50", "1550"}},
        {"lost on time", {{"Score", 400}, {"TimeBonus", 0}, {"Bonus", 0}, {"Result", 400}}, {"400", "0", "0", "400"}},
        {"nothing handed over", {}, {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UI::iGAME->Write(OGame::catTmp, "Score", rt::Value());
        UI::iGAME->Write(OGame::catTmp, "TimeBonus", rt::Value());
        UI::iGAME->Write(OGame::catTmp, "Bonus", rt::Value());
        UI::iGAME->Write(OGame::catTmp, "Result", rt::Value());
        for (auto [name, v] : c.handOver) UI::iGAME->Write(OGame::catTmp, name, v);
        UI::iGAME->ClearLocalScores(1);
        UI::iGAME->ClearPersonalScores(1);
        UI::iGAME->prPlayerName("Ann");
        client->turns.clear();
        uint32_t before = UI::iGAME->prScore();
        auto w = rt::Create<OWResults>();
        EXPECT_EQ(Value(UI::OWResultsLevelScore), c.rows[0]);
        EXPECT_EQ(Value(UI::OWResultsTimeBonusScore), c.rows[1]);
        EXPECT_EQ(Value(UI::OWResultsBonusScore), c.rows[2]);
        EXPECT_EQ(Value(UI::OWResultsTotalScore), c.rows[3]);
        // The play window booked the result at the end of the level: the total and the tables
        // stay as they were.
        EXPECT_EQ(UI::iGAME->prScore(), before);
        EXPECT_EQ(Value(UI::OWResultsRaiting, 4), std::to_string(before));
        auto local = UI::iGAME->GetLocalScores(1, 0), personal = UI::iGAME->GetPersonalScores(1, 0);
        EXPECT_FALSE(local && local->iScore > 0);
        EXPECT_FALSE(personal && personal->iScore > 0);
        // The total goes to the score server under the player's name.
        ASSERT_EQ(client->turns.size(), 1u);
        const rt::Value& turn = client->turns[0];
        ASSERT_EQ(turn.size(), 3u);
        EXPECT_EQ(turn[0].as_text(), "wrr");
        EXPECT_EQ(turn[1].as_text(), "Ann");
        EXPECT_EQ(turn[2].as_int(), static_cast<int>(before));
        w->Free();
    }
    EXPECT_EQ(UI::iGAME->prScore(), 1000u);
}

TEST_F(Results, WithoutAPlayerNameNothingIsSent) {
    UI::iGAME->DeletePlayer("Ann");
    ASSERT_EQ(UI::iGAME->prPlayerName(), "");
    HandOver({{"Score", 10}, {"Result", 10}});
    auto w = rt::Create<OWResults>();
    EXPECT_TRUE(client->turns.empty());
    w->Free();
}

TEST_F(Results, RowsAreRevealedEveryHalfSecondWithTheRowSoundOnTicksTwoToFive) {
    HandOver({{"Score", 100}, {"Result", 100}});
    auto w = Open<OWResults>();
    ASSERT_EQ(w->num_children(), 9u);
    hb->sound().clear_log();
    using B = std::vector<bool>;
    struct Tick {
        B shown;
        int sounds;  // row sounds so far
    };
    const B none(9, false);
    const Tick ticks[] = {
        {{true, false, false, false, false, false, false, true, false}, 0},
        {{true, true, false, false, false, false, false, true, false}, 1},
        {{true, true, true, false, false, false, false, true, false}, 2},
        {{true, true, true, true, false, false, false, true, false}, 3},
        {B(9, true), 4},
        {B(9, true), 4},
        {B(9, true), 4},
        {B(9, true), 4},
        {B(9, true), 4},  // no ninth tick
    };
    hb->run_for(490);
    EXPECT_EQ(Shown(*w), none);
    for (size_t t = 0; t < std::size(ticks); ++t) {
        SCOPED_TRACE("tick " + std::to_string(t + 1));
        hb->run_for(500);
        EXPECT_EQ(Shown(*w), ticks[t].shown);
        EXPECT_EQ(RowSounds(), ticks[t].sounds);
    }
    // Until tick 5 there was no button to close it; now the next-level button hides it.
    ASSERT_TRUE(w->iButtons && w->iButtons->size() == 1);
    Click((*w->iButtons)[0]);
    hb->frames(3);
    EXPECT_FALSE(w->prVisible());
}

TEST_F(Results, NoRowSoundAtEffectVolumeZero) {
    UI::iGAME->prSoundVolume(0);
    auto w = Open<OWResults>();
    hb->sound().clear_log();
    hb->run_for(4100);
    EXPECT_EQ(RowSounds(), 0);
}

TEST_F(Results, TheAdsMuteEndsWithItsCallbackAndMoreGamesLeavesTheDialogOpen) {
    UI::adMobShowed = true;
    auto w = Open<OWResults>();
    EXPECT_FALSE(UI::adMobShowed);
    // No ad can show here, so its callback came at once and the sound is back.
    EXPECT_FALSE(OSound::Mute());
    hb->run_for(2600);
    w->OnPress(nullptr, rt::NodePtr(w->iSubmit));
    EXPECT_TRUE(w->prVisible());
}

TEST_F(Results, FreeStopsTheReveal) {
    auto w = Open<OWResults>();
    hb->run_for(1100);
    hb->sound().clear_log();
    w->Free();
    hb->run_for(3000);
    EXPECT_EQ(RowSounds(), 0);
    w->Free();
}

}  // namespace
