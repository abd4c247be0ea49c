/*
 * Steps the intro as a state machine on display frames: Init enters stBeforeShow, OnEnterFrame
 * decides when a state is over, and State sets up the one that follows. The pictures fade in
 * sequence, the finished title is held, and the window then waits in stShowAd until the ad counts
 * as finished. The two ad flags are static, so a later intro in the same run finds them set and
 * does not ask again.
 */
#include "MAIN/WINDOWS/OWIntro.h"

#include "ENGINE/CORE/OSound.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "Partner.h"
#include "UI.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace {
// Without this reset the next intro would find adShowStarted still true and skip its ad request.
const rt::OnReset kReset([] {
    OWIntro::adShowStarted = false;
    OWIntro::adShowFinished = false;
});
}  // namespace

OWIntro::OWIntro() : OWindow(UI::OWIntroParam) {}

const OIObject::Members& OWIntro::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers())
                                     .single("iHit", &OWIntro::iHit)
                                     .single("iHeader", &OWIntro::iHeader)
                                     .single("iVersion", &OWIntro::iVersion)
                                     .single("iFooter", &OWIntro::iFooter)
                                     .list("iName", &OWIntro::iName);
    return table;
}

void OWIntro::AdFinished() {
    // A callback that comes after the time limit stops here, so it cannot unmute sound that has
    // since been muted for something else.
    if (adShowFinished) return;
    OSound::AdShowMute(false);
    adShowFinished = true;
}

void OWIntro::Init() {
    // The list must exist before the loop below dereferences it.
    iName.emplace();
    OWindow::Init();
    for (auto* n : {&iHeader, &iVersion, &iFooter})
        if (*n) (*n)->alpha = 0;
    for (auto& n : *iName)
        if (n) n->alpha = 0;
    hit_area = iHit;
    State(stBeforeShow);
    if (!adShowStarted) {
        adShowStarted = true;
        // Flags and mute are set before the request, so that a callback made from inside
        // ShowPreGameAd is not overwritten afterwards.
        adShowFinished = false;
        UI::adMobShowed = false;
        OSound::AdShowMute(true);
        Partner::iAdManager->ShowPreGameAd(&OWIntro::AdFinished);
    }
}

bool OWIntro::FadeIn(const rt::NodePtr& aNode) {
    // A missing node counts as faded, so its state is passed over. From 0 a fade takes about 40
    // steps of 0.025, and the call after the last step clamps any overshoot to 1.
    if (!aNode || aNode->alpha >= 1) {
        if (aNode) aNode->alpha = 1;
        return true;
    }
    aNode->alpha += kFade;
    return false;
}

void OWIntro::ShowAll() {
    // The factory holds these pictures, and a tap can end the intro in mid-fade; without this they
    // would stay partly transparent.
    for (const auto& part : {OGBitmapFactory::Name(), OGBitmapFactory::Name2(), OGBitmapFactory::Site()})
        if (part) part->alpha = 1;
}

void OWIntro::State(int aState) {
    iState = aState;
    switch (aState) {
        case stBeforeShow:
            iTimer = 20;
            if (auto border = OGBitmapFactory::MainBorder()) border->alpha = 1;
            break;
        case stNormal: iTimer = 180; break;
        case stShowAd: iAdWaitFrom = rt::getTimer(); break;
        case stInvisible:
            prVisible(false);
            ShowAll();
            break;
        default: break;
    }
}

void OWIntro::OnEnterFrame(rt::Event&) {
    switch (iState) {
        case stBeforeShow:
        case stNormal: {
            // Tested before the decrement: a timer of 20 lets 20 frames pass and changes state on
            // the 21st.
            bool done = iTimer <= 0;
            --iTimer;
            if (done) State(iState == stBeforeShow ? stShowHeader : stHide);
            break;
        }
        case stShowHeader:
            if (FadeIn(OGBitmapFactory::Site())) State(stShowFooter);
            break;
        case stShowFooter:
            if (FadeIn(iFooter)) State(stShowName);
            break;
        case stShowName: {
            const rt::NodePtr& name = OGBitmapFactory::Name();
            const rt::NodePtr& name2 = OGBitmapFactory::Name2();
            if (name && name->alpha < 1)
                name->alpha += kFade;
            else if (name2 && name2->alpha < 1)
                name2->alpha += kFade;
            else
                State(stNormal);
            break;
        }
        case stHide: State(stShowAd); break;
        case stShowAd:
            if (!adShowFinished && rt::timer_since(iAdWaitFrom) >= kAdLimitMs) {
                rt::trace("OWIntro: the start-up ad has not called back within 10 s; the intro goes on");
                AdFinished();
            }
            // Checked after the time limit, so a wait that has just run out ends in this same
            // frame.
            if (adShowFinished) State(stInvisible);
            break;
        default: break;
    }
}

void OWIntro::OnMouseDown(rt::Event& aEvent) {
    if (iState < stShowFooter || !adShowFinished) return;
    State(stInvisible);
    OWindow::OnMouseDown(aEvent);
}

void OWIntro::Free() {
    OWindow::Free();
    iHit.reset();
    iHeader.reset();
    iVersion.reset();
    iFooter.reset();
    iName.reset();
}
