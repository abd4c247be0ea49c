#pragma once
#include "UI_EN.h"
#include "runtime/Value.h"

// The German layout set: the English tables with German links and codes, the connecting
// line in one colour, and the widths and text sizes that German texts need. Evaluated once,
// at the first selection of German.
class UI_DE {
public:
    UI_DE() = delete;
    // The set's record of changes against the English set.
    static UI_EN::Changes Layout();
    // Its public members by name, as UI::ReInit installs them.
    static rt::Value Evaluate();
};
