#pragma once
#include <string>

#include "runtime/Value.h"

// The English layout set: the per-language values the hub takes over and the layout tables
// of the menus and dialogs, built from the set's palette, animator records and digit
// counters. UI::ReInit evaluates it once, at the first selection of English (after the
// English texts are merged, with the scale of that moment), and installs its public members
// in the hub; screens then write into the shared tables in place.
class UI_EN {
public:
    UI_EN() = delete;

    // Registers the seven sound effects, then builds every member in order, each after the
    // members it names. The result holds the public members by name; private ones are
    // reached only through the tables that nest them.
    static rt::Value Evaluate();

    // The set's palette by role (the hub's values): [0] main text, [2] over text, [3] frames,
    // [4] secondary text, [5] button text.
    static constexpr int kMain = 0x867051;
    static constexpr int kOver = 0xB0B0B0;
    static constexpr int kFrame = 0xAC9C82;
    static constexpr int kSecondary = 0xAB9576;
    static constexpr int kButton = 0x8C8C8C;

    // A cross-fade record of a digit tab's value over aSteps frames (one record may serve
    // every tab that names it).
    static rt::Value CounterAnimator(int aSteps);
    // A digit tab: eleven hidden HeaderM children (a blank, then "0" to "9"; child d + 1
    // shows d), aCellW x aCellH, the text at aSize in aRgb, with the value animator (none:
    // the tab's default cross-fade) and no animator table.
    static rt::Value DigitTab(double aCellW, double aCellH, double aSize, int aRgb, const rt::Value& aAnimator);
    // A counter of aDigits tabs (rows named iDigits 0 .. n - 1, one cell apart) in an
    // aBoxW x aBoxH box; every build makes new tabs, so several rows may name one counter.
    static rt::Value Counter(int aDigits, const rt::Value& aTab, double aBoxW, double aBoxH);
};
