#include "runtime/Trace.h"

#include <cstdio>

namespace rt {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void trace(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

void set_trace_sink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace rt
