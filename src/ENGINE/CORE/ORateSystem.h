#pragma once
#include <functional>
#include <optional>
#include <string>

namespace tarnwick_internal {
class RateAccess;
}

// The store-rating prompt. This base shows nothing: it answers -1 (no dialog) at once.
class ORateSystem {
public:
    using HideCallBack = std::function<void(int)>;
    ORateSystem(std::string aGameStoreId, std::string aGameName,
                const std::optional<std::string>& aRateUrlPattern = std::nullopt);
    virtual ~ORateSystem() = default;

protected:
    friend class tarnwick_internal::RateAccess;
    // Engine-internal: shows the dialog; aOnHide later receives exactly one answer code:
    // 0 declined, 1 rated (after the return from the store), 2 later or back key, -1 no dialog.
    virtual void showDialog(HideCallBack aOnHide);

    std::string _gameStoreId;
    std::string _gameName;
};

namespace tarnwick_internal {
// The support system's way to the rate prompt's dialog.
class RateAccess {
public:
    static void showDialog(ORateSystem& aRate, ORateSystem::HideCallBack aOnHide) {
        aRate.showDialog(std::move(aOnHide));
    }
};
}  // namespace tarnwick_internal
