/*
 * Forwards presses one level up; when the parent is no OIObject, or there is none, the press is
 * dropped.
 */
#include "MAIN/OBJECTS/OInfoObject.h"

OInfoObject::OInfoObject(rt::Value aParam, rt::Value aAParams) : OIObject(std::move(aParam), std::move(aAParams)) {}

void OInfoObject::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    if (auto* p = dynamic_cast<OIObject*>(parent())) p->OnPress(aEvent, aObject);
}
