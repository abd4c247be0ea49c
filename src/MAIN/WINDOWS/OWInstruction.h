#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "MAIN/WINDOWS/OWDemo.h"
#include "runtime/Value.h"

// The instructions screen: a looping demonstration on a small field of the demonstration
// level with a hint line below it, three programs in turn (finding, zooming, panning), each
// with its own hint page. It shows and hides at once (no animator table) and lies on the
// play-book picture, which it shares with every other instructions screen.
class OWInstruction : public OWindow {
public:
    static constexpr int stNone = 0;
    static constexpr int stPlaying = 1;
    static constexpr double kDemoX = 150, kDemoY = 97;  // the demonstration's design position
    static constexpr double kInfoX = 25, kInfoY = 440;  // the hint page's

    std::shared_ptr<OBitmap> iBorder;
    std::shared_ptr<OBitmap> iGraphics;
    std::shared_ptr<OBitmap> iGraphicsMirror;  // the ornament's mirrored copy right of the frame
    std::shared_ptr<OIObject> iInfoText;       // the hint page on show
    std::shared_ptr<OButton> iClose;
    std::shared_ptr<OBitmap> iVersion;  // "v: " and the version number
    std::shared_ptr<OWDemo> iDemo;
    int iProgram = 0;  // the next program, 0 to 2

    OWInstruction();

    // The three programs, in the order they play.
    static const rt::Value& Programs();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    int State() const override { return iState; }
    // 0 goes on to 1; entering 1 shows the next hint page and plays the next program.
    void State(int aState) override;
    // No base frame work: the demonstration catches up on its own.
    void OnEnterFrame(rt::Event& aEvent) override;
    // iClose: the play-book picture goes, window id 1 is asked for and the screen hides.
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    // Takes the play-book picture off (it is shared, never freed here), then the teardown,
    // then the demonstration player.
    void Free() override;

private:
    void RemovePlayBook();
    void PlaceArt();
};
