/*
 * Builds the banner from one fixed layout table and drops its counter reference before the base
 * class's Free runs.
 */
#include "MAIN/WINDOWS/OWLoadProgress.h"

#include "UI.h"

OWLoadProgress::OWLoadProgress(rt::Value, rt::Value aAParams) : OIObject(UI::OWLoadProgress, std::move(aAParams)) {}

const OIObject::Members& OWLoadProgress::ClassMembers() {
    static const Members table = Members(&OIObject::ClassMembers()).single("iProgress", &OWLoadProgress::iProgress);
    return table;
}

void OWLoadProgress::Free() {
    iProgress.reset();
    OIObject::Free();
}
