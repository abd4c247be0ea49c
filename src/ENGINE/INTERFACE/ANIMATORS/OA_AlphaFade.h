#pragma once
#include <vector>

#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"

// Cross-fades pairs of the target's children: those at iSInd go from the start to the
// end alpha, those at iEInd the reverse way; the first pair decides the end.
class OA_AlphaFade : public OAnimator {
public:
    double iSAlpha = -1;
    double iEAlpha = -1;
    int iPIter = 1;
    rt::Value iSInd;
    rt::Value iEInd;

    explicit OA_AlphaFade(const rt::Value& aParams = {}, OIObject* aTarget = nullptr);
    static rt::Value Make(const rt::Value& aParams);

    int Start() override;
    void Play() override;

private:
    std::vector<double> iStartAlpha, iEndAlpha, iDAlpha;
    double iCurAlpha = 0;
};
