#pragma once
#include "UI_EN.h"
#include "runtime/Value.h"

// The French layout set: the English tables with French links and codes, the store page
// without the redirect, the connecting line in one colour, "continue" on the pause banner,
// and wider buttons. Evaluated once, at the first selection of French.
class UI_FR {
public:
    UI_FR() = delete;
    static UI_EN::Changes Layout();
    static rt::Value Evaluate();
};
