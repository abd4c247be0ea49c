/*
 * Fades the target's own alpha: Start sets the first value and works out the step, then each Play
 * adds one step until FadeStep reports the end. Make creates the animator without a target, so
 * current values are read in Start.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"

#include <cmath>
#include <memory>

#include "ENGINE/INTERFACE/OIObject.h"

OA_Alpha::OA_Alpha(const rt::Value& aParams, OIObject* aTarget)
    : OAnimator(aParams, aTarget),
      iSAlpha(Param(aParams, "iSAlpha")),
      iEAlpha(Param(aParams, "iEAlpha")),
      iPIter(Steps(aParams)) {}

rt::Value OA_Alpha::Make(const rt::Value& aParams) { return std::make_shared<OA_Alpha>(aParams); }

int OA_Alpha::Start() {
    double s = iSAlpha >= 0 ? iSAlpha : iTarget->alpha;
    iEndAlpha = iEAlpha >= 0 ? iEAlpha : iTarget->alpha;
    iDAlpha = (iEndAlpha - s) / iPIter;
    iTarget->set_visible(true);
    iTarget->alpha = s;
    // From 0 to 1 in 5 steps moves 0.2 a step; equal ends give 0 and nothing to play.
    return std::abs(iDAlpha) > 0.001 ? stPlay : stEnd;
}

void OA_Alpha::Play() {
    double a = iTarget->alpha;
    if (FadeStep(a, iDAlpha, iEndAlpha)) {
        EndAlpha(*iTarget, iEndAlpha);
        iState = stEnd;
    } else {
        iTarget->alpha = a;
    }
}

rt::Value OA_Alpha::Record(double aS, double aE, int aSteps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Alpha::Make)}, {"iSAlpha", aS}, {"iEAlpha", aE}, {"iPIter", aSteps}});
}
