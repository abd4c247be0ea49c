/*
 * Turns a button into a list row that holds its pressed state: rolling out and releasing leave the
 * press alone, and pressing it again tells the parent instead of starting over.
 */
#include "ENGINE/INTERFACE/ELEMENTS/OListBoxElement.h"

#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaInd.h"

const rt::Value& OListBoxElement::iDefAnimators() {
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 3),
                                                    OA_Alpha::Record(-1, 0, 3),
                                                    OA_Alpha::Record(-1, 1, 3),
                                                    OA_Alpha::Record(-1, 0.2, 3),
                                                    {},
                                                    {},
                                                    OA_AlphaInd::Record(1, -1, 0.6, 3),
                                                    OA_AlphaInd::Record(1, -1, 1, 3),
                                                    OA_AlphaInd::Record(0, 0, 1, 9),
                                                    OA_AlphaInd::Record(0, -1, 0, 9)});
    return table;
}

// A null table selects the shared default; a given one replaces it whole and is not merged with
// it.
OListBoxElement::OListBoxElement(rt::Value aParam, rt::Value aAParams)
    : OButton(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

void OListBoxElement::OnRollOut(rt::Event&) { prRool(false); }

void OListBoxElement::OnMouseDown(rt::Event& aEvent) {
    auto* p = dynamic_cast<OIObject*>(parent());
    // Without an OIObject as parent there is nobody to report to, so even a pressed element takes
    // the ordinary button path.
    if (prPress() && p) {
        p->OnPress(&aEvent, ptr());
        return;
    }
    OButton::OnMouseDown(aEvent);
}

// The handler in OIObject clears trPress on release; not calling it keeps the element pressed.
void OListBoxElement::OnMouseUp(rt::Event&) {}
