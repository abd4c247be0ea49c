#pragma once
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/INTERFACE/OTab.h"

// A whole number shown with a row of digit tabs, centred in the counter's width; each digit
// centred in its height.
class OCounter : public OIObject {
public:
    // The same table as OTab's.
    static const rt::Value& iDefAnimators();

    // The digit tabs: descriptors named "iDigits" with index k fill slot k.
    rt::SlotList<OTab> iDigits;
    double iWidth = 0;
    double iHeight = 0;
    int iValue = 0;

    OCounter(rt::Value aParam, double aWidth, double aHeight, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    void Free() override;

    int prValue() const { return iValue; }
    // Clamped to 0 .. 10^n - 1 for n digit tabs; the digits from tab 0 on, the rest blank.
    void prValue(int aValue);
};
