/*
 * Exercises sharing by mail, Facebook and Twitter, the post object and the URL opener on a
 * headless runtime, with simulated time and scripted extensions in place of real programs. The
 * extension cases install an extension with its answers, call OShare::init, share, and then send
 * events or let time run. What they check is the recorded calls, the alerts shown and OGlobal's
 * lock. These are process-wide, which is why the share cases build on FreshState.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OShare.h"
#include "ENGINE/CORE/OShareAndroid.h"
#include "ENGINE/FACEBOOK/FacebookPost.h"
#include "ENGINE/INTERFACE/ONativeAlert.h"
#include "ENGINE/INTERFACE/ONativeAlertAndroid.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/Browser.h"
#include "runtime/Network.h"
#include "runtime/headless/HeadlessBackend.h"
#include "runtime/headless/RecordingExtension.h"
#include "runtime/headless/ScriptedNativeAlert.h"
#include "support/FreshState.h"

namespace {
// The constructor hands OGlobal the headless stage and collects opened addresses in links, so a
// case can read an address without any program being started.
struct ShareTest : testing_support::FreshState {
    rt::HeadlessBackend hb;
    std::vector<std::string> links;
    ShareTest() {
        OGlobal::prStage(&hb.stage());
        rt::set_url_opener([this](const std::string& u) { links.push_back(u); });
    }
    // Steps of 10 ms mean a limit can be checked 10 ms to either side, as with 990 and 1010 ms
    // around one second.
    void Run(double ms) { hb.run_for(ms, 10); }
};
}  // namespace

// The 3000 ms spent away must not release the lock. After the return it is still held at 150 ms
// and gone at 250 ms.
TEST_F(ShareTest, MailLinkIsEncodedAndTheLockWaitsForTheReturn) {
    OShare::shareByEmail("Find 40 & win", "Play: http://x.y/?a=1&b=2");
    ASSERT_EQ(links.size(), 1u);
    // A raw & in the subject would end that field and begin another, so it has to become %26.
    // Spaces become %20, not +.
    EXPECT_EQ(links[0], "mailto:?subject=Find%2040%20%26%20win&body=Play%3A%20http%3A%2F%2Fx.y%2F%3Fa%3D1%26b%3D2");
    EXPECT_TRUE(OGlobal::IsLock());
    Run(500);
    hb.runtime().deactivate();  // the mail program took over
    Run(3000);
    EXPECT_TRUE(OGlobal::IsLock());
    hb.runtime().activate();
    Run(150);
    EXPECT_TRUE(OGlobal::IsLock());
    Run(100);
    EXPECT_FALSE(OGlobal::IsLock());
}

TEST_F(ShareTest, LockReleasesAfterOneSecondWhenNothingTakesOver) {
    OShare::shareByAll("s", "b");
    Run(990);
    EXPECT_TRUE(OGlobal::IsLock());
    Run(20);
    EXPECT_FALSE(OGlobal::IsLock());
    // IsLock() is expected to be true after this call, so the false argument does not mean unlock.
    // The lock is set by hand to show that a later return no longer clears it: it still stands
    // after 500 ms, where the mail case saw it gone by 250 ms.
    OGlobal::Lock(false);
    hb.runtime().deactivate();  // no longer watched
    hb.runtime().activate();
    Run(500);
    EXPECT_TRUE(OGlobal::IsLock());
    OGlobal::Unlock();
}

// A share without a login asks for the login and keeps the post. The cancel event neither shows
// nor drops it, and a later login event shows it without a second call to shareByFacebook.
TEST_F(ShareTest, FacebookLogsInFirstAndKeepsADeferredShareAfterACancel) {
    auto social = rt::RecordingExtension::install(OShareAndroid::SOCIAL_EXTENSION_ID);
    social->results["isSupported"] = true;
    social->results["isFacebookAuthenticated"] = false;
    rt::set_network_interfaces_provider([] { return std::vector<rt::NetworkInterface>{{"eth0", true, {}}}; });
    OShare::init<OShareAndroid>();
    auto first = std::make_shared<FacebookPost>("First", "body", "http://a");
    OShare::shareByFacebook("app", first);
    EXPECT_EQ(social->count("facebookLogin"), 1u);
    EXPECT_EQ(social->count("facebookShareDialog"), 0u);
    EXPECT_FALSE(OGlobal::IsLock());
    social->send("FB_LOGIN_CANCELED");
    // The frame gives a handler time to run; without it the zero count below would prove little.
    hb.frame();
    EXPECT_EQ(social->count("facebookShareDialog"), 0u);

    social->results["isFacebookAuthenticated"] = true;
    social->send("FB_LOGGED_IN");
    hb.frame();
    ASSERT_EQ(social->count("facebookShareDialog"), 1u);
    // This is a reference into calls, so it is read before the next event can add to them.
    const auto& dialog = social->calls.back();
    EXPECT_EQ(dialog.args[0].as_text(), "First");  // the older, deferred post
    EXPECT_TRUE(dialog.args[3].is_absent());       // no picture set
    EXPECT_FALSE(OGlobal::IsLock());               // the login event clears it again
    social->send("FB_LOGGED_IN");                  // nothing left queued
    hb.frame();
    EXPECT_EQ(social->count("facebookShareDialog"), 1u);
}

TEST_F(ShareTest, OfflineFacebookShowsTheOfflineAlertAndRunsTheErrorPath) {
    auto social = rt::RecordingExtension::install(OShareAndroid::SOCIAL_EXTENSION_ID);
    social->results["isSupported"] = true;
    auto alert = rt::ScriptedNativeAlert::install();
    ONativeAlert::init<ONativeAlertAndroid>();
    // The only interface is a loopback that is marked as down, so the share must stop before the
    // login.
    rt::set_network_interfaces_provider([] { return std::vector<rt::NetworkInterface>{{"lo", false, {}}}; });
    OShare::init<OShareAndroid>();
    OShare::shareByFacebook("app", std::make_shared<FacebookPost>("s", "b", "l"));
    ASSERT_EQ(alert->shown.size(), 1u);
    EXPECT_EQ(social->count("facebookLogin"), 0u);
    // Set by hand so that the false at the end can only come from answering the alert, not from a
    // lock that was never taken.
    OGlobal::Lock(false);
    alert->answer(0);
    hb.frame();
    EXPECT_FALSE(OGlobal::IsLock());  // the error path clears the lock
}

// The number of alerts adds up over the three tweets: 1 after the silent one, still 1 after the
// finished one, 2 after the failed one.
TEST_F(ShareTest, TweetWithoutAnAnswerShowsTheTwitterAlert) {
    auto social = rt::RecordingExtension::install(OShareAndroid::SOCIAL_EXTENSION_ID);
    social->results["isSupported"] = true;
    auto alert = rt::ScriptedNativeAlert::install();
    ONativeAlert::init<ONativeAlertAndroid>();
    OShare::init<OShareAndroid>();

    OShare::shareByTwitter("hello");  // no tweet application: nothing happens within 1000 ms
    EXPECT_TRUE(OGlobal::IsLock());
    Run(1010);
    EXPECT_EQ(alert->shown.size(), 1u);

    OShare::shareByTwitter("again");  // the tweet sheet takes over and the player comes back
    hb.runtime().deactivate();
    Run(5000);
    EXPECT_EQ(alert->shown.size(), 1u);
    hb.runtime().activate();
    Run(500);
    social->send("TW_DIALOG_FINISHED");
    // These 2000 ms outlast the 1000 ms limit, so a timer still pending after the finish event
    // would have raised a second alert.
    Run(2000);
    EXPECT_EQ(alert->shown.size(), 1u);  // finished in time: no alert
    EXPECT_FALSE(OGlobal::IsLock());

    OShare::shareByTwitter("failing");
    social->send("TW_DIALOG_FAILED");
    hb.frame();
    EXPECT_EQ(alert->shown.size(), 2u);
}

TEST(ShareTexts, DeviceLanguageWithEnglishFallback) {
    using S = OShareAndroid;
    EXPECT_EQ(S::Message(S::MESSAGE_FAILED_TO_CONNECT_TITLE, "de"), "Internet-Verbindung fehlgeschlagen.");
    EXPECT_EQ(S::Message(S::MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_TITLE, "ru"), "Не удалось найти приложение Twitter.");
    // German has its own connection title above yet falls back to English here, so the fallback is
    // decided for each message and not for the language as a whole.
    for (const char* code : {"pt", "zh-CN", "uk", "de"})
        EXPECT_EQ(S::Message(S::MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_BODY, code),
                  "To use this feature, install the twitter application on your device");
    EXPECT_EQ(S::Message(S::MESSAGE_FAILED_TO_CONNECT_BODY, "uk"),
              "Please check Internet connection and try again later.");
}

TEST(FacebookPostTest, ObjectAndNullFields) {
    FacebookPost post("Subject", "Body", "http://link");
    post.setCaption("cap");
    post.addAction("Play", "http://play");
    post.addAction("Skip", std::nullopt);  // ignored
    post.addProperty("Level", "10", "http://lvl");
    rt::Value o = post.getObject();
    EXPECT_EQ(o["type"].as_text(), "link");
    EXPECT_EQ(o["name"].as_text(), "Subject");
    EXPECT_EQ(o["description"].as_text(), "Body");
    EXPECT_EQ(o["caption"].as_text(), "cap");
    // One action is left of two, because the one with a null link was dropped.
    ASSERT_EQ(o["actions"]["actions"].size(), 1u);
    EXPECT_EQ(o["actions"]["actions"][0]["link"].as_text(), "http://play");
    // The properties travel as JSON text rather than as a record, so they are parsed before the
    // link can be read under href.
    auto props = nlohmann::json::parse(o["properties"].as_text());
    ASSERT_TRUE(props.is_array());
    EXPECT_EQ(props[0]["href"], "http://lvl");
    EXPECT_FALSE(o.has("picture"));
    try {
        post.setPicture(std::nullopt);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "[Facebook] Параметр PICTURE не может быть равен null");
    }
}

// Refused addresses must not reach the opener: of seven calls, three arrive. A single slash after
// http: and a line break inside an address are refused although the schemes look familiar.
TEST(Browser, OpensOnlyAllowedSchemes) {
    std::vector<std::string> opened;
    rt::set_url_opener([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(rt::open_url("https://example.org/game"));
    EXPECT_TRUE(rt::open_url("market://details?id=x"));
    EXPECT_TRUE(rt::open_url("mailto:?subject=a"));
    EXPECT_FALSE(rt::open_url("file:///etc/passwd"));
    EXPECT_FALSE(rt::open_url("javascript:alert(1)"));
    EXPECT_FALSE(rt::open_url("http:/broken"));
    EXPECT_FALSE(rt::open_url("https://a\nb"));
    EXPECT_EQ(opened.size(), 3u);
    // The opener holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    rt::set_url_opener(nullptr);
}
