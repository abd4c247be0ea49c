#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ANIMATORS/OAnimatorManager.h"
#include "runtime/Event.h"
#include "runtime/Members.h"
#include "runtime/SubscriptionGroup.h"
#include "runtime/Value.h"

// Base of every interface object: built from a layout table, with trigger flags, an
// animation queue, per-frame work with catch-up of late frames, locking and presses.
class OIObject : public OSprite {
public:
    static constexpr unsigned trVisible = 1;
    static constexpr unsigned trActive = 2;
    static constexpr unsigned trRool = 8;
    static constexpr unsigned trPress = 16;
    // The rt::Node::kind of every interface object.
    static constexpr uint8_t kKind = 1;
    // The interface object n is, or null.
    static OIObject* Of(rt::Node* n) { return n && n->kind == kKind ? static_cast<OIObject*>(n) : nullptr; }

    rt::Value iParam;
    rt::Value iAParams;
    int iState = 0;
    std::shared_ptr<OAnimatorManager> iAManager;
    bool iAEnabled = true;
    bool isHasEnterFrameListener = false;
    bool iLastActive = false;
    double frameTime = 1000.0 / 60.0;
    int lastFrameTime = 0;
    bool isSkiped = false;
    unsigned iTrigger = trVisible | trActive;

    // Stores the tables; the creation helper (rt::Create) then runs the most-derived Init.
    explicit OIObject(rt::Value aParam = {}, rt::Value aAParams = {});

    virtual int State() const { return iState; }
    virtual void State(int aState) { iState = aState; }

    bool prMouseEnabled() const { return prVisible() && prActive(); }
    bool prAnimation() const;

    bool prVisible() const override { return (iTrigger & trVisible) != 0; }
    void prVisible(bool aVisible) override;
    virtual bool prActive() const { return (iTrigger & trActive) != 0; }
    virtual void prActive(bool aActive);
    bool prRool() const { return (iTrigger & trRool) != 0; }
    void prRool(bool aRool);
    bool prPress() const { return (iTrigger & trPress) != 0; }
    void prPress(bool aPress);

    bool prAnimationEnabled() const { return iAEnabled; }
    void prAnimationEnabled(bool aEnabled) { iAEnabled = aEnabled; }
    const rt::Value& prAnimatorParams() const { return iAParams; }
    void prAnimatorParams(const rt::Value& aParams);

    void Free() override;
    virtual void Init();
    virtual void OnEnterFrame(rt::Event& aEvent);
    void OnBackgroundEnterFrame();
    virtual void OnRollOver(rt::Event& aEvent);
    virtual void OnRollOut(rt::Event& aEvent);
    virtual void OnMouseDown(rt::Event& aEvent);
    virtual void OnMouseUp(rt::Event& aEvent);
    // aEvent is null when the press comes on the user's behalf or aObject is a window id.
    virtual void OnPress(rt::Event* aEvent, const rt::Value& aObject);

    void PosCenter(double w = 800, double h = 600);
    virtual void SetVisible(bool aVisible);
    void AddAnimator(const rt::Value& aRecord, bool aVisible = true);
    void Lock();
    void Unlock();

    // Raw visibility: keeps trVisible in step with the platform's flag.
    void set_visible(bool v) override;

    // Members that layout descriptors may fill, by name. A subclass with such members
    // defines its own ClassMembers, chained to its base's, and returns it from MemberSlots.
    using Members = rt::MemberTable<OIObject>;
    static const Members& ClassMembers();
    virtual const Members& MemberSlots() const { return ClassMembers(); }

protected:
    void UpdateMouse();
    void QueueSlot(int aSlot, bool aVisible);
    void SetLockForContent(rt::Container& aContent, bool aLock);
    void AddFrameListener();

private:
    rt::SubscriptionGroup iOwnListeners;  // this object's own listeners, until Free
    rt::ListenerId iFrameId = 0;          // the frame work's, removed while locked
};
