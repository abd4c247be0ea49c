#pragma once
#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"

// Scales the target uniformly, moving it by half of each change of its design size.
class OA_Scale : public OAnimator {
public:
    double iSScale = -1;
    double iEScale = -1;
    int iPIter = 1;

    explicit OA_Scale(const rt::Value& aParams = {}, OIObject* aTarget = nullptr);
    static rt::Value Make(const rt::Value& aParams);
    // A record of this kind (start and end -1 for the current value).
    static rt::Value Record(double aS, double aE, int aSteps);

    int Start() override;
    void Play() override;

private:
    void Apply(double aScale);
    double iEndScale = 1;
    double iDScale = 0;
};
