/*
 * Builds an interface object's children from its layout table and then drives it by events.
 * Pointer and state changes set bits in iTrigger and queue the matching record of iAParams, which
 * the animation manager plays frame by frame. Frame work and animations have separate listeners,
 * so locking stops the first and lets the second go on. Init must run before any of this works,
 * and Free ends it by cancelling the listeners and dropping the manager.
 */
#include "ENGINE/INTERFACE/OIObject.h"

#include <cmath>
#include <string>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

OIObject::OIObject(rt::Value aParam, rt::Value aAParams) : iParam(std::move(aParam)), iAParams(std::move(aAParams)) {
    kind = kKind;
}

const OIObject::Members& OIObject::ClassMembers() {
    static const Members table;
    return table;
}

// ---- A. build

void OIObject::Init() {
    const rt::Value& table = iParam;
    for (size_t i = 0; i < table.size(); ++i) {
        const rt::Value& d = table[i];
        size_t n = d.size();
        // The row's first cell is its factory and receives the whole row; a result that is no node
        // skips the row.
        rt::Value built = d[0](d);
        rt::NodePtr element = built.as_node();
        if (!element) continue;
        // The last three cells are member name, slot index and visibility: in a row of 6 they are
        // cells 3, 4 and 5. Shorter rows than three have no such tail.
        if (n >= 3) {
            const rt::Value& name = d[n - 3];
            if (name.is_text() && !name.as_text().empty()) {
                using A = Members::Assigned;
                A r = MemberSlots().assign(*this, name.as_text(), d[n - 2].as_int(), element);
                if (r != A::Done)
                    rt::trace("OIObject: layout row " + std::to_string(i) + ": " +
                              (r == A::NoMember ? "no member " + name.as_text()
                                                : "member " + name.as_text() + " cannot hold what the row built"));
            }
            bool v = d[n - 1].as_bool(true);
            // SetVisible keeps animations off, so building a hidden child queues no hide
            // animation.
            if (auto* io = dynamic_cast<OIObject*>(element.get()))
                io->SetVisible(v);
            else if (auto* dobj = dynamic_cast<IDisplayObject*>(element.get()))
                dobj->prVisible(v);
            else
                element->set_visible(v);
        }
        add_child(element);
    }
    if (!iAParams.is_null()) iAManager = std::make_shared<OAnimatorManager>(this);
    tab_enabled = false;

    // The id is kept so that Lock can remove this listener alone.
    iFrameId = iOwnListeners.listen(*this, rt::EventType::EnterFrame, [this](rt::Event& e) { OnEnterFrame(e); });
    iOwnListeners.listen(*this, rt::EventType::RollOver, [this](rt::Event& e) { OnRollOver(e); });
    iOwnListeners.listen(*this, rt::EventType::RollOut, [this](rt::Event& e) { OnRollOut(e); });
    iOwnListeners.listen(*this, rt::EventType::MouseDown, [this](rt::Event& e) { OnMouseDown(e); });
    iOwnListeners.listen(*this, rt::EventType::MouseUp, [this](rt::Event& e) { OnMouseUp(e); });
    iOwnListeners.listen(*this, rt::EventType::EnterFrame, [this](rt::Event&) { OnBackgroundEnterFrame(); });
}

// ---- B. trigger flags

void OIObject::UpdateMouse() {
    bool on = prMouseEnabled();
    mouse_enabled = on;
    mouse_children = on;
}

void OIObject::QueueSlot(int aSlot, bool aVisible) {
    if (!iAManager) return;
    AddAnimator(iAParams[aSlot], aVisible);
}

void OIObject::prVisible(bool aVisible) {
    if (aVisible)
        iTrigger |= trVisible;
    else
        iTrigger &= ~trVisible;
    // The bit is already changed here, so passing true would make AddAnimator refuse every hide
    // record.
    QueueSlot(aVisible ? OAnimatorManager::anShow : OAnimatorManager::anHide, false);
    // With animations on, the platform's flag stays as it is, so an object being hidden is still
    // drawn while it fades.
    if (!iAManager || !iAEnabled) rt::Container::set_visible(aVisible);
    UpdateMouse();
}

void OIObject::prActive(bool aActive) {
    if (aActive)
        iTrigger |= trActive;
    else
        iTrigger &= ~trActive;
    QueueSlot(aActive ? OAnimatorManager::anActivate : OAnimatorManager::anDeactivate, true);
    UpdateMouse();
}

void OIObject::prRool(bool aRool) {
    if (aRool)
        iTrigger |= trRool;
    else
        iTrigger &= ~trRool;
    QueueSlot(aRool ? OAnimatorManager::anRoolOver : OAnimatorManager::anRoolOut, true);
}

void OIObject::prPress(bool aPress) {
    if (aPress)
        iTrigger |= trPress;
    else
        iTrigger &= ~trPress;
    QueueSlot(aPress ? OAnimatorManager::anPress : OAnimatorManager::anUnpress, true);
}

void OIObject::set_visible(bool v) {
    // Compared with the platform's flag, not with the bit: during a hide animation the node is
    // still shown, so set_visible(true) does not bring trVisible back.
    if (v != visible()) {
        if (v)
            iTrigger |= trVisible;
        else
            iTrigger &= ~trVisible;
    }
    rt::Container::set_visible(v);
}

void OIObject::prAnimatorParams(const rt::Value& aParams) {
    iAParams = aParams;
    if (!iAManager) iAManager = std::make_shared<OAnimatorManager>(this);
}

void OIObject::SetVisible(bool aVisible) {
    // While this is false AddAnimator drops records and prVisible switches the platform's flag at
    // once.
    iAEnabled = false;
    prVisible(aVisible);
    iAEnabled = true;
}

void OIObject::AddAnimator(const rt::Value& aRecord, bool aVisible) {
    if (iAManager && iAEnabled && (!aVisible || prVisible())) iAManager->AddAnimator(aRecord);
}

// ---- C, D. frame work

void OIObject::OnEnterFrame(rt::Event& aEvent) {
    if (isSkiped) return;
    int now = rt::getTimer();
    if (lastFrameTime == 0) lastFrameTime = now;
    // Counts the whole frames elapsed: 55 ms at 60 frames a second gives 3, so two extra passes
    // run beside the regular one. The first call measures 0 and adds none.
    int k = static_cast<int>(std::floor(rt::timer_diff(now, lastFrameTime) / frameTime));
    // At most three extra passes run after a long stall; the rest of the lost time is dropped.
    if (k > 4) k = 4;
    lastFrameTime = now;
    // The extra passes go through the virtual call, so a subclass's override repeats its work; the
    // flag makes the nested base call return at once instead of recursing.
    isSkiped = true;
    for (int i = 1; i < k; ++i) {
        OnEnterFrame(aEvent);
        OnBackgroundEnterFrame();
    }
    isSkiped = false;
}

void OIObject::OnBackgroundEnterFrame() {
    // The local copy keeps the manager alive if an animation step frees this object and resets
    // iAManager.
    if (auto m = iAManager) m->OnEnterFrame();
}

// ---- E. pointer

void OIObject::OnRollOver(rt::Event&) { prRool(true); }
void OIObject::OnRollOut(rt::Event&) { prRool(false); }
void OIObject::OnMouseDown(rt::Event&) { prPress(true); }
void OIObject::OnMouseUp(rt::Event&) { prPress(false); }
void OIObject::OnPress(rt::Event*, const rt::Value&) {}

// ---- F. placement

void OIObject::PosCenter(double w, double h) {
    rt::Rect b = bounds(this);
    // Subtracting the left edge twice before halving centres the content, not the origin: width
    // 200 and left -100 in 800 give (800 - 200 + 200) / 2 = 400, so the content spans 300 to 500.
    double px = OGlobal::ScaleFloor((w - prWidth() - 2 * OGlobal::ToLocal(b.left())) / 2);
    double py = OGlobal::ScaleFloor((h - prHeight() - 2 * OGlobal::ToLocal(b.top())) / 2);
    Pos(px, py);
}

// ---- G. lock

void OIObject::AddFrameListener() {
    // Prevents a second registration, which would run the frame work twice per frame.
    if (iFrameId && has_listener_id(iFrameId)) return;
    iFrameId = iOwnListeners.listen(*this, rt::EventType::EnterFrame, [this](rt::Event& e) { OnEnterFrame(e); });
}

void OIObject::SetLockForContent(rt::Container& aContent, bool aLock) {
    // Copy: locking may change nothing in the tree, but stay safe against it.
    auto children = aContent.children();
    for (auto& child : children) {
        // The walk stops at a window, whose own Lock or Unlock continues into its content; other
        // containers are only searched for windows.
        if (auto* w = dynamic_cast<OWindow*>(child.get())) {
            if (aLock)
                w->Lock();
            else
                w->Unlock();
        } else if (auto* c = dynamic_cast<rt::Container*>(child.get())) {
            SetLockForContent(*c, aLock);
        }
    }
}

void OIObject::Lock() {
    isHasEnterFrameListener = has_listener(rt::EventType::EnterFrame);
    if (isHasEnterFrameListener && iFrameId) {
        iOwnListeners.cancel_listener(iFrameId);
        iFrameId = 0;
    }
    // Remembered so that Unlock does not activate an object that was inactive before the lock.
    iLastActive = prActive();
    if (iLastActive) prActive(false);
    SetLockForContent(*this, true);
}

void OIObject::Unlock() {
    if (isHasEnterFrameListener) {
        // Restarts the clock, so the time spent locked is not caught up as late frames.
        lastFrameTime = rt::getTimer();
        AddFrameListener();
    }
    if (iLastActive) prActive(true);
    SetLockForContent(*this, false);
}

// ---- H. teardown

void OIObject::Free() {
    iOwnListeners.cancel();
    iFrameId = 0;
    OSprite::Free();
    if (iAManager) {
        // Clears the queue and target even if a running frame step still holds the manager, and
        // keeps the count of playing managers right.
        iAManager->Free();
        iAManager.reset();
    }
}

// ---- I. animation state

bool OIObject::prAnimation() const {
    if (!OAnimatorManager::AnyPlaying()) return false;
    if (iAManager && iAManager->prAnimation()) return true;
    // Asks the direct children that are interface objects, and each of them asks its own in turn.
    for (auto& child : children())
        if (auto* io = Of(child.get()); io && io->prAnimation()) return true;
    return false;
}
