#pragma once
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/OIObject.h"

// A button: reports its press to its parent on pointer down, may carry an invisible hit
// area, and plays roll-over and press animations.
class OButton : public OIObject {
public:
    static const rt::Value& iDefAnimators();
    rt::NodePtr iHit;  // any display object: the button takes the pointer where its content lies

    explicit OButton(rt::Value aParam = {}, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void OnRollOver(rt::Event& aEvent) override;
    void OnRollOut(rt::Event& aEvent) override;
    void OnMouseDown(rt::Event& aEvent) override;
    // The press: the press trigger, then the parent's OnPress(aEvent, this button); a null
    // event when the press comes on the user's behalf.
    void Press(rt::Event* aEvent);
    void OnMouseUp(rt::Event& aEvent) override;
    void Free() override;
    void Init() override;
};
