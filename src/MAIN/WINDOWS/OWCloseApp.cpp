/*
 * Turns the time since opening into a one-digit countdown: Init stores the start clock and enters
 * the counting state, and each later frame passes the elapsed time and the shown value through
 * CountAt.
 */
#include "MAIN/WINDOWS/OWCloseApp.h"

#include "UI.h"
#include "runtime/Runtime.h"

OWCloseApp::OWCloseApp() : OWindow(UI::OWCloseApp) {}

const OIObject::Members& OWCloseApp::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers()).single("iCount", &OWCloseApp::iCount);
    return table;
}

int OWCloseApp::CountAt(int aElapsedMs, int aShown) {
    // At 2500 ms with 8 shown, 6500 / 1000 gives 6, so 7 is shown; 1 holds from 8001 to 9999 ms.
    int n = (iDelay - aElapsedMs) / 1000;  // cut towards zero
    int shown = n + 1 < aShown ? n + 1 : aShown;
    return shown < 0 ? 0 : shown;  // the counter shows 0 at least
}

void OWCloseApp::Init() {
    OWindow::Init();
    if (iCount) iCount->prValue(iDelay);  // the one digit shows 9
    iStartTime = rt::getTimer();
    State(stCount);
}

void OWCloseApp::OnEnterFrame(rt::Event& aEvent) {
    OWindow::OnEnterFrame(aEvent);
    if (State() != stCount || !iCount) return;
    int shown = CountAt(rt::timer_since(iStartTime), iCount->prValue());
    if (shown != iCount->prValue()) iCount->prValue(shown);
}

void OWCloseApp::Free() {
    iCount.reset();
    OWindow::Free();
}
