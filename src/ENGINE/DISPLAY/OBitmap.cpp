/*
 * Places a render on screen from design coordinates. The pixel position is worked out only in Pos,
 * so a change of OGlobal::Scale shows at the next Pos and not before.
 */
#include "ENGINE/DISPLAY/OBitmap.h"

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"

OBitmap::OBitmap(std::shared_ptr<OBM> aOBM, double aX, double aY) : iX(aX), iY(aY) { Init(std::move(aOBM)); }

void OBitmap::Init(std::shared_ptr<OBM> aOBM) {
    iOBM = std::move(aOBM);
    bitmap_data = iOBM ? iOBM->iBM : nullptr;
    // The new record brings its own offsets, so the pixel position must be worked out again.
    Pos(iX, iY);
}

double OBitmap::prWidth() const { return iOBM ? iOBM->iWidth / OGlobal::Scale : 0; }
double OBitmap::prHeight() const { return iOBM ? iOBM->iHeight / OGlobal::Scale : 0; }

void OBitmap::Pos(double aX, double aY) {
    iX = aX;
    iY = aY;
    x = iX * OGlobal::Scale + (iOBM ? iOBM->iX : 0);
    y = iY * OGlobal::Scale + (iOBM ? iOBM->iY : 0);
}

void OBitmap::CopyFrom(const OBitmap& aOther) {
    // Set before Init, which ends by placing the bitmap at iX and iY.
    iX = aOther.iX;
    iY = aOther.iY;
    Init(aOther.iOBM);
}

std::shared_ptr<OBitmap> OBitmap::MakeTmp(const rt::Value& aSprite, double aScale, double aX, double aY,
                                          double aBorder) {
    rt::Value desc = rt::Value::list(
        {rt::fn_of(&OBM::Make), rt::Value::list({rt::fn_of(&ODisplay::SpriteLib), aSprite}), aScale, aX, aY, aBorder});
    // Calls OBM::Make directly, so the render bypasses the cache. The position given here must
    // match the descriptor's, because the record's offsets are relative to that point.
    return std::make_shared<OBitmap>(OBM::Make(desc).as<OBM>(), aX, aY);
}
