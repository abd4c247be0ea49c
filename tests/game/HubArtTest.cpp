// The hub's interface art: every class finds its symbol, frames measure their box, the
// background tile repeats without a seam, and a contact sheet of it all to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "ENGINE/INTERFACE/OBackground.h"
#include "GL.h"
#include "UI.h"
#include "UI_EN.h"
#include "game/HubFixture.h"
#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"

namespace {

using rt::Value;
using Art = hub_test::HubFixture;

struct Symbol {
    const char* member;
    const Value& cls;
    double w, h;  // the size it is drawn at
};

// The art of the hub's table that is drawn here (the title book and its magnifier are drawn
// with the book, the arrows, check-box pictures and the list's frames with the widgets).
const std::vector<Symbol>& Drawn() {
    static const std::vector<Symbol> symbols = {
        {"OBG01", UI::OBG01, 128, 128},
        {"OGameNameM", UI::OGameNameM, 330, 122},
        {"OSiteM", UI::OSiteM, 190, 24},
        {"OGameVersion", UI::OGameVersion, 64, 32},
        {"OSmallGraphic", UI::OSmallGraphic, 28, 90},
        {"OCursor", UI::OCursor, 24, 34},
        {"FallParticle", UI::FallParticle, 20, 20},
        {"btnLetterUpSkin", UI::btnLetterUpSkin, 100, 100},
        {"btnLetterOverSkin", UI::btnLetterOverSkin, 100, 100},
        {"rate_normal", UI::rate_normal, 100, 100},
        {"rate_pressed", UI::rate_pressed, 100, 100},
        {"facebook_normal", UI::facebook_normal, 100, 100},
        {"facebook_pressed", UI::facebook_pressed, 100, 100},
        {"twitter_normal", UI::twitter_normal, 100, 100},
        {"twitter_pressed", UI::twitter_pressed, 100, 100},
    };
    return symbols;
}

// Frames, tinted by the code: drawn at the sizes the tables give them.
const std::vector<Symbol>& Frames() {
    static const std::vector<Symbol> frames = {
        {"OBorderM", UI::OBorderM, 290, 110},           {"OGameBorder", UI::OGameBorder, 160, 220},
        {"OWBorderM", UI::OWBorderM, 330, 63},          {"ODemoBorder", UI::ODemoBorder, 318, 318},
        {"OScoresBorder", UI::OScoresBorder, 288, 206}, {"OConfirmBorder", UI::OConfirmBorder, 289, 250},
        {"OTimerBorder", UI::OTimerBorder, 162, 37},    {"OResultBorder", UI::OResultBorder, 730, 240},
    };
    return frames;
}

rt::Rect BoundsOf(const Value& aClass) {
    auto inst = aClass.as<rt::SymbolClass>()->instance();
    return inst->bounds(inst.get());
}

double Luma(const rt::Rgba& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

}  // namespace

TEST_F(Art, EveryArtClassFindsItsSymbolAndFramesMeasureTheirBox) {
    for (const auto* list : {&Drawn(), &Frames()})
        for (const Symbol& s : *list) {
            SCOPED_TRACE(s.member);
            auto cls = s.cls.as<rt::SymbolClass>();
            ASSERT_TRUE(cls);
            ASSERT_TRUE(rt::Library::get().symbol_class(cls->library(), cls->symbol()));
            rt::Rect b = BoundsOf(s.cls);
            EXPECT_NEAR(b.x, 0, 0.01);
            EXPECT_NEAR(b.y, 0, 0.01);
            if (list == &Frames() || std::string(s.member) != "OCursor") {
                EXPECT_NEAR(b.width, s.w, 0.5);
                EXPECT_NEAR(b.height, s.h, 0.5);
            }
        }
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(Art, TheBackgroundTileRepeatsWithoutASeamAndStaysQuiet) {
    auto tile = OBackground::PictureBitmap(UI::OBG01).as<rt::BitmapData>();
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->width(), 128);
    ASSERT_EQ(tile->height(), 128);
    const int n = 128;
    // The step across the edge (last column to first, last row to first) is no larger than
    // the steps between neighbours inside the tile.
    auto step = [&](int x0, int y0, int x1, int y1, bool columns) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += columns ? std::abs(Luma(tile->pixel(x0, i)) - Luma(tile->pixel(x1, i)))
                           : std::abs(Luma(tile->pixel(i, y0)) - Luma(tile->pixel(i, y1)));
        (void)y1;
        return sum / n;
    };
    double inside = 0, worst = 0;
    for (int k = 0; k + 1 < n; ++k) {
        double s = step(k, 0, k + 1, 0, true);
        inside += s / (n - 1);
        worst = std::max(worst, s);
    }
    EXPECT_LE(step(n - 1, 0, 0, 0, true), worst);
    EXPECT_LE(step(0, n - 1, 0, 0, false), worst * 1.5);
    // Quiet and darker than the book's paper (about 0xF4EBD9).
    double mean = 0, var = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) mean += Luma(tile->pixel(x, y)) / (n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) var += std::pow(Luma(tile->pixel(x, y)) - mean, 2) / (n * n);
    EXPECT_LT(mean, 140);
    EXPECT_LT(std::sqrt(var), 12);
    EXPECT_GT(inside, 0.5) << "a texture, not a flat colour";
}

struct Sheet : hub_test::HubFixture {
    Sheet() : HubFixture(1100, 1080) { OGlobal::Scale = 1; }  // one pixel per design unit
};

TEST_F(Sheet, ContactSheetOfTheHubsArt) {
    auto page = std::make_shared<rt::Container>();
    hb->stage().add_child(page);
    auto paper = std::make_shared<rt::Shape>();
    paper->graphics.begin_fill(0xF4EBD9);
    paper->graphics.draw_rect(0, 0, hb->stage().stage_width(), hb->stage().stage_height());
    paper->graphics.end_fill();
    page->add_child(paper);
    double x = 10, y = 10, row = 0;
    auto place = [&](double w, double h) {
        if (x + w > 1050) {
            x = 10;
            y += row + 12;
            row = 0;
        }
        double at = x;
        x += w + 12;
        row = std::max(row, h);
        return at;
    };
    for (const Symbol& s : Drawn()) {
        double at = place(s.w, s.h);
        auto n = GL::MakeBitmapFromLib(Value::list({rt::fn_of(&GL::MakeBitmapFromLib), 0, 0, s.cls, at, y})).as_node();
        ASSERT_TRUE(n) << s.member;
        page->add_child(n);
    }
    x = 1e9;  // the frames on rows of their own
    for (const Symbol& s : Frames()) {
        double at = place(s.w, s.h);
        auto n = GL::BorderM(Value::list({rt::fn_of(&GL::BorderM), s.w, s.h, UI_EN::kFrame, s.cls, at, y})).as_node();
        ASSERT_TRUE(n) << s.member;
        page->add_child(n);
    }
    hb->frames(1);
    ASSERT_TRUE(hb->write_png(qvtest::PicturePath("hub_art")));
    EXPECT_TRUE(traces.empty()) << traces.front();
}
