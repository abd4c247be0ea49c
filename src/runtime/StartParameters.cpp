/*
 * Keeps one process-wide map of launch parameters, which the setter replaces whole and the reset
 * hook empties. The command-line parser only returns a map, so its caller must pass the result to
 * the setter.
 */
#include "runtime/StartParameters.h"

#include <string_view>

#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace rt {

namespace {
StartParameters& parameters_ref() {
    static StartParameters p;
    return p;
}
const OnReset kReset([] { parameters_ref().clear(); });
}  // namespace

const StartParameters& start_parameters() { return parameters_ref(); }

void set_start_parameters(StartParameters parameters) { parameters_ref() = std::move(parameters); }

StartParameters parse_start_arguments(int argc, const char* const* argv) {
    StartParameters out;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        size_t eq = arg.find('=');
        // eq == 2 is "--=x", an empty name. "--a=b=c" gives a the text "b=c".
        if (arg.substr(0, 2) != "--" || eq == std::string_view::npos || eq == 2) {
            trace("Start parameters: ignored argument \"" + std::string(arg) + "\" (expected --name=value)");
            continue;
        }
        out[std::string(arg.substr(2, eq - 2))] = std::string(arg.substr(eq + 1));
    }
    return out;
}

}  // namespace rt
