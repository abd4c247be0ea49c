/*
 * Drives the static OStatisticSystem calls against a headless runtime and checks what reaches the
 * analytics log in memory and on disk. The fixture installs the log first and then initialises
 * statistics with a game, so the first recorded entry is the session start and the events a test
 * causes follow it. Most tests compare the order of names and then the parameters of chosen
 * entries. The last tests bypass the statistics and call the log extension directly, to check text
 * encoding, file rotation and the limit on entries held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OStatisticFlurry.h"
#include "ENGINE/CORE/OStatisticFlurryANDROID.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/GAME/OGame.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "runtime/AnalyticsLog.h"
#include "runtime/Members.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

using Params = std::map<std::string, std::string>;

namespace {
// The order of setup matters. The log is a member, so it is installed before the constructor body
// runs, and OStatisticSystem::init comes last because it needs the game and sends the session
// start at once. Entry 0 is therefore "start" until a test clears the log.
struct AnalyticsTest : testing_support::FreshState {
    rt::HeadlessBackend hb;
    testing_support::TempStorage storage;
    std::shared_ptr<rt::AnalyticsLog> log = rt::AnalyticsLog::install();
    std::shared_ptr<OGame> game;
    AnalyticsTest() {
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
        // This value comes back as the two-digit "05" in the parameters of game_loaded.
        tarnwick_internal::setPlatformId(5);
        game = rt::Create<OGame>(2, 5);
        game->prPlayerName("Ann");
        game->prMode(1);
        OStatisticSystem::init<OStatisticFlurryANDROID>(game, "ABCDEFGHIJ0123456789");
    }
    // Session starts and stops have no event name, so their kind stands in for it. That lets one
    // list show the order of session changes and events together.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& e : log->entries) out.push_back(e.kind == "event" ? e.name : e.kind);
        return out;
    }
    // Needs at least one entry, since back() on an empty container is undefined. The reference
    // must not be kept across a call that logs or clears entries.
    const rt::AnalyticsLog::Entry& Last() { return log->entries.back(); }
};
}  // namespace

// A bucket includes its lower bound and excludes its upper one: 29.9 seconds is still in bucket 1,
// while 30 opens bucket 2. The last bucket has no upper end, and a negative value gives the text
// "null".
TEST(AnalyticsLabels, BucketsAndPadding) {
    using F = OStatisticFlurry;
    struct S {
        double v;
        const char* label;
    } seconds[] = {{0, "1: 00-30 sec"},    {29.9, "1: 00-30 sec"}, {30, "2: 30-60 sec"},  {119.99, "3: 01-02 min"},
                   {3599, "7: 20-60 min"}, {3600, "8: 60-.. min"}, {1e7, "8: 60-.. min"}, {-1, "null"}};
    for (auto& c : seconds) EXPECT_EQ(F::SecondsLabel(c.v), c.label) << c.v;
    // The input is in minutes even where the label speaks of hours or days. 150 is two and a half
    // hours, 180 is exactly three hours and so opens the next bucket, and 43200 is 30 days, one
    // minute past the end of bucket 10.
    S minutes[] = {{0, "01: 00-05 min"},    {4.99, "01: 00-05 min"},  {150, "04: 01-03 hour"},  {180, "05: 03-10 hour"},
                   {1440, "07: 01-02 day"}, {43199, "10: 10-30 day"}, {43200, "11: 30-.. day"}, {-5, "null"}};
    for (auto& c : minutes) EXPECT_EQ(F::MinutesLabel(c.v), c.label) << c.v;
    EXPECT_EQ(F::Pad(7, 4), "0007");
    // The width is a minimum: a number that is already longer keeps all its digits.
    EXPECT_EQ(F::Pad(12345, 4), "12345");
    EXPECT_EQ(F::Pad(10, 3), "010");
    EXPECT_EQ(F::Pad(5, 2), "05");
}

// Nine calls leave seven events after the session start, because the second play click and the
// change to the current language add nothing. The indexes below count from that start, so
// game_loaded is entry 1 and click_rate is entry 6.
TEST_F(AnalyticsTest, SessionAndSimpleEvents) {
    EXPECT_TRUE(log->has_key);
    OStatisticSystem::gameLoaded("de");
    OStatisticSystem::clickPlayButton();
    OStatisticSystem::clickPlayButton();  // once per run
    OStatisticSystem::clickHelpButton();
    OStatisticSystem::clickBannerInMoregames("77", 0);
    OStatisticSystem::showedRateWindow();
    OStatisticSystem::clickSkipInRateWindow();
    OStatisticSystem::languageChanged("de");  // the current one: nothing
    OStatisticSystem::languageChanged("fr");
    EXPECT_EQ(Names(), (std::vector<std::string>{"start", "game_loaded", "play_started", "btn_click", "click_moregames",
                                                 "ad_showed", "click_rate", "language_changed"}));
    EXPECT_EQ(log->entries[1].params, (Params{{"platform", "05"}, {"language", "de"}}));
    EXPECT_EQ(log->entries[3].params, (Params{{"type", "help"}}));
    EXPECT_EQ(log->entries[4].params, (Params{{"id", "77"}, {"position", "0"}}));
    EXPECT_EQ(log->entries[6].params, (Params{{"type", "skip"}}));
    EXPECT_EQ(Last().params, (Params{{"from", "de"}, {"to", "fr"}}));
    // The start time is kept in the game's custom data, next to the level record that the level
    // test reads.
    EXPECT_TRUE(game->GetCustomData("statistic_config")["time_start"].is_number());
}

// Deactivating the runtime must end the session and activating it must begin a new one, which
// gives the second "start" after the one from the fixture.
TEST_F(AnalyticsTest, RootPausesAndResumesTheSession) {
    auto app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2");
    OGlobal::Lock();  // the session calls still happen while locked
    hb.runtime().deactivate();
    hb.runtime().activate();
    OGlobal::Unlock();
    EXPECT_EQ(Names(), (std::vector<std::string>{"start", "stop", "start"}));
    app->Free();
    hb.stage().remove_child(app);
}

TEST_F(AnalyticsTest, NameEnteredOncePerSaveFile) {
    OStatisticSystem::nameEntered();
    game->prPlayerName("Bob");
    OStatisticSystem::nameEntered();
    // The same game is passed again, so neither a changed player name nor a fresh initialisation
    // may bring the event back.
    OStatisticSystem::init<OStatisticFlurryANDROID>(game, "KEY");  // a new run
    OStatisticSystem::nameEntered();
    auto names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "name_entered"), 1);
}

// The cases depend on their order, since each start is compared with what earlier ones recorded.
// Level 1 has a twin the first time and none when repeated, and 150 has none after 203. Above 200
// a new highest level is not enough by itself: 201 and 202 get no twin, 203 does.
TEST_F(AnalyticsTest, LevelsAndTheirUniqueTwins) {
    struct Case {
        int level;
        bool unique;
    } cases[] = {{1, true}, {1, false}, {200, true}, {201, false}, {202, false}, {203, true}, {150, false}};
    for (auto& c : cases) {
        log->entries.clear();
        OStatisticSystem::startLevel(c.level, 3, false);
        // 29.9 seconds of play pass between start and end; the clock moves with the frame.
        hb.frame(29900);
        OStatisticSystem::endLevel(true, false);
        std::vector<std::string> want = {"level_started"};
        if (c.unique) want.push_back("level_started_unique");
        want.push_back("level_complete");
        if (c.unique) want.push_back("level_complete_unique");
        EXPECT_EQ(Names(), want) << c.level;
    }
    // Level 150 was started last, yet the record still says 203: a start without a twin does not
    // lower it.
    EXPECT_EQ(game->GetCustomData("statistic_config")["last_level_started"].as_int(), 203);
    log->entries.clear();
    OStatisticSystem::startLevel(204, 10, true);
    EXPECT_EQ(log->entries[0].params, (Params{{"level", "0204"}, {"opponent", "1"}}));
    hb.frame(30000);
    OStatisticSystem::endLevel(true, true);
    // The second argument of startLevel, 10, appears as the three-digit prefix "010" that joins it
    // to the time and to the status. Exactly 30 seconds falls into the second bucket.
    EXPECT_EQ(log->entries[1].params, (Params{{"level", "0204"},
                                              {"time", "2: 30-60 sec"},
                                              {"status", "0"},
                                              {"level_time", "010 - 2: 30-60 sec"},
                                              {"level_status", "010 - 0"}}));
    OStatisticSystem::endLevel(true, true);  // no level running: nothing
    // Two entries also show that level 204 got no unique twins.
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(AnalyticsTest, ALevelsDurationIsRightAcrossTheWrapOfTheMillisecondCounter) {
    // Puts the clock about ten seconds before the largest signed 32-bit value. The 45 second level
    // then starts before the wrap and ends after it, and the 3 second level runs wholly after it.
    // A plain difference of wrapped times would be negative for the first one and miss its bucket.
    hb.advance_clock(2147483647.0 - 10000);
    for (double ms : {45000.0, 3000.0}) {
        log->entries.clear();
        OStatisticSystem::startLevel(1, 1, false);
        hb.frame(ms);
        OStatisticSystem::endLevel(false);
        EXPECT_EQ(Last().params.at("time"), ms < 30000 ? "1: 00-30 sec" : "2: 30-60 sec") << ms;
    }
}

// Status depends on all three flags. Without an opponent a win gives "1". Against an opponent, a
// win gives "0" with the bonus flag and "1" without it, and a loss with the flag gives "2".
TEST_F(AnalyticsTest, EndLevelStatus) {
    struct Case {
        bool opponent, win, bonus;
        const char* status;
    } cases[] = {{false, true, true, "1"}, {true, true, true, "0"}, {true, false, true, "2"}, {true, true, false, "1"}};
    for (auto& c : cases) {
        OStatisticSystem::startLevel(2, 2, c.opponent);
        OStatisticSystem::endLevel(c.win, c.bonus);
        EXPECT_EQ(Last().params.at("status"), c.status);
    }
    OStatisticSystem::endLevel(false);  // without a start: nothing
    // Still the entry of the fourth case, whose status was "1".
    EXPECT_EQ(Last().params.at("status"), "1");
}

TEST_F(AnalyticsTest, RateAnswerBeforeAnyLevelReportsFinishedLevels) {
    // No level is started in this test, so the reported "0002" comes from these two advances of
    // the game. No time passes either, which gives the first minutes bucket.
    game->NextLevel();
    game->NextLevel();
    OStatisticSystem::gameLoaded("en");
    OStatisticSystem::clickRateInRateWindow();
    EXPECT_EQ(Last().params, (Params{{"type", "rate"}, {"level", "0002"}, {"time", "01: 00-05 min"}}));
}

TEST_F(AnalyticsTest, NothingBeforeInitAndTheKeyIsNeverLogged) {
    // After the reset there is no statistics object to take the click, so the count stays at the
    // one entry made by the fixture.
    OStatisticSystem::Reset();
    OStatisticSystem::clickPlayButton();
    EXPECT_EQ(log->entries.size(), 1u);  // only the earlier session start
    std::string file = storage.file("analytics.log");
    // Installing again directs later entries to a new log that also writes to the file; the
    // fixture's log member keeps pointing at the earlier one.
    auto logged = rt::AnalyticsLog::install(file);
    OStatisticSystem::init<OStatisticFlurryANDROID>(game, "SECRETKEY00000000000");
    OStatisticSystem::clickHelpButton();
    auto bytes = rt::storage::read(file);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("\"btn_click\""), std::string::npos);
    // Searching for the beginning of the key also catches a key that was cut short.
    EXPECT_EQ(text.find("SECRETKEY"), std::string::npos);
    // One line per entry: the session start and the button click.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    std::string file = storage.file("analytics.log");
    rt::AnalyticsLog::install(file);
    auto ctx = rt::ExtensionContext::create(rt::AnalyticsLog::ID);
    // Three kinds of broken text: FF can never occur in UTF-8, C3 is a lead byte without its
    // continuation, and E2 82 is a three-byte sequence that lacks its last byte. One sits in the
    // event name, one in a value and one in a parameter key.
    ctx->call("logEvent", {"name\xFF", rt::Value::record({{"player", "Ann\xC3"}, {"k\xE2\x82", "ok"}})});
    ctx->call("logEvent", {"after", rt::Value::record({{"player", "Bob"}})});
    auto bytes = rt::storage::read(file);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    std::string first = text.substr(0, text.find('\n'));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The cut sequence E2 82
    // becomes one such character, not one per byte.
    EXPECT_NE(first.find("\"event\":\"name\xEF\xBF\xBD\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"player\":\"Ann\xEF\xBF\xBD\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"k\xEF\xBF\xBD\":\"ok\""), std::string::npos) << first;
    EXPECT_NE(text.find("\"event\":\"after\""), std::string::npos);
}

// The file is rotated before it passes 1 MiB, keeping one older copy; memory keeps the latest
// 1,000 events. A full file left by an earlier run is rotated at the first new event.
TEST_F(AnalyticsTest, TheLogKeepsOneOldCopyAndTheLatestEventsInMemory) {
    const uintmax_t kMaxFileBytes = 1 << 20;
    const size_t kMaxEntries = 1000;
    std::string file = storage.file("analytics.jsonl");
    // Makes each record a little over 1,000 bytes, so a file fills after roughly a thousand
    // events.
    const std::string padding(1000, 'x');
    std::string earlier = "{\"kind\":\"earlier run\"}\n";
    // Fills the file to exactly the limit, so that one more record cannot fit. The temporary
    // stream closes at the end of this statement, which puts the bytes on disk before the log is
    // installed.
    std::ofstream(file) << earlier << std::string(kMaxFileBytes - earlier.size(), '\n');
    auto logged = rt::AnalyticsLog::install(file);
    auto ctx = rt::ExtensionContext::create(rt::AnalyticsLog::ID);
    auto text = [](const std::string& path) {
        auto bytes = rt::storage::read(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    ctx->call("logEvent", {"e0", rt::Value::record({{"pad", padding}})});
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(text(file + ".1").rfind(earlier, 0), 0u) << "the earlier run's file is the old copy";
    std::string first = text(file);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1);

    const int events = 2500;  // about 2.5 MiB: two more rotations
    for (int i = 1; i < events; ++i)
        ctx->call("logEvent", {"e" + std::to_string(i), rt::Value::record({{"pad", padding}})});
    EXPECT_LE(std::filesystem::file_size(file), kMaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(file + ".1"), kMaxFileBytes);
    // A rotation may happen only when the next record does not fit. As a record is well under
    // 2,000 bytes, the old copy must end within that distance of the limit.
    EXPECT_GT(std::filesystem::file_size(file + ".1"), kMaxFileBytes - 2000);
    EXPECT_FALSE(std::filesystem::exists(file + ".2"));
    std::string now = text(file), old = text(file + ".1");
    EXPECT_EQ(old.find("earlier run"), std::string::npos);
    EXPECT_NE(now.find("\"event\":\"e" + std::to_string(events - 1) + "\""), std::string::npos);
    // The two files hold the latest events without a gap: the old copy ends where the new begins.
    auto first_event = [](const std::string& t) {
        // The searched text is 10 characters long, so this lands on the first digit of the event
        // number, and stoi stops at the closing quote. The text must contain an event; the padding
        // of x characters cannot match by accident.
        size_t at = t.find("\"event\":\"e") + 10;
        return std::stoi(t.substr(at));
    };
    auto last_event = [](const std::string& t) {
        size_t at = t.rfind("\"event\":\"e") + 10;
        return std::stoi(t.substr(at));
    };
    // If the old copy ends with event n, the current file must begin with n + 1; a record lost or
    // written twice at the rotation would break this.
    EXPECT_EQ(last_event(old) + 1, first_event(now));
    EXPECT_EQ(last_event(now), events - 1);

    ASSERT_EQ(logged->entries.size(), kMaxEntries);
    // With 2,500 events numbered from 0, the latest 1,000 are e1500 to e2499.
    EXPECT_EQ(logged->entries.front().name, "e" + std::to_string(events - 1000));
    EXPECT_EQ(logged->entries.back().name, "e" + std::to_string(events - 1));
}
