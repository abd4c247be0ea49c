#include "runtime/Package.h"

#include <filesystem>
#include <system_error>

#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace rt {

const std::string& package_dir() {
    static const std::string dir = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            fs::path d = exe.parent_path();
            for (int up = 0; up < 3 && !d.empty(); ++up, d = d.parent_path()) {
                fs::path p = d / "package";
                if (fs::is_directory(p, ec)) return p.string();
            }
        }
        trace("Package: no package directory beside the program");
        return std::string();
    }();
    return dir;
}

std::string package_path(const std::string& relative) {
    fs::path rel(relative);
    bool bad = relative.empty() || rel.is_absolute();
    for (const auto& part : rel) bad = bad || part == "..";
    if (bad) {
        trace("Package: refused path \"" + relative + "\"");
        return std::string();
    }
    const std::string& dir = package_dir();
    return dir.empty() ? std::string() : (fs::path(dir) / rel).string();
}

}  // namespace rt
