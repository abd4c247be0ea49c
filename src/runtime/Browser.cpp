#include "runtime/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/Reset.h"
#include "runtime/Trace.h"
#include "runtime/Utf8.h"

extern char** environ;

namespace rt {

namespace {
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o;
    return o;
}
const OnReset kReset([] { opener() = nullptr; });

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved characters and %XX escapes only.
bool percent_encoded(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            if (i + 2 >= s.size() || !is_hex(s[i + 1]) || !is_hex(s[i + 2])) return false;
            i += 2;
        } else if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') {
            return false;
        }
    }
    return true;
}

// Dot-separated labels of letters, digits and inner hyphens.
bool domain(std::string_view s) {
    if (s.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        std::string_view label = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool mail_address(std::string_view s) {
    size_t at = s.find('@');
    if (at == std::string_view::npos || at == 0 || s.find('@', at + 1) != std::string_view::npos) return false;
    for (unsigned char c : s.substr(0, at))
        if (!std::isalnum(c) && (!c || !std::strchr(".+-_", c))) return false;
    return domain(s.substr(at + 1));
}

// mailto: addresses separated by commas (or none), then fields of the mail, their values
// percent-encoded.
bool mail_link(std::string_view rest) {
    size_t q = rest.find('?');
    std::string_view to = rest.substr(0, q);
    for (size_t start = 0; !to.empty();) {
        size_t comma = to.find(',', start);
        if (!mail_address(to.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)))
            return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (q == std::string_view::npos) return !to.empty();
    std::string_view query = rest.substr(q + 1);
    for (size_t start = 0;;) {
        size_t amp = query.find('&', start);
        std::string_view field =
            query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        size_t eq = field.find('=');
        if (eq == std::string_view::npos) return false;
        std::string name(field.substr(0, eq));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name != "subject" && name != "body" && name != "to" && name != "cc" && name != "bcc") return false;
        if (!percent_encoded(field.substr(eq + 1))) return false;
        if (amp == std::string_view::npos) return true;
        start = amp + 1;
    }
}

// market://details?id= and a package id: dot-separated names of letters, digits and
// underscores, each beginning with a letter.
bool market_link(std::string_view rest) {
    constexpr std::string_view prefix = "//details?id=";
    if (rest.substr(0, prefix.size()) != prefix) return false;
    std::string_view id = rest.substr(prefix.size());
    if (id.empty()) return false;
    bool start = true;
    for (unsigned char c : id) {
        if (c == '.') {
            if (start) return false;
            start = true;
        } else if (start ? std::isalpha(c) : std::isalnum(c) || c == '_') {
            start = false;
        } else {
            return false;
        }
    }
    return !start;
}

bool allowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view rest = std::string_view(url).substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.substr(0, 2) == "//" && rest.size() > 2;
    if (scheme == "mailto") return mail_link(rest);
    if (scheme == "market") return market_link(rest);
    return false;
}

// No control character, and nothing that reorders how the link is shown.
bool clean(const std::string& url) {
    for (char32_t cp : utf8::decode(url))
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || utf8::is_bidi_control(cp)) return false;
    return true;
}

// The environment without the program's own settings (QUORVANE2_*, secrets among them).
std::vector<char*> opener_environment() {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUORVANE2_", 10) != 0) env.push_back(*e);
    env.push_back(nullptr);
    return env;
}
}  // namespace

bool open_url(const std::string& url) {
    if (!clean(url) || !allowed(url)) {
        // Without its query and fragment: a token there stays out of the log.
        trace("[Browser] refused link: " + trace_text(url.substr(0, url.find_first_of("?#"))));
        return false;
    }
    if (opener()) {
        opener()(url);
        return true;
    }
    // Reap earlier children that have ended (xdg-open returns quickly).
    static std::vector<pid_t> children;
    children.erase(
        std::remove_if(children.begin(), children.end(), [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
        children.end());
    pid_t pid;
    std::string arg = url;
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    std::vector<char*> env = opener_environment();
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, env.data()) != 0) {
        trace("[Browser] could not start xdg-open");
        return false;
    }
    children.push_back(pid);
    return true;
}

void set_url_opener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

std::string percent_encode(const std::string& text, const char* keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (c && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rt
