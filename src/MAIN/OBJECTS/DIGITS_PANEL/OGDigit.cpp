/*
 * Builds a panel cell by asking the flat text factory for a picture of the number, centred in a
 * width equal to its size.
 */
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigit.h"

#include <string>

#include "GL.h"

OGDigit::OGDigit(int aValue, double aSizeFont, int aColor) : iValue(aValue), iSizeFont(aSizeFont), iColor(aColor) {
    mouse_children = false;
    rt::Value d =
        rt::Value::list({rt::fn_of(&GL::HeaderM), aSizeFont, aSizeFont, aColor, std::to_string(aValue), 0, 0});
    iImage = GL::HeaderM(d).as<OBitmap>();
    if (iImage) add_child(iImage);
}

void OGDigit::Free() {
    iImage.reset();
    OSprite::Free();
}
