/*
 * Turns pointer events into press and roll-over states and passes each press on to the parent.
 * Init sets up the optional hit area and Free releases it.
 */
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"

#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"

const rt::Value& OButton::iDefAnimators() {
    // Entries stand in the order of the OAnimatorManager slots, with both focus slots empty. A
    // start of -1 takes the current alpha, so roll-over fades to 0.6 from wherever the button is.
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 1),
                                                    OA_Alpha::Record(-1, 0, 1),
                                                    OA_Alpha::Record(-1, 1, 1),
                                                    OA_Alpha::Record(-1, 0.2, 1),
                                                    {},
                                                    {},
                                                    OA_Alpha::Record(-1, 0.6, 6),
                                                    OA_Alpha::Record(-1, 1, 6),
                                                    OA_Scale::Record(1, 0.8, 6),
                                                    OA_Scale::Record(0.8, 1, 6)});
    return table;
}

// Null selects the default animations; a button without any needs a table of empty slots instead.
OButton::OButton(rt::Value aParam, rt::Value aAParams)
    : OIObject(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

const OIObject::Members& OButton::ClassMembers() {
    static const Members table = Members(&OIObject::ClassMembers()).single("iHit", &OButton::iHit);
    return table;
}

void OButton::Init() {
    button_mode = true;
    OIObject::Init();
    if (iHit) {
        iHit->set_visible(false);
        hit_area = iHit;
    }
}

void OButton::Free() {
    // iHit and hit_area hold the same node, so both must let go of it.
    iHit.reset();
    hit_area.reset();
    OIObject::Free();
}

void OButton::OnMouseDown(rt::Event& aEvent) { Press(&aEvent); }

void OButton::Press(rt::Event* aEvent) {
    prPress(true);
    // A parent that is not an OIObject is not told.
    if (auto* p = dynamic_cast<OIObject*>(parent())) p->OnPress(aEvent, ptr());
}

void OButton::OnMouseUp(rt::Event&) { prPress(false); }
void OButton::OnRollOver(rt::Event&) { prRool(true); }

void OButton::OnRollOut(rt::Event&) {
    // Leaving while pressed releases the button first, since the pointer may come up elsewhere.
    if (prPress()) prPress(false);
    prRool(false);
}
