#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Graphics.h"
#include "runtime/Runtime.h"
#include "runtime/sdl/SdlBackend.h"

// Runs under a virtual X server: a frame composited by the runtime reaches the window.
TEST(SdlBackend, FrameReachesTheWindow) {
    rt::Runtime::get().reset();
    rt::SdlBackend backend;
    ASSERT_TRUE(backend.open({"test", 320, 200, false}));
    rt::Stage& stage = rt::Runtime::get().stage();
    EXPECT_EQ(stage.stage_width(), 320);
    EXPECT_EQ(stage.stage_height(), 200);
    stage.color = 0x000000;
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0x10C020);
    s->graphics.draw_rect(0, 0, 160, 200);
    stage.add_child(s);
    EXPECT_TRUE(backend.poll());
    backend.present_frame();
    rt::Rgba left = backend.read_window_pixel(40, 100);
    rt::Rgba right = backend.read_window_pixel(280, 100);
    EXPECT_EQ(left.r, 0x10);
    EXPECT_EQ(left.g, 0xC0);
    EXPECT_EQ(left.b, 0x20);
    EXPECT_EQ(right.g, 0);

    // An unchanged frame is not presented again; a change is.
    uint64_t before = backend.presented();
    backend.present_frame();
    backend.present_frame();
    EXPECT_EQ(backend.presented(), before);
    s->x = 10;
    backend.present_frame();
    EXPECT_EQ(backend.presented(), before + 1);
    EXPECT_EQ(backend.read_window_pixel(5, 100).g, 0);
    EXPECT_EQ(backend.read_window_pixel(165, 100).g, 0xC0);
    // A small change uploads only its part; the rest of the window stays as it was.
    auto dot = std::make_shared<rt::Shape>();
    dot->graphics.begin_fill(0xE01010);
    dot->graphics.draw_rect(250, 90, 20, 20);
    stage.add_child(dot);
    backend.present_frame();
    EXPECT_FALSE(rt::Runtime::get().frame_damage().full);
    EXPECT_EQ(backend.read_window_pixel(260, 100).r, 0xE0);
    EXPECT_EQ(backend.read_window_pixel(240, 100).r, 0);
    EXPECT_EQ(backend.read_window_pixel(40, 100).g, 0xC0);
    rt::Runtime::get().reset();
}

namespace {

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

}  // namespace

// Hiding or minimising the window is going to the background, showing it again the return;
// while the window is being set up (X shows, hides and shows it as the renderer is made)
// only the state at the first present counts. The window's own start-up events are queued
// ahead of the pushed ones in every case.
TEST(SdlBackend, VisibilityChangesCountAsActivationOnlyFromTheFirstPresent) {
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> before, after;  // around the first present
        int deactivates, activates;
        bool active;
    };
    const Case cases[] = {
        {"set-up flicker", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {}, 0, 0, true},
        {"minimised at the first present", {SDL_WINDOWEVENT_MINIMIZED}, {}, 1, 0, false},
        {"minimised at start, then restored", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}, 1, 1, true},
        {"hidden later", {}, {SDL_WINDOWEVENT_HIDDEN}, 1, 0, false},
        {"minimised and hidden, then shown",
         {},
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         1,
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Runtime& rt = rt::Runtime::get();
        rt.reset();
        int deactivates = 0, activates = 0;
        rt.stage().add_listener(rt::EventType::Deactivate, [&](rt::Event&) { ++deactivates; });
        rt.stage().add_listener(rt::EventType::Activate, [&](rt::Event&) { ++activates; });
        {
            rt::SdlBackend backend;
            ASSERT_TRUE(backend.open({"test", 320, 200, false}));
            for (SDL_WindowEventID id : c.before) PushWindowEvent(id);
            EXPECT_TRUE(backend.poll());
            EXPECT_EQ(deactivates + activates, 0) << "nothing counts before the first present";
            backend.present_frame();
            for (SDL_WindowEventID id : c.after) PushWindowEvent(id);
            EXPECT_TRUE(backend.poll());
            backend.present_frame();
        }
        EXPECT_EQ(deactivates, c.deactivates);
        EXPECT_EQ(activates, c.activates);
        EXPECT_EQ(rt.active(), c.active);
    }
    rt::Runtime::get().reset();
}
