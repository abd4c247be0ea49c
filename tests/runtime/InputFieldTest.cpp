// The editable single-line field: typing with its filter and limit, keys, pointer
// selection, focus, caret drawing and scrolling, in the headless back-end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Graphics.h"
#include "runtime/InputField.h"
#include "runtime/Key.h"
#include "runtime/Utf8.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

namespace {

struct InputFieldTest : ::testing::Test {
    rt::HeadlessBackend hb{400, 100};
    std::shared_ptr<rt::Container> holder = std::make_shared<rt::Container>();
    std::shared_ptr<rt::InputField> f = std::make_shared<rt::InputField>();

    InputFieldTest() {
        hb.stage().color = 0xFFFFFF;
        holder->x = 20;
        holder->y = 30;
        f->format.font = "DejaVu Sans";
        f->format.size = 20;
        f->format.color = 0x000000;
        f->field_width = 300;
        f->field_height = 30;
        holder->add_child(f);
        hb.stage().add_child(holder);
        hb.runtime().set_focus(f.get());
    }
    // A stage point in the middle of the character at index i.
    rt::Point CharPoint(size_t i) const {
        auto c = f->char_boundaries(i);
        return f->local_to_global({c->x + c->width / 2, c->y + c->height / 2});
    }
};

TEST_F(InputFieldTest, TypingKeepsToTheFilterAndTheLimit) {
    struct Case {
        const char* restrict;  // nullptr: no filter
        int max;
        std::string start;
        std::vector<std::string> typed;
        std::string text;
    };
    const std::vector<Case> cases = {
        {nullptr, 0, "", {"Hello", " ", "мир"}, "Hello мир"},
        {"A-Za-z0-9 @._\\-", 0, "", {"j.doe_1@x-y", "!", "#", "é", "Ж", "+"}, "j.doe_1@x-y"},
        {"A-Za-z0-9 @._\\-",
         0,
         "",
         {"a\tb\nc\x7F"
          "d"},
         "abcd"},  // control characters never go in
        {"0-9", 0, "", {"1a2b3"}, "123"},
        {"\\-a", 0, "", {"-a-b\\"}, "-a-"},          // escaped hyphen, no backslash
        {nullptr, 5, "", {"abc", "defg"}, "abcde"},  // the limit cuts a pasted text
        {nullptr, 3, "", {"жжж", "ж"}, "жжж"},       // counted in code points
        {nullptr, 3, "abc", {"x"}, "abc"},
        {nullptr, 0, "", {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.restrict)
            f->restrict = c.restrict;
        else
            f->restrict.reset();
        f->max_chars = c.max;
        f->set_text(c.start);
        for (const auto& t : c.typed) hb.type_text(t);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->caret_index(), rt::utf8::length(c.text));
    }
}

TEST_F(InputFieldTest, KeysMoveTheCaretSelectAndDelete) {
    using K = rt::Key;
    struct Press {
        int code;
        bool shift = false;
    };
    struct Case {
        std::string start;
        size_t anchor, caret;
        std::vector<Press> keys;
        std::string typed;  // typed after the keys
        std::string text;
        size_t sel_begin, sel_end;
    };
    const std::vector<Case> cases = {
        {"abcd", 4, 4, {{K::Backspace}}, "", "abc", 3, 3},                                     // backspace
        {"abcd", 0, 0, {{K::Backspace}}, "", "abcd", 0, 0},                                    // backspace at the start
        {"abcd", 0, 0, {{K::Delete}}, "", "bcd", 0, 0},                                        // delete
        {"abcd", 4, 4, {{K::Delete}}, "", "abcd", 4, 4},                                       // delete at the end
        {"abcd", 4, 4, {{K::Left}, {K::Left}}, "X", "abXcd", 3, 3},                            // left twice, insert
        {"abcd", 4, 4, {{K::Home}}, "X", "Xabcd", 1, 1},                                       // home
        {"abcd", 0, 0, {{K::End}}, "X", "abcdX", 5, 5},                                        // end
        {"abcd", 0, 0, {{K::Right, true}, {K::Right, true}}, "", "abcd", 0, 2},                // shift+right selects
        {"abcd", 0, 0, {{K::Right, true}, {K::Right, true}, {K::Backspace}}, "", "cd", 0, 0},  // and backspace removes
                                                                                               // it
        {"abcd", 4, 4, {{K::Left, true}, {K::Left, true}}, "XY", "abXY", 4, 4},                // typing replaces it
        {"abcd", 1, 3, {{K::Left}}, "", "abcd", 1, 1},                                  // left collapses to its start
        {"abcd", 1, 3, {{K::Right}}, "", "abcd", 3, 3},                                 // right to its end
        {"abcd", 4, 4, {{K::Home, true}}, "", "abcd", 0, 4},                            // shift+home
        {"abcd", 1, 3, {{K::Delete}}, "", "ad", 1, 1},                                  // delete the selection
        {"abcd", 4, 4, {{K::Left}, {K::Enter}, {K::Escape}, {'A'}}, "", "abcd", 3, 3},  // Enter, Escape, a letter: no
                                                                                        // edit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f->restrict.reset();
        f->max_chars = 0;
        f->set_text(c.start);
        f->set_selection(c.anchor, c.caret);
        for (const Press& k : c.keys) hb.key_down(k.code, 0, k.shift);
        if (!c.typed.empty()) hb.type_text(c.typed);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->selection_begin(), c.sel_begin);
        EXPECT_EQ(f->selection_end(), c.sel_end);
    }
}

TEST_F(InputFieldTest, TypingIntoAFullSelectionKeepsToTheLimit) {
    f->max_chars = 4;
    f->set_text("abcd");
    f->set_selection(1, 3);
    hb.type_text("XYZ");  // two selected characters leave room for two
    EXPECT_EQ(f->text(), "aXYd");
    f->set_selection(0, 4);
    hb.type_text("!");  // no filter: accepted
    EXPECT_EQ(f->text(), "!");
    f->restrict = "a-z";
    f->set_selection(0, 1);
    hb.type_text("!");  // nothing accepted: the selection stays
    EXPECT_EQ(f->text(), "!");
    EXPECT_EQ(f->selection_end(), 1u);
}

TEST_F(InputFieldTest, OnlyTheFocusedFieldEditsAndKeysBubbleOn) {
    auto other = std::make_shared<rt::InputField>();
    holder->add_child(other);
    std::vector<int> up_codes;
    holder->add_listener(rt::EventType::KeyUp, [&](rt::Event& e) { up_codes.push_back(e.key_code); });
    hb.type_text("ab");
    hb.runtime().set_focus(other.get());
    hb.type_text("cd");
    hb.key_down(rt::Key::Backspace);
    hb.key_up(rt::Key::Enter);
    hb.key_up(rt::Key::Escape);
    EXPECT_EQ(f->text(), "ab");
    EXPECT_EQ(other->text(), "c");
    EXPECT_EQ(up_codes, (std::vector<int>{rt::Key::Enter, rt::Key::Escape}));
    EXPECT_FALSE(f->focused());
    EXPECT_TRUE(other->focused());
}

// Escape is the field's own key while a field has the focus and the back key everywhere
// else, whichever back-end feeds it; no other key is changed.
TEST_F(InputFieldTest, EscapeIsTheFieldsOwnKeyElseTheBackKey) {
    auto plain = std::make_shared<rt::Container>();
    holder->add_child(plain);
    std::vector<int> down, up;
    hb.stage().add_listener(rt::EventType::KeyDown, [&](rt::Event& e) { down.push_back(e.key_code); });
    hb.stage().add_listener(rt::EventType::KeyUp, [&](rt::Event& e) { up.push_back(e.key_code); });
    struct Case {
        rt::Node* focus;
        int sent, seen;
    };
    const std::vector<Case> cases = {
        {f.get(), rt::Key::Escape, rt::Key::Escape},  // the input field keeps it
        {nullptr, rt::Key::Escape, rt::Key::Back},    // no focus: the back key
        {plain.get(), rt::Key::Escape, rt::Key::Back},
        {f.get(), rt::Key::Back, rt::Key::Back},  // the device's back key stays what it is
        {nullptr, rt::Key::Enter, rt::Key::Enter},
        {nullptr, rt::Key::Menu, rt::Key::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        down.clear();
        up.clear();
        hb.runtime().set_focus(c.focus);
        hb.key_down(c.sent);
        hb.key_up(c.sent);
        EXPECT_EQ(down, std::vector<int>{c.seen});
        EXPECT_EQ(up, std::vector<int>{c.seen});
    }
    // A field off the display holds no focus: Escape is the back key again.
    hb.runtime().set_focus(f.get());
    holder->remove_child(f);
    down.clear();
    hb.key_down(rt::Key::Escape);
    EXPECT_EQ(down, std::vector<int>{rt::Key::Back});
}

// A held key keeps the code its press was delivered with, its repeats and its release
// included, wherever the focus goes meanwhile; the next press follows the focus again.
TEST_F(InputFieldTest, AHeldKeyComesUpAsTheKeyItWentDownAs) {
    auto plain = std::make_shared<rt::Container>();
    holder->add_child(plain);
    std::vector<int> seen;
    auto record = [&](rt::Event& e) { seen.push_back(e.key_code); };
    hb.stage().add_listener(rt::EventType::KeyDown, record);
    hb.stage().add_listener(rt::EventType::KeyUp, record);
    struct Case {
        rt::Node *down, *up;
        int seen;
    };
    const std::vector<Case> cases = {
        {plain.get(), f.get(), rt::Key::Back},  // down outside the field, up inside it
        {nullptr, f.get(), rt::Key::Back},
        {f.get(), plain.get(), rt::Key::Escape},  // down in the field, up outside it
        {f.get(), nullptr, rt::Key::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        seen.clear();
        hb.runtime().set_focus(c.down);
        hb.key_down(rt::Key::Escape);
        hb.runtime().set_focus(c.up);
        hb.key_down(rt::Key::Escape);  // the platform repeats a held key
        hb.key_up(rt::Key::Escape);
        EXPECT_EQ(seen, std::vector<int>(3, c.seen));
        seen.clear();
        hb.key_down(rt::Key::Escape);
        hb.key_up(rt::Key::Escape);
        EXPECT_EQ(seen, std::vector<int>(2, c.up == f.get() ? rt::Key::Escape : rt::Key::Back)) << "a new press";
    }
}

TEST_F(InputFieldTest, TabAsksToMoveTheFocus) {
    int asked = 0;
    f->add_listener(rt::EventType::KeyFocusChange, [&](rt::Event& e) {
        ++asked;
        EXPECT_EQ(e.target, f.get());
    });
    hb.key_down(rt::Key::Tab);
    hb.key_down(rt::Key::Tab, 0, true);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f->text(), "");
}

TEST_F(InputFieldTest, PressTakesTheFocusAndPlacesTheCaretDragSelects) {
    f->set_text("Quorvane");
    hb.runtime().set_focus(nullptr);
    rt::Point p2 = CharPoint(2);
    // Left half of a character: the caret goes before it; right half: after it.
    auto c2 = f->char_boundaries(2);
    rt::Point left = f->local_to_global({c2->x + 1, c2->y + 5});
    rt::Point right = f->local_to_global({c2->x + c2->width - 1, c2->y + 5});
    EXPECT_EQ(hb.stage().hit_target(p2), f.get());
    hb.pointer_down(left.x, left.y);
    EXPECT_TRUE(f->focused());
    EXPECT_EQ(f->caret_index(), 2u);
    hb.pointer_up(left.x, left.y);
    hb.click(right.x, right.y);
    EXPECT_EQ(f->caret_index(), 3u);
    // Drag from character 1 to past the end, released outside the field.
    rt::Point from = f->local_to_global({f->char_boundaries(1)->x + 1, 10});
    hb.pointer_down(from.x, from.y);
    hb.pointer_move(f->local_to_global({f->char_boundaries(4)->x + 1, 10}).x, from.y);
    EXPECT_EQ(f->selection_begin(), 1u);
    EXPECT_EQ(f->selection_end(), 4u);
    hb.pointer_move(390, 95);
    hb.pointer_up(390, 95);
    EXPECT_EQ(f->selection_begin(), 1u);
    EXPECT_EQ(f->selection_end(), 8u);
    hb.pointer_move(CharPoint(0).x, from.y);  // released: moves change nothing
    EXPECT_EQ(f->selection_end(), 8u);
    hb.type_text("!");
    EXPECT_EQ(f->text(), "Q!");
}

// In kerned and ligated text the caret stops at each character's box, a press on a box's
// left half puts it there, and the last stop is the end of the shaped text.
TEST_F(InputFieldTest, CaretStopsFollowTheShapedText) {
    for (std::string text : {"AVATAR", "office fi", "ТАГО Уфа"}) {
        SCOPED_TRACE(text);
        f->set_text(text);
        size_t n = rt::utf8::length(text);
        double prev = -1;
        for (size_t i = 0; i <= n; ++i) {
            f->set_selection(i, i);
            double want = i < n ? f->char_boundaries(i)->x : 2 + f->text_width();
            EXPECT_NEAR(f->caret_x(), want, 1e-9) << i;
            EXPECT_GT(f->caret_x(), prev) << i;
            prev = f->caret_x();
            if (i == n) break;
            auto b = f->char_boundaries(i);
            rt::Point p = f->local_to_global({b->x + b->width / 4, b->y + 5});
            hb.click(p.x, p.y);
            EXPECT_EQ(f->caret_index(), i);
        }
    }
}

TEST_F(InputFieldTest, ADisabledFieldLetsThePointerThrough) {
    holder->mouse_children = false;
    EXPECT_EQ(hb.stage().hit_target({30, 40}), holder.get());
    holder->mouse_children = true;
    f->mouse_enabled = false;
    EXPECT_NE(hb.stage().hit_target({30, 40}), f.get());
}

TEST_F(InputFieldTest, CaretBlinksWhileFocusedAndMarksTheInsertionPoint) {
    f->format.color = 0x0000FF;
    hb.type_text("AB");
    hb.frame();
    int cx = 20 + static_cast<int>(std::floor(f->caret_x()));
    rt::Rgba caret = hb.pixel(cx, 45);
    qvtest::Save(hb.runtime().frame_surface(), "input_field_caret");
    EXPECT_TRUE(qvtest::Near(caret, {0, 0, 255, 255}, 10));
    // The caret stands right of the text's last ink and inside the line.
    EXPECT_GT(f->caret_x(), f->char_boundaries(1)->x);
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx, 45 - 20), {255, 255, 255, 255}));
    hb.run_for(500);  // hidden for the next half second
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx, 45), {255, 255, 255, 255}));
    hb.run_for(500);
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx, 45), {0, 0, 255, 255}, 10));
    hb.key_down(rt::Key::Left);  // a moved caret shows at once, at its new place
    hb.frame();
    int cx2 = 20 + static_cast<int>(std::floor(f->caret_x()));
    EXPECT_LT(cx2, cx);
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx2, 45), {0, 0, 255, 255}, 10));
    hb.runtime().set_focus(nullptr);  // no caret without the focus
    hb.frame();
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx, 45), {255, 255, 255, 255}));
    EXPECT_TRUE(qvtest::Near(hb.pixel(cx2, 45), {255, 255, 255, 255}, 30));
}

TEST_F(InputFieldTest, SelectionAndBorderAreDrawn) {
    f->border = true;
    f->border_color = 0xFF0000;
    f->set_text("WWWW");
    f->set_selection(1, 3);
    hb.frame();
    qvtest::Save(hb.runtime().frame_surface(), "input_field_selection");
    EXPECT_TRUE(qvtest::Near(hb.pixel(20, 40), {255, 0, 0, 255}));   // the border's left edge
    EXPECT_TRUE(qvtest::Near(hb.pixel(319, 40), {255, 0, 0, 255}));  // and its right edge
    // The selection's background between the first and the third character, not before.
    auto c1 = f->char_boundaries(1), c3 = f->char_boundaries(3);
    int sy = 30 + 3;
    rt::Rgba in = hb.pixel(20 + static_cast<int>(c1->x) + 1, sy);
    rt::Rgba out = hb.pixel(20 + static_cast<int>(c3->x + c3->width) + 3, sy);
    EXPECT_TRUE(qvtest::Near(in, {0xB4, 0xD5, 0xFE, 255}, 8));
    EXPECT_TRUE(qvtest::Near(out, {255, 255, 255, 255}));
}

TEST_F(InputFieldTest, ALongTextScrollsToKeepTheCaretInView) {
    f->field_width = 80;
    hb.type_text("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(f->text_width(), 80);
    double x = f->caret_x();
    EXPECT_GT(x, 2);
    EXPECT_LE(x, 80 - 2 + 1e-9);
    hb.frame();
    int cx = 20 + static_cast<int>(std::floor(x));
    EXPECT_LT(hb.pixel(cx, 45).r, 60);  // the caret is drawn inside the box
    hb.key_down(rt::Key::Home);
    EXPECT_NEAR(f->caret_x(), 2, 1e-9);  // home scrolls back to the start
    // With the text scrolled to its start, a press lands on the character drawn there.
    hb.key_down(rt::Key::End);
    double scroll = f->char_boundaries(25)->x + f->char_boundaries(25)->width - f->caret_x();
    EXPECT_GT(scroll, 0);
    rt::Point p = f->local_to_global({f->char_boundaries(25)->x - scroll + 1, 10});
    hb.click(p.x, p.y);
    EXPECT_EQ(f->caret_index(), 25u);
}

}  // namespace
