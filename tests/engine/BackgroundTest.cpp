/*
 * Launches an application on a 1280 x 720 headless stage, gives it tile lists through
 * InitBackground and inspects the resulting background node. The checks cover the number and place
 * of the tile nodes, the bitmap they share, the trace lines written and the drawn pixels. A final
 * scene lays a dialog over the background and follows its fade frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

// A w x h tile: a light square with a darker border, so tiles can be told apart.
std::shared_ptr<rt::BitmapData> Tile(int w, int h) {
    // The whole bitmap takes the border colour first; the inner fill then starts 2 pixels in and
    // is 4 smaller each way, which leaves a 2 pixel border on every side.
    auto bm = std::make_shared<rt::BitmapData>(w, h, false, 0xFF6C8EBF);
    bm->fill_rect({2, 2, double(w - 4), double(h - 4)}, 0xFFDAE8FC);
    return bm;
}

// The backend is declared before the application, so it outlives it. The destructor body runs
// before either member is destroyed, so the stage still exists when the application is freed and
// taken off it.
struct BackgroundTest : testing_support::FreshState {
    rt::HeadlessBackend hb{1280, 720};
    std::shared_ptr<OApplication> app;
    BackgroundTest() { app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2"); }
    ~BackgroundTest() override {
        app->Free();
        hb.stage().remove_child(app);
    }
    // Gives null when no background is set, so tests assert the result before using it.
    std::shared_ptr<OBackground> Background() { return std::dynamic_pointer_cast<OBackground>(app->iBackground); }
};

}  // namespace

// The counts are the stage size divided by the tile size, rounded up: 1280 / 100 gives 13 columns
// and 720 / 100 gives 8 rows, so 104 nodes. An exact division must not add a spare column.
TEST_F(BackgroundTest, TilesCoverTheStageFromItsCorner) {
    struct Case {
        int w, h, tile_w, tile_h, columns, rows;
    } cases[] = {
        {1280, 720, 100, 100, 13, 8},
        {400, 300, 100, 100, 4, 3},    // exactly four tiles wide: four columns
        {1280, 720, 2000, 100, 1, 8},  // a tile wider than the stage still covers it
    };
    for (auto& c : cases) {
        hb.resize(c.w, c.h);
        // Runs again for each case on the same application, so a new background has to take the
        // place of the previous one as lowest child.
        app->InitBackground(Value::list({Value(Tile(c.tile_w, c.tile_h))}));
        auto bg = Background();
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->num_children(), size_t(c.columns * c.rows)) << c.w << "x" << c.h;
        EXPECT_EQ(app->child_at(0), app->iBackground);  // lowest child
        rt::Point corner = bg->local_to_global({0, 0});
        EXPECT_DOUBLE_EQ(corner.x, 0);
        EXPECT_DOUBLE_EQ(corner.y, 0);
        // The last child is the bottom right tile. In the first case it sits at 12 * 100 = 1200
        // and 7 * 100 = 700.
        auto last = bg->child_at(bg->num_children() - 1);
        EXPECT_DOUBLE_EQ(last->x, (c.columns - 1) * c.tile_w);
        EXPECT_DOUBLE_EQ(last->y, (c.rows - 1) * c.tile_h);
        // One bitmap serves every tile.
        auto a = std::dynamic_pointer_cast<OBitmap>(bg->child_at(0));
        auto b = std::dynamic_pointer_cast<OBitmap>(last);
        EXPECT_EQ(a->iOBM->iBM, b->iOBM->iBM);
    }
}

// A tile smaller than 64 pixels a side is repeated into one larger bitmap first, so the
// number of tile nodes stays small at any stage size; the stage shows the same pattern.
TEST_F(BackgroundTest, TinyTilesAreRepeatedIntoOneBitmapFirst) {
    struct Case {
        int w, h, tile_w, tile_h;
    } cases[] = {
        {1280, 720, 1, 1}, {1280, 720, 3, 5}, {1280, 720, 63, 200}, {3840, 2160, 1, 1}, {3840, 2160, 7, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " tile " + std::to_string(c.tile_w) + "x" +
                     std::to_string(c.tile_h));
        hb.resize(c.w, c.h);
        // A checker of four colours: each pixel tells its place in the tile.
        auto tile = std::make_shared<rt::BitmapData>(c.tile_w, c.tile_h, false, 0);
        // Red follows the column and green the row in steps of 40, wrapped to a byte: column 6
        // gives 240 and column 7 gives 280 % 256 = 24. Alpha is full and blue is constant.
        for (int y = 0; y < c.tile_h; ++y)
            for (int x = 0; x < c.tile_w; ++x)
                tile->set_pixel32(x, y,
                                  0xFF000000u | uint32_t(x * 40 % 256) << 16 | uint32_t(y * 40 % 256) << 8 | 0x80);
        std::vector<std::string> traces;
        // The sink refers to a vector that lives for one pass of the loop, so it must be removed
        // before that pass ends.
        rt::set_trace_sink([&](const std::string& l) { traces.push_back(l); });
        app->InitBackground(Value::list({Value(tile)}));
        rt::set_trace_sink(nullptr);
        EXPECT_EQ(traces.size(), 1u);
        auto bg = Background();
        ASSERT_TRUE(bg);
        // One node per tile would mean over eight million nodes for a 1 x 1 tile at 3840 x 2160.
        EXPECT_LE(bg->num_children(), 16u * 16u);
        auto first = std::dynamic_pointer_cast<OBitmap>(bg->child_at(0));
        const auto& shared = first->iOBM->iBM;
        EXPECT_GE(shared->width(), 64);
        EXPECT_GE(shared->height(), 64);
        // The larger bitmap must hold whole tiles, or the pattern would break at each seam. A 63
        // pixel wide tile therefore needs at least 126 pixels, as one copy is still below 64.
        EXPECT_EQ(shared->width() % c.tile_w, 0);
        EXPECT_EQ(shared->height() % c.tile_h, 0);
        if (c.w > 1280) continue;  // the pixels once, at the usual size
        hb.frame();
        for (auto [x, y] : {std::pair{0, 0}, {1, 2}, {200, 333}, {1279, 719}, {640, 64}, {77, 719}}) {
            // Wrapping the stage position by the tile size gives the expected source pixel. For
            // the 3 x 5 tile, point (200, 333) maps to (2, 3), so red is 80 and green is 120.
            uint32_t want = tile->get_pixel32(x % c.tile_w, y % c.tile_h);
            rt::Rgba p = hb.pixel(x, y);
            EXPECT_EQ(p, (rt::Rgba{uint8_t(want >> 16), uint8_t(want >> 8), uint8_t(want), 255})) << x << "," << y;
        }
    }
    // A tile of 64 and more stays as it is.
    hb.resize(1280, 720);
    auto tile = Tile(64, 64);
    app->InitBackground(Value::list({Value(tile)}));
    // Compares pointers: at the threshold the given bitmap itself is used, not a copy. The stage
    // then takes 1280 / 64 = 20 columns and 720 / 64 rounded up = 12 rows.
    EXPECT_EQ(std::dynamic_pointer_cast<OBitmap>(Background()->child_at(0))->iOBM->iBM, tile);
    EXPECT_EQ(Background()->num_children(), 20u * 12u);
}

// A symbol without content (its library missing from a damaged package) draws no background.
TEST_F(BackgroundTest, AnEmptySymbolDrawsNothing) {
    std::vector<std::string> traces;
    rt::set_trace_sink([&](const std::string& l) { traces.push_back(l); });
    auto missing = std::make_shared<rt::SymbolClass>("no-such-library", "Tile");
    app->InitBackground(Value::list({Value(missing)}));
    rt::set_trace_sink(nullptr);
    ASSERT_TRUE(Background());
    EXPECT_EQ(Background()->num_children(), 0u);
    // Counts just the lines that name OBackground, since other code may trace as well while the
    // symbol is being resolved.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& l) { return l.find("OBackground") != std::string::npos; }),
              1);
}

TEST_F(BackgroundTest, IndexAndEmptyLists) {
    // An empty list has nothing to select, which the index -1 expresses.
    OBackground none{Value::list()};
    EXPECT_EQ(none.prIInd(), -1);
    EXPECT_EQ(none.num_children(), 0u);
    OBackground two{Value::list({Value(Tile(50, 50)), Value(Tile(60, 60))}), 5};
    EXPECT_EQ(two.prIInd(), 1);  // past the last: the last one
}

TEST_F(BackgroundTest, DialogWithTwoButtonsFadesInOverTheBackground) {
    app->InitBackground(Value::list({Value(Tile(64, 64))}));
    // Builds a list holding a function that makes the text field when called. The function keeps
    // the bare text pointer, so the text must outlive it; the string literals used here do.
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
        Value face = Value::list({Tail(Rect(0, 0, 140, 50, rgb)), Tail(label(text, 24))});
        // The button's data carries its own factory first and its face second, and the factory
        // reads the face back as d[1].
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
    EXPECT_DOUBLE_EQ(dialog->prX(), 220);
    hb.frame();
    EXPECT_DOUBLE_EQ(dialog->alpha, 0);
    // A point 5 units inside the dialog's top left corner, clear of its texts and buttons. Stage
    // pixels are 160 + 1.2 * x across and 1.2 * y down, so this is (430, 246). The same mapping
    // puts the dialog's middle, 220 + 180 = 400, at pixel 640, the middle of the stage.
    int px = int(160 + (220 + 5) * 1.2), py = int((200 + 5) * 1.2);
    // The dialog is still fully transparent after its first frame, so this reads the bare
    // background as the value to compare with.
    rt::Rgba before = hb.pixel(px, py);
    hb.frame();
    EXPECT_DOUBLE_EQ(dialog->alpha, 1);
    hb.write_png(QV_BUILD_DIR "/dialog_over_background.png");
    // An exact match with the dialog's fill colour shows that nothing of the background is mixed
    // in once the fade has ended.
    EXPECT_EQ(hb.pixel(px, py), (rt::Rgba{0x2B, 0x3A, 0x55, 255}));
    EXPECT_NE(before, hb.pixel(px, py));
    EXPECT_EQ(hb.pixel(1, 1), (rt::Rgba{0x6C, 0x8E, 0xBF, 255}));  // tile border at the stage corner
}
