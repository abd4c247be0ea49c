/*
 * Sets up an input field whose format comes from a font symbol and whose sizes are scaled by
 * OGlobal::Scale. An empty text is held as a single space: the prText setter puts it in, type_text
 * swaps it for real input and the prText getter trims it away.
 */
#include "ENGINE/INTERFACE/ELEMENTS/OInputTextField.h"

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "runtime/Library.h"
#include "runtime/Text.h"

namespace {
// The format of the symbol's first child when that is a text field.
std::optional<rt::TextFormat> SymbolFormat(const rt::Value& aFont) {
    // The font may be a symbol class, a container or a function returning one; anything else leads
    // to the default format.
    std::shared_ptr<rt::Container> sym;
    if (auto cls = aFont.as<rt::SymbolClass>())
        sym = cls->instance();
    else if (auto c = aFont.as<rt::Container>())
        sym = c;
    else if (aFont.is_fn())
        sym = aFont(rt::Value()).as<rt::Container>();
    if (!sym) return std::nullopt;
    if (auto* tf = dynamic_cast<rt::TextField*>(sym->child_at(0).get())) return tf->format;
    return std::nullopt;
}
}  // namespace

OInputTextField::OInputTextField(double aWidth, double aHeight, const rt::Value& aFont, double aSize, double aSpacing,
                                 bool aBorder, const rt::Value& aColor, const rt::Value& aText, int aMaxChars,
                                 double aX, double aY) {
    // Lengths and positions are multiplied by this, so size 12 at scale 2 becomes 24; aMaxChars is
    // a count and stays as given.
    const double k = OGlobal::Scale;
    rt::TextFormat f = SymbolFormat(aFont).value_or(rt::TextFormat{});
    f.size = aSize * k;
    f.letter_spacing = aSpacing * k;
    f.color = ODisplay::HSBToRGB(aColor[0].as_real(), aColor[1].as_real(), aColor[2].as_real());
    format = f;
    iTextFormat = f;
    prText(aText);
    field_width = aWidth * k;
    field_height = aHeight * k;
    x = aX * k;
    y = aY * k;
    border = aBorder;
    max_chars = aMaxChars;
    restrict = kAllowed;
    // Focus changes put the stored format back, undoing changes made to it meanwhile.
    for (auto type : {rt::EventType::KeyFocusChange, rt::EventType::FocusIn, rt::EventType::FocusOut})
        add_listener(type, [this](rt::Event&) { format = iTextFormat; });
}

std::string OInputTextField::prText() const {
    const std::string& t = text();
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = t.find_last_not_of(' ');
    // Inner spaces stay: "  ab c " has b = 2 and e = 5, giving the 4 characters "ab c".
    return t.substr(b, e - b + 1);
}

void OInputTextField::prText(const rt::Value& aText) {
    const std::string& t = aText.as_text();
    iBlank = t.empty();
    set_text(iBlank ? std::string(" ") : t);
}

void OInputTextField::type_text(const std::string& utf8) {
    // iBlank stays true after typing, so the text is compared as well to see whether the blank is
    // still there.
    if (!iBlank || text() != " ") {
        rt::InputField::type_text(utf8);
        return;
    }
    // Take the blank away first; put it back when nothing was accepted.
    rt::TextField::set_text("");
    set_selection(0, 0);
    rt::InputField::type_text(utf8);
    if (text().empty()) rt::InputField::set_text(" ");
}
