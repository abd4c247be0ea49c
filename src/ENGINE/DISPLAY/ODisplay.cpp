/*
 * Supplies the factories that descriptors carry as their first item; a descriptor is run by
 * calling that item with the whole list. Sprite factories build vector or text nodes, and the
 * OBitmap factories send such descriptors through OEffects and wrap the result for display.
 * Descriptors nest, so centred text is a text descriptor inside a fitting one. Frames are built
 * from separately rendered layers that compose draws together.
 */
#include "ENGINE/DISPLAY/ODisplay.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/DISPLAY/IDisplayObject.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/UTILS/OUtils.h"
#include "runtime/Graphics.h"
#include "runtime/Library.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"

namespace {

using rt::Value;

Value L(std::initializer_list<Value> items) { return Value::list(items); }
Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }

// Returns with the fill still open: the caller adds the outline and calls end_fill.
std::shared_ptr<rt::Shape> black_shape() {
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0x000000, 1);
    return s;
}

// The node a sprite descriptor builds, or null.
rt::NodePtr build(const Value& aDesc) { return aDesc[0](aDesc).as_node(); }

std::string number_text(double d) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string kind_and_value(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Absent: return "null null";
        case Value::Kind::Bool: return std::string("boolean ") + (v.as_bool() ? "true" : "false");
        case Value::Kind::Int:
        case Value::Kind::Real: return "number " + number_text(v.as_real());
        case Value::Kind::Text: return "string " + v.as_text();
        case Value::Kind::Fn: return "function [function]";
        default: return "object [object]";
    }
}

// The symbol (instance, or new instance of a class); null when there is none.
std::shared_ptr<rt::Container> symbol_of(const Value& aFont) {
    // A class gives a new instance, but a container is returned as it is, so set_text then changes
    // the caller's own symbol.
    if (auto cls = aFont.as<rt::SymbolClass>()) return cls->instance();
    if (auto c = aFont.as<rt::Container>()) return c;
    if (aFont.is_fn()) return aFont(Value()).as<rt::Container>();
    return nullptr;
}

// Sets the symbol's first text field as SpriteText does (colour aside); false when the
// symbol has no children.
bool set_text(rt::Container& aSymbol, double aSize, double aSpacing, const std::string& aText, rt::TextField** aField) {
    if (aSymbol.num_children() == 0) return false;
    auto* tf = dynamic_cast<rt::TextField*>(aSymbol.child_at(0).get());
    if (!tf) {
        rt::trace("ODisplay: the font symbol's first child is no text field");
        // Still true, with aField left as it was; SpriteText therefore tests its pointer as well
        // as the result.
        return true;
    }
    tf->auto_size = true;
    tf->word_wrap = false;
    tf->set_text(aText);
    tf->format.size = aSize;
    tf->format.letter_spacing = aSpacing;
    if (aField) *aField = tf;
    return true;
}

// One effect layer of a composition: the render of a sprite descriptor at (x, y), scale 1.
std::shared_ptr<OBM> layer(const Value& aSprite, const Value& aEffect, const Value& aColor, const Value& aFilter,
                           const Value& aFScale, double aX, double aY) {
    // The first item is not called by OEffects::Make but is part of the cache key, so a layer
    // shares its render with an OBitmapMake descriptor of the same items.
    return OEffects::Make(L({F(&ODisplay::OBitmapMake), aSprite, 1, aEffect, aColor, aFilter, aFScale, aX, aY}))
        .as<OBM>();
}

struct Layer {
    std::shared_ptr<OBM> obm;
    double x, y;
};

// Draws the later layers onto the first one's bitmap (never a cached bitmap: OEffects hands
// out copies) and shows it at the first layer's design position.
Value compose(const std::vector<Layer>& aLayers) {
    // Needs at least one layer, which both callers supply.
    const Layer& first = aLayers.front();
    // The first layer carries the composition: without its bitmap the result is an empty OBitmap,
    // whatever the later layers hold.
    if (!first.obm || !first.obm->iBM) return std::make_shared<OBitmap>(nullptr, first.x, first.y);
    const double S = OGlobal::Scale;
    // Pixel position of the first bitmap's top left corner, from which the later layers are
    // measured.
    double ox = first.obm->iX + first.x * S, oy = first.obm->iY + first.y * S;
    for (size_t i = 1; i < aLayers.size(); ++i) {
        const Layer& l = aLayers[i];
        if (!l.obm || !l.obm->iBM) continue;
        // With scale 2 and both offsets -3, a first layer at x 10 starts at pixel 17 and a second
        // at x 15 starts at 27, so it is drawn 10 pixels in. The bitmap does not grow, so anything
        // beyond its edges is lost.
        first.obm->iBM->draw(*l.obm->iBM, rt::Matrix::translate(l.obm->iX + l.x * S - ox, l.obm->iY + l.y * S - oy));
    }
    return std::make_shared<OBitmap>(first.obm, first.x, first.y);
}

void ensure_measure() {
    // Installs at most once per process, so a measure function put in its place later is not
    // overwritten from here.
    static bool done = false;
    if (!done) {
        done = true;
        ODisplay::InstallMeasure();
    }
}

}  // namespace

// Takes the hue in degrees and the other two as fractions, with values above 1 cut to 1, and
// returns 0xRRGGBB. For example, (120, 1, 1) falls in sector 2 with f, p and t all 0, which gives
// 0x00FF00.
uint32_t ODisplay::HSBToRGB(double aH, double aS, double aB) {
    double h = std::fmod(aH, 360.0);
    if (h < 0) h += 360;  // not used by the game; wraps like a positive hue
    double s = std::min(aS, 1.0), v = std::min(aB, 1.0);
    // Cuts rather than rounds: 0.5 becomes 127.
    auto cut = [](double c) { return static_cast<long long>(c * 255); };
    long long r, g, b;
    if (s == 0) {
        r = g = b = cut(v);
    } else {
        int i = static_cast<int>(std::floor(h / 60));
        double f = h / 60 - i;
        // Within a 60 degree sector, p is the lowest channel, q falls and t rises. Hue 90 at full
        // saturation and brightness is sector 1 with f 0.5, so red is 0.5, green 1 and blue 0.
        double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        double rr, gg, bb;
        switch (i) {
            case 0:
                rr = v;
                gg = t;
                bb = p;
                break;
            case 1:
                rr = q;
                gg = v;
                bb = p;
                break;
            case 2:
                rr = p;
                gg = v;
                bb = t;
                break;
            case 3:
                rr = p;
                gg = q;
                bb = v;
                break;
            case 4:
                rr = t;
                gg = p;
                bb = v;
                break;
            default:
                rr = v;
                gg = p;
                bb = q;
                break;
        }
        r = cut(rr);
        g = cut(gg);
        b = cut(bb);
    }
    return static_cast<uint32_t>(r * 65536 + g * 256 + b);
}

// Measures by really setting the text, so a symbol passed as an instance keeps the new text, size
// and spacing. An empty result means no symbol or one without children, and makes the installed
// measure fall back to MeasurePlain.
std::optional<rt::Rect> ODisplay::TextRect(const Value& aFont, double aSize, double aSpacing,
                                           const std::string& aText) {
    auto sym = symbol_of(aFont);
    if (!sym || !set_text(*sym, aSize, aSpacing, aText, nullptr)) return std::nullopt;
    return sym->bounds(sym.get());
}

void ODisplay::InstallMeasure() {
    OUtils::sMeasure = [](const Value& aFont, double aSize, double aSpacing, const std::string& aText) {
        if (auto r = TextRect(aFont, aSize, aSpacing, aText)) return r->width;
        return OUtils::MeasurePlain(aFont, aSize, aSpacing, aText);  // a font name, not a symbol
    };
}

Value ODisplay::IDisplayObjectMake(const Value& aParams) {
    ensure_measure();
    const Value& inner = aParams[1];
    Value built = inner[0](inner);
    // What is not an IDisplayObject is returned where its own factory left it. The raw pointer
    // stays valid because built still holds the node.
    if (auto* d = dynamic_cast<IDisplayObject*>(built.as_node().get()))
        d->Pos(aParams[2].as_real(), aParams[3].as_real());
    return built;
}

Value ODisplay::SpriteLib(const Value& aParams) {
    ensure_measure();
    const Value& v = aParams[1];
    // An existing node is handed out itself, not a copy, so whoever draws it must put it back in
    // its parent, as OBM::Make does.
    if (v.is_node()) return v;
    if (auto cls = v.as<rt::SymbolClass>()) return cls->instance();
    if (auto picture = v.as<rt::BitmapData>()) return std::make_shared<rt::Bitmap>(picture, true);
    if (v.is_fn()) return v(Value());
    rt::trace("ODisplay.SpriteLib: no sprite, symbol class or picture");
    return Value();
}

Value ODisplay::SpriteRect(const Value& aParams) {
    auto s = black_shape();
    s->graphics.draw_rect(0, 0, aParams[1].as_real(), aParams[2].as_real());
    s->graphics.end_fill();
    return s;
}

Value ODisplay::SpriteRoundRect(const Value& aParams) {
    auto s = black_shape();
    // The round frames pass c - r - 2, which can be negative: 8 and 8 give -2, drawn as square
    // corners.
    double c = std::max(0.0, aParams[3].as_real());
    s->graphics.draw_round_rect(0, 0, aParams[1].as_real(), aParams[2].as_real(), c, c);
    s->graphics.end_fill();
    return s;
}

Value ODisplay::SpriteRoundBorder(const Value& aParams) {
    double w = aParams[1].as_real(), h = aParams[2].as_real(), c = aParams[3].as_real(), r = aParams[4].as_real();
    auto s = black_shape();
    // The inner corner is the outer one less the border width: 12 and 4 give 8. Once r reaches c,
    // the inner corners are square.
    double outer = std::max(0.0, c), inner = std::max(0.0, c - r);
    s->graphics.draw_round_rect(0, 0, w, h, outer, outer);
    s->graphics.draw_round_rect(r, r, w - 2 * r, h - 2 * r, inner, inner);  // one even-odd fill: a ring
    s->graphics.end_fill();
    return s;
}

Value ODisplay::SpriteText(const Value& aParams) {
    ensure_measure();
    auto sym = symbol_of(aParams[1]);
    if (!sym) {
        rt::trace("ODisplay.SpriteText: no font symbol");
        return Value();
    }
    rt::TextField* tf = nullptr;
    // Without a text field there is nothing to colour, so the symbol goes back as it is.
    if (!set_text(*sym, aParams[2].as_real(), aParams[3].as_real(), aParams[4].as_text(), &tf) || !tf) return sym;
    // An omitted or absent colour leaves the field's own colour.
    if (aParams.size() > 5 && !aParams[5].is_absent()) {
        const Value& c = aParams[5];
        double d = c.as_real(-1);
        // Only a whole number from 0 to 0xFFFFFF counts as a colour. Anything that is neither such
        // a number nor a record is traced, and the colour stays unchanged.
        if (c.is_number() && d >= 0 && d == std::floor(d) && d <= 0xFFFFFF) {
            tf->format.color = static_cast<uint32_t>(d);
        } else if (c.is_record()) {
            tf->format.color = HSBToRGB(c["iCH"].as_real(), c["iCS"].as_real(), c["iCB"].as_real());
        } else {
            rt::trace("#SpriteText::color -> " + kind_and_value(c));
        }
    }
    return sym;
}

Value ODisplay::SpriteInRect(const Value& aParams) {
    rt::NodePtr n = build(aParams[1]);
    if (!n) return Value();
    double scale = aParams[2].as_real(1);
    n->scale_x = n->scale_y = scale;
    // Measured after the scale is set, so the centring below uses the size as shown.
    rt::Rect b = n->bounds_in_parent();
    // Moves the node by half the spare room: content 60 wide in 100 shifts by 20, and content 120
    // wide shifts by -10, hanging over equally on both sides.
    n->x += (aParams[3].as_real() - b.width) / 2;
    n->y += (aParams[4].as_real() - b.height) / 2;
    return n;
}

Value ODisplay::SpriteTextInRect(const Value& aParams) {
    // Passes no colour item, so the text keeps the colour of its font symbol.
    return SpriteInRect(L({F(&SpriteInRect), L({F(&SpriteText), aParams[1], aParams[2], aParams[3], aParams[4]}), 1,
                           aParams[5], aParams[6]}));
}

Value ODisplay::SpriteScale(const Value& aParams) {
    rt::NodePtr n = build(aParams[1]);
    if (!n) return Value();
    double scale = aParams[2].as_real(1);
    // Replaces any scale the node had; unlike SpriteInRect, the position is left alone.
    n->scale_x = n->scale_y = scale;
    return n;
}

Value ODisplay::OBitmapMake(const Value& aParams) {
    ensure_measure();
    auto obm = OEffects::Make(aParams).as<OBM>();
    // Items 7 and 8 serve both the effect and the placing, so the record's offsets fit the
    // position. With no render the result is still a placed, empty OBitmap.
    return std::make_shared<OBitmap>(obm, aParams[7].as_real(), aParams[8].as_real());
}

Value ODisplay::OBitmapTextInRect(const Value& aParams) {
    const Value& p = aParams;
    // Items 1 to 4 describe the text, 9 and 10 the rectangle it is centred in, 5 to 8 the effect
    // with its colour, filter and scale, and 11 and 12 the position.
    return OBitmapMake(L({F(&OBitmapMake), L({F(&SpriteTextInRect), p[1], p[2], p[3], p[4], p[9], p[10]}), 1, p[5],
                          p[6], p[7], p[8], p[11], p[12]}));
}

Value ODisplay::OBitmapRoundFrame(const Value& aParams) {
    ensure_measure();
    const Value& p = aParams;
    double w = p[1].as_real(), h = p[2].as_real(), c = p[3].as_real(), r = p[4].as_real();
    double x = p[12].as_real(), y = p[13].as_real();
    // The ring comes first because it spans the full size and compose cannot draw outside the
    // first bitmap. With w 100, h 40, c 12 and r 4, the panel is 92 by 32 with corner 6, placed 4
    // further in each direction.
    return compose({
        {layer(L({F(&SpriteRoundBorder), w, h, c, r}), p[5], p[6], p[7], p[8], x, y), x, y},
        {layer(L({F(&SpriteRoundRect), w - 2 * r, h - 2 * r, c - r - 2}), p[5], p[9], p[10], p[11], x + r, y + r),
         x + r, y + r},
    });
}

Value ODisplay::OBitmapRoundFrameText(const Value& aParams) {
    ensure_measure();
    const Value& p = aParams;
    double w = p[1].as_real(), h = p[2].as_real(), c = p[3].as_real(), r = p[4].as_real();
    double x = p[20].as_real(), y = p[21].as_real();
    std::vector<Layer> layers;
    // A border width of 0 leaves no ring to draw: the panel then takes the full size and corner c
    // and becomes the first layer, and items 6 to 8 go unused.
    if (r != 0) {
        layers.push_back({layer(L({F(&SpriteRoundBorder), w, h, c, r}), p[5], p[6], p[7], p[8], x, y), x, y});
        layers.push_back(
            {layer(L({F(&SpriteRoundRect), w - 2 * r, h - 2 * r, c - r - 2}), p[5], p[9], p[10], p[11], x + r, y + r),
             x + r, y + r});
    } else {
        layers.push_back({layer(L({F(&SpriteRoundRect), w, h, c}), p[5], p[9], p[10], p[11], x, y), x, y});
    }
    // Added last so that the text lies on top. It is centred in the full w by h, not in the inner
    // panel, and has its own effect in items 16 to 19.
    layers.push_back(
        {layer(L({F(&SpriteTextInRect), p[12], p[13], p[14], p[15], w, h}), p[16], p[17], p[18], p[19], x, y), x, y});
    return compose(layers);
}
