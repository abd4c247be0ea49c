#pragma once
#include <functional>
#include <string>

namespace rt {

// Writes one trace line to standard error (and to the sink, when one is set).
void trace(const std::string& line);
// Tests capture trace lines here; pass nullptr to restore plain stderr.
void set_trace_sink(std::function<void(const std::string&)> sink);

}  // namespace rt
