#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OAlert.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "runtime/Runtime.h"

// The results of a level. Built by the play window once the level has ended and its result
// is booked, it shows the hand-over of the category "Tmp" and the player's total, sends the
// total to the score server, asks for the inter-level ad and reveals its rows on a 500 ms
// timer. Any button but more games hides it.
class OWResults : public OAlert {
public:
    static constexpr int kTickMs = 500;
    static constexpr int kTicks = 8;

    std::shared_ptr<OMButton> iSubmit;  // more games
    std::unique_ptr<rt::Timer> iTimer;

    // Takes the hand-over and sends the total, then builds (no answer ids).
    OWResults();
    ~OWResults() override;

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds and fades in at (0, 0), starts the reveal and asks for the ad.
    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void ShowHandOver();
    void OnTick();
    void Reveal(int aChild);
};
