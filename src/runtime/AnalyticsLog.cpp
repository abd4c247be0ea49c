/*
 * Turns the analytics calls into entries, each added to a bounded queue in memory and, while a
 * file name is set, to that file as one JSON line. A call outside the four known names throws.
 */
#include "runtime/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "runtime/Runtime.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"

namespace rt {

// The factory captures the log and returns it for every context, so the caller's pointer sees what
// any context records, and the instance outlives that pointer until the id is unregistered.
std::shared_ptr<AnalyticsLog> AnalyticsLog::install(const std::string& file) {
    auto log = std::make_shared<AnalyticsLog>();
    log->file_ = file;
    ExtensionContext::register_extension(ID, [log](const std::string&) { return log; });
    return log;
}

void AnalyticsLog::uninstall() { ExtensionContext::unregister_extension(ID); }

Value AnalyticsLog::call(ExtensionContext&, const std::string& fn, const List& args) {
    if (fn == "setAPIKey") {
        has_key = !args.empty() && !args[0].as_text().empty();
        return {};
    }
    if (fn == "startSession" || fn == "stopSession") {
        Append({fn == "startSession" ? "start" : "stop", "", {}});
        return {};
    }
    if (fn == "logEvent") {
        Entry e{"event", args.empty() ? "" : args[0].as_text(), {}};
        if (args.size() > 1)
            if (auto r = args[1].as_record())
                for (auto& [k, v] : *r) e.params[k] = v.as_text();
        Append(e);
        return {};
    }
    throw std::runtime_error("analytics: unknown function " + fn);
}

// The entry joins the queue before any file work, so a failed rotation loses nothing in memory.
void AnalyticsLog::Append(const Entry& e) {
    entries.push_back(e);
    if (entries.size() > kMaxEntries) entries.pop_front();
    if (file_.empty()) return;
    nlohmann::json j = {{"time", wall_clock_ms()}, {"kind", e.kind}};
    if (!e.name.empty()) j["event"] = e.name;
    if (!e.params.empty()) j["params"] = e.params;
    // Parameters come from anywhere: bytes that are not UTF-8 become U+FFFD.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec and skips the rotation. With 1,048,500 bytes written, a line of 100
    // would pass 1,048,576 and rotates first; an empty file takes a line of any length.
    if (!ec && size > 0 && size + line.size() > kMaxFileBytes) {
        std::filesystem::rename(file_, file_ + ".1", ec);
        if (ec) {  // never past the cap: the log goes on in memory only
            trace("[Analytics] cannot rotate the log (" + ec.message() + "): events are no longer written");
            file_.clear();
            return;
        }
    }
    std::ofstream out(file_, std::ios::app);
    out << line;
}

}  // namespace rt
