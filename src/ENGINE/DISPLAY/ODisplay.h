#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Geometry.h"
#include "runtime/Value.h"

// Layout-descriptor factories for plain display content: vector sprites in design units,
// an element placed at a design position, and bitmaps rendered through an effect (cached by
// OEffects), plus the HSB conversion and the measuring of texts in font symbols.
class ODisplay {
public:
    ODisplay() = delete;

    // Hue in degrees (taken modulo 360), saturation and brightness (above 1 count as 1) to
    // 24-bit RGB; each component is cut, not rounded.
    static uint32_t HSBToRGB(double aH, double aS, double aB);
    // Bounds, in the symbol's own coordinates, of a font symbol (an instance, or a new
    // instance of a class) whose first text field shows the text at that size and spacing;
    // none when the symbol has no children.
    static std::optional<rt::Rect> TextRect(const rt::Value& aFont, double aSize, double aSpacing,
                                            const std::string& aText);

    // [factory, inner descriptor, x, y]: the built element placed with Pos(x, y).
    static rt::Value IDisplayObjectMake(const rt::Value& aParams);

    // Sprite factories; every shape is filled black at full opacity.
    static rt::Value SpriteLib(const rt::Value& aParams);          // [f, symbol class or sprite]
    static rt::Value SpriteRect(const rt::Value& aParams);         // [f, w, h]
    static rt::Value SpriteRoundRect(const rt::Value& aParams);    // [f, w, h, corner]
    static rt::Value SpriteRoundBorder(const rt::Value& aParams);  // [f, w, h, corner, ring]
    static rt::Value SpriteText(const rt::Value& aParams);         // [f, font, size, spacing, text, (colour)]
    static rt::Value SpriteInRect(const rt::Value& aParams);       // [f, sprite descriptor, scale, w, h]
    static rt::Value SpriteTextInRect(const rt::Value& aParams);   // [f, font, size, spacing, text, w, h]
    static rt::Value SpriteScale(const rt::Value& aParams);        // [f, sprite descriptor, scale]

    // Effect-rendered bitmaps (OBitmap); see the items at each.
    // [f, sprite descriptor, scale, effect, colour, filter, fscale, x, y]
    static rt::Value OBitmapMake(const rt::Value& aParams);
    // [f, font, size, spacing, text, effect, colour, filter, fscale, w, h, x, y]
    static rt::Value OBitmapTextInRect(const rt::Value& aParams);
    // [f, w, h, corner, ring, effect, ring colour, ring filter, ring fscale, fill colour,
    //  fill filter, fill fscale, x, y]
    static rt::Value OBitmapRoundFrame(const rt::Value& aParams);
    // [f, 1-11 as OBitmapRoundFrame, font, size, spacing, text, text effect, text colour,
    //  text filter, text fscale, x, y]
    static rt::Value OBitmapRoundFrameText(const rt::Value& aParams);

    // Installs TextRect as the text measure of OUtils (StringToTarget); the factories do it
    // on first use.
    static void InstallMeasure();
};
