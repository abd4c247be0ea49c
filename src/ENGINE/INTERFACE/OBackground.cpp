/*
 * Covers the stage with copies of one picture picked from a list. Choosing an index clamps it and
 * rebuilds the tiles at once, so the constructor already yields a filled background. Make reads
 * the stage size and scale when it runs, so it has to run again after either changes.
 */
#include "ENGINE/INTERFACE/OBackground.h"

#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/OBM.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Trace.h"

OBackground::OBackground(rt::Value aImages, int aIndex) : iImages(std::move(aImages)) { prIInd(aIndex); }

void OBackground::prIInd(int aIndex) {
    iIInd = aIndex;
    // With three pictures, both 5 and -1 end up as 2, because a negative index turns into a huge
    // unsigned number. An empty list gives -1, on which Make does nothing.
    if (iImages.size() == 0)
        iIInd = -1;
    else if (static_cast<size_t>(iIInd) >= iImages.size())
        iIInd = static_cast<int>(iImages.size()) - 1;
    Make();
}

rt::Value OBackground::PictureBitmap(const rt::Value& aPicture) {
    if (auto bm = aPicture.as<rt::BitmapData>()) return bm;
    if (auto cls = aPicture.as<rt::SymbolClass>()) {
        auto inst = cls->instance();
        rt::Rect b = inst->bounds(inst.get());
        // The right and bottom edges are used, not the width and height, so a symbol that starts
        // away from its origin keeps its offset.
        int w = static_cast<int>(std::ceil(b.right())), h = static_cast<int>(std::ceil(b.bottom()));
        auto bm = std::make_shared<rt::BitmapData>(std::max(1, w), std::max(1, h), false, 0xFFFFFFFF);
        bm->draw(*inst);
        return bm;
    }
    return {};
}

void OBackground::Make() {
    if (iIInd < 0) return;
    Free();
    auto bm = PictureBitmap(iImages[iIInd]).as<rt::BitmapData>();
    if (!bm || bm->width() <= 0 || bm->height() <= 0) {
        rt::trace("OBackground: the picture is neither a bitmap nor a symbol");
        return;
    }
    auto record = std::make_shared<OBM>(bm, 0, 0, bm->width(), bm->height());
    x = -OGlobal::ViewporRect.x;
    y = -OGlobal::ViewporRect.y;
    double W = OGlobal::StageRect.width, H = OGlobal::StageRect.height;
    int w = bm->width(), h = bm->height();
    // Rounded up: the tiles cover the stage even when the picture is larger than it.
    int columns = static_cast<int>(std::ceil(W / w)), rows = static_cast<int>(std::ceil(H / h));
    // With a stage 1000 wide, tiles 300 wide and Scale 1.5, four columns stand at 0, 200, 400 and
    // 600 design units. The tiles share one record.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            add_child(std::make_shared<OBitmap>(record, c * w / OGlobal::Scale, r * h / OGlobal::Scale));
}
