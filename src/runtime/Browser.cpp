/*
 * Vets a link by its characters and scheme, then hands it to the installed opener or, without one,
 * to a spawned xdg-open. A separate helper percent-encodes text byte by byte.
 */
#include "runtime/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "runtime/Reset.h"
#include "runtime/Trace.h"

extern char** environ;

namespace rt {

namespace {
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o;
    return o;
}
const OnReset kReset([] { opener() = nullptr; });

bool allowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "http" || scheme == "https") return url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
    return scheme == "mailto" || scheme == "market";
}
}  // namespace

bool open_url(const std::string& url) {
    // Control characters, line breaks included, refuse the link whatever its scheme, and the
    // opener never sees it.
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (!clean || !allowed(url)) {
        trace("[Browser] refused link: " + std::string(url.substr(0, 80)));
        return false;
    }
    if (opener()) {
        opener()(url);
        return true;
    }
    // Reap earlier children that have ended (xdg-open returns quickly).
    static std::vector<pid_t> children;
    // A result of 0 means the child still runs and stays listed. A pid is dropped once reaped, or
    // when waitpid reports an error.
    children.erase(
        std::remove_if(children.begin(), children.end(), [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
        children.end());
    pid_t pid;
    // argv needs writable char pointers, so the link is copied. It travels as one argument,
    // whatever spaces or quotes it holds.
    std::string arg = url;
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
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
        // strchr also matches the terminating zero of keep, so without the test on c a zero byte
        // would pass unencoded.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (c && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: '/' is 0x2F, giving "%2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rt
