#include <gtest/gtest.h>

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
    rt::Runtime::get().reset();
}
