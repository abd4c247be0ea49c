#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OIObject.h"

// A list of items in a fixed number of slots, scrolled with two arrow buttons. Its elements
// are built from a shared template into which the filler writes each item. Used as a
// selection list (several slots, selection on) and as a one-slot picker (selection off,
// wrap-around on). Every press inside the box reaches its parent as a press of the box.
class OListBox : public OIObject {
public:
    // Writes one item into the element template.
    using Filler = std::function<void(const rt::Value& aTemplate, const rt::Value& aItem)>;

    // Show, hide, activate, deactivate in 6 steps; roll-over dims child 0 (the frame) to 0.6
    // and roll-out brings it back, 6 steps.
    static const rt::Value& iDefAnimators();

    std::shared_ptr<OButton> iUp;    // scrolls back: the descriptor named "iUp"
    std::shared_ptr<OButton> iDown;  // scrolls forward: the descriptor named "iDown"
    std::vector<rt::NodePtr> iElements;
    rt::Value iEGen;  // element template: item 0 is the element factory
    Filler iEGenP;
    rt::Value iECoord;    // slot positions [x, y] in design units
    rt::Value iLBParams;  // the items, or absent
    int iECount = 0;
    int iECurInd = 0;
    int iEShowInd = 0;
    bool iSelection = true;
    bool iCycling = false;

    OListBox(rt::Value aParam, rt::Value aEGen, Filler aEGenP, rt::Value aECoord, rt::Value aLBParams = {},
             rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    bool prSelection() const { return iSelection; }
    void prSelection(bool aSelection);
    bool prCycling() const { return iCycling; }
    void prCycling(bool aCycling);
    void prLBParams(const rt::Value& aItems);
    rt::Value prCurrentLBParam() const;
    int prCurrentInd() const { return iECurInd; }
    void prCurrentInd(int aIndex);

    // Selects the first item equal to aItem and scrolls it into view; aItems, when given,
    // becomes the list. Without a list a false-like item empties the box.
    void SetCurrentElement(const rt::Value& aItem, const rt::Value& aItems = {});

    void Init() override;
    void Free() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;

private:
    void BuildElements();
    void FreeElements();
    // Moves the first shown item by n; true when it changed.
    bool Scroll(int n);
    int Count() const { return static_cast<int>(iLBParams.size()); }
};
