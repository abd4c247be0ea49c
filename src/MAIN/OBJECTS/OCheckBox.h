#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OIObject.h"

// A two-picture toggle: a press of its hit button flips it and shows the matching picture,
// then every press it receives goes on to its parent as a press of the box.
class OCheckBox : public OIObject {
public:
    std::shared_ptr<OBitmap> iCheck;    // the picture of the on state
    std::shared_ptr<OBitmap> iUnCheck;  // the picture of the off state
    std::shared_ptr<OButton> iHit;      // takes the presses

    explicit OCheckBox(rt::Value aParam = {}, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds, then shows the on picture: every box starts checked.
    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

    bool Checked() const { return iChecked; }
    // Shows the matching picture; tells nobody.
    void Checked(bool aChecked);

private:
    bool iChecked = true;
};
