#include "runtime/Filters.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

struct Image {
    uint32_t* px;
    int w, h, stride;  // stride in pixels
    explicit Image(cairo_surface_t* s) {
        cairo_surface_flush(s);
        px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        w = cairo_image_surface_get_width(s);
        h = cairo_image_surface_get_height(s);
        stride = cairo_image_surface_get_stride(s) / 4;
    }
    uint32_t& at(int x, int y) { return px[y * stride + x]; }
};

using Plane = std::vector<float>;

inline float chan(uint32_t p, int shift) { return static_cast<float>((p >> shift) & 255) / 255.0f; }

inline uint32_t pack(float r, float g, float b, float a) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    uint32_t qa = q(a), qr = std::min(q(r), qa), qg = std::min(q(g), qa), qb = std::min(q(b), qa);
    return (qa << 24) | (qr << 16) | (qg << 8) | qb;
}

Plane alpha_plane(Image& im) {
    Plane a(static_cast<size_t>(im.w) * im.h);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) a[static_cast<size_t>(y) * im.w + x] = chan(im.at(x, y), 24);
    return a;
}

// One box pass of fractional width `width` along a line of n samples (step `step`); zero
// beyond the ends. out(i) = average of the piecewise-constant signal over a window of that
// width centred on sample i, from prefix sums: the window's ends have the same fractional
// position for every i.
void box_line(float* data, int n, int step, double width, std::vector<double>& pre, std::vector<float>& tmp) {
    double half = width / 2, oa = 0.5 - half, ob = 0.5 + half;
    int ka = static_cast<int>(std::floor(oa)), kb = static_cast<int>(std::floor(ob));
    double fa = oa - ka, fb = ob - kb;
    int pad = std::max(-ka, kb) + 2;
    size_t len = static_cast<size_t>(n) + 2 * static_cast<size_t>(pad);
    tmp.assign(len, 0.0f);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        float v = data[static_cast<size_t>(i) * step];
        tmp[static_cast<size_t>(i + pad)] = v;
        any |= v != 0;
    }
    if (!any) return;  // an empty line stays empty
    pre.assign(len + 1, 0.0);
    for (size_t j = 0; j < len; ++j) pre[j + 1] = pre[j] + tmp[j];
    double inv = 1 / width;
    for (int i = 0; i < n; ++i) {
        size_t ja = static_cast<size_t>(i + ka + pad), jb = static_cast<size_t>(i + kb + pad);
        double v = (pre[jb] + fb * tmp[jb]) - (pre[ja] + fa * tmp[ja]);
        data[static_cast<size_t>(i) * step] = static_cast<float>(v * inv);
    }
}

void blur_plane(Plane& p, int w, int h, double bx, double by, int quality) {
    if (w <= 0 || h <= 0) return;
    std::vector<double> pre;
    std::vector<float> tmp;
    for (int q = 0; q < std::max(1, quality); ++q) {
        if (bx > 1)
            for (int y = 0; y < h; ++y) box_line(p.data() + static_cast<size_t>(y) * w, w, 1, bx, pre, tmp);
        if (by > 1)
            for (int x = 0; x < w; ++x) box_line(p.data() + x, h, w, by, pre, tmp);
    }
}

// The plane moved by (dx, dy), bilinear, zero where it comes from outside.
Plane shifted(const Plane& p, int w, int h, double dx, double dy) {
    if (std::abs(dx) < 1e-6) dx = 0;
    if (std::abs(dy) < 1e-6) dy = 0;
    if (dx == 0 && dy == 0) return p;
    Plane out(p.size(), 0.0f);
    if (dx == std::floor(dx) && dy == std::floor(dy)) {
        int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        for (int y = 0; y < h; ++y) {
            int sy = y - iy;
            if (sy < 0 || sy >= h) continue;
            for (int x = std::max(0, ix); x < std::min(w, w + ix); ++x)
                out[static_cast<size_t>(y) * w + x] = p[static_cast<size_t>(sy) * w + (x - ix)];
        }
        return out;
    }
    auto at = [&](int x, int y) -> float {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : p[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sx = x - dx, sy = y - dy;
            int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            float fx = static_cast<float>(sx - x0), fy = static_cast<float>(sy - y0);
            float v = at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) +
                      at(x0, y0 + 1) * (1 - fx) * fy + at(x0 + 1, y0 + 1) * fx * fy;
            out[static_cast<size_t>(y) * w + x] = v;
        }
    return out;
}

struct Rgb {
    float r, g, b;
};
Rgb rgb_of(uint32_t c) { return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f}; }

// Composites a coloured mask (alpha plane `m`, colour `c`) with the source: outer below it,
// inner on top of it inside its alpha, knockout drops the source.
void composite_mask(Image& im, const Plane& m, Rgb c, bool inner, bool knockout, bool hide_object) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint32_t& p = im.at(x, y);
            float sa = chan(p, 24), sr = chan(p, 16), sg = chan(p, 8), sb = chan(p, 0);
            float ga = m[static_cast<size_t>(y) * im.w + x];
            float r, g, b, a;
            if (inner) {
                float k = ga * sa;  // the glow's coverage inside the shape
                if (knockout) {
                    r = c.r * k;
                    g = c.g * k;
                    b = c.b * k;
                    a = k;
                } else {
                    r = c.r * k + sr * (1 - ga);
                    g = c.g * k + sg * (1 - ga);
                    b = c.b * k + sb * (1 - ga);
                    a = sa;
                }
            } else if (knockout) {
                float k = ga * (1 - sa);
                r = c.r * k;
                g = c.g * k;
                b = c.b * k;
                a = k;
            } else if (hide_object) {
                r = c.r * ga;
                g = c.g * ga;
                b = c.b * ga;
                a = ga;
            } else {
                r = sr + c.r * ga * (1 - sa);
                g = sg + c.g * ga * (1 - sa);
                b = sb + c.b * ga * (1 - sa);
                a = sa + ga * (1 - sa);
            }
            p = pack(r, g, b, a);
        }
}

void glow(Image& im, const GlowFilter& f) {
    Plane m = alpha_plane(im);
    blur_plane(m, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    for (float& v : m) {
        float base = f.inner ? 1 - v : v;
        v = std::clamp(base * static_cast<float>(f.strength), 0.0f, 1.0f) * static_cast<float>(f.alpha);
    }
    composite_mask(im, m, rgb_of(f.color), f.inner, f.knockout, false);
}

void drop_shadow(Image& im, const DropShadowFilter& f) {
    double rad = f.angle * M_PI / 180.0;
    double dx = f.distance * std::cos(rad), dy = f.distance * std::sin(rad);
    Plane m = shifted(alpha_plane(im), im.w, im.h, dx, dy);
    blur_plane(m, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    for (float& v : m) {
        float base = f.inner ? 1 - v : v;
        v = std::clamp(base * static_cast<float>(f.strength), 0.0f, 1.0f) * static_cast<float>(f.alpha);
    }
    composite_mask(im, m, rgb_of(f.color), f.inner, f.knockout, f.hide_object && !f.inner);
}

void bevel(Image& im, const BevelFilter& f) {
    Plane a = alpha_plane(im);
    Plane blurred = a;
    blur_plane(blurred, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    double rad = f.angle * M_PI / 180.0;
    double hx = f.distance / 2 * std::cos(rad), hy = f.distance / 2 * std::sin(rad);
    // Toward the light the mask rises: highlight; away from it, it falls: shadow.
    Plane ahead = shifted(blurred, im.w, im.h, -hx, -hy);  // value at p + offset
    Plane behind = shifted(blurred, im.w, im.h, hx, hy);   // value at p - offset
    Rgb hc = rgb_of(f.highlight_color), sc = rgb_of(f.shadow_color);
    float s = static_cast<float>(f.strength);
    bool in = f.type != BevelFilter::Type::Outer, out = f.type != BevelFilter::Type::Inner;
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            size_t i = static_cast<size_t>(y) * im.w + x;
            float d = ahead[i] - behind[i];
            float ha = std::clamp(d * s, 0.0f, 1.0f) * static_cast<float>(f.highlight_alpha);
            float sa_ = std::clamp(-d * s, 0.0f, 1.0f) * static_cast<float>(f.shadow_alpha);
            float lr = hc.r * ha + sc.r * sa_, lg = hc.g * ha + sc.g * sa_, lb = hc.b * ha + sc.b * sa_;
            float la = std::min(1.0f, ha + sa_);
            uint32_t& p = im.at(x, y);
            float pa = chan(p, 24), pr = chan(p, 16), pg = chan(p, 8), pb = chan(p, 0);
            float wi = in ? pa : 0, wo = out ? 1 - pa : 0;
            float r, g, b, al;
            if (f.knockout) {
                r = lr * (wi + wo);
                g = lg * (wi + wo);
                b = lb * (wi + wo);
                al = la * (wi + wo);
            } else {
                float keep = in ? 1 - la : 1;
                r = pr * keep + lr * (wi + wo);
                g = pg * keep + lg * (wi + wo);
                b = pb * keep + lb * (wi + wo);
                al = pa + la * wo;
            }
            p = pack(r, g, b, al);
        }
}

void blur(Image& im, const BlurFilter& f) {
    std::array<Plane, 4> ch;
    for (int c = 0; c < 4; ++c) ch[c].resize(static_cast<size_t>(im.w) * im.h);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint32_t p = im.at(x, y);
            size_t i = static_cast<size_t>(y) * im.w + x;
            for (int c = 0; c < 4; ++c) ch[c][i] = chan(p, 24 - 8 * c);
        }
    for (auto& c : ch) blur_plane(c, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            size_t i = static_cast<size_t>(y) * im.w + x;
            im.at(x, y) = pack(ch[1][i], ch[2][i], ch[3][i], ch[0][i]);
        }
}

template <class F>
void per_pixel_unpremultiplied(Image& im, F&& fn) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint32_t& p = im.at(x, y);
            float a = chan(p, 24);
            float r = 0, g = 0, b = 0;
            if (a > 0) {
                r = chan(p, 16) / a;
                g = chan(p, 8) / a;
                b = chan(p, 0) / a;
            }
            fn(r, g, b, a);
            a = std::clamp(a, 0.0f, 1.0f);
            p = pack(std::clamp(r, 0.0f, 1.0f) * a, std::clamp(g, 0.0f, 1.0f) * a, std::clamp(b, 0.0f, 1.0f) * a, a);
        }
}

void color_matrix(Image& im, const ColorMatrixFilter& f) {
    const auto& m = f.matrix;
    per_pixel_unpremultiplied(im, [&](float& r, float& g, float& b, float& a) {
        float in[4] = {r * 255, g * 255, b * 255, a * 255};
        float o[4];
        for (int row = 0; row < 4; ++row) {
            double v = m[row * 5 + 4];
            for (int k = 0; k < 4; ++k) v += m[row * 5 + k] * in[k];
            o[row] = static_cast<float>(v / 255.0);
        }
        r = o[0];
        g = o[1];
        b = o[2];
        a = o[3];
    });
}

int reach(double blur, int quality) {
    if (blur <= 1) return 0;
    return static_cast<int>(std::ceil(blur / 2)) * std::max(1, quality) + 1;
}

Padding pad_for(double bx, double by, int q, double dx, double dy) {
    int rx = reach(bx, q), ry = reach(by, q);
    Padding p;
    p.left = rx + static_cast<int>(std::ceil(std::max(0.0, -dx)));
    p.right = rx + static_cast<int>(std::ceil(std::max(0.0, dx)));
    p.top = ry + static_cast<int>(std::ceil(std::max(0.0, -dy)));
    p.bottom = ry + static_cast<int>(std::ceil(std::max(0.0, dy)));
    return p;
}

}  // namespace

Padding filter_padding(const Filter& f) {
    struct V {
        Padding operator()(const BlurFilter& b) const { return pad_for(b.blur_x, b.blur_y, b.quality, 0, 0); }
        Padding operator()(const GlowFilter& g) const {
            return g.inner ? Padding{} : pad_for(g.blur_x, g.blur_y, g.quality, 0, 0);
        }
        Padding operator()(const DropShadowFilter& d) const {
            if (d.inner) return {};
            double r = d.angle * M_PI / 180.0;
            return pad_for(d.blur_x, d.blur_y, d.quality, d.distance * std::cos(r), d.distance * std::sin(r));
        }
        Padding operator()(const BevelFilter& b) const {
            if (b.type == BevelFilter::Type::Inner) return {};
            double r = b.angle * M_PI / 180.0, h = b.distance / 2;
            Padding p = pad_for(b.blur_x, b.blur_y, b.quality, h * std::cos(r), h * std::sin(r));
            int m = std::max({p.left, p.right, p.top, p.bottom});
            return {m, m, m, m};
        }
        Padding operator()(const ColorMatrixFilter&) const { return {}; }
    };
    return std::visit(V{}, f);
}

Padding filter_padding(const std::vector<Filter>& fs) {
    Padding t;
    for (auto& f : fs) {
        Padding p = filter_padding(f);
        t.left += p.left;
        t.top += p.top;
        t.right += p.right;
        t.bottom += p.bottom;
    }
    return t;
}

void apply_filter(cairo_surface_t* s, const Filter& f) {
    if (!s || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    Image im(s);
    if (im.w <= 0 || im.h <= 0) return;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, BlurFilter>)
                blur(im, v);
            else if constexpr (std::is_same_v<T, GlowFilter>)
                glow(im, v);
            else if constexpr (std::is_same_v<T, DropShadowFilter>)
                drop_shadow(im, v);
            else if constexpr (std::is_same_v<T, BevelFilter>)
                bevel(im, v);
            else
                color_matrix(im, v);
        },
        f);
    cairo_surface_mark_dirty(s);
}

void apply_color_transform(cairo_surface_t* s, const ColorTransform& ct) {
    if (!s || ct.identity() || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    Image im(s);
    float rm = static_cast<float>(ct.red_multiplier), gm = static_cast<float>(ct.green_multiplier),
          bm = static_cast<float>(ct.blue_multiplier), am = static_cast<float>(ct.alpha_multiplier);
    float ro = static_cast<float>(ct.red_offset / 255), go = static_cast<float>(ct.green_offset / 255),
          bo = static_cast<float>(ct.blue_offset / 255), ao = static_cast<float>(ct.alpha_offset / 255);
    per_pixel_unpremultiplied(im, [&](float& r, float& g, float& b, float& a) {
        if (a <= 0 && ao <= 0) return;  // a transparent pixel stays transparent
        r = r * rm + ro;
        g = g * gm + go;
        b = b * bm + bo;
        a = a * am + ao;
    });
    cairo_surface_mark_dirty(s);
}

}  // namespace rt
