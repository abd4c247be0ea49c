/*
 * Lets the user switch between player profiles, with the game object holding the live state that a
 * pick changes at once. Init remembers the players' data and the current name, then fills the
 * list; OnPress routes the pressed control. Cancel writes the remembered state back, while Accept
 * keeps the live one and settles the interface language. Leaving goes through a request to
 * ScreenHost for the next window.
 */
#include "MAIN/WINDOWS/OWChoosePlayer.h"

#include <algorithm>
#include <vector>

#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "UI.h"

OWChoosePlayer::OWChoosePlayer() : ODialog(UI::OWChoosePlayer) {}

const OIObject::Members& OWChoosePlayer::ClassMembers() {
    // Built once, at the first call, and chained to the ODialog table, so a new control needs an
    // entry here as well as its field.
    static const Members table = Members(&ODialog::ClassMembers())
                                     .single("iListBox", &OWChoosePlayer::iListBox)
                                     .single("iNew", &OWChoosePlayer::iNew)
                                     .single("iDelete", &OWChoosePlayer::iDelete)
                                     .single("iAccept", &OWChoosePlayer::iAccept)
                                     .single("iCancel", &OWChoosePlayer::iCancel);
    return table;
}

void OWChoosePlayer::Init() {
    ODialog::Init();
    if (UI::iGAME) {
        // Taken before a pick can change the game; Cancel has nothing else to restore from.
        iPlayersData = UI::iGAME->prPlayersData();
        iPlayerName = UI::iGAME->prPlayerName();
    }
    Fill();
}

void OWChoosePlayer::Fill() {
    // Init calls this even without a game, so a missing game or list box has to be harmless.
    if (!iListBox || !UI::iGAME) return;
    rt::Value stored = UI::iGAME->prPlayerNames();
    std::vector<std::string> sorted;
    for (size_t i = 0; i < stored.size(); ++i) sorted.push_back(stored[i].as_text());
    // This is plain byte order: "Zoe" comes before "anna", because upper-case Latin letters have
    // the lower codes.
    std::sort(sorted.begin(), sorted.end());
    rt::Value names = rt::Value::list();
    for (const std::string& n : sorted) names.push(n);
    iListBox->SetCurrentElement(UI::iGAME->prPlayerName(), names);
}

void OWChoosePlayer::prActive(bool aActive) {
    // Filled before the base class activates the window, so names that changed while it was
    // inactive are current by then.
    if (aActive) Fill();
    ODialog::prActive(aActive);
}

void OWChoosePlayer::OnPress(rt::Event*, const rt::Value& aObject) {
    // New and Delete deactivate the window, so presses that still arrive after them are ignored
    // here.
    if (!prVisible() || !prActive()) return;
    rt::NodePtr object = aObject.as_node();
    if (!object) return;
    if (object == iNew || object == iDelete) {
        ScreenHost::Ask(object == iNew ? UI::miEnterNewName : UI::miDeletePlayerConfirm);
        prActive(false);
        prVisible(false);
    } else if (object == iCancel) {
        if (UI::iGAME) {
            UI::iGAME->prPlayersData(iPlayersData);
            UI::iGAME->prPlayerName(iPlayerName);
        }
        ScreenHost::Ask(UI::miMenu);
        prVisible(false);
    } else if (object == iAccept) {
        Accept();
    } else if (object == iListBox && UI::iGAME) {
        std::string picked = iListBox->prCurrentLBParam().as_text();
        // An empty pick or the player already current is skipped, so the setter runs only for a
        // real change.
        if (!picked.empty() && picked != UI::iGAME->prPlayerName()) UI::iGAME->prPlayerName(picked);
    }
}

void OWChoosePlayer::Accept() {
    if (UI::iMP && UI::iMP->isConnected()) UI::iMP->disconnect();
    ScreenHost::Ask(UI::miMenu);
    if (!UI::iGAME) {
        prVisible(false);
        return;
    }
    const std::string stored = UI::iGAME->prLang();
    if (!stored.empty() && stored != SConfig::language) {
        SConfig::language = stored;
        // Works on SConfig::language, so the stored language has to be assigned first. ReInit must
        // follow, or the interface would be rebuilt before an unlisted language is replaced.
        SConfigLoader::ValidLanguage();
        UI::iGAME->prSysLang(ScreenHost::DeviceLanguage());
        UI::ReInit();
        ScreenHost::Get().CloseAllWindows();
        return;
    }
    // A player without a stored language takes over the one now in use, so the next Accept finds
    // it stored.
    if (stored.empty()) UI::iGAME->prLang(SConfig::language);
    UI::iGAME->prSysLang(ScreenHost::DeviceLanguage());
    prVisible(false);
}

void OWChoosePlayer::Free() {
    iListBox.reset();
    iNew.reset();
    iDelete.reset();
    iAccept.reset();
    iCancel.reset();
    iPlayersData = rt::Value();
    ODialog::Free();
}
