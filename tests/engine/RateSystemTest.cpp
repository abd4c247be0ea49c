/*
 * Drives the rating dialog from showDialog to the number its callback receives, with a scripted
 * native alert in place of a real one. A button answer is posted with answer() and arrives with
 * the next frame, while the Back key and a dialog that cannot be shown answer within the call. The
 * callback gets 0 for the close button, 1 for rating, 2 for later and -1 when there is no dialog.
 * Opened links and answers are collected in the fixture, so the tests can also see an answer that
 * comes twice.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ENGINE/CORE/ORateSystem.h"
#include "ENGINE/CORE/ORateSystemANDROID.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/Browser.h"
#include "runtime/Device.h"
#include "runtime/Extension.h"
#include "runtime/Key.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "runtime/headless/ScriptedNativeAlert.h"
#include "support/FreshState.h"

using tarnwick_internal::RateAccess;

namespace {
// A native side whose dialog cannot be shown: the call fails while the context exists.
struct FailingAlert : rt::Extension {
    int calls = 0;
    rt::Value call(rt::ExtensionContext&, const std::string&, const rt::List&) override {
        ++calls;
        // The throw comes from the call and not from creating the extension, so the alert still
        // counts as supported when it fails.
        throw std::runtime_error("NativeAlert: the dialog cannot be shown");
    }
};

struct RateTest : testing_support::FreshState {
    rt::HeadlessBackend hb;
    std::shared_ptr<rt::ScriptedNativeAlert> ext = rt::ScriptedNativeAlert::install();
    std::vector<std::string> links;
    std::vector<int> answers;
    RateTest() {
        rt::Device::get().os_name = "Linux";
        rt::set_url_opener([this](const std::string& u) { links.push_back(u); });
    }
    // Appends and never overwrites, so a repeated callback shows up as a longer list. The callback
    // holds the fixture's address and must not be called after the test has ended.
    ORateSystem::HideCallBack Record() {
        return [this](int c) { answers.push_back(c); };
    }
};
}  // namespace

// The first two letters decide, in either case, so "UK-ua" and "uk_UA" both give row 2. An
// unlisted language such as "pt" and a code shorter than two letters fall back to row 0.
TEST(RateRows, DeviceLanguageSelectsTheRow) {
    struct Case {
        const char* code;
        size_t row;
    } cases[] = {{"uk", 2}, {"UK-ua", 2}, {"uk_UA", 2}, {"DE", 4}, {"pt", 0},
                 {"ru", 1}, {"es-MX", 3}, {"fr", 5},    {"", 0},   {"e", 0}};
    for (auto& c : cases) EXPECT_EQ(ORateSystemANDROID::RowFor(c.code), c.row) << c.code;
}

TEST_F(RateTest, BaseAnswersNoDialogAtOnce) {
    ORateSystem base("id", "Game");
    RateAccess::showDialog(base, Record());
    EXPECT_EQ(answers, (std::vector<int>{-1}));
}

TEST_F(RateTest, DialogTextsAndUrlPattern) {
    rt::Device::get().language = "en";
    // The name itself contains "[gameName]", which has to appear unchanged in the texts: an
    // inserted name is not searched for placeholders again.
    ORateSystemANDROID rate("kiv.pkg", "Hidden [gameName] Numbers");
    EXPECT_EQ(ORateSystemANDROID::rateURL, "market://details?id=kiv.pkg");
    RateAccess::showDialog(rate, Record());
    ASSERT_EQ(ext->shown.size(), 1u);
    const auto& s = ext->shown[0];
    EXPECT_EQ(s.title, "Rate Hidden [gameName] Numbers?");
    EXPECT_EQ(s.message, "Are you enjoying Hidden [gameName] Numbers? Please take a moment to rate it.");
    EXPECT_EQ(s.close_label, "No thank you");
    // The labels travel as one comma-separated string. Their order fixes the button indexes: close
    // is 0, then rate is 1 and remind is 2.
    EXPECT_EQ(s.other_labels, "Rate Hidden [gameName] Numbers,Remind me later");

    // A third argument replaces the market pattern. rateURL is static, so the system built last
    // decides it for all of them.
    ORateSystemANDROID other("kiv.pkg", "G", std::string("https://store.example/app?id=kiv.pkg"));
    EXPECT_EQ(ORateSystemANDROID::rateURL, "https://store.example/app?id=kiv.pkg");
}

TEST_F(RateTest, AnswersAndTheBackKey) {
    ORateSystemANDROID rate("p", "G");
    RateAccess::showDialog(rate, Record());
    ext->answer(0);
    hb.frame();
    RateAccess::showDialog(rate, Record());
    bool seen_by_other = false, suppressed = false;
    // This listener shows that Back has its default action prevented but still reaches the stage's
    // other listeners.
    hb.stage().add_listener(rt::EventType::KeyDown, [&](rt::Event& e) {
        seen_by_other = true;
        suppressed = e.default_prevented;
    });
    hb.key_down(rt::Key::Back);
    EXPECT_TRUE(seen_by_other);
    EXPECT_TRUE(suppressed);
    hb.key_down(rt::Key::Back);  // no longer watched
    ext->answer(2);              // a late close still counts as a further answer
    hb.frame();
    // The 0 is the close button, the first 2 is the Back key and the last 2 is the late button;
    // the second Back adds nothing.
    EXPECT_EQ(answers, (std::vector<int>{0, 2, 2}));
}

TEST_F(RateTest, RateAnswerComesWithTheReturnFromTheStore) {
    ORateSystemANDROID rate("p", "G");
    // Three ways back from the store: the application is activated again, the window regains
    // focus, or the time limit runs out.
    for (int how = 0; how < 3; ++how) {
        answers.clear();
        RateAccess::showDialog(rate, Record());
        ext->answer(1);
        hb.frame();
        EXPECT_EQ(links.back(), "market://details?id=p");
        // The link is already open here, but the answer is held until the player returns.
        EXPECT_TRUE(answers.empty());
        if (how == 0) {
            hb.runtime().deactivate();
            hb.runtime().activate();
        } else if (how == 1) {
            hb.runtime().broadcast(rt::EventType::WindowFocusIn);
        } else {
            hb.run_for(ORateSystemANDROID::sReturnTimeLimit + 100, 100);
        }
        EXPECT_EQ(answers, (std::vector<int>{1})) << how;
        // Waiting past the limit once more shows that a return by the first two ways also ends the
        // timer.
        hb.run_for(ORateSystemANDROID::sReturnTimeLimit + 100, 100);
        EXPECT_EQ(answers.size(), 1u) << how;  // exactly one answer
    }
}

TEST_F(RateTest, NoNativeDialogAnswersMinusOne) {
    rt::ScriptedNativeAlert::uninstall();
    ORateSystemANDROID rate("p", "G");
    RateAccess::showDialog(rate, Record());
    EXPECT_EQ(answers, (std::vector<int>{-1}));
}

TEST_F(RateTest, AFailedShowOrAnUnknownButtonAnswersLater) {
    ORateSystemANDROID rate("p", "G");
    // 5 lies beyond the three buttons and -1 below them; both count as "later".
    for (int index : {5, -1}) {  // a dismissal the dialog reports as no button of its own
        answers.clear();
        RateAccess::showDialog(rate, Record());
        ext->answer(index);
        hb.frame();
        EXPECT_EQ(answers, (std::vector<int>{2})) << index;
        hb.key_down(rt::Key::Back);  // no longer watched
        EXPECT_EQ(answers.size(), 1u);
    }

    auto failing = std::make_shared<FailingAlert>();
    rt::ExtensionContext::register_extension(NativeAlert::EXTENSION_ID,
                                             [failing](const std::string&) { return failing; });
    // Drops the context made from the scripted alert, so that the next use creates one from the
    // failing extension.
    NativeAlert::context.reset();
    ORateSystemANDROID broken("p", "G");
    ASSERT_TRUE(NativeAlert::isSupported());
    answers.clear();
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    RateAccess::showDialog(broken, Record());
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(failing->calls, 1);
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_FALSE(lines.empty());
    hb.key_down(rt::Key::Back);                                       // nothing shown, so nothing watched
    // Index 0 would add a 0 to the answers if the failed dialog were still listening.
    NativeAlert::context->post_status(NativeAlertEvent::CLOSE, "0");  // another dialog's close
    hb.run_for(ORateSystemANDROID::sReturnTimeLimit + 100, 100);
    EXPECT_EQ(answers.size(), 1u);
}
