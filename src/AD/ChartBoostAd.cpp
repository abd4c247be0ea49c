/*
 * Starts the Chartboost wrapper with the provider's application id and signature, each empty when
 * the entry does not name it.
 */
#include "AD/ChartBoostAd.h"

#include "AD/ChartBoostAds.h"
#include "AD/Constants.h"

namespace AD {

namespace {
AdsWrapper& Wrapper() { return ChartBoostAds::instance(); }
}  // namespace

ChartBoostAd::ChartBoostAd() : WrappedAd(Constants::CHARTBOOST, Wrapper) {}

void ChartBoostAd::Init(const rt::Value& aParams) {
    Ad::Init(aParams);
    // Precedes the start because the wrapper may report success or failure before configure
    // returns.
    _firstInit = false;
    StartWrapper(rt::Value::record({{"providerName", GetName()},
                                    {"appId", ParamText(aParams, "appId", "")},
                                    {"appSecret", ParamText(aParams, "appSecret", "")}}));
}

}  // namespace AD
