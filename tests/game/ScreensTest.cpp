// The first screens in the running program: the intro's frame schedule and its wait for
// the start-up ad, the name entry's cleaning of names, the main menu's rating line and
// players counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ENGINE/CORE/OSound.h"
#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "UI.h"
#include "game/ShellFixture.h"
#include "runtime/Key.h"

namespace {

using shell_test::Started;

struct Intro : Started {
    std::shared_ptr<OWIntro> intro;  // held: the router drops the intro once it is hidden
    // A new intro, opened outside a frame so that its frames can be counted.
    void Open() {
        Clear();
        Route(UI::miIntro);
        intro = std::dynamic_pointer_cast<OWIntro>(app->iWindow);
        ASSERT_TRUE(intro);
    }
    // Frames until the intro is in the state; how many.
    int FramesUntil(int aState, int aMost = 2000) {
        int n = 0;
        while (intro->State() != aState && n < aMost) {
            hb->frame();
            ++n;
        }
        return n;
    }
    void Tap() { hb->click(640, 360); }
    static bool TitleShown() {
        for (const auto& part : {OGBitmapFactory::Name(), OGBitmapFactory::Name2(), OGBitmapFactory::Site()})
            if (part->alpha != 1) return false;
        return true;
    }
};

TEST_F(Intro, WithoutAnAdItRunsThreeHundredSixtySixFramesAndHides) {
    Open();
    EXPECT_EQ(OGBitmapFactory::MainBorder()->alpha, 1);
    EXPECT_EQ(FramesUntil(OWIntro::stShowHeader), 21);
    EXPECT_EQ(FramesUntil(OWIntro::stShowFooter), 41);
    EXPECT_EQ(FramesUntil(OWIntro::stShowName), 41);
    EXPECT_EQ(FramesUntil(OWIntro::stNormal), 81);
    EXPECT_EQ(FramesUntil(OWIntro::stShowAd), 182);  // 181 frames of the full picture, one of stHide
    EXPECT_TRUE(intro->prVisible());
    hb->frame();
    EXPECT_FALSE(intro->prVisible());
    EXPECT_TRUE(TitleShown());
    EXPECT_EQ(app->prMenuItem(), UI::miMenu);
}

TEST_F(Intro, ATapEndsItFromTheFootersFadeOn) {
    for (int frames : {0, 61, 62, 200}) {
        SCOPED_TRACE(frames);
        Open();
        hb->frames(frames);
        Tap();
        EXPECT_EQ(intro->prVisible(), frames < 62);
        EXPECT_EQ(TitleShown(), frames >= 62);
    }
}

TEST_F(Intro, ItWaitsForTheStartUpAdsCallback) {
    // The ad asked for at the start has not called back yet.
    OWIntro::adShowFinished = false;
    Open();
    hb->frames(100);
    Tap();
    EXPECT_TRUE(intro->prVisible()) << "no tap before the ad has called back";
    EXPECT_EQ(FramesUntil(OWIntro::stShowAd), 266);
    hb->frames(60);
    EXPECT_TRUE(intro->prVisible());
    OWIntro::AdFinished();
    hb->frame();
    EXPECT_FALSE(intro->prVisible());
}

TEST_F(Intro, TenSecondsAfterItsEndItDoesTheAdsWorkItself) {
    OWIntro::adShowFinished = false;
    OSound::AdShowMute(true);
    Open();
    FramesUntil(OWIntro::stShowAd);
    hb->run_for(9900);
    EXPECT_TRUE(intro->prVisible());
    EXPECT_TRUE(OSound::Mute());
    hb->run_for(200);
    EXPECT_FALSE(intro->prVisible());
    EXPECT_TRUE(OWIntro::adShowFinished);
    EXPECT_FALSE(OSound::Mute()) << "the sound is back";
    EXPECT_TRUE(Traced("has not called back within 10 s"));
}

TEST(EnterNameClean, TypedNamesBecomeUpperCaseLettersAndDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {" anna b ", "ANNAB"}, {"j.doe_1", "JDOE1"},   {"@-.", ""},   {"   ", ""},
        {"Zoe", "ZOE"},        {"a1 b2 c3", "A1B2C3"}, {"x@y", "XY"},
    };
    for (const auto& [typed, name] : cases) EXPECT_EQ(OWEnterName::CleanName(typed), name) << typed;
}

struct EnterName : Started {
    std::shared_ptr<OWEnterName> entry;  // held: the router drops the dialog once it is hidden
    OWEnterName* Open(int aId) {
        Clear();
        Route(aId);
        EXPECT_TRUE(Settle());
        hb->frame();
        entry = std::dynamic_pointer_cast<OWEnterName>(app->iWindow);
        return entry.get();
    }
    void Enter() {
        hb->key_down(rt::Key::Enter);
        hb->key_up(rt::Key::Enter);
    }
};

TEST_F(EnterName, ANameThatCleansToNothingIsRefusedAndTheDialogStays) {
    ASSERT_TRUE(Open(UI::miEnterNewName));
    EXPECT_EQ(entry->prName(), "");
    hb->type_text("@-.");
    EXPECT_EQ(entry->prName(), "@-.");
    Enter();
    EXPECT_TRUE(entry->prVisible());
    EXPECT_EQ(entry->prName(), "");
    EXPECT_EQ(UI::iGAME->prPlayerName(), "ANN");
}

TEST_F(EnterName, AnExistingPlayerIsChosenAndTakesTheLanguageInUse) {
    UI::iGAME->prPlayerName("BEA");
    UI::iGAME->prLang("de");
    UI::iGAME->prPlayerName("ANN");
    ASSERT_EQ(UI::iGAME->prLang(), "en");
    ASSERT_TRUE(Open(UI::miEnterNewName));
    hb->type_text(" bea");
    Enter();
    EXPECT_FALSE(entry->prVisible());
    EXPECT_EQ(UI::iGAME->prPlayerName(), "BEA");
    EXPECT_EQ(UI::iGAME->prLang(), "en");
}

TEST_F(EnterName, WithoutCancelEscapeDoesNothingAndAcceptSitsInTheMiddle) {
    ASSERT_TRUE(Open(UI::miEnterNameFirst));
    EXPECT_EQ(entry->prName(), "ANN") << "the current player's name";
    EXPECT_FALSE(entry->iCancel->prVisible());
    EXPECT_DOUBLE_EQ(entry->iAccept->prX(), 78);
    hb->key_down(rt::Key::Escape);
    hb->key_up(rt::Key::Escape);
    hb->frames(30);
    EXPECT_TRUE(entry->prVisible());
    // With a cancel button Escape closes it.
    ASSERT_TRUE(Open(UI::miEnterNewName));
    hb->key_down(rt::Key::Escape);
    EXPECT_FALSE(entry->prVisible());
}

TEST_F(Started, MenuRatingRepliesByTheirFields) {
    const std::string r1 = SStrings::getString("strReiting1"), r2 = SStrings::getString("strReiting2");
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"0,BOB,120", "1" + r1 + "BOB" + r2 + "120"},
        {"41,BOB,7", "42" + r1 + "BOB" + r2 + "7"},
        {"x,BOB,5", "1" + r1 + "BOB" + r2 + "5"},     // a place that is no number reads 0
        {"3,BOB,", "4" + r1 + "BOB" + r2},            // an empty score reads as a number
        {"0,B<o>b!,9", "1" + r1 + "Bob" + r2 + "9"},  // the name as the hub shows names
        {"3,BOB", std::nullopt},                      // two fields: a ghost-record reply
        {"3,,5", std::nullopt},                       // no name
        {"3,BOB,lots", std::nullopt},                 // a score that is no number
        {"3,BOB,0x10", std::nullopt},
        {"", std::nullopt},
        // Numbers beyond 32 bits are garbage: a score skips the line, a place reads 0.
        {"3,BOB,4294967295", "4" + r1 + "BOB" + r2 + "4294967295"},
        {"3,BOB,-2147483648", "4" + r1 + "BOB" + r2 + "-2147483648"},
        {"3,BOB,4294967296", std::nullopt},
        {"3,BOB,99999999999", std::nullopt},
        {"3,BOB,000000000012", std::nullopt},
        {"3,BOB,1e300", std::nullopt},
        {"2147483647,BOB,5", "2147483647" + r1 + "BOB" + r2 + "5"},
        {"2147483648,BOB,5", "1" + r1 + "BOB" + r2 + "5"},
        {"-99999999999,BOB,5", "1" + r1 + "BOB" + r2 + "5"},
    };
    for (const auto& [reply, line] : cases) EXPECT_EQ(OWMenu::RatingLine(reply), line) << reply;
    const std::string digits(1000000, '9');
    EXPECT_EQ(OWMenu::RatingLine("3,BOB," + digits), std::nullopt);
    EXPECT_EQ(OWMenu::RatingLine(digits + ",BOB,5"), "1" + r1 + "BOB" + r2 + "5");
}

struct Menu : Started {
    std::shared_ptr<shell_test::FakeClient> client = Client();
    OWMenu* Open() {
        Clear();
        Route(UI::miMenu);
        return Current<OWMenu>();
    }
};

TEST_F(Menu, ThePlayersCounterShowsTheClampedCountBelowPlay) {
    auto* menu = Open();
    ASSERT_TRUE(menu);
    // None online at the opening: counter and label hidden at once.
    EXPECT_FALSE(menu->iCPlayers->prVisible());
    EXPECT_FALSE(menu->iPlayers->prVisible());
    EXPECT_FALSE(menu->iCPlayers->prAnimation());
    // Below the Play button's layout y, the label beside it.
    EXPECT_DOUBLE_EQ(menu->iCPlayers->prX(), menu->iPlayOnlineStrategy->prX());
    double playY = 0;
    for (size_t i = 0; i < UI::OWMenu.size(); ++i)
        if (UI::OWMenu[i][UI::OWMenu[i].size() - 3].as_text() == "iPlayOnlineStrategy")
            playY = UI::OWMenu[i][UI::OWMenu[i].size() - 4].as_real();
    EXPECT_DOUBLE_EQ(menu->iCPlayers->prY(), playY + 35);
    EXPECT_DOUBLE_EQ(menu->iPlayers->prX(), menu->iCPlayers->prX() + 60);

    // Twelve: both shown, the counter with its fade, the label at once.
    client->users = 12;
    hb->frame();
    EXPECT_TRUE(menu->iCPlayers->prVisible());
    EXPECT_TRUE(menu->iPlayers->prVisible());
    EXPECT_TRUE(menu->iCPlayers->prAnimation());
    EXPECT_EQ(menu->iCPlayers->prValue(), 12);

    // More than six digits show 999999, and the counter then rests.
    client->users = 1234567;
    hb->frames(120);
    EXPECT_EQ(menu->iCPlayers->prValue(), 999999);
    EXPECT_FALSE(menu->iCPlayers->prAnimation());
    // None again: both hidden.
    client->users = 0;
    hb->frames(30);
    EXPECT_FALSE(menu->iCPlayers->prVisible());
    EXPECT_FALSE(menu->iPlayers->prVisible());
}

TEST_F(Menu, TheRatingLineAsksOnAcrossTheWrapOfTheMillisecondCounter) {
    hb->advance_clock(2147483647.0 - 20000 - hb->now());
    hb->frame();
    client->state = 7;
    auto* menu = Open();
    ASSERT_TRUE(menu);
    client->queue = {"0,BOB,120"};
    hb->run_for(30500);
    EXPECT_EQ(client->turns.size(), 2u);
    EXPECT_EQ(menu->prRatingText(),
              "1" + SStrings::getString("strReiting1") + "BOB" + SStrings::getString("strReiting2") + "120");
    hb->run_for(30500);
    EXPECT_EQ(client->turns.size(), 3u);
}

TEST_F(Menu, TheRatingLineAsksEveryThirtySecondsAndShowsTheReplyAtTheNextAsk) {
    client->state = 7;
    client->queue = {"5,OLD,1"};  // dropped at the opening
    auto* menu = Open();
    ASSERT_TRUE(menu);
    const std::string r1 = SStrings::getString("strReiting1"), r2 = SStrings::getString("strReiting2");
    EXPECT_EQ(menu->prRatingText(), "ANN" + r2 + "0") << "the own line first (the text lower-cased)";
    ASSERT_EQ(client->turns.size(), 1u);
    EXPECT_EQ(client->turns[0][0].as_text(), "rdr");
    client->queue = {"0,BOB,120"};
    hb->run_for(29000);
    EXPECT_EQ(client->turns.size(), 1u);
    hb->run_for(1500);
    EXPECT_EQ(client->turns.size(), 2u);
    EXPECT_EQ(menu->prRatingText(), "1" + r1 + "BOB" + r2 + "120");
    EXPECT_TRUE(client->queue.empty());
    // A refused reply changes nothing, and the queue is emptied all the same.
    client->queue = {"2,BOB"};
    hb->run_for(30500);
    EXPECT_EQ(menu->prRatingText(), "1" + r1 + "BOB" + r2 + "120");
    EXPECT_TRUE(client->queue.empty());
    // Out of the zone only the wait starts again.
    client->state = 2;
    client->queue = {"0,CY,1"};
    hb->run_for(30500);
    EXPECT_EQ(client->turns.size(), 3u);
    EXPECT_EQ(client->queue.size(), 1u);
}

}  // namespace
