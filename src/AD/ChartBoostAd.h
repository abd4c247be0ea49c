#pragma once

#include "AD/WrappedAd.h"

namespace AD {

// The adapter of the Chartboost network over its wrapper `ChartBoostAds`.
class ChartBoostAd : public WrappedAd {
public:
    ChartBoostAd();
    // Starts the wrapper with the start parameters of the provider's entry.
    void Init(const rt::Value& aParams) override;
};

}  // namespace AD
