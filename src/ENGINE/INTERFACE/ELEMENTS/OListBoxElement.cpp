#include "INTERFACE/ELEMENTS/OListBoxElement.h"

#include "INTERFACE/ANIMATORS/OA_Alpha.h"
#include "INTERFACE/ANIMATORS/OA_AlphaInd.h"

namespace {
rt::Value Alpha(double s, double e, int steps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Alpha::Make)}, {"iSAlpha", s}, {"iEAlpha", e}, {"iPIter", steps}});
}
rt::Value AlphaInd(int child, double s, double e, int steps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_AlphaInd::Make)}, {"iSAlpha", s}, {"iEAlpha", e},
                              {"iInd", rt::Value::list({child})}, {"iPIter", steps}});
}
}  // namespace

const rt::Value& OListBoxElement::iDefAnimators() {
    static const rt::Value table =
        rt::Value::list({Alpha(0, 1, 3), Alpha(-1, 0, 3), Alpha(-1, 1, 3), Alpha(-1, 0.2, 3), {}, {},
                         AlphaInd(1, -1, 0.6, 3), AlphaInd(1, -1, 1, 3), AlphaInd(0, 0, 1, 9),
                         AlphaInd(0, -1, 0, 9)});
    return table;
}

OListBoxElement::OListBoxElement(rt::Value aParam, rt::Value aAParams)
    : OButton(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

void OListBoxElement::OnRollOut(rt::Event&) { prRool(false); }

void OListBoxElement::OnMouseDown(rt::Event& aEvent) {
    auto* p = dynamic_cast<OIObject*>(parent());
    if (prPress() && p) {
        p->OnPress(&aEvent, ptr());
        return;
    }
    OButton::OnMouseDown(aEvent);
}

void OListBoxElement::OnMouseUp(rt::Event&) {}
