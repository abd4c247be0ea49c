/*
 * Turns configure, load and show calls into calls on the AdMob extension, and the extension's
 * events into AdStates codes. configure has to come first, because it opens the context that the
 * other calls need; without it a load only reports a failure. The pool id it stores is later
 * joined with a location to name the ad unit to load.
 */
#include "AD/AdMobAds.h"

#include "AD/AdStates.h"
#include "AD/Constants.h"
#include "runtime/AdExtensions.h"

namespace AD {

namespace am = rt::ads::admob;

AdMobAds::AdMobAds()
    : AdsWrapper(Constants::ADMOB, am::ID,
                 {{am::INTERSTITIAL_RECEIVED, AdStates::S3E_HTML5_ADS_AD_IS_AVAILABLE},
                  {am::INTERSTITIAL_FAILED, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL},
                  {am::INTERSTITIAL_DISMISSED, AdStates::S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY},
                  {am::VIDEO_RECEIVED, AdStates::S3E_HTML5_ADS_AD_IS_AVAILABLE},
                  {am::VIDEO_FAILED, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL},
                  {am::VIDEO_CLOSED, AdStates::S3E_HTML5_ADS_AD_SERVING_INTERRUPTED},
                  {am::VIDEO_COMPLETED, AdStates::S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY},
                  {am::VIDEO_REWARDED, -1}}) {}

AdMobAds& AdMobAds::instance() {
    // The object is never deleted, so references to it stay valid even while other statics are
    // destroyed at exit.
    static AdMobAds* wrapper = new AdMobAds();  // lives for the process
    return *wrapper;
}

void AdMobAds::configure(const rt::Value& params) {
    if (params.has("providerName")) name = params["providerName"].as_text();
    if (params.has("appId")) _poolId = params["appId"].as_text();
    if (params.has("testAd")) _testmode = params["testAd"].as_bool();
    Trace(std::string("configure: application id ") + (_poolId.empty() ? "empty" : "set"));
    initComplete();
}

void AdMobAds::initComplete() {
    // Call throws when there is no context, so OpenContext has to be tested first.
    if (!OpenContext() || !Call(am::IS_SUPPORTED).as_bool()) {
        Trace("not started: the device is not supported");
        Report(AdStates::S3E_HTML5_ADS_INIT_FAIL);
        return;
    }
    Call(am::INIT, {_poolId});
    Call(am::SET_TRACE, {true});
    Trace("started");
    Report(AdStates::S3E_HTML5_ADS_INIT_SUCCESS);
}

std::string AdMobAds::AdUnitId(const std::string& aLocation) const {
    if (_poolId.empty() || aLocation.empty()) return "";
    // With no "~", find gives npos and substr keeps the whole id. For example, "pub-1~2" and "77"
    // give "pub-1/77".
    return _poolId.substr(0, _poolId.find('~')) + "/" + aLocation;
}

void AdMobAds::loadInterstitialAd(const std::string& placementName) {
    Request(am::LOAD_INTERSTITIAL, {AdUnitId(placementName)}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

void AdMobAds::loadAd(const std::string& placementName) {
    Request(am::LOAD_REWARDED, {AdUnitId(placementName)}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

// Asks aReady before calling aShow. An error in that question, such as a context that was never
// opened, counts as nothing ready, so the request still gets an answer.
void AdMobAds::Show(const char* aReady, const char* aShow) {
    bool ready = false;
    try {
        ready = Call(aReady).as_bool();
    } catch (const std::exception& e) {
        Trace(std::string(aReady) + " failed: " + e.what());
    }
    if (!ready) {
        Trace(std::string(aShow) + ": nothing is ready");
        Report(AdStates::S3E_HTML5_ADS_AD_ISNT_AVAILABLE);
        return;
    }
    // The ready test says nothing about the show call itself: if that throws, Request reports a
    // failed start instead.
    Request(aShow, {}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

void AdMobAds::showInterstitialAd(const std::string&) { Show(am::INTERSTITIAL_READY, am::SHOW_INTERSTITIAL); }

void AdMobAds::showAd(const std::string&) { Show(am::REWARDED_READY, am::SHOW_REWARDED); }

}  // namespace AD
