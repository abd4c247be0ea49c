#include "runtime/Package.h"

#include <climits>
#include <unistd.h>

namespace rt {

namespace {
std::string& dir_ref() {
    static std::string dir = [] {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string(".");
        std::string exe(buf, static_cast<size_t>(n));
        size_t slash = exe.rfind('/');
        return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    }();
    return dir;
}
}  // namespace

const std::string& package_dir() { return dir_ref(); }

void set_package_dir(const std::string& dir) { dir_ref() = dir; }

std::string package_path(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    const std::string& dir = package_dir();
    if (dir.empty()) return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

}  // namespace rt
