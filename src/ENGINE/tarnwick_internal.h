#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Event.h"
#include "runtime/Value.h"

class OApplication;
class OGame;
class OIObject;

// Operations that engine classes call on each other and game code never calls live in
// the namespace tarnwick_internal. Game code (src/ outside ENGINE) must not use it.
//
// These are also the only way a lower engine folder reaches a higher one (the order is in
// docs/ARCHITECTURE.md). Hooks come in two kinds: slots that a service fills when it is set
// up (empty: nothing happens), and operations declared here and defined by the folder that
// owns them.
namespace tarnwick_internal {

// Services the application root calls when the application goes to the background and
// comes back. Each service installs its hook when it is set up; an empty hook does nothing.
struct RootServices {
    static inline std::function<void()> pauseSession;       // analytics session pause
    static inline std::function<void()> resumeSession;      // analytics session resume
    static inline std::function<bool()> autoShowMoreGames;  // support system switch (default true)
    static inline std::function<void()> showMoreGames;      // support system's more-games window
};

// The support system's catch-up of the level counters, called by the game data after the
// current player is set; installed when the support system starts.
struct GameServices {
    static inline std::function<void()> supportCheck;
};

// The cross-promotion controller's start, which the support system's ad set-up calls;
// defined in AD/OAdController.cpp.
struct AdAccess {
    static void controllerInit(int aGameId, int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang);
};

// The game data as the CORE services read and write it; defined in GAME/OGame.cpp.
struct GameAccess {
    static bool hasPlayer(const OGame& aGame);
    static std::string prPlayerName(const OGame& aGame);
    static int prLevel(const OGame& aGame);
    static rt::Value prPlayerData(const OGame& aGame);
    static rt::Value GetCustomData(const OGame& aGame, const std::string& aName);
    static void SetCustomData(OGame& aGame, const std::string& aName, const rt::Value& aValue);
    static bool SaveCache(OGame& aGame);
};

// The native alert front for the CORE services; defined in INTERFACE/ONativeAlert.cpp.
struct AlertAccess {
    static bool isSupported();
    static void showAlertOK(const std::string& aTitle, const std::string& aMessage, std::function<void()> aCallback);
};

// The support system's window above the application root; defined in INTERFACE/OApplication.cpp.
struct RootAccess {
    // Runs the window's Init, locks the root and adds the window to the root's parent. On the
    // first frame the window is hidden, stops watching, removes and frees it and calls aClosed.
    // Gives the id of the frame listener that watches it.
    static rt::ListenerId openAbove(OApplication& aRoot, const std::shared_ptr<OIObject>& aWindow,
                                    std::function<void()> aClosed);
    static void hide(OIObject& aWindow);
    static void unwatch(OIObject& aWindow, rt::ListenerId aWatch);
    static void unlock(OApplication& aRoot);
};

}  // namespace tarnwick_internal
