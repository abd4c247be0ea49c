#pragma once
#include <optional>
#include <string>

#include "runtime/Geometry.h"
#include "runtime/Value.h"

namespace rt {
class BitmapData;
}

// The widget factories of the game's screens. A factory takes one layout descriptor (item 0
// the factory, its parameters from item 1, then the tail of member name, index and
// visibility that the table builder reads) and returns the built element; a missing item
// reads as absent. Positions and sizes are design units.
//
// The flat family (names ending in M) makes single-colour silhouettes of texts and frames
// in 24-bit RGB, drawn at one pixel per design unit and enlarged to device resolution with
// smoothing; list and spinner arrows and the text button's border stay vector art. The gel
// family renders through the effect "GEL" with the gel skin, which the first use of GL
// registers. Snapped positions go through OGlobal::ScaleFloor; exact ones are kept.
class GL {
public:
    GL() = delete;

    // True once the gel skin is registered; the first factory call registers it.
    static inline bool iRegistered = false;
    // The first use of GL: registers the gel skin once. Every factory calls it.
    static bool Init();
    // Forgets the registration, so the next use registers again (tests that reset the effects).
    static void Reset() { iRegistered = false; }

    // The pixels of a bitmap whose alpha is at least aMinAlpha (of 255), in its own pixels;
    // none when no pixel is. What a rendered text draws, as the renderer drew it.
    static std::optional<rt::Rect> InkBounds(const rt::BitmapData& aBitmap, int aMinAlpha = 64);

    // ---- flat family
    // [f, w, size, rgb, text, x, y]: an OBitmap, the text centred in width w (exact).
    static rt::Value HeaderM(const rt::Value& aParams);
    // [f, size, rgb, text, x, y]: an OBitmap, the text left-aligned at its origin (exact).
    static rt::Value TextM(const rt::Value& aParams);
    // [f, w, h, size, rgb, text, hAlign, vAlign, x, y]: an OBitmap of the w x h box in the
    // embedded font, aligned left, centre or right (0, 1, 2); word wrap only with 14 items
    // or more (exact).
    static rt::Value TextAlignM(const rt::Value& aParams);
    // [f, w, h, rgb, symbol, x, y]: an OBitmap of the symbol stretched to w x h (exact).
    static rt::Value BorderM(const rt::Value& aParams);
    // [f, w, h, radius, rgb, x, y]: an OBitmap of a filled rounded rectangle (snapped).
    static rt::Value SmallFrameM(const rt::Value& aParams);
    // [f, w, h, symbol, x, y]: an OBitmap of the symbol in its own colours, stretched to
    // w x h when both are non-zero (snapped).
    static rt::Value MakeBitmapFromLib(const rt::Value& aParams);
    // [f, w, h, symbol, x, y]: an OButton of a w x h hit rectangle and the symbol as vector
    // art stretched to w x h (snapped).
    static rt::Value MakeSpriteButtonM(const rt::Value& aParams);
    // [f, w, h, x, y]: an OButton of a w x h hit rectangle only, no animation (snapped).
    static rt::Value InvisibleButton(const rt::Value& aParams);
    // [f, w, h, outRgb, overRgb, size, text, x, y]: the text button, an OMButton (snapped).
    static rt::Value MakeNewButton(const rt::Value& aParams);
    // [f, size, rgb, text, animators, x, y]: an OIObject holding one TextM at (x, y), itself
    // at (x, y) (snapped).
    static rt::Value ColorTextM(const rt::Value& aParams);
    // [f, w, size, rgbList, text, animators, x, y]: an OIObject of one TextM per non-blank
    // character, the colours cycled, the line centred in w (snapped).
    static rt::Value ColorHeaderM(const rt::Value& aParams);
    // [f, w, h, frameRgb, text, [hue, saturation, brightness], maxChars, x, y]: an OInput in
    // a frame (snapped).
    static rt::Value InputText(const rt::Value& aParams);
    // [f, w, h, frameRgb, textRgb, rows, items, x, y]: an OListBox of rows text elements in
    // a frame, with up and down arrows (snapped).
    static rt::Value ListBoxTextM(const rt::Value& aParams);
    // [f, w, h, frameRgb, text, textRgb, x, y]: an OListBoxElement: hidden selection frame,
    // text and rounded hit area (snapped).
    static rt::Value ListBoxTextElementM(const rt::Value& aParams);
    // The filler of the text elements: writes the item's text into item 4 of the template.
    static void ListBoxTextElementP(const rt::Value& aTemplate, const rt::Value& aText);
    // [f, w, h, rgb, framed, valueW, valueH, valueRgb, label, items, x, y]: a one-value
    // spinner row, an OListBox that cycles (snapped).
    static rt::Value ListBoxTextHSliderM(const rt::Value& aParams);
    // [f, w, h, colour (not read), checkedSymbol, uncheckedSymbol, x, y]: an OCheckBox,
    // checked at the start (snapped).
    static rt::Value MakeCheckBoxM(const rt::Value& aParams);
    // [sprite, rgb] (not a descriptor): a vector sprite holding the sprite's silhouette in
    // the one colour, drawn at one pixel per design unit.
    static rt::Value MakeColorSprite(const rt::Value& aParams);

    // ---- gel family
    // [f, w, size, colour, text, x, y]: an OBitmap, the text centred in w x size (snapped).
    static rt::Value Header(const rt::Value& aParams);
    // [f, w, h, ringColour, fillColour, x, y]: an OBitmap of a rounded frame at alpha 0.85
    // (snapped).
    static rt::Value BigFrame(const rt::Value& aParams);
    // [f, w, h, colour, second colour (not read), size, text, x, y]: an OButton of one
    // rounded framed text (snapped).
    static rt::Value MakeTextButton(const rt::Value& aParams);
    // [f, w, h, text, textSize, textColour, [outClass, overClass, downClass], x, y]: an
    // SButtonBitmap (exact).
    static rt::Value MakeImageButton(const rt::Value& aParams);

    // Gel variants that only unbuilt tables name: each traces and yields absent.
    static rt::Value TextAlign(const rt::Value& aParams);
    static rt::Value ColorHeader(const rt::Value& aParams);
    static rt::Value MakeNFTextButton(const rt::Value& aParams);
    static rt::Value ListBoxText(const rt::Value& aParams);

    // Letter spacing of the font-symbol texts: round(1 + size / 70), halves up.
    static int Spacing(double aSize);
    // The gel text filter of a size: "text " and round(size / 10) x 10, at most aMax.
    static std::string TextFilter(double aSize, int aMax = 1 << 30);

private:
    static bool Register();
};
