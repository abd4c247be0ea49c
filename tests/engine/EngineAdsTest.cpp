#include <gtest/gtest.h>

#include "ENGINE/AD/Ad.h"
#include "ENGINE/AD/BrenmoorAd/OBrenmoorAd.h"
#include "engine/CrossPromoFixture.h"
#include "runtime/Graphics.h"

using namespace xpromo;
using ENGINE::AD::Ad;
using ENGINE::AD::AdRotator;
using ENGINE::AD::OBrenmoorAd;

namespace {

// An ad that records its shows.
struct CountingAd : Ad {
    explicit CountingAd(unsigned delay = 0) : Ad(delay) {}
    int shows = 0;
    void ShowInterLevelAd(Callback cb) override {
        ++shows;
        Ad::ShowInterLevelAd(std::move(cb));
    }
};

struct EngineAdsTest : Fixture {
    EngineAdsTest() : Fixture(1600, 1200) {}
    std::shared_ptr<rt::Container> layer = std::make_shared<rt::Container>();
};

struct BannerTest : EngineAdsTest {
    std::shared_ptr<OBrenmoorAd> banner = std::make_shared<OBrenmoorAd>(rt::Rect{0, 0, 800, 300});
    AdRotator rotator{{}, {banner}, {}};
    int finished = 0;
    BannerTest() {
        hb.stage().add_child(layer);
        rotator.Init(layer, "de");
    }
    void Show() {
        rotator.ShowInterLevelAd([this] { ++finished; });
    }
    std::shared_ptr<rt::PictureLoader> Shown() {
        return layer->num_children() ? std::dynamic_pointer_cast<rt::PictureLoader>(layer->child_at(0)) : nullptr;
    }
};

}  // namespace

TEST_F(EngineAdsTest, EmptyListsCallBackAtOnceAndKillsBeforeAShowDoNothing) {
    AdRotator rotator;
    rotator.Init(layer);
    int calls = 0;
    rotator.ShowPreGameAd([&] { ++calls; });
    EXPECT_EQ(calls, 1);  // within the call: the document class's start goes on at once
    rotator.ShowEndGameAd([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    rotator.ShowInterLevelAd();  // no callback: nothing to call
    rotator.KillPreGameAd();
    rotator.KillInterLevelAd();
    rotator.KillEndGameAd();
    EXPECT_FALSE(rotator.getInterLevelRect().has_value());
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineAdsTest, TheCallbackRunsOnceWhenTheAdIsKilled) {
    auto ad = std::make_shared<CountingAd>();
    AdRotator rotator({}, {ad}, {});
    rotator.Init(layer, "fr");
    EXPECT_TRUE(ad->bInit);
    EXPECT_EQ(ad->iLanguage, "fr");
    int calls = 0;
    rotator.ShowInterLevelAd([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ad->iShowState);
    rotator.KillInterLevelAd();
    rotator.KillInterLevelAd();
    EXPECT_EQ(calls, 1);
    // A single ad of delay 0 is picked by every show.
    rotator.ShowInterLevelAd(nullptr);
    rotator.ShowInterLevelAd(nullptr);
    EXPECT_EQ(ad->shows, 3);
    // Init during a show ends it without its callback.
    rotator.ShowInterLevelAd([&] { ++calls; });
    rotator.Init(layer);
    EXPECT_FALSE(ad->iShowState);
    rotator.KillInterLevelAd();
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineAdsTest, AdsWithinTheirDelayArePassedOver) {
    auto a = std::make_shared<CountingAd>(5), b = std::make_shared<CountingAd>(5);
    AdRotator rotator({}, {a, b}, {});
    rotator.Init(layer);
    int calls = 0;
    auto cb = [&] { ++calls; };
    rotator.ShowInterLevelAd(cb);  // a
    rotator.ShowInterLevelAd(cb);  // b: a is within its delay
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(b->shows, 1);
    EXPECT_EQ(calls, 0);
    rotator.ShowInterLevelAd(cb);  // both within: the callback at once, nothing shown
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->shows + b->shows, 2);
    hb.run_for(4990, 10);
    rotator.ShowInterLevelAd(cb);
    EXPECT_EQ(calls, 2);
    hb.run_for(20, 10);  // 5000 ms after a's show
    rotator.ShowInterLevelAd(cb);
    EXPECT_EQ(a->shows, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(BannerTest, ShownInTheAdLayerCentredInItsArea) {
    InstallBuiltIn();
    Start(service.offline());
    ASSERT_TRUE(Settle());
    OGlobal::Scale = 2;
    Show();
    auto shown = Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(Events("ad_showed"), 1u);  // reported once it is added, before the picture loads
    EXPECT_EQ(LastEvent("ad_showed")->params.at("type"), "ingame_banner");
    EXPECT_FALSE(shown->content());
    ASSERT_TRUE(Pump(hb, [&] { return shown->content() != nullptr; }));
    rt::Rect r = shown->content()->bounds(layer.get());
    EXPECT_DOUBLE_EQ(r.x, 288);
    EXPECT_DOUBLE_EQ(r.y, 44);
    EXPECT_DOUBLE_EQ(r.width, 1024);
    EXPECT_DOUBLE_EQ(r.height, 512);
    EXPECT_TRUE(shown->content()->smoothing);
    EXPECT_EQ(banner->currentAdData["screen"].as_text().find(package.path + "/ad/5/"), 7u);

    // A press opens the game's link and reports its game id.
    hb.pointer_down(800, 300);
    hb.pointer_up(800, 300);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], banner->currentAdData["url"].as_text());
    ASSERT_TRUE(LastEvent("click_ingame"));
    EXPECT_EQ(LastEvent("click_ingame")->params.at("id"), banner->currentAdData["gameId"].as_text());

    // The kill removes it and calls back, once.
    EXPECT_EQ(finished, 0);
    rotator.KillInterLevelAd();
    EXPECT_EQ(layer->num_children(), 0u);
    EXPECT_FALSE(banner->iAdLoader);
    EXPECT_EQ(finished, 1);
    rotator.KillInterLevelAd();
    EXPECT_EQ(finished, 1);
    hb.pointer_down(800, 300);
    EXPECT_EQ(links.size(), 1u);
}

TEST_F(BannerTest, TheDefaultAreaAndASecondShow) {
    InstallBuiltIn();
    Start(service.offline());
    ASSERT_TRUE(Settle());
    OGlobal::Scale = 1;
    OBrenmoorAd plain;
    EXPECT_EQ(plain.rect.y, 25);
    EXPECT_EQ(plain.adRect.width, 512);
    Show();
    Show();  // before the kill: the newer picture replaces the first
    EXPECT_EQ(layer->num_children(), 1u);
    auto shown = Shown();
    ASSERT_TRUE(Pump(hb, [&] { return shown->content() != nullptr; }));
    rt::Rect r = shown->content()->bounds(layer.get());
    EXPECT_DOUBLE_EQ(r.x, 144);
    EXPECT_DOUBLE_EQ(r.y, 22);
    rotator.KillInterLevelAd();
    EXPECT_EQ(layer->num_children(), 0u);
    EXPECT_EQ(finished, 1);  // the first show's callback was replaced by the second's
}

TEST_F(BannerTest, NothingToShowStillHoldsTheCallback) {
    // No controller: nothing drawn, the callback held until the kill.
    Show();
    EXPECT_EQ(layer->num_children(), 0u);
    EXPECT_EQ(Events("ad_showed"), 0u);
    rotator.KillInterLevelAd();
    EXPECT_EQ(finished, 1);

    // A list without large pictures: the same.
    InstallList({G(1, 3101, "5", false)});
    Start(service.offline());
    ASSERT_TRUE(Settle());
    Show();
    EXPECT_EQ(layer->num_children(), 0u);
    rotator.KillInterLevelAd();
    EXPECT_EQ(finished, 2);
}

TEST_F(BannerTest, APictureThatDoesNotLoadLeavesAnEmptyBanner) {
    InstallList({G(1, 3101, "5")});
    package.write("ad/5/s1.jpg", "no picture");
    Start(service.offline());
    ASSERT_TRUE(Settle());
    Show();
    ASSERT_TRUE(Pump(hb, [&] { return Traced("[OBrenmoorAd] ERROR: Ошибка загрузки изображения") == 1; }));
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Shown()->content());
    rotator.KillInterLevelAd();
    EXPECT_EQ(finished, 1);
}

namespace {
struct BannerPicture : Fixture {
    BannerPicture() : Fixture(1920, 1080) {}
};
}  // namespace

TEST_F(BannerPicture, AtFullHd) {
    InstallBuiltIn();
    Start(service.offline());
    ASSERT_TRUE(Settle());
    OAdController::sRandom = [] { return 0.1; };  // the first game of the list
    // A plain page behind the application, whose ad layer the play window shifts 75 pixels
    // to the left; the application stands at the viewport's corner.
    auto page = std::make_shared<rt::Shape>();
    page->graphics.begin_fill(0xF1E7D2);
    page->graphics.draw_rect(0, 0, 1920, 1080);
    page->graphics.end_fill();
    hb.stage().add_child(page);
    auto application = std::make_shared<rt::Container>();
    hb.stage().add_child(application);
    OGlobal::prStage(&hb.stage());
    OGlobal::Rescale(application.get());
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1.8);
    auto layer = std::make_shared<rt::Container>();
    layer->x = -75;
    application->add_child(layer);
    AdRotator rotator({}, {std::make_shared<OBrenmoorAd>(rt::Rect{0, 0, 800, 300})}, {});
    rotator.Init(layer, "en");
    rotator.ShowInterLevelAd(nullptr);
    auto shown = std::dynamic_pointer_cast<rt::PictureLoader>(layer->child_at(0));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(Pump(hb, [&] { return shown->content() != nullptr; }));
    hb.frame();
    hb.write_png(qvtest::PicturePath("banner_1920x1080"));
    // The picture's middle lies where the area's middle is, 75 pixels to the left.
    rt::Rect r = shown->content()->bounds(&hb.stage());
    EXPECT_NEAR(r.x + r.width / 2, 960 - 75, 1);
    EXPECT_NEAR(r.y + r.height / 2, 150 * OGlobal::Scale, 1);
    rotator.KillInterLevelAd();
}
