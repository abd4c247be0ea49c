#pragma once
#include "MAIN/OBJECTS/Particle/CSimpleFallParticle.h"

// A falling particle pushed outwards from an edge, with a fade of its own (0.02 to 0.22 a
// step, drawn by its layer).
class CExplodeParticle : public CSimpleFallParticle {
public:
    CExplodeParticle(int iColor, CParticleContainer* aContainer, double aDX, double aDY, double aFade);
};
