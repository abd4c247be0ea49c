#pragma once
#include "runtime/Value.h"

// Layout-descriptor factories of the engine's own interface objects, and the shared
// animator tables that layout tables and screens hand to the objects they build. Each
// factory reads its own items only (item 0 is not read, a tail is ignored) and sets no
// visibility.
class OInterface {
public:
    OInterface() = delete;

    // [f, layout table or null, animator table or null, x, y]: an OIObject placed with Pos.
    static rt::Value OIObjectMake(const rt::Value& aParams);
    // [f, child table, width, height, value animator record (optional), animator table
    // (optional)]: an OTab, not placed.
    static rt::Value OTabMake(const rt::Value& aParams);
    // [f, digit table, width, height, animator table (optional)]: an OCounter, not placed.
    static rt::Value OCounterMake(const rt::Value& aParams);
    // [f, w, h, font symbol, size, letter spacing, border, [hue, saturation, brightness],
    // text, max chars, x, y]: an OInputTextField, which places itself.
    static rt::Value OInputTextFieldMake(const rt::Value& aParams);

    // Show 0 to 1, hide to 0, activate to 1, deactivate to 0.2, one step each.
    static const rt::Value& iDefAnimators();
    // The same records in a table of its own.
    static const rt::Value& iDefSlowAnimators();
    // The list-box arrows: the four alpha slots in 6 steps, roll-over to 0.6 and back in 4,
    // press scale 1 to 0.8 and back in 4.
    static const rt::Value& iDefLBButtonAnimators();
};
