/*
 * Escapes each line once, then sends the same escaped text to standard error and to the optional
 * sink.
 */
#include "runtime/Trace.h"

#include <cstdio>

#include "runtime/Utf8.h"

namespace rt {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void trace(const std::string& line) {
    std::string safe = utf8::escape_controls(line);
    std::fprintf(stderr, "%s\n", safe.c_str());
    if (sink()) sink()(safe);
}

void set_trace_sink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

std::string trace_text(std::string_view text, size_t max) {
    std::string cut = utf8::substr(text, 0, max);
    // Fewer bytes than the input means something was cut; a text of exactly max code points gets
    // no mark.
    return cut.size() < text.size() ? cut + "…" : cut;
}

}  // namespace rt
