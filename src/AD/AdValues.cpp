/*
 * Converts loosely typed configuration values to numbers, texts and 32-bit integers without
 * throwing on a wrong type. Callers get a default or an empty optional instead, and TextOf formats
 * its numbers through NumberText.
 */
#include "AD/AdValues.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace AD {

namespace {
// Optional sign, digits with an optional fraction, an optional exponent; nothing else.
bool PlainDecimal(const std::string& s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // "5." and ".5" each have a digit and pass; "+" and "." do not.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
        // An exponent needs digits of its own: "1e5" passes, "1e" fails.
        if (exp == 0) return false;
    }
    return i == n;
}
}  // namespace

double NumberOf(const rt::Value& aValue, double aDefault) {
    if (aValue.is_number()) {
        double d = aValue.as_real();
        return std::isfinite(d) ? d : aDefault;
    }
    if (aValue.is_bool()) return aValue.as_bool() ? 1 : 0;
    // strtod alone would also take leading spaces, hexadecimal, "inf" and text after the number,
    // so the form is checked first.
    if (aValue.is_text() && PlainDecimal(aValue.as_text())) {
        double d = std::strtod(aValue.as_text().c_str(), nullptr);
        // "1e999" has a valid form but overflows to infinity, which gives the default.
        return std::isfinite(d) ? d : aDefault;
    }
    return aDefault;
}

std::optional<std::string> TextOf(const rt::Value& aValue) {
    if (aValue.is_text()) return aValue.as_text();
    if (aValue.is_number()) return NumberText(aValue.as_real());
    if (aValue.is_bool()) return std::string(aValue.as_bool() ? "true" : "false");
    return std::nullopt;
}

std::string NumberText(double aNumber) {
    char buf[32];
    // 3.0 becomes "3" and 0.25 stays "0.25"; 1e15 is past the limit and becomes "1e+15".
    if (std::floor(aNumber) == aNumber && std::fabs(aNumber) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", aNumber);
    else
        std::snprintf(buf, sizeof buf, "%.15g", aNumber);
    return buf;
}

int ToInt32(double aNumber) {
    if (!std::isfinite(aNumber)) return 0;
    // Reduces modulo 2^32 first, as casting an out-of-range real is undefined. 4294967297 gives 1,
    // and -1 becomes 4294967295, which the casts turn back into -1.
    double wrapped = std::fmod(std::trunc(aNumber), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<int>(static_cast<uint32_t>(wrapped));
}

}  // namespace AD
