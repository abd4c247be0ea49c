/*
 * Writes integers as base-62 text and reads them back; Digits and FromChar must agree on the digit
 * order.
 */
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"

#include <climits>
#include <cstring>

std::string AIConvertChar::ToChar(int x) { return x >= 0 && x < 62 ? std::string(1, ABC[x]) : std::string(); }

std::string AIConvertChar::Digits(int x, size_t width) {
    // A negative value (a clock that went back) counts as 0.
    std::string out;
    // Zero gives no digit here, so the padding supplies it: at width 2, 0 becomes "AA" and 64
    // becomes "CB".
    for (int v = x < 0 ? 0 : x; v > 0; v /= 62) out += ABC[v % 62];
    if (out.size() < width) out.append(width - out.size(), 'A');
    return out;
}

std::string AIConvertChar::ToDoubleChar(int x) { return Digits(x, 2); }

std::string AIConvertChar::ToTriadChar(int x) { return Digits(x > kTriadMax ? kTriadMax : x, 3); }

int AIConvertChar::FromChar(const std::string& s) {
    long long value = 0;
    for (size_t i = s.size(); i-- > 0;) {
        // strchr would also find the closing zero of ABC, so a zero character is refused first.
        const char* at = s[i] ? std::strchr(ABC, s[i]) : nullptr;
        if (!at) return kInvalid;
        value = value * 62 + (at - ABC);
        // Checked at each digit, so the long long cannot overflow on a long text.
        if (value > INT_MAX) return kInvalid;
    }
    return static_cast<int>(value);
}
