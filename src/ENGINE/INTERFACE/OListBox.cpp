/*
 * Shows a window of consecutive items from a longer list, one built element per slot. iEShowInd is
 * the item in the first slot and iECurInd the chosen item; changes to the list, the mode or the
 * scroll position end in BuildElements(), which discards the shown elements and makes new ones.
 * Presses on elements and arrows arrive in OnPress(), which updates the indices before it tells
 * the parent.
 */
#include "ENGINE/INTERFACE/OListBox.h"

#include <algorithm>
#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaInd.h"

namespace {

// none, false, 0, the empty text
bool FalseLike(const rt::Value& v) {
    // Lists and records fall through to the last return and so are not false-like, even when
    // empty; NaN counts as 0.
    if (v.is_null()) return true;
    if (v.is_bool()) return !v.as_bool();
    if (v.is_number()) return v.as_real() == 0 || std::isnan(v.as_real());
    if (v.is_text()) return v.as_text().empty();
    return false;
}
}  // namespace

const rt::Value& OListBox::iDefAnimators() {
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 6),
                                                    OA_Alpha::Record(-1, 0, 6),
                                                    OA_Alpha::Record(-1, 1, 6),
                                                    OA_Alpha::Record(-1, 0.2, 6),
                                                    {},
                                                    {},
                                                    OA_AlphaInd::Record(0, -1, 0.6, 6),
                                                    OA_AlphaInd::Record(0, -1, 1, 6),
                                                    {},
                                                    {}});
    return table;
}

OListBox::OListBox(rt::Value aParam, rt::Value aEGen, Filler aEGenP, rt::Value aECoord, rt::Value aLBParams,
                   rt::Value aAParams)
    : OIObject(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)),
      iEGen(std::move(aEGen)),
      iEGenP(std::move(aEGenP)),
      iECoord(std::move(aECoord)),
      iLBParams(aLBParams.is_list() ? std::move(aLBParams) : rt::Value()) {
    // The number of coordinates fixes the number of slots; scrolling and arrow visibility both
    // work from this count.
    iECount = static_cast<int>(iECoord.size());
}

const OIObject::Members& OListBox::ClassMembers() {
    static const Members table =
        Members(&OIObject::ClassMembers()).single("iUp", &OListBox::iUp).single("iDown", &OListBox::iDown);
    return table;
}

void OListBox::Init() {
    OIObject::Init();
    iElements.clear();
    BuildElements();
}

void OListBox::Free() {
    iUp.reset();
    iDown.reset();
    iElements.clear();
    OIObject::Free();
}

void OListBox::FreeElements() {
    std::vector<rt::NodePtr> old;
    // The swap empties iElements before any element is freed, so code reached from Free() does not
    // find half-released elements there.
    old.swap(iElements);
    for (auto& e : old) {
        if (e->parent() == this) remove_child(e);
        if (auto* s = dynamic_cast<OSprite*>(e.get())) s->Free();
    }
}

void OListBox::BuildElements() {
    FreeElements();
    if (!iLBParams.is_list()) return;
    int count = Count();
    // With 4 items, 3 slots and a first shown index of 2, last is min(5, 4) = 4: items 2 and 3
    // take slots 0 and 1, and slot 2 stays empty.
    int last = std::min(iEShowInd + iECount, count);
    // A wrapped scroll through an empty list can leave the first shown index below 0.
    for (int k = std::max(iEShowInd, 0), j = 0; k < last; ++k, ++j) {
        // The template is shared by all slots, so it must be filled with this item right before
        // the factory reads it.
        if (iEGenP) iEGenP(iEGen, iLBParams[k]);
        rt::NodePtr element = iEGen[0](iEGen).as_node();
        if (!element) continue;
        const rt::Value& slot = iECoord[j];
        double sx = OGlobal::ScaleFloor(slot[0].as_real()), sy = OGlobal::ScaleFloor(slot[1].as_real());
        if (auto* d = dynamic_cast<IDisplayObject*>(element.get())) {
            d->Pos(sx, sy);
        } else {
            // A plain node gets the factor OGlobal::Scale here, while an IDisplayObject is given
            // the unmultiplied position through Pos.
            element->x = sx * OGlobal::Scale;
            element->y = sy * OGlobal::Scale;
        }
        element->mouse_enabled = iSelection;
        if (auto* c = dynamic_cast<rt::Container*>(element.get())) c->mouse_children = iSelection;
        add_child(element);
        iElements.push_back(element);
        // Elements are new after every rebuild, so the chosen one has to be put back into its
        // pressed state when it is in view.
        if (iSelection && k == iECurInd)
            if (auto* io = dynamic_cast<OIObject*>(element.get())) io->prPress(true);
    }
    if (!iUp || !iDown) return;
    if (iCycling) {
        // With wrap-around there is no end to stop at, so both arrows depend only on whether the
        // items overflow the slots.
        bool show = count > iECount;
        if (iUp->prVisible() != show) iUp->prVisible(show);
        if (iDown->prVisible() != show) iDown->prVisible(show);
        return;
    }
    if (iEShowInd == 0) {
        // The arrow is released before it is hidden, so it does not come back still pressed.
        if (iUp->prPress()) iUp->prPress(false);
        iUp->prVisible(false);
    } else {
        iUp->prVisible(true);
    }
    if (iEShowInd + iECount >= count) {
        if (iDown->prPress()) iDown->prPress(false);
        iDown->prVisible(false);
    } else {
        iDown->prVisible(true);
    }
}

bool OListBox::Scroll(int n) {
    if (!iLBParams.is_list()) return false;
    int count = Count();
    int f = iEShowInd + n;
    // Wrapping example with 4 items and one slot: from 2, a step of 1 gives f = 3, then 3 - 4 =
    // -1, which the next line turns back into 3. From 3 it gives 4, then 0. Without wrapping, 5
    // items in 3 slots stop at 2.
    if (f + iECount >= count) f = iCycling ? f - count : count - iECount;
    if (f < 0) f = iCycling ? count + f : 0;
    if (f == iEShowInd) return false;
    iEShowInd = f;
    // With selection off, the first shown item is the current one; with selection on, scrolling
    // leaves the choice alone.
    if (!iSelection) iECurInd = f;
    return true;
}

void OListBox::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    rt::NodePtr object = aObject.as_node();
    auto it = object ? std::find(iElements.begin(), iElements.end(), object) : iElements.end();
    if (it != iElements.end()) {
        // Slot position plus scroll offset gives the item: slot 1 with iEShowInd 4 is item 5.
        iECurInd = iEShowInd + static_cast<int>(it - iElements.begin());
        for (auto& e : iElements) {
            if (e == object) continue;
            if (auto* io = dynamic_cast<OIObject*>(e.get()); io && io->prPress()) io->prPress(false);
        }
    } else if (object && object == iUp) {
        if (Scroll(-1)) BuildElements();
    } else if (object && object == iDown) {
        if (Scroll(1)) BuildElements();
    }
    // The parent is told last and receives the box instead of the inner object, so it can already
    // read the new current item.
    if (auto* p = dynamic_cast<OIObject*>(parent())) p->OnPress(aEvent, ptr());
}

void OListBox::prSelection(bool aSelection) {
    iSelection = aSelection;
    BuildElements();
}

void OListBox::prCycling(bool aCycling) {
    iCycling = aCycling;
    BuildElements();
}

void OListBox::prLBParams(const rt::Value& aItems) {
    iLBParams = aItems.is_list() ? aItems : rt::Value();
    iECurInd = 0;
    iEShowInd = 0;
    BuildElements();
}

rt::Value OListBox::prCurrentLBParam() const {
    if (!iLBParams.is_list()) return {};
    return iLBParams[iECurInd];
}

void OListBox::prCurrentInd(int aIndex) {
    if (!iLBParams.is_list()) return;
    // The index is resolved to its item and then searched for by equality, so among equal items
    // the first one becomes current.
    SetCurrentElement(iLBParams[aIndex]);
}

void OListBox::SetCurrentElement(const rt::Value& aItem, const rt::Value& aItems) {
    // The test looks at the argument aItems, not at the list already held: a box with items is
    // emptied too.
    if (aItems.is_null() && FalseLike(aItem)) {
        FreeElements();
        iLBParams = rt::Value();
        iECurInd = 0;
        iEShowInd = 0;
        return;
    }
    if (aItems.is_list()) iLBParams = aItems;
    if (!iLBParams.is_list()) return;
    int count = Count();
    // An item that is not found leaves index 0 chosen.
    iECurInd = 0;
    for (int i = 0; i < count; ++i) {
        if (iLBParams[i] == aItem) {
            iECurInd = i;
            break;
        }
    }
    iEShowInd = iECurInd;
    // With 10 items and 4 slots, a match at 8 is pulled back to 6, so items 6 to 9 fill the box.
    // The clamp to 0 must come second: 2 items in 4 slots give -2 first.
    if (iEShowInd > count - iECount) iEShowInd = count - iECount;
    if (iEShowInd < 0) iEShowInd = 0;
    BuildElements();
}
