// The real program on the headless back-end, from its construction through the splash, the
// intro (a tap), the name entry (a typed name and Enter) to the main menu, at 1920 x 1080,
// with nothing in place of its services but the virtual clock. Each screen is written to
// <build>/mainroad/ to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "Preloader.h"
#include "UI.h"
#include "game/ShellFixture.h"
#include "runtime/Key.h"
#include "runtime/Network.h"
#include "runtime/Storage.h"

namespace {

using shell_test::ScreenPath;

struct MainRoad : shell_test::Shell {
    MainRoad() : Shell(1920, 1080) {}

    void Picture(const char* aName) { ASSERT_TRUE(hb->write_png(ScreenPath(aName))) << aName; }
    // The window is on screen, its fade-in done.
    template <class T>
    bool Settled() const {
        return Current<T>() && app->iWindow->prVisible() && !app->iWindow->prAnimation();
    }
};

TEST_F(MainRoad, FromTheSplashThroughIntroAndNameEntryToTheMainMenu) {
    Launch();
    auto preloader = app->prPreloader();
    ASSERT_TRUE(preloader);

    // The splash: the white logo faded in, then halfway through the wipe.
    ASSERT_TRUE(RunUntil([&] { return preloader->State() == OSAppLoader::ST_LOADING; }));
    Picture("01_splash_white");
    hb->run_for(1000);
    EXPECT_EQ(preloader->State(), OSAppLoader::ST_LOADING);
    Picture("02_splash_wipe");

    // The ad manager's start fails (no server), the configuration loads, the game starts.
    ASSERT_TRUE(RunUntil([] { return Quorvane2::isStartGame; }));
    EXPECT_FALSE(preloader->visible());
    ASSERT_TRUE(Current<OWIntro>());
    EXPECT_EQ(app->prMenuItem(), UI::miEnterNameFirst) << "no player yet: name entry follows";

    // The intro holds the whole title, then a tap ends it.
    ASSERT_TRUE(RunUntil([&] { return Current<OWIntro>() && Current<OWIntro>()->State() == OWIntro::stNormal; }));
    hb->frames(30);
    Picture("03_intro");
    for (const auto& part :
         {OGBitmapFactory::MainBorder(), OGBitmapFactory::Site(), OGBitmapFactory::Name(), OGBitmapFactory::Name2()})
        EXPECT_GE(part->alpha, 1);
    hb->click(960, 540);
    EXPECT_FALSE(Current<OWIntro>()->prVisible()) << "the tap hides the intro at once";

    // Name entry without a cancel button: a typed name with blanks, then Enter.
    ASSERT_TRUE(RunUntil([&] { return Settled<OWEnterName>(); }));
    auto* entry = Current<OWEnterName>();
    EXPECT_FALSE(entry->iCancel->prVisible());
    hb->frame();
    hb->type_text("anna b");
    hb->frames(2);
    EXPECT_EQ(entry->prName(), "anna b");
    Picture("04_name_entry");
    hb->key_down(rt::Key::Enter);
    hb->key_up(rt::Key::Enter);

    // The main menu greets the new player, who is saved.
    ASSERT_TRUE(RunUntil([&] { return Settled<OWMenu>(); }));
    hb->frames(30);
    Picture("05_main_menu");
    EXPECT_EQ(UI::iGAME->prPlayerName(), "ANNAB");
    EXPECT_EQ(UI::OWMenu[0][4].as_text(), "Welcome,   ANNAB");
    EXPECT_TRUE(std::filesystem::exists(storage.file("Tarnwick_Quorvane2")));
    EXPECT_EQ(Windows().size(), 1u) << "the intro and the name entry are gone";
    EXPECT_EQ(hb->stage().stage_width(), 1920);

    // Play opens the play window with the instructions for the new player; once they are
    // closed, offline, the level banner and then the goal follow.
    auto centre = [&](const rt::NodePtr& aNode) {
        rt::Rect b = aNode->bounds(&hb->stage());
        hb->click(b.x + b.width / 2, b.y + b.height / 2);
    };
    rt::set_network_interfaces_provider([] { return std::vector<rt::NetworkInterface>{}; });
    centre(Current<OWMenu>()->iPlayOnlineStrategy);
    ASSERT_TRUE(RunUntil([&] { return Current<OWGame>() != nullptr; }));
    auto* game = PastInstructions();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil([&] { return game->State() == OWGame::stShowGoal; }));
    hb->frames(30);
    Picture("06_play_window");
    EXPECT_TRUE(OGBitmapFactory::PlayBook()->prVisible());
}

}  // namespace
