#pragma once
#include "ENGINE/DISPLAY/IDisplayObject.h"
#include "runtime/Node.h"
#include "runtime/Value.h"

// A display container placed in design units that tears its content down recursively.
class OSprite : public rt::Container, public IDisplayObject {
public:
    double iX = 0;
    double iY = 0;

    double prX() const override { return iX; }
    void prX(double aX) override;
    double prY() const override { return iY; }
    void prY(double aY) override;
    double prWidth() const override;
    double prHeight() const override;
    bool prVisible() const override { return visible(); }
    void prVisible(bool aVisible) override { set_visible(aVisible); }
    void Pos(double aX, double aY) override;
    void Move(double aDX, double aDY) override { Pos(iX + aDX, iY + aDY); }

    // Frees every sprite inside, empties plain containers and removes every child.
    virtual void Free();

    // Descriptor [Make, list of child descriptors, x, y].
    static rt::Value Make(const rt::Value& aParams);

    // Frees the sprites inside a plain container and removes its children, first to last.
    static void EmptyContainer(rt::Container& aContainer);
};
