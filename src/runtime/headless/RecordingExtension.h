#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Extension.h"

namespace rt {

// A stand-in extension that records every call, answers from a table of results (absent
// for anything else) and lets its owner send status events.
class RecordingExtension : public Extension {
public:
    struct Call {
        std::string function;
        List args;
    };
    std::vector<Call> calls;
    std::map<std::string, Value> results;
    bool trace_calls = false;

    // Registers a fresh instance under the id and returns it.
    static std::shared_ptr<RecordingExtension> install(const std::string& id);

    Value call(ExtensionContext& ctx, const std::string& fn, const List& args) override;
    // Sends a status event to the last context that called.
    void send(const std::string& code, const std::string& level = "");
    size_t count(const std::string& fn) const;

private:
    std::weak_ptr<ExtensionContext> ctx_;
};

}  // namespace rt
