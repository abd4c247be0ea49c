/*
 * Covers the stage with a grid of bitmaps made from one chosen picture. Setting the index picks
 * the picture and rebuilds: the picture becomes a bitmap, a small one is repeated into a larger
 * tile, and nodes sharing one OBM record are laid row by row. An unusable picture leaves a trace
 * line and no tiles.
 */
#include "ENGINE/INTERFACE/OBackground.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/OBM.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Trace.h"

OBackground::OBackground(rt::Value aImages, int aIndex) : iImages(std::move(aImages)) { prIInd(aIndex); }

void OBackground::prIInd(int aIndex) {
    iIInd = aIndex;
    // The cast turns a negative index into a huge one, so both ends fall to the last picture: with
    // 3 pictures, -1 and 7 both give 2. An empty list gives -1, on which Make returns at once.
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
        // Measured from the symbol's origin, not its left edge: content from 10 to 50.5 gives a
        // width of 51.
        int w = static_cast<int>(std::ceil(b.right())), h = static_cast<int>(std::ceil(b.bottom()));
        if (w <= 0 || h <= 0) return {};  // an empty symbol (its library missing, say): no picture
        auto bm = std::make_shared<rt::BitmapData>(w, h, false, 0xFFFFFFFF);
        bm->draw(*inst);
        return bm;
    }
    return {};
}

std::shared_ptr<rt::BitmapData> OBackground::Repeated(const std::shared_ptr<rt::BitmapData>& aTile, double aStageW,
                                                      double aStageH) {
    int w = aTile->width(), h = aTile->height();
    // Each side at least kMinTile and a sixteenth of the stage, in whole tiles.
    auto side = [](int tile, double stage) {
        // A 10-pixel tile on an 800-pixel stage wants max(64, 50) = 64, rounded up to whole tiles:
        // (64 + 9) / 10 * 10 = 70.
        int want = std::max(kMinTile, static_cast<int>(std::ceil(stage / 16)));
        return tile >= kMinTile ? tile : (want + tile - 1) / tile * tile;
    };
    int W = side(w, aStageW), H = side(h, aStageH);
    if (W == w && H == h) return aTile;
    rt::trace("OBackground: the tile of " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels is repeated into one of " + std::to_string(W) + " x " + std::to_string(H));
    // One row is filled first and then copied downwards, which takes far fewer copies than placing
    // each small tile singly.
    rt::BitmapData row(W, h, aTile->transparent(), 0);
    for (int x = 0; x < W; x += w) row.copy_pixels(*aTile, {0, 0, double(w), double(h)}, {double(x), 0});
    auto out = std::make_shared<rt::BitmapData>(W, H, aTile->transparent(), 0);
    for (int y = 0; y < H; y += h) out->copy_pixels(row, {0, 0, double(W), double(h)}, {0, double(y)});
    return out;
}

void OBackground::Make() {
    if (iIInd < 0) return;
    Free();
    auto bm = PictureBitmap(iImages[iIInd]).as<rt::BitmapData>();
    if (!bm || bm->width() <= 0 || bm->height() <= 0) {
        rt::trace("OBackground: the picture is neither a bitmap nor a symbol with content: no background");
        return;
    }
    // A tiny tile would take one node per few pixels of the stage.
    bm = Repeated(bm, OGlobal::StageRect.width, OGlobal::StageRect.height);
    auto record = std::make_shared<OBM>(bm, 0, 0, bm->width(), bm->height());
    x = -OGlobal::ViewporRect.x;
    y = -OGlobal::ViewporRect.y;
    double W = OGlobal::StageRect.width, H = OGlobal::StageRect.height;
    int w = bm->width(), h = bm->height();
    // Rounded up: the tiles cover the stage even when the picture is larger than it.
    int columns = static_cast<int>(std::ceil(W / w)), rows = static_cast<int>(std::ceil(H / h));
    // Pixel offsets are divided by OGlobal::Scale: at scale 2, column 3 of a 70-pixel tile lies at
    // 105.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            add_child(std::make_shared<OBitmap>(record, c * w / OGlobal::Scale, r * h / OGlobal::Scale));
}
