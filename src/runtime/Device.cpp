/*
 * Fills one process-wide device record on first use from uname and the locale variables. A reset
 * detects everything again, which discards overrides, while memory use is read afresh on each
 * call.
 */
#include "runtime/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/Reset.h"

namespace rt {

namespace {
std::string language_from_env() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        // Keeps the first entry of a list, then cuts region, encoding and modifier:
        // "de_DE.UTF-8:en" becomes "de_DE.UTF-8", then "de". "C.UTF-8" becomes "C" and is skipped.
        s = s.substr(0, s.find_first_of(":"));
        s = s.substr(0, s.find_first_of("_.@"));
        if (s.empty() || s == "C" || s == "POSIX") continue;
        return s;
    }
    return "en";
}

Device detected() {
    Device dev;
    utsname u{};
    if (uname(&u) == 0) dev.os_name = std::string(u.sysname) + " " + u.release;
    dev.manufacturer = "Debian";
    dev.language = language_from_env();
    dev.languages = {dev.language};
    return dev;
}
}  // namespace

Device& Device::get() {
    static Device d = detected();
    return d;
}

namespace {
const OnReset kReset([] { Device::get() = detected(); });
}

long Device::memory_in_use() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    // The second field counts resident pages, so 2500 pages of 4096 bytes give 10240000.
    return n == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace rt
