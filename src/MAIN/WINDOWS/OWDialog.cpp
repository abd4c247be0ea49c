/*
 * Fades a window in, out or to a dimmed level, with the state as the direction and alpha as the
 * progress. State performs what a state needs on entry; OnEnterFrame then moves alpha by kStep per
 * frame and enters the settled state at the limit.
 */
#include "MAIN/WINDOWS/OWDialog.h"

OWDialog::OWDialog(rt::Value aParam) : OWindow(std::move(aParam)) {}

void OWDialog::Init() {
    OWindow::Init();
    PosCenter();
    State(stShow);
}

void OWDialog::MouseEnabled(bool aEnabled) {
    mouse_enabled = aEnabled;
    mouse_children = aEnabled;
}

void OWDialog::State(int aState) {
    iState = aState;
    switch (aState) {
        case stInvisible: prVisible(false); break;
        // Showing starts from full transparency, whereas stSetActive has no entry action and
        // continues from the present alpha.
        case stShow:
            prVisible(true);
            alpha = 0;
            break;
        case stNormal:
            prVisible(true);
            alpha = 1;
            // Input returns only here, so a window being reactivated stays deaf until its fade is
            // over.
            MouseEnabled(true);
            break;
        case stInactive: MouseEnabled(false); break;
        default: break;
    }
}

void OWDialog::Enabled(bool aEnabled) { State(aEnabled ? stSetActive : stSetInactive); }

void OWDialog::OnEnterFrame(rt::Event&) {
    switch (iState) {
        case stShow:
        case stSetActive:
            // The limit is tested before the step, so stNormal follows one frame after alpha
            // reaches 1 and sets it to exactly 1, removing an overshoot.
            if (alpha >= 1)
                State(stNormal);
            else
                alpha += kStep;
            break;
        case stHide:
            if (alpha <= 0)
                State(stInvisible);
            else
                alpha -= kStep;
            break;
        case stSetInactive:
            if (alpha <= kInactiveAlpha)
                State(stInactive);
            else
                alpha -= kStep;
            break;
        default: break;
    }
}
