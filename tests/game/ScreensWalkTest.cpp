// The real program on the headless back-end at 1920 x 1080, walked from its main menu
// through every screen around play: options, language, high scores with both pages, the
// player choice with a new player and a deletion, the exit confirmation and back, the
// countdown of the held back key, the in-game menu and the results. Each screen is written
// to <build>/screens/ to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "ENGINE/INTERFACE/OAlert.h"
#include "MAIN/WINDOWS/OWChoosePlayer.h"
#include "MAIN/WINDOWS/OWCloseApp.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWHighScores.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "MAIN/WINDOWS/OWOptions.h"
#include "MAIN/WINDOWS/OWResults.h"
#include "UI.h"
#include "game/ShellFixture.h"
#include "runtime/Key.h"

namespace {

struct Walk : shell_test::Started {
    Walk() : Started(1920, 1080) {}

    void Picture(const std::string& aName) {
        hb->frames(30);
        std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "screens";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(hb->write_png((dir / (aName + ".png")).string())) << aName;
    }
    // Frames until a window of the class is current, shown and still.
    template <class T>
    T* Settled() {
        RunUntil([this] { return Current<T>() && app->iWindow->prVisible() && !app->iWindow->prAnimation(); }, 600);
        return Current<T>();
    }
    void Click(const rt::NodePtr& aNode) {
        ASSERT_TRUE(aNode);
        rt::Rect r = aNode->bounds(&hb->stage());
        hb->click(r.x + r.width / 2, r.y + r.height / 2);
    }
    OWMenu* Menu() {
        OWMenu* menu = Settled<OWMenu>();
        EXPECT_TRUE(menu);
        return menu;
    }
    // The intro, then a tap: the main menu of the saved player.
    OWMenu* PastTheIntro() {
        EXPECT_TRUE(RunUntil([&] { return Current<OWIntro>() && Current<OWIntro>()->State() == OWIntro::stNormal; }));
        hb->click(960, 540);
        return Menu();
    }
};

TEST_F(Walk, EveryScreenFromTheMainMenu) {
    OWMenu* menu = PastTheIntro();
    ASSERT_TRUE(menu);

    // Options, then the language window from its button, then back.
    Click(menu->iOptions);
    auto* options = Settled<OWOptions>();
    ASSERT_TRUE(options);
    Picture("01_options");
    Click(options->iLanguageChange);
    auto* language = Settled<OWLanguage>();
    ASSERT_TRUE(language);
    Picture("02_language");
    Click(language->btnCancel);
    menu = Menu();
    ASSERT_TRUE(menu);

    // High scores, both pages.
    UI::iGAME->prMode(1);
    UI::iGAME->AddScoreInTable(1530);
    Click(menu->iHighScores);
    auto* scores = Settled<OWHighScores>();
    ASSERT_TRUE(scores);
    Picture("03_high_scores_local");
    Click(scores->iType->iDown);
    EXPECT_EQ(scores->iTable->prValue(), 1);
    Picture("04_high_scores_personal");
    Click(scores->iClose);
    menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(app->iHighScoresTableValue, 1);

    // The player choice: a new player, then deleting the current one.
    Click(menu->iBName);
    auto* choose = Settled<OWChoosePlayer>();
    ASSERT_TRUE(choose);
    Picture("05_choose_player");
    Click(choose->iNew);
    auto* entry = Settled<OWEnterName>();
    ASSERT_TRUE(entry);
    hb->type_text("bea");
    Picture("06_new_player");
    hb->key_down(rt::Key::Enter);
    hb->key_up(rt::Key::Enter);
    menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(UI::iGAME->prPlayerName(), "BEA");
    Click(menu->iBName);
    choose = Settled<OWChoosePlayer>();
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->iListBox->iLBParams.size(), 2u);
    Click(choose->iDelete);
    auto* confirm = Settled<OAlert>();
    ASSERT_TRUE(confirm);
    Picture("07_delete_player_confirm");
    Click((*confirm->iButtons)[0]);  // yes
    menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(UI::iGAME->prPlayerName(), "ANN");

    // The exit confirmation and back.
    Back();
    auto* exit = Settled<OAlert>();
    ASSERT_TRUE(exit);
    Picture("08_exit_confirm");
    Click((*exit->iButtons)[1]);  // no
    menu = Menu();
    ASSERT_TRUE(menu);

    // The back key held: its first key-down asks the exit question, the countdown opens
    // over it, and the release before the exit brings the question back.
    hb->key_down(rt::Key::Back);
    auto* question = Current<OAlert>();
    ASSERT_TRUE(question);
    for (int i = 0; i < 40 && !Current<OWCloseApp>(); ++i) {
        hb->run_for(100);
        hb->key_down(rt::Key::Back);
    }
    ASSERT_TRUE(Current<OWCloseApp>());
    hb->run_for(2500);
    hb->key_down(rt::Key::Back);
    Picture("09_countdown");
    hb->key_up(rt::Key::Back);
    ASSERT_TRUE(Settled<OAlert>() == question);
    EXPECT_TRUE(question->prActive());
    Click((*question->iButtons)[1]);  // no
    menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(rt::Runtime::get().exit_requested());
}

TEST_F(Walk, TheScreensOverThePlayWindowAndTheGlobalTop) {
    ASSERT_TRUE(PastTheIntro());

    // The in-game menu over the play window (its menu button deactivates it and asks).
    Clear();
    Route(UI::miGameMP);
    app->iWindow->prActive(false);
    Route(UI::miInGameMenu);
    auto* pause = Settled<OWInGameMenu>();
    ASSERT_TRUE(pause);
    Picture("10_in_game_menu");
    // Options from there: a copy of the title book covers the play screen.
    Click(pause->btnOptions);
    auto* options = Settled<OWOptions>();
    ASSERT_TRUE(options);
    Picture("11_options_over_play");
    Click(options->iCancel);
    ASSERT_TRUE(Settled<OWInGameMenu>() == pause);
    EXPECT_TRUE(pause->prActive());
    Click(pause->btnResume);
    EXPECT_EQ(OWInGameMenu::PRESS_BTN, OWInGameMenu::BTN_RESUME);

    // The results, as the play window shows them: at x 0, centred vertically, all revealed,
    // on the play book, with the level's parts gone.
    for (const auto& window : Windows())
        if (auto* game = dynamic_cast<OWGame*>(window.get())) game->set_visible(false);
    UI::iGAME->prMode(1);
    for (auto [name, v] : {std::pair{"Score", 1240}, {"TimeBonus", 870}, {"Bonus", 150}, {"Result", 2260}})
        UI::iGAME->Write(OGame::catTmp, name, v);
    UI::iGAME->AddScore(2260);  // booked when the level ended
    UI::OWResults[6].set(6, "Next level");
    auto results = rt::Create<OWResults>();
    app->iLayerWindow->add_child(results);
    results->Pos(0, 300 - results->prHeight() / 2);
    hb->run_for(4100);
    Picture("12_results");
    results->Free();
    app->iLayerWindow->remove_child(results);

    // The high scores with a global top that does not carry the player.
    auto client = Client();
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Menu());
    rt::Value top = rt::Value::list();
    for (auto [name, score] : {std::pair{"MAXIMILIAN", "98310"}, {"ZOE", "91200"}, {"KAITO", "88012"}})
        top.push(rt::Value::record({{"iName", name}, {"iScore", score}, {"iMe", "0"}}));
    client->top = top;
    Click(Current<OWMenu>()->iHighScores);
    auto* scores = Settled<OWHighScores>();
    ASSERT_TRUE(scores);
    EXPECT_FALSE(scores->iClear->prVisible());
    Picture("13_high_scores_global");
}

}  // namespace
