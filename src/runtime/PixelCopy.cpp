/*
 * Keeps a rendered copy of content whose state has settled and paints that in place of the
 * content. The per-frame tracking decides whether the copy serves and records its position;
 * drawing then renders the pixels if none are held and puts them on the target. Tracking must
 * therefore come first in a frame, since drawing relies on the key, area and origin it left.
 */
#include "runtime/PixelCopy.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace rt {

uint64_t PixelCopy::track(const Matrix& m, double alpha, uint64_t content, const PixelRect& seen, uint64_t frame,
                          const std::function<PixelRect(const Key&)>& area) {
    // Cleared first, so each early return below leaves the frame drawn directly.
    frame_ = 0;
    // Only the fraction enters the key, so moves by whole pixels keep the copy: tx = -3.25 gives
    // pixel -4 and fraction 0.75.
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    Key key{m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy, alpha, content};
    PixelRect origin{static_cast<int>(ix), static_cast<int>(iy), 0, 0};
    PixelRect need{seen.x - origin.x, seen.y - origin.y, seen.w, seen.h};
    if (!(key_ == key && generation_ && area_.intersected(need) == need)) {
        if (!(seen_ == key)) {
            seen_ = key;
            seen_since_ = frame;
        }
        // A state first seen in frame 10 is drawn directly in 10 and 11, and can be copied from
        // 12.
        if (frame - seen_since_ < kSettleFrames) return content;
        PixelRect a = area(key);
        if (a.empty() || a.intersected(need) != need) return content;
        key_ = key;
        area_ = a;
        pixels_.reset();
        generation_ = new_stamp();
    }
    frame_ = frame;
    ox_ = origin.x;
    oy_ = origin.y;
    // Drawing from the copy draws differently from drawing directly: its own stamp.
    Hash hash;
    hash.add(content);
    hash.add(generation_);
    return hash.h;
}

namespace {

// The surface, or the same pixels without alpha where every one is opaque (which the
// compositor copies rather than blends).
cairo_surface_t* without_alpha_if_opaque(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255) return s;
    }
    cairo_surface_t* o = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // The rows are copied as one block, which needs equal strides; otherwise the original surface
    // is kept.
    if (cairo_image_surface_get_stride(o) != stride) {
        cairo_surface_destroy(o);
        return s;
    }
    std::memcpy(cairo_image_surface_get_data(o), data, static_cast<size_t>(stride) * h);
    cairo_surface_mark_dirty(o);
    cairo_surface_destroy(s);
    return o;
}

}  // namespace

void PixelCopy::draw(cairo_t* cr, double alpha, const std::function<void(cairo_t*)>& paint) {
    if (!pixels_) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area_.w, area_.h);
        cairo_t* pc = cairo_create(s);
        // Shifted so that the area's corner lands on pixel (0, 0): fx = 0.25 with area_.x = -2
        // gives 2.25.
        cairo_matrix_t m{key_.a, key_.b, key_.c, key_.d, key_.fx - area_.x, key_.fy - area_.y};
        cairo_set_matrix(pc, &m);
        paint(pc);
        cairo_destroy(pc);
        cairo_surface_flush(s);
        pixels_ = {without_alpha_if_opaque(s), cairo_surface_destroy};
    }
    int x = ox_ + area_.x, y = oy_ + area_.y;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels_.get(), x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    fill_with_alpha(cr, x, y, area_.w, area_.h, alpha);
    cairo_restore(cr);
}

void fill_with_alpha(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    cairo_rectangle(cr, x, y, w, h);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        // Painting with alpha covers the whole clip, so the rectangle becomes the clip until the
        // restore.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

}  // namespace rt
