#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OIObject.h"

// The level clock, mm:ss in four one-digit counters, built from UI::OGTimer. It is drawn at
// alpha 0.5 until its first warning; a warning is a series of three blinks (alpha 1 down to
// 0.2 and back, 32 frames each), stepped once per display frame without catch-up. A red
// background shows after a miss.
class OGTimer : public OIObject {
public:
    static constexpr int stNormalBorder = 0;
    static constexpr int stSplashBorder = 1;

    std::shared_ptr<OBitmap> iTimeFon;     // the red background
    std::shared_ptr<OBitmap> iTimeBorder;  // the frame
    std::shared_ptr<OCounter> iMinuteCounter1, iMinuteCounter2, iSecondCounter1, iSecondCounter2;
    std::shared_ptr<OBitmap> iTimeDel;  // the colon
    std::shared_ptr<OBitmap> iPlaque;   // the dark plate under everything, shown with the frame

    double iA = 1;       // the clock's alpha while it blinks
    double iDA = -0.05;  // the step; its sign carries over from one series to the next
    double iMin = 0.2;
    int iNumSplash = 3;
    int iCounterSplash = 0;

    OGTimer();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds, shows 00:00 in the hidden counters, and draws the clock at alpha 0.5.
    void Init() override;
    // The blink, once per display frame.
    void OnEnterFrame(rt::Event& aEvent) override;

    void ChangeTime(int aTime);
    int State() const override { return iState; }
    // stSplashBorder starts a series: no blinks yet, alpha from 1.
    void State(int aState) override;
    bool FonVisible() const;
    void FonVisible(bool aVisible);
    // Shows or hides the plaque, the frame, the counters and the colon; hiding also hides
    // the red background and ends a series. The clock object itself stays.
    void prVisible(bool aVisible) override;
    bool prVisible() const override { return OIObject::prVisible(); }

    void Free() override;

private:
    bool Step();  // one blink step; true when the alpha has come back to 1
    bool ShowsZero() const;
};
