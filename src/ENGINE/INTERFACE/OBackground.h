#pragma once
#include "ENGINE/DISPLAY/OSprite.h"
#include "runtime/Bitmap.h"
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
    // natural size into an opaque white bitmap. Null for anything else, and for a symbol
    // without content.
    static rt::Value PictureBitmap(const rt::Value& aPicture);

    // Tiles smaller than this many pixels a side are repeated into one larger bitmap.
    static constexpr int kMinTile = 64;
    // The tile itself when both sides are at least kMinTile; else a bitmap of whole tiles
    // whose sides are at least kMinTile and a sixteenth of the stage's (one trace line), so
    // a stage never needs more than 16 x 16 tiles of it.
    static std::shared_ptr<rt::BitmapData> Repeated(const std::shared_ptr<rt::BitmapData>& aTile, double aStageW,
                                                    double aStageH);
};
