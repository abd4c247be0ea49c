/*
 * Builds the main menu from its layout table, with the greeting written in beforehand, and then
 * keeps two parts live from the multiplayer client: the player count on each frame and the rating
 * line on a timer. The rating is polled: each round takes the reply to an earlier request and
 * sends a new one, so a line shown is about one interval old. Button presses become window ids
 * passed on through ScreenHost, or calls to the support system. Opening the menu also mutes the
 * sound until the ad's callback turns it on again.
 */
#include "MAIN/WINDOWS/OWMenu.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "ENGINE/MULTIPLEER/OReply.h"
#include "ENGINE/UTILS/SStrings.h"
#include "GL.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "Partner.h"
#include "UI.h"
#include "runtime/Runtime.h"
#include "runtime/Utf8Case.h"

namespace {

// The layout y of the table row that builds the named member.
std::optional<double> LayoutY(const rt::Value& aTable, const char* aMember) {
    // Fields are counted from the row's end, so rows with different numbers of leading arguments
    // read alike: in a row of 9 the member name is field 6 and y is field 5.
    for (size_t i = 0; i < aTable.size(); ++i) {
        const rt::Value& row = aTable[i];
        size_t n = row.size();
        if (n >= 5 && row[n - 3].as_text() == aMember) return row[n - 4].as_real();
    }
    return std::nullopt;
}

// Handed to the ad manager as its callback; it undoes the mute made at the end of Init.
void EnableSound() { OSound::AdShowMute(false); }

}  // namespace

OWMenu::OWMenu() : ODialog(UI::OWMenu) {}

const OIObject::Members& OWMenu::ClassMembers() {
    // iInfo is not listed because BuildRating creates it from a table of its own.
    static const Members table = Members(&ODialog::ClassMembers())
                                     .single("iBName", &OWMenu::iBName)
                                     .single("iLink", &OWMenu::iLink)
                                     .single("iTextChange", &OWMenu::iTextChange)
                                     .single("iCPlayers", &OWMenu::iCPlayers)
                                     .single("iPlayers", &OWMenu::iPlayers)
                                     .single("iPlayOnlineStrategy", &OWMenu::iPlayOnlineStrategy)
                                     .single("iOptions", &OWMenu::iOptions)
                                     .single("iHighScores", &OWMenu::iHighScores)
                                     .single("iInstructions", &OWMenu::iInstructions)
                                     .single("iMoreGames", &OWMenu::iMoreGames)
                                     .single("iRateBtn", &OWMenu::iRateBtn)
                                     .single("iLetterBtn", &OWMenu::iLetterBtn)
                                     .single("iShareTwitter", &OWMenu::iShareTwitter)
                                     .single("iShareFacebook", &OWMenu::iShareFacebook)
                                     .single("iShare", &OWMenu::iShare);
    return table;
}

std::optional<std::string> OWMenu::RatingLine(const std::string& aReply) {
    std::vector<std::string> f = OReply::Fields(aReply);
    // Fields after the third are ignored. The place is shown one higher than OReply::Place
    // returns, so 0 reads as 1, while the score is checked but then shown as the text received.
    if (f.size() < 3) return std::nullopt;
    std::string name = OPlayerName::FromServer(f[1]);
    if (name.empty() || !OReply::IsScore(f[2])) return std::nullopt;
    return std::to_string(OReply::Place(f[0]) + 1) + SStrings::getString("strReiting1") + name +
           SStrings::getString("strReiting2") + f[2];
}

std::string OWMenu::OwnLine() {
    std::string name = UI::iGAME ? UI::iGAME->prPlayerName() : std::string();
    unsigned score = UI::iGAME ? UI::iGAME->prScore() : 0;
    // The same separator text as in RatingLine, but in lower case; the UTF-8 helper is used
    // because a bytewise conversion would miss letters outside ASCII.
    return name + rt::utf8::to_lower(SStrings::getString("strReiting2")) + std::to_string(score);
}

void OWMenu::Init() {
    std::string name = UI::iGAME ? UI::iGAME->prPlayerName() : std::string();
    // Has to come before the base Init, which builds the dialog from this table; a later change
    // would not reach the text already built.
    if (iParam.size() > 0) iParam[0].set(4, SStrings::getString("strWelcome") + "   " + name);
    ODialog::Init();

    int count = UI::iMP ? std::clamp(UI::iMP->prUsersCount(), 0, kMaxPlayers) : 0;
    if (count == 0) {
        if (iPlayers) iPlayers->SetVisible(false);
        if (iCPlayers) iCPlayers->SetVisible(false);
    }
    if (iCPlayers) {
        // The opening count is set with animation off so that it appears at once; later changes
        // from UpdatePlayers may animate.
        iCPlayers->prAnimationEnabled(false);
        iCPlayers->prValue(count);
        iCPlayers->prAnimationEnabled(true);
        if (iPlayOnlineStrategy) {
            // The y in the layout table is preferred, and the button's present y serves only if no
            // row names it. A layout y of 200 puts the counter at 235.
            double y = LayoutY(iParam, "iPlayOnlineStrategy").value_or(iPlayOnlineStrategy->prY());
            iCPlayers->Pos(iPlayOnlineStrategy->prX(), y + kCounterBelowPlay);
        }
        if (iPlayers) iPlayers->Pos(iCPlayers->prX() + kLabelRightOfCounter, iPlayers->prY());
    }

    RatingUpdate(true);

    if (rt::Runtime::get().stage().full_screen) {
        if (iTextChange) iTextChange->set_visible(false);
        if (iBName) iBName->SetVisible(false);
    }

    // Must run before the new rate button is made: it hides the one from the table, and iRateBtn
    // then moves to the new button, which is the one OnPress compares with.
    for (auto* b : {&iRateBtn, &iLetterBtn, &iShareTwitter, &iShareFacebook})
        if (*b) (*b)->SetVisible(false);
    rt::Value rate = rt::Value::list(
        {rt::fn_of(&GL::MakeTextButton), 200, 75, "green", rt::Value(), 26, SStrings::getString("strRate"), -325, 380});
    if (auto button = std::dynamic_pointer_cast<OButton>(GL::MakeTextButton(rate).as_node())) {
        add_child(button);
        iRateBtn = button;
    }

    UI::adMobShowed = false;
    // Muted before the ad is asked for, so that a callback made at once still leaves the sound on.
    OSound::AdShowMute(true);
    Partner::iAdManager->ShowAdInMianMenu(&EnableSound);
}

void OWMenu::UpdatePlayers() {
    if (!iCPlayers || !iPlayers) return;
    int count = UI::iMP ? std::clamp(UI::iMP->prUsersCount(), 0, kMaxPlayers) : 0;
    if (iCPlayers->prValue() == count) return;
    // Visibility changes only when the count crosses zero: 0 to 3 shows counter and label, 3 to 5
    // changes just the number, 5 to 0 hides both.
    if (count > 0 && !iPlayers->prVisible()) {
        iCPlayers->prVisible(true);
        iPlayers->prVisible(true);
    } else if (count == 0 && iPlayers->prVisible()) {
        iCPlayers->prVisible(false);
        iPlayers->prVisible(false);
    }
    iCPlayers->prValue(count);
}

void OWMenu::OnEnterFrame(rt::Event& aEvent) {
    UpdatePlayers();
    if (rt::timer_since(iTimer) > kRatingEveryMs) RatingUpdate(false);
    ODialog::OnEnterFrame(aEvent);
}

void OWMenu::RatingUpdate(bool aOpening) {
    if (aOpening) {
        // Drops a turn left over from before the menu opened, which would otherwise be read below
        // as a rating reply.
        if (UI::iMP) UI::iMP->ClearOpponentTurn(true);
        BuildRating(OwnLine());
    }
    // Restarted even when the client is out of the zone, so the next try comes after a full
    // interval and not on the next frame.
    iTimer = rt::getTimer();
    if (!UI::iMP || UI::iMP->State() != kInZone) return;
    // The reply is copied out first, then cleared so that the next round cannot take it twice, and
    // only then is a new one requested. With no reply, or a refused one, the present line stays.
    std::optional<std::string> reply = UI::iMP->prOpponentTurn();
    UI::iMP->ClearOpponentTurn(true);
    UI::iMP->Turn(rt::Value::list({"rdr"}));
    if (!reply) return;
    if (std::optional<std::string> line = RatingLine(*reply)) BuildRating(*line);
}

void OWMenu::BuildRating(const std::string& aLine) {
    if (iInfo) {
        iInfo->Free();
        remove_child(iInfo);
        iInfo.reset();
    }
    iRatingText = aLine;
    const rt::Value& table = UI::OWMenuReiting;
    // The text goes into the shared table before Create reads it.
    if (table.size() > 0) table[0].set(4, aLine);
    // This flag is global, so it is off for this one Create and on again before anything else is
    // built.
    OGlobal::UseLocalCache = false;
    iInfo = rt::Create<OIObject>(table, OInterface::iDefSlowAnimators());
    OGlobal::UseLocalCache = true;
    add_child(iInfo);
    // Hidden at once first, so that prVisible has a change from hidden to shown to animate.
    iInfo->SetVisible(false);
    iInfo->prVisible(true);
}

void OWMenu::AskFor(int aId) { ScreenHost::Ask(aId); }

void OWMenu::OnPress(rt::Event*, const rt::Value& aObject) {
    rt::NodePtr pressed = aObject.as_node();
    // Null has to be dropped before the comparisons, since it would equal any button member that
    // is unset.
    if (!pressed) return;
    if (pressed == iBName) {
        AskFor(UI::miChoosePlayer);
        prVisible(false);
    } else if (pressed == iPlayOnlineStrategy) {
        OStatisticSystem::clickPlayButton();
        AskFor(UI::miGameMP);
        UI::GameType(UI::STRATEGY);
        prVisible(false);
    } else if (pressed == iOptions || pressed == iInstructions || pressed == iHighScores) {
        if (pressed == iInstructions) OStatisticSystem::clickHelpButton();
        if (pressed == iHighScores) OStatisticSystem::clickHightScoresButton();
        AskFor(pressed == iOptions ? UI::miOptions : pressed == iInstructions ? UI::miInstructions : UI::miHighScores);
        prActive(false);
        prVisible(false);
    } else if (pressed == iMoreGames) {
        OStatisticSystem::clickMoregamesButton();
        OSupportSystem::showMoreGames();
    } else if (pressed == iRateBtn) {
        OStatisticSystem::clickRateInMainMenu();
        OSupportSystem::showRateDialog(nullptr);
    } else if (pressed == iLink) {
        // a press on the area left of the menu does nothing
    } else {
        // Any other object, such as a share button, leads here; the menu stays in view but
        // inactive under the window asked for.
        AskFor(UI::miCommingSoon);
        prActive(false);
    }
}

void OWMenu::Free() {
    // Names each OButton member of the class; a button added to the class belongs here too, or its
    // reference would outlast the teardown.
    for (auto* b : {&iBName, &iLink, &iPlayOnlineStrategy, &iOptions, &iHighScores, &iInstructions, &iMoreGames,
                    &iRateBtn, &iLetterBtn, &iShareTwitter, &iShareFacebook, &iShare})
        b->reset();
    iTextChange.reset();
    iCPlayers.reset();
    iPlayers.reset();
    iInfo.reset();
    ODialog::Free();
}
