/*
 * Spreads a number over a row of digit tabs and centres the digits in use. The tabs come from the
 * layout rows run by Init, so prValue can show something only after that; before it, the value is
 * merely stored.
 */
#include "ENGINE/INTERFACE/OCounter.h"

#include <algorithm>
#include <string>

OCounter::OCounter(rt::Value aParam, double aWidth, double aHeight, rt::Value aAParams)
    : OIObject(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)),
      iWidth(aWidth),
      iHeight(aHeight) {}

const rt::Value& OCounter::iDefAnimators() { return OTab::iDefAnimators(); }

const OIObject::Members& OCounter::ClassMembers() {
    static const Members table = Members(&OIObject::ClassMembers()).list("iDigits", &OCounter::iDigits);
    return table;
}

void OCounter::Init() {
    iDigits.emplace();
    OIObject::Init();
}

void OCounter::Free() {
    iDigits.reset();
    OIObject::Free();
}

void OCounter::prValue(int aValue) {
    long long value = std::max(aValue, 0);
    if (!iDigits) {
        iValue = static_cast<int>(value);
        return;
    }
    const auto& digits = *iDigits;
    size_t n = digits.size();
    long long limit = 1;
    // With three tabs, 1234 stops at limit 1000 and becomes 999, while 42 stops at 100 and stays
    // 42. Without tabs the limit is 1 and the value 0.
    for (size_t i = 0; i < n && limit <= value; ++i) limit *= 10;  // 10^n, no further than needed
    value = std::min(value, limit - 1);
    iValue = static_cast<int>(value);

    std::string s = std::to_string(value);
    for (auto& tab : digits)
        if (tab) tab->prAnimationEnabled(iAEnabled);
    for (size_t i = 0; i < n; ++i) {
        if (!digits[i]) continue;
        if (i < s.size())
            digits[i]->prValue(s[i] - '0' + 1);
        else if (digits[i]->prValue() != 0)
            digits[i]->prValue(0);
    }
    double total = 0;
    for (size_t i = 0; i < n && i < s.size(); ++i)
        if (digits[i]) total += digits[i]->prWidth();
    // Two tabs 20 wide in a counter of width 100 give x = 30 for the first and 50 for the second.
    double x = (iWidth - total) / 2;
    for (auto& tab : digits) {
        if (!tab || tab->prValue() == 0) continue;
        tab->PosValue(x, (iHeight - tab->prHeight()) / 2);
        x += tab->prWidth();
    }
}
