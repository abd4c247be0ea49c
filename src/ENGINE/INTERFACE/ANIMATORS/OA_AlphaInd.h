#pragma once
#include <vector>

#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"

// Fades the alpha of chosen children of the target; the first index decides the end.
class OA_AlphaInd : public OAnimator {
public:
    double iSAlpha = -1;
    double iEAlpha = -1;
    int iPIter = 1;
    rt::Value iInd;

    explicit OA_AlphaInd(const rt::Value& aParams = {}, OIObject* aTarget = nullptr);
    static rt::Value Make(const rt::Value& aParams);
    // A record of this kind (start and end -1 for the current value).
    static rt::Value Record(int aChild, double aS, double aE, int aSteps);

    int Start() override;
    void Play() override;

private:
    std::vector<double> iEndAlpha, iDAlpha;
    double iCurAlpha = 0;
};
