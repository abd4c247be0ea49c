// The partner settings: the shared ad manager and rotator, made on first use in their order.
#include <gtest/gtest.h>

#include "ENGINE/AD/BrenmoorAd/OBrenmoorAd.h"
#include "Partner.h"
#include "game/AdTestSupport.h"
#include "runtime/Settings.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

namespace ad_test {
// Checks that the ad manager and the ad rotator are made on first use, stay the same objects
// afterwards and take their identity from the settings. Dereferencing either holder builds what is
// missing, while built() only asks, so a test has to ask before it touches the object. The
// functions in ad_test give the ad test support the same manager and a way to reset it.
AD::AdManager& PartnerAdManager() { return *Partner::iAdManager; }
bool PartnerAdManagerBuilt() { return Partner::iAdManager.built(); }
void PartnerReset() { Partner::Reset(); }
}  // namespace ad_test

namespace {

struct PartnerTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    testing_support::TempStorage storage;
};

}  // namespace

TEST_F(PartnerTest, TheFirstUseOfEitherObjectMakesTheManagerTheBannerAndTheRotator) {
    // Both checks must come before the first dereference, which would itself build the objects.
    ASSERT_FALSE(Partner::iAdManager.built());
    ASSERT_FALSE(Partner::iAdRotator.built());
    ENGINE::AD::AdRotator& rotator = *Partner::iAdRotator;
    // The manager came first: the rotator's use made it too, with the store package id.
    ASSERT_TRUE(Partner::iAdManager.built());
    EXPECT_EQ(Partner::iAdManager->_appid, "kiv.com.brenmoor.tollinger2hd");
    EXPECT_EQ(Partner::iAdManager->_version, "1.8.5");
    // Repeated access must give the same address; a second instance would lose the ads and state
    // held by the first.
    EXPECT_EQ(&rotator, &Partner::iAdRotator.get());
    EXPECT_EQ(&Partner::iAdManager.get(), &Partner::iAdManager.get());

    // An empty pre-game list, one banner between levels over the upper part of the screen,
    // an empty end-game list.
    EXPECT_TRUE(rotator.iPreGameAds.iAds.empty());
    EXPECT_TRUE(rotator.iEndGameAds.iAds.empty());
    ASSERT_EQ(rotator.iInterLevelAds.iAds.size(), 1u);
    auto banner = std::dynamic_pointer_cast<ENGINE::AD::OBrenmoorAd>(rotator.iInterLevelAds.iAds[0]);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->rect.x, 0);
    EXPECT_EQ(banner->rect.y, 0);
    // The stage is 800 by 600, so the banner spans the full width and the upper half, 300 high.
    EXPECT_EQ(banner->rect.width, 800);
    EXPECT_EQ(banner->rect.height, 300);

    EXPECT_EQ(Partner::sGameStoreUrl, "https://play.google.com/store/apps/details?id=kiv.com.brenmoor.tollinger2hd");
    EXPECT_EQ(Partner::iFacebookAppId, "");
    EXPECT_EQ(Partner::iRateLevel, 5);
    EXPECT_EQ(Partner::iRateRemaindLevel, 5);
}

TEST_F(PartnerTest, ThePreGameRequestCallsBackAtOnceAndTheBannerIsOfferedAgainEachTime) {
    auto layer = std::make_shared<rt::Container>();
    Partner::iAdRotator->Init(layer, "en");
    int preGame = 0;
    // The pre-game list is empty, so there is nothing to wait for and the callback runs inside the
    // call itself. Code passing a callback here must be ready for that.
    Partner::iAdRotator->ShowPreGameAd([&] { ++preGame; });
    EXPECT_EQ(preGame, 1) << "before the request returned";

    auto banner = Partner::iAdRotator->iInterLevelAds.iAds[0];
    // The second round shows that a banner once closed is offered again: the same object becomes
    // current and is shown with no waiting time.
    for (int round = 0; round < 2; ++round) {
        int ended = 0;
        Partner::iAdRotator->ShowInterLevelAd([&] { ++ended; });
        EXPECT_EQ(Partner::iAdRotator->iCurInterLevelAd, banner) << round;
        EXPECT_TRUE(banner->iShowState) << "no delay between two shows";
        EXPECT_EQ(ended, 0);
        // The end callback belongs to closing, not to showing: the count is still 0 while the
        // banner is up and becomes 1 within this call.
        Partner::iAdRotator->KillInterLevelAd();
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(PartnerTest, StoreIdStorePageAndSocialNetworkIdAreSettings) {
    // The settings have to be in place before Init, because the manager takes its store id when it
    // is built and the store page address is put together from the host and that id.
    rt::settings::set("store_id", "org.example.numbers");
    rt::settings::set("store_web_host", "store.example.org");
    rt::settings::set("facebook_app_id", "123456789012345");
    Partner::Init();
    EXPECT_EQ(Partner::iGameAppId, "org.example.numbers");
    EXPECT_EQ(Partner::iAdManager->_appid, "org.example.numbers");
    EXPECT_EQ(Partner::sGameStoreUrl, "https://store.example.org/store/apps/details?id=org.example.numbers");
    EXPECT_EQ(Partner::iFacebookAppId, "123456789012345");
    // Later uses keep what the first one made.
    rt::settings::set("store_id", "changed");
    // A second Init does not rebuild the manager, so the changed store id does not reach it.
    Partner::Init();
    EXPECT_EQ(Partner::iAdManager->_appid, "org.example.numbers");
}
