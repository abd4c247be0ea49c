#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "runtime/Geometry.h"
#include "runtime/Value.h"

class OGGame;

// The demonstration player: a small field of the demonstration level that takes no touches,
// with a cursor drawn above it, driven by a program, a list of commands [number, args...]
// carried out one after another. Coordinates are design units from the field's top-left
// corner. It takes part in the catch-up of late frames, so it steps 60 times a second.
class OWDemo : public OIObject {
public:
    // Command numbers.
    static constexpr int comStart = 1;        // [1, ms]: a new field, the cursor at its start, then wait
    static constexpr int comMove = 2;         // [2, x, y]: glide the cursor there
    static constexpr int comWait = 3;         // [3, ms]
    static constexpr int comClick = 4;        // [4, list index]: the field finds that target
    static constexpr int comDoubleClick = 5;  // stops reading commands
    static constexpr int comLoop = 6;         // toggles the zoom at the last move target, no wait
    static constexpr int comEnd = 7;          // the program is over
    static constexpr int comDrag = 8;         // [8, dx, dy]: pans the zoomed picture, no wait

    // States.
    static constexpr int stNone = 0;
    static constexpr int stStart = 1;
    static constexpr int stMove = 2;
    static constexpr int stWait = 3;
    static constexpr int stClick = 4;
    static constexpr int stDoubleClick = 5;
    static constexpr int stEndAnimation = 6;
    static constexpr int stEnd = 7;
    static constexpr int stDrag = 8;

    static constexpr double iSpeed = 5;   // design units the cursor travels per step
    static constexpr int kTime = 300;     // seconds on the demonstration's (unseen) clock
    static constexpr double kSize = 300;  // side of the demonstration's field

    rt::Value iPlayProgram;            // the remaining commands
    std::unique_ptr<OGGame> iGame;     // the rules and, through them, the field
    std::shared_ptr<OBitmap> iCursor;  // tip at its design position
    rt::Point iSPC{150, 150};          // where the cursor starts
    rt::Point iDPP{0, 0};              // the target of the last move command
    int iDelay = 0;                    // ms of the current wait
    int iTimer = 0;                    // clock reading when the current state began

    // The receiver is kept but not used: the demonstration's rules send to nobody.
    explicit OWDemo(std::shared_ptr<OReceiver> aReceiver = nullptr);
    ~OWDemo() override;

    void Init() override;
    // Keeps a deep copy of the program and starts it (stStart with the wait left from before).
    void Play(const rt::Value& aProgram);
    int State() const override { return iState; }
    // Sets the state and performs its entry.
    void State(int aState) override;
    // One step of the cursor towards the target; true when it has arrived (within 4 units
    // on both axes; a target under the cursor is reached at once).
    bool MoveCursor(rt::Point aTarget);
    void OnEnterFrame(rt::Event& aEvent) override;
    // The interface object's teardown, then the rules; a second call does nothing.
    void Free() override;

    // Where the cursor's tip stands.
    rt::Point CursorPos() const;

private:
    std::shared_ptr<OReceiver> iReceiver;
    bool iFreed = false;

    void NextCommand();
    void NewField();
    void Step();
    bool Elapsed() const;
};
