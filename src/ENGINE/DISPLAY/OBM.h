#pragma once
#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/Value.h"

// One render: a transparent bitmap at device resolution and where it lies relative to the
// pixel position of the design point it was made for.
class OBM : public rt::Object {
public:
    double iWidth = 0;   // content width in device pixels, without the margin (unrounded)
    double iHeight = 0;  // content height likewise
    double iX = 0;       // offset from the design point's pixel position to the bitmap's left edge
    double iY = 0;       // offset to its top edge
    std::shared_ptr<rt::BitmapData> iBM;

    explicit OBM(std::shared_ptr<rt::BitmapData> aBM = nullptr, double aX = 0, double aY = 0, double aWidth = 0,
                 double aHeight = 0)
        : iWidth(aWidth), iHeight(aHeight), iX(aX), iY(aY), iBM(std::move(aBM)) {}

    // A new record with a copy of the bitmap and the same four numbers.
    std::shared_ptr<OBM> Clone() const;

    // Descriptor [Make, sprite descriptor, scale, x, y, border]: renders the sprite at device
    // scale x scale for the design point (x, y) with `border` extra transparent pixels per side.
    static rt::Value Make(const rt::Value& aParams);
};
