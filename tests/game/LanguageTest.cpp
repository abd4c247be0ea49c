// The language window: the configured names with the one in use selected and in view, the
// switch (texts and layout set reloaded, the banner set up again, every window closed, the
// main menu next), the same language and Cancel, and the ad layer and book copy it covers.
#include <gtest/gtest.h>

#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWOptions.h"
#include "game/ScreenFixture.h"

using namespace screen_test;

namespace {

struct LanguageWindow : ScreenFixture {
    LanguageWindow() {
        // The shipped six, each on the English layout set (the only one of this build).
        SConfig::list_language.clear();
        for (auto [id, name] : {std::pair{"en", "English"},
                                {"de", "Deutsch"},
                                {"fr", "Français"},
                                {"ru", "Русский"},
                                {"uk", "Українська"},
                                {"es", "Español"}}) {
            if (std::string(id) != "en") AddPackageTexts(id);
            SConfig::list_language.push_back({id, std::string("text_") + id, name, "UI_EN"});
        }
    }
    std::shared_ptr<OWLanguage> Opened() { return Open<OWLanguage>(); }
    static void Pick(const std::shared_ptr<OWLanguage>& w, const std::string& aName) {
        w->iListBox->SetCurrentElement(aName);
        w->OnPress(nullptr, w->iListBox);
    }
    // The names the list shows now, top to bottom.
    static std::vector<int> ShownRows(const OListBox& aList) {
        std::vector<int> rows;
        for (int i = 0; i < static_cast<int>(aList.iElements.size()); ++i) rows.push_back(aList.iEShowInd + i);
        return rows;
    }
};

TEST_F(LanguageWindow, SixLanguagesInFiveRowsScrollAndTheOneInUseIsSelectedAndInView) {
    struct Case {
        const char* lang;
        int row;
        int firstShown;
    };
    for (Case c : {Case{"en", 0, 0}, Case{"ru", 3, 1}, Case{"es", 5, 1}, Case{"xx", 0, 0}}) {
        SCOPED_TRACE(c.lang);
        SConfig::language = c.lang;
        auto w = Opened();
        ASSERT_TRUE(w->iListBox);
        EXPECT_EQ(w->iListBox->iLBParams.size(), 6u);
        EXPECT_EQ(w->iListBox->prCurrentInd(), c.row);
        EXPECT_EQ(w->iListBox->iEShowInd, c.firstShown);
        EXPECT_EQ(w->iListBox->iElements.size(), 5u);
        EXPECT_EQ(w->iListBox->iUp->prVisible(), c.firstShown > 0);
        EXPECT_EQ(w->iListBox->iDown->prVisible(), c.firstShown == 0);
        w->Free();
    }
    // Several rows with the id in use: the last one counts.
    SConfig::list_language.push_back({"ru", "text_ru", "Русский (2)", "UI_EN"});
    SConfig::language = "ru";
    EXPECT_EQ(OWLanguage::CurrentRow(), 6);
}

TEST_F(LanguageWindow, WhileOpenTheBookCopyLiesBelowAndTheAdLayerIsHidden) {
    auto w = Opened();
    auto& layer = *app->iLayerWindow;
    ASSERT_TRUE(InWindowLayer(host->book2));
    EXPECT_LT(layer.child_index(host->book2.get()), layer.child_index(host->loop2.get()));
    EXPECT_LT(layer.child_index(host->loop2.get()), layer.child_index(w.get()));
    EXPECT_FALSE(app->iLayerAPI->visible());
    // A pick only moves the selection.
    Pick(w, "Deutsch");
    EXPECT_EQ(SConfig::language, "en");
    EXPECT_FALSE(app->iLayerAPI->visible());
    // The back key: the router hides and frees it.
    w->prVisible(false);
    w->Free();
    EXPECT_TRUE(app->iLayerAPI->visible());
    EXPECT_FALSE(InWindowLayer(host->book2));
    EXPECT_FALSE(InWindowLayer(host->loop2));
}

TEST_F(LanguageWindow, ChangeReloadsTheTextsAndTheSetsUpTheBannerAndClosesEveryWindow) {
    auto options = Open<OWOptions>();
    options->prActive(false);
    auto w = Opened();
    const rt::Value englishTables = UI::OWOptions;
    ASSERT_EQ(SStrings::getString("strOptions"), "Options");
    Pick(w, "Deutsch");
    hb->frames(1);
    Click(w->btnChange);
    EXPECT_EQ(SConfig::language, "de");
    EXPECT_EQ(SStrings::getString("strOptions"), "Optionen");
    EXPECT_EQ(UI::iGAME->prLang(), "de");         // the player keeps it
    EXPECT_TRUE(UI::OWOptions == englishTables);  // the same set's objects, installed again
    EXPECT_EQ(host->initAd, 1);
    EXPECT_EQ(host->adLanguage, "de");  // set up after the switch
    EXPECT_EQ(host->closeAll, 1);
    EXPECT_EQ(app->iSlot, UI::miMenu);
    EXPECT_EQ(Stats(), std::vector<std::string>{"language de"});
    EXPECT_TRUE(app->iLayerAPI->visible());
    EXPECT_FALSE(InWindowLayer(host->book2));
    // Every window freed; the topmost stays, hidden, for the router to drop.
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0], w);
    EXPECT_FALSE(w->prVisible());
    EXPECT_FALSE(w->btnChange);
    EXPECT_FALSE(InWindowLayer(host->book3));
}

TEST_F(LanguageWindow, TheLanguageInUseAndCancelLeadBackToTheWindowBelow) {
    struct Case {
        const char* name;
        bool change;
    };
    for (Case c : {Case{"English", true}, Case{"Deutsch", false}}) {
        SCOPED_TRACE(c.name);
        RecordingStats::calls.clear();
        app->iSlot = 0;
        auto w = Opened();
        Pick(w, c.name);
        w->OnPress(nullptr, c.change ? w->btnChange : w->btnCancel);
        EXPECT_EQ(SConfig::language, "en");
        EXPECT_EQ(SStrings::getString("strOptions"), "Options");
        EXPECT_EQ(app->iSlot, UI::miLastWindow);
        EXPECT_FALSE(w->prVisible());
        EXPECT_TRUE(app->iLayerAPI->visible());
        EXPECT_FALSE(InWindowLayer(host->book2));
        EXPECT_EQ(host->closeAll, 0);
        EXPECT_EQ(host->initAd, 0);
        // Change reports the language all the same (the back-end logs nothing for no change).
        EXPECT_EQ(Stats(), c.change ? std::vector<std::string>{"language en"} : std::vector<std::string>{});
        w->Free();
    }
}

TEST_F(LanguageWindow, TextsTheNewFileLacksKeepThePreviousLanguage) {
    SConfigLoader::sFiles.clear();
    AddTexts("text_en", R"(<texts><text id="strOptions">Options</text><text id="strOnlyEn">Kept</text></texts>)");
    AddTexts("text_de", R"(<texts><text id="strOptions">Optionen</text></texts>)");
    SConfig::language = "en";
    UI::ReInit();
    auto w = Opened();
    Pick(w, "Deutsch");
    w->OnPress(nullptr, w->btnChange);
    EXPECT_EQ(SStrings::getString("strOptions"), "Optionen");
    EXPECT_EQ(SStrings::getString("strOnlyEn"), "Kept");
}

}  // namespace
