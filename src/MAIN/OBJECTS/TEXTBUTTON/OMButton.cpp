/*
 * Extends the base button with three captions, listed by name in a member table, and switches them
 * on a press before the base class handles it. Each caption may be absent.
 */
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"

OMButton::OMButton(rt::Value aParam, rt::Value aAParams) : OButton(std::move(aParam), std::move(aAParams)) {}

const OIObject::Members& OMButton::ClassMembers() {
    // Built once, on the first call, on top of the base button's table.
    static const Members table = Members(&OButton::ClassMembers())
                                     .single("iTextOut", &OMButton::iTextOut)
                                     .single("iTextShadow", &OMButton::iTextShadow)
                                     .single("iTextOver", &OMButton::iTextOver);
    return table;
}

void OMButton::OnMouseDown(rt::Event& aEvent) {
    if (iTextOver) iTextOver->prVisible(false);
    if (iTextOut) iTextOut->prVisible(true);
    if (iTextShadow) iTextShadow->prVisible(false);
    OButton::OnMouseDown(aEvent);
}

void OMButton::prVisible(bool aVisible) {
    OButton::prVisible(aVisible);
    // Sets the container's own flag as well, after the base class has handled the change.
    rt::Container::set_visible(aVisible);
}

void OMButton::Free() {
    iTextOut.reset();
    iTextShadow.reset();
    iTextOver.reset();
    OButton::Free();
}
