/*
 * Ages and fades a number, then tests for its end, and moves it only if it lives on.
 */
#include "MAIN/OBJECTS/Particle/CSimpleDigitParticle.h"

#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"

CSimpleDigitParticle::CSimpleDigitParticle(int iColor, int iDigitValue, CParticleContainer* aContainer, int aK)
    : _k(aK), container(aContainer) {
    mouse_enabled = false;
    mouse_children = false;
    if (iDigitValue < 1) return;
    image = CPrototypeFactory::Copy(CPrototypeFactory::aParticles[iDigitValue - 1], iColor);
    if (image) add_child(image);
}

void CSimpleDigitParticle::onTimer() {
    ++iTime;
    // Fading starts at step 34; from alpha 1 it passes 0.2 at step 87, before TotalTime.
    if (iTime > TotalTime / 3.0) alpha -= dAlpha;
    if (iTime > TotalTime || alpha <= 0.2 + 1e-9) {
        if (container) container->removeParticle(this);
        return;
    }
    // From 4, the speed reaches 0 after 20 steps and 42 pixels, then changes sign.
    y -= _ds * _k;
    _ds -= 0.2;
}

void CSimpleDigitParticle::Free() {
    image.reset();
    container = nullptr;
    OSprite::Free();
}
