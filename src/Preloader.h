#pragma once
#include <functional>
#include <memory>
#include <string>

#include "MAIN/UTIL/SConfig.h"
#include "OSAppLoader.h"
#include "runtime/Stage.h"

class SConfigLoader;

// The splash that starts the application behind it: after the wipe it starts the ad
// manager; once that has called back it loads the configuration and the texts; then it
// waits until the application is active and the stage is not taller than wide (asking for
// landscape and looking again every second), hands the configuration to the engine, marks
// the game started and calls the start callback, and hides itself. The start happens once.
class Preloader : public OSAppLoader {
public:
    // Base locations put in front of the configuration's paths; nothing sets them. The
    // configuration state holds them for the ranks below.
    static inline std::string& sPath = SConfig::preloaderPath;
    static inline std::string& baseUrl = SConfig::preloaderBaseUrl;
    static constexpr int kRetryMs = 1000;

    explicit Preloader(std::function<void()> aCallBack);
    ~Preloader() override;

    bool flag_activate = true;
    bool flag_complete = false;

    bool Started() const { return iStarted; }

protected:
    void addApplication() override;
    void AddedToStage() override;

private:
    void startLoad();
    void StartGame();
    void WaitNormalSize();
    bool Landscape() const;

    std::function<void()> iCallBack;
    std::unique_ptr<SConfigLoader> iConfigLoader;
    rt::Stage* iStage = nullptr;
    bool iStarted = false;
    rt::SubscriptionGroup iStageListeners;  // activate and deactivate, until the start
    rt::SubscriptionGroup iTimers;          // the landscape retry
};
