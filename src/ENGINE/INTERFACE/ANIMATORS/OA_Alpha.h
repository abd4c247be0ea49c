#pragma once
#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"

// Fades the target's alpha from a start to an end value in iPIter steps.
class OA_Alpha : public OAnimator {
public:
    double iSAlpha = -1;
    double iEAlpha = -1;
    int iPIter = 1;

    explicit OA_Alpha(const rt::Value& aParams = {}, OIObject* aTarget = nullptr);
    static rt::Value Make(const rt::Value& aParams);
    // A record of this kind (start and end -1 for the current value).
    static rt::Value Record(double aS, double aE, int aSteps);

    int Start() override;
    void Play() override;

private:
    double iEndAlpha = 0;
    double iDAlpha = 0;
};
