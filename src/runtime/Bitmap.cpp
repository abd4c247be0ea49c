/*
 * Keeps pictures in cairo ARGB32 surfaces, edits them, and draws them as display nodes. Edits give
 * a buffer a new stamp, which outdates its remembered opacity and changes the content stamp of the
 * nodes that show it. For a scaled node, draw_stamp decides whether a resampled copy is worth
 * keeping and must run before render_content, which uses the copy only when it was drawn for the
 * same frame. Otherwise draw_direct samples the buffer itself, with a plain pixel copy where the
 * matrix allows one.
 */
#include "runtime/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/PixelCopy.h"
#include "runtime/Trace.h"

namespace rt {

namespace {
// Cairo's ARGB32 stores colours already multiplied by alpha. Adding 127 rounds to nearest:
// 0x80FF0000 has alpha 128, so red becomes (255 * 128 + 127) / 255 = 128 and the result is
// 0x80800000.
uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (m((argb >> 16) & 255) << 16) | (m((argb >> 8) & 255) << 8) | m(argb & 255);
}

// Both types list their six values in the same order, so b is cairo's yx and c its xy; swapping
// the two would turn pictures the other way.
cairo_matrix_t to_cairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
Matrix to_matrix(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

void set_source_argb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          (argb >> 24) / 255.0);
}
}  // namespace

// Sides above kMaxSide are traced and cut; negative ones become 0 silently. An opaque bitmap gets
// alpha 255 before the zero test, so colour 0 still fills it black, while a transparent one relies
// on cairo's new surfaces being clear.
BitmapData::BitmapData(int w, int h, bool transparent, uint32_t argb) : transparent_(transparent) {
    if (w > kMaxSide || h > kMaxSide)
        trace("BitmapData: size " + std::to_string(w) + " x " + std::to_string(h) + " is too large, clamped");
    width_ = std::clamp(w, 0, kMaxSide);
    height_ = std::clamp(h, 0, kMaxSide);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (!transparent) argb |= 0xFF000000u;
    if (argb != 0) fill_rect({0, 0, static_cast<double>(width_), static_cast<double>(height_)}, argb);
}

BitmapData::BitmapData(cairo_surface_t* s) : surface_(s) {
    width_ = cairo_image_surface_get_width(s);
    height_ = cairo_image_surface_get_height(s);
}

BitmapData::~BitmapData() {
    if (surface_) cairo_surface_destroy(surface_);
}

// Takes over the caller's reference in every case: on failure the surface is destroyed here and
// null is returned.
std::shared_ptr<BitmapData> BitmapData::adopt(cairo_surface_t* s) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (s) cairo_surface_destroy(s);
        return nullptr;
    }
    // Pixel code here reads four bytes with alpha on top. A PNG without alpha loads as RGB24,
    // whose top byte is undefined, so such surfaces are repainted into ARGB32 first.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* c = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(c);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = c;
    }
    return std::shared_ptr<BitmapData>(new BitmapData(s));
}

// Scans the pixels once per stamp and remembers the answer, so an edit that took no new stamp
// would leave it stale. An empty bitmap counts as not opaque.
bool BitmapData::opaque() const {
    if (opaque_stamp_ == stamp_) return opaque_;
    opaque_stamp_ = stamp_;
    opaque_ = width_ > 0 && height_ > 0;
    cairo_surface_flush(surface_);
    const unsigned char* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_ && opaque_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 255) {
                opaque_ = false;
                break;
            }
    }
    return opaque_;
}

// Cairo reports a failed read through an error surface, not null, so it still has to be destroyed,
// after its status has been put in the trace.
std::shared_ptr<BitmapData> BitmapData::load_png(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        trace("BitmapData: cannot read picture " + path + " (" + cairo_status_to_string(cairo_surface_status(s)) + ")");
        cairo_surface_destroy(s);
        return nullptr;
    }
    return adopt(s);
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_);
    c->copy_pixels(*this, {0, 0, static_cast<double>(width_), static_cast<double>(height_)}, {0, 0});
    return c;
}

std::shared_ptr<BitmapData> BitmapData::scaled(int w, int h) const {
    auto c = std::make_shared<BitmapData>(std::max(w, 1), std::max(h, 1), transparent_);
    // The scale below divides by the source's sides, so an empty source returns the new bitmap as
    // it was made.
    if (width_ == 0 || height_ == 0) return c;
    cairo_t* cr = cairo_create(c->surface_);
    cairo_scale(cr, static_cast<double>(c->width_) / width_, static_cast<double>(c->height_) / height_);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no dark rim at the edges
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(c->surface_);
    // The drawing above went straight to the surface, past the methods that take a stamp.
    c->mark_changed();
    return c;
}

// The SOURCE operator replaces pixels instead of blending, so filling a transparent bitmap with 0
// erases the area.
void BitmapData::fill_rect(const Rect& r, uint32_t argb) {
    stamp_ = new_stamp();
    if (!transparent_) argb |= 0xFF000000u;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_source_argb(cr, argb);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void BitmapData::copy_pixels(const BitmapData& src, const Rect& src_rect, Point dest) {
    stamp_ = new_stamp();
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The whole source is shifted so that src_rect's corner lands on dest: with src_rect.x = 10
    // and dest.x = 3 it starts at -7, and its column 10 falls on column 3. The rectangle below
    // cuts off the rest.
    cairo_set_source_surface(cr, src.surface_, dest.x - src_rect.x, dest.y - src_rect.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dest.x, dest.y, src_rect.width, src_rect.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

namespace {
// Runs `paint` onto the bitmap, through a colour-transformed layer when ct is given.
template <class Paint>
void draw_into(cairo_surface_t* target, int w, int h, const ColorTransform* ct, const Rect* clip, Paint&& paint) {
    // A colour transform may change only what is being painted, not what the target already holds.
    // The paint therefore goes to a clear layer of the target's size, which is transformed and
    // then blended over the target.
    bool layered = ct && !ct->identity();
    cairo_surface_t* dst = layered ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h) : target;
    cairo_t* cr = cairo_create(dst);
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    paint(cr);
    cairo_destroy(cr);
    if (layered) {
        apply_color_transform(dst, *ct);
        cairo_t* tc = cairo_create(target);
        cairo_set_source_surface(tc, dst, 0, 0);
        cairo_paint(tc);
        cairo_destroy(tc);
        cairo_surface_destroy(dst);
    }
    cairo_surface_flush(target);
}
}  // namespace

void BitmapData::draw(const Node& src, const Matrix& m, const ColorTransform* ct, const Rect* clip) {
    stamp_ = new_stamp();
    draw_into(surface_, width_, height_, ct, clip, [&](cairo_t* cr) { src.render_as(RenderState{cr, 1.0}, m, false); });
}

void BitmapData::draw(const BitmapData& src, const Matrix& m, const ColorTransform* ct, const Rect* clip,
                      bool smoothing) {
    stamp_ = new_stamp();
    draw_into(surface_, width_, height_, ct, clip, [&](cairo_t* cr) {
        cairo_matrix_t cm = to_cairo(m);
        cairo_set_matrix(cr, &cm);
        cairo_set_source_surface(cr, src.surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, src.width_, src.height_);
        cairo_fill(cr);
    });
}

void BitmapData::apply(const Filter& f) {
    stamp_ = new_stamp();
    apply_filter(surface_, f);
}
void BitmapData::apply(const ColorTransform& ct) {
    stamp_ = new_stamp();
    apply_color_transform(surface_, ct);
}

uint32_t BitmapData::get_pixel32(int x, int y) const {
    Rgba p = read_pixel(surface_, x, y);
    return (static_cast<uint32_t>(p.a) << 24) | (static_cast<uint32_t>(p.r) << 16) | (static_cast<uint32_t>(p.g) << 8) |
           static_cast<uint32_t>(p.b);
}

// Cairo requires the flush before its memory is touched and the dirty mark after. Positions
// outside the bitmap write nothing, yet still take a new stamp.
void BitmapData::set_pixel32(int x, int y, uint32_t argb) {
    stamp_ = new_stamp();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    cairo_surface_flush(surface_);
    auto* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = premultiply(argb);
    cairo_surface_mark_dirty(surface_);
}

void BitmapData::mark_changed() {
    cairo_surface_mark_dirty(surface_);
    stamp_ = new_stamp();
}

// ---- Bitmap

uint64_t Bitmap::content_stamp() const {
    // The buffer's address is part of the stamp, so putting another buffer in its place counts as
    // a change too.
    return stamp_({bitmap_data.get(), bitmap_data ? bitmap_data->stamp() : 0, smoothing});
}

Rect Bitmap::content_bounds(const Matrix& m) const {
    if (!bitmap_data) return {};
    return m.apply(Rect{0, 0, static_cast<double>(bitmap_data->width()), static_cast<double>(bitmap_data->height())});
}

namespace {

// Scaled copies are kept for bitmaps that cover at least this many stage pixels.
constexpr long long kCopyMinArea = 64 * 64;

}  // namespace

Bitmap::Bitmap() = default;
Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : bitmap_data(std::move(data)), smoothing(smoothing) {}
// Defined here, where PixelCopy is a complete type, as the unique_ptr to the copy needs for
// deleting it.
Bitmap::~Bitmap() = default;

cairo_surface_t* Bitmap::scaled_copy() const { return copy_ ? copy_->pixels() : nullptr; }

// Only a scaled bitmap that is neither turned nor skewed can use a copy; the others return the
// plain content stamp.
uint64_t Bitmap::draw_stamp(const Matrix& m, double, const Rect& view, uint64_t frame) const {
    uint64_t content = content_stamp();
    if (copy_) copy_->skip();
    if (!bitmap_data || m.b != 0 || m.c != 0 || (m.a == 1 && m.d == 1)) return content;
    double w = bitmap_data->width(), h = bitmap_data->height();
    PixelRect seen = PixelRect::around(m.apply(Rect{0, 0, w, h})).intersected(PixelRect::around(view));
    // A visible part of 100 x 40 is 4000 pixels, below 4096, so its copy is dropped. The limit on
    // tx and ty keeps the casts to int below in range.
    if (seen.area() < kCopyMinArea || std::abs(m.tx) > 1e8 || std::abs(m.ty) > 1e8) {
        copy_.reset();
        return content;
    }
    if (!copy_) copy_ = std::make_unique<PixelCopy>();
    PixelRect origin{static_cast<int>(std::floor(m.tx)), static_cast<int>(std::floor(m.ty)), 0, 0};
    return copy_->track(m, 1.0, content, seen, frame, [&](const PixelCopy::Key& key) {
        // What lies in view, with a quarter of the view around it to pan in.
        PixelRect v = PixelRect::around(view);
        // Measured from origin, like the rectangle it is intersected with. A view of 800 x 600 at
        // 0, 0 with origin 100, 50 gives x -300, y -200 and 1200 x 900: a margin of 200 and 150
        // pixels on each side.
        v = {v.x - origin.x - v.w / 4, v.y - origin.y - v.h / 4, v.w + v.w / 2, v.h + v.h / 2};
        PixelRect whole = PixelRect::around(Matrix{key.a, 0, 0, key.d, key.fx, key.fy}.apply(Rect{0, 0, w, h}));
        PixelRect area = whole.intersected(v);
        if (area.w > BitmapData::kMaxSide || area.h > BitmapData::kMaxSide) return PixelRect{};
        return area;
    });
}

bool Bitmap::copies_pixels(const Matrix& m) const {
    // Nearest sampling without scale is a copy to whole pixels, and so is bilinear at whole
    // pixels (cairo samples those as nearest).
    bool unscaled = m.b == 0 && m.c == 0 && m.a == 1 && m.d == 1;
    // At tx = 10.5 an unsmoothed bitmap still copies pixels, but a smoothed one would mix
    // neighbours and does not qualify.
    return unscaled && (!smoothing || (m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)));
}

bool Bitmap::draws_in_parts(const Matrix& m) const {
    if (copy_ && copy_->in_use()) return true;  // a copy of pixels
    // Any resampling but a copy rounds by the bounds it is drawn over.
    return copies_pixels(m);
}

// Reports only pixels that are sure to be solid, so it may name fewer than the bitmap covers; a
// turned bitmap, or one with a single translucent pixel, gives none.
PixelRect Bitmap::opaque_pixels(const Matrix& m) const {
    if (!bitmap_data || m.b != 0 || m.c != 0 || !bitmap_data->opaque()) return {};
    double w = bitmap_data->width(), h = bitmap_data->height();
    if (copies_pixels(m)) {
        // Copied to whole pixels (as draw_direct places it, and the scaled copy is unscaled).
        return PixelRect{static_cast<int>(std::floor(m.tx + 0.5)), static_cast<int>(std::floor(m.ty + 0.5)),
                         static_cast<int>(w), static_cast<int>(h)};
    }
    // Resampled: its edge pixels blend with what lies beyond the bitmap.
    Rect r = m.apply(Rect{0, 0, w, h});
    // Two pixels are left out on each side: 100 x 50 at scale 2 covers 200 x 100 and reports 196 x
    // 96 from 2, 2.
    return PixelRect::inside(Rect{r.x + 2, r.y + 2, r.width - 4, r.height - 4});
}

// Places the bitmap by the context's current matrix and needs bitmap_data to be set, which
// render_content checks first.
void Bitmap::draw_direct(cairo_t* cr, double alpha) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double w = bitmap_data->width(), h = bitmap_data->height();
    bool turned = m.xy != 0 || m.yx != 0;
    cairo_save(cr);
    // An offset of 10.4 becomes 10 and 10.5 becomes 11. opaque_pixels rounds the same way; if the
    // two differed, it would claim pixels that this draw leaves uncovered.
    if (copies_pixels(to_matrix(m))) {
        // A copy to whole pixels: let the compositor take its blit path.
        m.x0 = std::floor(m.x0 + 0.5);
        m.y0 = std::floor(m.y0 + 0.5);
        cairo_set_matrix(cr, &m);
        // Opaque: replacing what lies under it gives the pixels blending would, as a copy.
        if (alpha >= 1 && bitmap_data->opaque()) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    }
    cairo_set_source_surface(cr, bitmap_data->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    if (turned) {
        // Turned: paint the whole device pixels it covers (the source is transparent
        // beyond its edges) rather than compose it through a turned outline.
        PixelRect box = PixelRect::around(to_matrix(m).apply(Rect{0, 0, w, h}));
        // Cairo fixed the source to the turned matrix when it was set, so the picture stays turned
        // while the box is given in device pixels. Resetting the matrix before setting the source
        // would draw it upright.
        cairo_identity_matrix(cr);
        fill_with_alpha(cr, box.x, box.y, box.w, box.h, alpha);
    } else {
        fill_with_alpha(cr, 0, 0, w, h, alpha);
    }
    cairo_restore(cr);
}

void Bitmap::render_content(const RenderState& rs) const {
    if (!bitmap_data || bitmap_data->width() == 0 || bitmap_data->height() == 0) return;
    cairo_t* cr = rs.cr;
    if (copy_ && rs.frame && copy_->drawn_in(rs.frame)) {
        // The copy is painted at full alpha because rs.alpha is applied when the copy itself is
        // drawn; passing it to both would fade the bitmap twice.
        copy_->draw(cr, rs.alpha, [&](cairo_t* pc) { draw_direct(pc, 1.0); });
        return;
    }
    draw_direct(cr, rs.alpha);
}

}  // namespace rt
