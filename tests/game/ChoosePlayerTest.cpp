// The player choice: the sorted list with the current player in view, a pick making that
// player current at once, Cancel putting back the copy taken at opening, Accept with and
// without another stored language, New and Delete, and presses while it is not active.
#include <gtest/gtest.h>

#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/WINDOWS/OWChoosePlayer.h"
#include "game/ScreenFixture.h"
#include "runtime/Device.h"

using namespace screen_test;

namespace {

struct ChoosePlayer : ScreenFixture {
    ChoosePlayer() {
        AddPackageTexts("de");
        SConfig::list_language.push_back({"de", "text_de", "Deutsch", "UI_EN"});
        for (const char* name : {"Gus", "Eve", "Bob", "Dan", "Fay", "Cid"}) UI::iGAME->prPlayerName(name);
        UI::iGAME->prPlayerName("Ann");
        rt::Device::get().languages = {"fr-FR"};
    }
    std::shared_ptr<OWChoosePlayer> Opened() {
        auto w = Open<OWChoosePlayer>();
        hb->frames(10);  // the dialog's and the arrows' fades
        return w;
    }
    static void Pick(const std::shared_ptr<OWChoosePlayer>& w, const std::string& aName) {
        w->iListBox->SetCurrentElement(aName);
        w->OnPress(nullptr, w->iListBox);
    }
    // The current player of the save file as a new run reads it.
    static std::string SavedPlayer() { return rt::Create<OCGame>()->prPlayerName(); }
    static std::string SysLang() { return UI::iGAME->prPlayerData()[OCGame::kSysLastLanguage].as_text(); }
};

TEST_F(ChoosePlayer, TheNamesAreSortedAndTheCurrentPlayerIsSelectedInView) {
    UI::iGAME->prPlayerName("Gus");
    auto w = Opened();
    const OListBox& list = *w->iListBox;
    ASSERT_EQ(list.iLBParams.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list.iLBParams[i].as_text().substr(0, 1), std::string(1, "ABCDEFG"[i])) << i;
    EXPECT_EQ(list.prCurrentLBParam().as_text(), "Gus");
    EXPECT_EQ(list.iEShowInd, 2);  // rows 2 to 6 shown, Gus last
    EXPECT_TRUE(list.iUp->prVisible());
    EXPECT_FALSE(list.iDown->prVisible());
}

TEST_F(ChoosePlayer, APickMakesThePlayerCurrentAtOnceAndCancelPutsTheOpeningBack) {
    auto w = Opened();
    Pick(w, "Dan");
    EXPECT_EQ(UI::iGAME->prPlayerName(), "Dan");
    EXPECT_EQ(SavedPlayer(), "Dan");
    UI::iGAME->AddScore(500);  // what happened to the players meanwhile
    Pick(w, "Eve");
    w->OnPress(nullptr, w->iCancel);
    EXPECT_EQ(UI::iGAME->prPlayerName(), "Ann");
    EXPECT_EQ(SavedPlayer(), "Ann");
    UI::iGAME->prPlayerName("Dan");
    EXPECT_EQ(UI::iGAME->prScore(), 0u);  // the copy of the opening, not the data as it became
    EXPECT_EQ(app->iAsks, std::vector<int>{UI::miMenu});
    EXPECT_FALSE(w->prVisible());
    EXPECT_EQ(SConfig::language, "en");
    EXPECT_EQ(host->closeAll, 0);
}

TEST_F(ChoosePlayer, PickingTheCurrentPlayerOrScrollingChangesNothing) {
    auto w = Opened();
    std::string before = UI::iGAME->prUniqueCode();
    Pick(w, "Ann");
    w->OnPress(nullptr, w->iListBox->iDown);  // an arrow reports as a press of the list
    EXPECT_EQ(UI::iGAME->prPlayerName(), "Ann");
    EXPECT_EQ(UI::iGAME->prUniqueCode(), before);
    EXPECT_TRUE(app->iAsks.empty());
}

TEST_F(ChoosePlayer, AcceptWithAnotherStoredLanguageSwitchesAndClosesEveryWindow) {
    UI::iGAME->prPlayerName("Bob");
    UI::iGAME->prLang("de");
    UI::iGAME->prPlayerName("Ann");
    client->connected = true;
    auto w = Opened();
    Pick(w, "Bob");
    w->OnPress(nullptr, w->iAccept);
    EXPECT_EQ(client->disconnects, 1);
    EXPECT_EQ(SConfig::language, "de");
    EXPECT_EQ(SStrings::getString("strOptions"), "Optionen");
    EXPECT_EQ(host->closeAll, 1);
    EXPECT_EQ(host->initAd, 0);  // the banner keeps its language
    EXPECT_EQ(app->iAsks, std::vector<int>{UI::miMenu});
    EXPECT_EQ(SysLang(), "fr");
    EXPECT_FALSE(w->prVisible());  // hidden by the closing of every window
}

TEST_F(ChoosePlayer, AcceptWithTheLanguageInUseOrNoneHidesTheDialog) {
    struct Case {
        const char* stored;
        const char* after;
    };
    for (Case c : {Case{"en", "en"}, Case{"", "en"}}) {
        SCOPED_TRACE(c.stored);
        UI::iGAME->prPlayerName("Cid");
        UI::iGAME->prLang(c.stored);
        UI::iGAME->prPlayerName("Ann");
        app->iAsks.clear();
        auto w = Opened();
        Pick(w, "Cid");
        w->OnPress(nullptr, w->iAccept);
        EXPECT_EQ(UI::iGAME->prLang(), c.after);
        EXPECT_EQ(SysLang(), "fr");
        EXPECT_EQ(SConfig::language, "en");
        EXPECT_EQ(host->closeAll, 0);
        EXPECT_EQ(app->iAsks, std::vector<int>{UI::miMenu});
        EXPECT_FALSE(w->prVisible());
        EXPECT_EQ(client->disconnects, 0);  // not connected
        w->Free();
    }
}

TEST_F(ChoosePlayer, NewAndDeleteAskForTheirWindowsAndTheInactiveDialogIgnoresPresses) {
    struct Case {
        std::shared_ptr<OMButton> OWChoosePlayer::*button;
        int id;
    };
    for (Case c :
         {Case{&OWChoosePlayer::iNew, UI::miEnterNewName}, Case{&OWChoosePlayer::iDelete, UI::miDeletePlayerConfirm}}) {
        SCOPED_TRACE(c.id);
        app->iAsks.clear();
        auto w = Opened();
        Click((*w).*c.button);
        EXPECT_EQ(app->iAsks, std::vector<int>{c.id});
        EXPECT_FALSE(w->prActive());
        EXPECT_FALSE(w->prVisible());
        // Hidden and inactive, it takes no further press.
        w->OnPress(nullptr, w->iCancel);
        Pick(w, "Bob");
        EXPECT_EQ(app->iAsks, std::vector<int>{c.id});
        EXPECT_EQ(UI::iGAME->prPlayerName(), "Ann");
        w->Free();
    }
}

TEST_F(ChoosePlayer, ReactivationFillsTheListAgain) {
    auto w = Opened();
    w->prActive(false);
    UI::iGAME->prPlayerName("Abe");  // a new player came meanwhile
    w->prActive(true);
    EXPECT_EQ(w->iListBox->iLBParams.size(), 8u);
    EXPECT_EQ(w->iListBox->prCurrentLBParam().as_text(), "Abe");
}

}  // namespace
