#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/Geometry.h"
#include "runtime/Redraw.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// Content drawn from a copy of its pixels: once the matrix to the stage (but for its whole
// pixels of translation), the content's stamp and the alpha have held for a few frames, a
// frame draws a copy made at that state, a plain copy to whole pixels, in place of drawing
// the content again. The drawing gives the pixels drawing directly gives there.
class PixelCopy {
public:
    // What the copy shows: the content of that stamp under the matrix (a, b, c, d) with its
    // origin at the sub-pixel position (fx, fy) within its whole stage pixel, at that alpha.
    struct Key {
        double a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0, alpha = 1;
        uint64_t stamp = 0;
        bool operator==(const Key&) const = default;
    };
    // A state held this many frames has settled.
    static constexpr uint64_t kSettleFrames = 2;

    // Called by each frame's walk with the content's matrix m to the stage: the stamp of
    // this frame's drawing (`content` while it is drawn directly). `seen` is the part that
    // must be in the copy (stage pixels); `area` gives the part a new copy takes (pixels
    // relative to the whole stage pixel of the origin, from the key's matrix), empty when
    // there should be none.
    uint64_t track(const Matrix& m, double alpha, uint64_t content, const PixelRect& seen, uint64_t frame,
                   const std::function<PixelRect(const Key&)>& area);
    // Whether the frame of that number draws from the copy (valid after its track), and
    // whether the last tracked frame does.
    bool drawn_in(uint64_t frame) const { return frame_ && frame_ == frame; }
    bool in_use() const { return frame_ != 0; }
    // The frame's drawing goes direct (the state is not one a copy is kept for).
    void skip() { frame_ = 0; }
    // Draws the copy at its whole pixels on cr's device, with `alpha` over the key's;
    // the first drawing makes it by `paint` (onto a surface under the key's matrix, shifted).
    void draw(cairo_t* cr, double alpha, const std::function<void(cairo_t*)>& paint);
    // The copy's pixels, if the last tracked frame draws from it and it was made.
    cairo_surface_t* pixels() const { return frame_ ? pixels_.get() : nullptr; }
    const Key& key() const { return key_; }

private:
    Key key_;
    PixelRect area_;  // relative to the whole stage pixel of the origin
    std::shared_ptr<cairo_surface_t> pixels_;
    uint64_t generation_ = 0;
    uint64_t frame_ = 0;   // the frame that draws from it
    int ox_ = 0, oy_ = 0;  // that frame's whole origin pixel
    Key seen_;             // the last state seen, and the frame it was first seen in
    uint64_t seen_since_ = 0;
};

// Fills the rectangle with the source set on cr (or paints it with alpha below 1).
void fill_with_alpha(cairo_t* cr, double x, double y, double w, double h, double alpha);

}  // namespace rt
