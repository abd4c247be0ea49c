#pragma once
#include <string>

#include "runtime/InputField.h"
#include "runtime/Value.h"

// The input field of the toolkit: one text format taken from a font symbol, a colour given
// as hue, saturation and brightness, a length limit and a fixed set of allowed characters.
// It is no IDisplayObject: it places itself in device pixels when it is made.
class OInputTextField : public rt::InputField {
public:
    // Letters A-Z and a-z, digits, the space, "@", ".", "_" and "-".
    static constexpr const char* kAllowed = "A-Za-z0-9 @._\\-";

    // The format it was given; applied again whenever the focus moves (Tab included).
    rt::TextFormat iTextFormat;

    // Sizes and position in design units; the font symbol is an instance or a class whose
    // first child is a text field; aColor is [hue, saturation, brightness].
    OInputTextField(double aWidth, double aHeight, const rt::Value& aFont, double aSize, double aSpacing, bool aBorder,
                    const rt::Value& aColor, const rt::Value& aText, int aMaxChars, double aX, double aY);

    // Reading drops the spaces at both ends; writing an absent or empty text shows one space.
    std::string prText() const;
    void prText(const rt::Value& aText);

    // Typing into the field that shows only the blank of an empty text replaces that blank,
    // so the whole length limit stays for the name.
    void type_text(const std::string& utf8) override;

protected:
    void changed() override { iBlank = false; }

private:
    bool iBlank = false;  // the text is the one space shown for an empty text
};
