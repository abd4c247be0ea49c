#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Graphics.h"
#include "runtime/PixelCopy.h"
#include "runtime/Runtime.h"
#include "runtime/sdl/SdlBackend.h"

namespace {

void PushWindowEvent(const rt::SdlBackend& backend, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(backend.window());
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

// Runs a test body once for each way of presenting frames, forced through QV_PRESENT.
struct Presentations {
    static constexpr const char* kNames[] = {"renderer", "surface"};
};

class PresentAs {
public:
    explicit PresentAs(const char* mode) { setenv("QV_PRESENT", mode, 1); }
    ~PresentAs() { unsetenv("QV_PRESENT"); }
};

rt::SdlBackend::Presentation Expected(const std::string& mode) {
    return mode == "surface" ? rt::SdlBackend::Presentation::Surface : rt::SdlBackend::Presentation::Renderer;
}

}  // namespace

// Runs under a virtual X server: a frame composited by the runtime reaches the window, on
// either way of presenting it.
TEST(SdlBackend, FrameReachesTheWindow) {
    for (const char* mode : Presentations::kNames) {
        SCOPED_TRACE(mode);
        PresentAs forced(mode);
        rt::Runtime::get().reset();
        rt::SdlBackend backend;
        ASSERT_TRUE(backend.open({"test", 320, 200, false}));
        EXPECT_EQ(backend.presentation(), Expected(mode));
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

        // An unchanged frame is not presented again (once the shape, holding still, is
        // drawn from a copy of its pixels); a change is.
        for (uint64_t i = 0; i < rt::PixelCopy::kSettleFrames; ++i) backend.present_frame();
        uint64_t before = backend.presented();
        backend.present_frame();
        backend.present_frame();
        EXPECT_EQ(backend.presented(), before);
        s->x = 10;
        backend.present_frame();
        EXPECT_EQ(backend.presented(), before + 1);
        EXPECT_EQ(backend.read_window_pixel(5, 100).g, 0);
        EXPECT_EQ(backend.read_window_pixel(165, 100).g, 0xC0);
        // A small change sends only its part; the rest of the window stays as it was.
        auto dot = std::make_shared<rt::Shape>();
        dot->graphics.begin_fill(0xE01010);
        dot->graphics.draw_rect(250, 90, 20, 20);
        stage.add_child(dot);
        backend.present_frame();
        EXPECT_FALSE(rt::Runtime::get().frame_damage().full);
        EXPECT_EQ(backend.read_window_pixel(260, 100).r, 0xE0);
        EXPECT_EQ(backend.read_window_pixel(240, 100).r, 0);
        EXPECT_EQ(backend.read_window_pixel(40, 100).g, 0xC0);
    }
    rt::Runtime::get().reset();
}

// Without a GPU (the virtual X server's OpenGL is drawn on the processor) the machine's own
// choice is the window surface; the names that mean the processor are told apart.
TEST(SdlBackend, PresentationFollowsWhatTheRendererDrawsOn) {
    struct Case {
        const char *name, *gl;
        bool cpu;
    };
    const Case cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", "softpipe", true},
        {"opengles2", "Software Rasterizer", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengles2", "Mali-G52", false},
        {"direct3d11", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::SdlBackend::renders_on_cpu(c.name, c.gl), c.cpu) << c.name << " " << c.gl;

    rt::Runtime::get().reset();
    {
        PresentAs unknown("texture");  // not a way: the machine chooses
        rt::SdlBackend backend;
        ASSERT_TRUE(backend.open({"test", 320, 200, false}));
        EXPECT_EQ(backend.presentation(), rt::SdlBackend::Presentation::Surface);
    }
    rt::Runtime::get().reset();
}

// The stage keeps the size the window opened with; a window of another size shows it
// scaled uniformly to fit, centred on walnut bars, and a click where a button shows lands
// on the button.
TEST(SdlBackend, TheStageIsShownWholeInAWindowOfAnySize) {
    struct Case {
        const char* name;
        int w, h;                // the window
        int bar_x, bar_y;        // a pixel of a bar, or -1
        int button_x, button_y;  // where the button's centre shows
    };
    const Case cases[] = {
        {"its own size", 320, 200, -1, -1, 230, 140}, {"bigger", 640, 400, -1, -1, 460, 280},
        {"smaller", 200, 150, 100, 5, 144, 99},       {"another shape", 320, 320, 160, 30, 230, 200},
        {"wide", 800, 200, 100, 100, 470, 140},
    };
    for (const char* mode : Presentations::kNames) {
        PresentAs forced(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + ", " + c.name);
            rt::Runtime& rt = rt::Runtime::get();
            rt.reset();
            rt::SdlBackend backend;
            ASSERT_TRUE(backend.open({"test", 320, 200, false}));
            rt::Stage& stage = rt.stage();
            stage.color = 0x2050A0;
            // A 60 x 40 red button at (200, 120).
            auto button = std::make_shared<rt::Container>();
            auto face = std::make_shared<rt::Shape>();
            face->graphics.begin_fill(0xE01010);
            face->graphics.draw_rect(0, 0, 60, 40);
            button->add_child(face);
            button->x = 200;
            button->y = 120;
            stage.add_child(button);
            int clicks = 0;
            rt::Point at;
            button->add_listener(rt::EventType::Click, [&](rt::Event& e) {
                ++clicks;
                at = {e.stage_x, e.stage_y};
            });

            SDL_SetWindowSize(backend.window(), c.w, c.h);
            // SDL reports the new size at once; the back-end refits when the server's
            // answer arrives, which a busy machine can delay.
            const rt::Fit want = rt::Fit::of(320, 200, c.w, c.h);
            auto fitted = [&] {
                const rt::Fit& f = backend.fit();
                return f.x == want.x && f.y == want.y && f.w == want.w && f.h == want.h;
            };
            for (int i = 0; i < 500 && !fitted(); ++i) {
                backend.poll();
                SDL_Delay(10);
            }
            backend.poll();
            backend.present_frame();
            EXPECT_EQ(stage.stage_width(), 320);
            EXPECT_EQ(stage.stage_height(), 200);
            // SDL takes the new size at once; the X server's window, and the GL drawable
            // with it, can follow some presents later on a busy machine.
            auto bar_shown = [&] {
                rt::Rgba bar = backend.read_window_pixel(c.bar_x, c.bar_y);
                return (bar.r << 16) | (bar.g << 8) | bar.b;
            };
            auto settled = [&] {
                rt::Rgba b = backend.read_window_pixel(c.button_x, c.button_y);
                return b.r == 0xE0 && b.g == 0x10 &&
                       (c.bar_x < 0 || bar_shown() == static_cast<int>(rt::SdlBackend::kBarColor));
            };
            for (int i = 0; i < 500 && !settled(); ++i) {
                if (SDL_Renderer* r = SDL_GetRenderer(backend.window())) SDL_RenderPresent(r);
                SDL_Delay(10);
                backend.poll();
            }
            rt::Rgba shown = backend.read_window_pixel(c.button_x, c.button_y);
            EXPECT_EQ(shown.r, 0xE0);
            EXPECT_EQ(shown.g, 0x10);
            if (c.bar_x >= 0) {
                EXPECT_EQ(bar_shown(), static_cast<int>(rt::SdlBackend::kBarColor));
            }

            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = c.button_x;
            e.button.y = c.button_y;
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            SDL_PushEvent(&e);
            backend.poll();
            EXPECT_EQ(clicks, 1);
            EXPECT_NEAR(at.x, 230, 2);
            EXPECT_NEAR(at.y, 140, 2);

            // A change shows in place, scaled like the rest, and the bars stay.
            face->graphics.clear();
            face->graphics.begin_fill(0x10C020);
            face->graphics.draw_rect(0, 0, 60, 40);
            uint64_t before = backend.presented();
            backend.present_frame();
            EXPECT_FALSE(rt.frame_damage().full);
            EXPECT_EQ(backend.presented(), before + 1);
            EXPECT_EQ(backend.read_window_pixel(c.button_x, c.button_y).g, 0xC0);
            if (c.bar_x >= 0) {
                EXPECT_EQ(backend.read_window_pixel(c.bar_x, c.bar_y).r, 0x2B);
            }
            backend.present_frame();
            EXPECT_EQ(backend.presented(), before + 1);
            if (backend.presentation() == rt::SdlBackend::Presentation::Surface) {
                // What the change sent equals the whole frame sent again (an exposure).
                auto around = [&] {
                    std::vector<uint32_t> px;
                    for (int y = c.button_y - 40; y < c.button_y + 40; ++y)
                        for (int x = c.button_x - 60; x < c.button_x + 60; ++x) {
                            rt::Rgba p = backend.read_window_pixel(x, y);
                            px.push_back(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
                        }
                    return px;
                };
                std::vector<uint32_t> partial = around();
                PushWindowEvent(backend, SDL_WINDOWEVENT_EXPOSED);
                backend.poll();
                backend.present_frame();
                EXPECT_EQ(backend.presented(), before + 2);
                EXPECT_EQ(around(), partial);
            }
        }
    }
    rt::Runtime::get().reset();
}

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
            for (SDL_WindowEventID id : c.before) PushWindowEvent(backend, id);
            EXPECT_TRUE(backend.poll());
            EXPECT_EQ(deactivates + activates, 0) << "nothing counts before the first present";
            backend.present_frame();
            for (SDL_WindowEventID id : c.after) PushWindowEvent(backend, id);
            EXPECT_TRUE(backend.poll());
            backend.present_frame();
        }
        EXPECT_EQ(deactivates, c.deactivates);
        EXPECT_EQ(activates, c.activates);
        EXPECT_EQ(rt.active(), c.active);
    }
    rt::Runtime::get().reset();
}

// The loop sleeps until the next frame's time: input that comes meanwhile (or was queued
// before) is handled, in order, at the next frame, and the frames keep their rate.
TEST(SdlBackend, InputThatComesWhileWaitingReachesTheNextFrameInOrder) {
    rt::Runtime& rt = rt::Runtime::get();
    rt.reset();
    std::string got;
    std::vector<int> late;  // frames begun between an input's coming and its handling
    std::atomic<int> frames{0};
    std::vector<int> pushed_at;
    std::mutex m;
    rt.stage().add_listener(rt::EventType::TextInput, [&](rt::Event& e) {
        std::lock_guard<std::mutex> lock(m);
        late.push_back(frames - pushed_at[got.size()]);
        got += e.text;
    });
    auto push = [&](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        {
            std::lock_guard<std::mutex> lock(m);
            pushed_at.push_back(frames);
        }
        SDL_PushEvent(&e);
    };
    std::thread sender;
    Uint64 start = 0, end = 0;
    {
        rt::SdlBackend backend;
        ASSERT_TRUE(backend.open({"test", 320, 200, false}));
        backend.on_frame = [&] {
            int f = ++frames;
            if (f == 1) start = SDL_GetTicks64();
            if (f == 5) {
                push("0");
                // During the wait after this frame and the ones after it.
                sender = std::thread([&] {
                    for (const char* t : {"a", "b", "c", "d"}) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(7));
                        push(t);
                    }
                });
            }
            if (f == 31) {
                end = SDL_GetTicks64();
                rt.request_exit();
            }
        };
        std::clock_t cpu = std::clock();
        backend.run();
        double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
        sender.join();
        EXPECT_LT(cpu_ms, 0.5 * static_cast<double>(end - start)) << "the loop sleeps between frames";
    }
    EXPECT_EQ(got, "0abcd");
    for (size_t i = 0; i < late.size(); ++i) EXPECT_EQ(late[i], 0) << "input " << i;
    // 30 periods of 1/60 s; a loaded machine may stretch them, never shorten them.
    EXPECT_GE(end - start, 480u);
    EXPECT_LT(end - start, 900u);
    rt.reset();
}
