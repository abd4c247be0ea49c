#pragma once
#include <memory>
#include <vector>

#include "runtime/Node.h"
#include "runtime/Value.h"

// An alpha blinker: once started, each display frame it steps the alpha of its display
// objects from 1 down to a minimum and back, for a number of turns, and leaves them at 1.
class OFlairSplash {
public:
    // aObjects: a list of display objects (held weakly); a turn is the way down and back up
    // in steps of aStep.
    explicit OFlairSplash(const rt::Value& aObjects, double aMinAlpha = 0.3, double aStep = 0.05, int aTurns = 3);
    ~OFlairSplash();

    void Start();
    // Stops at once and puts every object back at alpha 1.
    void Stop();
    bool prRunning() const { return iFrameId != 0; }

private:
    void OnEnterFrame();
    void SetAlpha(double aAlpha);

    std::vector<std::weak_ptr<rt::Node>> iObjects;
    double iMinAlpha, iStep;
    int iTurns;
    int iTurn = 0;
    double iAlpha = 1;
    double iDirection = -1;
    std::shared_ptr<rt::Node> iTicker;  // carries the per-frame listener
    rt::ListenerId iFrameId = 0;
};
