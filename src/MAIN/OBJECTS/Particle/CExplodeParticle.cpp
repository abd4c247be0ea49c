/*
 * Replaces the base's fade of 0.015; drift, life and removal stay those of the base class.
 */
#include "MAIN/OBJECTS/Particle/CExplodeParticle.h"

CExplodeParticle::CExplodeParticle(int iColor, CParticleContainer* aContainer, double aDX, double aDY, double aFade)
    : CSimpleFallParticle(iColor, aContainer, aDX, aDY) {
    iFade = aFade;
}
