#pragma once
#include <map>
#include <memory>
#include <string>

#include "ENGINE/DISPLAY/EFFECTS/OEffect.h"
#include "runtime/Value.h"

// The registry of named effects and the one render entry point, with the render cache of
// OGlobal.
class OEffects {
public:
    OEffects() = delete;

    static void RegisterEffect(const std::string& aName, std::shared_ptr<OEffect> aEffect);
    // Hand the record to the named effect; nothing when no effect has that name.
    static void RegisterColor(const std::string& aEffect, const std::string& aName, const rt::Value& aRecord);
    static void RegisterFilter(const std::string& aEffect, const std::string& aName, const rt::Value& aRecord);
    static std::shared_ptr<OEffect> GetEffect(const std::string& aName);

    // [factory, sprite descriptor, scale, effect, colour, filter, fscale, x, y, ...]: the
    // render through the named effect as an OBM that belongs to the caller (a copy of the
    // cached one while both cache switches are on); absent when the effect is unknown.
    static rt::Value Make(const rt::Value& aParams);

    // The cache key of a descriptor: every item with a type tag, separated, lists nested in
    // brackets. False in aCacheable when an item is an instance (a sprite or another object),
    // whose render must not be shared.
    static std::string Key(const rt::Value& aParams, bool& aCacheable);

    // Forgets every effect (tests).
    static void Reset();

private:
    static std::map<std::string, std::shared_ptr<OEffect>>& Registry();
};
