// Text fields: fonts by name, bounds, per-character bounds, auto-size, wrap, drawing.
#include <gtest/gtest.h>

#include "runtime/Bitmap.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "runtime/Utf8.h"
#include "support/PixelTest.h"

namespace {

std::shared_ptr<rt::TextField> field(const std::string& text, double size = 20,
                                     const std::string& font = "Bankir-Retro") {
    auto f = std::make_shared<rt::TextField>();
    f->format.font = font;
    f->format.size = size;
    f->set_text(text);
    return f;
}

TEST(Fonts, RegisteredFontsCoverAccentedLatinAndCyrillic) {
    for (const char* name : {"Bankir-Retro", "DejaVu Sans", "_sans"}) {
        EXPECT_TRUE(rt::Fonts::registered(name)) << name;
        EXPECT_TRUE(rt::Fonts::covers(name, "AaZz09 ÀÉÎÕÜçñß ÄÖÜäöü ĄĘŁŃŚŹŻ АБВГДЕЁЖЗИЙ абвгдеёжзий ЇІЄҐїієґ")) << name;
        EXPECT_FALSE(rt::Fonts::file_of(name).empty());
    }
    EXPECT_FALSE(rt::Fonts::covers("Bankir-Retro", "\xF0\x9F\x98\x80"));  // an emoji is not covered
}

TEST(Fonts, UnknownNameDrawsInTheDefaultFontWithOneTraceLine) {
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    auto a = field("Hello", 20, "No Such Font"), b = field("Hello", 20, rt::Fonts::kDefault);
    EXPECT_DOUBLE_EQ(a->text_width(), b->text_width());
    (void)field("Hello", 20, "No Such Font")->text_width();
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("No Such Font") != std::string::npos; }),
        1);
}

// Bounds of the whole field and of each character, for a Latin and a Cyrillic text.
TEST(TextField, BoundsAndCharacterBounds) {
    for (std::string text : {"Quorvane 40", "Привет, мир"}) {
        SCOPED_TRACE(text);
        auto f = field(text);
        size_t n = rt::utf8::length(text);
        ASSERT_GT(f->text_width(), 0);
        rt::Rect b = f->bounds(nullptr);
        EXPECT_DOUBLE_EQ(b.x, 0);
        EXPECT_DOUBLE_EQ(b.width, f->text_width() + 4);  // the 2-pixel gutter on each side
        EXPECT_DOUBLE_EQ(b.height, f->text_height() + 4);
        EXPECT_GT(f->text_height(), 20);  // ascent + descent of a 20-unit face
        EXPECT_LT(f->text_height(), 32);
        double pen = 2;
        for (size_t i = 0; i < n; ++i) {
            auto c = f->char_boundaries(i);
            ASSERT_TRUE(c.has_value()) << i;
            EXPECT_NEAR(c->x, pen, 1e-9) << i;
            EXPECT_DOUBLE_EQ(c->y, 2);
            EXPECT_DOUBLE_EQ(c->height, f->text_height());
            EXPECT_GT(c->width, 0);
            pen = c->x + c->width;
        }
        EXPECT_NEAR(pen - 2, f->text_width(), 1e-9);  // the last box ends where the text does
        EXPECT_FALSE(f->char_boundaries(n).has_value());

        // Letter spacing widens the text by (n - 1) spacings and shifts each box.
        auto s = field(text);
        s->format.letter_spacing = 3;
        EXPECT_NEAR(s->text_width(), f->text_width() + 3 * static_cast<double>(n - 1), 1e-9);
        EXPECT_NEAR(s->char_boundaries(2)->x, f->char_boundaries(2)->x + 6, 1e-9);
        // Bold is wider than regular.
        auto bold = field(text, 20, "DejaVu Sans");
        auto reg = field(text, 20, "DejaVu Sans");
        bold->format.bold = true;
        EXPECT_GT(bold->text_width(), reg->text_width());
    }
}

// Kerning: a kerned pair is narrower than its letters set apart, the first letter's box
// takes the kerned advance, and letter spacing adds to kerning rather than replacing it.
TEST(TextShaping, KernedPairsAreTighterThanTheirLetters) {
    struct Case {
        const char* font;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"Bankir-Retro", "AV"},    {"Bankir-Retro", "To"},    {"Bankir-Retro", "AVATAR"},
        {"Bankir-Retro", "Tower"},  // (the display font's Cyrillic face has no kerning pairs)
        {"DejaVu Sans", "AV"},     {"DejaVu Sans", "AVATAR"}, {"DejaVu Sans", "Tower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        auto f = field(c.text, 20, c.font);
        std::vector<char32_t> cps = rt::utf8::decode(c.text);
        double apart = 0;
        for (char32_t cp : cps) apart += field(rt::utf8::encode(cp), 20, c.font)->text_width();
        EXPECT_LT(f->text_width(), apart - 0.5);
        // The first letter's box ends where the second one starts, short of its own width.
        auto b0 = f->char_boundaries(0), b1 = f->char_boundaries(1);
        EXPECT_NEAR(b0->x + b0->width, b1->x, 1e-9);
        double pair = field(rt::utf8::encode(std::vector<char32_t>{cps[0], cps[1]}), 20, c.font)->text_width();
        double second = field(rt::utf8::encode(cps[1]), 20, c.font)->text_width();
        EXPECT_NEAR(b0->width, pair - second, 1e-9);

        auto s = field(c.text, 20, c.font);
        s->format.letter_spacing = 3;
        EXPECT_NEAR(s->text_width(), f->text_width() + 3 * static_cast<double>(cps.size() - 1), 1e-9);
    }
}

// The font's ligatures stand in for their letters without letter spacing, and only then;
// the letters of a ligature split its advance, so a caret can stand between them.
TEST(TextShaping, LigaturesOnlyWithoutLetterSpacing) {
    struct Glyphs : rt::TextField {
        size_t count() const { return layout().glyphs.size(); }
    };
    struct Case {
        const char* font;
        std::string text;
        size_t ligated;  // glyphs without letter spacing
    };
    const std::vector<Case> cases = {
        {"Bankir-Retro", "fi", 1}, {"Bankir-Retro", "ffi", 1}, {"Bankir-Retro", "fl", 1},
        {"DejaVu Sans", "fi", 1},  {"DejaVu Sans", "ffi", 1},  {"DejaVu Sans", "office", 4},
    };
    for (const Case& c : cases) {
        for (double spacing : {0.0, 1.0, -0.5}) {
            SCOPED_TRACE(std::string(c.font) + " " + c.text + " spacing " + std::to_string(spacing));
            auto f = std::make_shared<Glyphs>();
            f->format.font = c.font;
            f->format.size = 20;
            f->format.letter_spacing = spacing;
            f->set_text(c.text);
            size_t n = rt::utf8::length(c.text);
            EXPECT_EQ(f->count(), spacing == 0 ? c.ligated : n);
            double pen = 2;
            for (size_t i = 0; i < n; ++i) {
                auto b = f->char_boundaries(i);
                EXPECT_NEAR(b->x, pen, 1e-9) << i;
                EXPECT_GT(b->width, 0) << i;
                pen = b->x + b->width + spacing;
            }
            EXPECT_NEAR(pen - spacing - 2, f->text_width(), 1e-9);
        }
    }
    // In "fi" the two letters share the ligature's advance evenly.
    auto fi = field("fi", 20, "DejaVu Sans");
    EXPECT_NEAR(fi->char_boundaries(0)->width, fi->char_boundaries(1)->width, 1e-9);
}

// Spaced text drawn one letter at a time, each in its own field at its box, gives the
// pixels of the whole line: the boxes are where the shaped line draws its letters.
TEST(TextShaping, LettersDrawnAtTheirBoxesRebuildTheLine) {
    for (std::string text : {"AVATAR Tower", "ТАГО Уфа"}) {
        SCOPED_TRACE(text);
        auto whole = field(text, 30);
        whole->format.letter_spacing = 2;
        rt::Container line, letters;
        line.add_child(whole);
        std::vector<char32_t> cps = rt::utf8::decode(text);
        for (size_t i = 0; i < cps.size(); ++i) {
            if (cps[i] == ' ') continue;
            auto one = field(rt::utf8::encode(cps[i]), 30);
            one->format.letter_spacing = 2;
            one->x = whole->char_boundaries(i)->x - rt::TextField::kGutter;
            letters.add_child(one);
        }
        int w = static_cast<int>(whole->box_width()) + 2, h = static_cast<int>(whole->box_height()) + 2;
        rt::BitmapData a(w, h), b(w, h);
        a.draw(line);
        b.draw(letters);
        qvtest::Save(a, "text_shaped_" + std::to_string(cps.size()));
        int inked = 0, off = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                rt::Rgba pa = a.pixel(x, y), pb = b.pixel(x, y);
                inked += pa.a > 128;
                off += std::abs(pa.a - pb.a) > 24;
            }
        EXPECT_GT(inked, 200);
        EXPECT_EQ(off, 0);
    }
}

// A name without a bold file draws bold requests in its regular file, unchanged, and says
// so once; a family with a bold file uses it without a word.
TEST(Fonts, BoldWithoutABoldFileDrawsTheRegularFaceWithOneTraceLine) {
    const std::string dejavu = rt::Fonts::file_of("DejaVu Sans");
    ASSERT_FALSE(dejavu.empty());
    ASSERT_TRUE(rt::Fonts::register_file("One Cut", dejavu));
    ASSERT_TRUE(rt::Fonts::register_family("One Cut Display", "Comfortaa", true));
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    auto draw = [](const std::string& font, bool bold) {
        auto f = field("Bold Жук", 24, font);
        f->format.bold = bold;
        rt::Container holder;
        holder.add_child(f);
        rt::BitmapData bmp(160, 40);
        bmp.draw(holder, rt::Matrix{});
        std::vector<uint32_t> px;
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x) px.push_back(bmp.get_pixel32(x, y));
        return std::make_pair(f->text_width(), px);
    };
    // The display font may have been asked for in bold before (other tests in this program):
    // at most one line for it.
    for (const char* name : {"One Cut", "One Cut Display", "Bankir-Retro"}) {
        SCOPED_TRACE(name);
        bool fresh = std::string(name) != "Bankir-Retro";
        EXPECT_EQ(rt::Fonts::file_of(name, true), rt::Fonts::file_of(name, false));
        auto regular = draw(name, false), bold = draw(name, true), again = draw(name, true);
        EXPECT_DOUBLE_EQ(bold.first, regular.first);
        EXPECT_TRUE(bold.second == regular.second);  // the same pixels: no synthetic emboldening
        auto said = std::count_if(lines.begin(), lines.end(), [&](auto& l) {
            return l.find("\"" + std::string(name) + "\"") != std::string::npos && l.find("bold") != std::string::npos;
        });
        if (fresh) {
            EXPECT_EQ(said, 1);
        } else {
            EXPECT_LE(said, 1);
        }
    }
    auto regular = draw("DejaVu Sans", false), bold = draw("DejaVu Sans", true);
    rt::set_trace_sink(nullptr);
    EXPECT_NE(rt::Fonts::file_of("DejaVu Sans", true), dejavu);
    EXPECT_GT(bold.first, regular.first);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("\"DejaVu Sans\"") != std::string::npos; }),
              0);
}

// The display font's Cyrillic draws in its print face; its Latin, digits and signs in its
// own, also inside one line; a font without a Cyrillic face of its own keeps one face.
TEST(Fonts, DisplayFontDrawsCyrillicInItsPrintFace) {
    ASSERT_TRUE(rt::Fonts::register_family("Print Cyrillic", "Cantarell"));
    ASSERT_TRUE(rt::Fonts::register_family("Rounded Latin", "Comfortaa", true));
    // The drawn pixels from the top-left of the ink (the line's baseline follows the font's
    // own ascent, so the glyphs of the two fonts stand at different heights in their boxes).
    auto pixels = [](const std::string& text, const std::string& font) {
        rt::Container holder;
        holder.add_child(field(text, 24, font));
        rt::BitmapData bmp(200, 60);
        bmp.draw(holder, rt::Matrix{});
        int top = bmp.height(), left = bmp.width();
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                if (bmp.get_pixel32(x, y) >> 24) top = std::min(top, y), left = std::min(left, x);
        std::vector<uint32_t> px;
        for (int y = top; y < top + 30 && y < bmp.height(); ++y)
            for (int x = left; x < bmp.width(); ++x) px.push_back(bmp.get_pixel32(x, y));
        return px;
    };
    EXPECT_TRUE(pixels("Жук щит", "Bankir-Retro") == pixels("Жук щит", "Print Cyrillic"));
    EXPECT_FALSE(pixels("Жук щит", "Bankir-Retro") == pixels("Жук щит", "Rounded Latin"));
    EXPECT_TRUE(pixels("Quorvane 40%", "Bankir-Retro") == pixels("Quorvane 40%", "Rounded Latin"));
    // A mixed line: each run measures as in its own face.
    double mixed = field("Ann Жук", 24)->text_width();
    double latin = field("Ann ", 24, "Rounded Latin")->text_width(),
           cyrillic = field("Жук", 24, "Print Cyrillic")->text_width();
    EXPECT_NEAR(mixed, latin + cyrillic, 0.5);
    EXPECT_TRUE(rt::Fonts::covers("Bankir-Retro", "Ann Жук ЇІЄҐїієґ"));
}

TEST(TextField, AutoSizeKeepsTheLeftEdgeAndFixedBoxesAlign) {
    auto f = field("abc");
    f->x = 30;
    double w1 = f->bounds_in_parent().width;
    f->set_text("abcdefgh");
    EXPECT_GT(f->bounds_in_parent().width, w1);
    EXPECT_DOUBLE_EQ(f->bounds_in_parent().x, 30);

    auto c = field("abc");
    c->auto_size = false;
    c->field_width = 200;
    c->field_height = 40;
    EXPECT_EQ(c->bounds(nullptr), (rt::Rect{0, 0, 200, 40}));
    double left = c->char_boundaries(0)->x;
    c->format.align = rt::TextAlign::Center;
    EXPECT_NEAR(c->char_boundaries(0)->x, left + (196 - c->text_width()) / 2, 1e-9);
    c->format.align = rt::TextAlign::Right;
    EXPECT_NEAR(c->char_boundaries(2)->x + c->char_boundaries(2)->width, 198, 1e-9);
}

TEST(TextField, LineBreaksAndWordWrap) {
    auto f = field("one\ntwo\r\nthree");
    EXPECT_EQ(f->num_lines(), 3);
    EXPECT_FALSE(f->char_boundaries(3).has_value());  // the break itself
    EXPECT_DOUBLE_EQ(f->char_boundaries(4)->y, 2 + f->text_height() / 3);
    EXPECT_DOUBLE_EQ(f->char_boundaries(4)->x, 2);

    auto w = field("the quick brown fox jumps over the lazy dog");
    w->word_wrap = true;
    w->field_width = 120;
    EXPECT_GT(w->num_lines(), 2);
    EXPECT_LE(w->text_width(), 116);
    EXPECT_DOUBLE_EQ(w->bounds(nullptr).width, 120);  // wrap keeps the width, fits the height
    EXPECT_DOUBLE_EQ(w->bounds(nullptr).height, w->text_height() + 4);
    // Words are not split: every line starts with a letter that follows a blank.
    const std::string& t = w->text();
    for (size_t i = 1; i < rt::utf8::length(t); ++i) {
        auto c = w->char_boundaries(i);
        if (c && c->x == 2 && t[i] != ' ') {
            EXPECT_EQ(t[i - 1], ' ') << i;
        }
    }

    // A word wider than the box breaks between letters, never between a letter and its
    // accent, nor inside a ligature.
    std::string word;
    for (int i = 0; i < 12; ++i)
        word +=
            "e\xCC\x81"
            "ffi";  // e + combining acute, f, f, i
    auto long_word = field(word);
    long_word->word_wrap = true;
    long_word->field_width = 60;
    std::vector<char32_t> cps = rt::utf8::decode(word);
    EXPECT_GT(long_word->num_lines(), 3);
    for (size_t i = 1; i < cps.size(); ++i) {
        auto c = long_word->char_boundaries(i);
        if (c->y > long_word->char_boundaries(i - 1)->y) {
            EXPECT_EQ(c->x, 2) << i;
            EXPECT_TRUE(cps[i] == 'e' || cps[i] == 'f') << i;
            EXPECT_FALSE(cps[i] == 'f' && cps[i - 1] == 'f') << i;
        }
    }
}

TEST(TextField, DrawsGlyphsInItsColourInsideItsBox) {
    auto f = field("Жук A", 30);
    f->format.color = 0x00FF00;
    rt::Container holder;
    auto fp = std::make_shared<rt::TextField>();
    fp->format = f->format;
    fp->set_text(f->text());
    holder.add_child(fp);
    rt::Rect b = fp->bounds(nullptr);
    rt::BitmapData bmp(static_cast<int>(b.width) + 10, static_cast<int>(b.height) + 10);
    bmp.draw(holder, rt::Matrix::translate(5, 5));
    qvtest::Save(bmp, "text_cyrillic");
    int inked = 0, outside = 0;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            rt::Rgba p = bmp.pixel(x, y);
            if (p.a == 0) continue;
            bool in = x >= 5 && y >= 5 && x < 5 + b.width && y < 5 + b.height;
            (in ? inked : outside)++;
            if (p.a == 255) {
                EXPECT_TRUE(qvtest::Near(p, {0, 255, 0, 255}, 1));
            }
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace
