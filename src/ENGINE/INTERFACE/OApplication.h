#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Stage.h"
#include "runtime/SubscriptionGroup.h"

// The root window: owns the stage set-up, reacts to going to the background and coming
// back, lays the tiled background and passes window ids through prMenuItem.
class OApplication : public OWindow {
public:
    static inline OApplication* sInstance = nullptr;

    rt::NodePtr iBackground;
    std::optional<std::vector<int>> iMenuItem;
    bool iStaged = false;

    explicit OApplication(const std::string& aName);
    ~OApplication() override;

    // Construction as the platform does it: the application is put on the stage (when
    // one is given), set up there, built, and otherwise waits for its first staged frame.
    template <class T, class... Args>
    static std::shared_ptr<T> Launch(rt::Stage* aStage, Args&&... args) {
        auto app = std::make_shared<T>(std::forward<Args>(args)...);
        if (aStage) aStage->add_child(app);
        app->Construct();
        return app;
    }

    // Pending window ids, last in first out; -1 when none is pending.
    virtual int prMenuItem();
    virtual void prMenuItem(int aId);

    void Free() override;
    void Init() override;
    void InitStage(rt::Stage* aStage = nullptr);
    void InitBackground(const rt::Value& aPictures, int aIndex = 0, bool aTile = true);
    virtual void OnResize(rt::Event* aEvent);
    virtual void OnDeactivate(rt::Event* aEvent);
    virtual void OnActivate(rt::Event* aEvent);
    virtual void OnMenuItem();
    void SoundOffFocus(bool aMute);

    bool HasPendingUnmute() const { return !iUnmute.empty(); }

protected:
    void Construct();

private:
    void OnResizeInternal(rt::Event& aEvent);
    void OnDeactivateInternal(rt::Event& aEvent);
    void OnActivateInternal(rt::Event& aEvent);

    std::weak_ptr<rt::Node> iStageListened;
    rt::SubscriptionGroup iStageListeners;  // resize, deactivate and activate of iStageListened
    rt::SubscriptionGroup iUnmute;          // the first-touch return of the sound (Android)
    rt::SubscriptionGroup iNotStaged;       // waits for the first staged frame
};
