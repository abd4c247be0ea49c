#pragma once
#include <string>

#include "AD/AdsWrapper.h"

namespace AD {

// The wrapper over the AdMob advertising extension: one instance per process.
class AdMobAds : public AdsWrapper {
public:
    static AdMobAds& instance();

    std::string _poolId = "TEST";  // the AdMob application id

    void configure(const rt::Value& params) override;
    // Cache calls take the ad-unit id made of the pool id and the location.
    void loadInterstitialAd(const std::string& placementName) override;
    void loadAd(const std::string& placementName) override;
    // Show calls show what is ready (the location is not used); with nothing ready they
    // report S3E_HTML5_ADS_AD_ISNT_AVAILABLE at once.
    void showInterstitialAd(const std::string& placementName) override;
    void showAd(const std::string& placementName) override;

    // The part of the pool id before its first "~" (or all of it), "/" and the location;
    // empty when either is empty.
    std::string AdUnitId(const std::string& aLocation) const;

private:
    AdMobAds();
    void initComplete();
    void Show(const char* aReady, const char* aShow);
};

}  // namespace AD
