#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/OSprite.h"

// A cell of the numbers panel: its number as a flat text whose width and size are the
// panel's font size.
class OGDigit : public OSprite {
public:
    int iValue = 0;
    double iSizeFont = 0;
    int iColor = 0;
    std::shared_ptr<OBitmap> iImage;

    OGDigit(int aValue, double aSizeFont, int aColor);
    void Free() override;
};
