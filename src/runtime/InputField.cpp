/*
 * Adds editing, a caret, a selection and sideways scrolling to TextField. Key, text and mouse
 * listeners change caret_ and anchor_, which count code points; the selection is the span between
 * them. Edits decode the text, change the code points and store them through TextField::set_text,
 * then moved() restarts the blink and scrolls to the caret, and changed() follows for user edits.
 * Positions come from the layout: drawing subtracts h_scroll_ from them, and index_at() adds it to
 * the pointer's x.
 */
#include "runtime/InputField.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Key.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Utf8.h"

namespace rt {

namespace {

constexpr double kBlinkMs = 500;  // caret shown, then hidden, this long each

void set_source(cairo_t* cr, uint32_t c, double alpha) {
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, alpha);
}

// Whether cp is in a filter of ranges and single characters ("A-Z", "\\-" for a hyphen).
bool in_restrict(const std::string& pattern, char32_t cp) {
    std::vector<char32_t> p = utf8::decode(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t lo = p[i];
        // A backslash makes the next character literal; one at the very end stands for itself.
        if (lo == '\\' && i + 1 < p.size()) lo = p[++i];
        char32_t hi = lo;
        // A hyphen forms a range only with a character after it, so "A-" means "A" or "-". A
        // reversed range such as "Z-A" matches nothing.
        if (i + 2 < p.size() && p[i + 1] == '-') {
            i += 2;
            hi = p[i];
            if (hi == '\\' && i + 1 < p.size()) hi = p[++i];
        }
        if (cp >= lo && cp <= hi) return true;
    }
    return false;
}

}  // namespace

InputField::InputField() {
    auto_size = false;
    word_wrap = false;
    add_listener(EventType::KeyDown, [this](Event& e) { on_key_down(e); });
    add_listener(EventType::TextInput, [this](Event& e) {
        if (e.text) type_text(e.text);
    });
    add_listener(EventType::MouseDown, [this](Event& e) { on_mouse_down(e); });
    add_listener(EventType::FocusIn, [this](Event&) { blink_start_ = Runtime::get().now_exact(); });
}

InputField::~InputField() = default;

size_t InputField::length() const { return layout().chars.size(); }

// For text set by the program: the caret goes to the end, the selection is dropped and changed()
// is not called. The restrict filter and max_chars are applied in type_text().
void InputField::set_text(const std::string& t) {
    TextField::set_text(t);
    caret_ = anchor_ = utf8::length(t);
    moved();
}

// Clamped on each read, so a stored position past the end of the text stays usable: 9 over 4
// characters reads as 4.
size_t InputField::caret_index() const { return std::min(caret_, length()); }
size_t InputField::selection_begin() const { return std::min(std::min(anchor_, caret_), length()); }
size_t InputField::selection_end() const { return std::min(std::max(anchor_, caret_), length()); }

void InputField::set_selection(size_t anchor, size_t caret) {
    size_t n = length();
    anchor_ = std::min(anchor, n);
    caret_ = std::min(caret, n);
    moved();
}

bool InputField::focused() const { return Runtime::get().focus() == this; }

bool InputField::accepts(char32_t cp) const {
    if (cp < 0x20 || cp == 0x7F) return false;  // control characters and line breaks
    // An unset filter accepts the rest, while a set but empty one refuses everything.
    return !restrict || in_restrict(*restrict, cp);
}

void InputField::type_text(const std::string& utf8) {
    std::vector<char32_t> cps = utf8::decode(text());
    size_t b = selection_begin(), e = selection_end();
    std::vector<char32_t> in;
    for (char32_t cp : utf8::decode(utf8))
        if (accepts(cp)) in.push_back(cp);
    if (max_chars > 0) {
        // Characters about to be replaced make room: a limit of 10 with 9 present and 2 selected
        // leaves 10 - (9 - 2) = 3. Text already over the limit gives a negative number, taken as
        // 0. A max_chars of 0 means no limit.
        long room = static_cast<long>(max_chars) - static_cast<long>(cps.size() - (e - b));
        if (room < 0) room = 0;
        if (in.size() > static_cast<size_t>(room)) in.resize(static_cast<size_t>(room));
    }
    if (in.empty()) return;  // nothing accepted: the selection stays
    cps.erase(cps.begin() + static_cast<long>(b), cps.begin() + static_cast<long>(e));
    cps.insert(cps.begin() + static_cast<long>(b), in.begin(), in.end());
    // The base setter is named because this class's own would first send the caret to the end.
    TextField::set_text(utf8::encode(cps));
    caret_ = anchor_ = b + in.size();
    moved();
    changed();
}

// Leaves moved() and changed() to the caller, which must call them after a true result.
bool InputField::delete_selection() {
    size_t b = selection_begin(), e = selection_end();
    if (b == e) return false;
    std::vector<char32_t> cps = utf8::decode(text());
    cps.erase(cps.begin() + static_cast<long>(b), cps.begin() + static_cast<long>(e));
    TextField::set_text(utf8::encode(cps));
    caret_ = anchor_ = b;
    return true;
}

void InputField::on_key_down(Event& e) {
    size_t n = length();
    size_t caret = caret_index();
    bool shift = e.shift_key;
    bool selected = selection_begin() != selection_end();
    // With shift held the anchor stays, so the move extends or shrinks the selection; without it
    // the selection collapses to the caret.
    auto move_to = [&](size_t c) {
        caret_ = c;
        if (!shift) anchor_ = c;
        moved();
    };
    switch (e.key_code) {
        case Key::Left:
            // A plain arrow key first collapses a selection to its edge on that side instead of
            // stepping from the caret.
            if (!shift && selected)
                move_to(selection_begin());
            else
                move_to(caret > 0 ? caret - 1 : 0);
            break;
        case Key::Right:
            if (!shift && selected)
                move_to(selection_end());
            else
                move_to(std::min(caret + 1, n));
            break;
        case Key::Home: move_to(0); break;
        case Key::End: move_to(n); break;
        case Key::Backspace:
        case Key::Delete: {
            bool edited = delete_selection();
            if (!edited) {
                // With the caret at 3, Backspace removes character 2 and Delete removes character
                // 3. At the start or end of the text there may be nothing to remove, and changed()
                // is then not called.
                size_t at = e.key_code == Key::Backspace ? caret - (caret > 0 ? 1 : 0) : caret;
                if ((e.key_code == Key::Backspace && caret > 0) || (e.key_code == Key::Delete && caret < n)) {
                    std::vector<char32_t> cps = utf8::decode(text());
                    cps.erase(cps.begin() + static_cast<long>(at));
                    TextField::set_text(utf8::encode(cps));
                    caret_ = anchor_ = at;
                    edited = true;
                }
            }
            moved();
            if (edited) changed();
            break;
        }
        // Tab changes no text here; it only sends out a focus change event that carries the shift
        // state.
        case Key::Tab: {
            Event f{EventType::KeyFocusChange};
            f.target = this;
            f.current_target = this;
            f.key_code = Key::Tab;
            f.shift_key = shift;
            notify(f);
            break;
        }
        default: break;
    }
}

// ---- pointer

void InputField::on_mouse_down(Event& e) {
    Runtime& r = Runtime::get();
    r.set_focus(this);
    Point local = global_to_local({e.stage_x, e.stage_y});
    size_t at = index_at(local.x);
    caret_ = at;
    // A shift-click keeps the old anchor and so selects up to the clicked place.
    if (!e.shift_key) anchor_ = at;
    moved();
    // Drag selection: the stage sees every move and the release, wherever the pointer goes.
    end_drag();
    Stage* s = stage();
    if (!s) return;
    // Only the caret follows the pointer; the anchor stays where the press put it. Beyond either
    // end of the text, index_at() gives the first or last position.
    drag_.listen(*s, EventType::MouseMove, [this](Event& m) {
        Point p = global_to_local({m.stage_x, m.stage_y});
        caret_ = index_at(p.x);
        moved();
    });
    drag_.listen(*s, EventType::MouseUp, [this](Event&) { end_drag(); });
}

// Also runs at each press, so a drag whose release never arrived does not leave its listeners
// beside the new ones.
void InputField::end_drag() { drag_.cancel(); }

// ---- caret geometry

double InputField::text_x(size_t index) const {
    // The caret's x before the character at `index`, in field coordinates but before scrolling. An
    // index at or past the end gives the right edge of the last character; with no characters the
    // line's offset alone places it.
    const Layout& L = layout();
    double offset = L.lines.empty() ? 0 : L.lines[0].offset;
    if (L.chars.empty()) return kGutter + offset;
    if (index < L.chars.size()) {
        const Char& c = L.chars[index];
        return kGutter + L.lines[static_cast<size_t>(c.line)].offset + c.x;
    }
    const Char& c = L.chars.back();
    return kGutter + L.lines[static_cast<size_t>(c.line)].offset + c.x + c.advance;
}

// Scrolls just far enough to show the caret. With 100 visible, text 250 wide and the caret at 180,
// the scroll goes from 0 to 80; moving the caret to 50 then brings it to 50. The upper limit, here
// 150, closes the gap left when text gets shorter. Readers of h_scroll_ call this first, since the
// layout or field width may have changed since the last move.
void InputField::update_scroll() const {
    double visible = std::max(0.0, field_width - 2 * kGutter);
    double cx = text_x(caret_index()) - kGutter;
    double s = h_scroll_;
    if (cx - s > visible) s = cx - visible;
    if (cx - s < 0) s = cx;
    s = std::min(s, std::max(0.0, layout().width - visible));
    h_scroll_ = std::max(0.0, s);
}

// Restarting the blink keeps the caret visible while the user types or moves it.
void InputField::moved() {
    blink_start_ = Runtime::get().now_exact();
    update_scroll();
}

double InputField::caret_x() const {
    update_scroll();
    return text_x(caret_index()) - h_scroll_;
}

size_t InputField::index_at(double local_x) const {
    update_scroll();
    const Layout& L = layout();
    double x = local_x + h_scroll_;
    for (size_t i = 0; i < L.chars.size(); ++i) {
        double left = text_x(i);
        // The nearer edge wins: for a character 10 wide starting at 20, x = 24 gives the place
        // before it and 26 the place after.
        if (x < left + L.chars[i].advance / 2) return i;
    }
    return L.chars.size();
}

// ---- drawing

bool InputField::caret_shown() const {
    double t = Runtime::get().now_exact() - blink_start_;
    // At 700 ms the caret is hidden; at 1200 ms the remainder is 200, so it shows again.
    return std::fmod(std::max(0.0, t), 2 * kBlinkMs) < kBlinkMs;
}

uint64_t InputField::content_stamp() const {
    update_scroll();
    bool focus = focused();
    size_t b = selection_begin(), e = selection_end();
    // The blink counts only while a caret would be drawn, so a field without focus keeps a steady
    // stamp. Anything new that render_content() draws from must be added here, or its change goes
    // unnoticed.
    return stamp_({TextField::content_stamp(), focus, b, e, caret_index(), focus && b == e && caret_shown(), border,
                   border_color, selection_color});
}

void InputField::render_content(const RenderState& rs) const {
    update_scroll();
    const Layout& L = layout();
    cairo_t* cr = rs.cr;
    // Falls back to the font size when the layout has no line height, so the caret keeps a height.
    double line_h = L.line_height > 0 ? L.line_height : format.size;
    bool focus = focused();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, field_width, field_height);
    cairo_clip(cr);
    size_t b = selection_begin(), e = selection_end();
    // Drawn before the text so that the highlight lies behind it; the clip cuts off whatever is
    // scrolled out of the field.
    if (focus && b != e) {
        double x0 = text_x(b) - h_scroll_, x1 = text_x(e) - h_scroll_;
        cairo_rectangle(cr, x0, kGutter, x1 - x0, line_h);
        set_source(cr, selection_color, rs.alpha);
        cairo_fill(cr);
    }
    TextField::render_content(rs);
    if (focus && b == e && caret_shown()) {
        // A twentieth of the font size but at least 1: size 12 gives 1, size 40 gives 2.
        double w = std::max(1.0, std::round(format.size / 20));
        double x = std::floor(text_x(caret_index()) - h_scroll_);
        cairo_rectangle(cr, x, kGutter, w, line_h);
        set_source(cr, format.color, rs.alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (border) {
        cairo_save(cr);
        // Drawn outside the clip and inset by half a unit, so the 1-wide stroke fills exactly the
        // outermost unit: in a field 100 wide it covers 0 to 1 and 99 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, field_width - 1), std::max(0.0, field_height - 1));
        cairo_set_line_width(cr, 1);
        set_source(cr, border_color, rs.alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace rt
