/*
 * Turns a state number into one text object built from a shared UI table, and keeps that text
 * moving by a timer checked on each frame. State() fills the table rows and calls Show(), which
 * swaps the old text for the new. In the two waiting states OnEnterFrame() advances iMode, the
 * step count that also selects the link for a press. The opponent's name and score are read when a
 * state is entered, so they must be set before State() is called.
 */
#include "MAIN/WINDOWS/OWInfoPanel.h"

#include <optional>
#include <vector>

#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "ENGINE/MULTIPLEER/OReply.h"
#include "ENGINE/UTILS/SStrings.h"
#include "UI.h"
#include "runtime/Browser.h"
#include "runtime/Runtime.h"
#include "runtime/Utf8Case.h"

namespace {

std::string Lower(const std::string& aText) { return rt::utf8::to_lower(aText); }
std::string Text(const char* aId) { return Lower(SStrings::getString(aId)); }

// Row aRow of aTable, slot aSlot written.
void Put(const rt::Value& aTable, size_t aRow, size_t aSlot, rt::Value aValue) {
    // A row too short to have the slot is left unchanged. The write goes into the shared UI table
    // itself, so the value stays there for later texts built from it.
    if (aTable[aRow].size() > aSlot) aTable[aRow].set(aSlot, std::move(aValue));
}

}  // namespace

OWInfoPanel::OWInfoPanel() : OIObject(rt::Value(), OInterface::iDefAnimators()) {}

void OWInfoPanel::Init() {
    OIObject::Init();
    // The texts report no presses of their own: the pointer going down on one is the
    // panel's press.
    iPressListener.listen(*this, rt::EventType::MouseDown, [this](rt::Event& e) { OnPress(&e, rt::Value()); });
}

void OWInfoPanel::Show(const rt::Value& aTable) {
    // The old text is detached and freed first, so at most one is on show; a null table therefore
    // just empties the panel.
    if (iInfo) {
        remove_child(iInfo);
        iInfo->Free();
        iInfo.reset();
    }
    if (aTable.is_null()) return;
    iInfo = rt::Create<OInfoObject>(aTable, OInterface::iDefSlowAnimators());
    iInfo->SetVisible(false);
    iInfo->prVisible(true);
    add_child(iInfo);
}

void OWInfoPanel::State(int aState) {
    iState = aState;
    int now = rt::getTimer();
    switch (aState) {
        case stNone: Show(rt::Value()); break;
        case stConnect:
            iMode = 0;
            Show(UI::OWInfoPConnect);
            iTimer = now;
            break;
        case stUserNotFound:
            iMode = 0;
            OnlineStep();
            iTimer = now;
            break;
        case stInGame:
            Put(UI::OWInfoP, 0, 2, 20);
            Put(UI::OWInfoP, 0, 3, UI::OWInfoColors[0]);
            // The score texts write 35 into this slot of the same table, so both paths must set it
            // each time. iMode is not reset here, so a press still follows the last step count.
            Put(UI::OWInfoP, 0, 6, 110);
            Put(UI::OWInfoP, 0, 4, Text("strOpponent1") + "\n" + Lower(iOpponent) + "\n" + Text("strOpponent2"));
            Show(UI::OWInfoP);
            iTimer = now;
            break;
        case stOpponent:
            Put(UI::OWInfoPPlayer, 0, 4, Lower(iOpponent));
            Show(UI::OWInfoPPlayer);
            break;
        case stEndLevel: ShowOpponentScore("strLevelScore"); break;
        case stCompleteLevel: ShowOpponentScore("strCompleteLevel"); break;
        case stFailedLevel: ShowOpponentScore("strFailedLevel"); break;
        default: break;
    }
}

void OWInfoPanel::ShowOpponentScore(const char* aTextId) {
    Put(UI::OWInfoP, 0, 2, 20);
    Put(UI::OWInfoP, 0, 6, 35);
    Put(UI::OWInfoP, 0, 4, Lower(iOpponent) + Text(aTextId) + std::to_string(iScore));
    Show(UI::OWInfoP);
    iTimer = rt::getTimer();
}

void OWInfoPanel::OnlineStep() {
    iTDelta = kStepMs;
    // The reply is taken before the slot is cleared and the next request goes out; in the other
    // order it would be lost.
    std::optional<std::string> reply = UI::iMP ? UI::iMP->prOpponentTurn() : std::nullopt;
    if (UI::iMP) {
        UI::iMP->ClearOpponentTurn(true);
        UI::iMP->Turn(rt::Value::list({"rdr"}));
    }
    const rt::Value& lines = UI::OWInfoPUserNotFound;
    // Steps 0, 5, 10 and so on show the players count and ignore the reply; the four steps between
    // show a rating line.
    if (iMode % 5 == 0) {
        int count = UI::iMP ? UI::iMP->prUsersCount() : 0;
        Put(lines, 0, 4, std::to_string(count));
        Put(lines, 0, 6, 40);
        Put(lines, 1, 4, Text("strPlayersOnline1"));
        Put(lines, 1, 6, 90);
    } else {
        std::vector<std::string> f = reply ? OReply::Fields(*reply) : std::vector<std::string>();
        if (!reply || reply->empty() || f.size() != 3 || !OReply::IsScore(f[2])) {
            // Without a usable reply the count restarts: the next frame raises -1 to 0, which
            // shows the players count and restores the full delay. The old text stays until then.
            iMode = -1;
            iTDelta = 0;  // the next step is due on the next frame
            return;
        }
        Put(lines, 0, 4, Lower(std::to_string(OReply::Place(f[0]) + 1) + SStrings::getString("strPlace")));
        Put(lines, 0, 6, 40);
        Put(lines, 1, 4, Lower(OPlayerName::FromServer(f[1]) + SStrings::getString("strHasReiting") + f[2]));
        Put(lines, 1, 6, 90);
    }
    Show(lines);
}

void OWInfoPanel::OnEnterFrame(rt::Event& aEvent) {
    OIObject::OnEnterFrame(aEvent);
    int now = rt::getTimer();
    if (iState == stConnect && rt::timer_diff(now, iTimer) >= kStepMs) {
        ++iMode;
        Show(UI::OWInfoPConnect);
        iTimer = now;
    } else if (iState == stUserNotFound && rt::timer_diff(now, iTimer) >= iTDelta) {
        ++iMode;
        OnlineStep();
        iTimer = now;
    }
}

std::string OWInfoPanel::Link() const {
    // Needed because -1 % 3 is -1 in C++ and would fall to the default link. Otherwise step 4, for
    // example, gives 4 % 3 = 1, the second link.
    if (iMode < 0) return {};
    switch (iMode % 3) {
        case 0: return UI::strConnect1URL.as_text();
        case 1: return UI::strConnect2URL;
        default: return UI::strConnect3URL.as_text();
    }
}

void OWInfoPanel::OnPress(rt::Event*, const rt::Value&) {
    std::string url = Link();
    if (!url.empty()) rt::open_url(url);
}

void OWInfoPanel::Free() {
    iPressListener.cancel();
    Show(rt::Value());
    OIObject::Free();
}
