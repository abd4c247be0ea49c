/*
 * Finds the directory that holds the program's assets and turns relative paths into paths under
 * it. The directory is looked up once, on first use, and kept in one string that the setter and
 * the reset callback overwrite.
 */
#include "runtime/Package.h"

#include <filesystem>
#include <system_error>

#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace rt {

namespace {
std::string beside_the_program() {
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
}

std::string& dir_ref() {
    static std::string dir = beside_the_program();
    return dir;
}

// Searches afresh, so a directory given to set_package_dir is dropped.
const OnReset kReset([] { dir_ref() = beside_the_program(); });
}  // namespace

const std::string& package_dir() { return dir_ref(); }

void set_package_dir(const std::string& dir) {
    // Drops one trailing slash ("a/b/" becomes "a/b"), but "/" stays whole.
    dir_ref() = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

bool package_relative(const std::string& path) {
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return false;
    // Compares whole components: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

std::string package_path(const std::string& relative) {
    if (!package_relative(relative)) {
        trace("Package: refused path \"" + relative + "\"");
        return std::string();
    }
    const std::string& dir = package_dir();
    return dir.empty() ? std::string() : (fs::path(dir) / relative).string();
}

}  // namespace rt
