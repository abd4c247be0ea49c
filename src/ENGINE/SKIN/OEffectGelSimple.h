#pragma once
#include <cstdint>
#include <memory>

#include "ENGINE/DISPLAY/EFFECTS/OEffect.h"
#include "runtime/Filters.h"

// The gel look: a solid tint with an inner glow, an outer glow and an optional drop shadow.
class OEffectGelSimple : public OEffect {
public:
    rt::DropShadowFilter iF0S;  // shadow of the whole render (distance 0: none)
    rt::GlowFilter iF1G0;       // inner glow
    rt::GlowFilter iF1G1;       // outer glow
    uint32_t iColor = 0;        // the tint
    double iBorder = 0;         // margin in device pixels
    bool iHasFilters = false;   // false until an Init found its filter

    OEffectGelSimple();

    // Colour: a registered name, a hue in degrees ("45"), or "hue,saturation,brightness".
    // A colour or filter name that is not understood gives a trace line: an unknown colour
    // tints black, an unknown filter renders the tint alone (no glows, shadow or margin),
    // and Init answers false so that the render is not cached.
    bool Init(const rt::Value& aColor, const rt::Value& aFilter, double aFScale = 1) override;
    std::shared_ptr<OBM> Apply(const rt::Value& aSprite, double aScale = 1, double aX = 0, double aY = 0) override;

    // The colour record of an unregistered hue or HSB name; absent when it is neither.
    static rt::Value ColorFromName(const std::string& aName);
};
