/*
 * Writes the level's figures into the layout tables in the constructor, before Init sets the alert
 * up, so the texts are in place in time. Init then starts a timer whose ticks show the children
 * step by step, addressed by their index. The ad request mutes the sound and hands over
 * EnableSound to lift it. Free stops the timer before the references go.
 */
#include "MAIN/WINDOWS/OWResults.h"

#include <string>

#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/DISPLAY/IDisplayObject.h"
#include "OCGame.h"
#include "Partner.h"
#include "UI.h"

namespace {

// A hand-over value as a whole number; absent reads as 0.
int HandOver(const char* aName) {
    if (!UI::iGAME) return 0;
    rt::Value v = UI::iGAME->Read(OGame::catTmp, aName);
    // A value that is there but is no number also reads as 0.
    return v.is_number() ? v.as_int() : 0;
}

void SetText(const rt::Value& aTable, int aRow, int aSlot, const std::string& aText) {
    // A row that is not a list is skipped, so that text is simply not set.
    if (aTable[aRow].is_list()) aTable[aRow].set(aSlot, aText);
}

void EnableSound() { OSound::AdShowMute(false); }

}  // namespace

OWResults::OWResults() : OAlert(UI::OWResults) { ShowHandOver(); }

OWResults::~OWResults() = default;

const OIObject::Members& OWResults::ClassMembers() {
    static const Members table = Members(&OAlert::ClassMembers()).single("iSubmit", &OWResults::iSubmit);
    return table;
}

void OWResults::ShowHandOver() {
    int score = HandOver("Score");
    int timeBonus = HandOver("TimeBonus");
    int bonus = HandOver("Bonus");
    int result = HandOver("Result");
    SetText(UI::OWResultsLevelScore, 1, 5, std::to_string(score));
    SetText(UI::OWResultsTimeBonusScore, 1, 5, std::to_string(timeBonus));
    SetText(UI::OWResultsBonusScore, 1, 5, std::to_string(bonus));
    SetText(UI::OWResultsTotalScore, 1, 5, std::to_string(result));
    // The play window booked the result when the level ended: here it is shown and the
    // total sent, never booked again.
    if (!UI::iGAME) return;
    int total = static_cast<int>(UI::iGAME->prScore());
    SetText(UI::OWResultsRaiting, 1, 4, std::to_string(UI::iGAME->prScore()));
    std::string name = UI::iGAME->prPlayerName();
    // Without a player name or a client nothing is sent, though the figures are still shown.
    if (!name.empty() && UI::iMP) UI::iMP->Turn(rt::Value::list({"wrr", name, total}));
}

void OWResults::Init() {
    OAlert::Init();
    Pos(0, 0);
    // Eight ticks of 500 ms last 4 s, but the last rows appear at tick 5, after 2.5 s; the later
    // ticks do nothing.
    iTimer = std::make_unique<rt::Timer>(kTickMs, kTicks);
    // The callback holds a bare this, so the timer must not outlive the window's use; Free stops
    // and drops it.
    iTimer->on_timer = [this] { OnTick(); };
    iTimer->start();
    UI::adMobShowed = false;
    OSound::AdShowMute(true);
    // Comes after the mute, so that a callback made at once still has the last word on the sound.
    Partner::iAdManager->ShowInterLevelAd(&EnableSound);
}

void OWResults::Reveal(int aChild) {
    rt::NodePtr child = child_at(static_cast<size_t>(aChild));
    // The more specific kinds are tried first, as they have a prVisible of their own; a plain node
    // gets the flag, and null is ignored.
    if (auto* io = dynamic_cast<OIObject*>(child.get()))
        io->prVisible(true);
    else if (auto* d = dynamic_cast<IDisplayObject*>(child.get()))
        d->prVisible(true);
    else if (child)
        child->set_visible(true);
}

void OWResults::OnTick() {
    int tick = iTimer ? iTimer->current_count() : 0;
    // The numbers are child indexes, so reordering the layout means changing them here. Tick 1
    // shows 0 and 7 without a sound, ticks 2 to 4 show 1 to 3, and tick 5 shows 4, 5, 6 and 8.
    switch (tick) {
        case 1:
            Reveal(0);
            Reveal(7);
            return;
        case 2:
        case 3:
        case 4: Reveal(tick - 1); break;
        case 5:
            for (int child : {4, 5, 6, 8}) Reveal(child);
            break;
        default: return;
    }
    OSound::PlaySoundInd(1);
    if (tick == 5 && OSupportSystem::isNeedShowRateDialog()) OSupportSystem::showRateDialog(nullptr);
}

void OWResults::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    // Returns before OAlert::OnPress, so this button leaves the results open. The null test keeps
    // a press without a node from matching an unset iSubmit.
    if (iSubmit && aObject.as_node() == iSubmit) {
        OSupportSystem::showMoreGames();
        return;
    }
    OAlert::OnPress(aEvent, aObject);
}

void OWResults::Free() {
    if (iTimer) iTimer->stop();
    iTimer.reset();
    iSubmit.reset();
    OAlert::Free();
}
