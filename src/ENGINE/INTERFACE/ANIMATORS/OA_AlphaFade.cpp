/*
 * Fades two sets of the target's children against each other, pairing iSInd[i] with iEInd[i].
 * Start checks the lists, works out a step for each pair and shows both children; Play moves them
 * in opposite directions until the first pair arrives.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaFade.h"

#include <memory>

#include "ENGINE/INTERFACE/OIObject.h"

OA_AlphaFade::OA_AlphaFade(const rt::Value& aParams, OIObject* aTarget)
    : OAnimator(aParams, aTarget),
      iSAlpha(Param(aParams, "iSAlpha")),
      iEAlpha(Param(aParams, "iEAlpha")),
      iPIter(Steps(aParams)),
      iSInd(aParams["iSInd"]),
      iEInd(aParams["iEInd"]) {}

rt::Value OA_AlphaFade::Make(const rt::Value& aParams) { return std::make_shared<OA_AlphaFade>(aParams); }

int OA_AlphaFade::Start() {
    if (!iSInd.is_list() || !iEInd.is_list() || iSInd.size() != iEInd.size()) return stEnd;
    // Two empty lists would leave nothing to end on: end at once.
    if (iSInd.size() == 0) return stEnd;
    size_t n = iSInd.size();
    iStartAlpha.assign(n, 0);
    iEndAlpha.assign(n, 0);
    iDAlpha.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        rt::NodePtr s = iTarget->child_at(static_cast<size_t>(iSInd[i].as_int()));
        rt::NodePtr e = iTarget->child_at(static_cast<size_t>(iEInd[i].as_int()));
        if (!s || !e) return stEnd;
        iStartAlpha[i] = iSAlpha >= 0 ? iSAlpha : s->alpha;
        iEndAlpha[i] = iEAlpha >= 0 ? iEAlpha : e->alpha;
        // From 1 to 0 in 4 steps the step is -0.25: the first child goes 1, 0.75, 0.5 while the
        // second goes 0, 0.25, 0.5.
        iDAlpha[i] = (iEndAlpha[i] - iStartAlpha[i]) / iPIter;
        s->alpha = iStartAlpha[i];
        s->set_visible(true);
        e->alpha = iEndAlpha[i];
        e->set_visible(true);
    }
    iCurAlpha = iStartAlpha[0];
    return stPlay;
}

void OA_AlphaFade::Play() {
    // The running value is kept apart from the children, so the fade ends even if one disappears.
    // Index 0 is valid because Start returns stPlay only for non-empty lists.
    bool done = FadeStep(iCurAlpha, iDAlpha[0], iEndAlpha[0]);
    for (size_t i = 0; i < iDAlpha.size(); ++i) {
        rt::NodePtr s = iTarget->child_at(static_cast<size_t>(iSInd[i].as_int()));
        rt::NodePtr e = iTarget->child_at(static_cast<size_t>(iEInd[i].as_int()));
        if (!s || !e) continue;
        if (done) {
            // Exact end values replace the added-up steps, which removes rounding drift.
            EndAlpha(*s, iEndAlpha[i]);
            EndAlpha(*e, iStartAlpha[i]);
        } else {
            s->alpha += iDAlpha[i];
            e->alpha -= iDAlpha[i];
        }
    }
    if (done) iState = stEnd;
}
