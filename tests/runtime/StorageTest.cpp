// The application storage directory: where it lies, that writes stay inside it and never
// follow a planted link, and what a killed write leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/Storage.h"
#include "runtime/Trace.h"
#include "support/EnvVar.h"
#include "support/TempStorage.h"
#include "support/TraceLines.h"

namespace fs = std::filesystem;
using testing_support::EnvVar;
using testing_support::TempStorage;

using testing_support::TraceLines;

namespace {

// Binary mode keeps the bytes as stored, so comparisons see exactly what was written.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

rt::Bytes bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A directory beside the storage directory, standing for the rest of the disk.
struct Outside {
    // Members are built in the order they are declared, and outside takes its name from
    // storage.path, so storage has to come first.
    TempStorage storage;
    fs::path outside = fs::path(storage.path + "-outside");
    Outside() { fs::create_directories(outside); }
    ~Outside() { fs::remove_all(outside); }
};

}  // namespace

TEST(Storage, APlantedLinkAtTheTemporaryNameIsNotFollowed) {
    Outside t;
    fs::path victim = t.outside / "victim";
    spit(victim, "outside file");
    std::string save = t.storage.file("save");
    // The link sits at the fixed name "save.tmp" and points out of storage. A write that opened
    // that name would overwrite the victim through it.
    fs::create_symlink(victim, save + ".tmp");
    std::string error;
    ASSERT_TRUE(rt::storage::write_atomic(save, bytes("new save"), &error)) << error;
    EXPECT_EQ(slurp(victim), "outside file");
    EXPECT_EQ(slurp(save), "new save");
    // The link is neither followed nor replaced: the write went through another temporary name.
    EXPECT_TRUE(fs::is_symlink(save + ".tmp"));
}

TEST(Storage, TwoCopiesWritingOneFileDoNotShareATemporaryFile) {
    TempStorage storage;
    std::string save = storage.file("save");
    // What another running copy is writing under the old fixed name, and under the new
    // kind of name.
    std::string other_fixed = save + ".tmp";
    // This copies the pattern of a real temporary name: target, ".tmp-", process id, "-" and six
    // characters. It even carries this process's own id, so the id alone cannot be what keeps two
    // writes apart.
    std::string other_unique = save + ".tmp-" + std::to_string(getpid()) + "-Ab12Cd";
    spit(other_fixed, "the other copy's half-written save");
    spit(other_unique, "the other copy's half-written save");
    ASSERT_TRUE(rt::storage::write_atomic(save, bytes("mine")));
    EXPECT_EQ(slurp(save), "mine");
    EXPECT_EQ(slurp(other_fixed), "the other copy's half-written save");
    EXPECT_EQ(slurp(other_unique), "the other copy's half-written save");
    // Nothing of the write itself is left beside the file.
    EXPECT_EQ(rt::storage::list(storage.path),
              (std::vector<std::string>{"save", "save.tmp", fs::path(other_unique).filename().string()}));
}

// Whether a leftover may go is decided by the process id in its name. A file whose writer is gone
// is removed, one whose writer still runs is kept, and names that do not fit the pattern are left
// alone.
TEST(Storage, TemporaryFilesOfAKilledWriteAreRemovedAtTheNextStart) {
    TempStorage storage;
    fs::create_directories(storage.file("#SharedObjects"));
    // Beyond the largest process id Linux hands out: a copy that no longer runs.
    const std::string dead = ".tmp-4999999-Qx81zP";
    // The test's own id is certain to belong to a running process, so these files count as writes
    // still in progress.
    const std::string alive = ".tmp-" + std::to_string(getpid()) + "-Qx81zP";
    // One target lies at the top and one in a subdirectory, so the sweep has to go below the
    // storage directory as well.
    for (const char* f : {"save", "#SharedObjects/a.sol"}) {
        spit(storage.file(f + dead), "killed");
        spit(storage.file(f + alive), "in progress");
    }
    spit(storage.file("notes.tmp"), "a file of its own");
    // This has the ".tmp-" part, but "x" is no process id, so it is the user's file and not a
    // leftover.
    spit(storage.file("save.tmp-x-y"), "a file of its own");
    rt::storage::set_dir(storage.path);  // the next start
    // Asking for the directory completes the start; the leftovers must be gone by the time this
    // returns.
    rt::storage::dir();
    EXPECT_FALSE(fs::exists(storage.file("save" + dead)));
    EXPECT_FALSE(fs::exists(storage.file("#SharedObjects/a.sol" + dead)));
    EXPECT_TRUE(fs::exists(storage.file("save" + alive)));
    EXPECT_TRUE(fs::exists(storage.file("#SharedObjects/a.sol" + alive)));
    EXPECT_TRUE(fs::exists(storage.file("notes.tmp")));
    EXPECT_TRUE(fs::exists(storage.file("save.tmp-x-y")));
}

// A name is judged by where it really ends up after links are followed, not by how it is spelled.
// A link that stays inside storage, such as alias to real, is therefore allowed.
TEST(Storage, PathsWhoseRealLocationLeavesStorageAreRefused) {
    Outside t;
    spit(t.outside / "secret", "outside");
    fs::create_directories(t.storage.file("real"));
    fs::create_directory_symlink(t.outside, t.storage.file("out"));
    fs::create_symlink(t.outside / "secret", t.storage.file("link"));
    fs::create_directory_symlink(t.storage.file("real"), t.storage.file("alias"));
    // "out/new/dir/f" has parts that do not exist yet. It is still refused, because the part that
    // does exist, out, leads outside. "new/dir/f" is just as new but stays inside, so it is
    // accepted.
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {{"out/save", false},  {"out", false},      {"link", false},     {"out/new/dir/f", false},
                 {"alias/save", true}, {"real/save", true}, {"new/dir/f", true}, {"#SharedObjects/a.sol", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceLines trace;
        std::string path = rt::storage::resolve(c.name);
        EXPECT_EQ(!path.empty(), c.inside);
        // A refusal leaves exactly one trace line, and an accepted name leaves none.
        EXPECT_EQ(trace.lines.size(), c.inside ? 0u : 1u);
    }
    EXPECT_EQ(slurp(t.outside / "secret"), "outside");
    EXPECT_EQ(fs::directory_iterator(t.outside)->path().filename(), "secret");
}

TEST(Storage, TheDirectoryFollowsTheXdgRuleAndNeedsAUsableHome) {
    TempStorage home;
    struct Case {
        const char* what;
        // nullopt stands for a variable that is not set, "" for one that is set but empty. For
        // XDG_DATA_HOME both fall back to HOME, as a relative value does; for HOME both mean there
        // is no directory at all.
        std::optional<std::string> xdg, home;
        std::string want;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "/data/x", home.path, "/data/x/Quorvane2"},
        {"relative XDG_DATA_HOME", "rel/data", home.path, home.path + "/.local/share/Quorvane2"},
        {"empty XDG_DATA_HOME", "", home.path, home.path + "/.local/share/Quorvane2"},
        {"no XDG_DATA_HOME", std::nullopt, home.path, home.path + "/.local/share/Quorvane2"},
        {"no HOME", std::nullopt, std::nullopt, ""},
        {"empty HOME", std::nullopt, "", ""},
        {"relative HOME", std::nullopt, "home/me", ""},
        {"HOME that does not exist", std::nullopt, home.path + "/gone", ""},
        {"no HOME but an absolute XDG_DATA_HOME", "/data/x", std::nullopt, "/data/x/Quorvane2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvVar xdg("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(rt::storage::default_dir(), c.want);
    }
}

// The storage directory is created two levels deep, and the parent that had to be made along the
// way must be as private as the directory itself.
TEST(Storage, TheDirectoryIsMadePrivateToTheUser) {
    TempStorage base;
    std::string made = base.path + "/share/Quorvane2";
    rt::storage::set_dir(made);
    ASSERT_EQ(rt::storage::dir(), made);
    for (const std::string& d : {made, base.path + "/share"}) {
        struct stat st {};
        ASSERT_EQ(stat(d.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
    ASSERT_TRUE(rt::storage::write_atomic(rt::storage::resolve("sub/file"), bytes("x")));
    struct stat st {};
    ASSERT_EQ(stat(rt::storage::resolve("sub/file").c_str(), &st), 0);
    // Only the group and other bits are checked here: 0600 and 0700 would both pass, 0640 would
    // not.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    ASSERT_EQ(stat(rt::storage::resolve("sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Storage, WithoutADirectoryNothingIsSavedAndOneLineSaysSo) {
    TempStorage storage;
    TraceLines trace;
    // An empty path stands for having no storage directory.
    rt::storage::set_dir("");
    EXPECT_EQ(rt::storage::resolve("save"), "");
    EXPECT_EQ(rt::storage::resolve("#SharedObjects/a.sol"), "");
    EXPECT_FALSE(rt::storage::available());
    // Two refused names and one availability query share a single line, so a program that keeps
    // trying to save does not flood the trace.
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "[Storage] no usable home directory: nothing is saved");
    // The state is not final: setting a usable directory makes storage available again.
    rt::storage::set_dir(storage.path);
    EXPECT_TRUE(rt::storage::available());
}
