#pragma once
#include <functional>

namespace rt {

// Puts every process-wide state back as the program starts with it: what the tests run
// before and after each case (tests/support/FreshState.h). The program never calls it.
//
// The rule: whoever keeps process-wide state (a singleton, a static member, a table at file
// scope) registers its reset next to that state, in the .cpp that owns it:
//
//     namespace {
//     const rt::OnReset kReset([] { OGlobal::Reset(); });
//     }
//
// A reset puts back its own state only and relies on no other: they run in no fixed order.
// reset_all() first drops the trace sink (a test's sink may point into a finished test),
// then runs every registered reset, and last clears the main loop (Runtime::reset: the
// stage, listeners, timers and tasks), so whatever a reset left queued is dropped too.
// Test programs link the layers whole, so no registration is left out by the linker.
void on_reset(std::function<void()> reset);
void reset_all();

// Registers a reset when the program starts (a constant at file scope).
struct OnReset {
    explicit OnReset(std::function<void()> reset) { on_reset(std::move(reset)); }
};

}  // namespace rt
