/*
 * Reads numbers and comma-separated fields from the texts of server replies. The conversions
 * accept a number at the start of a text and ignore what follows, while the checks require the
 * whole trimmed text to be a number and let a blank one pass.
 */
#include "ENGINE/MULTIPLEER/OReply.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The longest text of a 32-bit number: "-2147483648".
constexpr size_t kScoreChars = 11;

}  // namespace

std::optional<int> OReply::LeadingInt(const std::string& aText) {
    size_t i = 0;
    while (i < aText.size() && std::isspace(static_cast<unsigned char>(aText[i]))) ++i;
    bool negative = i < aText.size() && aText[i] == '-';
    if (i < aText.size() && (aText[i] == '-' || aText[i] == '+')) ++i;
    long long v = 0;
    bool any = false;
    for (; i < aText.size() && aText[i] >= '0' && aText[i] <= '9'; ++i) {
        any = true;
        v = v * 10 + (aText[i] - '0');
        // Tested after each digit, so v cannot overflow. The limit is one above INT_MAX to let
        // "-2147483648" through; the same digits without the minus are refused below.
        if (v > 2147483648LL) return std::nullopt;  // no longer a 32-bit number
    }
    if (!any) return std::nullopt;
    v = negative ? -v : v;
    if (v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Text without a usable number gives 0, and the cap leaves room to add 1 without overflow.
int OReply::Place(const std::string& aField) { return std::min(LeadingInt(aField).value_or(0), INT_MAX - 1); }

bool OReply::IsNumber(const std::string& aField) {
    std::string t = Trim(aField);
    if (t.empty()) return true;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The end test refuses "12a", and the finite test refuses "1e999".
    return end == t.c_str() + t.size() && std::isfinite(v) &&
           t.find_first_of("xXnN") == std::string::npos;  // no hexadecimal, no nan or infinity
}

bool OReply::IsScore(const std::string& aField) {
    std::string t = Trim(aField);
    if (t.empty()) return true;
    if (t.size() > kScoreChars || !IsNumber(t)) return false;
    double v = std::strtod(t.c_str(), nullptr);
    // The range spans signed and unsigned 32-bit values, so "4294967295" passes and "4294967296"
    // does not.
    return v >= -2147483648.0 && v <= 4294967295.0;
}

std::vector<std::string> OReply::Fields(const std::string& aReply) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t comma = aReply.find(',', from);
        out.push_back(aReply.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        // The last field is stored even when empty: "a,,b" gives three fields, "a," two, and an
        // empty reply one.
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}
