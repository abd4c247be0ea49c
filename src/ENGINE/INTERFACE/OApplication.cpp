/*
 * Runs the root window through its life on the stage: set-up, build, rebuild on resize, and mute
 * or unmute as the focus goes and comes. Construct starts it, at once when a stage is there and
 * otherwise from the first frame that has one. A rebuild is Free, InitStage, Init in that order,
 * since Free drops the stage listeners and InitStage sets the scale the build relies on. The
 * helpers at the end open another window above a locked root and watch for it to be hidden.
 */
#include "ENGINE/INTERFACE/OApplication.h"

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OMobileSupportSystem.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/DISPLAY/OBM.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Bitmap.h"

using tarnwick_internal::RootServices;

OApplication::OApplication(const std::string& aName) : OWindow() {
    sInstance = this;
    OGlobal::AppName(aName);
}

OApplication::~OApplication() {
    if (sInstance == this) sInstance = nullptr;
}

void OApplication::Construct() {
    if (stage()) InitStage();
    if (OGlobal::defineOS() == OGlobal::OS_Android) OMobileSupportSystem::keepAwake();
    Init();
    // Init sets iStaged only when there was a stage; otherwise it returned without building, and
    // the frame listener below does the set-up once.
    if (iStaged) return;
    iNotStaged.listen(*this, rt::EventType::EnterFrame, [this](rt::Event&) {
        if (!stage()) return;
        iNotStaged.cancel();
        InitStage();
        Init();
        iStaged = true;
    });
}

// After pushing 3 and then 8, the reads give 8, 3 and then -1. Before Init and after Free there is
// no list, so reads give -1 and pushed ids are dropped.
int OApplication::prMenuItem() {
    if (!iMenuItem || iMenuItem->empty()) return -1;
    int id = iMenuItem->back();
    iMenuItem->pop_back();
    return id;
}

void OApplication::prMenuItem(int aId) {
    if (iMenuItem) iMenuItem->push_back(aId);
}

void OApplication::Init() {
    if (!stage()) return;
    OGlobal::ClearLocalCache();
    OWindow::Init();
    iMenuItem.emplace();
    iStaged = true;
    set_visible(true);
}

void OApplication::Free() {
    OGlobal::ClearLocalCache();
    iStageListeners.cancel();
    // Forgetting the stage lets the next InitStage register its listeners again. iUnmute is not
    // cancelled here, so a pending first-touch unmute outlives a rebuild.
    iStageListened.reset();
    iMenuItem.reset();
    iBackground.reset();
    OWindow::Free();
}

void OApplication::InitStage(rt::Stage* aStage) {
    rt::Stage* s = aStage ? aStage : stage();
    if (!s) return;
    OGlobal::prStage(s);
    OGlobal::Rescale(this);
    OGlobal::FPS(60);
    // Repeated calls for the same stage still refresh the scale and frame rate but must not
    // register the three listeners twice.
    if (iStageListened.lock().get() == s && !iStageListeners.empty()) return;
    iStageListeners.cancel();
    iStageListened = s->weak_from_this();
    iStageListeners.listen(*s, rt::EventType::Resize, [this](rt::Event& e) { OnResizeInternal(e); });
    iStageListeners.listen(*s, rt::EventType::Deactivate, [this](rt::Event& e) { OnDeactivateInternal(e); });
    iStageListeners.listen(*s, rt::EventType::Activate, [this](rt::Event& e) { OnActivateInternal(e); });
}

void OApplication::OnResizeInternal(rt::Event& aEvent) {
    if (!OGlobal::IsLock()) OnResize(&aEvent);
}

void OApplication::OnResize(rt::Event*) {
    Free();
    InitStage();
    Init();
}

void OApplication::OnDeactivateInternal(rt::Event& aEvent) {
    if (RootServices::pauseSession) RootServices::pauseSession();
    SoundOffFocus(true);
    // A touch still awaited from an earlier return must not bring the sound back while the
    // application is in the background.
    iUnmute.cancel();
    // Pausing and muting happen even while locked; only the steps below are held back by the lock.
    if (OGlobal::IsLock()) return;
    bool autoShow = RootServices::autoShowMoreGames ? RootServices::autoShowMoreGames() : true;
    if (autoShow && RootServices::showMoreGames) RootServices::showMoreGames();
    OnDeactivate(&aEvent);
}

void OApplication::OnActivateInternal(rt::Event& aEvent) {
    if (RootServices::resumeSession) RootServices::resumeSession();
    if (OGlobal::defineOS() == OGlobal::OS_Android) {
        iUnmute.cancel();  // one pending first-touch unmute at most
        if (auto s = iStageListened.lock()) {
            iUnmute.listen(*s, rt::EventType::MouseDown, [this](rt::Event&) {
                iUnmute.cancel();
                SoundOffFocus(false);
            });
        }
        OMobileSupportSystem::setOrientation(OMobileSupportSystem::orientationStart);
    } else {
        SoundOffFocus(false);
    }
    if (!OGlobal::IsLock()) OnActivate(&aEvent);
}

void OApplication::OnDeactivate(rt::Event*) {}
void OApplication::OnActivate(rt::Event*) {}
void OApplication::OnMenuItem() {}

void OApplication::SoundOffFocus(bool aMute) { OSound::SoundOffFocus(aMute); }

void OApplication::InitBackground(const rt::Value& aPictures, int aIndex, bool aTile) {
    if (iBackground) {
        // The old background has to leave the tree as well, since dropping the pointer alone would
        // keep it as a child. It goes before the new picture is checked, so an unusable picture
        // leaves no background.
        if (auto* p = iBackground->parent()) p->remove_child(iBackground);
        iBackground.reset();
    }
    if (aTile) {
        iBackground = std::make_shared<OBackground>(aPictures, aIndex);
    } else {
        // One picture stretched to the 800 x 600 design area.
        auto bm = OBackground::PictureBitmap(aPictures[aIndex]).as<rt::BitmapData>();
        if (!bm) return;
        auto record = std::make_shared<OBM>(bm, 0, 0, bm->width(), bm->height());
        auto picture = std::make_shared<OBitmap>(record, 0, 0);
        // A 400 x 300 bitmap at Scale 1.5 gets the factor 3 both ways and covers 1200 x 900
        // pixels.
        picture->scale_x = 800 * OGlobal::Scale / bm->width();
        picture->scale_y = 600 * OGlobal::Scale / bm->height();
        iBackground = picture;
    }
    add_child_at(iBackground, 0);
}

namespace tarnwick_internal {

rt::ListenerId RootAccess::openAbove(OApplication& aRoot, const std::shared_ptr<OIObject>& aWindow,
                                     std::function<void()> aClosed) {
    aWindow->Init();
    aRoot.Lock();
    // The window is added beside the root, not under it, so the lock that walks down the root's
    // children does not reach it.
    if (auto* parent = aRoot.parent()) parent->add_child(aWindow);
    // The listener needs its own id to remove itself, but the id is known only after add_listener
    // returns, hence the shared holder. The window is held weakly, because a strong pointer in its
    // own listener would keep it alive for good.
    auto watch = std::make_shared<rt::ListenerId>(0);
    std::weak_ptr<OIObject> weak = aWindow;
    *watch = aWindow->add_listener(rt::EventType::EnterFrame, [weak, watch, aClosed](rt::Event&) {
        auto w = weak.lock();
        if (!w || w->prVisible()) return;
        w->remove_listener(*watch);
        if (auto* p = w->parent()) p->remove_child(w);
        w->Free();
        // Runs after the window is detached and freed. The root is still locked then;
        // RootAccess::unlock is a separate call.
        if (aClosed) aClosed();
    });
    return *watch;
}

void RootAccess::hide(OIObject& aWindow) { aWindow.prVisible(false); }

void RootAccess::unwatch(OIObject& aWindow, rt::ListenerId aWatch) { aWindow.remove_listener(aWatch); }

void RootAccess::unlock(OApplication& aRoot) { aRoot.Unlock(); }

}  // namespace tarnwick_internal
