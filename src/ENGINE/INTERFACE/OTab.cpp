/*
 * Keeps one child on show and changes it by index. Init shows child 0, and prValue then either
 * queues a fade between the old and new index or switches visibility at once. iCurInd holds the
 * chosen index from the moment of the call, even while a fade is still to run, and PosValue moves
 * that child.
 */
#include "ENGINE/INTERFACE/OTab.h"

#include <algorithm>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaFade.h"

namespace {

// A null child, or one that is not an IDisplayObject, is passed over.
void ShowChild(const rt::NodePtr& aChild, bool aVisible) {
    if (auto* d = dynamic_cast<IDisplayObject*>(aChild.get())) d->prVisible(aVisible);
}
}  // namespace

const rt::Value& OTab::iDefAnimators() {
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 6),
                                                    OA_Alpha::Record(-1, 0, 6),
                                                    OA_Alpha::Record(-1, 1, 6),
                                                    OA_Alpha::Record(-1, 0.2, 6),
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {}});
    return table;
}

const rt::Value& OTab::iDefVAnimator() {
    // The two index lists are only starting values: prValue overwrites them before it queues the
    // record.
    static const rt::Value record = rt::Value::record({{"F", rt::fn_of(&OA_AlphaFade::Make)},
                                                       {"iSAlpha", -1},
                                                       {"iEAlpha", 0},
                                                       {"iSInd", rt::Value::list({0})},
                                                       {"iEInd", rt::Value::list({1})},
                                                       {"iPIter", 3}});
    return record;
}

// A value animator that is neither null nor a record turns the fade off, because prValue then
// switches directly.
OTab::OTab(rt::Value aParam, double aWidth, double aHeight, rt::Value aVAnimator, rt::Value aAParams)
    : OIObject(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)),
      iWidth(aWidth),
      iHeight(aHeight),
      iVAnimator(aVAnimator.is_null() ? iDefVAnimator() : std::move(aVAnimator)) {}

void OTab::Init() {
    OIObject::Init();
    if (auto first = child_at(0)) {
        if (dynamic_cast<IDisplayObject*>(first.get()))
            ShowChild(first, true);
        else
            first->set_visible(true);
    }
}

void OTab::prValue(int aValue) {
    // The empty case must leave first: std::clamp needs its upper bound, here n - 1, to be no less
    // than 0. With three children, -1 becomes 0 and 7 becomes 2.
    int n = prElements();
    if (n == 0) {  // nothing to show
        iCurInd = 0;
        return;
    }
    int v = std::clamp(aValue, 0, n - 1);
    if (iAEnabled && iVAnimator.is_record()) {
        if (v == iCurInd) return;
        // New lists each time: animations queued before keep the indices they were given.
        iVAnimator.set("iSInd", rt::Value::list({iCurInd}));
        iVAnimator.set("iEInd", rt::Value::list({v}));
        AddAnimator(iVAnimator, false);
    } else {
        // Hide comes before show, so that choosing the current index again leaves the child
        // visible.
        ShowChild(child_at(static_cast<size_t>(iCurInd)), false);
        ShowChild(child_at(static_cast<size_t>(v)), true);
    }
    // Set last, since both branches need the old index. Going from 2 to 5 queues start 2 and end
    // 5, and only then stores 5.
    iCurInd = v;
}

void OTab::PosValue(double aX, double aY) {
    rt::NodePtr child = child_at(static_cast<size_t>(iCurInd));
    if (!child) return;
    if (auto* d = dynamic_cast<IDisplayObject*>(child.get())) {
        d->Pos(aX - prX(), aY - prY());
    } else {
        // A plain node takes pixels relative to the tab. With the tab at 100, a target of 130 and
        // Scale 2, x becomes 60.
        child->x = (aX - prX()) * OGlobal::Scale;
        child->y = (aY - prY()) * OGlobal::Scale;
    }
}
