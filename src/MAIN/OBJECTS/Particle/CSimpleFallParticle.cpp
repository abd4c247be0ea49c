/*
 * Moves one particle along a straight, slowing path until age or fading ends it; derived classes
 * can replace Drift and keep this life cycle.
 */
#include "MAIN/OBJECTS/Particle/CSimpleFallParticle.h"

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"

CSimpleFallParticle::CSimpleFallParticle(int iColor, CParticleContainer* aContainer, double aDX, double aDY)
    : container(aContainer), iDX(aDX), iDY(aDY), iDX0(aDX), iDY0(aDY) {
    mouse_enabled = false;
    mouse_children = false;
    image = CPrototypeFactory::Copy(CPrototypeFactory::aParticles, iColor);
    if (image) add_child(image);
}

void CSimpleFallParticle::onTimer() {
    ++iTime;
    // At 0.015 a step the particle goes at step 87; at 0.22 it already goes at step 37.
    if (iTime >= 34) alpha -= iFade;
    if (iTime > iLife || alpha <= 0.2 + 1e-9) {
        if (container) container->removeParticle(this);
        return;
    }
    Drift();
}

void CSimpleFallParticle::Drift() {
    Pos(iX + iDX, iY + iDY);
    // Subtracting a share of the starting speed, not the current one, makes the slowing linear: it
    // would reach zero after 100 steps, so within iLife the particle does not turn back.
    iDX -= iDX0 * 0.01;
    iDY -= iDY0 * 0.01;
}

void CSimpleFallParticle::Free() {
    image.reset();
    container = nullptr;
    OSprite::Free();
}
