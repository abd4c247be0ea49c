#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Node.h"

namespace ENGINE::AD {

// An engine ad: drawn into a container of the application, shown before the game, between
// levels or at its end, ending with a completion callback.
class IAd {
public:
    using Callback = std::function<void()>;
    virtual ~IAd() = default;
    virtual void Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage = "en") = 0;
    virtual void ShowPreGameAd(Callback aCallback) = 0;
    virtual void ShowInterLevelAd(Callback aCallback) = 0;
    virtual void ShowEndGameAd(Callback aCallback) = 0;
    virtual void KillAd() = 0;
};

}  // namespace ENGINE::AD
