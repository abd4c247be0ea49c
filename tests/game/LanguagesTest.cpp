// Every screen in each of the six languages: every text of the tables that screens build
// measured by its pixels against the box it must fit (the text's own width, drawn with the
// factory and the size of its row, against the row's width: a header's width, a button's
// width less its border, a picker's label room and value box), and one contact sheet per
// language, at 1280 x 720 and 1920 x 1080, of every screen the router opens (intro, name
// entry, main menu, player choice, options, language, high scores, instructions, play
// window, in-game menu, alerts, countdown), then of every table as its screen builds it
// and of the play screen in its states (<build>/languages/<lang>.png; each picture also in
// <build>/languages/<lang>/<w>x<h>/).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/UTILS/SStrings.h"
#include "GL.h"
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "game/ShellFixture.h"
#include "game/TablesScene.h"
#include "runtime/Bitmap.h"
#include "runtime/Runtime.h"
#include "runtime/Storage.h"
#include "runtime/Utf8Case.h"

namespace {

using rt::Value;
using namespace tables_scene;

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
bool Is(const Value& aRow, Value (*f)(const Value&)) { return aRow[0].is_fn() && aRow[0].as_fn() == rt::fn_of(f); }
std::string T(const char* aId) { return SStrings::getString(aId); }
std::string Lower(const std::string& s) { return rt::utf8::to_lower(s); }

struct LanguageCase {
    const char* id;
    const char* set;
};
void PrintTo(const LanguageCase& c, std::ostream* o) { *o << c.id; }

struct Languages : hub_test::HubFixture, ::testing::WithParamInterface<LanguageCase> {
    Languages() {
        AddPackageTexts(GetParam().id);
        SConfig::list_language.push_back({GetParam().id, std::string("text_") + GetParam().id, "", GetParam().set});
        SConfig::language = GetParam().id;
        UI::ReInit();
    }
};

// ---- the pixel measure

// Where a node draws (alpha above a quarter), in device pixels of its parent's space (the
// node only translated); empty when it draws nothing.
// With the pixels drawn: the node's bitmap, whose pixel (0, 0) lies at (ox, oy).
struct Ink {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    std::shared_ptr<rt::BitmapData> pixels;
    double ox = 0, oy = 0;
    void Move(double aX, double aY) { left += aX, right += aX, top += aY, bottom += aY, ox += aX, oy += aY; }
    bool At(int aX, int aY) const {  // whether the pixel at (aX, aY) of the parent's space is ink
        int x = aX - static_cast<int>(std::lround(ox)), y = aY - static_cast<int>(std::lround(oy));
        return x >= 0 && y >= 0 && x < pixels->width() && y < pixels->height() &&
               (pixels->get_pixel32(x, y) >> 24) > 64;
    }
};
Ink InkOf(const rt::Node& aNode) {
    rt::Rect b = aNode.bounds(&aNode);
    int w = static_cast<int>(std::ceil(b.width)) + 4, h = static_cast<int>(std::ceil(b.height)) + 4;
    if (w <= 4 || h <= 4) return {};
    auto pixels = std::make_shared<rt::BitmapData>(w, h);
    rt::BitmapData& bitmap = *pixels;
    bitmap.draw(aNode, rt::Matrix::translate(std::round(2 - b.x), std::round(2 - b.y)));
    cairo_surface_flush(bitmap.surface());
    const unsigned char* data = cairo_image_surface_get_data(bitmap.surface());
    int stride = cairo_image_surface_get_stride(bitmap.surface());
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* line = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if ((line[x] >> 24) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < left) return {};
    double dx = -std::round(2 - b.x) + aNode.x, dy = -std::round(2 - b.y) + aNode.y;
    return {left + dx, top + dy, right + 1 + dx, bottom + 1 + dy, true, pixels, dx, dy};
}

// The width in design units of what a built node draws.
double InkWidth(const Value& aNode) {
    rt::NodePtr node = aNode.as_node();
    if (!node) return 0;
    Ink ink = InkOf(*node);
    return ink.any ? (ink.right - ink.left) / OGlobal::Scale : 0;
}

constexpr double kWide = 1500;  // a box no text fills
// Antialiased edges and the snapping of positions: up to one unit over counts as fitting.
constexpr double kSlack = 1;
// A caption keeps this far inside its label's face (the button's outer ring is outside the
// face), so that it stays clear of the inner line too.
constexpr double kFaceMargin = 1.5;

// The first node of a subtree named `aName`.
rt::NodePtr Named(const rt::Container& aRoot, const std::string& aName) {
    for (size_t i = 0; i < aRoot.num_children(); ++i) {
        rt::NodePtr c = aRoot.child_at(i);
        if (c->name == aName) return c;
        if (auto sub = std::dynamic_pointer_cast<rt::Container>(c))
            if (rt::NodePtr n = Named(*sub, aName)) return n;
    }
    return nullptr;
}

struct Misfit {
    std::string where, text;
    double width, room;
};

// A text that a factory centres in (or aligns to) a box, measured in a box no text fills.
double HeaderWidth(const std::string& aText, double aSize) {
    return InkWidth(GL::HeaderM(Value::list({F(&GL::HeaderM), kWide, aSize, 0, aText, 0, 0})));
}

struct Checker {
    std::vector<Misfit> misfits;
    int measured = 0;

    void Fit(const std::string& aWhere, const std::string& aText, double aWidth, double aRoom) {
        ++measured;
        if (aWidth > aRoom + kSlack) misfits.push_back({aWhere, aText, aWidth, aRoom});
    }

    // Every text row of a table and of the tables, groups and tabs that it nests.
    void Walk(const Value& aTable, const std::string& aWhere) {
        if (!aTable.is_list()) return;
        if (aTable[0].is_fn()) return Row(aTable, aWhere);
        for (size_t i = 0; i < aTable.size(); ++i)
            if (aTable[i].is_list()) Walk(aTable[i], aWhere + "[" + std::to_string(i) + "]");
    }

    void Row(const Value& r, const std::string& aWhere) {
        std::string where = aWhere;
        if (r[r.size() - 3].is_text()) where += " " + r[r.size() - 3].as_text();
        if (r[r.size() - 3].as_text() == "iFullScreen") return;  // the options window hides it
        if (Is(r, &GL::HeaderM)) {
            Fit(where, r[4].as_text(), HeaderWidth(r[4].as_text(), r[2].as_real()), r[1].as_real());
        } else if (Is(r, &GL::ColorHeaderM)) {
            Value wide = Value::list({F(&GL::ColorHeaderM), kWide, r[2], r[3], r[4], Value(), 0, 0});
            Fit(where, r[4].as_text(), InkWidth(GL::ColorHeaderM(wide)), r[1].as_real());
        } else if (Is(r, &GL::TextAlignM)) {
            Value wide = Value::list({F(&GL::TextAlignM), kWide, r[2], r[3], 0, r[5], 0, 1, 0, 0});
            Fit(where, r[5].as_text(), InkWidth(GL::TextAlignM(wide)), r[1].as_real());
        } else if (Is(r, &GL::MakeNewButton)) {
            // The label as the button places it: its ink inside the label's face, clear of
            // the frame's lines, and centred across it.
            std::string label = Lower(r[6].as_text());
            Value placed = Value::list({});
            for (size_t i = 0; i < r.size(); ++i) placed.push(i == 7 || i == 8 ? Value(0) : r[i]);
            auto button = GL::MakeNewButton(placed).as<OMButton>();
            if (!button || !button->iTextOut) return;
            Ink ink = InkOf(*button->iTextOut);
            rt::NodePtr faceNode = Named(*button, "iFace");
            rt::Rect face = faceNode ? faceNode->bounds(button.get()) : rt::Rect{};
            button->Free();
            if (!ink.any) return;
            EXPECT_TRUE(faceNode) << where << ": the button has no face";
            const double S = OGlobal::Scale, m = kFaceMargin;
            Fit(where + " left", label, face.x / S + m - ink.left / S, 0);
            Fit(where + " right", label, ink.right / S, (face.x + face.width) / S - m);
            Fit(where + " above", label, face.y / S + m - ink.top / S, 0);
            Fit(where + " below", label, ink.bottom / S, (face.y + face.height) / S - m);
            double dx = (ink.left + ink.right - 2 * face.x - face.width) / 2 / S;
            Fit(where + " off centre", label, std::abs(dx), 0);
        } else if (Is(r, &GL::ListBoxTextHSliderM)) {
            double w = r[1].as_real(), h = r[2].as_real(), valueW = r[5].as_real(), valueH = r[6].as_real();
            Value label = Value::list({F(&GL::TextM), h, 0, r[8], 0, 0});
            Fit(where + " label", r[8].as_text(), InkWidth(GL::TextM(label)), w - valueW - 45 - (valueH - 10) - 15);
            for (size_t i = 0; i < r[9].size(); ++i)
                Fit(where + " item", r[9][i].as_text(), HeaderWidth(r[9][i].as_text(), valueH / 2), valueW);
        } else if (Is(r, &GL::Header)) {
            Value wide = Value::list({F(&GL::Header), kWide, r[2], r[3], r[4], 0, 0});
            Fit(where, r[4].as_text(), InkWidth(GL::Header(wide)), r[1].as_real());
        } else if (Is(r, &OInterface::OIObjectMake) || Is(r, &OInterface::OTabMake)) {
            Walk(r[1], where);
        }
    }
};

// What the screens write into the tables before they build, with a long name.
void ScreenWrites() {
    for (const Table& t : Tables())
        if (t.prepare) t.prepare();
    Write(UI::OWMenu, 0, 4, T("strWelcome") + "   ANNABELLE_0");
    Write(UI::OWGameNewLevel, 0, 4, T("strLevel") + "  120");
    Write(UI::OWGameNewLevel, 2, 4, "ANNABELLE_0");
    Write(UI::OWInfoPPlayer, 0, 4, "annabelle_0");
}

// The tables that no screen builds.
bool Unbuilt(const std::string& aName) {
    for (const char* n : {"OWResultsScoreT", "OWResultsRaitingS", "OWHighScoreLocal", "OWHighScorePersonal", "OWDemo",
                          "OWGameScoreElement", "OWGameScoreElementO", "OWGameLevelElement"})
        if (aName == n) return true;
    return false;
}

TEST_P(Languages, EveryTextFitsItsBox) {
    Checker check;
    ScreenWrites();
    for (const auto& [name, slot] : UI::TableSlots())
        if (!Unbuilt(name)) check.Walk(*slot, name);
    check.Row(UI::OWGameConnection, "OWGameConnection");
    // The penalty text: its box is no bound (a wider text reaches out of both sides, and the
    // text is placed by its image), the field is: it rises whole inside the 550 units.
    const std::string penalty = UI::OGInfo[0][4].as_text();
    check.Fit("OGInfo", penalty, HeaderWidth(penalty, UI::OGInfo[0][2].as_real()), 550 - 20);
    check.Walk(UI::OGTimer, "OGTimer");
    // The info panel's lines as it writes them.
    for (const char* line : {"strConnectToTheInternet", "strPlayersOnline1"})
        check.Fit(std::string("OWInfoP ") + line, Lower(T(line)), HeaderWidth(Lower(T(line)), 18), 190);
    for (const char* line : {"strLevelScore", "strCompleteLevel", "strFailedLevel"}) {
        std::string text = Lower("TARN" + T(line) + "3050");
        check.Fit(std::string("OWInfoP ") + line, text, HeaderWidth(text, UI::OWInfoP[0][2].as_real()), 190);
    }
    std::string place = Lower("12" + T("strPlace")), rating = Lower("TARN" + T("strHasReiting") + "48210");
    double size = UI::OWInfoPUserNotFound[0][2].as_real();
    check.Fit("OWInfoPUserNotFound place", place, HeaderWidth(place, size), 190);
    check.Fit("OWInfoPUserNotFound rating", rating, HeaderWidth(rating, size), 190);
    // The name field shows an eleven-character name whole, without scrolling (it takes Latin
    // letters only; eleven W are wider than its 190 units at its size 20).
    for (const char* name : {"ANNABELLE_0", "MAXIMILIANO", "annabelle_0", "Maximilianx"}) {
        auto input = GL::InputText(UI::OWEnterName[3]).as<OInput>();
        ASSERT_TRUE(input && input->iText);
        input->iText->set_text("");
        hb->stage().add_child(input);
        rt::Runtime::get().set_focus(input->iText.get());
        rt::Runtime::get().text_input(name);
        const double S = OGlobal::Scale;
        EXPECT_EQ(input->iText->text(), name);
        check.Fit("OWEnterName[3] iName", name, input->iText->text_width() / S,
                  (input->iText->field_width - 2 * rt::TextField::kGutter) / S);
        // Typed to its end, the first letter is still where it started.
        check.Fit("OWEnterName[3] iName scrolled", name,
                  std::abs(input->iText->caret_x() - rt::TextField::kGutter - input->iText->text_width()) / S, 0);
        rt::Runtime::get().set_focus(nullptr);
        hb->stage().remove_child(input);
        input->Free();
    }
    // The language list's names.
    for (const char* name : {"English", "Deutsch", "Français", "Русский", "Українська", "Español"})
        check.Fit("OWLanguageParam item", name, HeaderWidth(name, 20), 200);

    // The third hint page's text stays clear of the zoom box at its left.
    {
        auto page = rt::Create<OIObject>(UI::OWInstrInfo3);
        Ink icon = InkOf(*page->child_at(0)), text = InkOf(*page->child_at(1));
        check.Fit("OWInstrInfo3 beside the zoom box", T("strInstructionsText3"),
                  (icon.right - text.left) / OGlobal::Scale, 0);
        page->Free();
    }

    EXPECT_GT(check.measured, 150);
    for (const Misfit& m : check.misfits)
        ADD_FAILURE() << m.where << ": \"" << m.text << "\" measures " << m.width << " units against " << m.room;
}

// ---- texts that overlap

// Where the texts of a table draw, in the table's pixels: every text row, a button's caption
// (its shadow one unit beside it is the button's design), a picker's label and arrows, the
// rows of nested groups and of a tab's first page at their place; with aFrames, where its
// frames draw their lines (their faint ground is left out). Digit tabs (their digits
// cross-fade in one place) and the values of lists are left out.
struct TextInk {
    std::string where, text;
    Ink ink;
};

void TextsOf(const Value& aTable, double aX, double aY, const std::string& aWhere, std::vector<TextInk>& aOut,
             std::vector<TextInk>* aFrames = nullptr) {
    const double S = OGlobal::Scale;
    for (size_t i = 0; i < aTable.size(); ++i) {
        const Value& r = aTable[i];
        if (!r.is_list() || !r[0].is_fn()) continue;
        std::string where = aWhere + "[" + std::to_string(i) + "]";
        if (r[r.size() - 3].is_text() && r[r.size() - 3].as_text() == "iFullScreen") continue;  // hidden at open
        auto add = [&](const std::string& aText, Ink aInk) {
            if (!aInk.any) return;
            aInk.Move(aX * S, aY * S);
            aOut.push_back({where, aText, aInk});
        };
        if (Is(r, &GL::HeaderM) || Is(r, &GL::TextM) || Is(r, &GL::TextAlignM) || Is(r, &GL::ColorHeaderM)) {
            rt::NodePtr n = r[0](r).as_node();
            if (!n) continue;
            const std::string text = Is(r, &GL::TextM)        ? r[3].as_text()
                                     : Is(r, &GL::TextAlignM) ? r[5].as_text()
                                                              : r[4].as_text();
            add(text, InkOf(*n));
            if (auto o = std::dynamic_pointer_cast<OIObject>(n)) o->Free();
        } else if (Is(r, &GL::MakeNewButton)) {
            auto button = GL::MakeNewButton(r).as<OMButton>();
            if (!button || !button->iTextOut) continue;
            Ink ink = InkOf(*button->iTextOut);
            ink.Move(button->x, button->y);
            add(Lower(r[6].as_text()), ink);
            button->Free();
        } else if (Is(r, &GL::BorderM)) {
            if (!aFrames) continue;
            rt::NodePtr n = r[0](r).as_node();
            if (!n) continue;
            Ink ink = InkOf(*n);
            if (auto o = std::dynamic_pointer_cast<OIObject>(n)) o->Free();
            if (!ink.any) continue;
            ink.Move(aX * S, aY * S);
            aFrames->push_back({where, "frame", ink});
        } else if (Is(r, &GL::ListBoxTextHSliderM)) {
            // A picker's label and arrows (its value shows between the arrows).
            auto box = std::dynamic_pointer_cast<OListBox>(GL::ListBoxTextHSliderM(r).as_node());
            if (!box) continue;
            rt::NodePtr label = box->child_at(r[4].as_bool() ? 1 : 0);
            for (const auto& [part, text] :
                 {std::pair{label, r[8].as_text()}, std::pair{rt::NodePtr(box->iUp), std::string("<")},
                  std::pair{rt::NodePtr(box->iDown), std::string(">")}}) {
                if (!part) continue;
                Ink ink = InkOf(*part);
                ink.Move(box->x, box->y);
                add(text, ink);
            }
            box->Free();
        } else if (Is(r, &OInterface::OIObjectMake) && r[1].is_list()) {
            TextsOf(r[1], aX + r[3].as_real(), aY + r[4].as_real(), where, aOut, aFrames);
        } else if (Is(r, &ODisplay::IDisplayObjectMake) && r[1].is_list() && Is(r[1], &OInterface::OTabMake)) {
            // A tab of pages shows its first page.
            const Value& page = r[1][1][0];
            if (Is(page, &OInterface::OIObjectMake))
                TextsOf(page[1], aX + r[2].as_real() + page[3].as_real(), aY + r[3].as_real() + page[4].as_real(),
                        where, aOut, aFrames);
        }
    }
}

// Texts whose ink comes within a unit of a frame's lines: a text lies inside its frame, clear
// of the lines and ornaments, or outside it.
void ExpectClearOfFrames(const std::vector<TextInk>& aTexts, const std::vector<TextInk>& aFrames) {
    const double S = OGlobal::Scale;
    const int d = std::max(1, static_cast<int>(std::lround(S)));
    for (const TextInk& f : aFrames)
        for (const TextInk& t : aTexts) {
            const Ink &p = t.ink, &q = f.ink;
            if (p.right + d <= q.left || q.right + d <= p.left || p.bottom + d <= q.top || q.bottom + d <= p.top)
                continue;
            int touching = 0;
            for (int y = static_cast<int>(p.top); y < static_cast<int>(std::ceil(p.bottom)); ++y)
                for (int x = static_cast<int>(p.left); x < static_cast<int>(std::ceil(p.right)); ++x) {
                    if (!p.At(x, y)) continue;
                    bool near = false;
                    for (int v = -d; v <= d && !near; ++v)
                        for (int u = -d; u <= d && !near; ++u) near = q.At(x + u, y + v);
                    touching += near;
                }
            if (touching > 0)
                ADD_FAILURE() << t.where << " \"" << t.text << "\" crosses the lines of the frame " << f.where << " ("
                              << touching << " pixels)";
        }
}

// A table whose every element is a row (not a list of alternative pages or a bare row).
bool IsScreenTable(const Value& aTable) {
    if (!aTable.is_list() || aTable.size() == 0 || aTable[0].is_fn()) return false;
    for (size_t i = 0; i < aTable.size(); ++i)
        if (!aTable[i].is_list() || !aTable[i][0].is_fn()) return false;
    return true;
}

TEST_P(Languages, NoTwoTextsOfAScreenOverlap) {
    Checker check;
    ScreenWrites();
    // Two score rows with a long name beside a five-digit score.
    for (int k = 0; k < 2; ++k) {
        Write(UI::OWHighScoreLocalM, 2 * k, 5, "ANNABELLE_0");
        Write(UI::OWHighScoreLocalM, 2 * k + 1, 5, "48210");
    }
    const double S = OGlobal::Scale;
    auto noOverlap = [S](const std::vector<TextInk>& texts) {
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const Ink &p = texts[a].ink, &q = texts[b].ink;
                double w = std::min(p.right, q.right) - std::max(p.left, q.left);
                double h = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
                if (w > kSlack * S && h > kSlack * S)
                    ADD_FAILURE() << texts[a].where << " \"" << texts[a].text << "\" overlaps " << texts[b].where
                                  << " \"" << texts[b].text << "\" by " << w / S << " x " << h / S << " units";
            }
    };
    int tables = 0, framed = 0;
    for (const auto& [name, slot] : UI::TableSlots()) {
        if (Unbuilt(name) || !IsScreenTable(*slot)) continue;
        ++tables;
        std::vector<TextInk> texts, frames;
        TextsOf(*slot, 0, 0, name, texts, &frames);
        noOverlap(texts);
        ExpectClearOfFrames(texts, frames);
        framed += !frames.empty();
    }
    EXPECT_GT(tables, 30);
    // The welcome line with long names of eleven characters. A name of W only is checked
    // where the line fits the frame at all: in German, French and English it is wider than
    // the frame's 330 units at the line's size 20.
    for (const char* name : {"Александрия", "Maximilianx", "ANNABELLE_0", "WWWWWWWWWWW"}) {
        Write(UI::OWMenu, 0, 4, T("strWelcome") + "   " + name);
        std::vector<TextInk> texts, frames;
        TextsOf(UI::OWMenu, 0, 0, std::string("OWMenu with ") + name, texts, &frames);
        ASSERT_FALSE(texts.empty() || frames.empty());
        if ((texts[0].ink.right - texts[0].ink.left) / S > 330 - 2 * 7) continue;
        ExpectClearOfFrames(texts, frames);
    }
    // The welcome frame, the options', the high scores', the alerts', the countdown's.
    EXPECT_GE(framed, 7);

    // The numbers panel's labels beside a five-digit score and a two-digit level, inside its
    // frame.
    {
        auto hud = rt::Create<OIObject>(UI::OWGame);
        ShowAll(*hud);
        std::dynamic_pointer_cast<OCounter>(hud->child_at(6))->prValue(48210);
        std::dynamic_pointer_cast<OCounter>(hud->child_at(8))->prValue(40);
        hb->frames(30);  // the digits settle
        std::vector<TextInk> texts, frames;
        const char* what[] = {"score label", "48210", "level label", "40"};
        for (size_t i : {5, 6, 7, 8})
            texts.push_back({"OWGame[" + std::to_string(i) + "]", what[i - 5], InkOf(*hud->child_at(i))});
        frames.push_back({"OWGame[11]", "frame", InkOf(*hud->child_at(11))});
        noOverlap(texts);
        ExpectClearOfFrames(texts, frames);
        hud->Free();
    }

    // The play window's side panel with each text of the info panel, which it places at
    // (600, 85); the opponent's name heads the ghost board, inside its frame (630 to 790
    // from y 125) and clear of its corner ornaments.
    for (const Value* info : {&UI::OWInfoPPlayer, &UI::OWInfoPConnect, &UI::OWInfoP, &UI::OWInfoPUserNotFound}) {
        std::vector<TextInk> texts, frames;
        TextsOf(UI::OWGame, 0, 0, "OWGame", texts, &frames);
        // The opponent's score shows only with the ghost's name.
        if (info != &UI::OWInfoPPlayer)
            std::erase_if(texts, [](const TextInk& t) { return t.where == "OWGame[9]" || t.where == "OWGame[10]"; });
        size_t hud = texts.size();
        TextsOf(*info, 600, 85, "info", texts, &frames);
        ASSERT_GT(texts.size(), hud);
        noOverlap(texts);
        ExpectClearOfFrames(texts, frames);
        if (info == &UI::OWInfoPPlayer) {
            const Ink& name = texts.back().ink;
            check.Fit("OWInfoPPlayer left of the board", texts.back().text, 630 + 11 - name.left / S, 0);
            check.Fit("OWInfoPPlayer right of the board", texts.back().text, name.right / S, 790 - 11);
            check.Fit("OWInfoPPlayer under the board's top", texts.back().text, 125 + 5 - name.top / S, 0);
            // The opponent's score line a unit clear of the board's lines (its inner line 4 units in;
            // the slack of a unit is taken off).
            for (const TextInk& t : texts)
                if (t.where == "OWGame[9]" || t.where == "OWGame[10]") {
                    check.Fit(t.where + " left of the board", t.text, 630 + 6 - t.ink.left / S, 0);
                    check.Fit(t.where + " right of the board", t.text, t.ink.right / S, 790 - 6);
                }
        }
    }
    for (const Misfit& m : check.misfits)
        ADD_FAILURE() << m.where << ": \"" << m.text << "\" measures " << m.width << " units against " << m.room;
}

// ---- the contact sheet

struct Picture {
    std::string name;
    std::function<std::shared_ptr<OIObject>(rt::Container&)> build;
};

// The play screen as the play window lays it out: the play book, the side panel with its
// counters, the clock, and one banner and one info-panel text of a state.
std::shared_ptr<OIObject> PlayScene(rt::Container& aRoot, const Value& aBanner, const Value& aInfo, bool aOpponent) {
    aRoot.add_child(
        GL::MakeBitmapFromLib(Value::list({F(&GL::MakeBitmapFromLib), 800, 600, UI::OPlayBook, 0, 0})).as_node());
    auto hud = rt::Create<OIObject>(UI::OWGame);
    ShowAll(*hud);
    if (!aOpponent)
        for (size_t i : {9, 10}) hud->child_at(i)->set_visible(false);
    std::dynamic_pointer_cast<OCounter>(hud->child_at(6))->prValue(3050);
    std::dynamic_pointer_cast<OCounter>(hud->child_at(8))->prValue(12);
    if (aOpponent) std::dynamic_pointer_cast<OCounter>(hud->child_at(10))->prValue(2710);
    aRoot.add_child(hud);
    auto clock = rt::Create<OGTimer>();
    clock->Pos(620, 70);
    clock->prVisible(true);
    clock->ChangeTime(263);
    aRoot.add_child(clock);
    if (!aBanner.is_null()) {
        rt::NodePtr banner = aBanner[0](aBanner).as_node();
        if (auto o = std::dynamic_pointer_cast<OIObject>(banner)) {
            ShowAll(*o);
            o->Pos(0, 300 - o->prHeight() / 2);
        }
        aRoot.add_child(banner);
    }
    if (aOpponent) {
        Value numbers = Value::list();
        for (int n = 1; n <= 40; ++n) numbers.push(Value::list({n, "n" + std::to_string(n)}));
        auto board = std::make_shared<OMPGame>(numbers);
        board->ClickOnNumber(0, 100);
        board->Pos(611, 100);
        aRoot.add_child(board);
    }
    if (aInfo.is_list()) {  // inside the info panel, which the window places at (600, 85)
        auto info = rt::Create<OIObject>(aInfo);
        ShowAll(*info);
        info->Pos(600, 85);
        aRoot.add_child(info);
    }
    return hud;
}

// The tables of the screens laid across the play book's whole width.
bool OnPlayBook(const std::string& aName) {
    for (const char* n : {"OWResults", "OWResultsLevelScore", "OWResultsTimeBonusScore", "OWResultsBonusScore",
                          "OWResultsTotalScore", "OWResultsRaiting", "OWResultsScoreT", "OWResultsRaitingS",
                          "OWInGameMenuParam", "OWInstructions", "OWInstrInfo1", "OWInstrInfo2", "OWInstrInfo3"})
        if (aName == n) return true;
    return false;
}

std::vector<Picture> Pictures() {
    std::vector<Picture> out;
    for (const Table& t : Tables())
        out.push_back({t.name, [t](rt::Container& aRoot) {
                           if (OnPlayBook(t.name))
                               aRoot.add_child(GL::MakeBitmapFromLib(Value::list({F(&GL::MakeBitmapFromLib), 800, 600,
                                                                                  UI::OPlayBook, 0, 0}))
                                                   .as_node());
                           if (t.prepare) t.prepare();
                           auto w = Build(t, aRoot);
                           if (t.opened) t.opened(*w);
                           return w;
                       }});
    auto play = [&](const char* aName, std::function<void()> aWrite, const Value* aBanner, const Value* aInfo,
                    bool aOpponent) {
        out.push_back({aName, [=](rt::Container& aRoot) {
                           if (aWrite) aWrite();
                           return PlayScene(aRoot, aBanner ? *aBanner : Value(), aInfo ? *aInfo : Value(), aOpponent);
                       }});
    };
    play(
        "play_connecting", [] {}, &UI::OWGameConnection, &UI::OWInfoPConnect, false);
    play(
        "play_new_level",
        [] {
            Write(UI::OWGameNewLevel, 0, 4, T("strLevel") + "  12");
            Write(UI::OWGameNewLevel, 2, 4, "ANNABELLE_0");
            Write(UI::OWInfoPPlayer, 0, 4, "annabelle_0");
        },
        &UI::OWGameNewLevelWithOpponent, &UI::OWInfoPPlayer, true);
    play(
        "play_new_level_alone", [] { Write(UI::OWGameNewLevelWithNoOpponent, 0, 4, T("strLevel") + "  12"); },
        &UI::OWGameNewLevelWithHoutOpponent, &UI::OWInfoPUserNotFound, false);
    play(
        "play_goal",
        [] {
            Write(UI::OWInfoPUserNotFound, 0, 4, "1284");
            Write(UI::OWInfoPUserNotFound, 1, 4, Lower(T("strPlayersOnline1")));
        },
        &UI::OWGameGoal, &UI::OWInfoPUserNotFound, false);
    play(
        "play_pause",
        [] {
            Write(UI::OWInfoPUserNotFound, 0, 4, Lower("12" + T("strPlace")));
            Write(UI::OWInfoPUserNotFound, 1, 4, Lower("TARN" + T("strHasReiting") + "48210"));
        },
        &UI::OWGameP, &UI::OWInfoPUserNotFound, false);
    play(
        "play_complete",
        [] {
            Write(UI::OWInfoP, 0, 4, Lower("WREN" + T("strCompleteLevel") + "2710"));
            Write(UI::OWInfoP, 0, 6, 35);
        },
        &UI::OWGameCL, &UI::OWInfoP, false);
    play(
        "play_time_up",
        [] {
            Write(UI::OWInfoP, 0, 4, Lower("WREN" + T("strFailedLevel") + "1980"));
            Write(UI::OWInfoP, 0, 6, 35);
        },
        &UI::OWGameNCL, &UI::OWInfoP, false);
    out.push_back({"play_loading", [](rt::Container& aRoot) {
                       auto hud = PlayScene(aRoot, Value(), Value(), false);
                       auto loading = rt::Create<OIObject>(UI::OWLoadProgress);
                       loading->Pos(0, 230);
                       std::dynamic_pointer_cast<OCounter>(loading->child_at(1))->prValue(64);
                       aRoot.add_child(loading);
                       auto penalty = rt::Create<OIObject>(UI::OGInfo);
                       ShowAll(*penalty);
                       penalty->Pos(200, 420);
                       aRoot.add_child(penalty);
                       return hud;
                   }});
    return out;
}

// The program started (the intro open) and then switched to the language, as the language
// window switches it: its windows closed, the texts and the set applied, the renders dropped.
struct LanguageSheet : shell_test::Started, ::testing::WithParamInterface<LanguageCase> {
    LanguageSheet() { Switch(); }
    void Switch() {
        Clear();
        SConfig::language = GetParam().id;
        UI::ReInit();
        OGlobal::ClearLocalCache();
    }
    // The program again from its start, on a screen of another size (it keeps the scale it
    // started with, as a phone keeps its screen).
    void Restart(int aWidth, int aHeight) {
        app->Free();
        app.reset();
        hb.reset();
        rt::reset_all();
        hb = std::make_unique<rt::HeadlessBackend>(aWidth, aHeight);
        rt::storage::set_dir(storage.path);
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        SavePlayer("ANN", "");
        ASSERT_TRUE(Start());
        Switch();
    }
    // The router's screens on the main road: routed, then left to open and settle.
    static std::vector<std::pair<std::string, int>> Routed() {
        return {{"screen_intro", UI::miIntro},
                {"screen_enter_name", UI::miEnterNewName},
                {"screen_menu", UI::miMenu},
                {"screen_choose_player", UI::miChoosePlayer},
                {"screen_options", UI::miOptions},
                {"screen_language", UI::miLanguage},
                {"screen_high_scores", UI::miHighScores},
                {"screen_instructions", UI::miInstructions},
                {"screen_game", UI::miGameMP},
                {"screen_in_game_menu", UI::miInGameMenu},
                // Over the play book, which the play window left shown: the title book's copies.
                {"screen_options_over_play", UI::miOptions},
                {"screen_language_over_play", UI::miLanguage},
                {"screen_exit_confirm", UI::miExitAppConfirm},
                {"screen_coming_soon", UI::miCommingSoon},
                {"screen_close_app", UI::miCloseApp}};
    }
};

TEST_P(LanguageSheet, EveryScreenAtBothSizesOnOneContactSheet) {
    const std::string lang = GetParam().id;
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "languages";
    const std::vector<Picture> pictures = Pictures();
    const int kColumns = 6, kCellW = 480, kCellH = 270, kGap = 6;
    const int cells = 2 * static_cast<int>(pictures.size() + Routed().size());
    const int rows = (cells + kColumns - 1) / kColumns;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * (kCellW + kGap) + kGap,
                                                        rows * (kCellH + kGap) + kGap);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.10);
    cairo_paint(cr);

    int cell = 0;
    std::filesystem::path sub;
    auto shoot = [&](const std::string& aName, int aW, int aH) {
        EXPECT_TRUE(hb->write_png((sub / (aName + ".png")).string()));
        int x = kGap + (cell % kColumns) * (kCellW + kGap), y = kGap + (cell / kColumns) * (kCellH + kGap);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, static_cast<double>(kCellW) / aW, static_cast<double>(kCellH) / aH);
        cairo_set_source_surface(cr, rt::Runtime::get().frame_surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        ++cell;
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        if (w != 1280) Restart(w, h);
        sub = dir / lang / (std::to_string(w) + "x" + std::to_string(h));
        std::filesystem::create_directories(sub);
        // The screens the router opens, as the program shows them.
        for (const auto& [name, id] : Routed()) {
            SCOPED_TRACE(name + " at " + std::to_string(w));
            Clear();
            Route(id);
            EXPECT_TRUE(app->iWindow) << name;
            hb->frames(id == UI::miIntro ? 300 : 90);
            shoot(name, w, h);
        }
        Clear();
        // Every table, and the play screen in its states, over the program.
        for (const Picture& p : pictures) {
            SCOPED_TRACE(p.name + " at " + std::to_string(w));
            auto root = Scene(hb->stage(), true);
            auto built = p.build(*root);
            hb->frames(40);
            shoot(p.name, w, h);
            built->Free();
            hb->stage().remove_child(root);
        }
    }
    cairo_destroy(cr);
    EXPECT_EQ(cairo_surface_write_to_png(sheet, (dir / (lang + ".png")).string().c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(sheet);
}

// The main menu's rate button, with its glow, lies whole on the title book's page: under a
// ring 2 units around its ink the book shows opaque paper only, no frame line and no cover.
TEST_P(LanguageSheet, TheRateButtonLiesOnThePageAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        if (w != 1280) Restart(w, h);
        Clear();
        Route(UI::miMenu);
        hb->frames(90);
        auto menu = std::dynamic_pointer_cast<OWMenu>(app->iWindow);
        ASSERT_TRUE(menu && menu->iRateBtn);
        auto book = OGBitmapFactory::Book();
        ASSERT_TRUE(book);
        // Where the button draws, its glow included, in stage pixels.
        rt::BitmapData button(w, h);
        button.draw(*menu->iRateBtn, menu->iRateBtn->concatenated_matrix());
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((button.get_pixel32(x, y) >> 24) > 64)
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                    bottom = std::max(bottom, y);
        ASSERT_LE(left, right);
        rt::Rect r{double(left), double(top), double(right + 1 - left), double(bottom + 1 - top)};
        rt::BitmapData page(w, h);
        page.draw(*book, book->concatenated_matrix());
        const int m = static_cast<int>(std::ceil(2 * OGlobal::Scale));
        int x0 = static_cast<int>(r.x) - m, x1 = static_cast<int>(std::ceil(r.right())) + m;
        int y0 = static_cast<int>(r.y) - m, y1 = static_cast<int>(std::ceil(r.bottom())) + m;
        int faults = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (x > x0 && x < x1 && y > y0 && y < y1 && (x - x0) > m && (x1 - x) > m && (y - y0) > m &&
                    (y1 - y) > m)
                    continue;  // inside the ring
                uint32_t p = page.get_pixel32(x, y);
                // Paper is opaque and light in every channel; frame ink and the cover are not.
                if ((p >> 24) < 0xFF || ((p >> 16) & 0xFF) < 0xD8 || ((p >> 8) & 0xFF) < 0xC8) ++faults;
            }
        EXPECT_EQ(faults, 0) << "around " << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
    }
}

const auto kSix = ::testing::Values(LanguageCase{"en", "UI_EN"}, LanguageCase{"de", "UI_DE"},
                                    LanguageCase{"fr", "UI_FR"}, LanguageCase{"ru", "UI_RU"},
                                    LanguageCase{"uk", "LibraryDefault"}, LanguageCase{"es", "LibraryDefault"});
INSTANTIATE_TEST_SUITE_P(Six, Languages, kSix);
INSTANTIATE_TEST_SUITE_P(Six, LanguageSheet, kSix);

}  // namespace
