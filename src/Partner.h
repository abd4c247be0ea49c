#pragma once
#include <memory>
#include <string>

#include "AD/AdManager.h"
#include "ENGINE/AD/Ad.h"

namespace ENGINE::AD {
class OBrenmoorAd;
}

// The partner settings of the application: the store listing, the rate schedule, the
// social-network id and the two advertising objects the whole application shares. Its
// first use (Init, which the two object slots run) reads the settings, then makes the ad
// manager, the engine ad and the rotator, in this order. They live for the whole run.
class Partner {
public:
    Partner() = delete;

    static constexpr const char* AD_VERSION = "1.8.5";
    static constexpr int iRateLevel = 5;         // levels before the rate prompt is first offered
    static constexpr int iRateRemaindLevel = 5;  // levels between two offers

    // Settings, read at the first use.
    static inline std::string iGameAppId;      // the store package id (setting store_id)
    static inline std::string sGameStoreUrl;   // the game's store page (setting store_web_host)
    static inline std::string iFacebookAppId;  // the social network's application id (setting facebook_app_id)

    // Holds one of the shared objects; any use makes all of them (Partner::Init).
    template <class T>
    class Held {
    public:
        constexpr Held() : iObject(nullptr) {}
        T* operator->() { return &get(); }
        T& operator*() { return get(); }
        T& get();
        bool built() const { return iObject != nullptr; }

    private:
        friend class Partner;
        // Never destroyed at exit: the runtime it uses may be gone by then.
        T* iObject;
    };

    // Every mediated ad request goes to it: Partner::iAdManager->ShowPreGameAd(callback).
    static inline Held<AD::AdManager> iAdManager;
    // An empty pre-game list, the cross-promotion banner between levels, an empty end-game list.
    static inline Held<ENGINE::AD::AdRotator> iAdRotator;

    // The first use; later calls do nothing.
    static void Init();
    // Back to the state of a new process (tests): the objects are deleted, the next use makes
    // new ones.
    static void Reset();

private:
    static inline std::shared_ptr<ENGINE::AD::OBrenmoorAd> iBrenmoorAd;  // reached through the rotator
};

template <class T>
T& Partner::Held<T>::get() {
    Partner::Init();
    return *iObject;
}
