/*
 * Draws random numbers from one generator shared by the process, pads and filters strings, and
 * cuts texts to a width. The cutting takes its widths from the installed measure, or from a plain
 * text field until there is one.
 */
#include "ENGINE/UTILS/OUtils.h"

#include <cmath>
#include <random>

#include "runtime/Text.h"
#include "runtime/Utf8.h"

namespace {
std::mt19937_64& rng() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

double measure(const rt::Value& aFont, double aSize, double aSpacing, const std::string& aText) {
    return OUtils::sMeasure ? OUtils::sMeasure(aFont, aSize, aSpacing, aText)
                            : OUtils::MeasurePlain(aFont, aSize, aSpacing, aText);
}
}  // namespace

double OUtils::MeasurePlain(const rt::Value& aFont, double aSize, double aSpacing, const std::string& aText) {
    rt::TextField f;
    if (aFont.is_text()) f.format.font = aFont.as_text();
    f.format.size = aSize;
    f.format.letter_spacing = aSpacing;
    f.set_text(aText);
    return f.box_width();
}

double OUtils::Random(double aMin, double aMax) {
    double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng());
    return aMin + (aMax - aMin) * r;
}

std::string OUtils::AddZero(const std::string& aStr, int aCount) {
    // The length counts code points, not bytes, so an accented letter fills one place: "7" with a
    // count of 3 gives "007". A text already long enough is returned unchanged.
    long missing = aCount - static_cast<long>(rt::utf8::length(aStr));
    return missing > 0 ? std::string(static_cast<size_t>(missing), '0') + aStr : aStr;
}

std::string OUtils::ClearString(const std::string& aS) {
    std::string out;
    for (char c : aS) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
        if (keep) out += c;
    }
    return out;
}

std::string OUtils::StringToTarget(const rt::Value& aFont, double aFSize, const std::string& aStr,
                                   const rt::Value& aInfo, double aTargetWidth) {
    double spacing = std::floor(aFSize / 70 + 1 + 0.5);
    std::string note;
    if (!aInfo.is_null()) note = " (" + (aInfo.is_text() ? aInfo.as_text() : std::to_string(aInfo.as_int())) + ")";
    if (measure(aFont, aFSize, spacing, aStr + note) <= aTargetWidth) return aStr + note;
    note = "..." + note;
    // The decrement runs before the body, so a text of 5 characters tries 4, 3, 2 and 1. If none
    // fits, or there were fewer than two characters, the line after the loop returns the first
    // character with the note, even when wider than the target.
    for (size_t k = rt::utf8::length(aStr); k-- > 1;) {
        std::string candidate = rt::utf8::substr(aStr, 0, k) + note;
        if (measure(aFont, aFSize, spacing, candidate) <= aTargetWidth) return candidate;
    }
    return rt::utf8::substr(aStr, 0, 1) + note;
}
