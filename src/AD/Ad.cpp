/*
 * Keeps the one show request an adapter can have open and turns the network's event codes into its
 * answer. ShowAd stores the parameters and the handler and marks the request open. resultHandler
 * moves _state with the known events, and either issues the open request again or ends it with an
 * error code. Those endings and KillAd meet in AdFinished, which closes the request before it
 * calls the handler, so the handler may open the next request from inside the call.
 */
#include "AD/Ad.h"

#include <cmath>

#include "AD/AdErrorCode.h"
#include "AD/AdStates.h"
#include "AD/AdValues.h"
#include "AD/PlacementType.h"
#include "runtime/Trace.h"

namespace AD {

namespace {

// The entry value, or absent when it is missing, null or empty (0, false, "").
rt::Value Present(const rt::Value& aParams, const std::string& aKey) {
    const rt::Value& v = aParams[aKey];
    if (v.is_bool() && !v.as_bool()) return {};
    if (v.is_number() && v.as_real() == 0) return {};
    if (v.is_text() && v.as_text().empty()) return {};
    // NaN and infinities are not equal to 0 and get past the test above; here they become absent,
    // so the caller's default applies.
    if (v.is_number() && !std::isfinite(v.as_real())) return {};
    return v;
}

}  // namespace

// Takes seconds and stores milliseconds: 1.5 becomes 1500.
Ad::Ad(double aDelay) : _delay(aDelay * 1000) {}

void Ad::Trace(const std::string& aLine) const {
    std::string name = GetName();
    rt::trace("[" + (name.empty() ? std::string("Ad") : name) + "] " + aLine);
}

std::string Ad::ParamText(const rt::Value& aParams, const std::string& aKey, const std::string& aDefault) {
    return TextOf(Present(aParams, aKey)).value_or(aDefault);
}

double Ad::ParamNumber(const rt::Value& aParams, const std::string& aKey, double aDefault) {
    return NumberOf(Present(aParams, aKey), aDefault);
}

bool Ad::ParamBool(const rt::Value& aParams, const std::string& aKey, bool aDefault) {
    rt::Value v = Present(aParams, aKey);
    if (v.is_bool() || v.is_number()) return true;  // false and 0 are empty
    // Non-empty text is decisive: "true" and "1" give true, anything else gives false and not the
    // default.
    if (v.is_text()) return v.as_text() == "true" || v.as_text() == "1";
    return aDefault;
}

void Ad::Init(const rt::Value& aParams) {
    // Dropped before KillAd, so that closing an open request here calls no one.
    _cbfnAdFinished = nullptr;
    _showAdAgain = false;
    KillAd();
    _params = aParams;
    _init = true;
}

void Ad::ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) {
    _showState = true;
    _placementParams = aPlacementParams;
    _cbfnAdFinished = std::move(cbfnAdFinished);
    // AdFinished lowers this flag before the handler runs; finding it raised afterwards tells it
    // that a new request came in.
    _showAdAgain = true;
}

void Ad::loadAd(const rt::Value&) { _state = AD_LOAD; }

void Ad::KillAd() {
    if (_showState) AdFinished(AdErrorCode::AD_ERROR_SKIP);
}

void Ad::setConsent(bool consent) { Trace(std::string("setConsent ") + (consent ? "true" : "false")); }

double Ad::resultHandler(const std::string& providerName, double result, const rt::Value& providerParams) {
    if (providerName != GetName()) {
        Trace("Unknown provider! Expected: " + GetName() + ", got: " + providerName);
        return 0;
    }
    // Issues the open request again with its own stored parameters and handler, now that _state
    // has changed; an overriding ShowAd can then act on it.
    auto again = [this] {
        if (_showState) ShowAd(_placementParams, _cbfnAdFinished);
    };
    auto finish = [this](double code) {
        if (_showState) AdFinished(code);
    };
    if (result == AdStates::S3E_HTML5_ADS_INIT_SUCCESS) {
        _adInited = 1;
        _state = ADS_INIT_SUCCESS;
        // The first load happens once per adapter. Without a record in the event, the first
        // rewarded video placement supplies the parameters; if there is none, loadAd gets the
        // value as it came.
        if (_firstInit) {
            rt::Value first = providerParams;
            if (!first.is_record())
                for (const rt::Value& p : _placements)
                    if (ParamNumber(p, "gamePlacementType", PlacementType::PLACEMENT_TYPE_UNKNOWN) ==
                        PlacementType::PLACEMENT_TYPE_REWARDED_VIDEO) {
                        first = p;
                        break;
                    }
            loadAd(first);
            _firstInit = false;
        }
        again();
    } else if (result == AdStates::S3E_HTML5_ADS_INIT_FAIL) {
        _state = ADS_INIT_FAIL;
        _adInited = 0;
        finish(AdErrorCode::AD_ERROR_INIT_FAILED);
    } else if (result == AdStates::S3E_HTML5_ADS_AD_IS_AVAILABLE) {
        _state = AD_LOADED;
        again();
    } else if (result == AdStates::S3E_HTML5_ADS_AD_ISNT_AVAILABLE) {
        _state = AD_FAILED;
        finish(AdErrorCode::AD_ERROR_NOT_FOUND);
    } else if (result == AdStates::S3E_HTML5_ADS_AD_STARTING_FAIL) {
        _state = AD_FAILED;
        finish(AdErrorCode::AD_ERROR_UNKNOWN);
    } else if (result == AdStates::S3E_HTML5_ADS_AD_SERVING_INTERRUPTED ||
               result == AdStates::S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY) {
        _state = AD_FAILED;
        finish(AdErrorCode::AD_ERROR_NONE);
    } else if (result == AdStates::S3E_HTML5_ADS_IDLE) {
        _state = ADS_IDLE;
    }
    return 0;
}

void Ad::AdFinished(double adErrorType) {
    Trace("AdFinished " + NumberText(adErrorType));
    auto keep = weak_from_this().lock();  // the handler may drop the adapter's owner
    _showState = false;
    if (_cbfnAdFinished) {
        // Lowered before the call, because only a ShowAd made by the handler may raise it again.
        _showAdAgain = false;
        _state = AD_FAILED;
        // Called through a copy, since a ShowAd inside the call overwrites the member.
        Finished handler = _cbfnAdFinished;
        handler(adErrorType);
        // A request opened during the call (the manager's failover) keeps its handler.
        if (!_showAdAgain) _cbfnAdFinished = nullptr;
    }
    _state = AD_FAILED;
}

}  // namespace AD
