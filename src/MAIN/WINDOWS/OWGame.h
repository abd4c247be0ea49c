#pragma once
#include <memory>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OWindow.h"

// The play window as far as the shell needs it for now: the play book behind it and a
// menu button. It reads as playing (State 6), so the back key presses the menu button as
// it does during play; the button leads back to the main menu.
class OWGame : public OWindow {
public:
    static constexpr int stGoal = 5;
    static constexpr int stPlay = 6;
    static constexpr int stResults = 9;

    std::shared_ptr<OButton> iMenu;

    OWGame();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    // The menu button, pressed or pressed on the player's behalf: back to the main menu.
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;
};
