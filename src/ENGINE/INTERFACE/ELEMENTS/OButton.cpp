#include "INTERFACE/ELEMENTS/OButton.h"

#include "INTERFACE/ANIMATORS/OA_Alpha.h"
#include "INTERFACE/ANIMATORS/OA_Scale.h"

namespace {
rt::Value Alpha(double s, double e, int steps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Alpha::Make)}, {"iSAlpha", s}, {"iEAlpha", e}, {"iPIter", steps}});
}
rt::Value Scale(double s, double e, int steps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Scale::Make)}, {"iSScale", s}, {"iEScale", e}, {"iPIter", steps}});
}
}  // namespace

const rt::Value& OButton::iDefAnimators() {
    static const rt::Value table =
        rt::Value::list({Alpha(0, 1, 1), Alpha(-1, 0, 1), Alpha(-1, 1, 1), Alpha(-1, 0.2, 1), {}, {}, Alpha(-1, 0.6, 6),
                         Alpha(-1, 1, 6), Scale(1, 0.8, 6), Scale(0.8, 1, 6)});
    return table;
}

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
    iHit.reset();
    hit_area.reset();
    OIObject::Free();
}

void OButton::OnMouseDown(rt::Event& aEvent) {
    prPress(true);
    if (auto* p = dynamic_cast<OIObject*>(parent())) p->OnPress(&aEvent, ptr());
}

void OButton::OnMouseUp(rt::Event&) { prPress(false); }
void OButton::OnRollOver(rt::Event&) { prRool(true); }

void OButton::OnRollOut(rt::Event&) {
    if (prPress()) prPress(false);
    prRool(false);
}
