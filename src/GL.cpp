/*
 * Builds interface pieces (texts, frames, buttons, list boxes, check boxes) from descriptors,
 * lists that start with the factory itself and go on with its arguments. Composite factories put
 * descriptors of simpler ones into a table and give it to the interface object they create, with
 * Row adding the member name, index and visibility. The flat pieces get their colour from
 * MakeColorSprite, which tints a silhouette, and the gel pieces name colours and filters of the
 * "GEL" effect. Those must be registered before use, so factories begin with Init, which does the
 * work once until the process state is reset.
 */
#include "GL.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/DISPLAY/OBM.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"
#include "ENGINE/INTERFACE/ANIMATORS/OAnimatorManager.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/ELEMENTS/OListBoxElement.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/SButtonBitmap.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "UI.h"
#include "runtime/Graphics.h"
#include "runtime/Reset.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "runtime/Utf8.h"
#include "runtime/Utf8Case.h"

namespace {

// The effects' registry is reset with the process state, so the skin must register again.
const rt::OnReset kReset([] { GL::Reset(); });

using rt::Value;

// Wraps a factory as the head of a descriptor. The factory receives the whole list, which is why
// arguments are read from index 1.
Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
Value L(std::initializer_list<Value> items) { return Value::list(items); }

double Snap(const Value& v) { return OGlobal::ScaleFloor(v.as_real()); }
// Drops the top byte, so 0xFFBDAF93 and 0xBDAF93 name the same colour.
uint32_t Rgb(const Value& v) { return static_cast<uint32_t>(v.as_int()) & 0xFFFFFF; }

// A descriptor with the tail of member name, index and visibility.
Value Row(Value aDesc, Value aName, bool aVisible, int aIndex = 0) {
    // These three entries close the descriptor in this order. They also count towards its size,
    // which TextAlignM looks at.
    aDesc.push(std::move(aName));
    aDesc.push(aIndex);
    aDesc.push(aVisible);
    return aDesc;
}

// An optional animator table: a list, else none.
Value TableOrNone(const Value& v) { return v.is_list() ? v : Value(); }

// A new instance of the font symbol and its first text field (null when the symbol's first
// child is no text field).
struct FontText {
    std::shared_ptr<rt::Container> symbol;
    std::shared_ptr<rt::TextField> field;
};
// Either failure leaves field null, though symbol may be set, so callers test field before they
// use the result.
FontText NewFontText(const std::string& aText, double aSize) {
    FontText f;
    f.symbol = ODisplay::SpriteLib(L({F(&ODisplay::SpriteLib), UI::OFont})).as<rt::Container>();
    if (!f.symbol || f.symbol->num_children() == 0) {
        rt::trace("GL: the font symbol has no text field");
        return f;
    }
    f.field = std::dynamic_pointer_cast<rt::TextField>(f.symbol->child_at(0));
    if (!f.field) {
        rt::trace("GL: the font symbol's first child is no text field");
        return f;
    }
    // With automatic size and no wrapping the box grows to one line of text, which the centring in
    // HeaderM relies on.
    f.field->auto_size = true;
    f.field->word_wrap = false;
    f.field->set_text(aText);
    f.field->format.size = aSize;
    return f;
}

// The flat tint of a sprite, rendered once at device scale as an OBitmap at (x, y).
std::shared_ptr<OBitmap> Flat(const rt::NodePtr& aSprite, uint32_t aRgb, double aX, double aY) {
    Value tinted = GL::MakeColorSprite(L({aSprite, static_cast<int>(aRgb)}));
    return OBitmap::MakeTmp(tinted, 1, aX, aY);
}

// The hit area of a button: a w x h rectangle in design units, drawn in the button's
// pixels (an interface object's own coordinates are device pixels).
Value HitRow(double aW, double aH) {
    const double S = OGlobal::Scale;
    return Row(L({F(&OSprite::Make), L({L({F(&ODisplay::SpriteRect), aW * S, aH * S})}), 0, 0}), "iHit", false);
}

// A new instance of a symbol class (or the picture or sprite itself), null when none.
rt::NodePtr Instance(const Value& aSymbol) {
    return ODisplay::SpriteLib(L({F(&ODisplay::SpriteLib), aSymbol})).as_node();
}

// Scales a node so that its bounds measure w x h from its parent's origin.
void Stretch(rt::Node& n, double w, double h) {
    // The scale comes from the node's own unscaled bounds, and the offset then cancels their
    // origin. Bounds starting at -10 and 50 wide, stretched to 100, give scale 2 and x = 20, so
    // the left edge lands on 0. An empty extent keeps scale 1 instead of dividing by zero.
    rt::Rect b = n.bounds(&n);
    n.scale_x = b.width > 0 ? w / b.width : 1;
    n.scale_y = b.height > 0 ? h / b.height : 1;
    n.x = -b.x * n.scale_x;
    n.y = -b.y * n.scale_y;
}

// A text box w x h of the embedded font in one colour: the flat text of TextAlignM and of
// the text button.
std::shared_ptr<OBitmap> AlignedText(double aW, double aH, double aSize, uint32_t aRgb, const std::string& aText,
                                     int aHAlign, bool aWrap, double aX, double aY) {
    auto tf = std::make_shared<rt::TextField>();
    // The box keeps its given size, since the alignment needs a fixed width to work in.
    tf->auto_size = false;
    tf->word_wrap = aWrap;
    tf->field_width = aW;
    tf->field_height = aH;
    tf->format.font = UI::cFontName;
    tf->format.size = aSize;
    tf->format.align = aHAlign == 2 ? rt::TextAlign::Right : aHAlign == 1 ? rt::TextAlign::Center : rt::TextAlign::Left;
    tf->set_text(aText);
    // On a transparent box, so that the render covers the whole box whatever the glyphs.
    auto holder = std::make_shared<rt::Container>();
    auto box = std::make_shared<rt::Shape>();
    box->graphics.begin_fill(0x000000, 0);
    box->graphics.draw_rect(0, 0, aW, aH);
    box->graphics.end_fill();
    holder->add_child(box);
    holder->add_child(GL::MakeColorSprite(L({tf, static_cast<int>(aRgb)})).as_node());
    return OBitmap::MakeTmp(holder, 1, aX, aY);
}

// The text button's four-slot-scale tables: show, hide, activate, deactivate in 6 steps,
// press and unpress scale in 4.
const Value& TextButtonAnimators() {
    // Slots are found by position: the four empty ones keep the two scale records at indexes 8 and
    // 9. The table is built once and shared by the text buttons.
    static const Value table = L({OA_Alpha::Record(0, 1, 6), OA_Alpha::Record(-1, 0, 6), OA_Alpha::Record(-1, 1, 6),
                                  OA_Alpha::Record(-1, 0.2, 6), Value(), Value(), Value(), Value(),
                                  OA_Scale::Record(1, 0.8, 4), OA_Scale::Record(0.8, 1, 4)});
    return table;
}

// The band a caption's line draws in, in the pixels of its caption box (w x 1.5 size): the
// ink of a reference with an ascender and a descender in the caption's script. Cached by
// box, size, script and scale.
std::optional<rt::Rect> CaptionBand(double aW, double aSize, const std::string& aText) {
    // One character from U+0400 to U+04FF is enough to measure the whole caption with the Cyrillic
    // reference.
    bool cyrillic = false;
    for (char32_t c : rt::utf8::decode(aText)) cyrillic = cyrillic || (c >= 0x400 && c <= 0x4FF);
    static std::map<std::tuple<double, double, bool, double>, std::optional<rt::Rect>> cache;
    // The scale is part of the key because the band is in device pixels and would be wrong after a
    // change of scale.
    auto key = std::make_tuple(aW, aSize, cyrillic, OGlobal::Scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The same box, size and centring as a button caption, so the band and the caption's ink share
    // one coordinate system.
    auto ref = AlignedText(aW, aSize * 1.5, aSize, 0, cyrillic ? "\u0431\u0440" : "hp", 1, false, 0, 0);
    std::optional<rt::Rect> band = ref && ref->bitmap_data ? GL::InkBounds(*ref->bitmap_data) : std::nullopt;
    // Emptied as a whole once it holds more than 256 entries, which bounds its growth; lost bands
    // are simply measured again. A missing band is cached too.
    if (cache.size() > 256) cache.clear();
    return cache[key] = band;
}

// The first node named `aName` in a subtree, depth first.
rt::NodePtr FindNamed(const rt::Container& aRoot, const std::string& aName) {
    for (size_t i = 0; i < aRoot.num_children(); ++i) {
        rt::NodePtr c = aRoot.child_at(i);
        // A child's own name is tested before its subtree is searched, and the root itself is not
        // tested.
        if (c->name == aName) return c;
        if (auto sub = std::dynamic_pointer_cast<rt::Container>(c))
            if (rt::NodePtr n = FindNamed(*sub, aName)) return n;
    }
    return nullptr;
}

// The no-break space 0xA0 counts as blank too, so ColorHeaderM spends no colour on it.
bool Blank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == U'\n' || c == U'\r'; }

Value NotBuilt(const char* aName) {
    rt::trace(std::string("GL.") + aName + ": no such factory in this build");
    return Value();
}

}  // namespace

// ---- ink

std::optional<rt::Rect> GL::InkBounds(const rt::BitmapData& aBitmap, int aMinAlpha) {
    cairo_surface_t* s = aBitmap.surface();
    // Cairo may hold back drawing, so the surface must be flushed before its pixels are read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s), w = aBitmap.width(), h = aBitmap.height();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride, which can be larger than four bytes times the width.
        // Each pixel is one 32-bit word with alpha in its top byte.
        const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (static_cast<int>(line[x] >> 24) >= aMinAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // right is still -1 when no pixel reached aMinAlpha, so a blank bitmap gives no rectangle.
    if (right < left) return std::nullopt;
    // The edges found are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return rt::Rect{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left + 1),
                    static_cast<double>(bottom - top + 1)};
}

// ---- registration

bool GL::Init() {
    if (!iRegistered) iRegistered = Register();
    return iRegistered;
}

bool GL::Register() {
    OEffects::RegisterEffect("GEL", std::make_shared<OEffectGelSimple>());
    struct Color {
        const char* name;
        double h, s, b, ss, sb;
    };
    // h, s and b make the tint; ss and sb are the saturation and brightness the gel effect uses
    // for its glows, with the tint's hue.
    static const Color colors[] = {
        {"red", 0, 0.5, 0.99, 0.9, 0.6},       {"red1", 30, 0.5, 0.99, 0.9, 0.6},
        {"yellow", 60, 0.6, 0.99, 0.9, 0.6},   {"yellow1", 90, 0.6, 0.99, 0.9, 0.6},
        {"green", 120, 0.5, 0.99, 0.9, 0.6},   {"green1", 150, 0.5, 0.99, 0.9, 0.6},
        {"aqua", 180, 0.4, 0.99, 0.9, 0.6},    {"aqua1", 210, 0.4, 0.99, 0.9, 0.6},
        {"blue", 240, 0.3, 0.99, 0.9, 0.6},    {"blue1", 270, 0.3, 0.99, 0.9, 0.6},
        {"magenta", 300, 0.4, 0.99, 0.9, 0.6}, {"magenta1", 330, 0.4, 0.99, 0.9, 0.6},
        {"white", 0, 0, 0.97, 0, 0.7},
    };
    for (const Color& c : colors)
        OEffects::RegisterColor(
            "GEL", c.name,
            Value::record({{"iCH", c.h}, {"iCS", c.s}, {"iCB", c.b}, {"iSS", c.ss}, {"iSB", c.sb}, {"iSH", c.h}}));
    struct Filter {
        const char* name;
        double border, angle, distance;
    };
    // Border and distance are in design units and are scaled in the effect's Init. The "ns"
    // entries have distance 0, which leaves out the shadow. The "text" names have to match what
    // TextFilter builds.
    static const Filter filters[] = {
        {"bpanel", 24, 90, 16},   {"text 20", 8, 90, 3},   {"text 30", 8, 90, 3},  {"text 40", 8, 90, 4},
        {"text 50", 12, 90, 5},   {"text 60", 14, 90, 6},  {"text 70", 14, 90, 6}, {"text 80", 15, 90, 7},
        {"text 90", 16, 90, 8},   {"spanel", 16, 90, 8},   {"border", 8, 60, 3},   {"bpanel ns", 8, 90, 0},
        {"spanel ns", 16, 90, 0}, {"border ns", 8, 60, 0},
    };
    for (const Filter& f : filters)
        OEffects::RegisterFilter("GEL", f.name,
                                 Value::record({{"iBorder", f.border}, {"iAngle", f.angle}, {"iF0SD", f.distance}}));
    return true;
}

// Rounds 1 + size / 70 to the nearest whole number: size 34 gives 1, size 35 gives 2 and size 105
// gives 3.
int GL::Spacing(double aSize) { return static_cast<int>(std::floor(1 + aSize / 70 + 0.5)); }

std::string GL::TextFilter(double aSize, int aMax) {
    // Rounds to the nearest ten, then caps: size 34 gives "text 30", 35 gives "text 40", and 97
    // with aMax 90 gives "text 90". The smallest registered name is "text 20", so sizes start at
    // 15.
    int n = static_cast<int>(std::floor(aSize / 10 + 0.5)) * 10;
    return "text " + std::to_string(std::min(n, aMax));
}

// ---- the flat tint

Value GL::MakeColorSprite(const Value& aParams) {
    // The parameters are the sprite and the colour without a factory in front, so they start at
    // index 0, unlike the descriptors elsewhere.
    Init();
    rt::NodePtr sprite = aParams[0].as_node();
    if (!sprite) return Value();
    // One pixel per design unit: the render's scale is Scale x (1 / Scale).
    auto shape =
        OBM::Make(L({F(&OBM::Make), L({F(&ODisplay::SpriteLib), sprite}), 1 / OGlobal::Scale, 0, 0, 0})).as<OBM>();
    auto holder = std::make_shared<OSprite>();
    // A sprite that renders to nothing still gives an empty holder, so only a missing sprite
    // yields an absent value.
    if (!shape || !shape->iBM) return holder;
    // The colour everywhere, the sprite's alpha kept: its silhouette, edges included.
    auto silhouette = shape->iBM->clone();
    silhouette->apply(rt::ColorTransform::tint(Rgb(aParams[1])));
    auto bitmap = std::make_shared<rt::Bitmap>(silhouette, true);
    // Puts the silhouette back at the sprite's own offset, so the tinted copy covers the same
    // place as the original.
    bitmap->x = shape->iX;
    bitmap->y = shape->iY;
    holder->add_child(bitmap);
    return holder;
}

// ---- texts

Value GL::HeaderM(const Value& d) {
    Init();
    FontText t = NewFontText(d[4].as_text(), d[2].as_real());
    if (!t.field) return Value();
    t.field->format.align = rt::TextAlign::Center;
    // Taken out of the symbol so that the field's offset there plays no part in the centring.
    t.symbol->remove_child(t.field);
    auto holder = std::make_shared<rt::Container>();
    // A 120 wide line in a width of 200 starts at 40. A line wider than d[1] starts at a negative
    // x and sticks out equally on both sides.
    t.field->x = (d[1].as_real() - t.field->box_width()) / 2;
    holder->add_child(t.field);
    return Flat(holder, Rgb(d[3]), d[5].as_real(), d[6].as_real());
}

Value GL::TextM(const Value& d) {
    Init();
    double size = d[1].as_real();
    FontText t = NewFontText(d[3].as_text(), size);
    if (!t.field) return Value();
    t.field->format.letter_spacing = Spacing(size);
    // The whole symbol is tinted, so the field keeps its place inside it; ColorHeaderM measures
    // its glyphs in the same symbol.
    return Flat(t.symbol, Rgb(d[2]), d[4].as_real(), d[5].as_real());
}

Value GL::TextAlignM(const Value& d) {
    Init();
    // Wrapping depends on the length of the list, not on a value. Ten own entries and the three of
    // Row make 13 and stay on one line; one more entry makes 14 and wraps.
    return AlignedText(d[1].as_real(), d[2].as_real(), d[3].as_real(), Rgb(d[4]), d[5].as_text(), d[6].as_int(),
                       d.size() >= 14, d[8].as_real(), d[9].as_real());
}

// ---- frames and pictures

Value GL::BorderM(const Value& d) {
    Init();
    rt::NodePtr n = Instance(d[4]);
    if (!n) return Value();
    Stretch(*n, d[1].as_real(), d[2].as_real());
    // Stretch places the picture relative to its parent's origin, so it gets a parent of its own
    // before rendering.
    auto holder = std::make_shared<rt::Container>();
    holder->add_child(n);
    auto frame = Flat(holder, Rgb(d[3]), d[5].as_real(), d[6].as_real());
    frame->mouse_enabled = false;  // a frame lies over the controls it surrounds: they take the pointer
    return frame;
}

Value GL::SmallFrameM(const Value& d) {
    Init();
    double r = d[3].as_real();
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(Rgb(d[4]), 1);
    // The corners are given as diameters, so a radius of 6 is passed as 12.
    s->graphics.draw_round_rect(0, 0, d[1].as_real(), d[2].as_real(), 2 * r, 2 * r);
    s->graphics.end_fill();
    return OBitmap::MakeTmp(s, 1, Snap(d[5]), Snap(d[6]));
}

Value GL::MakeBitmapFromLib(const Value& d) {
    Init();
    double w = d[1].as_real(), h = d[2].as_real();
    auto bmp = OBitmap::MakeTmp(d[3], 1, Snap(d[4]), Snap(d[5]));
    bmp->smoothing = true;
    auto obm = bmp->iOBM;
    // A zero width or height asks for the natural size, and an empty picture is left alone because
    // the factors divide by its size.
    if (w != 0 && h != 0 && obm && obm->iWidth > 0 && obm->iHeight > 0) {
        const double S = OGlobal::Scale;
        // The record is in device pixels, so the design size is scaled first: w = 50 at Scale 2
        // against a record 80 wide gives a factor of 1.25.
        double fx = w * S / obm->iWidth, fy = h * S / obm->iHeight;
        bmp->scale_x = fx;
        bmp->scale_y = fy;
        // The record measures the stretched picture, so sizes and offsets stay true.
        bmp->Init(std::make_shared<OBM>(obm->iBM, obm->iX * fx, obm->iY * fy, obm->iWidth * fx, obm->iHeight * fy));
    }
    return bmp;
}

// ---- buttons

Value GL::MakeSpriteButtonM(const Value& d) {
    Init();
    double w = d[1].as_real(), h = d[2].as_real();
    auto button = rt::Create<OButton>(L({HitRow(w, h)}));
    // Without a picture the button still works as a bare hit area.
    if (rt::NodePtr n = Instance(d[3])) {
        // Stretched to device pixels, unlike BorderM, because this picture is a live child of the
        // button and does not go through the scaled render.
        Stretch(*n, w * OGlobal::Scale, h * OGlobal::Scale);
        auto art = std::make_shared<rt::Container>();
        art->add_child(n);
        button->add_child(art);
    }
    button->Pos(Snap(d[4]), Snap(d[5]));
    return button;
}

Value GL::InvisibleButton(const Value& d) {
    Init();
    auto button = rt::Create<OButton>(L({HitRow(d[1].as_real(), d[2].as_real())}), OAnimatorManager::iNullAnimators());
    button->Pos(Snap(d[3]), Snap(d[4]));
    button->prVisible(true);
    button->prActive(true);
    return button;
}

Value GL::MakeNewButton(const Value& d) {
    Init();
    const double S = OGlobal::Scale;
    double w = d[1].as_real(), h = d[2].as_real(), size = d[5].as_real();
    std::string text = rt::utf8::to_lower(d[6].as_text());

    // clip stays null when the symbol is missing or is no container; the caption is then placed on
    // the button's own box.
    auto clip = std::dynamic_pointer_cast<rt::Container>(Instance(UI::OButMC));
    if (clip) {
        if (rt::NodePtr border = clip->child_by_name("iBorder")) {
            rt::Rect b = border->bounds_in_parent();
            // Multiplies the present scale instead of setting it: a border shown 80 wide that must
            // be 100 grows by 1.25, whatever scale it had in the symbol.
            if (b.width > 0) border->scale_x *= w * S / b.width;
            if (b.height > 0) border->scale_y *= h * S / b.height;
            // Measured again because scaling also moves the edges. The left edge then goes to 0
            // and the top edge 2 design units down.
            rt::Rect nb = border->bounds_in_parent();
            border->x += -nb.x;
            border->y += 2 * S - nb.y;
        } else {
            rt::trace("GL.MakeNewButton: the button clip has no iBorder");
        }
        // The art ignores the pointer, so it cannot take events away from the button's hit area
        // beneath it.
        clip->mouse_enabled = false;
        clip->mouse_children = false;
    }

    // The three caption layers share box, size and text and differ in colour, name and visibility,
    // so one offset can place them all.
    auto textRow = [&](uint32_t rgb, const char* member, bool visible) {
        return Row(L({F(&GL::TextAlignM), w, size * 1.5, size, static_cast<int>(rgb), text, 1, 2, -4, 0}), member,
                   visible);
    };
    Value table = L({HitRow(w, h), textRow(Rgb(d[4]), "iTextOver", false), textRow(0xBDAF93, "iTextShadow", true),
                     textRow(Rgb(d[3]), "iTextOut", true)});
    auto button = rt::Create<OMButton>(table, OAnimatorManager::iNullAnimators());
    button->Pos(Snap(d[7]), Snap(d[8]));
    button->prVisible(true);
    button->prActive(true);

    // The caption on the label's face (the clip's iFace, else the button's box), on whole
    // pixels: its ink centred across; down, the line's band (from the top of an ascender to
    // the foot of a descender, as the renderer draws them in the caption's script) centred,
    // so that captions of one size share their baseline, then moved so that its own ink
    // (accents, say) keeps 1.5 units inside the face; a caption nearly as tall as the face is
    // centred on it by its ink. The shadow one unit right of it.
    if (button->iTextOut && button->iTextOut->bitmap_data) {
        rt::Rect face{0, 0, w * S, h * S};
        // Measured in the clip's coordinates, which are also the button's, since the clip is added
        // below without being moved.
        if (rt::NodePtr f = clip ? FindNamed(*clip, "iFace") : nullptr) face = f->bounds(clip.get());
        if (std::optional<rt::Rect> ink = GL::InkBounds(*button->iTextOut->bitmap_data)) {
            // With no band to go by, the caption's own ink stands in, which centres it by its ink.
            rt::Rect band = CaptionBand(w, size, text).value_or(*ink);
            double tx = std::round(face.x + face.width / 2 - (ink->x + ink->width / 2));
            double ty = face.y + face.height / 2 - (band.y + band.height / 2);
            const double margin = 1.5 * S;  // clear of the face's inner line
            // With a face 40 high at Scale 1 the limit is 37. Taller ink could not keep both
            // margins, so the two limits below would contradict each other.
            if (ink->height > face.height - 2 * margin) {
                ty = face.y + face.height / 2 - (ink->y + ink->height / 2);  // as tall as the face
            } else {
                // First up from the bottom edge, then down from the top. For a face from 0 to 40
                // at Scale 1 and ink from 2 to 32, ty is held between -0.5 and 6.5.
                ty = std::min(ty, face.bottom() - margin - ink->bottom());
                ty = std::max(ty, face.y + margin - ink->y);
            }
            // Rounded after the limits so that the caption sits on whole pixels; this may use up
            // to half a pixel of the margin.
            ty = std::round(ty);
            for (auto* t : {button->iTextOver.get(), button->iTextShadow.get(), button->iTextOut.get()})
                if (t) {
                    t->x = tx;
                    t->y = ty;
                }
        }
        // Follows iTextOut and stands outside the ink test, so the shadow is offset even for a
        // caption without ink.
        if (button->iTextShadow) button->iTextShadow->x = button->iTextOut->x + 1 * S;
    }
    if (clip) {
        button->add_child(clip);
        // Index 1 puts the art over the hit area and under the captions. iTextOver then goes to
        // the very top, because its row comes before the shadow and the normal caption.
        button->set_child_index(clip, 1);
        if (button->iTextOver) button->set_child_index(button->iTextOver, button->num_children() - 1);
    }
    return button;
}

// ---- text groups

Value GL::ColorTextM(const Value& d) {
    Init();
    Value row = Row(L({F(&GL::TextM), d[1], d[2], d[3], d[5], d[6]}), Value(), true);
    // The single text is wrapped in an OIObject so that it can carry the animator table from d[4];
    // anything but a list there means no animators.
    auto group = rt::Create<OIObject>(L({row}), TableOrNone(d[4]));
    group->Pos(Snap(d[5]), Snap(d[6]));
    return group;
}

Value GL::ColorHeaderM(const Value& d) {
    Init();
    double w = d[1].as_real(), size = d[2].as_real();
    const Value& colors = d[3];
    const std::string& text = d[4].as_text();
    FontText t = NewFontText(text, size);
    if (!t.field) return Value();
    // Has to equal the spacing TextM uses, and be set before measuring, as the glyph positions
    // below are taken from this field.
    t.field->format.letter_spacing = Spacing(size);
    // Centres the line as a whole: 240 wide in a width of 300 shifts each glyph by 30.
    double offset = (w - t.symbol->bounds(t.symbol.get()).width) / 2;
    std::vector<char32_t> cps = rt::utf8::decode(text);
    Value table = Value::list();
    size_t k = 0, n = colors.size();
    for (size_t i = 0; i < cps.size(); ++i) {
        // Blanks are skipped without advancing k, so colours follow visible characters: "ab c"
        // with two colours gives first, second, first.
        if (Blank(cps[i])) continue;
        auto box = t.field->char_boundaries(i);
        if (!box) continue;
        // The colours repeat when the text is longer than the list, and an empty list gives colour
        // 0.
        Value rgb = n > 0 ? colors[k % n] : Value(0);
        ++k;
        table.push(
            Row(L({F(&GL::TextM), size, rgb, rt::utf8::encode(cps[i]), box->x + offset, box->y}), Value(), true));
    }
    auto group = rt::Create<OIObject>(table, TableOrNone(d[5]));
    group->Pos(Snap(d[6]), Snap(d[7]));
    return group;
}

// ---- input

Value GL::InputText(const Value& d) {
    Init();
    double w = d[1].as_real(), h = d[2].as_real();
    // The border row comes first so that the field lies over it; the field is 10 units smaller
    // both ways to stay within the frame.
    Value table = L({
        Row(L({F(&GL::BorderM), w, h, d[3], UI::OEnterBorder, 0, 0}), Value(), true),
        Row(L({F(&OInterface::OInputTextFieldMake), w - 10, h - 10, UI::OFont, h / 2, 1, false, d[5], d[4], d[6], 5,
               2}),
            "iText", true),
    });
    auto input = rt::Create<OInput>(table);
    input->Pos(Snap(d[7]), Snap(d[8]));
    return input;
}

// ---- list boxes

void GL::ListBoxTextElementP(const Value& aTemplate, const Value& aText) { aTemplate.set(4, aText); }

Value GL::ListBoxTextElementM(const Value& d) {
    Init();
    const double S = OGlobal::Scale;
    double w = d[1].as_real(), h = d[2].as_real();
    Value hit = L({F(&OSprite::Make), L({L({F(&ODisplay::SpriteRoundRect), w * S, h * S, 12 * S})}), 0, 0});
    // The selection border is built hidden, while the caption shows from the start. The caption's
    // size is half the row height.
    Value table = L({
        Row(L({F(&GL::BorderM), w, h, d[3], UI::OSelectBorder, 0, 0}), Value(), false),
        Row(L({F(&GL::HeaderM), w, h / 2, d[5], d[4], 0, 0}), Value(), true),
        Row(hit, "iHit", false),
    });
    auto element = rt::Create<OListBoxElement>(table);
    element->Pos(Snap(d[6]), Snap(d[7]));
    return element;
}

Value GL::ListBoxTextM(const Value& d) {
    Init();
    double w = d[1].as_real(), h = d[2].as_real();
    int rows = d[5].as_int();
    // The extra 63 holds a 15 unit left margin and the arrow column; the extra 30 is 15 above and
    // 15 below the rows. With w = 200 the rows end at 215, and the arrows run from 223 to 253 in a
    // box 263 wide.
    double W = w + 63, H = rows * h + 30;
    Value table = L({
        Row(L({F(&GL::BorderM), W, H, d[3], UI::OChoosePBorder, 0, 0}), Value(), true),
        Row(L({F(&GL::MakeSpriteButtonM), 30, 30, UI::OUp, W - 40, 20}), "iUp", false),
        Row(L({F(&GL::MakeSpriteButtonM), 30, 30, UI::ODown, W - 40, H - 50}), "iDown", false),
    });
    // The template for a row. The "w" at index 4 is a placeholder that ListBoxTextElementP
    // overwrites with the row's text, so the text must stay at that index.
    Value element = L({F(&GL::ListBoxTextElementM), w, h, d[3], "w", d[4], 0, 0});
    Value slots = Value::list();
    // Three rows of height 40 start at 15, 55 and 95.
    for (int i = 0; i < rows; ++i) slots.push(L({15, 15 + i * h}));
    auto box = rt::Create<OListBox>(table, element, &GL::ListBoxTextElementP, slots);
    for (auto* arrow : {box->iUp.get(), box->iDown.get()})
        if (arrow) arrow->prAnimatorParams(OInterface::iDefLBButtonAnimators());
    box->prLBParams(d[6]);
    box->Pos(Snap(d[7]), Snap(d[8]));
    return box;
}

Value GL::ListBoxTextHSliderM(const Value& d) {
    Init();
    double w = d[1].as_real(), h = d[2].as_real(), valueW = d[5].as_real(), valueH = d[6].as_real();
    double a = valueH - 10;
    const std::string& label = d[8].as_text();
    auto measured = ODisplay::TextRect(UI::OFont, valueH, Spacing(valueH), label);
    double labelH = measured ? measured->height : 0;
    Value table = Value::list();
    if (d[4].as_bool()) table.push(Row(L({F(&GL::BorderM), w, h, d[3], UI::OChoosePBorder, 0, 0}), Value(), true));
    table.push(Row(L({F(&GL::TextM), h, d[7], label, 15, (h - labelH) / 2}), Value(), true));
    // The row is laid out from the right edge. With w = 400, valueW = 120 and valueH = 40 the
    // arrows are 30 wide: the left one spans 205 to 235, the value 233 to 353, and the right one
    // starts at 355.
    table.push(Row(L({F(&GL::MakeSpriteButtonM), a, a, UI::OLeft, w - valueW - 45 - a, (h - a) / 2}), "iUp", true));
    table.push(Row(L({F(&GL::MakeSpriteButtonM), a, a, UI::ORight, w - 45, (h - a) / 2}), "iDown", true));
    Value element = L({F(&GL::ListBoxTextElementM), valueW, valueH, d[7], "w", d[7], 0, 0});
    // A single slot makes the list box show one value at a time, with the two arrows on either
    // side of it.
    Value slots = L({L({w - 47 - valueW, (h - valueH) / 2})});
    auto box = rt::Create<OListBox>(table, element, &GL::ListBoxTextElementP, slots);
    for (auto* arrow : {box->iUp.get(), box->iDown.get()}) {
        if (!arrow) continue;
        arrow->prAnimationEnabled(false);
        arrow->prAnimatorParams(OInterface::iDefLBButtonAnimators());
    }
    // With one visible value there is nothing to mark as selected, so selection is off, and
    // cycling is switched on.
    box->prSelection(false);
    box->prCycling(true);
    box->prLBParams(d[9]);
    box->Pos(Snap(d[10]), Snap(d[11]));
    return box;
}

// ---- check box

Value GL::MakeCheckBoxM(const Value& d) {
    Init();
    double m = std::min(d[1].as_real(), d[2].as_real());
    // Fitted with its proportions kept: the longer side 0.9 x m.
    auto fit = [m](const Value& symbol) {
        rt::NodePtr n = Instance(symbol);
        rt::Rect b = n ? n->bounds(n.get()) : rt::Rect{};
        double longer = std::max(b.width, b.height);
        // A missing or empty symbol gives 0 by 0 instead of a division by zero.
        if (longer <= 0) return std::pair<double, double>{0, 0};
        // With m = 50 a 40 x 20 symbol becomes 45 x 22.5.
        return std::pair<double, double>{b.width * (m / longer) * 0.9, b.height * (m / longer) * 0.9};
    };
    auto [cw, ch] = fit(d[4]);
    auto [uw, uh] = fit(d[5]);
    // Both pictures are fitted separately, but the hit area takes the size of the checked one,
    // d[4].
    Value table = L({
        Row(L({F(&GL::MakeBitmapFromLib), cw, ch, d[4], 0, 0}), "iCheck", true),
        Row(L({F(&GL::MakeBitmapFromLib), uw, uh, d[5], 0, 0}), "iUnCheck", true),
        Row(L({F(&GL::InvisibleButton), cw, ch, 0, 0}), "iHit", true),
    });
    auto box = rt::Create<OCheckBox>(table);
    box->Pos(Snap(d[6]), Snap(d[7]));
    return box;
}

// ---- gel family

Value GL::Header(const Value& d) {
    Init();
    double w = d[1].as_real(), size = d[2].as_real();
    // The filter is capped at 90, the largest registered text filter, so bigger headers reuse its
    // border and shadow.
    return ODisplay::OBitmapTextInRect(L({F(&ODisplay::OBitmapTextInRect), UI::OFont, size, Spacing(size), d[4], "GEL",
                                          d[3], TextFilter(size, 90), 1, w, size, Snap(d[5]), Snap(d[6])}));
}

Value GL::BigFrame(const Value& d) {
    Init();
    Value frame = ODisplay::OBitmapRoundFrame(L({F(&ODisplay::OBitmapRoundFrame), d[1], d[2], 64, 8, "GEL", d[3],
                                                 "border", 1, d[4], "spanel ns", 1, Snap(d[5]), Snap(d[6])}));
    // The transparency is set on the finished bitmap, so it fades the frame, its glows and its
    // shadow together.
    if (auto bmp = frame.as<OBitmap>()) bmp->alpha = 0.85;
    return frame;
}

Value GL::MakeTextButton(const Value& d) {
    Init();
    const double S = OGlobal::Scale;
    double w = d[1].as_real(), h = d[2].as_real(), size = d[5].as_real();
    const Value& color = d[3];
    // Border, panel and caption are rendered into one picture in the same colour, so the button's
    // animators act on them as a whole.
    Value image = L({F(&ODisplay::OBitmapRoundFrameText),
                     w,
                     h,
                     24,
                     5,
                     "GEL",
                     color,
                     "border",
                     1,
                     color,
                     "spanel ns",
                     1,
                     UI::OFont,
                     size,
                     Spacing(size),
                     d[6],
                     "GEL",
                     color,
                     TextFilter(size),
                     1,
                     0,
                     0});
    // The image descriptor takes design units, but the hit shape is drawn in the button's own
    // pixels, so its size and its corner value are multiplied by S.
    Value hit = L({F(&OSprite::Make), L({L({F(&ODisplay::SpriteRoundRect), w * S, h * S, 24 * S})}), 0, 0});
    auto button = rt::Create<OButton>(L({Row(image, Value(), true), Row(hit, "iHit", false)}), TextButtonAnimators());
    button->Pos(Snap(d[7]), Snap(d[8]));
    return button;
}

Value GL::MakeImageButton(const Value& d) {
    Init();
    // Expects a list of three pictures at d[6], passed on in that order.
    const Value& images = d[6];
    auto button = rt::Create<SButtonBitmap>(d[1].as_real(), d[2].as_real(), images[0], images[1], images[2],
                                            d[3].as_text(), d[4].as_int(), d[5].as_text());
    // The position goes to Pos without Snap, so d[7] and d[8] are already in the parent's
    // coordinates.
    button->Pos(d[7].as_real(), d[8].as_real());
    return button;
}

Value GL::TextAlign(const Value&) { return NotBuilt("TextAlign"); }
Value GL::ColorHeader(const Value&) { return NotBuilt("ColorHeader"); }
Value GL::MakeNFTextButton(const Value&) { return NotBuilt("MakeNFTextButton"); }
Value GL::ListBoxText(const Value&) { return NotBuilt("ListBoxText"); }
