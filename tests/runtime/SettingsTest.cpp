// Where the user's settings file is looked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/Settings.h"
#include "support/EnvVar.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;
using testing_support::EnvVar;

namespace {
// Every root gets the same layout, so only the probe text tells which file was read.
void write_settings(const fs::path& config_home, const std::string& probe) {
    fs::create_directories(config_home / "Quorvane2");
    std::ofstream(config_home / "Quorvane2/settings.json") << "{\"probe\": \"" << probe << "\"}";
}
}  // namespace

TEST(Settings, ARelativeConfigHomeIsIgnored) {
    testing_support::TempStorage dir;
    fs::path home = fs::path(dir.path) / "home";
    write_settings(home / ".config", "from home");
    write_settings(fs::path(dir.path) / "rel", "from the relative directory");
    write_settings(fs::path(dir.path) / "abs", "from the absolute directory");
    fs::path cwd = fs::current_path();
    // From here "rel" names a directory that really holds a settings file. The first two cases
    // therefore show that a relative value is rejected, not merely that nothing was found there.
    fs::current_path(dir.path);
    struct Case {
        std::optional<std::string> config_home;
        const char* want;
    } cases[] = {{"rel", "from home"},
                 {"./rel", "from home"},
                 {dir.path + "/abs", "from the absolute directory"},
                 {std::nullopt, "from home"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config_home.value_or("(unset)"));
        EnvVar h("HOME", home.string()), xdg("XDG_CONFIG_HOME", c.config_home), env("QUORVANE2_PROBE", std::nullopt);
        // The clear comes after the variables change and before the lookup, so a case cannot be
        // answered with settings read for the one before.
        rt::settings::clear();
        EXPECT_EQ(rt::settings::get("probe", "none"), c.want);
    }
    // The working directory belongs to the whole process, so it is put back for later tests.
    fs::current_path(cwd);
    rt::settings::clear();
}
