#pragma once
#include "ENGINE/DISPLAY/OSprite.h"
#include "runtime/Value.h"

// Tiles one picture over the whole stage, behind everything else.
class OBackground : public OSprite {
public:
    rt::Value iImages;  // list of pictures: symbol classes or ready bitmaps
    int iIInd = 0;

    explicit OBackground(rt::Value aImages = {}, int aIndex = 0);

    int prIInd() const { return iIInd; }
    void prIInd(int aIndex);
    void Make();

    // The picture at the index as a bitmap: a ready bitmap as it is, a symbol drawn at its
    // natural size into an opaque white bitmap. Null for anything else.
    static rt::Value PictureBitmap(const rt::Value& aPicture);
};
