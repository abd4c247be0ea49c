#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/Node.h"

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "DejaVu Sans";
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false;
    double letter_spacing = 0;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextFormat&) const = default;
};

// Fonts by the names the code uses, loaded with FreeType from font files found at run
// time. The defaults ("DejaVu Sans", "Bankir-Retro", "_sans") are registered on first use.
// An unregistered name draws in the default font, with one trace line per name.
class Fonts {
public:
    static constexpr const char* kDefault = "DejaVu Sans";

    // `name` draws with these files. Without a bold file (empty or unreadable) bold text
    // draws in the regular file, and the first bold request says so in a trace line. False
    // when the regular file cannot be read.
    static bool register_file(const std::string& name, const std::string& regular, const std::string& bold = "");
    // `name` draws with an installed font family (found through fontconfig), its bold cut
    // for bold text where the family has one; with regular_is_bold the family's bold file
    // is the only face. False when the family is not installed.
    static bool register_family(const std::string& name, const std::string& family, bool regular_is_bold = false);
    // Runs of Cyrillic text in `name` (regular and bold alike) draw in this file instead.
    // False when the name is not registered or the file cannot be read.
    static bool register_cyrillic_file(const std::string& name, const std::string& file);
    static bool registered(const std::string& name);
    // The file that draws `name` (after the fallbacks), empty when there is none.
    static std::string file_of(const std::string& name, bool bold = false);
    // The cairo face of a name (the default one for an unknown name); never null while any
    // font is installed. Owned by the registry.
    static cairo_font_face_t* face(const std::string& name, bool bold);
    // Whether the face has a glyph for every code point of the text.
    static bool covers(const std::string& name, const std::string& utf8);
};

// A text field: lines of text in one format. The field's box starts at its origin; the text
// sits inside a 2-pixel gutter. With auto_size the box fits the text and keeps its left edge
// (with word_wrap it keeps field_width and fits the height); without it the box is
// field_width x field_height. Line breaks are "\n", "\r" or "\r\n".
class TextField : public Node {
public:
    static constexpr double kGutter = 2;
    // Its text and format are plain fields, an input field's caret follows the clock.
    TextField() { watch_content(); }

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { text_ = t; }
    TextFormat format;  // the format of the whole text
    bool auto_size = true;
    bool word_wrap = false;
    double field_width = 100, field_height = 20;  // the box without auto_size

    // Size of the laid-out text, without the gutter.
    double text_width() const;
    double text_height() const;
    // Size of the box.
    double box_width() const;
    double box_height() const;
    int num_lines() const;
    // The first line's baseline in the field's coordinates.
    double baseline() const;
    // Box of the character at a code-point index, in the field's coordinates: from its pen
    // position over its advance, the height of its line. None for a line break or an index
    // past the end.
    std::optional<Rect> char_boundaries(size_t index) const;

    Rect content_bounds(const Matrix& m) const override;
    bool hit_content(Point local) const override { return content_bounds(Matrix{}).contains(local); }
    uint64_t content_stamp() const override;
    // Glyphs of a field without a fixed box may reach past it.
    Rect ink_bounds(const Matrix& m) const override;

protected:
    void render_content(const RenderState& rs) const override;

    // For editable fields: the layout, and a horizontal scroll of the drawn text (pixels).
    // Each line is shaped (kerning; ligatures only without letter spacing). A character's
    // box is its share of its cluster: the code points that shaping turned into one group of
    // glyphs (a ligature, a letter and its marks) split the group's advance evenly.
    struct Char {
        double x, advance;  // pen position within the line, advance without spacing
        int line;
        bool breaks;  // a line break, drawn as nothing
    };
    struct Glyph {
        uint32_t index;
        double x, y;  // pen position within the line, offset from the baseline (down)
        int line;
        cairo_font_face_t* face;  // the face of its run (a script's own face, else the font's)
    };
    struct Line {
        double width = 0;
        double offset = 0;  // alignment offset within the text block
    };
    struct Layout {
        std::string text;
        TextFormat format;
        bool wrap = false;
        double wrap_width = 0;
        std::vector<Char> chars;  // one per code point
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        cairo_font_face_t* face = nullptr;
        double ascent = 0, line_height = 0, width = 0, height = 0;
        bool valid = false;
    };
    const Layout& layout() const;
    mutable double h_scroll_ = 0;

private:
    std::string text_;
    mutable Layout layout_;
    StampOf<std::tuple<std::string, TextFormat, bool, bool, double, double, double>> stamp_;
};

}  // namespace rt
