// One call puts the process-wide state of the runtime back; the order it runs in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Device.h"
#include "runtime/Extension.h"
#include "runtime/Library.h"
#include "runtime/Network.h"
#include "runtime/Package.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Sound.h"
#include "runtime/StartParameters.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/headless/RecordingExtension.h"
#include "runtime/headless/RecordingSound.h"

namespace {

// Takes the starting values after a first reset, changes each piece of state, resets again and
// compares. Values that depend on the machine are compared with those taken here and not with
// fixed ones.
TEST(ResetAll, PutsTheRuntimesStateBackAsTheProgramStartsWithIt) {
    rt::reset_all();  // the state a fresh process starts with, whatever earlier tests here changed
    std::string package = rt::package_dir();
    std::string os = rt::Device::get().os_name;
    std::string assets = rt::Library::get().root();

    rt::install_sound(std::make_shared<rt::RecordingSound>());
    rt::RecordingExtension::install("test.extension");
    rt::settings::set("serverUrl", "http://elsewhere");
    rt::set_start_parameters({{"lang", "de"}});
    rt::xml::set_ignore_whitespace(false);
    rt::set_package_dir("/nowhere");
    rt::Library::get().set_root("/nowhere/assets");
    rt::Device::get().os_name = "iPhone OS";
    rt::set_network_interfaces_provider([] { return std::vector<rt::NetworkInterface>{{"fake", true, {}}}; });
    rt::Runtime& r = rt::Runtime::get();
    int fired = 0;
    // The timer is due at once and the task is queued, but neither is run before the reset, so a
    // count above 0 at the end means that one of them survived.
    rt::TimerId timer = r.set_timeout(0, [&] { ++fired; });
    r.post([&] { ++fired; });
    // This pointer keeps the container alive after the stage lets go of it, so its parent can
    // still be asked for.
    auto kept = std::make_shared<rt::Container>();
    r.stage().add_child(kept);

    rt::reset_all();

    EXPECT_NE(dynamic_cast<rt::SilentSound*>(&rt::sound()), nullptr);
    EXPECT_EQ(rt::ExtensionContext::create("test.extension"), nullptr);
    // Tests that the written value is gone and not what replaces it, since a settings file of the
    // user may supply one.
    EXPECT_NE(rt::settings::get("serverUrl"), "http://elsewhere");
    EXPECT_TRUE(rt::start_parameters().empty());
    EXPECT_TRUE(rt::xml::ignore_whitespace());
    EXPECT_EQ(rt::package_dir(), package);
    EXPECT_EQ(rt::Library::get().root(), assets);
    EXPECT_EQ(rt::Device::get().os_name, os);
    // The real interfaces differ between machines and there may be none, so only the made-up name
    // is looked for.
    for (const auto& i : rt::network_interfaces()) EXPECT_NE(i.name, "fake");
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(r.stage().num_children(), 0u);
    EXPECT_FALSE(r.timer_active(timer));
    // Gives a leftover task or timer its chance to run before the count is read.
    r.run_tasks_and_timers();
    EXPECT_EQ(fired, 0);
    rt::reset_all();
}

// The trace sink goes first (it may point into a test that has ended), the main loop last
// (so whatever a reset queued is dropped as well).
TEST(ResetAll, DropsTheTraceSinkFirstAndClearsTheMainLoopLast) {
    // Static because the function given to on_reset stays registered after this test and captures
    // nothing. It reaches the current run's lines through this pointer.
    static std::vector<std::string>* seen = nullptr;
    // Keeps a repeated run of the test in one process from registering the function twice.
    static bool registered = false;
    std::vector<std::string> lines;
    seen = &lines;
    if (!registered) {
        rt::on_reset([] {
            // Resets made by other tests find no list here and leave the function without effect.
            if (!seen) return;
            rt::trace("traced during the reset");
            rt::Runtime::get().post([] { seen->push_back("task of a reset"); });
        });
        registered = true;
    }
    // The sink and the queued task write to the same list, so an empty list proves both halves:
    // the sink was gone before the trace, and the task was dropped after it was posted.
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    rt::reset_all();
    rt::Runtime::get().run_tasks_and_timers();
    EXPECT_TRUE(lines.empty());
    // The list ends with this test, so the pointer must not outlast it.
    seen = nullptr;
}

}  // namespace
