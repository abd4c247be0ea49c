#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/Value.h"

class ScreenHost;

// The only way a lower rank of the game reaches a higher one (the order is in
// docs/ARCHITECTURE.md): operations declared here and defined by the rank that owns them.
// Only the game's own classes use it.
namespace quorvane2_internal {

// What the hub takes from the ranks above it; defined by the shell (Quorvane2.cpp), which
// puts the program together.
struct StartAccess {
    // The first step of the hub's first use: the gel skin (GL), before anything renders.
    static void beforeHub();

    struct LayoutSet {
        std::string name;  // the class name that the configuration's ui attribute gives
        std::function<rt::Value()> evaluate;
        bool everySelection;  // evaluated again at every selection (the default set)
    };
    // The layout sets that are part of the program.
    static std::vector<LayoutSet> layoutSets();
};

// The running program as the screens see it when no host is installed; defined by the shell.
struct ScreenAccess {
    static ScreenHost& program();
};

}  // namespace quorvane2_internal
