// Display factories: HSB conversion, sprite factories, text measuring, framed compositions.
#include <gtest/gtest.h>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/UTILS/OUtils.h"
#include "engine/RenderFixture.h"
#include "runtime/Graphics.h"
#include "runtime/Text.h"

using rt::Value;

namespace {

// F wraps a factory and L builds a list, which together make a descriptor. A factory called
// directly still gets itself as item 0, because it reads its arguments from item 1 on.
Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
Value L(std::initializer_list<Value> items) { return Value::list(items); }

// Names the suite; font, traces and traced() come from RenderFixture.
struct Display : qvtest::RenderFixture {};

TEST(HSBToRGB, Table) {
    struct Case {
        double h, s, b;
        int r, g, bl;
    };
    // Channels are cut off, not rounded: for {45, 0.9, 0.6} the largest is 0.6 * 255 = 153, the
    // smallest 15.3, and green lies three quarters of the way up at 118.6, giving 118. Hue wraps,
    // so 390 equals 30 and 360 equals 0, and saturation and brightness above 1 count as 1, so
    // {240, 2, 3} is pure blue.
    const Case cases[] = {
        {0, 0.5, 0.99, 252, 126, 126}, {120, 0.5, 0.99, 126, 252, 126}, {0, 0, 0.97, 247, 247, 247},
        {45, 0.9, 0.6, 153, 118, 15},  {330, 1, 1, 255, 0, 127},        {390, 0.9, 0.6, 153, 84, 15},
        {30, 0.9, 0.6, 153, 84, 15},   {240, 2, 3, 0, 0, 255},          {360, 1, 1, 255, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t v = ODisplay::HSBToRGB(c.h, c.s, c.b);
        // Red is taken without a mask, so a stray alpha byte above it would fail the comparison
        // too.
        EXPECT_EQ(static_cast<int>(v >> 16), c.r) << c.h << " " << c.s << " " << c.b;
        EXPECT_EQ(static_cast<int>((v >> 8) & 255), c.g) << c.h;
        EXPECT_EQ(static_cast<int>(v & 255), c.bl) << c.h;
    }
}

TEST_F(Display, ShapeFactoriesDrawBlackInTheirUnits) {
    auto rect =
        std::dynamic_pointer_cast<rt::Shape>(ODisplay::SpriteRect(L({F(&ODisplay::SpriteRect), 30, 12})).as_node());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->bounds(nullptr), (rt::Rect{0, 0, 30, 12}));
    EXPECT_TRUE(rect->hit_content({29, 11}));

    auto rr = ODisplay::SpriteRoundRect(L({F(&ODisplay::SpriteRoundRect), 40, 40, 20})).as_node();
    // Corner 20 is a diameter. From the corner's centre (10, 10), the point (1, 1) is 12.7 away
    // and (4, 4) is 8.5, against a radius of 10.
    EXPECT_FALSE(rr->hit_content({1, 1}));  // inside the corner's ellipse box, outside the curve
    EXPECT_TRUE(rr->hit_content({20, 1}));
    EXPECT_TRUE(rr->hit_content({4, 4}));  // radius 10: (4, 4) is inside

    // The ring with ring width 5 and corner 24 cuts out an inner rounded rectangle of corner 19.
    auto ring = ODisplay::SpriteRoundBorder(L({F(&ODisplay::SpriteRoundBorder), 100, 60, 24, 5})).as_node();
    EXPECT_TRUE(ring->hit_content({50, 2}));
    EXPECT_FALSE(ring->hit_content({50, 30}));
    // The hole starts at (5, 5), so its corner of radius 9.5 is centred on (14.5, 14.5): (6, 6) is
    // 12.0 away and still ring, (8.5, 8.5) is 8.5 away and in the hole. Had the hole kept radius
    // 12, its centre would be (17, 17) and (8.5, 8.5), 12.02 away, would count as ring.
    EXPECT_TRUE(ring->hit_content({6, 6}));       // beyond the inner corner's curve: ring
    EXPECT_FALSE(ring->hit_content({8.5, 8.5}));  // inside a corner of radius 9.5 (not 12)
    EXPECT_EQ(ring->bounds(nullptr), (rt::Rect{0, 0, 100, 60}));

    auto scaled =
        ODisplay::SpriteScale(L({F(&ODisplay::SpriteScale), L({F(&ODisplay::SpriteRect), 10, 10}), 3})).as_node();
    // The factor sits on the node, so it shows in the parent's coordinates: 10 * 3.
    EXPECT_DOUBLE_EQ(scaled->bounds_in_parent().width, 30);

    auto boxed =
        ODisplay::SpriteInRect(L({F(&ODisplay::SpriteInRect), L({F(&ODisplay::SpriteRect), 10, 4}), 2, 40, 20}))
            .as_node();
    // The 10 x 4 rectangle at scale 2 is 20 x 8; centred in 40 x 20 it starts at (40 - 20) / 2 =
    // 10 and (20 - 8) / 2 = 6.
    EXPECT_EQ(boxed->bounds_in_parent(), (rt::Rect{10, 6, 20, 8}));

    auto placed =
        ODisplay::IDisplayObjectMake(L({F(&ODisplay::IDisplayObjectMake), L({F(&OSprite::Make), L({}), 0, 0}), 7, 9}));
    auto sprite = placed.as<OSprite>();
    ASSERT_TRUE(sprite);
    EXPECT_DOUBLE_EQ(sprite->prX(), 7);
    EXPECT_DOUBLE_EQ(sprite->prY(), 9);
}

TEST_F(Display, SpriteLibTakesALibraryPicture) {
    // A scale other than 1 lets the sizes below tell units from device pixels.
    OGlobal::Scale = 2;
    auto picture = std::make_shared<rt::BitmapData>(6, 4, false, 0xFF3366CCu);
    auto node = ODisplay::SpriteLib(L({F(&ODisplay::SpriteLib), picture})).as<rt::Bitmap>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->bitmap_data, picture);  // shown, not copied
    EXPECT_TRUE(traces.empty());

    // Rendered at device scale like any sprite.
    auto tmp = OBitmap::MakeTmp(picture, 1, 1, 1);
    // The sizes are in unscaled units, 6 x 4, although the picture takes up 12 x 8 pixels of the
    // bitmap.
    EXPECT_DOUBLE_EQ(tmp->prWidth(), 6);
    EXPECT_DOUBLE_EQ(tmp->prHeight(), 4);
    EXPECT_EQ(tmp->bitmap_data->get_pixel32(6, 4), 0xFF3366CCu);

    // What is neither a sprite, a class nor a picture is still refused.
    EXPECT_TRUE(ODisplay::SpriteLib(L({F(&ODisplay::SpriteLib), "OFont"})).is_absent());
    // Exactly one line, from the refusal; the good call had left traces empty.
    EXPECT_EQ(traced("SpriteLib"), 1u);
}

TEST_F(Display, SpriteTextSetsTheFontSymbolsField) {
    ASSERT_TRUE(font.is_object());
    auto sym = ODisplay::SpriteText(L({F(&ODisplay::SpriteText), font, 30, 2, "Hello"})).as<rt::Container>();
    ASSERT_TRUE(sym);
    // The symbol's first child is its text field, and that is where text, size, spacing and colour
    // end up.
    auto tf = std::dynamic_pointer_cast<rt::TextField>(sym->child_at(0));
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->text(), "Hello");
    EXPECT_DOUBLE_EQ(tf->format.size, 30);
    EXPECT_DOUBLE_EQ(tf->format.letter_spacing, 2);
    // No colour was given, which means black and, unlike an unusable colour, is not traced.
    EXPECT_EQ(tf->format.color, 0x000000u);
    EXPECT_TRUE(tf->auto_size);

    struct Case {
        Value color;
        uint32_t want;
        size_t traces;
    };
    // A colour may be a whole number or an HSB record: 120, 0.5, 0.99 gives 126, 252, 126, which
    // is 0x7EFC7E. A string, a negative number or a fraction falls back to black with one trace
    // line.
    const Case cases[] = {
        {0x123456, 0x123456, 0}, {Value::record({{"iCH", 120}, {"iCS", 0.5}, {"iCB", 0.99}}), 0x7EFC7E, 0},
        {"red", 0x000000, 1},    {-5, 0x000000, 1},
        {1.5, 0x000000, 1},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so after the loop traces holds only what the last case left. The
        // check on "number 1.5" depends on that case staying last.
        traces.clear();
        auto s = ODisplay::SpriteText(L({F(&ODisplay::SpriteText), font, 20, 1, "x", c.color})).as<rt::Container>();
        auto f = std::dynamic_pointer_cast<rt::TextField>(s->child_at(0));
        EXPECT_EQ(f->format.color, c.want);
        EXPECT_EQ(traced("#SpriteText::color -> "), c.traces);
    }
    EXPECT_EQ(traces.front(), "#SpriteText::color -> number 1.5");

    // A symbol without children comes back unchanged; TextRect of it is none.
    auto bare = std::make_shared<rt::Container>();
    EXPECT_EQ(ODisplay::SpriteText(L({F(&ODisplay::SpriteText), bare, 20, 1, "x"})).as_node(), bare);
    EXPECT_FALSE(ODisplay::TextRect(bare, 20, 1, "x").has_value());
}

TEST_F(Display, TextRectMeasuresLatinAndCyrillicAndStringToTargetUsesIt) {
    for (std::string text : {"Level 12", "Уровень 12"}) {
        auto r = ODisplay::TextRect(font, 20, 1, text);
        ASSERT_TRUE(r.has_value());
        // Builds the expected width separately: a new field takes the symbol's own format, then
        // the same size and spacing that TextRect was given. TextRect reports 4 more than this
        // field's text width.
        rt::TextField f;
        auto sym = rt::Library::get().create("library", "OFont");
        auto* tf = dynamic_cast<rt::TextField*>(sym->child_at(0).get());
        f.format = tf->format;
        f.format.size = 20;
        f.format.letter_spacing = 1;
        f.set_text(text);
        EXPECT_NEAR(r->width, f.text_width() + 4, 1e-9) << text;
        EXPECT_NEAR(r->x, tf->x, 1e-9);
        // Longer texts measure wider.
        EXPECT_GT(ODisplay::TextRect(font, 20, 1, text + text)->width, r->width);
    }
    // StringToTarget measures through what this installs, so it has to come first.
    ODisplay::InstallMeasure();
    double full = ODisplay::TextRect(font, 20, 1, "Alexander")->width;
    // One unit short of the full width forces a cut, and the dots must fit within the target as
    // well. The last check shows the limit is inclusive: a target of exactly full leaves the text
    // whole.
    std::string fitted = OUtils::StringToTarget(font, 20, "Alexander", Value(), full - 1);
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    EXPECT_LE(ODisplay::TextRect(font, 20, 1, fitted)->width, full - 1);
    EXPECT_EQ(OUtils::StringToTarget(font, 20, "Alexander", Value(), full), "Alexander");
}

TEST_F(Display, BitmapFactoriesComposeTheirLayers) {
    // At scale 1 a unit is one pixel, so at() below needs only a subtraction to get from a
    // position to a pixel.
    OGlobal::Scale = 1;
    // Unregistered effect: an OBitmap that shows nothing and reports size 0.
    auto none = ODisplay::OBitmapMake(L({F(&ODisplay::OBitmapMake), L({F(&ODisplay::SpriteRect), 10, 10}), 1, "NOPE",
                                         "red", "border", 1, 5, 5}))
                    .as<OBitmap>();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->bitmap_data);
    EXPECT_DOUBLE_EQ(none->prWidth(), 0);

    auto frame = ODisplay::OBitmapRoundFrame(L({F(&ODisplay::OBitmapRoundFrame), 100, 60, 24, 5, "GEL", "red", "border",
                                                1, "green", "spanel ns", 1, 10, 20}))
                     .as<OBitmap>();
    ASSERT_TRUE(frame && frame->bitmap_data);
    EXPECT_DOUBLE_EQ(frame->prWidth(), 100);
    // prX is the position asked for, while x is the left edge of the bitmap with its margin,
    // further left.
    EXPECT_DOUBLE_EQ(frame->prX(), 10);
    qvtest::Save(*frame->bitmap_data, "round_frame");
    // The ring is red, the fill green: sample along the middle row (frame at x - margin 8 - 1).
    auto at = [&](double dx, double dy) {
        return frame->bitmap_data->pixel(static_cast<int>(dx - frame->x), static_cast<int>(dy - frame->y));
    };
    // The box spans 10 to 110 across and 20 to 80 down, so (12, 50) is 2 units into the 5-wide
    // ring at half height and (60, 50) is the centre. With x at 10 - 9 = 1 and y at 20 - 9 = 11,
    // the first reads pixel (11, 39).
    rt::Rgba ring = at(12, 50), fill = at(60, 50);
    EXPECT_GT(ring.r, ring.g);
    EXPECT_GT(fill.g, fill.r);
    EXPECT_EQ(fill.a, 255);

    // Ring width 0: two layers, the fill of the full box and the text.
    auto button = ODisplay::OBitmapRoundFrameText(L({F(&ODisplay::OBitmapRoundFrameText),
                                                     160,
                                                     50,
                                                     24,
                                                     0,
                                                     "GEL",
                                                     "red",
                                                     "border",
                                                     1,
                                                     "blue",
                                                     "spanel ns",
                                                     1,
                                                     font,
                                                     30,
                                                     1,
                                                     "Play",
                                                     "GEL",
                                                     "white",
                                                     "text 30",
                                                     1,
                                                     0,
                                                     0}))
                      .as<OBitmap>();
    ASSERT_TRUE(button && button->bitmap_data);
    EXPECT_DOUBLE_EQ(button->prWidth(), 160);
    // The button is placed at 0, so subtracting x and y only skips the margin. The sample is 2
    // units in from the left at half the height of 50, where a ring 5 wide would have shown red.
    rt::Rgba edge = button->bitmap_data->pixel(static_cast<int>(2 - button->x), static_cast<int>(25 - button->y));
    EXPECT_GT(edge.b, edge.r);  // no red ring: the blue fill reaches the edge

    auto text = ODisplay::OBitmapTextInRect(
                    L({F(&ODisplay::OBitmapTextInRect), font, 20, 1, "Hi", "GEL", "red", "text 20", 1, 100, 20, 0, 0}))
                    .as<OBitmap>();
    ASSERT_TRUE(text && text->bitmap_data);
    // The width reported is that of the drawn text, not of the 100-wide box it is placed in.
    EXPECT_LT(text->prWidth(), 100);
    EXPECT_GT(text->prWidth(), 0);
}

}  // namespace
