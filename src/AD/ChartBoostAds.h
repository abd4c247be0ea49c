#pragma once
#include <string>

#include "AD/AdsWrapper.h"

namespace AD {

// The wrapper over the Chartboost advertising extension: one instance per process.
class ChartBoostAds : public AdsWrapper {
public:
    static ChartBoostAds& instance();

    std::string _appId;
    std::string _appSecret;  // the application signature

    void configure(const rt::Value& params) override;
    void loadInterstitialAd(const std::string& placementName) override;
    void loadAd(const std::string& placementName) override;
    void showInterstitialAd(const std::string& placementName) override;
    void showAd(const std::string& placementName) override;

private:
    ChartBoostAds();
    // Starts the extension when it runs on Android, and reports the start either way.
    void initComplete();
};

}  // namespace AD
