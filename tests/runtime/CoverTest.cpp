// What lies under an opaque bitmap is not drawn, and the frame is the one that drawing
// everything gives.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"
#include "runtime/headless/HeadlessBackend.h"

using namespace rt;

namespace {

std::shared_ptr<Shape> Box(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics.begin_fill(rgb, alpha);
    s->graphics.draw_round_rect(x, y, w, h, 9);
    s->graphics.end_fill();
    return s;
}

// A picture with a different colour at every pixel, so that any resampling shows.
std::shared_ptr<BitmapData> Pattern(int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->set_pixel32(x, y, 0xFF000000u | ((x * 7 & 255) << 16) | ((y * 5 & 255) << 8) | ((x + y) * 3 & 255));
    return b;
}

// The largest channel difference between the last frame and the stage drawn in full.
int DifferenceFromDrawingEverything(HeadlessBackend& hb) {
    cairo_surface_t* frame = hb.runtime().frame_surface();
    int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    cairo_surface_t* all = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(all);
    uint32_t c = hb.stage().color;
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
    cairo_paint(cr);
    hb.stage().render(RenderState{cr, 1.0, hb.runtime().frame_count()});
    cairo_destroy(cr);
    cairo_surface_flush(all);
    const unsigned char *a = cairo_image_surface_get_data(frame), *b = cairo_image_surface_get_data(all);
    int worst = 0;
    for (int i = 0; i < cairo_image_surface_get_stride(frame) * h; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    cairo_surface_destroy(all);
    return worst;
}

}  // namespace

// The play screen's layers: a tile and a book drawn with alpha under a picture in a clip,
// numbers and a text over its edge. The first frame, a pan of the picture and numbers
// moving over its edge are each the frame of drawing everything (the runtime's own check
// compares every such frame too).
TEST(Cover, WhatLiesUnderAnOpaquePictureIsLeftOutAndTheFrameStaysTheSame) {
    HeadlessBackend hb{480, 320};
    hb.runtime().set_check_redraw(true);
    hb.stage().color = 0x203040;
    auto tile = Box(0, 0, 480, 320, 0x806040, 0.8);
    auto book = Box(20, 15, 440, 290, 0xF0E0C0, 0.9);
    auto hidden = Box(120, 100, 40, 30, 0x30C030);  // wholly under the picture
    auto field = std::make_shared<Container>();
    field->x = 60.5;
    field->y = 30.25;
    field->clip_rect = Rect{0, 0, 300, 240};
    auto picture = std::make_shared<Bitmap>(Pattern(600, 500), true);
    picture->scale_x = picture->scale_y = 0.73;
    field->add_child(picture);
    auto plain = std::make_shared<Bitmap>(Pattern(90, 80));  // copied to whole pixels
    plain->x = 300.4;
    plain->y = 180.6;
    auto number = Box(0, 0, 26, 26, 0xC02020, 0.85);
    auto text = std::make_shared<TextField>();
    text->set_text("12 of 40");
    text->x = 330;
    text->y = 40;
    for (auto n : std::initializer_list<NodePtr>{tile, book, hidden, field, plain, number, text})
        hb.stage().add_child(n);
    hb.frame();
    const Cover& cover = hb.runtime().frame_cover();
    EXPECT_GE(cover.hidden, 1u);
    EXPECT_GE(cover.parts.size(), 2u) << "the tile and the book lie partly under it";
    EXPECT_LE(DifferenceFromDrawingEverything(hb), 1);

    int partial = 0;
    for (int i = 0; i < 30; ++i) {
        if (i < 15) {
            picture->x = -3.5 * i;  // a pan: the whole field changes
            picture->y = -2.25 * i;
        }
        number->x = 40 + i * 13.5;
        number->y = 20 + i * 8.25;
        text->x = 330 - i * 3;
        hb.frame();
        partial += !hb.runtime().frame_damage().full;
        ASSERT_LE(DifferenceFromDrawingEverything(hb), 1) << "frame " << i;
    }
    EXPECT_GE(partial, 15);
}

// Only an opaque bitmap that is not turned, at full alpha and without effects, covers
// what lies under it.
TEST(Cover, OnlyOpaqueUnturnedBitmapsAtFullAlphaCover) {
    struct Case {
        const char* name;
        std::function<void(Bitmap&, Container&)> make;
        bool covers;
    };
    const Case cases[] = {
        {"opaque", [](Bitmap&, Container&) {}, true},
        {"at a fraction of a pixel", [](Bitmap& b, Container&) { b.x = 10.3; }, true},
        {"smoothed, at whole pixels (copied)", [](Bitmap& b, Container&) { b.smoothing = true; }, true},
        {"scaled and smoothed",
         [](Bitmap& b, Container&) {
             b.scale_x = b.scale_y = 1.5;
             b.smoothing = true;
         },
         true},
        {"with alpha, every pixel opaque (a decoded picture)",
         [](Bitmap& b, Container&) { b.bitmap_data = std::make_shared<BitmapData>(100, 100, true, 0xFFE0C020u); },
         true},
        {"one pixel not opaque",
         [](Bitmap& b, Container&) {
             b.bitmap_data = std::make_shared<BitmapData>(100, 100, true, 0xFFE0C020u);
             b.bitmap_data->set_pixel32(5, 5, 0x80FFFFFFu);
         },
         false},
        {"alpha below 1", [](Bitmap& b, Container&) { b.alpha = 0.99; }, false},
        {"in a group with alpha", [](Bitmap&, Container& g) { g.alpha = 0.5; }, false},
        {"turned", [](Bitmap& b, Container&) { b.rotation = 10; }, false},
        {"colour-transformed", [](Bitmap& b, Container&) { b.color_transform = ColorTransform::tint(0xFF0000); },
         false},
        {"with a filter", [](Bitmap& b, Container&) { b.filters = {BlurFilter{}}; }, false},
        {"too small", [](Bitmap& b, Container&) { b.scale_x = b.scale_y = 0.6; }, false},  // 60 x 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend hb{200, 160};
        hb.runtime().set_check_redraw(true);
        auto under = Box(30, 30, 20, 20, 0x2080F0);
        auto group = std::make_shared<Container>();
        auto top = std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 100, false, 0xFFE0C020u));
        top->x = top->y = 10;
        group->add_child(top);
        c.make(*top, *group);
        hb.stage().add_child(under);
        hb.stage().add_child(group);
        hb.frame();
        EXPECT_EQ(hb.runtime().frame_cover().hidden, c.covers ? 1u : 0u);
        EXPECT_LE(DifferenceFromDrawingEverything(hb), 1);
    }
}
