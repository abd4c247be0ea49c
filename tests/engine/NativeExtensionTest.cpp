/*
 * Tests the native alert, the front that games call for it, and the online check, with scripted
 * extensions in place of the system's own. A request is recorded in ext->shown, ext->answer plays
 * the user's button, and the result reaches the callbacks only when hb.frame runs the main loop.
 * The context, the registered extension and the device's system name are shared static state, so a
 * test sets them up before it creates an alert or asks for support.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ENGINE/INTERFACE/ONativeAlert.h"
#include "ENGINE/INTERFACE/ONativeAlertAndroid.h"
#include "com/brenmoor/extension/KivNetworkInfo.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/Device.h"
#include "runtime/Network.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "runtime/headless/ScriptedNativeAlert.h"
#include "support/FreshState.h"

namespace {
// Installs the scripted extension before any alert exists, since the context is made when the
// first NativeAlert is built. Under the Linux name an answer's index is passed on unchanged.
struct AlertTest : testing_support::FreshState {
    rt::HeadlessBackend hb;
    std::shared_ptr<rt::ScriptedNativeAlert> ext = rt::ScriptedNativeAlert::install();
    AlertTest() { rt::Device::get().os_name = "Linux 6.1"; }
};
}  // namespace

TEST_F(AlertTest, ShowsWithStoredTextsAndReportsTheIndexOnTheMainLoop) {
    NativeAlert alert;
    std::vector<std::string> closes;
    alert.onClose.add([&](const NativeAlertEvent& e) { closes.push_back(e.index); });
    alert.showAlert("Rate", "Do you like it?", "Later", "Rate now,No thanks", false, true);
    ASSERT_EQ(ext->shown.size(), 1u);
    EXPECT_EQ(ext->shown[0].other_labels, "Rate now,No thanks");
    EXPECT_FALSE(ext->shown[0].cancelable);
    // Index 0 is the close label and the other labels follow in their order, so 2 stands for "No
    // thanks".
    ext->answer(2);
    EXPECT_TRUE(closes.empty());  // not inside the call
    hb.frame();
    EXPECT_EQ(closes, (std::vector<std::string>{"2"}));

    alert.showAlert("", "", "", "");  // empty texts reuse the previous request's
    EXPECT_EQ(ext->shown[1].title, "Rate");
    EXPECT_EQ(ext->shown[1].message, "Do you like it?");
    EXPECT_EQ(ext->shown[1].close_label, "Later");
    // The request before this one was never answered. If each request added its own listener, the
    // single answer below would be reported twice.
    alert.showAlert("T", "M");  // a second request before the close: one listener only
    ext->answer(0);
    hb.frame();
    EXPECT_EQ(closes, (std::vector<std::string>{"2", "0"}));
}

TEST_F(AlertTest, WindowsCountsButtonsFromOneAndOtherStatusesAreTraced) {
    rt::Device::get().os_name = "Windows 10";
    NativeAlert alert;
    std::vector<std::string> closes, traces;
    rt::set_trace_sink([&](const std::string& l) { traces.push_back(l); });
    alert.onClose.add([&](const NativeAlertEvent& e) { closes.push_back(e.index); });
    alert.showAlert("t", "m");
    // The first button arrives as 1 on Windows and is reported as 0, so callers see the same index
    // on each system.
    ext->answer(1);
    hb.frame();
    EXPECT_EQ(closes, (std::vector<std::string>{"0"}));
    alert.showAlert("t", "m");
    // Posts a status past the scripted dialog. One that is not a known close must end in the trace
    // and leave onClose alone.
    NativeAlert::context->post_status("SOMETHING", "1");
    hb.frame();
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_FALSE(traces.empty());
    // The sink writes to a local vector by reference, so it is taken off before that vector goes
    // out of scope.
    rt::set_trace_sink(nullptr);
}

TEST_F(AlertTest, SupportNeedsTheExtensionAndASystemWithDialogs) {
    EXPECT_FALSE(NativeAlert::isSupported());  // no context yet
    NativeAlert a;
    EXPECT_TRUE(NativeAlert::isSupported());
    rt::Device::get().os_name = "Plan9";
    EXPECT_FALSE(NativeAlert::isSupported());
    // A supported name again, so the refusal that follows can only come from the lost extension.
    rt::Device::get().os_name = "Linux";
    // The context is shared by all alerts. Unless it is dropped, the next NativeAlert would go on
    // using it after the extension is uninstalled.
    NativeAlert::context.reset();
    rt::ScriptedNativeAlert::uninstall();
    NativeAlert b;  // the failure is traced; nothing shows and nothing closes
    EXPECT_FALSE(NativeAlert::isSupported());
    b.showAlert("t", "m");
}

TEST_F(AlertTest, FrontBackEnds) {
    bool called = false;
    // The plain back end shows nothing and drops the callback without calling it; the three frames
    // give a late call time to appear.
    ONativeAlert::init<ONativeAlert>();
    EXPECT_FALSE(ONativeAlert::isSupported());
    ONativeAlert::showAlertOK("t", "m", [&] { called = true; });
    hb.frames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(ext->shown.empty());

    ONativeAlert::init<ONativeAlertAndroid>();
    // Starting the back end twice must not double anything: the request below is shown once.
    ONativeAlert::init<ONativeAlertAndroid>();  // the second instance is in force
    EXPECT_TRUE(ONativeAlert::isSupported());
    ONativeAlert::showAlertOK("Share", "Failed", [&] { called = true; });
    ASSERT_EQ(ext->shown.size(), 1u);
    EXPECT_EQ(ext->shown[0].close_label, "OK");
    EXPECT_EQ(ext->shown[0].other_labels, "");
    ext->answer(0);
    hb.frame();
    EXPECT_TRUE(called);

    ONativeAlert::showAlertOK("No callback", "m");
    ext->answer(0);
    hb.frame();  // closes quietly
    EXPECT_EQ(ext->shown.size(), 2u);
}

// A request ends with its close or with its failure to show: either way the callback runs
// once, on the main loop, and nothing keeps the request afterwards.
TEST_F(AlertTest, FrontReleasesEveryRequestAndAnswersAFailedOneAsDismissed) {
    ONativeAlert::init<ONativeAlertAndroid>();
    std::vector<std::string> calls;
    // After request returns, the callback holds the only reference to the token. The weak pointer
    // therefore expires exactly when the front lets go of the callback, which is how a kept
    // request would be noticed.
    auto request = [&](const std::string& name, std::weak_ptr<int>& alive) {
        auto token = std::make_shared<int>(0);
        alive = token;
        ONativeAlert::showAlertOK(name, "m", [&calls, name, token] { calls.push_back(name); });
    };
    std::weak_ptr<int> failed, shown, no_context;
    ext->fail = true;
    request("failed", failed);
    // Even a failure to show is reported later, so a caller never gets its callback in the middle
    // of its own showAlertOK.
    EXPECT_TRUE(calls.empty());  // not inside the call
    hb.frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));
    hb.frame();
    EXPECT_TRUE(failed.expired());

    ext->fail = false;
    request("shown", shown);
    ext->answer(0);
    hb.frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "shown"}));  // the failed one took no close
    EXPECT_TRUE(shown.expired());

    // The third way to fail: no context can be made at all. The callback still runs, as if the
    // dialog had been dismissed.
    NativeAlert::context.reset();  // no extension at all
    rt::ScriptedNativeAlert::uninstall();
    request("no context", no_context);
    hb.frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "shown", "no context"}));
    EXPECT_TRUE(no_context.expired());
}

using NetworkInfo = testing_support::FreshState;

// An interface counts when it is active and not the loopback; an address alone is not enough, and
// an empty list means offline.
TEST_F(NetworkInfo, OnlineWhenAnyNonLoopbackInterfaceIsActive) {
    struct Case {
        std::vector<rt::NetworkInterface> list;
        bool online;
    } cases[] = {
        {{}, false},
        {{{"lo", false, {"127.0.0.1"}}}, false},             // loopback never counts
        {{{"lo", false, {}}, {"wlan0", false, {}}}, false},  // flight mode
        {{{"lo", false, {}}, {"eth0", true, {"10.0.0.2"}}}, true},
    };
    for (auto& c : cases) {
        // The provider refers to the current case, so it is valid only within this pass; the next
        // pass replaces it and the line after the loop removes the last one.
        rt::set_network_interfaces_provider([&] { return c.list; });
        EXPECT_EQ(KivNetworkInfo::networkInfo().isConnected(), c.online);
    }
    rt::set_network_interfaces_provider(nullptr);  // the machine's own
    // The machine may have any interfaces, so the only claim is that a loopback, if present, is
    // listed as inactive.
    for (auto& ni : rt::network_interfaces()) {
        if (ni.name == "lo") {
            EXPECT_FALSE(ni.active);
        }
    }
}

// On iOS the list comes from the extension instead of the runtime, and an empty one counts as
// online, the opposite of the other systems. Once there are entries, one active interface is
// enough.
TEST_F(NetworkInfo, IosAsksTheExtension) {
    struct FakeInfo : rt::Extension {
        rt::List result;
        rt::Value call(rt::ExtensionContext&, const std::string& fn, const rt::List&) override {
            EXPECT_EQ(fn, "getInterfaces");
            return rt::Value::list_of(result);
        }
    };
    auto fake = std::make_shared<FakeInfo>();
    // The factory holds its own reference to the fake and returns that same object, so changes to
    // fake->result show in the next query.
    rt::ExtensionContext::register_extension(KivNetworkInfo::EXTENSION_ID, [fake](const std::string& type) {
        EXPECT_EQ(type, "net");
        return fake;
    });
    // The manufacturer string is what selects the extension path, so it must be set before the
    // first query.
    rt::Device::get().manufacturer = "Apple iOS";
    EXPECT_TRUE(KivNetworkInfo::networkInfo().isConnected());  // an empty list counts as online
    fake->result = {std::make_shared<NativeNetworkInterface>("en0", "Wi-Fi", 1500, false)};
    EXPECT_FALSE(KivNetworkInfo::networkInfo().isConnected());
    fake->result.push_back(std::make_shared<NativeNetworkInterface>("pdp_ip0", "Cell", 1400, true));
    EXPECT_TRUE(KivNetworkInfo::networkInfo().isConnected());
}
