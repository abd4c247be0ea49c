/*
 * Places the particle from a stored angle at construction and on each Drift, so rounding in one
 * position does not carry over to the next.
 */
#include "MAIN/OBJECTS/Particle/CSimpleRunParticle.h"

#include <cmath>

CSimpleRunParticle::CSimpleRunParticle(int iColor, CParticleContainer* aContainer, double aCX, double aCY,
                                       double aRadius)
    : CSimpleFallParticle(iColor, aContainer, 0, 0), iCX(aCX), iCY(aCY), iRadius(aRadius) {
    iLife = 50;
    iFade = 0.06;
    // The second modulo lifts negative colours into 0..11: -1 becomes 11, which gives 660 degrees.
    iAngle = (((iColor % 12) + 12) % 12) * 60 * M_PI / 180;
    Pos(iCX + iRadius * std::cos(iAngle), iCY + iRadius * std::sin(iAngle));
}

void CSimpleRunParticle::Drift() {
    iAngle += 2 * M_PI / 50;
    Pos(iCX + iRadius * std::cos(iAngle), iCY + iRadius * std::sin(iAngle));
}
