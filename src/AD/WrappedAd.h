#pragma once
#include <string>

#include "AD/Ad.h"
#include "AD/AdsWrapper.h"

namespace AD {

// What the two adapters over an extension wrapper share: loading only when a show is
// asked for, showing once the network reports the ad loaded, and the start report.
class WrappedAd : public Ad {
public:
    void ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) override;
    // Nothing after a failed start; else ready to load.
    void loadAd(const rt::Value& placementParams) override;
    // The wrapper's stop, then the base.
    void KillAd() override;
    std::string GetName() const override { return iName; }
    // Handles the start report; other events go to the base.
    double resultHandler(const std::string& providerName, double result, const rt::Value& providerParams = {}) override;

protected:
    WrappedAd(std::string aName, AdsWrapper& (*aWrapper)());
    // Registers with the wrapper and starts it.
    void StartWrapper(const rt::Value& aStartParams);

private:
    // The step of a show request by the state the adapter was in when it came.
    void RunRequest(double aStateBefore);

    std::string iName;
    AdsWrapper& (*iWrapper)();
};

}  // namespace AD
