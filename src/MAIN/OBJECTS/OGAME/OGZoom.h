#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OSprite.h"
#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/SubscriptionGroup.h"

class OGField;

// A round magnifier lens over a picture field: while the pointer moves over the field, the
// lens stands centred on it and shows the picture beneath at the field's zoom, inside an ink
// ring. It takes no taps.
class OGZoom : public OSprite {
public:
    double iRadius = 60;  // design units

    // Attaches to the field (above its content); aRadius in design units.
    explicit OGZoom(std::shared_ptr<OGField> aField, double aRadius = 60);
    void Init();

    // Centres the lens on a point of the unzoomed picture, in field pixels.
    void Follow(rt::Point aPoint);
    void Free() override;

private:
    std::weak_ptr<OGField> iField;
    std::shared_ptr<rt::Container> iGlass;
    std::shared_ptr<rt::Bitmap> iView;
    double iZoom = 2;
    rt::SubscriptionGroup iListeners;
};
