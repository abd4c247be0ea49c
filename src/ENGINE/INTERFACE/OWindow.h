#pragma once
#include "ENGINE/INTERFACE/OIObject.h"

// Marks a window: locked as a unit, kept by the router as its current window.
class OWindow : public OIObject {
public:
    using OIObject::OIObject;
};
