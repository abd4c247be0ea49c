/*
 * Runs image filters and colour transforms in place on premultiplied ARGB32 cairo surfaces, and
 * works out how far a filter spreads past its content. The glow, shadow and bevel copy the alpha
 * channel into a float plane, blur it, turn it into an opacity mask and composite it with the
 * untouched source pixels; the plain blur does the same plane work on all four channels. The
 * matrix and colour transforms go pixel by pixel instead. Reusable buffers are kept per thread.
 * The padding functions must follow the same blur limits and offsets as the filters, or the
 * surface will be too small for the result.
 */
#include "runtime/Filters.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

namespace {

// A view of the surface's own memory, not a copy, so the surface must outlive it. The flush
// completes pending cairo drawing before the pixels are read; after writing, the caller has to
// mark the surface dirty.
struct Image {
    uint32_t* px;
    int w, h, stride;  // stride in pixels
    explicit Image(cairo_surface_t* s) {
        cairo_surface_flush(s);
        px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        w = cairo_image_surface_get_width(s);
        h = cairo_image_surface_get_height(s);
        // Cairo gives the stride in bytes and may pad rows, so it can exceed w. Pixel addresses
        // therefore go through at(), while the float planes are packed at exactly w per row.
        stride = cairo_image_surface_get_stride(s) / 4;
    }
    uint32_t& at(int x, int y) { return px[y * stride + x]; }
};

// One buffer per thread, kept between box passes. It still holds the sums of the previous pass, so
// box_columns has to size and zero it before use, and two users on one thread must not overlap.
std::vector<double>& column_scratch() {
    thread_local std::vector<double> v;
    return v;
}

// Float planes from a pool: the planes of one filter are taken and given back, so that
// renders reuse their memory instead of faulting in fresh pages.
class Plane {
public:
    // A pooled vector arrives with old contents; assign overwrites them and allocates only when
    // its capacity is below n.
    explicit Plane(size_t n) : v_(take()) { v_.assign(n, 0.0f); }
    Plane(const Plane& o) : v_(take()) { v_.assign(o.v_.begin(), o.v_.end()); }
    // The source is left without capacity, which its destructor takes as the sign that there is no
    // buffer to give back.
    Plane(Plane&& o) noexcept : v_(std::move(o.v_)) {}
    Plane& operator=(const Plane&) = delete;
    ~Plane() {
        if (v_.capacity()) pool().push_back(std::move(v_));
    }
    float& operator[](size_t i) { return v_[i]; }
    float operator[](size_t i) const { return v_[i]; }
    float* data() { return v_.data(); }
    const float* data() const { return v_.data(); }
    size_t size() const { return v_.size(); }
    float* begin() { return v_.data(); }
    float* end() { return v_.data() + v_.size(); }
    void swap(Plane& o) { v_.swap(o.v_); }

private:
    static std::vector<std::vector<float>>& pool() {
        thread_local std::vector<std::vector<float>> p;
        return p;
    }
    // Takes the buffer returned last, whatever its size, or an empty vector when the pool has
    // none. Popping after the move keeps the emptied shell out of the pool.
    static std::vector<float> take() {
        auto& p = pool();
        if (p.empty()) return {};
        std::vector<float> v = std::move(p.back());
        p.pop_back();
        return v;
    }
    std::vector<float> v_;
};

// Bytes as floats in 0..1.
const float* unit() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table.data();
}

// The shift picks the channel of an ARGB32 pixel: 24 for alpha, 16 red, 8 green, 0 blue.
inline float chan(uint32_t p, int shift) { return unit()[(p >> shift) & 255]; }

// Pixel arithmetic written once for one float and, where the processor has SSE2, for four
// floats at a time (the same operations in the same order, so every pixel gets the same
// result whichever way it is computed). vmin and vmax are those of SSE.
inline float vmin(float a, float b) { return a < b ? a : b; }
// When a comparison involves NaN it is false and b is returned, as the SSE instructions do, so the
// operands cannot be swapped freely.
inline float vmax(float a, float b) { return a > b ? a : b; }
template <class V>
V splat(float v);
template <>
inline float splat<float>(float v) {
    return v;
}
// The unnamed second parameter carries no value; its type selects between reading one float and
// reading four.
inline float load(const float* p, float) { return *p; }
[[maybe_unused]] inline void store(float* p, float v) { *p = v; }
#if defined(__SSE2__)
// Four floats (the type of __m128 without its aliasing attribute, which templates drop).
typedef float F4 __attribute__((vector_size(16)));
inline F4 vmin(F4 a, F4 b) { return _mm_min_ps(a, b); }
inline F4 vmax(F4 a, F4 b) { return _mm_max_ps(a, b); }
template <>
inline F4 splat<F4>(float v) {
    return _mm_set1_ps(v);
}
inline F4 load(const float* p, F4) { return _mm_loadu_ps(p); }
inline void store(float* p, F4 v) { _mm_storeu_ps(p, v); }
#endif

// The value goes first in vmax so that NaN ends up as 0 rather than passing through to the integer
// conversion in pack.
template <class V>
inline V unit_clamp(V v) {
    return vmin(vmax(v, splat<V>(0.0f)), splat<V>(1.0f));
}

// A premultiplied pixel's channels in 0..1.
template <class V>
struct Px {
    V r, g, b, a;
};

inline Px<float> unpack(uint32_t p) {
    const float* u = unit();
    return {u[(p >> 16) & 255], u[(p >> 8) & 255], u[p & 255], u[p >> 24]};
}

// Rounded to bytes, the opacity kept to 0..1 and the colours to 0..opacity.
inline uint32_t pack(const Px<float>& c) {
    // Limiting the colours to the opacity keeps the pixel validly premultiplied after filter
    // arithmetic or rounding has pushed a channel above it. With opacity 0.5 and red 0.8, red is
    // cut to 0.5, and 0.5 * 255 + 0.5 = 128 is stored for both. The values are never negative
    // here, so truncating after adding 0.5 rounds to nearest.
    float a = unit_clamp(c.a);
    auto q = [](float v) { return static_cast<uint32_t>(static_cast<int>(v * 255.0f + 0.5f)); };
    return (q(a) << 24) | (q(vmin(vmax(c.r, 0.0f), a)) << 16) | (q(vmin(vmax(c.g, 0.0f), a)) << 8) |
           q(vmin(vmax(c.b, 0.0f), a));
}

inline uint32_t pack(float r, float g, float b, float a) { return pack(Px<float>{r, g, b, a}); }

#if defined(__SSE2__)
inline Px<F4> unpack(__m128i p) {
    const __m128i byte = _mm_set1_epi32(255);
    // Dividing by 255, rather than multiplying by a rounded reciprocal, gives the same floats as
    // the table behind the scalar unpack.
    const __m128 k = _mm_set1_ps(255.0f);
    auto c = [&](__m128i v) -> F4 { return _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(v, byte)), k); };
    return {c(_mm_srli_epi32(p, 16)), c(_mm_srli_epi32(p, 8)), c(p), c(_mm_srli_epi32(p, 24))};
}

inline __m128i pack(const Px<F4>& c) {
    F4 a = unit_clamp(c.a), zero = _mm_setzero_ps();
    // The conversion truncates, like the cast in the scalar pack; one that rounds by itself would
    // add a second rounding to the 0.5.
    auto q = [](F4 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f))); };
    __m128i r = q(vmin(vmax(c.r, zero), a)), g = q(vmin(vmax(c.g, zero), a)), b = q(vmin(vmax(c.b, zero), a));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(q(a), 24), _mm_slli_epi32(r, 16)),
                        _mm_or_si128(_mm_slli_epi32(g, 8), b));
}
#endif

// Replaces each pixel of the row by fn(pixel, x) (fn is generic over float and four floats).
template <class Fn>
void map_pixels(uint32_t* row, int n, Fn&& fn) {
    // A row of 10 pixels takes two steps of four, at x = 0 and 4, and then pixels 8 and 9 singly.
    // In a step of four, x is the leftmost pixel, so fn must load any parallel data from x onward
    // with the same width. Rows need no alignment, hence the unaligned load and store.
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), pack(fn(unpack(p), x)));
    }
#endif
    for (; x < n; ++x) row[x] = pack(fn(unpack(row[x]), x));
}

// Replaces each value by fn(value).
template <class Fn>
void map_floats(float* v, size_t n, Fn&& fn) {
    // The same split as map_pixels: whole groups of four first, then up to three values singly.
    // Each value is replaced on its own, so fn cannot rely on its neighbours.
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) store(v + i, fn(load(v + i, F4{})));
#endif
    for (; i < n; ++i) v[i] = fn(v[i]);
}

// The plane has no row padding: pixel (x, y) is at y * w + x, the layout that the blur, shift and
// compositing code index by.
Plane alpha_plane(Image& im) {
    Plane a(static_cast<size_t>(im.w) * im.h);
    const float* u = unit();
    for (int y = 0; y < im.h; ++y) {
        const uint32_t* row = &im.at(0, y);
        float* out = a.data() + static_cast<size_t>(y) * im.w;
        for (int x = 0; x < im.w; ++x) out[x] = u[row[x] >> 24];
    }
    return a;
}

// One box pass of fractional width w: out(i) is the average of the piecewise-constant
// signal (sample k covers [k, k + 1), zero beyond the ends) over [i + 0.5 - w / 2,
// i + 0.5 + w / 2]: the samples ka + 1 .. kb - 1 from i whole, sample ka by 1 - fa and
// sample kb by fb.
struct Box {
    // For width 4 the window runs from -1.5 to 2.5 around i, so ka = -2, kb = 2 and fa = fb = 0.5:
    // half of sample -2, samples -1, 0 and 1 whole, and half of sample 2, which adds up to 4 and
    // is scaled by inv = 0.25. For width 3 both fractions are 0 and the window is three whole
    // samples.
    int ka, kb;
    double fa, fb, inv;
    explicit Box(double width) {
        double half = width / 2, oa = 0.5 - half, ob = 0.5 + half;
        ka = static_cast<int>(std::floor(oa));
        kb = static_cast<int>(std::floor(ob));
        fa = oa - ka;
        fb = ob - kb;
        inv = 1 / width;
    }
};

// One box pass down the columns, a row at a time: running sums for every column at once.
void box_columns(Plane& p, int w, int h, const Box& b) {
    // The pass reads rows behind the one being written, so it cannot work in place. The swap at
    // the end hands the result to p and lets the old buffer return to the pool.
    Plane out(p.size());
    std::vector<double>& run = column_scratch();
    run.assign(static_cast<size_t>(w), 0.0);
    auto row = [&](int y) -> const float* { return y >= 0 && y < h ? p.data() + static_cast<size_t>(y) * w : nullptr; };
    // Before row y is handled, run holds the sum of rows y + ka to y + kb - 1; this loop sets that
    // up for y = 0. Rows outside the plane add nothing, which makes the surroundings transparent.
    for (int k = b.ka; k < b.kb; ++k)
        if (const float* r = row(k))
            for (int x = 0; x < w; ++x) run[static_cast<size_t>(x)] += r[x];
    // Each row adds its fraction of the entering row, removes the fraction of the leaving row, and
    // then slides the sum by one. With width 3, a column 0, 0, 1, 0, 0 becomes 0, 1/3, 1/3, 1/3,
    // 0. The cost per row does not depend on the width. The sums are doubles to limit the rounding
    // error carried down the column.
    for (int y = 0; y < h; ++y) {
        const float* ra = row(y + b.ka);
        const float* rb = row(y + b.kb);
        float* o = out.data() + static_cast<size_t>(y) * w;
        double* s = run.data();
        // The four cases only sort out which of the two edge rows exist, so that the inner loops
        // need no test per pixel. A missing row counts as zero; with both missing, the sum stays
        // as it is.
        if (ra && rb) {
            for (int x = 0; x < w; ++x) {
                o[x] = static_cast<float>((s[x] + b.fb * rb[x] - b.fa * ra[x]) * b.inv);
                s[x] += static_cast<double>(rb[x]) - ra[x];
            }
        } else if (rb) {
            for (int x = 0; x < w; ++x) {
                o[x] = static_cast<float>((s[x] + b.fb * rb[x]) * b.inv);
                s[x] += rb[x];
            }
        } else if (ra) {
            for (int x = 0; x < w; ++x) {
                o[x] = static_cast<float>((s[x] - b.fa * ra[x]) * b.inv);
                s[x] -= ra[x];
            }
        } else {
            for (int x = 0; x < w; ++x) o[x] = static_cast<float>(s[x] * b.inv);
        }
    }
    p.swap(out);
}

// The w x h plane's columns as rows of t.
void transpose(const Plane& p, Plane& t, int w, int h) {
    constexpr int kBlock = 16;
    for (int y0 = 0; y0 < h; y0 += kBlock)
        for (int x0 = 0; x0 < w; x0 += kBlock)
            for (int y = y0; y < std::min(h, y0 + kBlock); ++y)
                for (int x = x0; x < std::min(w, x0 + kBlock); ++x)
                    t[static_cast<size_t>(x) * h + y] = p[static_cast<size_t>(y) * w + x];
}

// Box passes along x (on the transposed plane, where they run down the columns as well) and
// then along y: the passes commute, so this is the same blur as alternating them.
void blur_plane(Plane& p, int w, int h, double bx, double by, int quality) {
    if (w <= 0 || h <= 0) return;
    int passes = std::max(1, quality);
    if (bx > 1) {
        Plane t(p.size());
        transpose(p, t, w, h);
        // The transposed plane is h wide and w high, hence the exchanged sizes.
        for (int q = 0; q < passes; ++q) box_columns(t, h, w, Box(bx));
        transpose(t, p, h, w);
    }
    if (by > 1)
        for (int q = 0; q < passes; ++q) box_columns(p, w, h, Box(by));
}

// The plane moved by (dx, dy), bilinear, zero where it comes from outside.
Plane shifted(const Plane& p, int w, int h, double dx, double dy) {
    // Sines and cosines of right angles leave tiny remainders; dropping them avoids interpolating
    // where the shift is really zero on that axis.
    if (std::abs(dx) < 1e-6) dx = 0;
    if (std::abs(dy) < 1e-6) dy = 0;
    if (dx == 0 && dy == 0) return p;
    Plane out(p.size());
    // Every sample lies at the same fraction between its four sources.
    int ix = static_cast<int>(std::floor(-dx)), iy = static_cast<int>(std::floor(-dy));
    float fx = static_cast<float>(-dx - ix), fy = static_cast<float>(-dy - iy);
    float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    auto at = [&](int x, int y) -> float {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : p[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y) {
        int y0 = y + iy;
        float* o = out.data() + static_cast<size_t>(y) * w;
        // Inside the plane both source rows are read directly; at() with its bounds checks serves
        // the borders, where some of the four sources are missing and count as zero.
        bool rows_in = y0 >= 0 && y0 + 1 < h;
        const float* r0 = rows_in ? p.data() + static_cast<size_t>(y0) * w : nullptr;
        const float* r1 = rows_in ? r0 + w : nullptr;
        for (int x = 0; x < w; ++x) {
            int x0 = x + ix;
            if (rows_in && x0 >= 0 && x0 + 1 < w)
                o[x] = r0[x0] * w00 + r0[x0 + 1] * w10 + r1[x0] * w01 + r1[x0 + 1] * w11;
            else
                o[x] = at(x0, y0) * w00 + at(x0 + 1, y0) * w10 + at(x0, y0 + 1) * w01 + at(x0 + 1, y0 + 1) * w11;
        }
    }
    return out;
}

struct Rgb {
    float r, g, b;
};
Rgb rgb_of(uint32_t c) { return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f}; }

// Composites a coloured mask (alpha plane `m`, colour `c`) with the source: outer below it,
// inner on top of it inside its alpha, knockout drops the source.
enum class MaskMode { Inner, InnerKnockout, Knockout, HideObject, Outer };

// The mode is a template parameter, so the choice is made once per image and not for each pixel.
// The mask must have the image's size. Source colours are already premultiplied, whereas c is not
// and gets multiplied by the coverage.
template <MaskMode Mode>
void composite_rows(Image& im, const Plane& m, Rgb c) {
    for (int y = 0; y < im.h; ++y) {
        const float* mrow = m.data() + static_cast<size_t>(y) * im.w;
        map_pixels(&im.at(0, y), im.w, [&](auto s, int x) {
            using V = decltype(s.a);
            V ga = load(mrow + x, V{}), one = splat<V>(1.0f);
            V cr = splat<V>(c.r), cg = splat<V>(c.g), cb = splat<V>(c.b);
            if constexpr (Mode == MaskMode::Inner) {
                // The glow covers ga of the shape, so the source keeps 1 - ga of its colour.
                // Opacity stays s.a, which is why inner effects need no padding.
                V k = ga * s.a, keep = one - ga;  // the glow's coverage inside the shape
                return Px<V>{cr * k + s.r * keep, cg * k + s.g * keep, cb * k + s.b * keep, s.a};
            } else if constexpr (Mode == MaskMode::InnerKnockout) {
                V k = ga * s.a;
                return Px<V>{cr * k, cg * k, cb * k, k};
            } else if constexpr (Mode == MaskMode::Knockout) {
                V k = ga * (one - s.a);
                return Px<V>{cr * k, cg * k, cb * k, k};
            } else if constexpr (Mode == MaskMode::HideObject) {
                return Px<V>{cr * ga, cg * ga, cb * ga, ga};
            } else {
                // The source lies on top, so the mask shows only through what it leaves open. With
                // source opacity 0.25 and mask 0.8, the result is 0.25 + 0.8 * 0.75 = 0.85.
                V rest = one - s.a;
                return Px<V>{s.r + cr * ga * rest, s.g + cg * ga * rest, s.b + cb * ga * rest, s.a + ga * rest};
            }
        });
    }
}

// The flags have a precedence: inner decides first, then knockout, and hide_object counts only
// when both are off.
void composite_mask(Image& im, const Plane& m, Rgb c, bool inner, bool knockout, bool hide_object) {
    if (inner)
        knockout ? composite_rows<MaskMode::InnerKnockout>(im, m, c) : composite_rows<MaskMode::Inner>(im, m, c);
    else if (knockout)
        composite_rows<MaskMode::Knockout>(im, m, c);
    else if (hide_object)
        composite_rows<MaskMode::HideObject>(im, m, c);
    else
        composite_rows<MaskMode::Outer>(im, m, c);
}

// The blurred mask as the glow's opacity: strength, then alpha (inverted for inner glows).
void mask_strength(Plane& m, bool inner, double strength, double alpha) {
    float s = static_cast<float>(strength), a = static_cast<float>(alpha);
    map_floats(m.data(), m.size(), [&](auto v) {
        using V = decltype(v);
        // The clamp comes between strength and alpha, so strength hardens the edge while alpha
        // sets the ceiling. A mask value of 0.6 with strength 2 and alpha 0.5 goes 1.2, 1, 0.5;
        // for an inner glow it starts as 0.4 and ends at 0.4.
        V base = inner ? splat<V>(1.0f) - v : v;
        return unit_clamp(base * splat<V>(s)) * splat<V>(a);
    });
}

// The mask lives in its own plane, so the source pixels are still intact when they are composited
// with it.
void glow(Image& im, const GlowFilter& f) {
    Plane m = alpha_plane(im);
    blur_plane(m, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    mask_strength(m, f.inner, f.strength, f.alpha);
    composite_mask(im, m, rgb_of(f.color), f.inner, f.knockout, false);
}

void drop_shadow(Image& im, const DropShadowFilter& f) {
    double rad = f.angle * M_PI / 180.0;
    double dx = f.distance * std::cos(rad), dy = f.distance * std::sin(rad);
    // The mask moves before it is blurred, and parts moved off the surface are lost, so the
    // surface needs the padding from filter_padding. For an inner shadow, mask_strength later
    // inverts the moved mask, leaving the part of the shape that it no longer covers.
    Plane m = shifted(alpha_plane(im), im.w, im.h, dx, dy);
    blur_plane(m, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    mask_strength(m, f.inner, f.strength, f.alpha);
    composite_mask(im, m, rgb_of(f.color), f.inner, f.knockout, f.hide_object && !f.inner);
}

void bevel(Image& im, const BevelFilter& f) {
    Plane a = alpha_plane(im);
    // The blur replaces the contents of its plane, so it gets a copy.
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
            // At the left edge of a shape with angle 0, the sample ahead lies inside and the one
            // behind outside, so d is positive and gives highlight; at the right edge it is
            // negative and gives shadow. At most one of the two opacities is therefore non-zero
            // for a pixel.
            float d = ahead[i] - behind[i];
            float ha = unit_clamp(d * s) * static_cast<float>(f.highlight_alpha);
            float sa_ = unit_clamp(-d * s) * static_cast<float>(f.shadow_alpha);
            float lr = hc.r * ha + sc.r * sa_, lg = hc.g * ha + sc.g * sa_, lb = hc.b * ha + sc.b * sa_;
            float la = std::min(1.0f, ha + sa_);
            uint32_t& p = im.at(x, y);
            float pa = chan(p, 24), pr = chan(p, 16), pg = chan(p, 8), pb = chan(p, 0);
            // The weights limit the light to the wanted side of the edge. For a pixel of opacity
            // 0.25, their sum is 0.25 for Inner, 0.75 for Outer and 1 for Full.
            float wi = in ? pa : 0, wo = out ? 1 - pa : 0;
            float r, g, b, al;
            if (f.knockout) {
                r = lr * (wi + wo);
                g = lg * (wi + wo);
                b = lb * (wi + wo);
                al = la * (wi + wo);
            } else {
                // Inside the shape the light covers the source, which keeps 1 - la of its colour;
                // an outer bevel lies beneath and leaves it whole. Opacity grows only by the
                // outside part.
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
    size_t n = static_cast<size_t>(im.w) * im.h;
    // The channels are blurred premultiplied, so transparent pixels contribute no colour to their
    // neighbours. All four need the same widths and passes to keep the colours within the opacity.
    Plane a(n), r(n), g(n), b(n);
    const float* u = unit();
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            uint32_t p = im.at(x, y);
            size_t i = static_cast<size_t>(y) * im.w + x;
            a[i] = u[p >> 24];
            r[i] = u[(p >> 16) & 255];
            g[i] = u[(p >> 8) & 255];
            b[i] = u[p & 255];
        }
    for (Plane* c : {&a, &r, &g, &b}) blur_plane(*c, im.w, im.h, f.blur_x, f.blur_y, f.quality);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            size_t i = static_cast<size_t>(y) * im.w + x;
            im.at(x, y) = pack(r[i], g[i], b[i], a[i]);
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
            a = unit_clamp(a);
            p = pack(unit_clamp(r) * a, unit_clamp(g) * a, unit_clamp(b) * a, a);
        }
}

void color_matrix(Image& im, const ColorMatrixFilter& f) {
    const auto& m = f.matrix;
    per_pixel_unpremultiplied(im, [&](float& r, float& g, float& b, float& a) {
        // The input is scaled to 0..255 to match the offsets in the fifth column, and copied so
        // that each row sees the original channels. A red row of -1, 0, 0, 0, 255 turns red 0.2
        // into 51, then 204, then 0.8.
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

// An upper bound on the spread of blur_plane: each pass reaches at most half the width, rounded
// up. Width 4 with quality 3 gives 2 * 3 + 1 = 7 pixels.
int reach(double blur, int quality) {
    if (blur <= 1) return 0;
    return static_cast<int>(std::ceil(blur / 2)) * std::max(1, quality) + 1;
}

// An offset widens only the side it points to, and the opposite side keeps the full blur reach.
// With blur 4, one pass and dx = 2.83, the left gets 3 and the right 3 + 3 = 6.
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
    // One overload for each filter type, so a new type in the variant does not compile until its
    // padding is given. Inner effects stay within the shape's own opacity and need none.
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
            // A bevel samples the mask on both sides of the offset, so the largest side is used
            // all round.
            int m = std::max({p.left, p.right, p.top, p.bottom});
            return {m, m, m, m};
        }
        Padding operator()(const ColorMatrixFilter&) const { return {}; }
    };
    return std::visit(V{}, f);
}

// The sides add up, which covers filters applied in sequence, each spreading the result of the one
// before. An empty list needs no padding.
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
    // A null surface or any other pixel format is left unchanged, because the code below relies on
    // four-byte pixels with alpha.
    if (!s || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    Image im(s);
    if (im.w <= 0 || im.h <= 0) return;
    // The last branch takes whatever type is left, today the colour matrix; a new filter needs its
    // own branch here.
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
    // Tells cairo that the pixels were changed behind its back, so that it does not go on using
    // cached contents.
    cairo_surface_mark_dirty(s);
}

void apply_color_transform(cairo_surface_t* s, const ColorTransform& ct) {
    if (!s || ct.identity() || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    Image im(s);
    float rm = static_cast<float>(ct.red_multiplier), gm = static_cast<float>(ct.green_multiplier),
          bm = static_cast<float>(ct.blue_multiplier), am = static_cast<float>(ct.alpha_multiplier);
    // Offsets come in 0..255, while the channels are handled in 0..1.
    float ro = static_cast<float>(ct.red_offset / 255), go = static_cast<float>(ct.green_offset / 255),
          bo = static_cast<float>(ct.blue_offset / 255), ao = static_cast<float>(ct.alpha_offset / 255);
    // With no dependence on the old colour there is nothing to un-premultiply, so this case can
    // take the four-pixel path. Red 1 on a pixel of opacity 0.5 is stored as 0.5.
    if (rm == 0 && gm == 0 && bm == 0) {
        // A tint: the colour no longer depends on the pixel's, only the opacity does (a
        // transparent pixel stays transparent, unless the offset makes it opaque).
        float r = unit_clamp(ro), g = unit_clamp(go), b = unit_clamp(bo);
        for (int y = 0; y < im.h; ++y)
            map_pixels(&im.at(0, y), im.w, [&](auto s, int) {
                using V = decltype(s.a);
                V a = unit_clamp(s.a * splat<V>(am) + splat<V>(ao));
                return Px<V>{splat<V>(r) * a, splat<V>(g) * a, splat<V>(b) * a, a};
            });
        cairo_surface_mark_dirty(s);
        return;
    }
    // The general case needs straight colours, because an offset added to premultiplied ones would
    // have a different weight at each opacity.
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
