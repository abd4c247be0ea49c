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

}  // namespace

// A place as a whole number: its leading digits (with a sign); 0 when there are none.
int OReply::Place(const std::string& aField) {
    std::string t = Trim(aField);
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (end == t.c_str()) return 0;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN + 1LL, INT_MAX - 1LL));
}

// Whether a field reads as a number: blank, or a whole decimal or real number and nothing else.
bool OReply::IsNumber(const std::string& aField) {
    std::string t = Trim(aField);
    if (t.empty()) return true;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(v) &&
           t.find_first_of("xXnN") == std::string::npos;  // no hexadecimal, no nan or infinity
}

std::vector<std::string> OReply::Fields(const std::string& aReply) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t comma = aReply.find(',', from);
        out.push_back(aReply.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}
