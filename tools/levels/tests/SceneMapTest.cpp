// The scene map reads back only ids of objects that were marked, also where a clip's soft edge
// blends two ids' colours (the ids past 255 use both bytes of the colour).
#include <cairo.h>
#include <gtest/gtest.h>

#include "../Gen.h"

namespace {

TEST(LevelSceneMap, ASoftClipEdgeReadsAsNoIdBeyondTheMarkedOnes) {
    constexpr int kPixels = 240;  // 0.4 pixels a unit: the clip edges fall between pixels
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPixels, kPixels);
    cairo_t* cr = cairo_create(picture);
    cairo_scale(cr, kPixels / gen::kSide, kPixels / gen::kSide);
    gen::SceneMap map(kPixels);
    gen::set_scene_map(&map);
    for (int i = 0; i < 300; ++i) {  // ids up to 300: past 255 the high byte counts
        gen::rect(cr, (i % 20) * 30, (i / 20) * 40, 30, 40);
        gen::mark(cr, gen::Kind::Stone);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 40; ++i) {  // objects cut by soft-edged clips over the others
        cairo_save(cr);
        gen::circle(cr, 15.3 + (i % 8) * 74.7, 20.7 + (i / 8) * 117.1, 33.3);
        cairo_clip(cr);
        gen::rect(cr, 0, 0, gen::kSide, gen::kSide);
        gen::mark(cr, gen::Kind::Planet);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    gen::set_scene_map(nullptr);
    map.finish();
    ASSERT_EQ(map.count(), 341u);
    int marked = 0;
    for (int y = 0; y < kPixels; ++y)
        for (int x = 0; x < kPixels; ++x) {
            int id = map.id_at(x, y);
            ASSERT_LT(static_cast<size_t>(id), map.count()) << "at " << x << ", " << y;
            marked += id > 300;
        }
    EXPECT_GT(marked, kPixels * kPixels / 4);  // the clipped objects are on the map
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

}  // namespace
