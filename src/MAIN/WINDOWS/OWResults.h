#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OAlert.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "runtime/Runtime.h"

// The results of a level. Built by the play window once the level has ended, it books the
// hand-over of the category "Tmp" (the result into the player's total and the score tables,
// the new total to the score server), asks for the inter-level ad and reveals its rows on a
// 500 ms timer. Any button but more games hides it.
class OWResults : public OAlert {
public:
    static constexpr int kTickMs = 500;
    static constexpr int kTicks = 8;

    std::shared_ptr<OMButton> iSubmit;  // more games
    std::unique_ptr<rt::Timer> iTimer;

    // Books the result, then builds (no answer ids).
    OWResults();
    ~OWResults() override;

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds and fades in at (0, 0), starts the reveal and asks for the ad.
    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void Book();
    void OnTick();
    void Reveal(int aChild);
};
