#pragma once
// The trace lines written while the object lives.
#include <string>
#include <vector>

#include "runtime/Trace.h"

namespace testing_support {

struct TraceLines {
    std::vector<std::string> lines;
    TraceLines() {
        rt::set_trace_sink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceLines() { rt::set_trace_sink(nullptr); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;
};

}  // namespace testing_support
