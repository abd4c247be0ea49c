#pragma once

// Contract of every placeable element: position and size in design units.
class IDisplayObject {
public:
    virtual ~IDisplayObject() = default;
    virtual double prX() const = 0;
    virtual void prX(double aX) = 0;
    virtual double prY() const = 0;
    virtual void prY(double aY) = 0;
    virtual double prWidth() const = 0;
    virtual double prHeight() const = 0;
    virtual bool prVisible() const = 0;
    virtual void prVisible(bool aVisible) = 0;
    virtual void Pos(double aX, double aY) = 0;
    virtual void Move(double aDX, double aDY) = 0;
};
