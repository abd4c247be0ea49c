#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "AD/AdManager.h"
#include "AD/AdMobAd.h"
#include "AD/ChartBoostAd.h"
#include "AD/PlacementTypeConverter.h"
#include "ENGINE/CORE/OSound.h"
#include "game/AdTestSupport.h"
#include "runtime/AdExtensions.h"
#include "runtime/AdStandIn.h"
#include "runtime/Json.h"
#include "runtime/Settings.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempStorage.h"

using ad_test::Deflated;
using ad_test::PartnerAdManager;
using ad_test::PartnerAdManagerBuilt;
using ad_test::PartnerReset;
using ad_test::Scrambled;
using ad_test::XorWith;
using testing_support::FaultServer;
using testing_support::LoopbackServer;
using testing_support::pump_until;

namespace {

// Becomes part of the request's path and names the store that the run-counting cases open a second
// time.
const std::string kAppId = "kiv.com.brenmoor.tollinger2hd";

// Covers the spellings that are accepted: active as 1, "1" and true, and plname as text and as a
// number. The providers and the first two placements are complete enough to be used; the last
// placement has an empty channel list on purpose.
const std::string kGoodConfig = R"({
  "providers": [
    {"name": "chartboost", "active": 1, "appId": "cb-app-123", "appSecret": "sig-very-secret"},
    {"name": "admob", "active": "1", "appId": "ca-app-pub-42~99", "testAd": true},
    {"name": "unityads", "active": true}
  ],
  "placements": [
    {"name": "start", "type": "interstitial", "showNumsPerDay": 3, "channels": [
      {"name": "chartboost", "prob": 60, "plname": "Default", "start_show_delay": 2},
      {"name": "admob", "prob": 40, "plname": 77}]},
    {"name": "main_menu", "type": "rewarded", "startSession": 2, "startGameplayTime": 120,
     "startGameplayTimeInSession": 30, "showInterval": 90, "startTime": "2024-01-01",
     "endTime": "2030-12-31T23:59:59Z", "channels": [{"name": "unityads", "prob": 100}]},
    {"name": "interstitial", "channels": []}
  ]
})";

// A case gets a manager from Manager(), whose address is replaced before the start so that the
// request reaches the local server. Start() then waits for resolve. The destructor cancels open
// requests first, before the settings and the extensions they may depend on are taken away.
class AdConfigTest : public ::testing::Test {
protected:
    AdConfigTest() {
        // Makes the test server's own certificate the trusted authority; without it the connection
        // is refused before anything is sent.
        rt::settings::set("ad_config_ca_file", testing_support::tls_dir() + "/cert.pem");
        chartboost = rt::AdStandIn::install(rt::AdStandIn::Network::Chartboost);
        admob = rt::AdStandIn::install(rt::AdStandIn::Network::AdMob);
    }
    ~AdConfigTest() override {
        rt::http::cancel_all();
        rt::settings::clear();
        rt::ExtensionContext::unregister_extension(rt::ads::chartboost::ID);
        rt::ExtensionContext::unregister_extension(rt::ads::admob::ID);
    }
    std::unique_ptr<AD::AdManager> Manager(const std::string& app = kAppId) {
        auto m = std::make_unique<AD::AdManager>(app, "1.8.5");
        m->_url = server.base() + "/acfg/android/";
        return m;
    }
    // Starts the manager and waits for its resolve.
    void Start(AD::AdManager& m) {
        // The wait ends as soon as resolved is above 0, so a case that starts a second manager has
        // to reset the counter first. If it did not, the wait would end at once and the count
        // below would be wrong.
        m.initializeAsync([this] { ++resolved; });
        EXPECT_TRUE(pump_until(hb, [this] { return resolved > 0; }));
        // Three more frames give a second resolve the chance to show itself; the count must still
        // be 1.
        hb.frames(3);
        EXPECT_EQ(resolved, 1);
    }
    static bool Empty(const AD::AdManager& m) { return m._providers.empty() && m._placements.empty(); }

    rt::HeadlessBackend hb;
    testing_support::TempStorage storage;
    LoopbackServer server{/*tls=*/true};
    ad_test::TraceLog log;
    std::shared_ptr<rt::AdStandIn> chartboost, admob;
    int resolved = 0;
};

TEST_F(AdConfigTest, TheRequestPostsTheDomainToTheApplicationsAddress) {
    server.answer(Scrambled(kGoodConfig));
    auto m = Manager();
    // The number is 10000 + 0.99996 * 10000 = 19999.6, which rounds to 20000. The upper end
    // therefore belongs to the range, as the second half of the test allows.
    m->iClock.random = [] { return 0.99996; };  // 19999.6 rounds to the top of the range
    Start(*m);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/acfg/android/" + kAppId + "/1.8.5.sj?rnd=20000");
    EXPECT_EQ(requests[0].content_type, "application/json");
    EXPECT_EQ(requests[0].body, R"({"domain":"localhost"})");
    EXPECT_TRUE(log.Has("Loading -> " + server.base() + "/acfg/android/"));

    server.clear();
    resolved = 0;
    auto other = Manager();
    Start(*other);  // the real random source
    std::smatch match;
    // Kept in a named string because the match stores iterators into it; a temporary would be gone
    // by the time match[1] is read.
    std::string target = server.requests().at(0).target;
    ASSERT_TRUE(std::regex_match(target, match, std::regex(R"(.*\.sj\?rnd=(\d+))"))) << target;
    int rnd = std::stoi(match[1]);
    EXPECT_GE(rnd, 10000);
    EXPECT_LE(rnd, 20000);
}

// Start() is not used here, since the adapters' start calls have to be counted inside the callback
// itself. Counting after the wait could not tell whether they came before or after resolve.
TEST_F(AdConfigTest, AGoodScrambledConfigurationIsAppliedBeforeResolve) {
    server.answer(Scrambled(kGoodConfig));
    auto m = Manager();
    bool startedFirst = false;
    m->initializeAsync([&] {
        ++resolved;
        startedFirst = chartboost->count(rt::ads::chartboost::INIT) == 1 && admob->count(rt::ads::admob::INIT) == 1;
    });
    ASSERT_TRUE(pump_until(hb, [&] { return resolved > 0; }));
    EXPECT_TRUE(startedFirst) << "the adapters start before resolve";

    ASSERT_EQ(m->_providers.size(), 3u);
    EXPECT_EQ(m->_providers[0]->name, "chartboost");
    EXPECT_NE(std::dynamic_pointer_cast<AD::ChartBoostAd>(m->_providers[0]->obj), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AD::AdMobAd>(m->_providers[1]->obj), nullptr);
    EXPECT_EQ(m->_providers[2]->obj, nullptr) << "no adapter for unityads";
    // Being needed depends on the channel weights alone: unityads counts as needed with its weight
    // of 100, although no adapter exists for it and its state stays idle.
    for (auto& p : m->_providers) EXPECT_TRUE(p->need) << p->name;
    EXPECT_EQ(m->_providers[0]->state, AD::IAdProviderState::IAD_PROVIDER_STATE_INIT_SUCCESS);
    EXPECT_EQ(m->_providers[2]->state, AD::IAdProviderState::IAD_PROVIDER_STATE_IDLE);
    EXPECT_EQ(m->_providers[0]->params["appSecret"].as_text(), "sig-very-secret");

    ASSERT_EQ(m->_placements.size(), 3u);
    const AD::Placement& start = *m->_placements[0];
    EXPECT_EQ(start.name, "start");
    EXPECT_EQ(start.type, AD::PlacementType::PLACEMENT_TYPE_INTERSTITIAL);
    EXPECT_EQ(start.showNumsPerDay, 3);
    // Keys left out of the JSON take their defaults: 0 for the interval and the session, but -1
    // for the daily number, as the second placement shows.
    EXPECT_EQ(start.showInterval, 0);
    EXPECT_EQ(start.startSession, 0);
    EXPECT_EQ(start.state, AD::IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME);
    ASSERT_EQ(start.channels.size(), 2u);
    const AD::IAdChannel& cb = *start.channels[0];
    EXPECT_EQ(cb.configProb, 60);
    EXPECT_EQ(cb.loadDelay, 2);
    // The manager adds the gamePlacement keys to the channel's own entry, so an adapter receives
    // the placement's name and type together with plname.
    EXPECT_EQ(cb.params["gamePlacementChannelID"].as_int(), 0);
    EXPECT_EQ(cb.params["gamePlacementName"].as_text(), "start");
    EXPECT_EQ(cb.params["gamePlacementType"].as_int(), 2);
    EXPECT_EQ(cb.params["plname"].as_text(), "Default");
    EXPECT_EQ(start.channels[1]->id, 1);

    const AD::Placement& menu = *m->_placements[1];
    EXPECT_EQ(menu.type, AD::PlacementType::PLACEMENT_TYPE_REWARDED_VIDEO);
    EXPECT_EQ(menu.startSession, 2);
    EXPECT_EQ(menu.startGameplayTime, 120);
    EXPECT_EQ(menu.startGameplayTimeInSession, 30);
    EXPECT_EQ(menu.showInterval, 90);
    EXPECT_EQ(menu.showNumsPerDay, -1);
    EXPECT_EQ(menu.startTime, "2024-01-01");
    EXPECT_EQ(menu.endTime, "2030-12-31T23:59:59Z");
    EXPECT_EQ(menu.channels[0]->params["gamePlacementType"].as_int(), 3);

    EXPECT_EQ(m->_placements[2]->name, "interstitial");
    EXPECT_TRUE(m->_placements[2]->channels.empty()) << "a placement with an empty channel list is kept";
    EXPECT_FALSE(log.Has("Error"));
}

TEST_F(AdConfigTest, RepliesThatAreNotAScrambledConfigurationGiveTheEmptyOne) {
    // Apart from its size this is valid: 1048576 + 10 characters of padding put it over 1 MiB, so
    // only the size limit can reject it.
    std::string big = R"({"pad": ")" + std::string((1 << 20) + 10, 'x') + R"(", "placements": []})";
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // The plain stream and the reply with status 500 both carry the good configuration, so nothing
    // but the missing scramble or the status can be the cause of their rejection.
    const Case cases[] = {
        {"0 bytes", "", 200},
        {"a plain zlib stream", Deflated(kGoodConfig), 200},
        {"bytes that are no zlib stream", "hello, world", 200},
        {"bad JSON", Scrambled("{\"providers\": [}"), 200},
        {"JSON null", Scrambled("null"), 200},
        {"a JSON list", Scrambled("[1, 2]"), 200},
        {"text that is not UTF-8", Scrambled("{\"placements\": [{\"name\": \"\xFF\", \"channels\": []}]}"), 200},
        {"more than 1 MiB inflated", Scrambled(big), 200},
        {"an error status", Scrambled(kGoodConfig), 500},
        {"a providers entry that cannot be read", Scrambled(R"({"providers": [7], "placements": [
            {"name": "start", "channels": []}]})"),
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer(c.body, c.status);
        resolved = 0;
        log.lines.clear();
        auto m = Manager();
        Start(*m);
        EXPECT_TRUE(Empty(*m));
        EXPECT_TRUE(log.Has("Error"));
        // Every show request then ends at once, inside the call.
        bool called = false;
        // With no placements there is nothing to wait for, so the callback must run before
        // ShowPreGameAd returns; a caller that waits for it would otherwise hang.
        m->ShowPreGameAd([&] { called = true; });
        EXPECT_TRUE(called);
    }
}

// The key is the length of the compressed bytes in decimal digits, so a reply of 400 bytes would
// use "400". Compression levels 0 and 9 give the same JSON in two lengths. Each body opens with
// its own key, and with the keys swapped no placement comes out.
TEST_F(AdConfigTest, TheScrambleKeyFollowsTheReplysLength) {
    std::string stored = Deflated(kGoodConfig, 0), packed = Deflated(kGoodConfig, 9);
    // Equal lengths would give equal keys, and the swapped cases would then prove nothing.
    ASSERT_NE(stored.size(), packed.size());
    const std::string storedKey = std::to_string(stored.size()), packedKey = std::to_string(packed.size());
    ASSERT_NE(storedKey, packedKey);
    struct Case {
        std::string body;
        size_t placements;
    };
    const Case cases[] = {{XorWith(stored, storedKey), 3},
                          {XorWith(packed, packedKey), 3},
                          {XorWith(packed, storedKey), 0},
                          {XorWith(stored, packedKey), 0}};
    for (const Case& c : cases) {
        server.answer(c.body);
        resolved = 0;
        auto m = Manager();
        Start(*m);
        EXPECT_EQ(m->_placements.size(), c.placements);
    }
}

TEST_F(AdConfigTest, AStallEndsAtTheTimeLimitAndARefusalAtOnce) {
    {
        FaultServer stall(FaultServer::Mode::Stall);
        auto m = Manager();
        m->_url = "https://127.0.0.1:" + std::to_string(stall.port()) + "/acfg/android/";
        m->initializeAsync([this] { ++resolved; });
        // The connection is real while the clock is simulated, so the clock is moved only once the
        // server has seen the request.
        ASSERT_TRUE(pump_until(hb, [&] { return stall.connections() == 1; }));
        // One second short of the limit, and the two frames add only 2 ms, so resolve must not
        // have come. The next 1000 ms go past the limit and the following frame ends the request.
        hb.advance_clock(AD::AdManager::kRequestLimitMs - 1000);
        hb.frames(2, 1);
        EXPECT_EQ(resolved, 0) << "the game waits while the limit has not passed";
        hb.advance_clock(1000);
        hb.frame(1);
        EXPECT_EQ(resolved, 1);
        EXPECT_TRUE(Empty(*m));
    }
    // A refused connection needs no clock: Start() gets its resolve from the failure itself, with
    // the same empty result.
    FaultServer refuse(FaultServer::Mode::Refuse);
    resolved = 0;
    auto m = Manager();
    m->_url = "https://127.0.0.1:" + std::to_string(refuse.port()) + "/acfg/android/";
    Start(*m);
    EXPECT_TRUE(Empty(*m));
}

TEST_F(AdConfigTest, ThePeerIsVerifiedAgainstTheConfiguredAuthoritiesOnly) {
    server.answer(Scrambled(kGoodConfig));
    // The server still offers a good reply, so the empty lists can only come from the failed check
    // of its certificate. The missing request shows that the check happens before any data is
    // sent.
    rt::settings::set("ad_config_ca_file", "");  // the system's authorities do not know the test's
    auto m = Manager();
    Start(*m);
    EXPECT_TRUE(Empty(*m));
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent to an unverified peer";
}

TEST_F(AdConfigTest, TheAddressComesFromTheHostSetting) {
    rt::settings::set("ad_config_host", "ads.example.test");
    AD::AdManager m(kAppId, "1.8.5");
    EXPECT_EQ(m._url, "https://ads.example.test:8443/acfg/android/");
    rt::settings::set("ad_config_host", "ads.example.test:1/x?");
    EXPECT_EQ(AD::AdManager(kAppId, "1.8.5")._url, "https://localhost:8443/acfg/android/");
}

TEST_F(AdConfigTest, WithoutAnApplicationIdResolveComesAtOnce) {
    auto m = Manager("");
    // Without an id there is no address to ask, so resolve runs inside the call. The frames after
    // it make sure that it does not come again.
    m->initializeAsync([this] { ++resolved; });
    EXPECT_EQ(resolved, 1);
    hb.frames(3);
    EXPECT_EQ(resolved, 1);
    EXPECT_TRUE(server.requests().empty());
    // A later call finds the start ended and resolves too.
    m->initializeAsync([this] { ++resolved; });
    EXPECT_EQ(resolved, 2);
}

TEST_F(AdConfigTest, CredentialsNeverReachATraceLine) {
    server.answer(Scrambled(kGoodConfig));
    auto m = Manager();
    Start(*m);
    ASSERT_EQ(m->_providers.size(), 3u);
    // The two lines show that the configuration was traced with its credentials replaced. Without
    // them the search below would also pass if nothing had been logged at all.
    EXPECT_TRUE(log.Has("__parseConfig"));
    EXPECT_TRUE(log.Has("<redacted>"));
    for (const std::string& line : log.lines)
        for (const char* secret : {"sig-very-secret", "cb-app-123", "ca-app-pub-42~99"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The stored number is the one for the next run: the first run sees 1 and leaves 2, the second
// sees 2 and leaves 3. The play time saved by one run becomes _prevPlayTime in the next, and is 0
// when nothing was saved.
TEST_F(AdConfigTest, TheRunIsCountedInTheStore) {
    server.answer("");  // the failure path counts the run as well
    {
        auto m = Manager();
        m->iClock.wall_ms = [] { return 1.7e12; };
        Start(*m);
        EXPECT_EQ(m->_numSessions, 1);
        EXPECT_EQ(m->_prevPlayTime, 0);
    }
    AD::AdParamsSaveSystem store(kAppId);
    EXPECT_EQ(store.getObjectData("_numSessions", 0), 2);
    EXPECT_EQ(store.getObjectData("_startTime", 0), 1.7e12);
    store.setObjectData("ad_prevPlayTime", 321.5);
    // Written out before the next manager is created, since that one reads the saved data and not
    // this object's cache.
    ASSERT_TRUE(store.SaveCache());
    {
        resolved = 0;
        auto m = Manager();
        m->iClock.wall_ms = [] { return 1.8e12; };
        Start(*m);
        EXPECT_EQ(m->_numSessions, 2);
        EXPECT_EQ(m->_prevPlayTime, 321.5);
    }
    // This object still holds the values from before the second run, so it has to read the file
    // again.
    store.LoadCache();
    EXPECT_EQ(store.getObjectData("_numSessions", 0), 3);
    EXPECT_EQ(store.getObjectData("_startTime", 0), 1.7e12) << "set on the first run only";
}

// An extension that fails every call.
class ThrowingExtension : public rt::Extension {
public:
    // Throws for each function, so the very first call of an adapter's start fails.
    rt::Value call(rt::ExtensionContext&, const std::string& fn, const rt::List&) override {
        throw std::runtime_error("cannot " + fn);
    }
};

// One failing adapter empties the whole configuration, AdMob's part included. The run is counted
// once before the adapters start and once more on the failure path, so the stored number goes from
// 1 to 3 and not to 2.
TEST_F(AdConfigTest, AnAdapterThatFailsToStartGivesUpTheConfigurationAndCountsTheRunTwice) {
    rt::ExtensionContext::register_extension(rt::ads::chartboost::ID,
                                             [](const std::string&) { return std::make_shared<ThrowingExtension>(); });
    server.answer(Scrambled(kGoodConfig));
    auto m = Manager();
    Start(*m);
    EXPECT_TRUE(Empty(*m));
    EXPECT_TRUE(log.Has("an adapter failed to start"));
    AD::AdParamsSaveSystem store(kAppId);
    EXPECT_EQ(store.getObjectData("_numSessions", 0), 3);
}

// A single channel with weight 100 leaves nothing to chance when a channel is picked. The
// placement has no type, yet its ad is loaded as an interstitial.
const std::string kStartAd = R"({"providers": [{"name": "chartboost", "active": 1, "appId": "x", "appSecret": "y"}],
    "placements": [{"name": "start", "channels": [{"name": "chartboost", "prob": 100, "plname": "Default"}]}]})";

// Follows the shell's own order on the one shared manager: start it, load the game's configuration
// in the callback, then mute, show the ad and unmute. The manager outlives the test, so it is
// reset before, to get a new one, and after, because its address points to this test's server.
TEST_F(AdConfigTest, TheShellsStartAdGoesThroughTheOneManagerAndShowsTheStandInCard) {
    server.answer(Scrambled(kStartAd));
    PartnerReset();
    ASSERT_FALSE(PartnerAdManagerBuilt());
    AD::AdManager& m = PartnerAdManager();
    EXPECT_EQ(&m, &PartnerAdManager());
    EXPECT_EQ(m._appid, "kiv.com.brenmoor.tollinger2hd");
    EXPECT_EQ(m._version, "1.8.5");
    m._url = server.base() + "/acfg/android/";

    // The preloader loads the game's configuration only in the start's callback.
    bool configurationLoaded = false;
    PartnerAdManager().initializeAsync([&] { configurationLoaded = true; });
    // With an application id, resolve waits for the download and does not run inside the call.
    EXPECT_FALSE(configurationLoaded);
    ASSERT_TRUE(pump_until(hb, [&] { return configurationLoaded; }));

    // The intro mutes, asks, and takes taps only once the callback has unmuted.
    bool adFinished = false;
    OSound::AdShowMute(true);
    PartnerAdManager().ShowPreGameAd([&] {
        OSound::AdShowMute(false);
        adFinished = true;
    });
    EXPECT_TRUE(OSound::Mute()) << "muted while the ad shows";
    hb.run_for(chartboost->load_delay_ms + 50);
    EXPECT_TRUE(chartboost->showing());
    EXPECT_FALSE(adFinished);
    hb.run_for(chartboost->show_ms + 50);
    EXPECT_FALSE(chartboost->showing());
    EXPECT_TRUE(adFinished);
    EXPECT_FALSE(OSound::Mute());
    PartnerReset();
}

TEST_F(AdConfigTest, AnAdThatNeverLoadsCannotHoldTheIntroPastTheLimit) {
    server.answer(Scrambled(kStartAd));
    // The load takes 60 seconds, so the limit for an answer passes first. The callback is checked
    // 100 ms before that limit and 100 ms after it.
    chartboost->load_delay_ms = 60000;
    auto m = Manager();
    Start(*m);
    int done = 0;
    m->ShowPreGameAd([&] { ++done; });
    hb.run_for(AD::AdManager::kAnswerLimitMs - 100);
    EXPECT_EQ(done, 0);
    hb.run_for(200);
    EXPECT_EQ(done, 1);
    // The adapter was freed of the stalled request: the next one loads anew and shows.
    chartboost->load_delay_ms = 300;
    m->ShowPreGameAd([&] { ++done; });
    EXPECT_EQ(chartboost->count(rt::ads::chartboost::CACHE_INTERSTITIAL), 2u);
    hb.run_for(400);
    EXPECT_TRUE(chartboost->showing());
    hb.run_for(chartboost->show_ms + 50);
    EXPECT_EQ(done, 2);
    hb.run_for(AD::AdManager::kRequestLimitMs * 7);  // the first, stalled load ends late
    // The late end of the abandoned load must neither call a callback again nor put an ad on the
    // screen.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(chartboost->showing());
}

// The parse alone, without the download.
class AdParseTest : public AdConfigTest {
protected:
    // Used without a start: the cases call parseConfig themselves and read the lists, so the
    // server and the clock play no part.
    AD::AdManager m{kAppId, "1.8.5"};
};

// The value is compared as a number: "1", true and 1.0 equal 1, while 2, a list and the text "1x"
// do not. A dropped entry is no error, so parseConfig still returns true.
TEST_F(AdParseTest, OnlyProvidersWhoseActiveIsOneAreKept) {
    struct Case {
        const char* active;
        bool kept;
    };
    const Case cases[] = {{"1", true},  {"\"1\"", true},    {"true", true},   {"1.0", true},
                          {"0", false}, {"\"0\"", false},   {"false", false}, {"null", false},
                          {"2", false}, {"\"yes\"", false}, {"[1]", false},   {"\"1x\"", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m.parseConfig(std::string(R"({"providers": [{"name": "admob", "active": )") + c.active + "}]}"));
        // The count stays at 1 or 0 over all rounds, which also shows that each parse replaces the
        // providers of the one before.
        EXPECT_EQ(m._providers.size(), c.kept ? 1u : 0u) << c.active;
    }
    ASSERT_TRUE(m.parseConfig(R"({"providers": [{"name": "admob"}, {"active": 1}, {"name": "", "active": 1}]})"));
    EXPECT_TRUE(m._providers.empty()) << "without active or a name an entry is dropped";
}

// A gets 0, the channel without a name takes no number, B gets 1 and C in the next placement gets
// 2. A later parse goes on with 3, so an id from an older configuration cannot be mistaken for a
// new one.
TEST_F(AdParseTest, ChannelIdsCountAcrossPlacementsAndSkipUnnamedChannels) {
    ASSERT_TRUE(m.parseConfig(R"({"placements": [
        {"name": "p1", "channels": [{"name": "A"}, {"prob": 5}, {"name": "B"}]},
        {"name": "p2", "channels": [{"name": "C"}]}]})"));
    ASSERT_EQ(m._placements.size(), 2u);
    ASSERT_EQ(m._placements[0]->channels.size(), 2u);
    EXPECT_EQ(m._placements[0]->channels[0]->id, 0);
    EXPECT_EQ(m._placements[0]->channels[1]->id, 1);
    EXPECT_EQ(m._placements[1]->channels[0]->id, 2);
    EXPECT_EQ(m._placements[1]->channels[0]->params["gamePlacementChannelID"].as_int(), 2);
    ASSERT_TRUE(m.parseConfig(R"({"placements": [{"name": "p1", "channels": [{"name": "A"}]}]})"));
    EXPECT_EQ(m._placements[0]->channels[0]->id, 3) << "ids are never reused within the run";
}

// There are two degrees of fault. A missing name or channel list costs only that placement, so
// "kept" survives behind three bad ones. An entry that is not an object ends the reading, so
// "after" is never reached, but what was read before it stays.
TEST_F(AdParseTest, PlacementsWithoutANameOrAChannelListAreDroppedAndAnUnreadableEntryEndsTheList) {
    ASSERT_TRUE(m.parseConfig(R"({"placements": [
        {"name": "start", "channels": []},
        {"channels": [{"name": "A"}]},
        {"name": "no list", "channels": {"name": "A"}},
        {"name": "none"},
        {"name": "kept", "channels": [{"name": "A", "prob": 1}]},
        "not a placement",
        {"name": "after", "channels": []}]})"));
    std::vector<std::string> names;
    for (auto& p : m._placements) names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"start", "kept"}));

    ASSERT_TRUE(m.parseConfig(R"({"placements": [{"name": "a", "channels": []},
        {"name": "b", "channels": [{"name": "A"}, 5]}, {"name": "c", "channels": []}]})"));
    // Only "a" is left: the channel 5 is met while "b" is being read, so "b" is not added and "c"
    // is not reached.
    ASSERT_EQ(m._placements.size(), 1u) << "an unreadable channel ends the list before its placement";
    // An object where the list of placements belongs counts as no placements and the parse
    // succeeds. The same mistake for the providers makes parseConfig return false.
    EXPECT_TRUE(m.parseConfig(R"({"placements": {"name": "a"}})"));
    EXPECT_TRUE(m._placements.empty());
    EXPECT_FALSE(m.parseConfig(R"({"providers": {"name": "admob", "active": 1}})"));
}

// Numbers become text where a name or a time is expected ("5", "7"), and numeric text becomes a
// number ("90", "50"). What cannot be converted takes the default: 0 for the weights "abc" and
// [1], -1 for the daily number given as an object.
TEST_F(AdParseTest, ValuesOfTheWrongKindTakeTheKeysDefault) {
    ASSERT_TRUE(m.parseConfig(R"({"placements": [{"name": 5, "type": "fullscreen", "startSession": null,
        "showInterval": "90", "showNumsPerDay": {"n": 1}, "startTime": 7, "channels": [
        {"name": "A", "prob": "abc"}, {"name": "B", "prob": "50"}, {"name": "C", "prob": [1]},
        {"name": "D", "prob": true}, {"name": true}]}]})"));
    ASSERT_EQ(m._placements.size(), 1u);
    const AD::Placement& p = *m._placements[0];
    EXPECT_EQ(p.name, "5");
    EXPECT_EQ(p.type, AD::PlacementType::PLACEMENT_TYPE_UNKNOWN);
    EXPECT_EQ(p.startSession, 0);
    EXPECT_EQ(p.showInterval, 90);
    EXPECT_EQ(p.showNumsPerDay, -1);
    EXPECT_EQ(p.startTime, "7");
    ASSERT_EQ(p.channels.size(), 5u);
    EXPECT_EQ(p.channels[0]->configProb, 0);
    EXPECT_EQ(p.channels[1]->configProb, 50);
    EXPECT_EQ(p.channels[2]->configProb, 0);
    EXPECT_EQ(p.channels[3]->configProb, 1);
    EXPECT_EQ(p.channels[4]->name, "true");
}

// The second chartboost entry is active but not needed, as the name is already taken by the first.
// AdMob has only weights of 0 and -5, so its extension is not started at all.
TEST_F(AdParseTest, OnlyTheFirstProviderOfANameWithAPositiveWeightGetsAnAdapter) {
    ASSERT_TRUE(m.parseConfig(R"({"providers": [
        {"name": "chartboost", "active": 1, "appId": "first"},
        {"name": "chartboost", "active": 1, "appId": "second"},
        {"name": "admob", "active": 1}],
      "placements": [{"name": "start", "channels": [
        {"name": "chartboost", "prob": 10}, {"name": "admob", "prob": 0}, {"name": "admob", "prob": -5}]}]})"));
    // parseConfig only fills the lists; the adapters are created in this separate step.
    ASSERT_TRUE(m.initAd());
    EXPECT_TRUE(m._providers[0]->need);
    EXPECT_NE(m._providers[0]->obj, nullptr);
    EXPECT_FALSE(m._providers[1]->need);
    EXPECT_EQ(m._providers[1]->obj, nullptr);
    EXPECT_FALSE(m._providers[2]->need) << "weights of 0 or less need nobody";
    EXPECT_EQ(m._providers[2]->obj, nullptr);
    EXPECT_EQ(chartboost->count(rt::ads::chartboost::INIT), 1u);
    EXPECT_EQ(admob->count(rt::ads::admob::INIT), 0u);
}

// Each pair is checked in both directions, so the two tables cannot drift apart. Names must match
// in case as well, and one that is not known gives 100, which turns back into "unknown".
TEST(PlacementTypeConverter, NamesAndTypes) {
    const std::pair<const char*, double> table[] = {{"banner_top", 0},   {"banner_bottom", 1}, {"interstitial", 2},
                                                    {"rewarded", 3},     {"video", 4},         {"more_apps", 5},
                                                    {"task_install", 6}, {"logo_url", 7},      {"store_buttons", 8}};
    for (auto& [name, type] : table) {
        EXPECT_EQ(AD::PlacementTypeConverter::byName(name), type) << name;
        EXPECT_EQ(AD::PlacementTypeConverter::byType(type), name);
    }
    EXPECT_EQ(AD::PlacementTypeConverter::byName(""), 100);
    EXPECT_EQ(AD::PlacementTypeConverter::byName("Interstitial"), 100);
    EXPECT_EQ(AD::PlacementTypeConverter::byType(100), "unknown");
    // Types are passed as floating-point numbers; 2.5 must not be cut down to 2 and read as an
    // interstitial.
    EXPECT_EQ(AD::PlacementTypeConverter::byType(2.5), "unknown");
}

}  // namespace
