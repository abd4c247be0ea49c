/*
 * Records extension calls and answers them from a prepared table. The caller of install holds the
 * same object that the factory hands out, so it can fill results and read calls directly.
 */
#include "runtime/headless/RecordingExtension.h"

#include <algorithm>

#include "runtime/Trace.h"

namespace rt {

std::shared_ptr<RecordingExtension> RecordingExtension::install(const std::string& id) {
    auto ext = std::make_shared<RecordingExtension>();
    ExtensionContext::register_extension(id, [ext](const std::string&) { return ext; });
    return ext;
}

Value RecordingExtension::call(ExtensionContext& ctx, const std::string& fn, const List& args) {
    // Copying args copies its Values, but nested lists and records stay shared, so later changes
    // to them show here.
    calls.push_back({fn, args});
    // Held weakly, so once the context is gone send does nothing.
    ctx_ = ctx.shared_from_this();
    if (trace_calls) trace("[" + ctx.id() + "] " + fn);
    auto it = results.find(fn);
    return it == results.end() ? Value() : it->second;
}

void RecordingExtension::send(const std::string& code, const std::string& level) {
    if (auto c = ctx_.lock()) c->post_status(code, level);
}

size_t RecordingExtension::count(const std::string& fn) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.function == fn; }));
}

}  // namespace rt
