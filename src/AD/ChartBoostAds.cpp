/*
 * Drives the Chartboost extension: configure stores the credentials, opens the context and reports
 * the start, after which load and show calls pass their location on unchanged. Calls that throw
 * report a failed start at once, while other outcomes arrive later as extension events translated
 * by the table given to AdsWrapper. Unlike AdMobAds, it shows without first asking whether an ad
 * is ready.
 */
#include "AD/ChartBoostAds.h"

#include "AD/AdStates.h"
#include "AD/Constants.h"
#include "runtime/AdExtensions.h"

namespace AD {

namespace cb = rt::ads::chartboost;

// A closed ad counts as shown and a dismissed one as interrupted, whereas AdMobAds counts a
// dismissed interstitial as shown.
ChartBoostAds::ChartBoostAds()
    : AdsWrapper(Constants::CHARTBOOST, cb::ID,
                 {{cb::INTERSTITIAL_CACHED, AdStates::S3E_HTML5_ADS_AD_IS_AVAILABLE},
                  {cb::INTERSTITIAL_FAILED, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL},
                  {cb::INTERSTITIAL_CLOSED, AdStates::S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY},
                  {cb::INTERSTITIAL_DISMISSED, AdStates::S3E_HTML5_ADS_AD_SERVING_INTERRUPTED},
                  {cb::REWARDED_CACHED, AdStates::S3E_HTML5_ADS_AD_IS_AVAILABLE},
                  {cb::REWARDED_FAILED, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL},
                  {cb::REWARDED_CLOSED, AdStates::S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY},
                  {cb::REWARDED_DISMISSED, AdStates::S3E_HTML5_ADS_AD_SERVING_INTERRUPTED}}) {}

ChartBoostAds& ChartBoostAds::instance() {
    static ChartBoostAds* wrapper = new ChartBoostAds();  // lives for the process
    return *wrapper;
}

void ChartBoostAds::configure(const rt::Value& params) {
    // A key missing from the record leaves the present value, so a second configure can reuse
    // earlier credentials.
    if (params.has("providerName")) name = params["providerName"].as_text();
    if (params.has("appId")) _appId = params["appId"].as_text();
    if (params.has("appSecret")) _appSecret = params["appSecret"].as_text();
    // Traces only whether each credential is set, not its text.
    Trace(std::string("configure: app id ") + (_appId.empty() ? "empty" : "set") + ", signature " +
          (_appSecret.empty() ? "empty" : "set"));
    initComplete();
}

void ChartBoostAds::initComplete() {
    if (!OpenContext() || !Call(cb::IS_ANDROID).as_bool()) {
        Trace("not started: the extension runs on Android only");
        Report(AdStates::S3E_HTML5_ADS_INIT_FAIL);
        return;
    }
    // If this throws, the error leaves configure and neither start code has been reported, so the
    // caller has to treat it as a failed start.
    Call(cb::INIT, {rt::Value(), _appId, _appSecret});
    Trace("started");
    Report(AdStates::S3E_HTML5_ADS_INIT_SUCCESS);
}

void ChartBoostAds::loadInterstitialAd(const std::string& placementName) {
    Request(cb::CACHE_INTERSTITIAL, {placementName}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

void ChartBoostAds::loadAd(const std::string& placementName) {
    Request(cb::CACHE_REWARDED, {placementName}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

void ChartBoostAds::showInterstitialAd(const std::string& placementName) {
    Request(cb::SHOW_INTERSTITIAL, {placementName}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

void ChartBoostAds::showAd(const std::string& placementName) {
    Request(cb::SHOW_REWARDED, {placementName}, AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL);
}

}  // namespace AD
