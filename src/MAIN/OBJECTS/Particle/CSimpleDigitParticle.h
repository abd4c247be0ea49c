#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "MAIN/OBJECTS/Particle/CParticle.h"

class CParticleContainer;

// A flying number: shows its prototype's image (the pixels shared), rises or falls with a
// speed that shrinks by 0.2 pixels a step and so turns back, fades from a third of its life
// on, and asks its layer to remove it when old or faint.
class CSimpleDigitParticle : public OSprite, public CParticle {
public:
    static constexpr int TotalTime = 100;
    static constexpr double dAlpha = 0.015;

    std::shared_ptr<OBitmap> image;
    double _k = 1;   // +1 starts upwards, -1 downwards
    double _ds = 4;  // speed in device pixels per step
    int iTime = 0;
    CParticleContainer* container = nullptr;

    // Shows prototype row (value - 1), variant (colour mod the row's length); no image when
    // there is no such row.
    CSimpleDigitParticle(int iColor, int iDigitValue, CParticleContainer* aContainer, int aK);

    bool HasImage() const { return image != nullptr; }
    void onTimer() override;
    void Free() override;
};
