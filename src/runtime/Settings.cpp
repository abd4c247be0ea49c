/*
 * Looks a setting up layer by layer, from values held in memory down to the caller's fallback.
 * State lives in two function-local statics: the overrides, and one merged map of both JSON files,
 * built by the first lookup that neither an override nor the environment answers. Edits to the
 * files therefore go unseen until clear() drops that map, which the registered reset hook also
 * does.
 */
#include "runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "runtime/Package.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace rt::settings {

namespace {
std::map<std::string, std::string>& overrides() {
    static std::map<std::string, std::string> o;
    return o;
}

std::map<std::string, std::string> read_file(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    if (!in) return out;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        trace("[Settings] " + path + " is not a JSON object; ignored");
        return out;
    }
    // Scalars become text, so the number 8080 reads as "8080"; fractions, nulls, arrays and
    // objects are skipped, leaving a lower layer's value in force.
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            out[k] = v.get<std::string>();
        else if (v.is_number_integer())
            out[k] = std::to_string(v.get<long long>());
        else if (v.is_boolean())
            out[k] = v.get<bool>() ? "true" : "false";
    }
    return out;
}

// Empty means not read yet; an empty map inside means read with nothing found, and is not read
// again.
std::optional<std::map<std::string, std::string>>& files() {
    static std::optional<std::map<std::string, std::string>> f;
    return f;
}

const std::map<std::string, std::string>& merged() {
    if (!files()) {
        std::map<std::string, std::string> m;
        if (!package_dir().empty()) m = read_file(package_dir() + "/settings.json");
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        std::string user = xdg && *xdg ? std::string(xdg) : home && *home ? std::string(home) + "/.config" : "";
        if (!user.empty())
            for (auto& [k, v] : read_file(user + "/Quorvane2/settings.json")) m[k] = v;
        files() = std::move(m);
    }
    return *files();
}
}  // namespace

std::string get(const std::string& name, const std::string& fallback) {
    if (auto it = overrides().find(name); it != overrides().end()) return it->second;
    std::string env = "QUORVANE2_" + name;
    // Only the variable's name is upper-cased; overrides and file keys must match name exactly.
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    if (const char* v = std::getenv(env.c_str())) return v;
    const auto& m = merged();
    if (auto it = m.find(name); it != m.end()) return it->second;
    return fallback;
}

void set(const std::string& name, const std::string& value) { overrides()[name] = value; }

void clear() {
    overrides().clear();
    files().reset();
}

namespace {
const OnReset kReset([] { clear(); });
}

}  // namespace rt::settings
