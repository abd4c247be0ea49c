#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AD/AdManager.h"
#include "AD/DateTimeText.h"
#include "game/AdTestSupport.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/TempStorage.h"

using ad_test::FakeAd;

namespace {

const std::string kApp = "test.app";
constexpr double kHour = 3600000;
constexpr double kElevenUtc = 1773140400000.0;  // 2026-03-10T11:00:00Z

// The manager with fake adapters for the providers A, B and C, an injected wall clock,
// process clock and draw.
class AdShowTest : public ::testing::Test {
protected:
    // The lambdas read the members at each call, so a test moves time just by assigning wall or
    // process. Process is kept in seconds and handed over in milliseconds. The draw becomes the
    // middle of its hundredth, so draw 0 gives 0.005 and lands on the first channel with a
    // positive share.
    AdShowTest() {
        m.iClock.wall_ms = [this] { return wall; };
        m.iClock.process_ms = [this] { return process * 1000; };
        m.iClock.random = [this] { return (draw + 0.5) / 100; };
    }
    // Parses the placements, starts (counting the run) and puts fakes in the adapters' place.
    void Configure(const std::string& placements) {
        // A failed ASSERT here leaves only Configure, not the calling test, which then goes on
        // with a half-built manager.
        ASSERT_TRUE(m.parseConfig(R"({"providers": [{"name": "A", "active": 1}, {"name": "B", "active": 1},
            {"name": "C", "active": 1}, {"name": "N", "active": 1}], "placements": )" +
                                  placements + "}"));
        ASSERT_TRUE(m.initAd());
        for (auto& p : m._providers) {
            if (p->name == "N") continue;  // a provider without an adapter
            // The same object goes to the provider and to the map, so a test can answer or inspect
            // exactly the adapter the manager calls. The map also keeps it alive when a later
            // parse replaces the providers.
            auto fake = std::make_shared<FakeAd>(p->name);
            p->obj = fake;
            fakes[p->name] = fake;
        }
    }
    // Throws std::out_of_range for a name without a fake, such as N.
    FakeAd& Fake(const std::string& name) { return *fakes.at(name); }
    // The code the last request was answered with, from the trace.
    int LastCode() const {
        // Searched from the newest line backwards, because the trace keeps the lines of earlier
        // requests of the same test.
        for (auto it = log.lines.rbegin(); it != log.lines.rend(); ++it) {
            auto at = it->find("request answered with code ");
            // 27 is the length of the searched text including its final space, so the number
            // starts right there. Both have to change together.
            if (at != std::string::npos) return std::stoi(it->substr(at + 27));
        }
        return -1;
    }
    // The callback keeps the bare pointer, so the counter has to outlive every request that may
    // still call it.
    std::function<void()> Count(int* n) {
        return [n] { ++*n; };
    }

    // Declaration order matters: backend, storage and trace are built before the manager and
    // destroyed after it. The clock values come after the manager, so they are not yet set while
    // it is being built; the clock lambdas are installed only in the constructor body, when they
    // are.
    rt::HeadlessBackend hb;
    testing_support::TempStorage storage;
    ad_test::TraceLog log;
    AD::AdManager m{kApp, "1.8.5"};
    double wall = kElevenUtc;
    double process = 100;
    int draw = 0;
    std::map<std::string, std::shared_ptr<FakeAd>> fakes;
};

// Checks the computed shares and also how many of the 100 possible draws each channel wins, since
// fractions and negative shares make the two differ.
TEST(AdShares, WeightsBecomeSharesAndDrawValues) {
    struct Case {
        std::vector<double> weights;
        std::vector<double> shares;
        std::vector<int> drawn;  // draw values out of 100 per channel
        int none;
    };
    // A draw goes to the first channel whose running total of shares is above it. For weights 1,
    // 1, 1 the totals are 33.33, 66.67 and 101, so draws 0 to 33 make 34 wins and the others get
    // 33 each. For -10 and 100 the totals are -10 and 90, so draws 90 to 99 find no channel.
    const Case cases[] = {
        {{50, 50}, {50, 50}, {50, 50}, 0},
        {{1, 1, 1}, {100.0 / 3, 100.0 / 3, 100.0 / 3 + 1}, {34, 33, 33}, 0},
        {{2, 1}, {200.0 / 3 + 1, 100.0 / 3}, {68, 32}, 0},
        {{10, 0, 10}, {50, 0, 50}, {50, 0, 50}, 0},
        {{0, 0}, {0, 0}, {0, 0}, 100},
        {{-10, 100}, {-10, 100}, {0, 90}, 10},
        {{0.4, 0.4}, {0, 0}, {0, 0}, 100},  // adds up to less than 1: no positive share
    };
    AD::AdManager m(kApp, "1.8.5");
    for (const Case& c : cases) {
        AD::Placement p;
        for (double w : c.weights) {
            auto ch = std::make_shared<AD::IAdChannel>();
            ch->configProb = w;
            p.channels.push_back(ch);
        }
        m.updateChannelAvailabilities(p);
        std::vector<int> drawn(c.weights.size(), 0);
        int none = 0;
        for (int r = 0; r < 100; ++r) {
            auto ch = AD::AdManager::selectChannelForShowAd(p, r);
            // A null result means that the draw lies at or beyond the last running total.
            if (!ch) {
                ++none;
                continue;
            }
            for (size_t i = 0; i < p.channels.size(); ++i)
                if (p.channels[i] == ch) ++drawn[i];
        }
        // Shares are compared with a tolerance because thirds are not exact in floating point; the
        // counts below are whole numbers and must match exactly.
        for (size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_NEAR(p.channels[i]->curProb, c.shares[i], 1e-9) << "weights case " << &c - cases << " channel " << i;
        EXPECT_EQ(drawn, c.drawn) << "weights case " << &c - cases;
        EXPECT_EQ(none, c.none) << "weights case " << &c - cases;
    }
}

TEST_F(AdShowTest, RefusalsCallBackBeforeTheShowCallReturns) {
    Configure(R"([{"name": "start", "startSession": 5, "channels": [{"name": "A", "prob": 1}]},
                  {"name": "main_menu", "channels": [{"name": "A", "prob": 0}]},
                  {"name": "interstitial", "channels": [{"name": "N", "prob": 1}]}])");
    struct Case {
        void (AD::AdManager::*show)(AD::AdManager::Callback);
        int code;
    };
    // Each row pairs a show method with the placement it asks for: start, main_menu and
    // interstitial. Code 2 also depends on there being no earlier request whose failover queue
    // could supply another adapter.
    const Case cases[] = {{&AD::AdManager::ShowPreGameAd, 4},      // the run number is too low
                          {&AD::AdManager::ShowAdInMianMenu, 3},   // no channel drawn
                          {&AD::AdManager::ShowInterLevelAd, 2}};  // no adapter
    for (const Case& c : cases) {
        int called = 0;
        (m.*c.show)(Count(&called));
        EXPECT_EQ(called, 1);
        EXPECT_EQ(LastCode(), c.code);
    }
    // An empty configuration drops the placements, and asking for a missing one gives the same
    // code as drawing no channel.
    ASSERT_TRUE(m.parseConfig("{}"));
    int called = 0;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(LastCode(), 3) << "no placement";
    EXPECT_TRUE(Fake("A").shows.empty());
}

TEST_F(AdShowTest, TheRunNumberShutsAPlacementForTheRestOfTheRun) {
    // initAd has counted this run as the first, so the required second run is not reached.
    Configure(R"([{"name": "start", "startSession": 2, "channels": [{"name": "A", "prob": 1}]}])");
    int called = 0;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(LastCode(), 4);
    EXPECT_EQ(m._placements[0]->state, AD::IAdPlacementlState::IAD_PLACEMENT_STATE_NOT_SHOW);
    // The refusal is kept in the placement's state. Raising the run number alone does not reopen
    // it, because a request does not test a placement in this state again.
    m._numSessions = 2;  // even when the test would now pass
    process = 5000;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(LastCode(), 4);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(Fake("A").shows.empty());
}

TEST_F(AdShowTest, RunningTimeOverAllRunsAndInThisRun) {
    // Has to be stored before Configure, since initAd reads it into _prevPlayTime.
    m._adConfig.setObjectData("ad_prevPlayTime", 100);
    Configure(R"([{"name": "total", "startGameplayTime": 150, "channels": []},
                  {"name": "run", "startGameplayTimeInSession": 30, "channels": []}])");
    EXPECT_EQ(m._prevPlayTime, 100);
    // The total is the earlier 100 seconds plus this run's: 140 misses the 150, and 160 reaches
    // it.
    process = 40;
    EXPECT_FALSE(m.checkIsPlaysmentReady("total"));
    process = 60;
    EXPECT_TRUE(m.checkIsPlaysmentReady("total"));
    // The sum starts from the value loaded at the start, not from the last stored one. Otherwise
    // the check at 40 seconds would be counted again and this would be 200.
    EXPECT_EQ(m._adConfig.Data().at("ad_prevPlayTime"), 160) << "each check stores the total";
    process = 29.49;
    EXPECT_FALSE(m.checkIsPlaysmentReady("run"));
    process = 29.5;  // rounds up to 30
    EXPECT_TRUE(m.checkIsPlaysmentReady("run"));
}

TEST_F(AdShowTest, TheIntervalCountsInProcessSecondsOfTheRunThatShowed) {
    Configure(R"([{"name": "start", "showInterval": 60, "channels": [{"name": "A", "prob": 1}]},
                  {"name": "earlier", "showInterval": 300, "channels": []}])");
    int called = 0;
    process = 100;
    m.ShowPreGameAd(Count(&called));
    ASSERT_EQ(Fake("A").shows.size(), 1u);
    Fake("A").Answer(0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_lastShowTime"), 100);
    process = 110;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(LastCode(), 4) << "10 s after a show with an interval of 60";
    // 160 - 100 is exactly the interval, which is enough.
    process = 160;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(Fake("A").shows.size(), 2u);

    // The stored second comes from an earlier run's clock: a negative gap passes.
    m._adConfig.setObjectData("ad_earlier_lastShowTime", 500);
    // 100 - 500 gives -400, which is not treated as a recent show.
    process = 100;
    EXPECT_TRUE(m.checkIsPlaysmentReady("earlier"));
    process = 600;
    EXPECT_FALSE(m.checkIsPlaysmentReady("earlier")) << "a gap of 100 with an interval of 300";
}

TEST_F(AdShowTest, ProcessSecondsComeFromTheRuntimeClockThatDoesNotWrap) {
    m.iClock.process_ms = AD::AdManager(kApp, "1.8.5").iClock.process_ms;  // the manager's own clock
    Configure(R"([{"name": "start", "showInterval": 60, "startGameplayTimeInSession": 60,
                   "channels": [{"name": "A", "prob": 1}]}])");
    hb.advance_clock(2147483647.0 - 30000);  // 30 s before the 32-bit millisecond counter wraps
    m.ShowPreGameAd();
    ASSERT_EQ(Fake("A").shows.size(), 1u);
    Fake("A").Answer(0);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_lastShowTime"), 2147454);
    hb.advance_clock(40000);  // past the wrap
    m.ShowPreGameAd();
    EXPECT_EQ(LastCode(), 4) << "40 s after a show with an interval of 60";
    hb.advance_clock(21000);  // the whole seconds since the stored, rounded second reach 60
    m.ShowPreGameAd();
    EXPECT_EQ(Fake("A").shows.size(), 2u);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_lastShowTime"), 2147515);
}

TEST_F(AdShowTest, AShowInTheFirstHalfSecondCountsAsNeverShown) {
    Configure(R"([{"name": "start", "showInterval": 60, "channels": [{"name": "A", "prob": 1}]}])");
    // Show times are stored in whole seconds. 0.4 rounds to 0, which reads as never shown, so the
    // placement is ready at 5; 0.6 rounds to 1, and the gap of 4 is below 60.
    for (double at : {0.4, 0.6}) {
        process = at;
        m.ShowPreGameAd();
        Fake("A").Answer(0);
        process = 5;
        EXPECT_EQ(m.checkIsPlaysmentReady("start"), at < 0.5) << "shown at " << at;
        m._adConfig.setObjectData("ad_start_lastShowTime", 0);
    }
}

TEST_F(AdShowTest, TheDailyCapStartsAgainAtNoonUtc) {
    Configure(R"([{"name": "start", "showNumsPerDay": 2, "channels": [{"name": "A", "prob": 1}]}])");
    int called = 0;
    for (int i = 0; i < 2; ++i) {
        m.ShowPreGameAd(Count(&called));
        Fake("A").Answer(0);
    }
    EXPECT_EQ(Fake("A").shows.size(), 2u);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_showNumsPerDay"), 2);
    // The day number is the wall time in days, rounded to the nearest. 11:00 UTC is 20522.46 and
    // gives 20522, while 12:00 is 20522.5 and gives 20523. That is why the cap starts again at
    // noon and not at midnight.
    EXPECT_EQ(m._adConfig.Data().at("ad_start_lastShowDay"), 20522);
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(LastCode(), 4);
    wall = kElevenUtc + kHour - 1;  // 11:59:59.999, the same day number
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(LastCode(), 4);
    wall = kElevenUtc + kHour;  // 12:00 UTC: the day number moves on
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(Fake("A").shows.size(), 3u);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_showNumsPerDay"), 1);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_lastShowDay"), 20523);
    // Two answered shows and two refusals make four.
    EXPECT_EQ(called, 4) << "the open show has not answered yet";

    // A second store opened for the same app sees only what was really written out, not the
    // manager's copy in memory.
    AD::AdParamsSaveSystem stored(kApp);
    EXPECT_EQ(stored.getObjectData("ad_start_showNumsPerDay", -1), 1) << "flushed after each show";
}

TEST_F(AdShowTest, CapsOfZeroAndOtherNegativesNeverShowAndMinusOneNeverLimits) {
    // Only -1 stands for no limit. Other values are compared with the count, and a count of 0 has
    // already reached 0 or -2.
    Configure(R"([{"name": "zero", "showNumsPerDay": 0, "channels": []},
                  {"name": "minus2", "showNumsPerDay": -2, "channels": []},
                  {"name": "start", "showNumsPerDay": -1, "channels": [{"name": "A", "prob": 1}]}])");
    EXPECT_FALSE(m.checkIsPlaysmentReady("zero"));
    EXPECT_FALSE(m.checkIsPlaysmentReady("minus2"));
    for (int i = 0; i < 6; ++i) {
        m.ShowPreGameAd();
        Fake("A").Answer(0);
    }
    EXPECT_EQ(Fake("A").shows.size(), 6u);
}

TEST_F(AdShowTest, TheDateWindow) {
    Configure(R"([{"name": "from", "startTime": "2026-03-10T11:30:00Z", "channels": []},
                  {"name": "until", "endTime": "2026-03-10", "channels": []},
                  {"name": "bad", "startTime": "soon", "channels": []},
                  {"name": "badEnd", "endTime": "2026-13-01", "channels": []}])");
    // At 11:00 the start at 11:30 is still ahead. An end given as a bare date means midnight at
    // the beginning of that day, so it has already passed.
    EXPECT_FALSE(m.checkIsPlaysmentReady("from"));
    EXPECT_FALSE(m.checkIsPlaysmentReady("until"));
    wall = kElevenUtc - 11 * kHour;  // midnight: the end itself still counts
    EXPECT_TRUE(m.checkIsPlaysmentReady("until"));
    wall = kElevenUtc + kHour;
    EXPECT_TRUE(m.checkIsPlaysmentReady("from"));
    // A date that cannot be read keeps the placement shut instead of lifting the limit.
    EXPECT_FALSE(m.checkIsPlaysmentReady("bad"));
    EXPECT_FALSE(m.checkIsPlaysmentReady("badEnd"));
}

TEST(AdDateTimeText, FormsThatNameAMoment) {
    const double day = AD::DateTimeText::Parse("2026-03-10").value_or(-1);
    EXPECT_EQ(day, kElevenUtc - 11 * kHour);
    // Text without a zone is read as UTC. An offset is subtracted: 13:00+02:00 and 09:30-0130 are
    // both 11:00 UTC. The fallback of -1 stays distinct from the valid moment 0 of 1970-01-01.
    const std::pair<const char*, double> good[] = {
        {"2026/03/10", day},
        {"2026-03-10T11:00", kElevenUtc},
        {"2026-03-10 11:00:00Z", kElevenUtc},
        {"2026-03-10T11:00:00.250Z", kElevenUtc + 250},
        {"2026-03-10T13:00:00+02:00", kElevenUtc},
        {"2026-03-10T09:30:00-0130", kElevenUtc},
        {"1970-01-01", 0},
        {"2024-02-29", 1709164800000.0},
    };
    for (auto& [text, ms] : good) EXPECT_EQ(AD::DateTimeText::Parse(text).value_or(-1), ms) << text;
    // Refused are days that don't exist, mixed separators, one-digit months, an hour without
    // minutes, trailing text and an offset without a time.
    for (const char* bad : {"", "soon", "2026-02-30", "2025-02-29", "10.03.2026", "2026-3-10", "2026-03/10",
                            "2026-03-10T25:00", "2026-03-10T11:00x", "2026-03-10T11", "2026-03-10+2"})
        EXPECT_FALSE(AD::DateTimeText::Parse(bad).has_value()) << bad;
}

TEST_F(AdShowTest, APlacementMadeReadyByAnotherRequestShowsWithoutANewTest) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}]},
                  {"name": "main_menu", "endTime": "2026-03-10T11:30:00Z", "channels": [{"name": "B", "prob": 1}]}])");
    // A request tests the other placements too, so main_menu is marked ready here at 11:00, before
    // its end at 11:30.
    m.ShowPreGameAd();
    EXPECT_EQ(m._placements[1]->state, AD::IAdPlacementlState::IAD_PLACEMENT_STATE_SHOW);
    wall = kElevenUtc + kHour;  // past its end
    // The mark from the earlier request is enough, so the passed end date is not looked at again.
    m.ShowAdInMianMenu();
    EXPECT_EQ(Fake("B").shows.size(), 1u);
    EXPECT_EQ(m._placements[1]->state, AD::IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME);
}

TEST_F(AdShowTest, FailoverGoesOnWithinTwoSecondsOfTheLastAdapterStart) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}, {"name": "B", "prob": 1},
                  {"name": "C", "prob": 1}]}])");
    Fake("A").immediate = 7;  // busy: answers at once
    int called = 0;
    // Draw 0 picks A, and its busy answer arrives inside this call; B and C wait in the failover
    // queue.
    m.ShowPreGameAd(Count(&called));
    ASSERT_EQ(Fake("B").shows.size(), 1u) << "B is asked in the same second";
    EXPECT_EQ(Fake("B").shows[0].params["gamePlacementName"].as_text(), "start");
    EXPECT_EQ(called, 0);
    EXPECT_EQ(m._adConfig.Data().at("ad_start_showNumsPerDay"), 1);
    // Only the wall clock moves. B was the last adapter started, and 3 seconds exceed the window
    // of 2, so its failure ends the request although C is still queued.
    wall += 3000;
    Fake("B").Answer(2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Fake("C").shows.empty()) << "three seconds later the request ends";
    EXPECT_TRUE(log.Has("The wait was too long! Finishing Ads. Time passed : 3"));
    EXPECT_EQ(m._adConfig.Data().at("ad_start_showNumsPerDay"), 1) << "a failover counts nothing";
    // The name is that of the adapter asked last, whichever show method started the request.
    EXPECT_EQ(m.GetNameInterLevelAD(), "B");
}

TEST_F(AdShowTest, ARequestWithoutAnAdapterGoesOnWithTheFailoverQueueOfTheRequestBefore) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}, {"name": "B", "prob": 1}]},
                  {"name": "main_menu", "channels": [{"name": "N", "prob": 1}]}])");
    int first = 0, second = 0;
    m.ShowPreGameAd(Count(&first));
    ASSERT_EQ(Fake("A").shows.size(), 1u);
    // One second keeps the earlier queue within the failover window.
    wall += 1000;
    m.ShowAdInMianMenu(Count(&second));
    ASSERT_EQ(Fake("B").shows.size(), 1u) << "B comes from the earlier request's queue";
    // The queued entry still carries the placement it was queued for, although the call asked for
    // main_menu.
    EXPECT_EQ(Fake("B").shows[0].params["gamePlacementName"].as_text(), "start");
    Fake("A").Answer(0);
    EXPECT_EQ(first + second, 0) << "the replaced request's answer is ignored";
    Fake("B").Answer(0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0) << "a replaced callback is never called";
}

TEST_F(AdShowTest, AReplacedCallbackIsNeverCalled) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}]},
                  {"name": "interstitial", "channels": [{"name": "B", "prob": 1}]}])");
    int first = 0, second = 0;
    m.ShowPreGameAd(Count(&first));
    m.ShowInterLevelAd(Count(&second));
    Fake("B").Answer(0);
    EXPECT_EQ(second, 1);
    Fake("A").Answer(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdShowTest, ARequestNobodyAnswersEndsAfterTenSecondsAndItsLateAnswerIsIgnored) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}, {"name": "B", "prob": 1}]},
                  {"name": "main_menu", "channels": [{"name": "C", "prob": 1}]}])");
    int first = 0, second = 0;
    m.ShowPreGameAd(Count(&first));
    // Frames move the backend's time but not the injected wall clock, so A's failure still falls
    // within the failover window.
    hb.frame(5000);
    Fake("A").Answer(7);  // failover to B, which never answers
    ASSERT_EQ(Fake("B").shows.size(), 1u);
    // The limit runs from the original request and is not restarted by the failover to B: this
    // stops 2 ms short of it, and the next frame reaches it.
    hb.frame(AD::AdManager::kAnswerLimitMs - 5000 - 2);
    EXPECT_EQ(first, 0);
    hb.frame(2);
    EXPECT_EQ(first, 1) << "ten seconds after the request";
    EXPECT_EQ(Fake("B").kills, 1) << "the silent adapter's request is closed";
    EXPECT_TRUE(log.Has("after its request had ended is ignored"));

    m.ShowAdInMianMenu(Count(&second));
    // The handlers of the ended request are called while C's request is open, to show that a stale
    // answer cannot finish a newer request.
    Fake("B").shows[0].handler(0);  // very late
    Fake("A").shows[0].handler(0);
    EXPECT_EQ(second, 0);
    Fake("C").Answer(0);
    EXPECT_EQ(second, 1);
    // Going past the limit again must not call either callback a second time.
    hb.frame(AD::AdManager::kAnswerLimitMs + 10);
    EXPECT_EQ(first + second, 2) << "an answered request sets no limit";
}

TEST_F(AdShowTest, AnAnswerWithinTheShowCallStillCountsTheShow) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}]}])");
    Fake("A").immediate = 0;
    int called = 0;
    process = 42.4;
    // The answer comes before the adapter's show call has returned, so the bookkeeping must
    // neither be lost nor overwrite the finished state. 42.4 seconds are stored as 42.
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m._placements[0]->state, AD::IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME);
    AD::AdParamsSaveSystem stored(kApp);
    EXPECT_EQ(stored.getObjectData("ad_start_lastShowTime", -1), 42);
    EXPECT_EQ(stored.getObjectData("ad_start_showNumsPerDay", -1), 1);
    EXPECT_TRUE(log.Has("[AdManager] -> dispatched unmute evenet"));
}

TEST_F(AdShowTest, ACallbackMayAskForTheNextAd) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}]},
                  {"name": "main_menu", "channels": [{"name": "B", "prob": 1}]}])");
    int second = 0;
    // The second request begins while the first is still ending. If that end cleared the stored
    // callback after calling it, the new one would be lost and second would stay 0.
    m.ShowPreGameAd([&] { m.ShowAdInMianMenu(Count(&second)); });
    Fake("A").Answer(0);
    ASSERT_EQ(Fake("B").shows.size(), 1u);
    Fake("B").Answer(0);
    EXPECT_EQ(second, 1) << "the next request's callback survives the end of the first";
}

TEST_F(AdShowTest, QueriesAndKills) {
    Configure(R"([{"name": "start", "channels": [{"name": "A", "prob": 1}]},
                  {"name": "never", "channels": [{"name": "A", "prob": 0}]}])");
    EXPECT_TRUE(m.isPlacementExist("start"));
    EXPECT_FALSE(m.isPlacementExist("main_menu"));
    EXPECT_TRUE(m.isPlacementInteractive("start"));
    // A placement whose channels have no positive share counts as not interactive, just like one
    // that doesn't exist.
    EXPECT_FALSE(m.isPlacementInteractive("never"));
    EXPECT_FALSE(m.isPlacementInteractive("main_menu"));
    EXPECT_FALSE(m.checkIsPlaysmentReady("main_menu"));
    EXPECT_EQ(m.GetNameInterLevelAD(), "");
    m.KillInterLevelAd();  // nothing asked yet: nothing happens
    int called = 0;
    m.ShowPreGameAd(Count(&called));
    EXPECT_EQ(m.GetNameInterLevelAD(), "A");
    // Closing the open request still answers it, with code 1, so a caller waiting for the callback
    // is not left hanging.
    m.KillPreGameAd();
    EXPECT_EQ(Fake("A").kills, 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(LastCode(), 1);
}

}  // namespace
