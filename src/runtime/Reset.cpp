/*
 * Keeps the reset functions in a function-local list, built on first use, so registrations made
 * during static initialisation find it ready whatever their order.
 */
#include "runtime/Reset.h"

#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace rt {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void on_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_all() {
    set_trace_sink(nullptr);
    for (const auto& reset : resets()) reset();
    Runtime::get().reset();
}

}  // namespace rt
