#pragma once
#include <optional>

#include "runtime/Geometry.h"
#include "runtime/Value.h"

// Helpers of the demonstration's programs: a deep copy of nested lists and two pieces of
// plane geometry.
class OLUtils {
public:
    OLUtils() = delete;

    // A copy of the list and, recursively, of every list inside it; other elements (records,
    // nodes, texts) are shared. A value that is no list comes back as it is.
    static rt::Value CloneArray(const rt::Value& aArray);

    // Slope (x) and intercept (y) of the line through the two points; none for a vertical
    // line (equal x).
    static std::optional<rt::Point> XYtoAB(rt::Point aP1, rt::Point aP2);

    // The first point where the ray from aFrom towards aTo meets the circle, when it lies
    // no farther from aFrom than aTo does; none otherwise.
    static std::optional<rt::Point> Basis(rt::Point aFrom, rt::Point aTo, rt::Point aCenter, double aRadius);
};
