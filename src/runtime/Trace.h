#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Writes one trace line to standard error (and to the sink, when one is set). Control and
// bidi characters are written as escapes, so no text inside can break or reorder the line.
void trace(const std::string& line);
// Tests capture trace lines here; pass nullptr to restore plain stderr.
void set_trace_sink(std::function<void(const std::string&)> sink);
// Outside text (a name, a link) for a trace line: at most max code points, cut on a
// character boundary, "…" marking the cut.
std::string trace_text(std::string_view text, size_t max = 80);

}  // namespace rt
