#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OWindow.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"

// The pause menu over the play window. How it was left is kept in PRESS_BTN, which the play
// window reads when the router reactivates it. It shows and hides at once; while it is open
// the play book lies behind it.
class OWInGameMenu : public OWindow {
public:
    static constexpr int BTN_NONE = -1;
    static constexpr int BTN_RESUME = 0;
    static constexpr int BTN_OPTIONS = 1;
    static constexpr int BTN_INSTRUCTIONS = 2;
    static constexpr int BTN_MORE_GAMES = 3;
    static constexpr int BTN_MAIN_MENU = 4;
    static inline int PRESS_BTN = BTN_RESUME;  // the last choice

    std::shared_ptr<OMButton> btnMainMenu;
    std::shared_ptr<OMButton> btnOptions;
    std::shared_ptr<OMButton> btnInstructions;
    std::shared_ptr<OMButton> btnMoreGames;
    std::shared_ptr<OMButton> btnResume;
    bool iPlayBookHidden = false;  // the play book was hidden when the menu was built

    // No choice yet.
    OWInGameMenu();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds and puts the play book behind the menu.
    void Init() override;
    // Gives the play book back its earlier visibility, then shows or hides the menu at once.
    void SetVisible(bool aVisible) override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;
};
