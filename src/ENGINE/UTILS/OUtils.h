#pragma once
#include <functional>
#include <string>

#include "runtime/Value.h"

// Text and number utilities.
class OUtils {
public:
    OUtils() = delete;

    // aMin + (aMax - aMin) * r, r uniform in [0, 1).
    static double Random(double aMin, double aMax);
    // aStr preceded by "0"s up to aCount characters.
    static std::string AddZero(const std::string& aStr, int aCount);
    // Keeps ASCII letters, digits and blanks.
    static std::string ClearString(const std::string& aS);
    // Fits aStr with an optional bracketed note (aInfo) into aTargetWidth, shortening with "...".
    static std::string StringToTarget(const rt::Value& aFont, double aFSize, const std::string& aStr,
                                      const rt::Value& aInfo, double aTargetWidth);

    // Width of a text set in a font symbol at a size and letter spacing. The display
    // factories install the measure of their text bounds; until then a plain text field
    // in the named font measures.
    using Measure = std::function<double(const rt::Value& aFont, double aSize, double aSpacing, const std::string&)>;
    static inline Measure sMeasure;
    // The measure of a plain text field in the font named by aFont (the default font when
    // aFont is not a name).
    static double MeasurePlain(const rt::Value& aFont, double aSize, double aSpacing, const std::string& aText);
};
