// The input field of the toolkit and its interface object: text rules, filter and limit,
// the blank of an empty field, Enter reported to a window, placement at scale, and what
// typing shows on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "engine/RenderFixture.h"
#include "runtime/Key.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

Value InputMake(const Value& d) { return rt::Create<OInput>(d[1]); }

// Records the presses that reach it.
class Recorder : public OWindow {
public:
    using OWindow::OWindow;
    struct Press {
        rt::Event* event;
        rt::Node* object;
    };
    std::vector<Press> presses;
    void OnPress(rt::Event* e, const Value& o) override { presses.push_back({e, o.as_node().get()}); }
};

struct InputTest : qvtest::RenderFixture {
    rt::HeadlessBackend hb{800, 600};
    std::shared_ptr<Recorder> window;

    // The name-entry input: a 200 x 40 frame and a 190 x 30 field at (5, 2), font size 20,
    // hue 45, saturation 0.9, brightness 0.6, at most 11 characters.
    Value InputRow(const std::string& text = "tarn", int max = 11) {
        Value field = Value::list({rt::fn_of(&OInterface::OInputTextFieldMake), 190, 30, font, 20, 1, false,
                                   Value::list({45, 0.9, 0.6}), text, max, 5, 2});
        Value table = Value::list({Tail(Rect(0, 0, 200, 40, 0xDDDDDD)), Tail(field, "iText")});
        return Tail(Value::list({rt::fn_of(&InputMake), table}), nullptr);
    }
    std::shared_ptr<OInput> Build(const std::string& text = "tarn", int max = 11) {
        window = rt::Create<Recorder>(Value::list({InputRow(text, max)}));
        hb.stage().add_child(window);
        auto input = std::dynamic_pointer_cast<OInput>(window->child_at(0));
        hb.runtime().set_focus(input->iText.get());
        return input;
    }
    void TearDown() override {
        if (window) window->Free();
        qvtest::RenderFixture::TearDown();
    }
};

}  // namespace

TEST_F(InputTest, TextIsReadWithoutTheSpacesAtItsEnds) {
    auto input = Build();
    ASSERT_TRUE(input->iText);
    EXPECT_EQ(input->prText(), "tarn");
    struct Case {
        Value write;
        std::string shown, read;
    };
    const std::vector<Case> cases = {
        {"", " ", ""},
        {Value(), " ", ""},
        {" ", " ", ""},
        {"  anna  ", "  anna  ", "anna"},
        {"\tanna\n", "\tanna\n", "\tanna\n"},  // only the space is taken off
        {" \tanna b\n ", " \tanna b\n ", "\tanna b\n"},
        {"anna", "anna", "anna"},
        {"a very long name past the limit", "a very long name past the limit", "a very long name past the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        input->prText(c.write);
        EXPECT_EQ(input->iText->text(), c.shown);
        EXPECT_EQ(input->prText(), c.read);
    }
}

TEST_F(InputTest, TypingKeepsToTheAllowedCharactersAndTheLimit) {
    auto input = Build();
    struct Case {
        std::string start;
        std::vector<std::string> typed;
        std::string shown, read;
    };
    const std::vector<Case> cases = {
        // A cleared field shows one blank, which the first typed character replaces: the
        // whole limit stays for the name.
        {"", {"ABCDEFGHIJK"}, "ABCDEFGHIJK", "ABCDEFGHIJK"},
        {"", {"ABCDE", "FGHIJK", "L"}, "ABCDEFGHIJK", "ABCDEFGHIJK"},
        {"", {"!", "#", "é", "Ж", "+", "\t"}, " ", ""},  // refused: the blank stays
        {"", {"!", "anna"}, "anna", "anna"},
        {"", {"j.doe_1@x-y"}, "j.doe_1@x-y", "j.doe_1@x-y"},
        {"", {" a"}, " a", "a"},
        {"tarn", {"X"}, "tarnX", "tarnX"},
        {"ABCDEFGHIJK", {"L"}, "ABCDEFGHIJK", "ABCDEFGHIJK"},
        {"ABCDEFGHIJ", {"KL"}, "ABCDEFGHIJK", "ABCDEFGHIJK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        input->prText(c.start);
        for (auto& t : c.typed) hb.type_text(t);
        EXPECT_EQ(input->iText->text(), c.shown);
        EXPECT_EQ(input->prText(), c.read);
    }
    // Once the blank was typed away and the text deleted, the field is empty until typed into.
    input->prText("");
    hb.type_text("A");
    hb.key_down(rt::Key::Backspace);
    EXPECT_EQ(input->iText->text(), "");
    hb.type_text("B");
    EXPECT_EQ(input->prText(), "B");
}

TEST_F(InputTest, EnterIsReportedToTheWindowOncePerRelease) {
    auto input = Build();
    hb.type_text("Z");
    hb.key_down(rt::Key::Enter);
    EXPECT_TRUE(window->presses.empty());  // on release, not on press
    hb.key_up(rt::Key::Enter);
    ASSERT_EQ(window->presses.size(), 1u);
    EXPECT_EQ(window->presses[0].event, nullptr);
    EXPECT_EQ(window->presses[0].object, input.get());
    hb.key_down(rt::Key::Enter);
    hb.key_down(rt::Key::Enter);  // a held key repeats its key-down only
    hb.key_up(rt::Key::Enter);
    EXPECT_EQ(window->presses.size(), 2u);
    for (int code : {rt::Key::Escape, rt::Key::Tab, int('A'), rt::Key::Backspace}) hb.key_up(code);
    EXPECT_EQ(window->presses.size(), 2u);
    EXPECT_EQ(input->prText(), "tarnZ");

    // Under a parent that is not a window, Enter reports nothing.
    auto plain = std::make_shared<rt::Container>();
    Value row = InputRow();
    auto other = row[0](row).as<OInput>();
    plain->add_child(other);
    hb.stage().add_child(plain);
    hb.runtime().set_focus(other->iText.get());
    hb.key_up(rt::Key::Enter);
    EXPECT_EQ(window->presses.size(), 2u);
    other->Free();

    // After Free the input listens no more.
    hb.runtime().set_focus(input.get());
    input->Free();
    hb.key_up(rt::Key::Enter);
    EXPECT_EQ(window->presses.size(), 2u);
}

TEST_F(InputTest, FieldPlacesItselfInDevicePixelsWithTheSymbolsFormat) {
    OGlobal::Scale = 2;
    auto input = Build();
    auto& f = *input->iText;
    EXPECT_DOUBLE_EQ(f.field_width, 380);
    EXPECT_DOUBLE_EQ(f.field_height, 60);
    EXPECT_DOUBLE_EQ(f.x, 10);
    EXPECT_DOUBLE_EQ(f.y, 4);
    EXPECT_DOUBLE_EQ(f.format.size, 40);
    EXPECT_DOUBLE_EQ(f.format.letter_spacing, 2);
    EXPECT_EQ(f.format.font, "Bankir-Retro");  // the font symbol's text style
    EXPECT_EQ(f.format.color, ODisplay::HSBToRGB(45, 0.9, 0.6));
    EXPECT_FALSE(f.border);
    EXPECT_FALSE(f.auto_size);
    EXPECT_EQ(f.max_chars, 11);
    EXPECT_TRUE(f.iTextFormat == f.format);
    // The format comes back whenever the focus moves.
    f.format.color = 0xFF00FF;
    f.format.size = 5;
    hb.key_down(rt::Key::Tab);
    EXPECT_TRUE(f.format == f.iTextFormat);
    f.format.color = 0xFF00FF;
    hb.runtime().set_focus(nullptr);
    EXPECT_TRUE(f.format == f.iTextFormat);
}

TEST_F(InputTest, FieldWithoutAFontSymbolTakesTheDefaultFormat) {
    Value d = Value::list({Value(), 100, 20, Value(), 12, 0, true, Value(), Value(), 0, 0, 0});
    auto f = OInterface::OInputTextFieldMake(d).as<OInputTextField>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format.font, rt::TextFormat{}.font);
    EXPECT_DOUBLE_EQ(f->format.size, 12);
    EXPECT_EQ(f->format.color, 0u);
    EXPECT_TRUE(f->border);
    EXPECT_EQ(f->text(), " ");
    EXPECT_EQ(f->max_chars, 0);  // no limit
}

TEST_F(InputTest, PressOnTheFieldFocusesItAndTheInputRollsOver) {
    auto input = Build();
    hb.runtime().set_focus(nullptr);
    hb.frames(3);
    rt::Point p = input->iText->local_to_global({20, 15});
    hb.pointer_move(p.x, p.y);
    hb.pointer_down(p.x, p.y);
    hb.pointer_up(p.x, p.y);
    EXPECT_TRUE(input->iText->focused());
    hb.frames(3);
    EXPECT_DOUBLE_EQ(input->alpha, 0.5);  // the input's own roll-over
    hb.pointer_move(700, 500);
    hb.frames(3);
    EXPECT_DOUBLE_EQ(input->alpha, 1);
}

TEST_F(InputTest, TypedNameAndCaretShowOnScreen) {
    hb.stage().color = 0xFFFFFF;
    auto input = Build("");
    window->Pos(100, 100);
    hb.frame();
    // The empty field shows its caret at the start of the line.
    auto& f = *input->iText;
    rt::Point origin = f.local_to_global({0, 0});
    int caret0 = static_cast<int>(origin.x + std::floor(f.caret_x()));
    int mid_y = static_cast<int>(origin.y + 15);
    uint32_t rgb = ODisplay::HSBToRGB(45, 0.9, 0.6);
    rt::Rgba ink{static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255), 255};
    EXPECT_TRUE(qvtest::Near(hb.pixel(caret0, mid_y), ink, 12));

    for (const char* t : {"K", "a", "i", "!", " ", "3"}) hb.type_text(t);
    hb.frame();
    hb.write_png(qvtest::PicturePath("input_typed_name"));
    EXPECT_EQ(input->prText(), "Kai 3");
    int caret = static_cast<int>(origin.x + std::floor(f.caret_x()));
    EXPECT_GT(caret, caret0 + 30);
    EXPECT_TRUE(qvtest::Near(hb.pixel(caret, mid_y), ink, 12));
    // Text ink in the field's colour lies left of the caret, and none right of it.
    int inked = 0;
    for (int x = static_cast<int>(origin.x) + 1; x < caret - 1; ++x)
        for (int y = static_cast<int>(origin.y); y < static_cast<int>(origin.y + 30); ++y) {
            rt::Rgba p = hb.pixel(x, y);
            if (qvtest::Near(p, ink, 30)) ++inked;
        }
    EXPECT_GT(inked, 40);
    for (int x = caret + 3; x < static_cast<int>(origin.x + 190); ++x)
        EXPECT_TRUE(qvtest::Near(hb.pixel(x, mid_y), {0xDD, 0xDD, 0xDD, 255})) << x;
}
