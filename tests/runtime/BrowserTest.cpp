// Links handed to the desktop: which are opened, and what the opener is given.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/Browser.h"
#include "runtime/Trace.h"
#include "support/EnvVar.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;
using testing_support::EnvVar;

// Each URL is judged twice: by what open_url returns, and by whether the recording opener was
// called exactly once or not at all. The recorder stands in for the desktop, so accepted links
// launch nothing.
TEST(Browser, MailAndStoreLinksAreChecked) {
    std::vector<std::string> opened;
    rt::set_url_opener([&](const std::string& u) { opened.push_back(u); });
    rt::set_trace_sink([](const std::string&) {});
    struct Case {
        const char* url;
        bool open;
    } cases[] = {
        {"https://example.org/game?a=1#top", true},
        {"mailto:?subject=Find%2040%20%26%20win&body=Play%3A%20http%3A%2F%2Fx.y%2F", true},
        {"mailto:ann@example.org", true},
        {"mailto:ann.lee+games@mail.example-host.org,bob@example.org?subject=Hi&cc=eve%40example.org", true},
        {"MAILTO:ann@example.org", true},
        {"market://details?id=com.brenmoor.quorvane2", true},
        {"market://details?id=p", true},
        {"mailto:?subject=a b", false},
        {"mailto:?subject=<b>", false},
        {"mailto:?subject=%zz", false},
        {"mailto:?subject=%4", false},
        {"mailto:?attach=%2Fetc%2Fpasswd", false},
        {"mailto:?subject", false},
        {"mailto:not-an-address", false},
        {"mailto:a@b@example.org", false},
        {"mailto:@example.org", false},
        {"mailto:ann@", false},
        {"mailto:ann@exa mple.org", false},
        {"mailto:ann@example..org", false},
        {"market://details?id=", false},
        {"market://details?id=1pkg", false},
        {"market://details?id=com..x", false},
        {"market://details?id=com.x;reboot", false},
        {"market://details?id=com.x&url=http://evil", false},
        {"market://search?q=x", false},
        {"market:anything", false},
        {"https://example.org/\xE2\x80\xAE"
         "gpj.exe",
         false},  // right-to-left override
        {"https://example.org/a\xE2\x81\xA6"
         "b",
         false},  // left-to-right isolate
        {"https://example.org/a\xE2\x80\x8F"
         "b",
         false},  // right-to-left mark
        {"https://example.org/a\xD8\x9C"
         "b",
         false},                                  // Arabic letter mark
        {"https://example.org/\xC2\x85", false},  // a C1 control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so that the size below counts calls for this URL alone.
        opened.clear();
        EXPECT_EQ(rt::open_url(c.url), c.open);
        EXPECT_EQ(opened.size(), c.open ? 1u : 0u);
    }
    rt::set_trace_sink(nullptr);
    // The opener holds a reference to the local vector, so it has to be taken out before the test
    // returns; a later open_url would otherwise write to a dead object.
    rt::set_url_opener(nullptr);
}

// A fake xdg-open placed first on PATH records the environment and arguments it was started with,
// and the test reads them back from its files.
TEST(Browser, TheOpenerGetsAnEnvironmentWithoutTheProgramsSettings) {
    testing_support::TempStorage dir;
    fs::path bin = fs::path(dir.path) / "bin";
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        // The environment goes to env.part and is renamed only after args is written. Once env
        // exists, both files are therefore complete and the polling loop cannot read half of one.
        script
            << "#!/bin/sh\nenv > \"$(dirname \"$0\")/env.part\"\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
               "mv \"$(dirname \"$0\")/env.part\" \"$(dirname \"$0\")/env\"\n";
    }
    // The stream's scope has ended, so the script is flushed and closed before it is made
    // executable and run.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The old PATH stays behind the new directory because the script itself needs env, dirname and
    // mv.
    EnvVar path("PATH", bin.string() + ":" + std::getenv("PATH"));
    EnvVar secret("QUORVANE2_SCORE_SECRET", "s3cret-value");
    EnvVar host("QUORVANE2_SCORE_SERVER_HOST", "scores.example");
    // A control: it must survive, which shows that the settings are filtered out and the
    // environment is not simply emptied.
    EnvVar kept("QV_TEST_KEPT", "kept-value");
    rt::set_url_opener(nullptr);
    ASSERT_TRUE(rt::open_url("https://example.org/game"));
    // The launched script runs on its own, so its file is polled for, at most 500 times 10 ms, or
    // about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(bin / "env"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(bin / "env");
    std::string env{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty string would pass both "not found" checks below without proving anything.
    ASSERT_FALSE(env.empty());
    EXPECT_EQ(env.find("QUORVANE2_"), std::string::npos);
    // Looks for the value as well, which would catch the secret passed on under another name.
    EXPECT_EQ(env.find("s3cret"), std::string::npos);
    EXPECT_NE(env.find("QV_TEST_KEPT=kept-value"), std::string::npos);
    std::ifstream args(bin / "args");
    std::string arg;
    std::getline(args, arg);
    EXPECT_EQ(arg, "https://example.org/game");
}
