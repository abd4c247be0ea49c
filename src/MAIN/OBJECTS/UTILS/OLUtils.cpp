/*
 * Copies nested lists by recursion and solves two geometry tasks directly, answering with an empty
 * optional where there is no solution.
 */
#include "MAIN/OBJECTS/UTILS/OLUtils.h"

#include <cmath>

rt::Value OLUtils::CloneArray(const rt::Value& aArray) {
    if (!aArray.is_list()) return aArray;
    rt::Value copy = rt::Value::list();
    // The recursion ends at elements that are no lists, so a list must not contain itself.
    for (size_t i = 0; i < aArray.size(); ++i) copy.push(CloneArray(aArray[i]));
    return copy;
}

std::optional<rt::Point> OLUtils::XYtoAB(rt::Point aP1, rt::Point aP2) {
    if (aP1.x == aP2.x) return std::nullopt;
    // Points (1, 3) and (3, 7) give slope 2 and intercept 1.
    double a = (aP2.y - aP1.y) / (aP2.x - aP1.x);
    return rt::Point{a, aP1.y - a * aP1.x};
}

std::optional<rt::Point> OLUtils::Basis(rt::Point aFrom, rt::Point aTo, rt::Point aCenter, double aRadius) {
    // |from + t (to - from) - centre| = radius, for the smallest t in [0, 1].
    double dx = aTo.x - aFrom.x, dy = aTo.y - aFrom.y;
    double fx = aFrom.x - aCenter.x, fy = aFrom.y - aCenter.y;
    double a = dx * dx + dy * dy;
    // Equal points have no direction, and the roots below divide by a.
    if (a == 0) return std::nullopt;
    double b = 2 * (fx * dx + fy * dy);
    double c = fx * fx + fy * fy - aRadius * aRadius;
    double disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    double root = std::sqrt(disc);
    // The smaller root comes first, as a is positive. From (0, 0) to (10, 0) with centre (5, 0)
    // and radius 2, the roots are 0.3 and 0.7, so the answer is (3, 0). A start inside the circle
    // makes the first root negative, and the second gives the way out.
    for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
        if (t >= 0 && t <= 1) return rt::Point{aFrom.x + t * dx, aFrom.y + t * dy};
    return std::nullopt;
}
