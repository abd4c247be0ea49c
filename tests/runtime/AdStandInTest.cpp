#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/AdExtensions.h"
#include "runtime/AdStandIn.h"
#include "runtime/Device.h"
#include "runtime/Graphics.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

namespace cb = rt::ads::chartboost;
namespace am = rt::ads::admob;

namespace {

class AdStandInTest : public ::testing::Test {
protected:
    // Removes both ids, though a test installs only one network, so that no registration is
    // carried into the next test.
    ~AdStandInTest() override {
        rt::ExtensionContext::unregister_extension(cb::ID);
        rt::ExtensionContext::unregister_extension(am::ID);
    }
    // Opens a context and records its status events.
    std::shared_ptr<rt::ExtensionContext> Open(const char* id) {
        auto ctx = rt::ExtensionContext::create(id);
        // The listener captures the fixture, so the context must not send events after the fixture
        // is gone. An entry is the code, a blank and the level, here the location or ad unit.
        ctx->status.add(
            [this](const std::string& code, const std::string& level) { events.push_back(code + " " + level); });
        return ctx;
    }

    rt::HeadlessBackend hb{800, 600};
    std::vector<std::string> events;
};

TEST_F(AdStandInTest, ChartboostCachesShowsACardAndClosesItByItself) {
    auto ext = rt::AdStandIn::install(rt::AdStandIn::Network::Chartboost);
    auto ctx = Open(cb::ID);
    EXPECT_TRUE(ctx->call(cb::IS_ANDROID).as_bool());
    ctx->call(cb::INIT, {rt::Value(), "app", "signature"});
    EXPECT_EQ(ext->calls().back().argument, "") << "the start's credentials are not recorded";

    ctx->call(cb::CACHE_INTERSTITIAL, {"Default"});
    // Checks both sides of the delay: 20 ms before its end nothing has come, and 60 ms later, 40
    // ms past it, the event has.
    hb.run_for(ext->load_delay_ms - 20);
    EXPECT_TRUE(events.empty());
    hb.run_for(60);  // the event comes on the frame after the load ends
    ASSERT_EQ(events, std::vector<std::string>{std::string(cb::INTERSTITIAL_CACHED) + " Default"});

    ctx->call(cb::SHOW_INTERSTITIAL, {"Default"});
    ASSERT_TRUE(ext->showing());
    hb.frame();
    // The card covers the window: cream paper everywhere, ink text in the middle.
    EXPECT_TRUE(qvtest::Near(hb.pixel(5, 5), {0xF4, 0xEB, 0xD9, 255}, 8));
    EXPECT_TRUE(qvtest::Near(hb.pixel(5, 595), {0xE8, 0xDC, 0xC4, 255}, 8));
    // The area holds 400 x 60 = 24000 pixels, of which more than 400 must be near the ink colour.
    // A count tolerates small changes in how the letters are drawn.
    int ink = 0;
    for (int x = 200; x < 600; ++x)
        for (int y = 270; y < 330; ++y)
            if (qvtest::Near(hb.pixel(x, y), {0x86, 0x70, 0x51, 255}, 24)) ++ink;
    EXPECT_GT(ink, 400) << "the word is drawn";
    hb.write_png(qvtest::PicturePath("ad_stand_in_card_800x600"));

    hb.run_for(ext->show_ms - 100);
    EXPECT_TRUE(ext->showing());
    hb.run_for(200);
    EXPECT_FALSE(ext->showing());
    // The test put nothing on the stage itself, so zero children means the card was taken off.
    EXPECT_EQ(hb.stage().num_children(), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(cb::INTERSTITIAL_CACHED) + " Default",
                                                std::string(cb::INTERSTITIAL_DISMISSED) + " Default",
                                                std::string(cb::INTERSTITIAL_CLOSED) + " Default"}));

    // A location without a cached ad cannot show.
    events.clear();
    // The refusal comes as an event, not as an exception.
    ctx->call(cb::SHOW_REWARDED, {"Other"});
    hb.frame();
    EXPECT_FALSE(ext->showing());
    EXPECT_EQ(events, std::vector<std::string>{std::string(cb::REWARDED_FAILED) + " Other"});
}

TEST_F(AdStandInTest, TheCloseButtonClosesTheCardAndTheCardTakesThePointer) {
    auto ext = rt::AdStandIn::install(rt::AdStandIn::Network::AdMob);
    auto ctx = Open(am::ID);
    ctx->call(am::INIT, {"TEST"});
    // Something of the game under the card.
    auto under = std::make_shared<rt::Container>();
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics.begin_fill(0xFF0000);
    // Fills the whole window, so a press let through the card would be counted wherever it landed.
    shape->graphics.draw_rect(0, 0, 800, 600);
    under->add_child(shape);
    int under_clicks = 0;
    under->add_listener(rt::EventType::Click, [&](rt::Event&) { ++under_clicks; });
    hb.stage().add_child(under);

    ctx->call(am::LOAD_INTERSTITIAL, {"TEST/77"});
    hb.run_for(ext->load_delay_ms + 20);
    EXPECT_TRUE(ctx->call(am::INTERSTITIAL_READY).as_bool());
    // Takes no ad unit, unlike the load; the events still name TEST/77, the unit loaded before.
    ctx->call(am::SHOW_INTERSTITIAL);
    EXPECT_FALSE(ctx->call(am::INTERSTITIAL_READY).as_bool()) << "a shown ad is used up";
    hb.frame();
    hb.click(400, 500);
    EXPECT_TRUE(ext->showing());
    EXPECT_EQ(under_clicks, 0) << "the game beneath gets no press";

    // Asks for the button's place and clicks its centre, so the layout may change: at x 740 and 40
    // wide, the click goes to 760.
    rt::Rect b = ext->close_button();
    hb.click(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_FALSE(ext->showing());
    hb.frame();
    EXPECT_EQ(events, (std::vector<std::string>{std::string(am::INTERSTITIAL_RECEIVED) + " TEST/77",
                                                std::string(am::INTERSTITIAL_DISMISSED) + " TEST/77"}));
    hb.run_for(ext->show_ms + 100);
    EXPECT_EQ(events.size(), 2u) << "the closed card's time-out is gone";
}

TEST_F(AdStandInTest, AdMobVideosReportCompletionOnlyWhenPlayedOut) {
    auto ext = rt::AdStandIn::install(rt::AdStandIn::Network::AdMob);
    auto ctx = Open(am::ID);
    ctx->call(am::INIT, {"TEST"});
    ctx->call(am::LOAD_REWARDED, {"TEST/5"});
    ctx->call(am::LOAD_INTERSTITIAL, {""});
    hb.run_for(ext->load_delay_ms + 20);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(am::VIDEO_RECEIVED) + " TEST/5",
                                                std::string(am::INTERSTITIAL_FAILED) + " "}))
        << "an empty ad-unit id has no ad";
    events.clear();
    ctx->call(am::SHOW_REWARDED);
    hb.run_for(ext->show_ms + 20);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(am::VIDEO_COMPLETED) + " TEST/5",
                                                std::string(am::VIDEO_REWARDED) + " TEST/5",
                                                std::string(am::VIDEO_CLOSED) + " TEST/5"}));

    // The first show used up the video, so it is loaded again. The second clear drops that load's
    // own received event, leaving only what the show and the early close cause.
    events.clear();
    ctx->call(am::LOAD_REWARDED, {"TEST/5"});
    hb.run_for(ext->load_delay_ms + 20);
    events.clear();
    ctx->call(am::SHOW_REWARDED);
    ext->close();
    hb.frame();
    EXPECT_EQ(events, std::vector<std::string>{std::string(am::VIDEO_CLOSED) + " TEST/5"});
}

TEST_F(AdStandInTest, TheCardFollowsTheWindowSize) {
    auto ext = rt::AdStandIn::install(rt::AdStandIn::Network::Chartboost);
    auto ctx = Open(cb::ID);
    ctx->call(cb::INIT, {rt::Value(), "", ""});
    ctx->call(cb::CACHE_INTERSTITIAL, {"x"});
    hb.run_for(ext->load_delay_ms + 20);
    ctx->call(cb::SHOW_INTERSTITIAL, {"x"});
    // The card is already up and isn't shown again. The pixel tested below lies outside the old
    // 800 x 600 area, as does a button beyond x = 1700.
    hb.resize(1920, 1080);
    hb.frame();
    EXPECT_TRUE(qvtest::Near(hb.pixel(1915, 1075), {0xE8, 0xDC, 0xC4, 255}, 8));
    rt::Rect b = ext->close_button();
    EXPECT_GT(b.x, 1700);
    hb.write_png(qvtest::PicturePath("ad_stand_in_card_1920x1080"));
}

TEST_F(AdStandInTest, StartRulesAndRefusals) {
    auto ext = rt::AdStandIn::install(rt::AdStandIn::Network::Chartboost);
    // With fill off, a load ends in the failed event instead of a cached ad.
    ext->fill = false;
    auto ctx = Open(cb::ID);
    EXPECT_THROW(ctx->call(cb::CACHE_INTERSTITIAL, {"x"}), std::runtime_error) << "nothing before the start";
    EXPECT_THROW(ctx->call("fly"), std::runtime_error);
    ctx->call(cb::INIT, {rt::Value(), "", ""});
    ctx->call(cb::CACHE_REWARDED, {"x"});
    hb.run_for(ext->load_delay_ms + 20);
    EXPECT_EQ(events, std::vector<std::string>{std::string(cb::REWARDED_FAILED) + " x"});

    // The device object outlives the test, so its name is put back. EXPECT, unlike ASSERT, lets
    // the restoring line run even when the check fails.
    std::string saved = rt::Device::get().os_name;
    rt::Device::get().os_name = "Windows 10";
    EXPECT_FALSE(ctx->call(cb::IS_ANDROID).as_bool());
    rt::Device::get().os_name = saved;
}

}  // namespace
