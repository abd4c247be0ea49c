#pragma once
#include "AD/AdManager.h"

// The partner settings of the application.
class Partner {
public:
    static constexpr const char* AD_APP_ID = "kiv.com.brenmoor.tollinger2hd";  // the store package id
    static constexpr const char* AD_VERSION = "1.8.5";

    // Holds the one ad manager of the process, built on first use.
    class AdManagerSlot {
    public:
        constexpr AdManagerSlot() : iManager(nullptr) {}
        AD::AdManager* operator->() { return &get(); }
        AD::AdManager& operator*() { return get(); }
        AD::AdManager& get();
        bool built() const { return iManager != nullptr; }
        // Drops the instance (tests); the next use builds a new one.
        void reset();

    private:
        // Never destroyed at exit: the runtime it uses may be gone by then.
        AD::AdManager* iManager;
    };

    // Every mediated ad request goes to it: Partner::iAdManager->ShowPreGameAd(callback).
    static inline AdManagerSlot iAdManager;
};
