#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AD/AdErrorCode.h"
#include "AD/AdMobAd.h"
#include "AD/AdMobAds.h"
#include "AD/AdStates.h"
#include "AD/ChartBoostAd.h"
#include "AD/ChartBoostAds.h"
#include "game/AdTestSupport.h"
#include "runtime/AdExtensions.h"
#include "runtime/AdStandIn.h"
#include "runtime/Device.h"
#include "runtime/headless/HeadlessBackend.h"
#include "runtime/headless/RecordingExtension.h"

namespace cb = rt::ads::chartboost;
namespace am = rt::ads::admob;
using AD::Ad;

namespace {

// A channel's parameter object as the manager hands it to an adapter.
rt::Value Channel(int type, rt::Value location) {
    return rt::Value::record({{"gamePlacementType", type},
                              {"plname", location},
                              {"gamePlacementName", "start"},
                              {"gamePlacementChannelID", 0}});
}

class AdAdaptersTest : public ::testing::Test {
protected:
    AdAdaptersTest() {
        chartboost = rt::AdStandIn::install(rt::AdStandIn::Network::Chartboost);
        admob = rt::AdStandIn::install(rt::AdStandIn::Network::AdMob);
    }
    ~AdAdaptersTest() override {
        rt::Device::get().os_name = os;
        rt::ExtensionContext::unregister_extension(cb::ID);
        rt::ExtensionContext::unregister_extension(am::ID);
    }
    template <class T>
    std::shared_ptr<T> Started(rt::Value entry = rt::Value::record()) {
        auto ad = std::make_shared<T>();
        // The default entry is an empty record, with which the adapters fall back to their default
        // ids.
        ad->Init(entry);
        return ad;
    }
    // The handler keeps only the pointer, so the vector must live as long as a request may still
    // answer.
    AD::IAdIn::Finished Into(std::vector<double>* codes) {
        return [codes](double c) { codes->push_back(c); };
    }
    // Lets a stand-in load (its event comes on the frame after).
    void Loaded() { hb.run_for(chartboost->load_delay_ms + 50); }
    void ShownOut() { hb.run_for(chartboost->show_ms + 50); }

    rt::HeadlessBackend hb;
    ad_test::TraceLog log;
    std::shared_ptr<rt::AdStandIn> chartboost, admob;
    std::string os = rt::Device::get().os_name;
    std::vector<double> codes;
};

// After a successful start the state is AD_FAILED, which here means ready for a request and not
// broken. The path is then AD_LOAD, AD_SHOW and back to AD_FAILED, so the adapter can be used
// again.
TEST_F(AdAdaptersTest, ChartboostLoadsOnRequestShowsTheCardAndAnswersOnce) {
    auto ad = Started<AD::ChartBoostAd>(rt::Value::record({{"appId", "app"}, {"appSecret", "signature"}}));
    EXPECT_EQ(ad->_state, Ad::AD_FAILED);
    EXPECT_EQ(ad->_adInited, 1);
    EXPECT_FALSE(ad->_firstInit);
    EXPECT_EQ(chartboost->count(cb::INIT), 1u);
    EXPECT_EQ(chartboost->count(cb::CACHE_INTERSTITIAL), 0u) << "nothing is loaded before a request";

    ad->ShowAd(Channel(2, "Default"), Into(&codes));
    EXPECT_EQ(ad->_state, Ad::AD_LOAD);
    EXPECT_EQ(chartboost->calls().back().function, cb::CACHE_INTERSTITIAL);
    EXPECT_EQ(chartboost->calls().back().argument, "Default");
    Loaded();
    EXPECT_EQ(ad->_state, Ad::AD_SHOW);
    EXPECT_TRUE(chartboost->showing());
    EXPECT_TRUE(codes.empty());
    ShownOut();
    EXPECT_FALSE(chartboost->showing());
    EXPECT_EQ(codes, std::vector<double>{0}) << "dismissed and closed answer once";
    EXPECT_EQ(ad->_state, Ad::AD_FAILED);
    EXPECT_FALSE(ad->_showState);
}

TEST_F(AdAdaptersTest, TheCloseButtonEndsTheAdAndRewardedVideosTakeTheirOwnCalls) {
    auto ad = Started<AD::ChartBoostAd>();
    ad->ShowAd(Channel(3, "Reward"), Into(&codes));
    EXPECT_EQ(chartboost->calls().back().function, cb::CACHE_REWARDED);
    Loaded();
    EXPECT_EQ(chartboost->calls().back().function, cb::SHOW_REWARDED);
    rt::Rect b = chartboost->close_button();
    // A click in the middle of the close button ends the ad early; the code is 0, as for an ad
    // that ran to its end.
    hb.click(b.x + b.width / 2, b.y + b.height / 2);
    hb.frame();
    EXPECT_EQ(codes, std::vector<double>{0});
}

TEST_F(AdAdaptersTest, AdMobCachesUnderTheAdUnitIdAndAnswersWhenDismissed) {
    auto ad = Started<AD::AdMobAd>();
    EXPECT_EQ(admob->count(am::INIT), 1u);
    EXPECT_EQ(AD::AdMobAds::instance()._poolId, "TEST") << "the default application id";
    // The location is the number 77 here; it becomes text when it is joined to the pool id.
    ad->ShowAd(Channel(2, 77), Into(&codes));
    EXPECT_EQ(admob->calls().back().function, am::LOAD_INTERSTITIAL);
    EXPECT_EQ(admob->calls().back().argument, "TEST/77");
    Loaded();
    EXPECT_EQ(admob->calls().back().function, am::SHOW_INTERSTITIAL);
    ShownOut();
    EXPECT_EQ(codes, std::vector<double>{0});

    // A rewarded video that plays out reports completed and closed: one answer.
    codes.clear();
    ad->ShowAd(Channel(3, 78), Into(&codes));
    Loaded();
    ShownOut();
    EXPECT_EQ(codes, std::vector<double>{0});

    // No ad for an empty location.
    codes.clear();
    ad->ShowAd(Channel(2, ""), Into(&codes));
    EXPECT_EQ(admob->calls().back().argument, "");
    Loaded();
    EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_UNKNOWN});
}

// The id is the pool id up to its first ~, a slash and the location: "a~b~c" with "5" gives "a/5".
// If either part is empty, the whole id is empty.
TEST_F(AdAdaptersTest, AdUnitIds) {
    AD::AdMobAds& w = AD::AdMobAds::instance();
    struct Case {
        const char* pool;
        const char* location;
        const char* id;
    };
    const Case cases[] = {{"TEST", "77", "TEST/77"},
                          {"ca-app-pub-1~2", "77", "ca-app-pub-1/77"},
                          {"a~b~c", "5", "a/5"},
                          {"TEST", "", ""},
                          {"", "77", ""}};
    // The AdMobAds object is shared by all adapters, so the value is kept and put back once the
    // table is done.
    std::string saved = w._poolId;
    for (const Case& c : cases) {
        w._poolId = c.pool;
        EXPECT_EQ(w.AdUnitId(c.location), c.id) << c.pool << " " << c.location;
    }
    w._poolId = saved;
    auto ad = Started<AD::AdMobAd>(rt::Value::record({{"appId", "pub-9~app-3"}}));
    ad->ShowAd(Channel(2, "12"), Into(&codes));
    EXPECT_EQ(admob->calls().back().argument, "pub-9/12");
}

TEST_F(AdAdaptersTest, AdMobWithNothingReadyAnswersTwoAtOnce) {
    auto fake = rt::RecordingExtension::install(am::ID);
    fake->results[am::IS_SUPPORTED] = true;
    auto ad = Started<AD::AdMobAd>();
    ad->ShowAd(Channel(2, "1"), Into(&codes));
    // The event names the ad unit that was requested, pool id and location joined.
    fake->send(am::INTERSTITIAL_RECEIVED, "TEST/1");
    hb.frame();  // loaded: the request runs again, and the extension has nothing ready
    EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_NOT_FOUND});
    EXPECT_EQ(fake->count(am::SHOW_INTERSTITIAL), 0u);
    EXPECT_EQ(fake->count(am::SET_TRACE), 1u) << "the extension's own trace is switched on";
    EXPECT_EQ(ad->_state, Ad::AD_FAILED);
}

// A refused request also detaches the handler of the one in progress. The second call leaves first
// unanswered and the fourth does the same to third, so each refusal is the only answer given. The
// loaded ad is not lost: third shows it without another cache call.
TEST_F(AdAdaptersTest, ABusyAdapterAnswersSevenAndKeepsTheLateAdForTheNextRequest) {
    auto ad = Started<AD::ChartBoostAd>();
    std::vector<double> first, second, third;
    ad->ShowAd(Channel(2, "A"), Into(&first));
    ad->ShowAd(Channel(2, "A"), Into(&second));
    EXPECT_EQ(second, std::vector<double>{AD::AdErrorCode::AD_ERROR_UNKNOWN});
    EXPECT_TRUE(log.Has("showAd error: invalid state 3"));
    Loaded();
    EXPECT_EQ(ad->_state, Ad::AD_LOADED);
    EXPECT_FALSE(chartboost->showing()) << "no request is open: the ad waits";
    ad->ShowAd(Channel(2, "A"), Into(&third));
    EXPECT_TRUE(chartboost->showing()) << "shown at once";
    EXPECT_EQ(chartboost->count(cb::CACHE_INTERSTITIAL), 1u);
    // A request while the ad is on screen is busy too; the ad's end then answers nobody.
    std::vector<double> fourth;
    ad->ShowAd(Channel(2, "A"), Into(&fourth));
    EXPECT_EQ(fourth, std::vector<double>{AD::AdErrorCode::AD_ERROR_UNKNOWN});
    ShownOut();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(third.empty());
    EXPECT_EQ(fourth.size(), 1u);
}

// A failed start is final for the adapter: the state stays ADS_INIT_FAIL and each request gets 6
// at once, without a call to load. An unsupported system and a missing extension end the same way.
TEST_F(AdAdaptersTest, ANetworkThatCannotStartAnswersSixToEveryRequest) {
    rt::Device::get().os_name = "Windows 10";
    auto ad = Started<AD::ChartBoostAd>();
    EXPECT_EQ(ad->_state, Ad::ADS_INIT_FAIL);
    EXPECT_EQ(ad->_adInited, 0);
    ad->ShowAd(Channel(2, "A"), Into(&codes));
    ad->ShowAd(Channel(2, "A"), Into(&codes));
    EXPECT_EQ(codes, (std::vector<double>{6, 6}));
    EXPECT_EQ(chartboost->count(cb::INIT), 0u);
    EXPECT_EQ(chartboost->count(cb::CACHE_INTERSTITIAL), 0u);

    rt::Device::get().os_name = os;
    rt::ExtensionContext::unregister_extension(am::ID);  // no extension at all
    codes.clear();
    auto missing = Started<AD::AdMobAd>();
    missing->ShowAd(Channel(2, "A"), Into(&codes));
    EXPECT_EQ(codes, std::vector<double>{6});
}

// One adapter serves all three rounds, which works only because the state returns to AD_FAILED
// after each refusal. A type of 4 is logged as it is, while 0 is logged as 100, the number for an
// unknown type.
TEST_F(AdAdaptersTest, TypesOtherThanInterstitialAndRewardedEndTheRequestWithTwo) {
    auto ad = Started<AD::ChartBoostAd>();
    for (rt::Value type : {rt::Value(4), rt::Value(0), rt::Value()}) {
        codes.clear();
        rt::Value p = Channel(2, "A");
        p.set("gamePlacementType", type);
        ad->ShowAd(p, Into(&codes));
        EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_NOT_FOUND});
        EXPECT_EQ(ad->_state, Ad::AD_FAILED);
    }
    EXPECT_TRUE(log.Has("loadAd error: unknown placement type 4"));
    EXPECT_TRUE(log.Has("loadAd error: unknown placement type 100")) << "0 counts as absent";
    EXPECT_EQ(chartboost->count(cb::CACHE_INTERSTITIAL), 0u);
}

// KillAd answers at once but does not stop the load. When the load ends the ad is kept as
// AD_LOADED, and the handler is not called a second time.
TEST_F(AdAdaptersTest, KillFailedLoadsAndOtherProvidersEvents) {
    auto ad = Started<AD::ChartBoostAd>();
    ad->ShowAd(Channel(2, "A"), Into(&codes));
    ad->KillAd();
    EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_SKIP});
    Loaded();
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(ad->_state, Ad::AD_LOADED);

    double before = ad->_state;
    // An event that names another provider must leave the state alone; it is only logged.
    ad->resultHandler("admob", AD::AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
    EXPECT_EQ(ad->_state, before);
    EXPECT_TRUE(log.Has("Unknown provider! Expected: chartboost"));

    chartboost->fill = false;
    // A new adapter is needed, since the first still holds a loaded ad and would show it at once
    // instead of trying to load.
    auto fresh = Started<AD::ChartBoostAd>();
    codes.clear();
    fresh->ShowAd(Channel(2, "B"), Into(&codes));
    Loaded();
    EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_UNKNOWN});
}

// The adapter has to release its handler and leave the busy state before it calls the handler.
// Otherwise the inner ShowAd would be refused, or its new handler would be cleared when the outer
// call returns.
TEST_F(AdAdaptersTest, AHandlerMayAskTheSameAdapterAgainDuringItsAnswer) {
    auto ad = Started<AD::ChartBoostAd>();
    chartboost->fill = false;
    std::vector<double> again;
    ad->ShowAd(Channel(2, "A"), [&](double c) {
        codes.push_back(c);
        chartboost->fill = true;
        ad->ShowAd(Channel(2, "B"), Into(&again));  // the manager's failover to a channel of the same network
    });
    Loaded();
    EXPECT_EQ(codes, std::vector<double>{AD::AdErrorCode::AD_ERROR_UNKNOWN});
    // The first wait ended the failed load of A; this one is for the load of B that the handler
    // started.
    Loaded();
    EXPECT_TRUE(chartboost->showing());
    ShownOut();
    EXPECT_EQ(again, std::vector<double>{0}) << "the new request kept its handler";
}

// The base's own handling of the start report: it loads the first rewarded channel.
class BaseAd : public Ad {
public:
    void loadAd(const rt::Value& p) override {
        // Stored before the base runs, so the choice can be checked whatever the base then does
        // with it.
        loaded = p;
        Ad::loadAd(p);
    }
    rt::Value loaded;
};

// The interstitial "i" comes first in the list and is passed over for "r1", the first channel of
// type 3. Only one channel is loaded, so "r2" is left out.
TEST_F(AdAdaptersTest, TheBaseLoadsTheFirstRewardedChannelOnItsFirstStartReport) {
    auto ad = std::make_shared<BaseAd>();
    ad->SetPlacements({Channel(2, "i"), Channel(3, "r1"), Channel(3, "r2")});
    ad->resultHandler("", AD::AdStates::S3E_HTML5_ADS_INIT_SUCCESS);
    EXPECT_EQ(ad->loaded["plname"].as_text(), "r1");
    EXPECT_EQ(ad->_adInited, 1);
    EXPECT_FALSE(ad->_firstInit);
    // Emptied so that a second load would be noticed; the same report must not load again once
    // _firstInit is false.
    ad->loaded = rt::Value();
    ad->resultHandler("", AD::AdStates::S3E_HTML5_ADS_INIT_SUCCESS);
    EXPECT_TRUE(ad->loaded.is_absent()) << "only on the first report";
    ad->resultHandler("", AD::AdStates::S3E_HTML5_ADS_IDLE);
    EXPECT_EQ(ad->_state, Ad::ADS_IDLE);
}

}  // namespace
