/*
 * Joins HOME and the fallback folder with exactly one slash, so "/home/u" and "/home/u/" with
 * ".config" both give "/home/u/.config"; a missing or unreadable home gives "".
 */
#include "runtime/Places.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rt {

std::string user_base_dir(const char* var, const char* under_home) {
    const char* xdg = std::getenv(var);
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (!home || home[0] != '/' || !std::filesystem::is_directory(home, ec)) return {};
    std::string base = home;
    if (base.back() != '/') base += '/';
    return base + under_home;
}

}  // namespace rt
