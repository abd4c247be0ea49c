/*
 * Fades several children of the target together, each with its own end value and step. Start
 * prepares them and Play advances them, while a separate running value for the first listed child
 * tells when all are done.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaInd.h"

#include <cmath>
#include <memory>

#include "ENGINE/INTERFACE/OIObject.h"

OA_AlphaInd::OA_AlphaInd(const rt::Value& aParams, OIObject* aTarget)
    : OAnimator(aParams, aTarget),
      iSAlpha(Param(aParams, "iSAlpha")),
      iEAlpha(Param(aParams, "iEAlpha")),
      iPIter(Steps(aParams)),
      iInd(aParams["iInd"]) {}

rt::Value OA_AlphaInd::Make(const rt::Value& aParams) { return std::make_shared<OA_AlphaInd>(aParams); }

int OA_AlphaInd::Start() {
    if (!iInd.is_list() || iInd.size() == 0) return stEnd;
    size_t n = iInd.size();
    iEndAlpha.assign(n, 0);
    iDAlpha.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        rt::NodePtr c = iTarget->child_at(static_cast<size_t>(iInd[i].as_int()));
        if (!c) return stEnd;
        // A negative parameter means the child's current alpha, so children with different alphas
        // get different steps towards a common end.
        double s = iSAlpha >= 0 ? iSAlpha : c->alpha;
        iEndAlpha[i] = iEAlpha >= 0 ? iEAlpha : c->alpha;
        iDAlpha[i] = (iEndAlpha[i] - s) / iPIter;
        c->set_visible(true);
        c->alpha = s;
    }
    // The loop has already proved that this child exists and given it its start alpha.
    iCurAlpha = iTarget->child_at(static_cast<size_t>(iInd[0].as_int()))->alpha;
    // Only the first child's step is tested, so the others do not play when that child has nowhere
    // to go.
    return std::abs(iDAlpha[0]) > 0.001 ? stPlay : stEnd;
}

void OA_AlphaInd::Play() {
    bool done = FadeStep(iCurAlpha, iDAlpha[0], iEndAlpha[0]);
    for (size_t i = 0; i < iDAlpha.size(); ++i) {
        rt::NodePtr c = iTarget->child_at(static_cast<size_t>(iInd[i].as_int()));
        if (!c) continue;
        if (done) {
            // Each child gets its exact end alpha, and one that ends at 0 is hidden.
            c->alpha = iEndAlpha[i];
            c->set_visible(c->alpha > 0);
        } else {
            c->alpha += iDAlpha[i];
        }
    }
    if (done) iState = stEnd;
}

// The single index is wrapped in a list because Start accepts nothing else.
rt::Value OA_AlphaInd::Record(int aChild, double aS, double aE, int aSteps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_AlphaInd::Make)},
                              {"iSAlpha", aS},
                              {"iEAlpha", aE},
                              {"iInd", rt::Value::list({aChild})},
                              {"iPIter", aSteps}});
}
