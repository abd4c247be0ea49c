/*
 * Keeps two pictures in opposite visibility and flips them when the hit button is pressed. Its
 * member table extends the base class's one with the two pictures and the button.
 */
#include "MAIN/OBJECTS/OCheckBox.h"

OCheckBox::OCheckBox(rt::Value aParam, rt::Value aAParams) : OIObject(std::move(aParam), std::move(aAParams)) {}

const OIObject::Members& OCheckBox::ClassMembers() {
    static const Members table = Members(&OIObject::ClassMembers())
                                     .single("iCheck", &OCheckBox::iCheck)
                                     .single("iUnCheck", &OCheckBox::iUnCheck)
                                     .single("iHit", &OCheckBox::iHit);
    return table;
}

void OCheckBox::Init() {
    // The base goes first because Checked passes over pictures that are still null.
    OIObject::Init();
    Checked(true);
}

void OCheckBox::Checked(bool aChecked) {
    iChecked = aChecked;
    if (iCheck) iCheck->prVisible(aChecked);
    if (iUnCheck) iUnCheck->prVisible(!aChecked);
}

void OCheckBox::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    // Flips before the press is passed on, so a parent that asks Checked() already gets the new
    // state.
    if (iHit && aObject.as_node() == iHit) Checked(!iChecked);
    if (auto* p = dynamic_cast<OIObject*>(parent())) p->OnPress(aEvent, ptr());
}

void OCheckBox::Free() {
    iCheck.reset();
    iUnCheck.reset();
    iHit.reset();
    OIObject::Free();
}
