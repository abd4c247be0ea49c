/*
 * Checks how a background tiles the stage, which bitmap its index picks, and how a dialog fades in
 * above it. The fixture launches an application on a headless 1280 x 720 stage for each test and
 * takes it down afterwards. Tests hand bitmaps to InitBackground and read the result back through
 * iBackground. Time moves when a test calls hb.frame(), so the fade can be checked frame by frame.
 */
#include <gtest/gtest.h>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "runtime/Bitmap.h"
#include "runtime/Text.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

// A w x h tile: a light square with a darker border, so tiles can be told apart.
std::shared_ptr<rt::BitmapData> Tile(int w, int h) {
    auto bm = std::make_shared<rt::BitmapData>(w, h, false, 0xFF6C8EBF);
    // Leaves a border 2 pixels wide: a 100 x 100 tile gets a 96 x 96 light middle. Tiles must be
    // larger than 4 pixels each way to have one.
    bm->fill_rect({2, 2, double(w - 4), double(h - 4)}, 0xFFDAE8FC);
    return bm;
}

struct BackgroundTest : testing_support::FreshState {
    rt::HeadlessBackend hb{1280, 720};
    std::shared_ptr<OApplication> app;
    BackgroundTest() { app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2"); }
    ~BackgroundTest() override {
        app->Free();
        hb.stage().remove_child(app);
    }
    // Null when iBackground is empty or of another type, so callers check it before use.
    std::shared_ptr<OBackground> Background() { return std::dynamic_pointer_cast<OBackground>(app->iBackground); }
};

}  // namespace

TEST_F(BackgroundTest, TilesCoverTheStageFromItsCorner) {
    struct Case {
        int w, h, tile_w, tile_h, columns, rows;
    } cases[] = {
        {1280, 720, 100, 100, 13, 8},
        {400, 300, 100, 100, 4, 3},    // exactly four tiles wide: four columns
        {1280, 720, 2000, 100, 1, 8},  // a tile wider than the stage still covers it
    };
    for (auto& c : cases) {
        // Resizing comes first because the expected count follows from the new stage size: 1280 /
        // 100 rounds up to 13 columns and 720 / 100 to 8 rows, 104 tiles.
        hb.resize(c.w, c.h);
        app->InitBackground(Value::list({Value(Tile(c.tile_w, c.tile_h))}));
        auto bg = Background();
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->num_children(), size_t(c.columns * c.rows)) << c.w << "x" << c.h;
        EXPECT_EQ(app->child_at(0), app->iBackground);  // lowest child
        rt::Point corner = bg->local_to_global({0, 0});
        EXPECT_DOUBLE_EQ(corner.x, 0);
        EXPECT_DOUBLE_EQ(corner.y, 0);
        auto last = bg->child_at(bg->num_children() - 1);
        EXPECT_DOUBLE_EQ(last->x, (c.columns - 1) * c.tile_w);
        EXPECT_DOUBLE_EQ(last->y, (c.rows - 1) * c.tile_h);
        // One bitmap serves every tile.
        auto a = std::dynamic_pointer_cast<OBitmap>(bg->child_at(0));
        auto b = std::dynamic_pointer_cast<OBitmap>(last);
        EXPECT_EQ(a->iOBM->iBM, b->iOBM->iBM);
    }
}

TEST_F(BackgroundTest, IndexAndEmptyLists) {
    OBackground none{Value::list()};
    EXPECT_EQ(none.prIInd(), -1);
    EXPECT_EQ(none.num_children(), 0u);
    OBackground two{Value::list({Value(Tile(50, 50)), Value(Tile(60, 60))}), 5};
    EXPECT_EQ(two.prIInd(), 1);  // past the last: the last one
}

TEST_F(BackgroundTest, DialogWithTwoButtonsFadesInOverTheBackground) {
    app->InitBackground(Value::list({Value(Tile(64, 64))}));
    // The inner function captures text and x by value because it can run after label has returned.
    auto label = [](const char* text, double x) {
        return Value::list({Value::fn([text, x](const Value&) {
            auto t = std::make_shared<rt::TextField>();
            t->format.size = 22 * OGlobal::Scale;
            t->format.color = 0xFFFFFF;
            t->set_text(text);
            t->x = x * OGlobal::Scale;
            t->y = 8 * OGlobal::Scale;
            return Value(std::static_pointer_cast<rt::Node>(t));
        })});
    };
    auto button = [&](double x, const char* text, int rgb) {
        auto make = [](const Value& d) { return Value(rt::Create<OButton>(d[1])); };
        // The descriptor carries its factory at index 0 and the button's content at index 1, which
        // is the item make reads.
        Value face = Value::list({Tail(Rect(0, 0, 140, 50, rgb)), Tail(label(text, 24))});
        Value d = Value::list({Value::fn(make), face});
        auto b = make(d).as<OButton>();
        b->Pos(x, 120);
        return b;
    };
    auto dialog =
        rt::Create<ODialog>(Value::list({Tail(Rect(0, 0, 360, 200, 0x2B3A55)), Tail(label("Delete player?", 24))}));
    dialog->add_child(button(20, "Yes", 0x3C9D4E));
    dialog->add_child(button(200, "No", 0xB8433A));
    app->add_child(dialog);
    // Centred in a design area 800 wide: (800 - 360) / 2 = 220.
    EXPECT_DOUBLE_EQ(dialog->prX(), 220);
    hb.frame();
    EXPECT_DOUBLE_EQ(dialog->alpha, 0);
    // A point 5 design units inside the dialog's top left corner, clear of label and buttons. At
    // scale 1.2 with a left margin of 160 it is pixel (430, 246).
    int px = int(160 + (220 + 5) * 1.2), py = int((200 + 5) * 1.2);
    // Read while the dialog's alpha is still 0, so this is the background's colour.
    rt::Rgba before = hb.pixel(px, py);
    hb.frame();
    EXPECT_DOUBLE_EQ(dialog->alpha, 1);
    hb.write_png(QV_BUILD_DIR "/dialog_over_background.png");
    EXPECT_EQ(hb.pixel(px, py), (rt::Rgba{0x2B, 0x3A, 0x55, 255}));
    EXPECT_NE(before, hb.pixel(px, py));
    EXPECT_EQ(hb.pixel(1, 1), (rt::Rgba{0x6C, 0x8E, 0xBF, 255}));  // tile border at the stage corner
}
