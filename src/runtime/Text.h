#pragma once
#include <cstdint>
#include <string>

#include "runtime/Node.h"

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "DejaVu Sans";
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false;
    double letter_spacing = 0;
    TextAlign align = TextAlign::Left;
};

// A text field: one or more lines of text in one format. With auto_size the field
// grows to fit its text, keeping its left edge; text sits inside a 2-pixel gutter.
class TextField : public Node {
public:
    static constexpr double kGutter = 2;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { text_ = t; }
    TextFormat format;
    bool auto_size = true;
    double field_width = 100, field_height = 20;  // used without auto_size

    // Size of the text itself, without the gutter.
    double text_width() const;
    double text_height() const;

    Rect content_bounds(const Matrix& m) const override;
    bool hit_content(Point local) const override { return content_bounds(Matrix{}).contains(local); }

protected:
    void render_content(const RenderState& rs) const override;

private:
    std::string text_;
};

}  // namespace rt
