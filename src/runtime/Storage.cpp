#include "runtime/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace rt::storage {

namespace {
std::string& dir_ref() {
    static std::string d = [] {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        std::string base;
        if (xdg && *xdg && xdg[0] == '/') {
            base = xdg;
        } else {
            const char* home = std::getenv("HOME");
            base = std::string(home && *home ? home : "/tmp") + "/.local/share";
        }
        return base + "/Quorvane2";
    }();
    return d;
}
}  // namespace

const std::string& dir() {
    static bool made = false;
    if (!made) {
        std::error_code ec;
        fs::create_directories(dir_ref(), ec);
        made = true;
    }
    return dir_ref();
}

void set_dir(const std::string& path) {
    dir_ref() = path;
    std::error_code ec;
    fs::create_directories(path, ec);
}

std::string resolve(const std::string& name) {
    fs::path rel(name);
    bool bad = name.empty() || rel.is_absolute() || name.find('\0') != std::string::npos;
    for (const auto& part : rel) bad = bad || part == "..";
    if (bad) {
        trace("[Storage] refused file name \"" + name + "\"");
        return {};
    }
    return (fs::path(dir()) / rel).string();
}

bool make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

bool write_atomic(const std::string& path, const Bytes& data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    fs::path target(path);
    if (target.has_parent_path() && !make_dirs(target.parent_path().string()))
        return fail("cannot make directory " + target.parent_path().string());
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(why);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    return true;
}

std::optional<Bytes> read(const std::string& path, std::string* error) {
    if (error) error->clear();
    auto fail = [&](const std::string& why) -> std::optional<Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) return fail(ec.message());
    if (st.type() == fs::file_type::directory) return fail("a directory stands in its place");
    if (st.type() != fs::file_type::regular) return fail("not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "read error";
        return std::nullopt;
    }
    return out;
}

std::string keep_aside(const std::string& path) {
    std::string base = path + ".damaged-" + std::to_string(wall_clock_ms());
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
        if (n > 100) return {};
        aside = base + "-" + std::to_string(n);
    }
    return rename(path, aside) ? aside : std::string();
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool remove(const std::string& path) {
    std::error_code ec;
    return fs::remove_all(path, ec) > 0 && !ec;
}

bool rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

std::vector<std::string> list(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rt::storage
