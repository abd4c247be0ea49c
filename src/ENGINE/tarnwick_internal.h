#pragma once
#include <functional>
#include <string>

// Operations that engine classes call on each other and game code never calls live in
// the namespace tarnwick_internal. Game code (src/ outside ENGINE) must not use it.
namespace tarnwick_internal {

// Services the application root calls when the application goes to the background and
// comes back. Each service installs its hook when it is set up; an empty hook does nothing.
struct RootServices {
    static inline std::function<void()> pauseSession;        // analytics session pause
    static inline std::function<void()> resumeSession;       // analytics session resume
    static inline std::function<bool()> autoShowMoreGames;   // support system switch (default true)
    static inline std::function<void()> showMoreGames;       // support system's more-games window
};

// The support system's catch-up of the level counters, called by the game data after the
// current player is set; installed when the support system starts.
struct GameServices {
    static inline std::function<void()> supportCheck;
};

// The cross-promotion controller's start, called by the support system's ad set-up;
// installed by the controller.
struct AdServices {
    static inline std::function<void(int aGameId, int aPlatformId, const std::string& aServerUrl,
                                     const std::string& aAdLang)>
        adControllerInit;
};

}  // namespace tarnwick_internal
