/*
 * Shows a time on four digit counters and blinks as a warning. ChangeTime only sets the digits;
 * State starts a series, which OnEnterFrame advances through Step, counting a blink each time the
 * alpha is back at 1. A series ends after iNumSplash blinks or once the digits show zero, and the
 * red background goes with it.
 */
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"

#include "GL.h"
#include "UI.h"

namespace {
constexpr double kEps = 1e-9;
}  // namespace

OGTimer::OGTimer() : OIObject(UI::OGTimer, {}) {}

// Ties the names of the parts to the fields that hold them, on top of the base class's table. A
// part may be absent, hence the null tests throughout.
const OIObject::Members& OGTimer::ClassMembers() {
    static const Members table = Members(&OIObject::ClassMembers())
                                     .single("iTimeFon", &OGTimer::iTimeFon)
                                     .single("iTimeBorder", &OGTimer::iTimeBorder)
                                     .single("iMinuteCounter1", &OGTimer::iMinuteCounter1)
                                     .single("iMinuteCounter2", &OGTimer::iMinuteCounter2)
                                     .single("iTimeDel", &OGTimer::iTimeDel)
                                     .single("iSecondCounter1", &OGTimer::iSecondCounter1)
                                     .single("iSecondCounter2", &OGTimer::iSecondCounter2);
    return table;
}

void OGTimer::Init() {
    OIObject::Init();
    // The plaque is the clock's own picture, below its rows, hidden with them.
    rt::Value plaque = rt::Value::list({rt::fn_of(&GL::MakeBitmapFromLib), 0, 0, UI::OTimerPlaque, 0, 0});
    iPlaque = plaque[0](plaque).as<OBitmap>();
    if (iPlaque) {
        iPlaque->prVisible(false);
        // Index 0 puts the plaque beneath the children already built.
        add_child_at(iPlaque, 0);
    }
    for (auto* c : {&iMinuteCounter1, &iMinuteCounter2, &iSecondCounter1, &iSecondCounter2})
        if (*c) (*c)->prValue(0);
    State(stNormalBorder);
    // Only the drawn alpha is set and iA stays 1, so idle frames take no step and the clock
    // remains at 0.5 until a series starts.
    alpha = 0.5;
}

// 125 seconds show as 02:05. Each counter gets one digit as long as the time is from 0 to 5999.
void OGTimer::ChangeTime(int aTime) {
    int minutes = aTime / 60, seconds = aTime % 60;
    if (iMinuteCounter1) iMinuteCounter1->prValue(minutes / 10);
    if (iMinuteCounter2) iMinuteCounter2->prValue(minutes % 10);
    if (iSecondCounter1) iSecondCounter1->prValue(seconds / 10);
    if (iSecondCounter2) iSecondCounter2->prValue(seconds % 10);
}

void OGTimer::State(int aState) {
    iState = aState;
    if (aState == stSplashBorder) {
        iCounterSplash = 0;
        iA = 1;
    }
}

bool OGTimer::Step() {
    iA += iDA;
    // The step turns round at both ends: from 1 it takes 16 steps of 0.05 down to 0.2 and 16 back.
    // Such sums are inexact in binary, so kEps catches the ends and the lines below set iA to the
    // exact limit.
    if (iA <= iMin + kEps || iA >= 1 - kEps) iDA = -iDA;
    bool top = false;
    if (iA <= iMin + kEps) iA = iMin;
    if (iA >= 1 - kEps) {
        iA = 1;
        top = true;
    }
    alpha = iA;
    return top;
}

// An absent counter counts as zero.
bool OGTimer::ShowsZero() const {
    for (const auto* c : {&iMinuteCounter1, &iMinuteCounter2, &iSecondCounter1, &iSecondCounter2})
        if (*c && (*c)->prValue() != 0) return false;
    return true;
}

void OGTimer::OnEnterFrame(rt::Event&) {
    if (iState == stSplashBorder) {
        if (Step()) ++iCounterSplash;
        // ShowsZero stops the warning early when the time has run out, possibly in the middle of a
        // blink.
        if (iCounterSplash >= iNumSplash || ShowsZero()) {
            if (FonVisible()) FonVisible(false);
            State(stNormalBorder);
        }
    } else if (iA != 1) {
        // Finishes a blink that was cut short, so the clock does not stay half faded. The exact
        // comparison with 1 works because Step assigns 1 at the top.
        Step();
    }
}

bool OGTimer::FonVisible() const { return iTimeFon && iTimeFon->prVisible(); }

void OGTimer::FonVisible(bool aVisible) {
    if (iTimeFon) iTimeFon->prVisible(aVisible);
}

void OGTimer::prVisible(bool aVisible) {
    if (iPlaque) iPlaque->prVisible(aVisible);
    if (iTimeBorder) iTimeBorder->prVisible(aVisible);
    if (iTimeDel) iTimeDel->prVisible(aVisible);
    for (auto* c : {&iMinuteCounter1, &iMinuteCounter2, &iSecondCounter1, &iSecondCounter2})
        if (*c) (*c)->prVisible(aVisible);
    if (!aVisible) {
        FonVisible(false);
        State(stNormalBorder);
    }
}

void OGTimer::Free() {
    iPlaque.reset();
    iTimeFon.reset();
    iTimeBorder.reset();
    iTimeDel.reset();
    iMinuteCounter1.reset();
    iMinuteCounter2.reset();
    iSecondCounter1.reset();
    iSecondCounter2.reset();
    OIObject::Free();
}
