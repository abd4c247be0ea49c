/*
 * Carries a show request through an AdsWrapper according to the state the adapter is in. ShowAd
 * hands the request to the base, then RunRequest loads, shows, waits or ends it with an error
 * code. The network's reports return through the callback set in StartWrapper and arrive in
 * resultHandler, which deals with the successful start itself and passes the rest to the base.
 * AD_FAILED also serves as "ready to load": a request met in that state starts a load.
 */
#include "AD/WrappedAd.h"

#include "AD/AdErrorCode.h"
#include "AD/AdStates.h"
#include "AD/AdValues.h"
#include "AD/PlacementType.h"

namespace AD {

WrappedAd::WrappedAd(std::string aName, AdsWrapper& (*aWrapper)())
    : Ad(0), iName(std::move(aName)), iWrapper(aWrapper) {}

void WrappedAd::ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) {
    // Read before the base call, because RunRequest has to decide by the state in which the
    // request arrived.
    double before = _state;
    Ad::ShowAd(aPlacementParams, std::move(cbfnAdFinished));
    RunRequest(before);
}

void WrappedAd::loadAd(const rt::Value&) {
    if (_adInited != 0) _state = AD_FAILED;  // the show request does the loading
}

void WrappedAd::KillAd() {
    iWrapper().stopAd();
    Ad::KillAd();
}

void WrappedAd::StartWrapper(const rt::Value& aStartParams) {
    AdsWrapper& wrapper = iWrapper();
    std::weak_ptr<Ad> self = weak_from_this();
    // The callback is set before configure so that a report made during the start already finds
    // it. It holds a weak pointer, so the wrapper does not keep the adapter alive and late reports
    // are dropped.
    wrapper.setCallback([self](const std::string& aName, double aCode) {
        if (auto ad = self.lock()) ad->resultHandler(aName, aCode);
    });
    wrapper.configure(aStartParams);
}

void WrappedAd::RunRequest(double aStateBefore) {
    AdsWrapper& wrapper = iWrapper();
    double type = ParamNumber(_placementParams, "gamePlacementType", PlacementType::PLACEMENT_TYPE_UNKNOWN);
    std::string location = ParamText(_placementParams, "plname", "");
    bool interstitial = type == PlacementType::PLACEMENT_TYPE_INTERSTITIAL;
    bool rewarded = type == PlacementType::PLACEMENT_TYPE_REWARDED_VIDEO;
    // Tested first: after a failed start the request ends at once, whatever the other state says.
    if (aStateBefore == ADS_INIT_FAIL || _adInited == 0) {
        AdFinished(AdErrorCode::AD_ERROR_INIT_FAILED);
    } else if (aStateBefore == AD_FAILED || aStateBefore == ADS_INIT_SUCCESS) {
        _state = AD_LOAD;
        if (interstitial) {
            wrapper.loadInterstitialAd(location);
        } else if (rewarded) {
            wrapper.loadAd(location);
        } else {
            // No network call answers a type it cannot show: the request ends here.
            Trace("loadAd error: unknown placement type " + NumberText(type));
            AdFinished(AdErrorCode::AD_ERROR_NOT_FOUND);
        }
    } else if (aStateBefore == AD_LOADED) {
        if (interstitial || rewarded) {
            _state = AD_SHOW;
            if (interstitial)
                wrapper.showInterstitialAd(location);
            else
                wrapper.showAd(location);
        } else {
            Trace("showAd error: unknown placement type " + NumberText(type));
            AdFinished(AdErrorCode::AD_ERROR_NOT_FOUND);
        }
    } else if (aStateBefore == ADS_IDLE) {
        // The request stays open; resultHandler runs it again once the start has succeeded.
        _firstInit = true;  // waits for the start report
    } else {
        Trace("showAd error: invalid state " + NumberText(aStateBefore));
        AdFinished(AdErrorCode::AD_ERROR_UNKNOWN);
    }
}

double WrappedAd::resultHandler(const std::string& providerName, double result, const rt::Value& providerParams) {
    if (providerName != GetName() || result != AdStates::S3E_HTML5_ADS_INIT_SUCCESS)
        return Ad::resultHandler(providerName, result, providerParams);
    _state = AD_FAILED;
    _adInited = 1;
    _firstInit = false;
    // A request that came before the start finished is replayed with its stored parameters and
    // callback; with the state now AD_FAILED it goes straight to loading.
    if (_showState) ShowAd(_placementParams, _cbfnAdFinished);
    return 0;
}

}  // namespace AD
