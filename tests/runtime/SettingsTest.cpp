// Where the user's settings file is looked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Settings.h"
#include "runtime/Trace.h"
#include "support/EnvVar.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;
using testing_support::EnvVar;

namespace {
// The probe text names the place the file lies in, so the value read back tells which directory
// was used.
void write_settings(const fs::path& config_home, const std::string& probe) {
    fs::create_directories(config_home / "Quorvane2");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads it.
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
    // Makes "rel" and "./rel" lead to a file that exists. From another directory those cases would
    // pass merely because nothing was found there.
    fs::current_path(dir.path);
    struct Case {
        // No value stands for a variable that is not set.
        std::optional<std::string> config_home;
        const char* want;
    } cases[] = {{"rel", "from home"},
                 {"./rel", "from home"},
                 {dir.path + "/abs", "from the absolute directory"},
                 {std::nullopt, "from home"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config_home.value_or("(unset)"));
        EnvVar h("HOME", home.string()), xdg("XDG_CONFIG_HOME", c.config_home), env("QUORVANE2_PROBE", std::nullopt);
        // Comes after the variables are set, so each case looks for its file anew instead of
        // answering with the values of the case before.
        rt::settings::clear();
        EXPECT_EQ(rt::settings::get("probe", "none"), c.want);
    }
    // Leaves the temporary directory before it goes away at the end of the test.
    fs::current_path(cwd);
    rt::settings::clear();
}

// A host setting is a host name or an IP address, with a port only where the address carries
// none of its own; anything else gives one trace line and the default.
TEST(Settings, HostSettingsAreCheckedBeforeUse) {
    using rt::settings::Port;
    struct Case {
        const char* value;
        // The expected answers with Port::none and with Port::allowed. A host accepted without a
        // port is accepted by both; "localhost:8080" is accepted by the second alone.
        bool plain, with_port;
    } cases[] = {
        {"scores.example", true, true},
        {"go-1.brenmoor.example", true, true},
        {"127.0.0.1", true, true},
        {"[::1]", true, true},
        {"[2001:db8::8:800:200c:417a]", true, true},
        {"localhost:8080", false, true},
        {"[::1]:443", false, true},
        {"localhost:0", false, false},
        {"localhost:65536", false, false},
        {"localhost:", false, false},
        {"localhost:80a", false, false},
        {"", false, false},
        {"scores.example\r\nX-Injected: 1", false, false},
        {"scores.example/path", false, false},
        {"user@scores.example", false, false},
        {"scores.example?q=1", false, false},
        {"scores example", false, false},
        {"[::1", false, false},
        {"[]", false, false},
        {"[::1]x", false, false},
        {"[fe80::1%eth0]", false, false},
        {"sc\xC3\xB6res.example", false, false},
    };
    // For ports the table goes to the edges: 0 and 65536 are refused, the latter being one above
    // the largest port, 65535. A port that is empty or has a letter in it fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::settings::valid_host(c.value, Port::none), c.plain);
        EXPECT_EQ(rt::settings::valid_host(c.value, Port::allowed), c.with_port);
    }
    // 253 characters is the longest a host name may be, so the pair tests both sides of the limit.
    EXPECT_FALSE(rt::settings::valid_host(std::string(254, 'a'), Port::none));
    EXPECT_TRUE(rt::settings::valid_host(std::string(253, 'a'), Port::none));

    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    // set takes the value as it is; the check is made when host reads it, which then gives the
    // default and one trace line.
    rt::settings::set("score_server_host", "evil.example\r\nHost: other");
    EXPECT_EQ(rt::settings::host("score_server_host", "localhost"), "localhost");
    rt::settings::set("studio_site_host", "studio.test:8443");
    EXPECT_EQ(rt::settings::host("studio_site_host", "www.tarnwick.example", Port::allowed), "studio.test:8443");
    // The same stored value is refused here because without the third argument no port is allowed.
    // This gives the second trace line; the call before it gives none.
    EXPECT_EQ(rt::settings::host("studio_site_host", "www.tarnwick.example"), "www.tarnwick.example");
    // Taken out before the assertion below, which may end the test early while the sink still
    // refers to the local list.
    rt::set_trace_sink(nullptr);
    // Has to stop the test on a wrong count, since the next lines index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("score_server_host"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("evil"), std::string::npos) << "the value stays out of the trace";
    rt::settings::clear();
}
