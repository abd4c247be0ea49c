/*
 * Gives the animator kinds their default life cycle and shared fade arithmetic. Setting stStart or
 * stReturn through State runs the matching virtual method, and its result becomes the state.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"

OAnimator::OAnimator(const rt::Value&, OIObject* aTarget) : iTarget(aTarget) {}

void OAnimator::State(int aState) {
    if (aState == stStart)
        iState = Start();
    else if (aState == stReturn)
        iState = Return();
    else
        iState = aState;
}

int OAnimator::Start() { return stPlay; }
int OAnimator::Return() { return stPlay; }
void OAnimator::Play() { iState = stEnd; }

double OAnimator::Param(const rt::Value& aParams, const char* aKey) {
    const rt::Value& v = aParams[aKey];
    return v.is_number() ? v.as_real() : -1;
}

int OAnimator::Steps(const rt::Value& aParams) {
    int n = aParams["iPIter"].as_int(1);
    // Animators divide by this count, so 0 becomes 1 and the whole distance is covered in one
    // step.
    return n < 1 ? 1 : n;
}

bool OAnimator::FadeStep(double& aValue, double aStep, double aEnd) {
    aValue += aStep;
    if ((aStep > 0 && aValue >= aEnd) || (aStep <= 0 && aValue <= aEnd)) {
        // Overshoot is cut off: 0.8 plus 0.4 towards 1 gives 1.
        aValue = aEnd;
        return true;
    }
    return false;
}

void OAnimator::EndAlpha(rt::Node& aNode, double aAlpha) {
    aNode.alpha = aAlpha;
    if (aNode.alpha == 0) aNode.set_visible(false);
}
