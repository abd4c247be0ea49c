#pragma once
#include "ENGINE/INTERFACE/OIObject.h"

// Shows exactly one of its children, chosen by index, with a cross-fade when the index
// changes: pages, and above all digit tabs (child 0 a blank, child d + 1 the digit d).
class OTab : public OIObject {
public:
    // Show 0 to 1, hide to 0, activate to 1, deactivate to 0.2, 6 steps each.
    static const rt::Value& iDefAnimators();
    // Cross-fade of the shown child to the new one, 3 steps; rewritten by every tab that uses it.
    static const rt::Value& iDefVAnimator();

    double iWidth = 0;
    double iHeight = 0;
    rt::Value iVAnimator;
    int iCurInd = 0;

    // A null value animator takes iDefVAnimator itself; a null table takes iDefAnimators.
    OTab(rt::Value aParam, double aWidth, double aHeight, rt::Value aVAnimator = {}, rt::Value aAParams = {});

    // The cell size, whatever the children measure.
    double prWidth() const override { return iWidth; }
    double prHeight() const override { return iHeight; }

    int prValue() const { return iCurInd; }
    void prValue(int aValue);
    int prElements() const { return static_cast<int>(num_children()); }

    void Init() override;
    // Moves the shown child onto the design point (x, y) of the tab's parent.
    void PosValue(double aX, double aY);
};
