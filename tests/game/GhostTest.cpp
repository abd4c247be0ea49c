// The ghost opponent: the board takes a find's number away (+100) and ends completed or
// failed; the replay performs a record on its 20 ms timer, one event per tick, each delay
// counted from the tick that performed the one before; damaged records neither fail nor
// hold anything up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/UTILS/OLOpponentPlay.h"
#include "game/PlayFixture.h"

namespace {

using play_test::SmallLevel;

// Play builds a board and its replay and notes the clock; Until then runs frames and polls. The
// times Until returns count from that one start, so two results of a test can be subtracted from
// each other.
struct Ghost : play_test::PlayFixture {
    std::shared_ptr<OMPGame> board;
    std::unique_ptr<OLOpponentPlay> replay;
    double start = 0;

    void Play(const rt::Value& aList, const std::string& aRecord) {
        board = std::make_shared<OMPGame>(aList);
        start = hb->now();
        replay = std::make_unique<OLOpponentPlay>(board, aRecord);
    }
    // Runs 10 ms frames until the condition holds; the milliseconds since the replay began,
    // or -1 after aLimitMs.
    double Until(const std::function<bool()>& aDone, double aLimitMs) {
        // The condition is looked at before a frame runs, so one that already holds returns
        // without moving the clock. The limit counts from start as well: a second call with 3000
        // gets only what the first one left of those 3000 ms.
        while (hb->now() - start <= aLimitMs) {
            if (aDone()) return hb->now() - start;
            hb->frame(10);
        }
        return -1;
    }
    int Cells() const {
        int n = 0;
        // Null entries are skipped, so a find lowers the count by one: from 4 to 3 on the small
        // level.
        for (auto& d : board->iDigitsPanel->iDigits) n += d != nullptr;
        return n;
    }
    ~Ghost() override {
        // The replay goes first because it acts on the board. Either pointer is null if the test
        // never got through Play.
        if (replay) replay->Free();
        if (board) board->Free();
    }
};

TEST_F(Ghost, AFindThenTheCompleteEventOnLaterTicks) {
    Play(OEmbedsLevels::LEVELS[0][2],
         "4TAAF"
         "AAAB");
    EXPECT_EQ(replay->State(), OLOpponentPlay::stPlay);
    double found = Until([&] { return board->Score() > 0; }, 3000);
    // The delay is 1234 ms, but events happen on 20 ms ticks and Until looks every 10 ms, so two
    // ticks of slack put the upper bound at 1274.
    EXPECT_GT(found, 1234);
    EXPECT_LE(found, 1234 + 2 * OLOpponentPlay::kTickMs);
    EXPECT_EQ(board->Score(), 100);
    EXPECT_FALSE(board->Has(5));
    EXPECT_TRUE(board->Has(4));
    EXPECT_EQ(board->State(), OMPGame::stStart) << "a delay of 0 waits for the next tick";
    double completed = Until([&] { return board->State() == OMPGame::stLevelComplite; }, 3000);
    // The events are a tick of 20 ms apart, less the 10 ms step in which Until notices a change.
    EXPECT_GE(completed - found, OLOpponentPlay::kTickMs - 10);
    EXPECT_EQ(replay->State(), OLOpponentPlay::stEnd) << "used up on the same tick";
    EXPECT_EQ(board->Score(), 100);
    EXPECT_TRUE(board->Win());
}

TEST_F(Ghost, TheReplayRunsOnAcrossTheWrapOfTheMillisecondCounter) {
    // The find is due after 1234 ms, about 734 ms past the wrap, so the wait itself crosses it.
    hb->advance_clock(2147483647.0 - 500 - hb->now());  // half a second before it wraps
    Play(OEmbedsLevels::LEVELS[0][2], "4TAAFAAAB");
    double found = Until([&] { return board->Score() > 0; }, 3000);
    EXPECT_GT(found, 1234);
    EXPECT_LE(found, 1234 + 2 * OLOpponentPlay::kTickMs);
    EXPECT_GT(Until([&] { return board->State() == OMPGame::stLevelComplite; }, 3000), found);
}

TEST_F(Ghost, TheFailedEventEndsTheBoardWithoutScoreAfterItsDelay) {
    Play(SmallLevel()[2], "kMFC");  // 20000 ms
    double failed = Until([&] { return board->State() == OMPGame::stLevelFailed; }, 25000);
    EXPECT_GT(failed, 20000);
    EXPECT_LE(failed, 20000 + 2 * OLOpponentPlay::kTickMs);
    EXPECT_EQ(board->Score(), 0);
    EXPECT_EQ(Cells(), 4);
}

TEST_F(Ghost, TheLongestDelayWaitsJustUnderFourMinutes) {
    Play(SmallLevel()[2], "999AB");
    // Steps of 100 ms lead up to the end of the delay and steps of 10 ms across it: the find has
    // to fall between 238300 and 238500 ms.
    hb->run_for(238300, 100);
    EXPECT_EQ(board->Score(), 0);
    hb->run_for(200, 10);
    EXPECT_EQ(board->Score(), 100);
    EXPECT_FALSE(board->Has(1));
}

TEST_F(Ghost, WithoutARecordTheBoardStaysAsBuilt) {
    Play(SmallLevel()[2], "");
    // An empty record gives stNone, not stEnd, so waiting for stEnd would run into the limit here.
    EXPECT_EQ(replay->State(), OLOpponentPlay::stNone);
    hb->run_for(1000, 10);
    EXPECT_EQ(board->State(), OMPGame::stStart);
    EXPECT_EQ(board->Score(), 0);
    EXPECT_EQ(Cells(), 4);
}

TEST_F(Ghost, RecordsThatCannotBePlayedAsWritten) {
    struct Case {
        const char* what;
        const char* record;
        int score;
        int cells;
        int boardState;
    };
    // A board state of 1 means that the closing complete event was reached, 0 that it was not. In
    // the second row the same number is asked for twice: it scores 100 once, not 200, leaves 3 of
    // the 4 cells, and the complete event still runs.
    const Case cases[] = {
        {"an index outside the list is skipped, the rest plays",
         "AAAAz"
         "AAAAB"
         "AAAB",
         100, 3, 1},
        {"a number already taken is skipped",
         "AAAAB"
         "AAAAB"
         "AAAB",
         100, 3, 1},
        {"an unknown command does nothing",
         "AAAD"
         "AAAAC"
         "AAAB",
         100, 3, 1},
        {"a character outside the alphabet ends the replay",
         "AAAAB"
         "AA$AC"
         "AAAB",
         100, 3, 0},
        {"an event cut short ends the replay",
         "AAAAB"
         "AAAA",
         100, 3, 0},
        {"a record damaged from the start changes nothing", "A-AB", 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(SmallLevel()[2], c.record);
        // Until gives -1 on a timeout, so 0 or more means the replay did end. The 200 ms that
        // follow leave room for later ticks, which must not change the result.
        EXPECT_GE(Until([&] { return replay->State() == OLOpponentPlay::stEnd; }, 1000), 0);
        hb->run_for(200, 10);
        EXPECT_EQ(board->Score(), c.score);
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(board->State(), c.boardState);
        // Each pair is freed before the next Play replaces it. The last pair is freed once more by
        // the fixture's destructor, so Free has to bear a second call.
        replay->Free();
        board->Free();
    }
}

TEST_F(Ghost, FreeStopsTheReplay) {
    Play(SmallLevel()[2],
         "AAAAA"
         "AAAAB");
    // A frame of 30 ms holds one 20 ms tick, so the first find is performed and the second, though
    // its delay is also 0, is still waiting when Free is called.
    hb->frame(30);
    EXPECT_EQ(board->Score(), 100);
    replay->Free();
    replay->Free();
    hb->run_for(500, 10);
    EXPECT_EQ(board->Score(), 100);
    EXPECT_TRUE(board->Has(1));
}

}  // namespace
