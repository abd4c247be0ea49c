#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Members.h"

// The first window of a run: fades the title book's parts in one after another under the
// "presents" line, holds the picture for 180 frames and hides itself. Its steps count
// display frames (no catch-up of late frames). The first intro of the process asks for the
// start-up ad; the intro neither ends nor takes a tap before that ad has called back, or
// until kAdLimitMs after its animation has ended, when it does the callback's work itself.
class OWIntro : public OWindow {
public:
    static constexpr int stBeforeShow = 0;
    static constexpr int stShowHeader = 1;
    static constexpr int stShowFooter = 2;
    static constexpr int stShowName = 3;
    static constexpr int stNormal = 4;
    static constexpr int stHide = 5;
    static constexpr int stInvisible = 6;
    static constexpr int stShowAd = 7;
    static constexpr double kFade = 0.025;
    static constexpr int kAdLimitMs = 10000;

    // The start-up ad has been asked for; its callback has come.
    static inline bool adShowStarted = false;
    static inline bool adShowFinished = false;

    std::shared_ptr<OSprite> iHit;
    rt::NodePtr iHeader, iVersion, iFooter;
    rt::SlotList<rt::Node> iName;
    int iTimer = 0;

    OWIntro();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    using OWindow::State;
    void State(int aState) override;
    void OnEnterFrame(rt::Event& aEvent) override;
    void OnMouseDown(rt::Event& aEvent) override;
    void Free() override;

    // The start-up ad's callback: the sound back, the ad finished (once).
    static void AdFinished();

private:
    // Adds a fade step to the node; whether it had reached 1 already (then it is set to 1).
    static bool FadeIn(const rt::NodePtr& aNode);
    void ShowAll();
    int iAdWaitFrom = 0;  // clock when the intro began to wait for the ad
};
