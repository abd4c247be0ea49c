#pragma once
#include <memory>
#include <random>
#include <vector>

#include "ENGINE/DISPLAY/OSprite.h"
#include "MAIN/OBJECTS/Particle/CParticle.h"
#include "runtime/SubscriptionGroup.h"

// The layer of particles inside a picture field (or a numbers panel): it starts them and
// steps every live one once per display frame, in the order they were added.
class CParticleContainer : public OSprite {
public:
    // The live particles, oldest first; each is also a child of the layer.
    std::vector<std::shared_ptr<CParticle>> iParticles;

    // Starts stepping at once, on or off the display.
    CParticleContainer();

    // A flying number of aDigitValue in colour iColor, starting in direction iK (+1 up, -1
    // down), at design (iX, iY) kept within the play square; nothing when the prototypes
    // have no row for the value.
    void addSimpleDigitParticle(int aDigitValue, int iColor, int iX, int iY, int iK);
    // The particles of the falling-particle art (CPrototypeFactory::_createParticleBitmaps);
    // nothing while the prototypes hold no image of that colour.
    void addSimpleParticle(int iColor, double iX, double iY);
    void addRunParticle(int iColor, double iX, double iY, double aRadius);
    // One falling particle every 4 units along the rectangle's edges, pushed outwards.
    void _createExplodeParticles(int iColor, double x1, double y1, double x2, double y2);

    // Takes the particle out of the list and the layer and frees it; one not in the list is
    // ignored.
    void removeParticle(CParticle* aParticle);
    bool Contains(const CParticle* aParticle) const;

    // Stops the stepping, then frees the particles with the layer's content.
    void Free() override;

    // The layer's own random numbers (drift of the falling particles).
    double Random(double aFrom, double aTo);

private:
    void Add(const std::shared_ptr<CParticle>& aParticle, const rt::NodePtr& aNode);
    void Step();
    rt::SubscriptionGroup iListeners;
    std::mt19937 iRandom{20130517};
};
