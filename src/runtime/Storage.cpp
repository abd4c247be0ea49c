/*
 * Turns relative names into paths under one storage directory, and reads, writes, moves and lists
 * files. The directory sits in one shared State and is prepared lazily: the first dir() at a start
 * or after set_dir() makes it and sweeps old temporaries, and available() and resolve() go through
 * dir(). The check that a name stays inside is made in resolve(); the file operations take the
 * path they are given.
 */
#include "runtime/Storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "runtime/Places.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace rt::storage {

namespace {
// An empty dir means no storage; ready says that the current dir has been prepared.
struct State {
    std::string dir = default_dir();
    bool ready = false;
};
State& state() {
    static State s;
    return s;
}

// Makes each missing directory of the path, private to the user.
bool make_private_dirs(const fs::path& path) {
    fs::path at;
    for (const auto& part : path) {
        at /= part;
        // EEXIST comes for a directory that is there, "/" included, but also for a file in its
        // place; the is_directory test at the end tells them apart.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// "<name>.tmp-<pid>-XXXXXX": the temporary file of a write by process <pid>.
constexpr std::string_view kTempMark = ".tmp-";

// The process id of a temporary file's writer, or 0 when the name is no temporary file's.
pid_t temp_writer(const std::string& name) {
    // The last mark counts, so a target whose own name holds ".tmp-" is still split at the part
    // the write added.
    size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return 0;
    std::string_view tail = std::string_view(name).substr(mark + kTempMark.size());
    size_t dash = tail.find('-');
    // At most nine digits keep pid within 32 bits, and the six characters are those mkostemp puts
    // for XXXXXX. "a.txt.tmp-4321-Ab12Cd" gives 4321.
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || tail.size() - dash - 1 != 6) return 0;
    pid_t pid = 0;
    for (char c : tail.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : tail.substr(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    return pid;
}

// Temporary files left by a write that was killed: their writer no longer runs.
void remove_stale_temporaries(const std::string& root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        pid_t pid = temp_writer(it->path().filename().string());
        // Signal 0 only asks whether the process exists. ESRCH means it does not; EPERM means it
        // runs under another user, so its file stays.
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

bool inside(const fs::path& path, const fs::path& root) {
    // Compares whole components, so /data/app2 is not inside /data/app, which a text prefix test
    // would accept. The root itself counts as inside.
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}
}  // namespace

std::string default_dir() {
    std::string base = user_base_dir("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base + "/Quorvane2";
}

const std::string& dir() {
    State& s = state();
    if (!s.ready) {
        // Set before the work, so the preparation and its trace line come once per set_dir(), even
        // if the directory cannot be made.
        s.ready = true;
        if (s.dir.empty()) {
            trace("[Storage] no usable home directory: nothing is saved");
        } else {
            make_private_dirs(s.dir);
            remove_stale_temporaries(s.dir);
        }
    }
    return s.dir;
}

bool available() { return !dir().empty(); }

void set_dir(const std::string& path) {
    state().dir = path;
    state().ready = false;
}

std::string resolve(const std::string& name) {
    fs::path rel(name);
    bool bad = name.empty() || rel.is_absolute() || name.find('\0') != std::string::npos;
    // Refuses "a/../b" although it stays inside; "a..b" is a single component and passes.
    for (const auto& part : rel) bad = bad || part == "..";
    if (bad) {
        trace("[Storage] refused file name \"" + trace_text(name) + "\"");
        return {};
    }
    const std::string& base = dir();
    if (base.empty()) return {};
    fs::path full = fs::path(base) / rel;
    // The real location, links followed as far as the path exists.
    std::error_code ec;
    // The base may itself be reached through a link, so both sides are compared in real form.
    // canonical() fails on a base that does not exist, which ends in a refusal.
    fs::path real_base = fs::canonical(base, ec);
    fs::path real = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (ec || !inside(real, real_base)) {
        trace("[Storage] refused file name \"" + trace_text(name) + "\": it leads outside the storage directory");
        return {};
    }
    return full.string();
}

bool make_dirs(const std::string& path) { return make_private_dirs(path); }

bool write_atomic(const std::string& path, const Bytes& data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    fs::path target(path);
    fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!make_dirs(parent.string())) return fail("cannot make directory " + parent.string());
    // A new file of this process alone: made exclusively, so a link in its place is never
    // followed and another running copy never shares it.
    std::string tmp = path + std::string(kTempMark) + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp writes the final name into tmp, which unlink and rename use below. The file lies
    // beside the target because a rename is atomic only within one file system.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // The reason is built from errno before this runs, as close and unlink may change errno.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    };
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(std::strerror(errno));
        }
        // write may take fewer bytes than asked; the loop goes on behind them.
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return abandon(std::strerror(errno));
    int closed = ::close(fd);
    // Marked closed even when close failed, so abandon does not close the number a second time.
    fd = -1;
    if (closed != 0) return abandon(std::strerror(errno));
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon(std::strerror(errno));
    // The rename itself reaches the disk with the directory.
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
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
    // Tested before ec, because a missing file may set ec as well.
    if (st.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) return fail(ec.message());
    if (st.type() == fs::file_type::directory) return fail("a directory stands in its place");
    // A pipe or device could block the read or never end.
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
    // symlink_status does not follow links, so a dangling link counts as taken too. After the
    // plain name come "-1" to "-100", then it gives up.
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
    // A missing path removes 0 entries and gives false. On an error the count is the largest value
    // of its type, hence the test of ec.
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
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rt::storage
