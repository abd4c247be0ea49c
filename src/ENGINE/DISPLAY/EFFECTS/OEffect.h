#pragma once
#include <memory>
#include <string>

#include "ENGINE/DISPLAY/OBM.h"
#include "runtime/Value.h"

// Base of an effect: named colour and filter records. Stateful: Init chooses the colour
// and filters of the next Apply.
class OEffect : public rt::Object {
public:
    rt::Value iColors = rt::Value::record();   // colour name -> colour record
    rt::Value iFilters = rt::Value::record();  // filter name -> filter record

    virtual void RegisterColor(const std::string& aName, const rt::Value& aRecord) { iColors.set(aName, aRecord); }
    virtual void RegisterFilter(const std::string& aName, const rt::Value& aRecord) { iFilters.set(aName, aRecord); }
    // False when a name was not understood, so that the render that follows is not cached.
    virtual bool Init(const rt::Value& aColor, const rt::Value& aFilter, double aFScale = 1);
    // The render of a sprite descriptor for the design point (x, y); the base renders none.
    virtual std::shared_ptr<OBM> Apply(const rt::Value& aSprite, double aScale = 1, double aX = 0, double aY = 0);
};
