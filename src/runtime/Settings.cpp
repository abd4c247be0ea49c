/*
 * Looks a setting up by name through sources in falling priority and stops at the first that has
 * it, so an empty value found early still hides later ones. The two JSON files are merged into one
 * map on first need and cached until clear(), while the environment is consulted on each lookup
 * that no override answers. host() adds a syntax check on top of get().
 */
#include "runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "runtime/Package.h"
#include "runtime/Places.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace rt::settings {

namespace {
// Built on first call, so it can be used while other files' statics are still being initialized.
std::map<std::string, std::string>& overrides() {
    static std::map<std::string, std::string> o;
    return o;
}

std::map<std::string, std::string> read_file(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    if (!in) return out;
    // With exceptions off, malformed JSON comes back as a discarded value, which the next check
    // catches.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        trace("[Settings] " + path + " is not a JSON object; ignored");
        return out;
    }
    // Values are kept as text: 8080 becomes "8080" and true becomes "true". Fractions, nulls,
    // arrays and objects are dropped, so such a key counts as unset.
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

std::optional<std::map<std::string, std::string>>& files() {
    static std::optional<std::map<std::string, std::string>> f;
    return f;
}

const std::map<std::string, std::string>& merged() {
    if (!files()) {
        std::map<std::string, std::string> m;
        if (!package_dir().empty()) m = read_file(package_dir() + "/settings.json");
        std::string user = user_base_dir("XDG_CONFIG_HOME", ".config");
        if (!user.empty())
            for (auto& [k, v] : read_file(user + "/Quorvane2/settings.json")) m[k] = v;
        // Stored even when empty, so absent files are not tried again on every lookup.
        files() = std::move(m);
    }
    return *files();
}
}  // namespace

std::string get(const std::string& name, const std::string& fallback) {
    if (auto it = overrides().find(name); it != overrides().end()) return it->second;
    std::string env = "QUORVANE2_" + name;
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    if (const char* v = std::getenv(env.c_str())) return v;
    const auto& m = merged();
    if (auto it = m.find(name); it != m.end()) return it->second;
    return fallback;
}

bool valid_host(const std::string& value, Port with_port) {
    // strchr also matches the terminating null, hence the separate test for '\0'.
    auto is = [](const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; };
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string_view v = value, name;
    if (!v.empty() && v.front() == '[') {  // an IPv6 address
        size_t end = v.find(']');
        // "[::]" has its bracket at index 3 and is the shortest form let through; "[]" and "[:]"
        // fail.
        if (end == std::string_view::npos || end < 3) return false;
        for (char c : v.substr(1, end - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && !is(":.", c)) return false;
        v.remove_prefix(end + 1);
    } else {
        size_t end = v.find(':');
        name = v.substr(0, end);
        if (name.empty() || name.size() > 253) return false;
        for (char c : name)
            if (!alnum(c) && !is(".-", c)) return false;
        v.remove_prefix(name.size());
    }
    if (v.empty()) return true;
    // What remains is the port part: a colon and one to five digits, so the sum below cannot
    // overflow. ":65535" passes, ":65536" and ":0" do not.
    if (with_port == Port::none || v.front() != ':' || v.size() < 2 || v.size() > 6) return false;
    long port = 0;
    for (char c : v.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

// Overrides are checked like any other source, but the fallback is returned unchecked when the
// value fails.
std::string host(const std::string& name, const std::string& fallback, Port with_port) {
    std::string v = get(name, fallback);
    if (valid_host(v, with_port)) return v;
    // The value itself stays out of the trace: it may hold anything, line breaks included.
    trace("[Settings] " + name + " is no host name" + (with_port == Port::allowed ? " (with a port)" : "") +
          "; the default " + fallback + " is used");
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
