#pragma once
#include "runtime/Node.h"
#include "runtime/Value.h"

class OIObject;

// Base of the animator kinds: a frame-stepped animation of one interface object.
class OAnimator : public rt::Object {
public:
    static constexpr int stPause = 0;
    static constexpr int stStart = 1;
    static constexpr int stPlay = 2;
    static constexpr int stEnd = 3;
    static constexpr int stReturn = 4;

    int iState = stPause;
    OIObject* iTarget = nullptr;

    OAnimator(const rt::Value& aParams = {}, OIObject* aTarget = nullptr);

    int State() const { return iState; }
    void State(int aState);
    void prTarget(OIObject* aTarget) { iTarget = aTarget; }
    OIObject* prTarget() const { return iTarget; }

    virtual int Start();
    virtual int Return();
    virtual void Play();

protected:
    // A record value read as a real, with -1 (the target's current value) when missing.
    static double Param(const rt::Value& aParams, const char* aKey);
    // iPIter of a record, at least 1.
    static int Steps(const rt::Value& aParams);
    // One step of a fade: adds aStep to aValue and tells whether that reached aEnd (a rising
    // step at or above it, a falling or empty one at or below it); aValue is then aEnd.
    static bool FadeStep(double& aValue, double aStep, double aEnd);
    // The end of an alpha fade on one node: its end alpha, and hidden when that is 0.
    static void EndAlpha(rt::Node& aNode, double aAlpha);
};
