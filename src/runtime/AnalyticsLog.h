#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Extension.h"

namespace rt {

// The desktop stand-in of the analytics extension: records session starts and stops and
// every event with its parameters, in memory (the latest kMaxEntries) and, when a file is
// given, as JSON lines. The file is rotated before it would pass kMaxFileBytes: the full one
// becomes "<file>.1", replacing the older copy. The application key is taken but never
// recorded or written.
class AnalyticsLog : public Extension {
public:
    static inline const std::string ID = "com.flurry.analytics";
    static constexpr size_t kMaxEntries = 1000;
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;
    struct Entry {
        std::string kind;  // "start", "stop" or "event"
        std::string name;
        std::map<std::string, std::string> params;
    };
    std::deque<Entry> entries;
    bool has_key = false;

    // Registers a fresh instance under the analytics id; `file` empty keeps it in memory.
    static std::shared_ptr<AnalyticsLog> install(const std::string& file = "");
    static void uninstall();

    Value call(ExtensionContext& ctx, const std::string& fn, const List& args) override;

private:
    void Append(const Entry& e);
    std::string file_;
};

}  // namespace rt
