// The fading dialog base and the options: the fade schedule, the volume pickers' round trip
// and wrap, Cancel leaving what is heard and stored alone, music Off stopping the music, the
// language button and the title book copy behind the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ENGINE/CORE/OSound.h"
#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWOptions.h"
#include "game/ScreenFixture.h"
#include "runtime/Device.h"

using namespace screen_test;

namespace {

// Exercises the options dialog through its own handlers on a headless stage and compares what is
// stored with what is heard. A test sets the volumes through UI::iGAME, opens the dialog, moves
// the pickers, then presses Accept, Cancel or the language button. The stored side is read back
// from the game's saved values, the heard side from OSound and the back-end's channel volumes. The
// picker helpers call OnPress directly and so work during the fade, whereas tests that click with
// the pointer first run 21 frames to let the fade-in end.
struct Options : ScreenFixture {
    std::shared_ptr<OWOptions> Opened() {
        auto w = Open<OWOptions>();
        w->Pos(252, 20);
        return w;
    }
    static std::string Shown(const std::shared_ptr<OListBox>& aPicker) { return aPicker->prCurrentLBParam().as_text(); }
    // iDown is the right arrow and steps to the next item, going from the last round to the first;
    // iUp steps back the same way.
    static void Right(const std::shared_ptr<OListBox>& aPicker, int aTimes = 1) {
        for (int i = 0; i < aTimes; ++i) aPicker->OnPress(nullptr, aPicker->iDown);
    }
    static void Left(const std::shared_ptr<OListBox>& aPicker, int aTimes = 1) {
        for (int i = 0; i < aTimes; ++i) aPicker->OnPress(nullptr, aPicker->iUp);
    }
    // The stored volumes as the save file has them.
    static double StoredSound() { return UI::iGAME->Read(OGame::catGlobal, OGame::strgSoundVolume).as_real(-1); }
    // The fallback of -1 lies outside the volume range, so a value that cannot be read does not
    // pass for a stored 0, which is Off.
    static double StoredMusic() { return UI::iGAME->Read(OGame::catGlobal, OGame::strgMusicVolume).as_real(-1); }
};

TEST_F(Options, FadesInOverTwentyFramesThenTakesThePointer) {
    auto w = Opened();
    EXPECT_EQ(w->State(), OWDialog::stShow);
    EXPECT_TRUE(w->visible());
    EXPECT_DOUBLE_EQ(w->alpha, 0);
    // The twentieth step brings alpha to 1 while the state is still stShow; the change to stNormal
    // takes the 21st frame, which is why other tests run 21 frames after opening.
    for (int frame = 1; frame <= 20; ++frame) {
        hb->frame();
        ASSERT_EQ(w->State(), OWDialog::stShow) << frame;
        EXPECT_NEAR(w->alpha, 0.05 * frame, 1e-9) << frame;
    }
    hb->frame();
    EXPECT_EQ(w->State(), OWDialog::stNormal);
    EXPECT_DOUBLE_EQ(w->alpha, 1);
    EXPECT_TRUE(w->mouse_enabled);
    // Late frames do not hurry the fade: one step per display frame.
    auto late = Opened();
    // A 200 ms frame covers about twelve logic frames of 1/60 s, yet alpha moves by a single 0.05.
    hb->frame(200);
    EXPECT_NEAR(late->alpha, 0.05, 1e-9);
}

TEST_F(Options, TheBaseFadesToInactiveAndBackAndHides) {
    auto w = Opened();
    hb->frames(21);
    w->Enabled(false);
    EXPECT_EQ(w->State(), OWDialog::stSetInactive);
    hb->frames(16);  // 1 down to 0.2 in 0.05 steps
    EXPECT_EQ(w->State(), OWDialog::stSetInactive);
    // Sixteen steps of 0.05 have taken alpha from 1 to 0.2; the seventeenth frame changes the
    // state and turns the pointer off.
    hb->frame();
    EXPECT_EQ(w->State(), OWDialog::stInactive);
    EXPECT_LE(w->alpha, 0.2 + 1e-9);
    EXPECT_FALSE(w->mouse_enabled);
    w->Enabled(true);
    // The way back from 0.2 to 1 needs sixteen steps, so 18 frames leave room for the change of
    // state.
    hb->frames(18);
    EXPECT_EQ(w->State(), OWDialog::stNormal);
    EXPECT_TRUE(w->mouse_enabled);
    w->State(OWDialog::stHide);
    hb->frames(21);
    EXPECT_EQ(w->State(), OWDialog::stInvisible);
    EXPECT_FALSE(w->prVisible());
    EXPECT_FALSE(w->visible());
}

TEST_F(Options, EveryVolumeOpensAtItsItemAndIsStoredBackExactly) {
    // The two volumes run in opposite directions so that mixed-up pickers show: at k = 3 the sound
    // is 0.3 on item 3 and the music 0.7 on item 7.
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        UI::iGAME->prSoundVolume(k / 10.0);
        UI::iGAME->prMusicVolume((10 - k) / 10.0);
        auto w = Opened();
        EXPECT_EQ(w->iSound->prCurrentInd(), k);
        EXPECT_EQ(w->iMusic->prCurrentInd(), 10 - k);
        EXPECT_EQ(Shown(w->iSound), k == 0 ? SStrings::getString("strOff") : std::to_string(10 * k) + "%");
        w->OnPress(nullptr, w->iAccept);
        // The comparison is exact: 3 / 10.0 equals the literal 0.3, while 3 * 0.1 gives
        // 0.30000000000000004, so the way from item to volume must not drift.
        EXPECT_EQ(StoredSound(), k / 10.0);
        EXPECT_EQ(StoredMusic(), (10 - k) / 10.0);
        EXPECT_EQ(OSound::SoundVolume(), k / 10.0);
        w->Free();
    }
    // The usual stored values, the way the issue names them.
    UI::iGAME->prSoundVolume(0.6);
    UI::iGAME->prMusicVolume(0.3);
    auto w = Opened();
    EXPECT_EQ(Shown(w->iSound), "60%");
    EXPECT_EQ(Shown(w->iMusic), "30%");
    w->OnPress(nullptr, w->iAccept);
    EXPECT_EQ(StoredSound(), 0.6);
    EXPECT_EQ(StoredMusic(), 0.3);
}

// A stored volume out of range opens at the item of what is heard, and Accept stores that.
TEST_F(Options, AStoredVolumeOutOfRangeOpensAtTheNearestEnd) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        int item;
    } cases[] = {{7.5, 10}, {-1, 0}, {1e300, 10}, {-1e300, 0}, {inf, 10}, {-inf, 0}, {std::nan(""), 0}};
    // NaN lands on item 0 like the negative values. The huge and infinite ones have to be limited
    // before they become an item number, since converting such a double to int is undefined in
    // C++.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Cleared so that the trace found below belongs to this case and not to an earlier one.
        traces.clear();
        UI::iGAME->Write(OGame::catGlobal, OGame::strgSoundVolume, c.stored);
        UI::iGAME->Write(OGame::catGlobal, OGame::strgMusicVolume, c.stored);
        auto w = Opened();
        EXPECT_EQ(w->iSound->prCurrentInd(), c.item);
        EXPECT_EQ(w->iMusic->prCurrentInd(), c.item);
        EXPECT_TRUE(Traced("out of range"));
        w->OnPress(nullptr, w->iAccept);
        EXPECT_EQ(StoredSound(), c.item / 10.0);
        EXPECT_EQ(StoredMusic(), c.item / 10.0);
        w->Free();
    }
}

TEST_F(Options, ThePickersWrapBothWays) {
    UI::iGAME->prSoundVolume(1);
    auto w = Opened();
    hb->frames(21);
    ASSERT_EQ(Shown(w->iSound), "100%");
    Click(w->iSound->iDown);  // the right arrow, inside the frame around the pickers
    EXPECT_EQ(Shown(w->iSound), SStrings::getString("strOff"));
    EXPECT_EQ(w->iSound->prCurrentInd(), 0);
    Left(w->iSound);
    EXPECT_EQ(Shown(w->iSound), "100%");
    // There are eleven items, Off and 10% to 100%, so eleven presses end where they began.
    Right(w->iSound, 11);  // once round
    EXPECT_EQ(Shown(w->iSound), "100%");
    // The full-screen picker has two items.
    ASSERT_TRUE(w->iFullScreen);
    EXPECT_EQ(w->iFullScreen->iLBParams.size(), 2u);
}

TEST_F(Options, CancelChangesNothingHeardOrStored) {
    UI::iGAME->prSoundVolume(0.6);
    UI::iGAME->prMusicVolume(0.3);
    OSound::PlayListAdd("RES/SOUND/music.mp3");
    OSound::PlayMusic();
    hb->frames(2);
    ASSERT_TRUE(OSound::MusicPlaying());
    // The channel started last is the music's. Its volume is checked besides OSound's own figure,
    // because it shows what the back-end really plays.
    rt::ChannelId music = hb->sound().sounding().back();
    auto w = Opened();
    Right(w->iSound, 3);
    // A music volume of 0.3 opens on item 3, so three steps left reach item 0.
    Left(w->iMusic, 3);  // to Off
    ASSERT_EQ(Shown(w->iMusic), SStrings::getString("strOff"));
    // Moving the pickers is not heard.
    EXPECT_EQ(OSound::SoundVolume(), 0.6);
    EXPECT_DOUBLE_EQ(hb->sound().volume_of(music), 0.3);
    w->OnPress(nullptr, w->iCancel);
    EXPECT_FALSE(w->prVisible());
    EXPECT_EQ(StoredSound(), 0.6);
    EXPECT_EQ(StoredMusic(), 0.3);
    EXPECT_EQ(OSound::SoundVolume(), 0.6);
    EXPECT_EQ(OSound::MusicVolume(), 0.3);
    EXPECT_TRUE(OSound::MusicPlaying());
    EXPECT_DOUBLE_EQ(hb->sound().volume_of(music), 0.3);
    // Cancel by itself takes the book copy off the window layer; no Free has been called yet.
    EXPECT_FALSE(InWindowLayer(host->book3));
    EXPECT_FALSE(InWindowLayer(host->loop3));
    EXPECT_TRUE(app->iAsks.empty());
}

TEST_F(Options, MusicOffOnAcceptStopsTheMusicAndALaterAcceptStartsItAgain) {
    UI::iGAME->prMusicVolume(0.3);
    OSound::PlayListAdd("RES/SOUND/music.mp3");
    OSound::PlayMusic();
    hb->frames(2);
    ASSERT_TRUE(OSound::MusicPlaying());
    auto w = Opened();
    Left(w->iMusic, 3);
    w->OnPress(nullptr, w->iAccept);
    EXPECT_FALSE(OSound::MusicPlaying());
    EXPECT_EQ(StoredMusic(), 0);
    // Off ends the channel instead of leaving it sounding at volume 0.
    EXPECT_TRUE(hb->sound().sounding().empty());
    w->Free();
    auto again = Opened();
    ASSERT_EQ(again->iMusic->prCurrentInd(), 0);
    Right(again->iMusic, 5);
    again->OnPress(nullptr, again->iAccept);
    hb->frames(2);
    EXPECT_TRUE(OSound::MusicPlaying());
    ASSERT_FALSE(hb->sound().sounding().empty());
    EXPECT_DOUBLE_EQ(hb->sound().volume_of(hb->sound().sounding().back()), 0.5);
}

TEST_F(Options, TheBookCopyLiesBelowTheDialogUntilItCloses) {
    rt::Device::get().screen_width = 1920;
    rt::Device::get().screen_height = 1080;
    auto w = Opened();
    ASSERT_TRUE(InWindowLayer(host->book3));
    ASSERT_TRUE(InWindowLayer(host->loop3));
    auto& layer = *app->iLayerWindow;
    // A higher child index is drawn later, so from back to front the order is book3, loop3,
    // dialog.
    EXPECT_LT(layer.child_index(host->book3.get()), layer.child_index(host->loop3.get()));
    EXPECT_LT(layer.child_index(host->loop3.get()), layer.child_index(w.get()));
    // The language button and the credit line are shown, the full-screen picker is not.
    EXPECT_TRUE(w->iLanguageChange->prVisible());
    EXPECT_TRUE(w->iPoweredBy->visible());
    EXPECT_FALSE(w->iFullScreen->prVisible());
    EXPECT_EQ(w->iFullScreen->prCurrentInd(), 0);
    // The back key hides the dialog through the router, which frees it: the copy goes.
    w->prVisible(false);
    w->Free();
    EXPECT_FALSE(InWindowLayer(host->book3));
    EXPECT_FALSE(InWindowLayer(host->loop3));
    w->Free();  // twice is harmless
}

TEST_F(Options, TheFullScreenItemFollowsTheStageAgainstTheScreen) {
    // A screen exactly as large as the stage selects item 1; in the test above, the 1920 x 1080
    // screen gives item 0.
    rt::Device::get().screen_width = hb->stage().stage_width();
    rt::Device::get().screen_height = hb->stage().stage_height();
    auto w = Opened();
    EXPECT_EQ(w->iFullScreen->prCurrentInd(), 1);
    w->OnPress(nullptr, w->iAccept);
    EXPECT_TRUE(UI::iGAME->prFullScreen());
}

TEST_F(Options, TheLanguageButtonStoresThenAsksForTheLanguageWindow) {
    UI::iGAME->prSoundVolume(0.6);
    auto w = Opened();
    // From item 6 to item 4: the language button stores the pickers' values just as Accept does,
    // hence the 0.4 below.
    Left(w->iSound, 2);
    hb->frames(21);
    Click(w->iLanguageChange);
    EXPECT_FALSE(w->prVisible());
    EXPECT_EQ(StoredSound(), 0.4);
    EXPECT_EQ(app->iAsks, std::vector<int>{UI::miLanguage});
    EXPECT_FALSE(InWindowLayer(host->book3));
    // Not when a language window is already the topmost window.
    app->iAsks.clear();
    auto again = Opened();
    auto language = Open<OWLanguage>();
    // Pressed through the handler, since the language window now lies above the dialog.
    again->OnPress(nullptr, again->iLanguageChange);
    EXPECT_TRUE(app->iAsks.empty());
}

}  // namespace
