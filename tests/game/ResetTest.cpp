// One call puts the game's configuration state back as the program starts with it.
#include <gtest/gtest.h>

#include "GL.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "OCGame.h"
#include "Partner.h"
#include "UI.h"
#include "runtime/Reset.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/TempStorage.h"

// Every setting is first moved off its default, so one that the reset forgot would show. The
// language goes back to "en", not to empty.
TEST(ResetAll, PutsTheConfigurationStateBack) {
    SConfig::language = "de";
    SConfig::AREA = "eu";
    SConfig::list_language.push_back({"de", "text_de", "Deutsch", "LayoutDe"});
    SConfig::cheatsEnabled = true;
    SConfigLoader::sFiles.push_back({"config.xml", {}, "xml"});

    rt::reset_all();

    EXPECT_EQ(SConfig::language, "en");
    EXPECT_EQ(SConfig::AREA, "");
    EXPECT_TRUE(SConfig::list_language.empty());
    EXPECT_FALSE(SConfig::cheatsEnabled);
    EXPECT_TRUE(SConfigLoader::sFiles.empty());
}

TEST(ResetAll, PutsTheHubThePartnerSettingsAndTheSkinBack) {
    // Clears what earlier tests in the same process may have left behind.
    rt::reset_all();
    {
        // The inner scope ends the backend and the temporary storage after the reset has run but
        // before the checks, so the checks read the static state with no backend alive.
        rt::HeadlessBackend hb(800, 600);
        testing_support::TempStorage storage;
        UI::Init();
        UI::OWMenu = rt::Value::list({rt::Value::list({"row"})});
        UI::sLang = "EN";
        UI::adMobShowed = true;
        UI::GameType(UI::STRATEGY);
        Partner::Init();
        // Without this the final check on iRegistered could pass simply because nothing was ever
        // registered.
        ASSERT_TRUE(GL::iRegistered);
        rt::reset_all();
    }
    EXPECT_FALSE(UI::Initialized());
    EXPECT_FALSE(UI::iGAME);
    EXPECT_FALSE(UI::iMP);
    EXPECT_TRUE(UI::OWMenu.is_null());
    EXPECT_TRUE(UI::sLang.is_null());
    // The banner id goes back to a text default, unlike the menu table and language, which go back
    // to null.
    EXPECT_EQ(UI::sBannerID.as_text(), "quorvane2");
    EXPECT_FALSE(UI::adMobShowed);
    EXPECT_EQ(UI::GameType(), 0);
    EXPECT_FALSE(Partner::iAdManager.built());
    EXPECT_FALSE(Partner::iAdRotator.built());
    EXPECT_FALSE(GL::iRegistered);
}
