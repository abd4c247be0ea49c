#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "MAIN/OBJECTS/Particle/CParticle.h"

class CParticleContainer;

// A particle of the falling-particle art: drifts by (dx, dy) design units a step, both
// slowing by 1 % of their start a step, fades by iFade a step from its 34th step on, and is
// removed after iLife steps or once its alpha is 0.2 or less. The base of the circling and
// the exploding particles.
class CSimpleFallParticle : public OSprite, public CParticle {
public:
    std::shared_ptr<OBitmap> image;
    CParticleContainer* container = nullptr;
    int iTime = 0;
    int iLife = 100;
    double iFade = 0.015;
    double iDX = 0, iDY = 0;  // design units per step
    double iDX0 = 0, iDY0 = 0;

    // Shows the prototype image of colour iColor (mod the list's length); none when the
    // prototypes hold no single image there.
    CSimpleFallParticle(int iColor, CParticleContainer* aContainer, double aDX, double aDY);

    bool HasImage() const { return image != nullptr; }
    void onTimer() override;
    void Free() override;

protected:
    virtual void Drift();
};
