/*
 * Supplies the base effect's defaults: Init accepts any names, and Apply renders nothing.
 */
#include "ENGINE/DISPLAY/EFFECTS/OEffect.h"

bool OEffect::Init(const rt::Value&, const rt::Value&, double) { return true; }

std::shared_ptr<OBM> OEffect::Apply(const rt::Value&, double, double, double) { return nullptr; }
