// The splash logo and the title-book art: every symbol the start-up looks up exists with the
// children it takes out, fits the boxes the splash and the book pictures rely on, and a
// contact sheet of them (the title scene, the play book, the splash's white logo, wipe,
// colour logo and fall) is drawn at 1x and 2x into <build>/png/title_art_<n>x.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <set>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Library.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "support/FreshState.h"
#include "support/PixelTest.h"

namespace {

using Suite = testing_support::FreshState;

// What the splash masks its logos with, in the logo's own coordinates, and the bitmap each
// piece is drawn into from its origin.
const rt::Rect kLogoMask{-235, -70, 467, 150};
constexpr double kPieceBitmap = 200;
// The book page is drawn 800 units wide and centred in the 600 units of the design area.
constexpr double kDesignW = 800, kDesignH = 600;

rt::Library& Lib() {
    rt::Library& lib = rt::Library::get();
    lib.set_root(qvtest::SourceDir() + "/assets");
    return lib;
}

std::shared_ptr<rt::Container> Symbol(const char* library, const char* symbol) {
    auto s = Lib().create(library, symbol);
    EXPECT_TRUE(s) << library << "." << symbol;
    return s;
}

rt::Container* AsContainer(const rt::NodePtr& n) { return dynamic_cast<rt::Container*>(n.get()); }

bool Inside(const rt::Rect& inner, const rt::Rect& outer, double tol = 1e-6) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.right() <= outer.right() + tol &&
           inner.bottom() <= outer.bottom() + tol;
}

// The pieces of a logo as the splash finds them: the containers with an area among the
// children of its two groups.
std::vector<std::vector<rt::Container*>> Pieces(const rt::Container& logo) {
    std::vector<std::vector<rt::Container*>> groups;
    for (const auto& g : logo.children()) {
        groups.emplace_back();
        if (auto* gc = AsContainer(g))
            for (const auto& p : gc->children())
                if (auto* pc = AsContainer(p); pc && pc->width() != 0 && pc->height() != 0) groups.back().push_back(pc);
    }
    return groups;
}

// Pixels of a node drawn over transparency, with m.
std::shared_ptr<rt::BitmapData> Draw(const rt::Node& n, int w, int h, const rt::Matrix& m = {}) {
    auto b = std::make_shared<rt::BitmapData>(w, h);
    b->draw(n, m);
    return b;
}

TEST_F(Suite, LogosAreTwoGroupsOfPiecesThatFitTheirBitmapsAndTheMask) {
    std::vector<std::string> traced;
    rt::set_trace_sink([&](const std::string& l) { traced.push_back(l); });
    auto white = Symbol("logo", "LWhite");
    auto color = Symbol("logo", "LColor");
    ASSERT_TRUE(white && color);
    std::vector<std::vector<rt::Container*>> shape[2] = {Pieces(*white), Pieces(*color)};
    for (int k = 0; k < 2; ++k) {
        const rt::Container& logo = k ? *color : *white;
        SCOPED_TRACE(logo.name);
        ASSERT_EQ(logo.num_children(), 2u);
        EXPECT_TRUE(Inside(logo.bounds(&logo), kLogoMask)) << "the mask would cut the logo";
        for (const auto& group : shape[k]) {
            EXPECT_GE(group.size(), 3u);
            for (auto* piece : group) {
                SCOPED_TRACE(piece->name);
                // Drawn from its origin into its bitmap, nothing of the piece may be cut off.
                EXPECT_TRUE(Inside(piece->bounds(piece), {0, 0, kPieceBitmap, kPieceBitmap}));
                EXPECT_GT(piece->width() * piece->height(), 40.0);
            }
        }
        // Every child of a group is a piece, or the splash would leave it unconverted.
        for (int g = 0; g < 2; ++g) EXPECT_EQ(shape[k][g].size(), AsContainer(logo.child_at(g))->num_children());
    }
    // The wipe swaps one logo for the other in place: the same pieces at the same places.
    ASSERT_EQ(shape[0].size(), shape[1].size());
    for (size_t g = 0; g < shape[0].size(); ++g) {
        ASSERT_EQ(shape[0][g].size(), shape[1][g].size());
        for (size_t i = 0; i < shape[0][g].size(); ++i) {
            EXPECT_EQ(shape[0][g][i]->name, shape[1][g][i]->name);
            EXPECT_NEAR(shape[0][g][i]->x, shape[1][g][i]->x, 1e-9);
            EXPECT_NEAR(shape[0][g][i]->y, shape[1][g][i]->y, 1e-9);
        }
    }
    // The white logo is white only; the coloured one is not.
    auto inks = [](const rt::Container& logo) {
        auto b = Draw(logo, 480, 160, rt::Matrix::translate(240, 75));
        std::set<uint32_t> colours;
        for (int y = 0; y < b->height(); ++y)
            for (int x = 0; x < b->width(); ++x)
                if (b->pixel(x, y).a == 255) colours.insert(b->get_pixel(x, y));
        return colours;
    };
    EXPECT_EQ(inks(*white), std::set<uint32_t>{0xFFFFFF});
    EXPECT_GT(inks(*color).size(), 3u);
    rt::set_trace_sink(nullptr);
    EXPECT_TRUE(traced.empty()) << traced.front();
}

// A page that is rasterised over white from its origin: it starts at the origin, is `w` wide
// and at most `h` high, and covers its whole box, or white shows.
void ExpectOpaquePage(const rt::Container& s, double w, double h, bool exact_height) {
    SCOPED_TRACE(s.name);
    rt::Rect r = s.bounds(&s);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 0, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    if (exact_height)
        EXPECT_NEAR(r.height, h, 1e-6);
    else
        EXPECT_LE(r.height, h);
    auto b = Draw(s, static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)));
    int holes = 0;
    for (int y = 0; y < b->height(); ++y)
        for (int x = 0; x < b->width(); ++x)
            if (b->pixel(x, y).a < 250) ++holes;
    EXPECT_EQ(holes, 0);
}

TEST_F(Suite, TitleBookHasItsLivePartsOverAPageThatCoversItsBox) {
    auto book = Symbol("book", "Book");
    ASSERT_TRUE(book);
    // Scaled to 800 units over its width and centred in the 600 of the design area.
    ExpectOpaquePage(*book, kDesignW, kDesignH, false);
    rt::Rect r = book->bounds(book.get());
    for (const char* part : {"MainBorder", "Name", "Name2", "Site", "Border"}) {
        SCOPED_TRACE(part);
        auto n = book->child_by_name(part);
        ASSERT_TRUE(n && AsContainer(n));
        EXPECT_GT(n->width() * n->height(), 100.0);
        EXPECT_TRUE(Inside(n->bounds_in_parent(), r));
    }
    // The title lines are text in the game's display font, which has their letters.
    for (const char* part : {"Name", "Name2", "Site"}) {
        SCOPED_TRACE(part);
        bool text = false;
        std::function<void(const rt::Node&)> visit = [&](const rt::Node& n) {
            if (auto* tf = dynamic_cast<const rt::TextField*>(&n)) {
                text = true;
                EXPECT_EQ(tf->format.font, "Bankir-Retro");
                EXPECT_TRUE(rt::Fonts::covers(tf->format.font, tf->text())) << tf->text();
            }
            if (auto* c = dynamic_cast<const rt::Container*>(&n))
                for (const auto& ch : c->children()) visit(*ch);
        };
        visit(*book->child_by_name(part));
        EXPECT_TRUE(text);
    }
}

TEST_F(Suite, PlayBookCoversTheDesignAreaAndTheBackAndMagnifierExist) {
    auto play = Symbol("game_book", "PlayBook");
    ASSERT_TRUE(play);
    // Scaled to 600 units over its height and placed at the design area's corner.
    ExpectOpaquePage(*play, kDesignW, kDesignH, true);
    auto back = Symbol("interface", "Fon");
    auto loop = Symbol("interface", "LoopOnFon");
    ASSERT_TRUE(back && loop);
    // The back lies under the whole page, which stands centred in the design area.
    double pageH = Symbol("book", "Book")->height();
    EXPECT_TRUE(Inside({0, (kDesignH - pageH) / 2, kDesignW, pageH}, back->bounds(back.get())));
    // The magnifier lies on the book, in design units from the design area's corner.
    EXPECT_TRUE(Inside(loop->bounds(loop.get()), {0, 0, kDesignW, kDesignH}));
}

// ---- the contact sheet

// The splash's fall, as its counters run: group 1 first, each piece after its delay.
struct Fall {
    std::vector<std::vector<int>> counters;
    explicit Fall(const std::vector<std::vector<rt::Container*>>& groups) {
        counters.resize(groups.size());
        int n1 = static_cast<int>(groups[1].size());
        std::mt19937 random(7);
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<int> order(groups[g].size());
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            for (int o : order) counters[g].push_back(-(g == 1 ? o : n1 + o));
        }
    }
    void Step(std::vector<std::vector<rt::Container*>>& groups) {
        for (size_t g = 0; g < groups.size(); ++g)
            for (size_t i = 0; i < groups[g].size(); ++i) {
                int c = counters[g][i]++;
                if (c > 0) groups[g][i]->y += c + 1;
            }
    }
};

void DrawSheet(double s) {
    auto lib = [](const char* l, const char* n) { return Symbol(l, n); };
    const double W = 960, margin = (W - kDesignW) / 2;
    const int w = static_cast<int>(W * s), h = static_cast<int>((600 + 600 + 420) * s);
    rt::BitmapData sheet(w, h, false, 0xFF2A2018);
    rt::Matrix S = rt::Matrix::scale(s, s);
    auto at = [&](double x, double y) { return S * rt::Matrix::translate(x, y); };

    // The title scene as the start-up lays it out: back, book page, magnifier.
    auto back = lib("interface", "Fon"), book = lib("book", "Book"), loop = lib("interface", "LoopOnFon");
    if (back) sheet.draw(*back, at(margin, 0));
    if (book) sheet.draw(*book, at(margin, (kDesignH - book->height()) / 2));
    if (loop) sheet.draw(*loop, at(margin, 0));

    // The play book below it, the field's square outlined.
    if (auto play = lib("game_book", "PlayBook")) {
        rt::Shape field;
        field.graphics.line_style(1, 0x867051, 0.35);
        field.graphics.draw_rect(40, 15, 550, 550);
        if (back) sheet.draw(*back, at(margin, 600));
        sheet.draw(*play, at(margin, 600));
        sheet.draw(field, at(margin, 600));
    }

    // The splash on black: white logo, the wipe half way, the coloured logo, the fall.
    sheet.fill_rect({0, 1200 * s, W * s, 420 * s}, 0xFF000000);
    auto white = lib("logo", "LWhite"), color = lib("logo", "LColor"), falling = lib("logo", "LColor");
    if (white && color) {
        const double cx[2] = {W / 4, 3 * W / 4}, cy[2] = {1200 + 100, 1200 + 310};
        sheet.draw(*white, at(cx[0], cy[0]));
        // Half way through the wipe: the white logo's mask at x 225, the colour's at -225.
        const double offset = 225;
        rt::Rect showWhite{(cx[1] + offset - 235) * s, (cy[0] - 70) * s, 467 * s, 150 * s};
        rt::Rect showColor{(cx[1] + offset - 450 - 235) * s, (cy[0] - 70) * s, 467 * s, 150 * s};
        sheet.draw(*white, at(cx[1], cy[0]), nullptr, &showWhite);
        sheet.draw(*color, at(cx[1], cy[0]), nullptr, &showColor);
        sheet.draw(*color, at(cx[0], cy[1]));
        auto groups = Pieces(*falling);
        Fall fall(groups);
        for (int i = 0; i < 16; ++i) fall.Step(groups);
        rt::Rect below{W / 2 * s, (1200 + 210) * s, W / 2 * s, 210 * s};
        sheet.draw(*falling, at(cx[1], cy[1]), nullptr, &below);
    }
    qvtest::Save(sheet, "title_art_" + std::to_string(static_cast<int>(s)) + "x");
}

TEST_F(Suite, ContactSheetAtOneAndTwoTimes) {
    DrawSheet(1);
    DrawSheet(2);
}

}  // namespace
