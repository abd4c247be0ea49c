#include "runtime/Text.h"

#include <cairo.h>
#include <algorithm>
#include <vector>

namespace rt {

namespace {
std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '\n' || c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

void select_font(cairo_t* cr, const TextFormat& f) {
    cairo_select_font_face(cr, f.font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, f.size);
}

cairo_t* measure_context() {
    static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(s);
    return cr;
}

double line_width(cairo_t* cr, const std::string& line, double spacing) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, line.c_str(), &ext);
    size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return ext.x_advance + spacing * (n > 0 ? static_cast<double>(n - 1) : 0);
}
}  // namespace

double TextField::text_width() const {
    cairo_t* cr = measure_context();
    select_font(cr, format);
    double w = 0;
    for (auto& l : lines_of(text_)) w = std::max(w, line_width(cr, l, format.letter_spacing));
    return w;
}

double TextField::text_height() const {
    cairo_t* cr = measure_context();
    select_font(cr, format);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    return fe.height * static_cast<double>(lines_of(text_).size());
}

Rect TextField::content_bounds(const Matrix& m) const {
    double w = auto_size ? text_width() + 2 * kGutter : field_width;
    double h = auto_size ? text_height() + 2 * kGutter : field_height;
    return m.apply(Rect{0, 0, w, h});
}

void TextField::render_content(const RenderState& rs) const {
    cairo_t* cr = rs.cr;
    select_font(cr, format);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    uint32_t c = format.color;
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, rs.alpha);
    double box = auto_size ? text_width() : field_width - 2 * kGutter;
    double y = kGutter + fe.ascent;
    for (auto& l : lines_of(text_)) {
        double w = line_width(cr, l, format.letter_spacing);
        double x = kGutter + (format.align == TextAlign::Center ? (box - w) / 2
                              : format.align == TextAlign::Right ? box - w : 0);
        if (format.letter_spacing == 0) {
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, l.c_str());
        } else {
            size_t i = 0;
            while (i < l.size()) {
                size_t n = 1;
                while (i + n < l.size() && (static_cast<unsigned char>(l[i + n]) & 0xC0) == 0x80) ++n;
                std::string ch = l.substr(i, n);
                cairo_move_to(cr, x, y);
                cairo_show_text(cr, ch.c_str());
                cairo_text_extents_t ext;
                cairo_text_extents(cr, ch.c_str(), &ext);
                x += ext.x_advance + format.letter_spacing;
                i += n;
            }
        }
        y += fe.height;
    }
}

}  // namespace rt
