#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "runtime/SubscriptionGroup.h"
#include "runtime/Text.h"

namespace rt {

// A single-line editable text field: a caret, a selection made with the pointer or with
// Shift and the arrow keys, a character filter and a length limit. It edits on the
// text-input and key-down events that reach it, that is while it holds the keyboard focus
// (Runtime::set_focus; a press on the field takes the focus too). The filter and the limit
// apply to typing only; set_text shows any text.
//
// Keys (rt::Key): Backspace, Delete, Left and Right, Home, End; with Shift the caret moves
// and the selection's other end stays. Tab sends a KeyFocusChange event to the field. Every
// key event still bubbles on to the field's parents (Enter, Escape and the rest are theirs
// to handle); while a field holds the focus, Escape arrives as Escape, not as the back key.
class InputField : public TextField {
public:
    InputField();
    ~InputField() override;

    // At most this many code points can be typed; 0: no limit.
    int max_chars = 0;
    // The characters that typing accepts, as ranges and single characters ("A-Za-z0-9 @._\\-":
    // a backslash takes the next character as it stands); none: every printable character.
    std::optional<std::string> restrict;
    bool border = false;
    uint32_t border_color = 0x000000;
    uint32_t selection_color = 0xB4D5FE;

    // Sets the text and puts the caret at its end.
    void set_text(const std::string& t);

    // Caret and selection, as code-point indices (clamped to the text).
    size_t caret_index() const;
    size_t selection_begin() const;
    size_t selection_end() const;
    // Selects [anchor, caret) in either order; the caret goes to `caret`.
    void set_selection(size_t anchor, size_t caret);
    bool focused() const;

    // Whether typing accepts the character (filter only, not the limit).
    bool accepts(char32_t cp) const;
    // Typing: replaces the selection by the accepted characters of the text, as many as the
    // limit leaves room for.
    virtual void type_text(const std::string& utf8);
    // The caret index nearest to a point of the field (its own coordinates).
    size_t index_at(double local_x) const;
    // The caret's x in the field's coordinates, as drawn (scroll included).
    double caret_x() const;

    bool is_interactive() const override { return true; }
    uint64_t content_stamp() const override;

protected:
    void render_content(const RenderState& rs) const override;
    virtual void on_key_down(Event& e);
    // After every edit made by typing or a key.
    virtual void changed() {}
    // Removes the selected text; false when nothing was selected.
    bool delete_selection();

private:
    void on_mouse_down(Event& e);
    void end_drag();
    void moved();                       // the caret moved: restart its blink, keep it in view
    double text_x(size_t index) const;  // unscrolled x of a caret position
    void update_scroll() const;
    size_t length() const;

    bool caret_shown() const;

    size_t anchor_ = 0, caret_ = 0;
    double blink_start_ = 0;
    SubscriptionGroup drag_;  // the stage's moves and release while a press selects
    StampOf<std::tuple<uint64_t, bool, size_t, size_t, size_t, bool, bool, uint32_t, uint32_t>> stamp_;
};

}  // namespace rt
