#pragma once

#include "AD/WrappedAd.h"

namespace AD {

// The adapter of the AdMob network over its wrapper `AdMobAds`.
class AdMobAd : public WrappedAd {
public:
    AdMobAd();
    // Starts the wrapper with the start parameters of the provider's entry.
    void Init(const rt::Value& aParams) override;
};

}  // namespace AD
