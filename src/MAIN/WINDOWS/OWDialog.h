#pragma once
#include "ENGINE/INTERFACE/OWindow.h"

// A window that fades itself in and out by 0.05 of alpha per display frame instead of
// animators: it shows and hides at once through prVisible, and its frame work runs no
// catch-up of late frames.
class OWDialog : public OWindow {
public:
    static constexpr int stInvisible = 0;
    static constexpr int stShow = 1;
    static constexpr int stNormal = 2;
    static constexpr int stHide = 3;
    static constexpr int stInactive = 4;
    static constexpr int stSetInactive = 5;
    static constexpr int stSetActive = 6;

    static constexpr double kStep = 0.05;
    static constexpr double kInactiveAlpha = 0.2;

    explicit OWDialog(rt::Value aParam);

    using OWindow::State;
    // Runs the state's entry action.
    void State(int aState) override;
    // True fades to full opacity, false to 0.2.
    void Enabled(bool aEnabled);

    // Builds, centres itself in 800 x 600 and starts the fade-in.
    void Init() override;
    // One fade step.
    void OnEnterFrame(rt::Event& aEvent) override;

private:
    void MouseEnabled(bool aEnabled);
};
