#pragma once
#include "UI_EN.h"
#include "runtime/Value.h"

// The Russian layout set: the English tables with Russian codes and none of the three
// info-panel links, the connecting line in one colour, and the wider buttons and smaller
// texts of Russian. Evaluated once, at the first selection of Russian; the default set takes
// its layout.
class UI_RU {
public:
    UI_RU() = delete;
    static UI_EN::Changes Layout();
    static rt::Value Evaluate();
};
