#pragma once
#include "MAIN/OBJECTS/Particle/CSimpleFallParticle.h"

// A particle that circles a centre at a radius (design units), from the angle (colour mod
// 12) x 60 degrees, turning 2 pi / 50 a step; it fades by 0.06 a step from its 34th step and
// lives 50 steps.
class CSimpleRunParticle : public CSimpleFallParticle {
public:
    double iCX = 0, iCY = 0, iRadius = 0, iAngle = 0;

    CSimpleRunParticle(int iColor, CParticleContainer* aContainer, double aCX, double aCY, double aRadius);

protected:
    void Drift() override;
};
