// The level rules on the virtual clock: the level time, the clock, the miss penalty, the
// warning, the end states, the bonus count-down, and the command bus itself.
#include <gtest/gtest.h>

#include "MAIN/OBJECTS/OLEVELS/OLLevels.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OSender.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "game/PlayFixture.h"

namespace {

using play_test::PlayFixture;
using play_test::SmallLevel;
using rt::Value;

// Calls OnEnterFrame directly, so a test sets exactly how many game frames pass. FindAll clicks
// indexes 0 to 3, the whole of SmallLevel, which completes it at 4 * 100 = 400 points.
struct Rules : PlayFixture {
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->OnEnterFrame();
    }
    void FindAll() {
        for (int i = 0; i < 4; ++i) Field().OnClickToIndex(i);
    }
};

// A cycle is ten levels: 300 s less 60 for each full ten, held at 60 from level 40 on. Level 39
// has three full tens behind it, so 300 - 3 * 60 = 120.
TEST(LevelTime, ShrinksAMinuteACycleDownToOne) {
    struct Case {
        int level, seconds;
    } cases[] = {{0, 300}, {9, 300}, {10, 240}, {39, 120}, {40, 60}, {100, 60}};
    for (auto c : cases) EXPECT_EQ(OLLevels::LevelTime(c.level), c.seconds) << c.level;
}

TEST_F(Rules, TheClockShowsTheFullTimeAtOnceAndTicksEvery60GameFrames) {
    Start(SmallLevel(), 300);
    // The full time is sent during Start itself, before any game frame has run.
    ASSERT_EQ(bus.Names(), std::vector<std::string>{"ChangeTime"});
    EXPECT_EQ(bus.Last("ChangeTime")[0].as_int(), 300);
    EXPECT_EQ(game->State(), OGGame::stWaitClick);
    EXPECT_EQ(game->Score(), 0);

    // Frame 59 must add nothing to the one command from Start; frame 60 completes the first
    // second.
    Frames(59);
    EXPECT_EQ(bus.commands.size(), 1u);
    Frames(1);
    EXPECT_EQ(bus.Last("ChangeTime")[0].as_int(), 299);
    // The virtual clock does not move the level clock: only game frames do.
    hb->advance_clock(120000);
    hb->frame();
    EXPECT_EQ(game->iTimeGame, 299);
    Frames(120);
    EXPECT_EQ(game->iTimeGame, 297);
    EXPECT_EQ(bus.Count("TimeEnd"), 0);
}

// Miss lowers the clock but leaves the state alone; a clock at zero is turned into a failure by
// the next OnEnterFrame. With 25 s left a miss shows 15 and play goes on, while 10 and 7 both show
// 0 and fail.
TEST_F(Rules, AMissTakesTenSecondsClampsAtZeroAndALevelAtZeroFailsOnTheNextFrame) {
    struct Case {
        int left, shown;
        bool fails;
    } cases[] = {{25, 15, false}, {10, 0, true}, {7, 0, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.left);
        // From the second case on, game still holds the previous level, which is freed before
        // Start replaces it.
        if (game) game->Free();
        bus.Clear();
        Start(SmallLevel(), c.left);
        // Drops the ChangeTime that Start sent, so the list below holds just what Miss sends.
        bus.Clear();
        game->Miss({123, 456});
        ASSERT_EQ(bus.Names(), (std::vector<std::string>{"DecreaseTime", "ChangeTime"}));
        const Value& d = bus.commands[0].second;
        // The penalty sent is the full 10 even where fewer seconds were left, as with 7.
        EXPECT_EQ(d[0].as_int(), 10);
        EXPECT_EQ(d[1]["x"].as_real(), 123);
        EXPECT_EQ(d[1]["y"].as_real(), 456);
        EXPECT_EQ(bus.Last("ChangeTime")[0].as_int(), c.shown);
        EXPECT_EQ(game->State(), OGGame::stWaitClick);
        Frames(1);
        EXPECT_EQ(game->State(), c.fails ? OGGame::stLevelFailed : OGGame::stWaitClick);
        EXPECT_EQ(game->TimeBonusScore(), 0);
    }
}

TEST_F(Rules, TheWarningComesEveryFrameBelow40SecondsUpToTheFailingFrameAndTheRecordEndsFailed) {
    Start(SmallLevel(), 40);
    // 40 s itself gives no warning: the limit is strict, so the first one comes on frame 60, when
    // the clock reaches 39.
    Frames(59);
    EXPECT_EQ(bus.Count("TimeEnd"), 0);
    Frames(1);  // 39 s
    EXPECT_EQ(bus.Count("TimeEnd"), 1);
    // Moves the time that the record measures, without using up a game frame.
    hb->advance_clock(20000);
    Frames(39 * 60 - 1);
    EXPECT_EQ(game->State(), OGGame::stWaitClick);
    Frames(1);  // 0 s: the failing frame warns too
    EXPECT_EQ(game->State(), OGGame::stLevelFailed);
    // Frames 60 to 2400 warn, both ends included: 2400 - 60 + 1 = 2341 = 39 * 60 + 1.
    EXPECT_EQ(bus.Count("TimeEnd"), 39 * 60 + 1);
    EXPECT_EQ(bus.Last("ChangeTime")[0].as_int(), 0);
    // The whole time since the field was built, as one failed event.
    EXPECT_EQ(game->prRecord(), AIConvertChar::ToTriadChar(20000) + "C");

    // A failed level falls silent: ten more seconds of frames send no clock, no warning and no
    // second failure.
    bus.Clear();
    Frames(600);
    EXPECT_TRUE(bus.commands.empty());
    EXPECT_EQ(game->State(), OGGame::stLevelFailed);
}

// TimeBonusScore is fixed at completion as ten points a second, and the count-down then moves it
// onto the score. With 37 s left the bonus is 370, and the score climbs from 400 to 770.
TEST_F(Rules, CompletingCountsEachSecondLeftOntoTheScoreOneStepEverySixFrames) {
    struct Case {
        int left, frames_before;
    } cases[] = {{37, 0}, {37, 4}, {1, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s after " << c.frames_before << " frames");
        if (game) game->Free();
        Start(SmallLevel(), c.left);
        // Four frames played beforehand shift the phase of the frame counter, so the first step
        // may come after fewer than six frames.
        Frames(c.frames_before);
        FindAll();
        ASSERT_EQ(game->State(), OGGame::stLevelComplite);
        EXPECT_EQ(game->Score(), 400);
        EXPECT_EQ(game->TimeBonusScore(), c.left * 10);
        bus.Clear();

        // The first step comes within 6 frames, counted on the frame counter of the clock.
        int first = 0;
        while (bus.commands.empty() && first < 6) {
            Frames(1);
            ++first;
        }
        ASSERT_FALSE(bus.commands.empty());
        EXPECT_EQ(bus.Names(), (std::vector<std::string>{"ChangeTime", "AddScoreSound"}));
        EXPECT_EQ(bus.Last("ChangeTime")[0].as_int(), c.left - 1);
        EXPECT_EQ(game->Score(), 410);

        // One step is already done, so this leaves room for one more than remains. Counts that
        // still equal the seconds left show that the count-down stops at zero.
        Frames(6 * c.left);
        EXPECT_EQ(bus.Count("AddScoreSound"), c.left);
        EXPECT_EQ(bus.Count("ChangeTime"), c.left);
        // The clock runs below 40 here as well, but a completed level must not warn.
        EXPECT_EQ(bus.Count("TimeEnd"), 0);
        EXPECT_EQ(game->iTimeGame, 0);
        EXPECT_EQ(game->Score(), 400 + 10 * c.left);
    }
}

TEST_F(Rules, FindsAndMissesCountInAnyStateWhileTheEndStateStays) {
    Start(SmallLevel(), 5);
    // 5 s * 60 frames: the clock runs out on the last of these.
    Frames(300);
    ASSERT_EQ(game->State(), OGGame::stLevelFailed);
    Field().OnClickToIndex(2);
    game->Miss({0, 0});
    EXPECT_EQ(game->Score(), 100);
    EXPECT_EQ(game->iTimeGame, 0);
    EXPECT_EQ(game->State(), OGGame::stLevelFailed);
}

// The null receiver is not stored, so each command sent by finds, misses and frames goes round an
// empty list, and the level still completes.
TEST_F(Rules, RulesWithoutAReceiverSendIntoNothing) {
    game = std::make_unique<OGGame>(SmallLevel(), 300, nullptr, 300, true);
    EXPECT_TRUE(game->Sender().iReceivers.empty());
    for (int i = 0; i < 4; ++i) Field().OnClickToIndex(i);
    game->Miss({1, 1});
    for (int i = 0; i < 120; ++i) game->OnEnterFrame();
    EXPECT_EQ(game->State(), OGGame::stLevelComplite);
}

TEST(CommandBus, DeliversInOrderToEveryReceiverAndOneListenerPerName) {
    OSender sender;
    auto a = std::make_shared<OReceiver>(), b = std::make_shared<OReceiver>();
    std::vector<std::string> heard;
    a->AddListener("ChangeTime", [&](const Value& p) { heard.push_back("a1:" + std::to_string(p[0].as_int())); });
    // Same name on the same receiver: this replaces the listener above, so "a1" is never heard.
    a->AddListener("ChangeTime", [&](const Value& p) { heard.push_back("a:" + std::to_string(p[0].as_int())); });
    b->AddListener("ChangeTime", [&](const Value&) { heard.push_back("b"); });
    b->AddListener("TimeEnd", [&](const Value&) { heard.push_back("b:end"); });

    // AddReceiver returns the number of receivers now held, or -1 for null, which is not added.
    EXPECT_EQ(sender.AddReceiver(nullptr), -1);
    EXPECT_EQ(sender.AddReceiver(a), 1);
    sender.SendCommand("ChangeTime", Value::list({5}));
    EXPECT_EQ(sender.AddReceiver(b), 2);
    sender.SendCommand("ChangeTime", Value::list({4}));
    sender.SendCommand("TimeEnd");
    sender.SendCommand("Nobody");  // no listener: ignored
    EXPECT_EQ(heard, (std::vector<std::string>{"a:5", "a:4", "b", "b:end"}));

    heard.clear();
    b->RemoveListener("TimeEnd");
    // Takes out a by its position; b moves up to position 0 and keeps its ChangeTime listener.
    sender.RemoveReceiver(0);
    sender.RemoveReceiver(7);  // no such position: ignored
    sender.SendCommand("ChangeTime", Value::list({3}));
    sender.SendCommand("TimeEnd");
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
}

TEST(CommandBus, AListenerMayRemoveItselfOrItsReceiverWhileACommandGoesRound) {
    OSender sender;
    auto a = std::make_shared<OReceiver>(), b = std::make_shared<OReceiver>();
    int calls = 0;
    // Captures a by reference: a shared_ptr copy stored inside its own receiver would keep it
    // alive for good.
    a->AddListener("X", [&](const Value&) {
        ++calls;
        // The closure removes itself and then still uses its captures, so the bus has to keep it
        // alive until it returns.
        a->RemoveListener("X");
        sender.RemoveReceiver(0);
    });
    b->AddListener("X", [&](const Value&) { ++calls; });
    sender.AddReceiver(a);
    sender.AddReceiver(b);
    sender.SendCommand("X");
    // b must hear the first command although a has just left the list ahead of it; the second
    // command reaches b alone, making three.
    EXPECT_EQ(calls, 2);
    sender.SendCommand("X");
    EXPECT_EQ(calls, 3);
}

}  // namespace
