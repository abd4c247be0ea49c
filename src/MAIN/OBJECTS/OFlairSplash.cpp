/*
 * Blinks a group of display objects by stepping one shared alpha from a frame listener on a
 * private node. The listener id doubles as the running flag: Start sets it, and Stop, also called
 * after the last turn, clears it.
 */
#include "MAIN/OBJECTS/OFlairSplash.h"

#include <algorithm>

OFlairSplash::OFlairSplash(const rt::Value& aObjects, double aMinAlpha, double aStep, int aTurns)
    : iMinAlpha(std::clamp(aMinAlpha, 0.0, 1.0)),
      iStep(aStep > 0 ? aStep : 0.05),
      iTurns(aTurns),
      iTicker(std::make_shared<rt::Node>()) {
    for (size_t i = 0; i < aObjects.size(); ++i)
        if (auto n = aObjects[i].as_node()) iObjects.push_back(n);
}

OFlairSplash::~OFlairSplash() {
    // The listener calls back through a plain this, so it must not outlive the object.
    if (iFrameId) iTicker->remove_listener(iFrameId);
}

void OFlairSplash::Start() {
    // A restart replaces the listener; otherwise the alpha would be stepped twice per frame.
    if (iFrameId) iTicker->remove_listener(iFrameId);
    iTurn = 0;
    iAlpha = 1;
    iDirection = -1;
    if (iTurns <= 0) {
        iFrameId = 0;
        return;
    }
    iFrameId = iTicker->add_listener(rt::EventType::EnterFrame, [this](rt::Event&) { OnEnterFrame(); });
}

void OFlairSplash::Stop() {
    if (iFrameId) iTicker->remove_listener(iFrameId);
    iFrameId = 0;
    SetAlpha(1);
}

void OFlairSplash::OnEnterFrame() {
    iAlpha += iDirection * iStep;
    if (iDirection < 0 && iAlpha <= iMinAlpha) {
        iAlpha = iMinAlpha;
        iDirection = 1;
    } else if (iDirection > 0 && iAlpha >= 1) {
        iAlpha = 1;
        iDirection = -1;
        // A turn counts only at the top: with the defaults it takes about 14 frames down and 14
        // up.
        if (++iTurn >= iTurns) {
            Stop();
            return;
        }
    }
    SetAlpha(iAlpha);
}

void OFlairSplash::SetAlpha(double aAlpha) {
    for (auto& w : iObjects)
        if (auto n = w.lock()) n->alpha = aAlpha;
}
