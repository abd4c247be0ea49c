#pragma once
#include <memory>

#include "ENGINE/DISPLAY/IDisplayObject.h"
#include "ENGINE/DISPLAY/OBM.h"
#include "runtime/Bitmap.h"
#include "runtime/Value.h"

// Shows an OBM at a design position: its pixel position is (iX x Scale + record's iX,
// iY x Scale + record's iY). The record's bitmap is shared, not copied.
class OBitmap : public rt::Bitmap, public IDisplayObject {
public:
    double iX = 0;
    double iY = 0;
    std::shared_ptr<OBM> iOBM;

    // Stores the position, then Init with the record.
    explicit OBitmap(std::shared_ptr<OBM> aOBM = nullptr, double aX = 0, double aY = 0);

    void Init(std::shared_ptr<OBM> aOBM);

    double prX() const override { return iX; }
    void prX(double aX) override { Pos(aX, iY); }
    double prY() const override { return iY; }
    void prY(double aY) override { Pos(iX, aY); }
    double prWidth() const override;
    double prHeight() const override;
    bool prVisible() const override { return visible(); }
    void prVisible(bool aVisible) override { set_visible(aVisible); }
    void Pos(double aX, double aY) override;
    void Move(double aDX, double aDY) override { Pos(iX + aDX, iY + aDY); }

    const std::shared_ptr<OBM>& prOBM() const { return iOBM; }
    void prOBM(std::shared_ptr<OBM> aOBM) { Init(std::move(aOBM)); }

    // Takes the other's design position and record (bitmap shared).
    void CopyFrom(const OBitmap& aOther);

    // An OBitmap at design (x, y) showing OBM.Make of the sprite (an instance, or a new
    // instance of a symbol class) at that scale, position and border.
    static std::shared_ptr<OBitmap> MakeTmp(const rt::Value& aSprite, double aScale = 1, double aX = 0, double aY = 0,
                                            double aBorder = 0);
};
