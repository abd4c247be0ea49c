/*
 * Starts the AdMob wrapper with the provider's parameters, using "TEST" and false where the entry
 * names no application id or test flag.
 */
#include "AD/AdMobAd.h"

#include "AD/AdMobAds.h"
#include "AD/Constants.h"

namespace AD {

namespace {
AdsWrapper& Wrapper() { return AdMobAds::instance(); }
}  // namespace

AdMobAd::AdMobAd() : WrappedAd(Constants::ADMOB, Wrapper) {}

void AdMobAd::Init(const rt::Value& aParams) {
    Ad::Init(aParams);
    // Set before the start, since the wrapper reports its outcome inside configure.
    _firstInit = false;
    StartWrapper(rt::Value::record({{"providerName", GetName()},
                                    {"appId", ParamText(aParams, "appId", "TEST")},
                                    {"testAd", ParamBool(aParams, "testAd", false)}}));
}

}  // namespace AD
