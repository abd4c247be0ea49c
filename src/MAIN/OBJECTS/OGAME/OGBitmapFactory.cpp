#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"

#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "GL.h"
#include "UI.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace {

const rt::OnReset kReset([] { OGBitmapFactory::Reset(); });

// A value that is no symbol class yields an empty container instead of null, so the builders need
// no case of their own for it.
std::shared_ptr<rt::Container> Instance(const rt::Value& aClass) {
    if (auto cls = aClass.as<rt::SymbolClass>()) return cls->instance();
    return std::make_shared<rt::Container>();
}

// Whole device pixels that a length covers (a length a rounding error above a whole
// number takes no extra pixel).
int Pixels(double aLength) { return std::max(1, static_cast<int>(std::ceil(aLength - 1e-6))); }

// The symbol drawn at scale k from its origin over opaque white: the page rasters.
rt::BitmapDataPtr PageRaster(const rt::Container& aSymbol, double k) {
    // The raster runs from the symbol's origin to its right and bottom edges, so art at negative
    // coordinates is left out; Picture keeps such art.
    rt::Rect b = aSymbol.bounds(&aSymbol);
    auto bm = std::make_shared<rt::BitmapData>(Pixels(b.right() * k), Pixels(b.bottom() * k), false, 0xFFFFFFFF);
    bm->draw(aSymbol, rt::Matrix::scale(k, k));
    return bm;
}

// A plain container holding the symbol drawn once at the scale over transparency, where
// the symbol's own coordinates put it.
rt::NodePtr Picture(const rt::Value& aClass, double aScale) {
    auto symbol = Instance(aClass);
    auto holder = std::make_shared<rt::Container>();
    holder->name = symbol->name;
    rt::Rect b = symbol->bounds(symbol.get());
    // Pixels returns at least 1, so without this an empty symbol would still get a bitmap.
    if (b.empty()) return holder;
    // A scaled left edge of -3.4 gives left = -4: the art is drawn 4 pixels further right and the
    // bitmap is then placed at -4, which keeps the art's position while the bitmap sits on whole
    // pixels.
    double left = std::floor(b.x * aScale), top = std::floor(b.y * aScale);
    auto bm = std::make_shared<rt::BitmapData>(Pixels(b.right() * aScale - left), Pixels(b.bottom() * aScale - top));
    bm->draw(*symbol, rt::Matrix::translate(-left, -top) * rt::Matrix::scale(aScale, aScale));
    auto bitmap = std::make_shared<rt::Bitmap>(bm, true);
    bitmap->x = left;
    bitmap->y = top;
    holder->add_child(bitmap);
    return holder;
}

// Leaves a found part inside its symbol, as MakeBook still has to draw it. A missing part is
// traced and replaced by an empty container of that name, so the caller can treat all four alike.
rt::NodePtr TakeChild(rt::Container& aSymbol, const char* aName) {
    rt::NodePtr part = aSymbol.child_by_name(aName);
    if (!part) {
        rt::trace(std::string("OGBitmapFactory: the book has no part ") + aName);
        part = std::make_shared<rt::Container>();
        part->name = aName;
    }
    return part;
}

// The desk under a book copy, one raster over the design area as the stage shows it around
// the title book: the background tile at the stage's phase (its tiles start at the stage's
// corner, the design area at the viewport's) and the book's shadow. A copy laid over the
// play screen so covers it whole, and over the title book it adds nothing.
rt::NodePtr Desk(double s) {
    auto desk = std::make_shared<rt::Container>();
    desk->name = "Desk";
    auto tile = OBackground::PictureBitmap(UI::OBG01).as<rt::BitmapData>();
    if (tile && tile->width() > 0 && tile->height() > 0) {
        const int w = tile->width(), h = tile->height();
        // Where the first tile starts left of and above the design area's corner.
        auto phase = [](double v, int n) {
            double m = std::fmod(v, n);
            return m < 0 ? m + n : m;
        };
        auto raster = std::make_shared<rt::BitmapData>(Pixels(800 * s), Pixels(600 * s), false, 0xFF000000);
        for (double ty = -phase(OGlobal::ViewporRect.y, h); ty < 600 * s; ty += h)
            for (double tx = -phase(OGlobal::ViewporRect.x, w); tx < 800 * s; tx += w)
                raster->draw(*tile, rt::Matrix::translate(tx, ty));
        // The shadow inside the design area only: beyond it the stage's own one shows.
        raster->draw(*Instance(UI::OBack), rt::Matrix::scale(s, s));
        desk->add_child(std::make_shared<rt::Bitmap>(raster, false));
    }
    return desk;
}

}  // namespace

std::shared_ptr<OIObject> OGBitmapFactory::MakeBook(const char* aName, double aPartsAlpha, Parts* aParts) {
    const double s = OGlobal::Scale;
    auto symbol = Instance(UI::OBook);
    rt::NodePtr parts[] = {TakeChild(*symbol, "MainBorder"), TakeChild(*symbol, "Name"), TakeChild(*symbol, "Name2"),
                           TakeChild(*symbol, "Site")};
    for (auto& p : parts) p->alpha = aPartsAlpha;
    double width = symbol->bounds(symbol.get()).right();
    // Brings the symbol's right edge to 800 design units: a width of 400 at device scale 1.5 gives
    // k = 3 and a raster 1200 pixels wide.
    double k = width > 0 ? 800 / width * s : s;
    // The parts are still in the symbol: at alpha 0 they are missing from the raster.
    auto raster = std::make_shared<rt::Bitmap>(PageRaster(*symbol, k), true);
    auto live = std::make_shared<rt::Container>();
    // The parts keep the coordinates they had in the symbol, so the layer needs the raster's own
    // factor k to line up with the page.
    live->scale_x = live->scale_y = k;
    for (auto& p : parts) {
        // A substitute for a missing part has no parent to leave.
        if (p->parent()) p->parent()->remove_child(p);
        live->add_child(p);
    }
    // Centred in the design area, on a whole pixel.
    double y = std::floor((600 * s - raster->bitmap_data->height()) / 2);
    // Both layers move together: at scale 1.5 a raster 751 pixels high gets floor((900 - 751) / 2)
    // = 74.
    raster->y = live->y = y;
    auto book = rt::Create<OIObject>();
    book->name = aName;
    book->add_child(raster);
    book->add_child(live);
    if (aParts) *aParts = {parts[0], parts[1], parts[2], parts[3]};
    return book;
}

std::shared_ptr<OIObject> OGBitmapFactory::MakeNamePlus(double aAlpha) {
    // The items after the position are the descriptor's tail: no member name, index 0, visible.
    rt::Value d = rt::Value::list({rt::fn_of(&GL::ColorHeaderM), 155, 18, UI::cColorsSite, UI::strNamePlus,
                                   OInterface::iDefSlowAnimators(), 0, 0, rt::Value(), 0, true});
    auto header = std::dynamic_pointer_cast<OIObject>(GL::ColorHeaderM(d).as_node());
    if (!header) header = rt::Create<OIObject>();
    header->Pos(195, 295);
    header->alpha = aAlpha;
    return header;
}

void OGBitmapFactory::CreateBook() {
    const double s = OGlobal::Scale;
    Parts first;
    sBook = MakeBook("MenuBook", 0, &first);
    sMainBorder = first.border;
    sName = first.name;
    sName2 = first.name2;
    sSite = first.site;
    sBook2 = MakeBook("MenuBook2", 1, nullptr);
    sBook3 = MakeBook("MenuBook3", 1, nullptr);
    for (auto& copy : {sBook2, sBook3}) copy->add_child_at(Desk(s), 0);

    auto play = Instance(UI::OPlayBook);
    double height = play->bounds(play.get()).bottom();
    auto pixels = PageRaster(*play, height > 0 ? 600 / height * s : s);
    sPlayBook = rt::Create<OIObject>();
    sPlayBook->name = "PlayBook";
    sPlayBook->add_child(std::make_shared<rt::Bitmap>(pixels, true));
    sPlayBook2 = rt::Create<OIObject>();
    sPlayBook2->name = "PlayBook";
    sPlayBook2->add_child(std::make_shared<rt::Bitmap>(pixels, true));

    sBack = Picture(UI::OBack, s);
    sLoopOnBook = Picture(UI::OLoopOnBook, s);
    sLoopOnBook2 = Picture(UI::OLoopOnBook, s);
    sLoopOnBook3 = Picture(UI::OLoopOnBook, s);

    sNamePlus = MakeNamePlus(0);
    sNamePlus2 = MakeNamePlus(1);
    sNamePlus3 = MakeNamePlus(1);
}

// Releases the factory's own references; an element held elsewhere lives on until its last holder
// lets go.
void OGBitmapFactory::Reset() {
    sBook.reset();
    sBook2.reset();
    sBook3.reset();
    sPlayBook.reset();
    sPlayBook2.reset();
    sNamePlus.reset();
    sNamePlus2.reset();
    sNamePlus3.reset();
    sBack.reset();
    sLoopOnBook.reset();
    sLoopOnBook2.reset();
    sLoopOnBook3.reset();
    sMainBorder.reset();
    sName.reset();
    sName2.reset();
    sSite.reset();
}
