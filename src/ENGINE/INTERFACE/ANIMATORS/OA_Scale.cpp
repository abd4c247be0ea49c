/*
 * Scales the target step by step around its middle. Start and Play both go through Apply, which
 * sets the two scales alike and shifts the position to make up for the change in size.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"

#include <cmath>
#include <memory>

#include "ENGINE/INTERFACE/OIObject.h"

OA_Scale::OA_Scale(const rt::Value& aParams, OIObject* aTarget)
    : OAnimator(aParams, aTarget),
      iSScale(Param(aParams, "iSScale")),
      iEScale(Param(aParams, "iEScale")),
      iPIter(Steps(aParams)) {}

rt::Value OA_Scale::Make(const rt::Value& aParams) { return std::make_shared<OA_Scale>(aParams); }

void OA_Scale::Apply(double aScale) {
    // The old size must be read before the scale changes. If the width goes from 100 to 80, Move
    // gets 10 across, half the loss.
    double w = iTarget->prWidth(), h = iTarget->prHeight();
    iTarget->scale_x = aScale;
    iTarget->scale_y = aScale;
    iTarget->Move((w - iTarget->prWidth()) / 2, (h - iTarget->prHeight()) / 2);
}

int OA_Scale::Start() {
    double s = iSScale >= 0 ? iSScale : iTarget->scale_x;
    iEndScale = iEScale >= 0 ? iEScale : iTarget->scale_x;
    iDScale = (iEndScale - s) / iPIter;
    Apply(s);
    return std::abs(iDScale) > 0.00001 ? stPlay : stEnd;
}

void OA_Scale::Play() {
    double a = iTarget->scale_x;
    bool done = FadeStep(a, iDScale, iEndScale);
    // The last step is applied too, so the target gets the exact end scale from FadeStep.
    Apply(a);
    if (done) iState = stEnd;
}

rt::Value OA_Scale::Record(double aS, double aE, int aSteps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Scale::Make)}, {"iSScale", aS}, {"iEScale", aE}, {"iPIter", aSteps}});
}
