// Pre-rendered bitmaps: OBM.Make and OBitmap placement.
#include <gtest/gtest.h>

#include <vector>

#include "ENGINE/DISPLAY/OBM.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "engine/RenderFixture.h"
#include "runtime/Graphics.h"

using rt::Value;

namespace {

struct Obm : qvtest::RenderFixture {};

Value rect_desc(double w, double h) { return Value::list({rt::fn_of(&ODisplay::SpriteRect), w, h}); }
// A black filled rectangle from the origin, as an instance.
rt::NodePtr black_rect(double w, double h) { return ODisplay::SpriteRect(rect_desc(w, h)).as_node(); }

Value make_desc(const Value& sprite, double scale, double x, double y, double border) {
    return Value::list({rt::fn_of(&OBM::Make), sprite, scale, x, y, border});
}

TEST_F(Obm, WorkedExamples) {
    OGlobal::Scale = 1.5;
    struct Case {
        double scale, border;
        int bw, bh;
        double iw, ih, ix, iy, dw, dh;
    };
    const Case cases[] = {
        {1, 2, 38, 23, 30, 15, -3, -3, 20, 10},
        {2, 0, 64, 34, 60, 30, -1, -1, 40, 20},
        {1, 0, 34, 19, 30, 15, -1, -1, 20, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale * 10 + c.border);
        auto obm = OBM::Make(make_desc(rect_desc(20, 10), c.scale, 10, 20, c.border)).as<OBM>();
        ASSERT_TRUE(obm);
        EXPECT_EQ(obm->iBM->width(), c.bw);
        EXPECT_EQ(obm->iBM->height(), c.bh);
        EXPECT_DOUBLE_EQ(obm->iWidth, c.iw);
        EXPECT_DOUBLE_EQ(obm->iHeight, c.ih);
        EXPECT_DOUBLE_EQ(obm->iX, c.ix);
        EXPECT_DOUBLE_EQ(obm->iY, c.iy);
        // The rectangle lies 1 + border pixels in and is exactly the content's size.
        int in = static_cast<int>(1 + c.border);
        EXPECT_EQ(obm->iBM->pixel(in, in).a, 255);
        EXPECT_EQ(obm->iBM->pixel(in - 1, in).a, 0);
        EXPECT_EQ(obm->iBM->pixel(in + static_cast<int>(c.iw) - 1, in).a, 255);
        EXPECT_EQ(obm->iBM->pixel(in + static_cast<int>(c.iw), in).a, 0);
        EXPECT_EQ(obm->iBM->pixel(in, in).r, 0);  // black
        OBitmap b(obm, 10, 20);
        EXPECT_DOUBLE_EQ(b.x, 15 + c.ix);
        EXPECT_DOUBLE_EQ(b.y, 30 + c.iy);
        EXPECT_DOUBLE_EQ(b.prWidth(), c.dw);
        EXPECT_DOUBLE_EQ(b.prHeight(), c.dh);
    }
    OBitmap at(OBM::Make(make_desc(rect_desc(20, 10), 1, 10, 20, 2)).as<OBM>(), 10, 20);
    EXPECT_DOUBLE_EQ(at.x, 12);
    EXPECT_DOUBLE_EQ(at.y, 27);
}

TEST_F(Obm, ContentOffsetsAndEmptyContent) {
    OGlobal::Scale = 1.5;
    // A sprite whose factory put it at (4, 2) design units: its position scales by Scale only.
    auto shifted = black_rect(10, 10);
    shifted->x = 4;
    shifted->y = 2;
    auto obm = OBM::Make(make_desc(Value::list({rt::fn_of(&ODisplay::SpriteLib), shifted}), 2, 0, 0, 0)).as<OBM>();
    EXPECT_DOUBLE_EQ(obm->iX, 6 - 1);  // 4 x 1.5, not 4 x 3
    EXPECT_DOUBLE_EQ(obm->iY, 3 - 1);
    EXPECT_DOUBLE_EQ(obm->iWidth, 30);

    // A content of zero size: 4 + 2 x border on each side.
    auto empty = OBM::Make(make_desc(rect_desc(0, 0), 1, 3, 3, 1)).as<OBM>();
    EXPECT_EQ(empty->iBM->width(), 6);
    EXPECT_EQ(empty->iBM->height(), 6);
    EXPECT_DOUBLE_EQ(empty->iWidth, 0);

    // Clone copies the pixels.
    auto copy = obm->Clone();
    EXPECT_NE(copy->iBM.get(), obm->iBM.get());
    copy->iBM->fill_rect({0, 0, 100, 100}, 0xFFFF0000);
    EXPECT_EQ(obm->iBM->pixel(0, 0).a, 0);
    EXPECT_DOUBLE_EQ(copy->iX, obm->iX);
}

// The flat widgets render one tinted sprite once per colour variant.
TEST_F(Obm, OneInstanceRenderedAgainAndLeftWhereItWas) {
    OGlobal::Scale = 1;
    auto shape = black_rect(12, 6);
    std::vector<std::shared_ptr<OBitmap>> variants;
    for (int i = 0; i < 3; ++i) variants.push_back(OBitmap::MakeTmp(shape, 1, 2, 3));
    EXPECT_EQ(shape->parent(), nullptr);  // no render container keeps it
    for (auto& v : variants) {
        ASSERT_TRUE(v->bitmap_data);
        EXPECT_EQ(v->bitmap_data->width(), variants[0]->bitmap_data->width());
        EXPECT_EQ(v->bitmap_data->get_pixel32(5, 3), 0xFF000000u);
    }

    // A sprite that sits in a tree goes back to its parent, at its index.
    auto parent = std::make_shared<rt::Container>();
    parent->add_child(std::make_shared<rt::Shape>());
    auto placed = black_rect(4, 4);
    parent->add_child(placed);
    parent->add_child(std::make_shared<rt::Shape>());
    for (int i = 0; i < 2; ++i) {
        auto obm = OBM::Make(make_desc(Value::list({rt::fn_of(&ODisplay::SpriteLib), placed}), 1, 0, 0, 0)).as<OBM>();
        ASSERT_TRUE(obm);
        EXPECT_DOUBLE_EQ(obm->iWidth, 4);
        EXPECT_EQ(placed->parent(), parent.get());
        EXPECT_EQ(parent->child_index(placed.get()), 1);
        EXPECT_EQ(parent->num_children(), 3u);
    }
    parent->add_child_at(placed, 0);
    EXPECT_EQ(parent->child_index(placed.get()), 0);
}

TEST_F(Obm, BitmapWithoutRecordCopyFromAndMakeTmp) {
    OGlobal::Scale = 2;
    OBitmap none(nullptr, 5, 7);
    EXPECT_DOUBLE_EQ(none.x, 10);
    EXPECT_DOUBLE_EQ(none.y, 14);
    EXPECT_DOUBLE_EQ(none.prWidth(), 0);
    EXPECT_FALSE(none.bitmap_data);

    auto shape = black_rect(8, 4);
    auto tmp = OBitmap::MakeTmp(shape, 1, 3, 4);
    EXPECT_DOUBLE_EQ(tmp->prX(), 3);
    EXPECT_DOUBLE_EQ(tmp->prWidth(), 8);
    EXPECT_DOUBLE_EQ(tmp->x, 6 - 1);  // the bitmap lies where the shape would be drawn
    EXPECT_DOUBLE_EQ(tmp->y, 8 - 1);
    EXPECT_DOUBLE_EQ(shape->scale_x, 2);  // the instance was consumed by the render

    auto font_tmp = OBitmap::MakeTmp(font);  // a class: a new instance
    EXPECT_GT(font_tmp->prWidth(), 0);

    OBitmap copy;
    copy.CopyFrom(*tmp);
    EXPECT_EQ(copy.bitmap_data.get(), tmp->bitmap_data.get());
    EXPECT_DOUBLE_EQ(copy.x, tmp->x);
    copy.Pos(50, 50);
    EXPECT_DOUBLE_EQ(tmp->prX(), 3);
    EXPECT_DOUBLE_EQ(copy.x, 100 - 1);
    copy.Move(1, 2);
    EXPECT_DOUBLE_EQ(copy.prY(), 52);
    copy.prX(10);
    EXPECT_DOUBLE_EQ(copy.x, 20 - 1);
    copy.prVisible(false);
    EXPECT_FALSE(copy.visible());
    copy.prOBM(nullptr);
    EXPECT_DOUBLE_EQ(copy.x, 20);
}

}  // namespace
