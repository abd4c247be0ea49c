/*
 * Each choice that leaves the menu is recorded in PRESS_BTN before the menu hides or the next
 * window is requested, so the code that runs afterwards can tell how the menu was left. Init and
 * SetVisible work as a pair on the play book: the first shows it if it was hidden, the second
 * hides it again.
 */
#include "MAIN/WINDOWS/OWInGameMenu.h"

#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "Partner.h"
#include "UI.h"
#include "runtime/Reset.h"

namespace {
// A runtime reset puts the static back to its initial value, since it outlives any one menu.
const rt::OnReset kReset([] { OWInGameMenu::PRESS_BTN = OWInGameMenu::BTN_RESUME; });
}

OWInGameMenu::OWInGameMenu() : OWindow(UI::OWInGameMenuParam) { PRESS_BTN = BTN_NONE; }

const OIObject::Members& OWInGameMenu::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers())
                                     .single("btnMainMenu", &OWInGameMenu::btnMainMenu)
                                     .single("btnOptions", &OWInGameMenu::btnOptions)
                                     .single("btnInstructions", &OWInGameMenu::btnInstructions)
                                     .single("btnMoreGames", &OWInGameMenu::btnMoreGames)
                                     .single("btnResume", &OWInGameMenu::btnResume);
    return table;
}

void OWInGameMenu::Init() {
    OWindow::Init();
    if (auto book = ScreenHost::Get().PlayBook(); book && !book->prVisible()) {
        // Remembered so that SetVisible hides a book this menu brought up and leaves alone one
        // that was visible before.
        iPlayBookHidden = true;
        book->SetVisible(true);
    }
}

void OWInGameMenu::SetVisible(bool aVisible) {
    // This depends on the flag and not on aVisible, so showing the menu through here hides the
    // book too.
    if (auto book = ScreenHost::Get().PlayBook(); book && iPlayBookHidden) book->SetVisible(false);
    OWindow::SetVisible(aVisible);
}

void OWInGameMenu::OnPress(rt::Event*, const rt::Value& aObject) {
    rt::NodePtr object = aObject.as_node();
    if (!object) return;
    if (object == btnResume) {
        PRESS_BTN = BTN_RESUME;
        SetVisible(false);
    } else if (object == btnOptions) {
        PRESS_BTN = BTN_OPTIONS;
        OStatisticSystem::clickOptionsButton();
        ScreenHost::Next(UI::miOptions);
        // The menu stays visible but inactive under the next window; Instructions does the same.
        prActive(false);
    } else if (object == btnInstructions) {
        PRESS_BTN = BTN_INSTRUCTIONS;
        OStatisticSystem::clickHelpButton();
        ScreenHost::Next(UI::miInstructions);
        prActive(false);
    } else if (object == btnMoreGames) {
        // PRESS_BTN keeps its value here, and the menu stays active.
        OSupportSystem::showMoreGames();
        OStatisticSystem::clickMoregamesButton();
    } else if (object == btnMainMenu) {
        Partner::iAdRotator->KillInterLevelAd();
        PRESS_BTN = BTN_MAIN_MENU;
        ScreenHost::Next(UI::miLastWindow);
        OWindow::SetVisible(false);  // the play book stays; the play window hides it
    }
}

void OWInGameMenu::Free() {
    btnMainMenu.reset();
    btnOptions.reset();
    btnInstructions.reset();
    btnMoreGames.reset();
    btnResume.reset();
    OWindow::Free();
}
