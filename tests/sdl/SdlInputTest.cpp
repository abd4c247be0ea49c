// Under a virtual X server: a name typed through SDL's keyboard events lands in the
// toolkit's input field and shows in the program's window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Key.h"
#include "runtime/Library.h"
#include "runtime/Runtime.h"
#include "runtime/sdl/SdlBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using rt::Value;
using testing_support::Rect;
using testing_support::Tail;

namespace {

Value InputMake(const Value& d) { return rt::Create<OInput>(d[1]); }

class Recorder : public OWindow {
public:
    using OWindow::OWindow;
    std::vector<rt::Node*> presses;
    void OnPress(rt::Event* e, const Value& o) override {
        if (!e) presses.push_back(o.as_node().get());
    }
};

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

}  // namespace

using SdlInput = testing_support::FreshState;

TEST_F(SdlInput, ANameIsTypedIntoAnInputFieldInTheWindow) {
    rt::Library::get().set_root(std::string(QV_SOURCE_DIR) + "/assets");
    {
        rt::SdlBackend backend;
        ASSERT_TRUE(backend.open({"test", 400, 200, false}));
        rt::Stage& stage = rt::Runtime::get().stage();
        stage.color = 0xFFFFFF;

        // The name-entry input: a frame and an 11-character field at (5, 2), drawn in red.
        Value field = Value::list({rt::fn_of(&OInterface::OInputTextFieldMake), 190, 30,
                                   rt::Library::get().symbol("library", "OFont"), 20, 1, false, Value::list({0, 1, 1}),
                                   "", 11, 5, 2});
        Value table = Value::list({Tail(Rect(0, 0, 200, 40, 0xEEEEEE)), Tail(field, "iText")});
        auto window = rt::Create<Recorder>(Value::list({Tail(Value::list({rt::fn_of(&InputMake), table}))}));
        window->Pos(50, 50);
        stage.add_child(window);
        auto input = std::dynamic_pointer_cast<OInput>(window->child_at(0));
        ASSERT_TRUE(input);
        rt::Runtime::get().set_focus(input->iText.get());
        int escapes = 0;
        window->add_listener(rt::EventType::KeyDown, [&](rt::Event& e) { escapes += e.key_code == rt::Key::Escape; });

        PushText("An");
        PushText("n!");  // "!" is not allowed
        PushText("x");
        PushKey(SDLK_BACKSPACE, true);
        PushKey(SDLK_BACKSPACE, false);
        PushKey(SDLK_LEFT, true);
        PushKey(SDLK_LEFT, false);
        PushKey(SDLK_LEFT, true, KMOD_LSHIFT);  // selects the first "n"
        PushText("n");
        PushKey(SDLK_END, true);
        PushText("a");
        PushKey(SDLK_ESCAPE, true);  // the field's own Escape, not the back key
        PushKey(SDLK_ESCAPE, false);
        PushKey(SDLK_RETURN, true);
        PushKey(SDLK_RETURN, false);
        EXPECT_TRUE(backend.poll());
        backend.present_frame();

        EXPECT_EQ(input->prText(), "Anna");
        EXPECT_EQ(escapes, 1);
        ASSERT_EQ(window->presses.size(), 1u);
        EXPECT_EQ(window->presses[0], input.get());

        // The window shows the typed text in red ink and the caret after it.
        auto& f = *input->iText;
        rt::Point o = f.local_to_global({0, 0});
        int row = static_cast<int>(o.y + f.baseline() - 5);
        int red = 0;
        for (int x = static_cast<int>(o.x); x < static_cast<int>(o.x + f.caret_x()) - 1; ++x) {
            rt::Rgba p = backend.read_window_pixel(x, row);
            red += p.r > 200 && p.g < 90 && p.b < 90;
        }
        EXPECT_GT(red, 6);
        rt::Rgba caret = backend.read_window_pixel(static_cast<int>(o.x + f.caret_x()), static_cast<int>(o.y + 12));
        EXPECT_GT(caret.r, 200);
        EXPECT_LT(caret.g, 60);
        rt::Rgba after = backend.read_window_pixel(static_cast<int>(o.x + f.caret_x()) + 20, row);
        EXPECT_EQ(after.r, 0xEE);  // the frame, nothing typed there

        // Without an input field in focus Escape is the back key again.
        rt::Runtime::get().set_focus(nullptr);
        int back = 0;
        stage.add_listener(rt::EventType::KeyDown, [&](rt::Event& e) { back += e.key_code == rt::Key::Back; });
        PushKey(SDLK_ESCAPE, true);
        backend.poll();
        EXPECT_EQ(back, 1);
        window->Free();
    }
}
