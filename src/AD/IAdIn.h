#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace AD {

// What the ad manager asks of the adapter of one ad network.
class IAdIn {
public:
    // The completion handler of a show request; takes an AdErrorCode.
    using Finished = std::function<void(double)>;

    virtual ~IAdIn() = default;
    // Starts the network with the provider's configuration entry.
    virtual void Init(const rt::Value& aParams) = 0;
    // A show request with the channel's parameter object.
    virtual void ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) = 0;
    virtual void loadAd(const rt::Value& placementParams) = 0;
    // Ends the open show request.
    virtual void KillAd() = 0;
    virtual std::string GetName() const = 0;
    // The parameter objects of the provider's channels.
    virtual void SetPlacements(const std::vector<rt::Value>& aPlacements) = 0;
};

}  // namespace AD
