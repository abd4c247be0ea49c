#include "runtime/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/Trace.h"

namespace rt {

namespace {
uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (m((argb >> 16) & 255) << 16) | (m((argb >> 8) & 255) << 8) | m(argb & 255);
}

cairo_matrix_t to_cairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void set_source_argb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          (argb >> 24) / 255.0);
}
}  // namespace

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

std::shared_ptr<BitmapData> BitmapData::adopt(cairo_surface_t* s) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (s) cairo_surface_destroy(s);
        return nullptr;
    }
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
    return stamp_({bitmap_data.get(), bitmap_data ? bitmap_data->stamp() : 0, smoothing});
}

Rect Bitmap::content_bounds(const Matrix& m) const {
    if (!bitmap_data) return {};
    return m.apply(Rect{0, 0, static_cast<double>(bitmap_data->width()), static_cast<double>(bitmap_data->height())});
}

void Bitmap::render_content(const RenderState& rs) const {
    if (!bitmap_data || bitmap_data->width() == 0 || bitmap_data->height() == 0) return;
    cairo_t* cr = rs.cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool snapped = !smoothing && m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    if (snapped) {
        // Nearest sampling of a translated bitmap is a copy to whole pixels: let the
        // compositor take its blit path.
        cairo_save(cr);
        m.x0 = std::floor(m.x0 + 0.5);
        m.y0 = std::floor(m.y0 + 0.5);
        cairo_set_matrix(cr, &m);
    }
    cairo_set_source_surface(cr, bitmap_data->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, bitmap_data->width(), bitmap_data->height());
    if (rs.alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, rs.alpha);
        cairo_restore(cr);
    }
    if (snapped) cairo_restore(cr);
}

}  // namespace rt
