#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "runtime/Filters.h"
#include "runtime/Image.h"
#include "runtime/Node.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class PixelCopy;

// A 32-bit bitmap (premultiplied ARGB32 cairo image surface). Held by shared_ptr, so nodes
// and caches share one bitmap; it lives while anything refers to it.
class BitmapData : public Object {
public:
    static constexpr int kMaxSide = 8192;

    // A bitmap of w x h pixels filled with `argb` (un-premultiplied 0xAARRGGBB; transparent
    // black by default). Sizes are clamped to 0 .. kMaxSide.
    BitmapData(int w, int h, bool transparent = true, uint32_t argb = 0);
    ~BitmapData() override;
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // Takes over an ARGB32 image surface (converted when it has another format).
    static std::shared_ptr<BitmapData> adopt(cairo_surface_t* s);
    // Reads a PNG file; null with a trace line when it cannot be read.
    static std::shared_ptr<BitmapData> load_png(const std::string& path);

    // Whether every pixel is opaque (found once for each change of the pixels).
    bool opaque() const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    cairo_surface_t* surface() const { return surface_; }

    std::shared_ptr<BitmapData> clone() const;
    // The whole bitmap resampled to w x h (at least 1 x 1) with cairo's good filter, which
    // averages what a pixel covers when reducing: made once, then drawn unscaled, so that no
    // frame resamples the original.
    std::shared_ptr<BitmapData> scaled(int w, int h) const;

    // Sets the pixels of the rectangle (clipped to the bitmap) to `argb`.
    void fill_rect(const Rect& r, uint32_t argb);
    // Replaces the pixels at dest with those of src's rectangle (no blending).
    void copy_pixels(const BitmapData& src, const Rect& src_rect, Point dest);
    // Draws a node's content (its children with their own transforms and effects, not the
    // node's own transform, alpha or effects) under m over what is there; with a colour
    // transform the drawing takes it first; with a clip (bitmap pixels) nothing falls outside.
    void draw(const Node& src, const Matrix& m = {}, const ColorTransform* ct = nullptr, const Rect* clip = nullptr);
    // Draws another bitmap under m over what is there (bilinear when smoothing).
    void draw(const BitmapData& src, const Matrix& m = {}, const ColorTransform* ct = nullptr,
              const Rect* clip = nullptr, bool smoothing = false);
    // Applies a filter or a colour transform to the whole bitmap in place.
    void apply(const Filter& f);
    void apply(const ColorTransform& ct);

    // Un-premultiplied 0xAARRGGBB; 0 outside the bitmap.
    uint32_t get_pixel32(int x, int y) const;
    // 0xRRGGBB.
    uint32_t get_pixel(int x, int y) const { return get_pixel32(x, y) & 0xFFFFFF; }
    Rgba pixel(int x, int y) const { return read_pixel(surface_, x, y); }
    void set_pixel32(int x, int y, uint32_t argb);

    bool write_png(const std::string& path) const { return rt::write_png(surface_, path); }

    // Changes with every change of the pixels (see Stamp.h). Code that draws into surface()
    // itself calls mark_changed afterwards, so that the frames showing it are redrawn.
    uint64_t stamp() const { return stamp_; }
    void mark_changed();

private:
    explicit BitmapData(cairo_surface_t* s);
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    uint64_t stamp_ = new_stamp();
    mutable uint64_t opaque_stamp_ = 0;
    mutable bool opaque_ = false;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// A display element that shows a bitmap (shared, not copied) at its origin. Without
// smoothing it samples the nearest pixel; with it, bilinear.
//
// A bitmap drawn scaled (without rotation) at one scale over some frames is drawn from a
// copy made at that scale and sub-pixel position, a plain copy of pixels; a turned one
// paints the whole device pixels it covers.
class Bitmap : public Node {
public:
    Bitmap();
    explicit Bitmap(BitmapDataPtr data, bool smoothing = false);
    ~Bitmap() override;
    Drawn<BitmapDataPtr> bitmap_data;
    Drawn<bool> smoothing{false};

    Rect content_bounds(const Matrix& m) const override;
    // Its box takes the pointer for its container; a disabled bitmap lets it through.
    bool hit_content(Point local) const override { return mouse_enabled && content_bounds(Matrix{}).contains(local); }
    uint64_t content_stamp() const override;
    uint64_t draw_stamp(const Matrix& m, double alpha, const Rect& view, uint64_t frame) const override;
    bool draws_in_parts(const Matrix& m) const override;
    PixelRect opaque_pixels(const Matrix& m) const override;
    // The scaled copy frames draw from, if any (for tests and tools).
    cairo_surface_t* scaled_copy() const;

protected:
    void render_content(const RenderState& rs) const override;

private:
    // Whether drawing under m (to device pixels) copies pixels to whole pixels.
    bool copies_pixels(const Matrix& m) const;
    // Draws the bitmap under cr's matrix.
    void draw_direct(cairo_t* cr, double alpha) const;

    StampOf<std::tuple<const BitmapData*, uint64_t, bool>> stamp_;
    mutable std::unique_ptr<PixelCopy> copy_;
};

}  // namespace rt
