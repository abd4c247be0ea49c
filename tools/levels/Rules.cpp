/*
 * Measures pictures and number outlines with cairo and plain pixel loops. A picture becomes a Grey
 * raster, from which the edge and blurred rasters are derived; surround and ring_stddev then
 * sample such rasters in bands around an outline, skipping pixels the Mask marks as covered by
 * numbers. All these rasters share one grid of kGreyRes pixels per unit, so the same pixel indices
 * work in each. Distances between outlines take a separate path: poly_of flattens curves into
 * polygons in picture units and outline_gap compares their segments.
 */
#include "Rules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Targets.h"

namespace gen {

// Averages each f x f block of source pixels into one grey value: a picture 2400 pixels wide gives
// f = 2, so four pixels per value. Only the width is checked, so the surface must be square, with
// 32-bit pixels holding red, green and blue in the low 24 bits; the top byte is ignored.
Grey grey_of(cairo_surface_t* s) {
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), stride = cairo_image_surface_get_stride(s);
    const int side = static_cast<int>(kSide) * kGreyRes;
    if (w % side) throw std::runtime_error("picture side is not a multiple of 1200");
    int f = w / side;
    const unsigned char* data = cairo_image_surface_get_data(s);
    Grey g;
    g.side = side;
    g.v.assign(static_cast<size_t>(side) * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double sum = 0;
            for (int j = 0; j < f; ++j) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(data + (y * f + j) * stride);
                for (int i = 0; i < f; ++i) {
                    uint32_t p = row[x * f + i];
                    sum += 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
                }
            }
            g.v[static_cast<size_t>(y) * side + x] = static_cast<float>(sum / (f * f));
        }
    return g;
}

// Blocks do not overlap, and a strip narrower than 8 pixels at the right or bottom is left out. A
// raster smaller than one block gives 0.
double flat_share(const Grey& g, double limit) {
    int blocks = 0, flat = 0;
    for (int by = 0; by + 8 <= g.side; by += 8)
        for (int bx = 0; bx + 8 <= g.side; bx += 8) {
            double s = 0, s2 = 0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    double v = g.at(x, y);
                    s += v;
                    s2 += v * v;
                }
            // Variance as the mean of squares less the squared mean; rounding can push it just
            // below 0 on an even block, which sqrt would turn into NaN. A block half 100 and half
            // 110 has a deviation of 5, so it is not flat at a limit of 4.
            double m = s / 64, var = std::max(0.0, s2 / 64 - m * m);
            ++blocks;
            flat += std::sqrt(var) < limit;
        }
    return blocks ? static_cast<double>(flat) / blocks : 0;
}

Mask::Mask() : side_(static_cast<int>(kSide) * kGreyRes) {
    s_ = cairo_image_surface_create(CAIRO_FORMAT_A8, side_, side_);
    cr_ = cairo_create(s_);
    // Lets add() take paths in picture units, while at() is indexed in pixels.
    cairo_scale(cr_, kGreyRes, kGreyRes);
    stride_ = cairo_image_surface_get_stride(s_);
    // The pointer is kept for the mask's lifetime: the surface owns the memory, and add() flushes
    // after each drawing so that at() sees it.
    data_ = cairo_image_surface_get_data(s_);
}

Mask::~Mask() {
    cairo_destroy(cr_);
    cairo_surface_destroy(s_);
}

// Coverage accumulates over calls, since nothing clears the surface. Both fill and stroke consume
// the current path, so one call's shape is not drawn again by the next.
void Mask::add(const Path& p, double line) {
    append_path(cr_, p);
    if (line > 0) {
        cairo_set_line_width(cr_, line);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr_);
    } else {
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
    }
    cairo_surface_flush(s_);
}

Grey edges_of(const Grey& g) {
    Grey e;
    e.side = g.side;
    e.v.assign(g.v.size(), 0);
    // The outermost pixels lack a full 3 x 3 neighbourhood and keep the value 0.
    for (int y = 1; y + 1 < g.side; ++y)
        for (int x = 1; x + 1 < g.side; ++x) {
            double gx = (g.at(x + 1, y - 1) + 2 * g.at(x + 1, y) + g.at(x + 1, y + 1)) -
                        (g.at(x - 1, y - 1) + 2 * g.at(x - 1, y) + g.at(x - 1, y + 1));
            double gy = (g.at(x - 1, y + 1) + 2 * g.at(x, y + 1) + g.at(x + 1, y + 1)) -
                        (g.at(x - 1, y - 1) + 2 * g.at(x, y - 1) + g.at(x + 1, y - 1));
            // Each kernel side weighs 1 + 2 + 1 = 4 and the sides lie 2 pixels apart, so dividing
            // by 8 gives grey levels per pixel: a ramp rising by 1 per pixel yields 1, and a sharp
            // upright step of 100 yields 50 in the columns on both sides of it.
            e.v[static_cast<size_t>(y) * g.side + x] = static_cast<float>(std::hypot(gx, gy) / 8);
        }
    return e;
}

// Blurs along rows, then along columns, which equals the full two-dimensional kernel at far less
// work. `sigma` must be above 0, as it divides the exponent, and `v` must hold w * h values.
std::vector<float> gaussian(const std::vector<float>& v, int w, int h, double sigma) {
    // The kernel is cut at three sigmas: sigma 2 gives r = 6 and 13 weights.
    int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> k(static_cast<size_t>(2 * r + 1));
    double total = 0;
    for (int i = -r; i <= r; ++i) total += k[static_cast<size_t>(i + r)] = std::exp(-i * i / (2 * sigma * sigma));
    // Scaled to sum to 1, so that an even area keeps its level despite the cut tails.
    for (double& c : k) c /= total;
    // One pass along rows (step 1) or columns (step w), edges repeated.
    auto pass = [&](const std::vector<float>& in, std::vector<float>& out, bool rows) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double a = 0;
                for (int i = -r; i <= r; ++i) {
                    int xx = rows ? std::clamp(x + i, 0, w - 1) : x, yy = rows ? y : std::clamp(y + i, 0, h - 1);
                    a += k[static_cast<size_t>(i + r)] * in[static_cast<size_t>(yy) * w + xx];
                }
                out[static_cast<size_t>(y) * w + x] = static_cast<float>(a);
            }
    };
    std::vector<float> tmp(v.size()), out(v.size());
    pass(v, tmp, true);
    pass(tmp, out, false);
    return out;
}

Grey blurred(const Grey& g, double sigma) {
    Grey out;
    out.side = g.side;
    out.v = gaussian(g.v, g.side, g.side, sigma * kGreyRes);
    return out;
}

namespace {

// The outline's pixels at kGreyRes, filled and widened by each of `widths` (units): one
// coverage raster per width over the same window.
struct Widened {
    // Window origin and size in raster pixels. The origin can be negative for an outline near the
    // picture's edge, so ox + x and oy + y need a bounds check before they index a picture raster.
    int ox = 0, oy = 0, w = 0, h = 0;
    std::vector<std::vector<unsigned char>> layers;
    // A pixel belongs to a layer when about half of it or more is covered.
    bool in(size_t layer, int x, int y) const { return layers[layer][static_cast<size_t>(y) * w + x] >= 128; }
};

// Layers come out in the order of `widths`, and callers address them by that index. The bool tells
// whether the inside is filled too; without it only a band along the outline is drawn.
Widened widened(const Path& outline, std::initializer_list<std::pair<double, bool>> widths) {
    const Box e = extents_of(outline);
    const double x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    double most = 0;
    for (auto& [wd, f] : widths) most = std::max(most, wd);
    Widened out;
    // The window fits the widest layer plus one unit to spare: an outline starting at x = 100 with
    // a widest of 12 starts at (100 - 12 - 1) * 2 = 174.
    out.ox = static_cast<int>(std::floor((x0 - most - 1) * kGreyRes));
    out.oy = static_cast<int>(std::floor((y0 - most - 1) * kGreyRes));
    out.w = static_cast<int>(std::ceil((x1 + most + 1) * kGreyRes)) - out.ox;
    out.h = static_cast<int>(std::ceil((y1 + most + 1) * kGreyRes)) - out.oy;
    for (auto& [width, filled] : widths) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, out.w, out.h);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, -out.ox, -out.oy);
        cairo_scale(cr, kGreyRes, kGreyRes);
        append_path(cr, outline);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // The path must survive the fill, because the stroke below widens the same shape.
        if (filled) cairo_fill_preserve(cr);
        // A stroke is centred on the path, so twice the width reaches `width` units outwards.
        cairo_set_line_width(cr, 2 * width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        std::vector<unsigned char> layer(static_cast<size_t>(out.w) * out.h);
        // Copied row by row because cairo's stride may be larger than the width, while layers are
        // packed.
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) layer[static_cast<size_t>(y) * out.w + x] = d[y * stride + x];
        cairo_surface_destroy(s);
        out.layers.push_back(std::move(layer));
    }
    return out;
}

}  // namespace

Surround surround(const Grey& edges, const Grey& blur, const Path& outline, const Mask& numbers) {
    // Layers: the outline's band, then filled and widened by 1.5, 3 and 12 units.
    Widened m = widened(outline, {{0.5, false}, {1.5, true}, {3, true}, {12, true}});
    double on = 0, around = 0, s = 0, s2 = 0;
    int n_on = 0, n_around = 0, n_far = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int gx = m.ox + x, gy = m.oy + y;
            if (gx < 0 || gy < 0 || gx >= edges.side || gy >= edges.side) continue;
            if (m.in(0, x, y)) {
                on += edges.at(gx, gy);
                ++n_on;
            }
            // Keeps the ring between 1.5 and 12 units outside; a pixel with even slight coverage
            // by a number is dropped, so its ink does not count as texture.
            if (!m.in(3, x, y) || m.in(1, x, y) || numbers.at(gx, gy) != 0) continue;
            around += edges.at(gx, gy);
            ++n_around;
            // The blurred levels are sampled only beyond 3 units.
            if (m.in(2, x, y)) continue;
            double v = blur.at(gx, gy);
            s += v;
            s2 += v * v;
            ++n_far;
        }
    Surround r;
    if (n_around) r.around = around / n_around;
    // The floor of 0.5 keeps a nearly even surrounding from inflating the ratio: 6 on the outline
    // over 0.2 around gives 12, not 30.
    if (n_on && n_around) r.visibility = (on / n_on) / std::max(0.5, r.around);
    // With 8 samples or fewer the deviation stays 0, the same value as for a perfectly uniform
    // surrounding.
    if (n_far > 8) {
        double mean = s / n_far;
        r.blurred_std = std::sqrt(std::max(0.0, s2 / n_far - mean * mean));
    }
    return r;
}

// The shape drawn here includes the outline's inside, so it is `numbers` that takes the number's
// own pixels out; the mask must already contain that number for the result to describe the ring
// alone.
double ring_stddev(const Grey& g, const Path& outline, const Mask& numbers, double width) {
    const Box e = extents_of(outline);
    const double x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    int ox = static_cast<int>(std::floor((x0 - width - 1) * kGreyRes));
    int oy = static_cast<int>(std::floor((y0 - width - 1) * kGreyRes));
    int w = static_cast<int>(std::ceil((x1 + width + 1) * kGreyRes)) - ox;
    int h = static_cast<int>(std::ceil((y1 + width + 1) * kGreyRes)) - oy;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -ox, -oy);
    cairo_scale(cr, kGreyRes, kGreyRes);
    append_path(cr, outline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2 * width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int gx = ox + x, gy = oy + y;
            if (gx < 0 || gy < 0 || gx >= g.side || gy >= g.side) continue;
            // Only fully covered pixels count, unlike the half-coverage test of Widened::in.
            if (d[y * stride + x] != 255 || numbers.at(gx, gy) != 0) continue;
            double v = g.at(gx, gy);
            sum += v;
            sum2 += v * v;
            ++n;
        }
    cairo_surface_destroy(s);
    if (n < 8) return 0;
    double m = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - m * m));
}

Poly poly_of(const Path& p) {
    // Nothing is drawn: the tiny surface only provides a context in which cairo can flatten
    // curves. With no scale set, the tolerance of 0.05 is in picture units.
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    cairo_set_tolerance(cr, 0.05);
    append_path(cr, p);
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    Poly out;
    // Inverted bounds, so the first point sets all four. An empty path leaves them inverted and
    // has no rings.
    out.x0 = out.y0 = 1e9;
    out.x1 = out.y1 = -1e9;
    // An element's length counts its header, so this steps to the next header and the point sits
    // at d[1]. Closing elements add no point; outline_gap joins each ring's last point to its
    // first.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        if (d->header.type == CAIRO_PATH_MOVE_TO) out.rings.emplace_back();
        if (d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO) {
            if (out.rings.empty()) out.rings.emplace_back();
            double x = d[1].point.x, y = d[1].point.y;
            out.rings.back().push_back(x);
            out.rings.back().push_back(y);
            out.x0 = std::min(out.x0, x);
            out.y0 = std::min(out.y0, y);
            out.x1 = std::max(out.x1, x);
            out.y1 = std::max(out.y1, y);
        }
    }
    cairo_path_destroy(flat);
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return out;
}

namespace {

double point_seg(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // The nearest position along the segment, held to its ends: for (0, 0) to (10, 0) and the
    // point (13, 4), t is cut from 1.3 to 1 and the distance is 5. A zero-length segment is
    // treated as its single point.
    double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// True only for a proper crossing. Segments that merely touch or lie on one line give a product of
// 0; outline_gap gets their zero distance from point_seg instead.
bool crosses(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    auto side = [](double ox, double oy, double px, double py, double qx, double qy) {
        double c = (px - ox) * (qy - oy) - (py - oy) * (qx - ox);
        return (c > 0) - (c < 0);
    };
    return side(ax, ay, bx, by, cx, cy) * side(ax, ay, bx, by, dx, dy) < 0 &&
           side(cx, cy, dx, dy, ax, ay) * side(cx, cy, dx, dy, bx, by) < 0;
}

bool inside(const Poly& p, double x, double y) {  // even-odd
    bool in = false;
    for (const auto& r : p.rings) {
        size_t n = r.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double xi = r[2 * i], yi = r[2 * i + 1], xj = r[2 * j], yj = r[2 * j + 1];
            // Comparing the two ends this way counts a shared vertex once and skips level edges,
            // so the division never meets a zero height.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
    }
    return in;
}

}  // namespace

double outline_gap(const Poly& a, const Poly& b) {
    if (a.rings.empty() || b.rings.empty()) return 1e9;
    // One point of each suffices for containment without crossing; crossings are found below. All
    // rings count together, so a shape inside the other's hole is outside it and gets a measured
    // distance.
    if (inside(b, a.rings[0][0], a.rings[0][1]) || inside(a, b.rings[0][0], b.rings[0][1])) return 0;
    double best = 1e9;
    for (const auto& ra : a.rings) {
        size_t na = ra.size() / 2;
        for (size_t i = 0; i < na; ++i) {
            size_t i2 = (i + 1) % na;
            double ax = ra[2 * i], ay = ra[2 * i + 1], bx = ra[2 * i2], by = ra[2 * i2 + 1];
            // Segments farther than the best distance so far cannot improve it.
            if (std::min(ax, bx) > b.x1 + best || std::max(ax, bx) < b.x0 - best || std::min(ay, by) > b.y1 + best ||
                std::max(ay, by) < b.y0 - best)
                continue;
            for (const auto& rb : b.rings) {
                size_t nb = rb.size() / 2;
                for (size_t k = 0; k < nb; ++k) {
                    size_t k2 = (k + 1) % nb;
                    double cx = rb[2 * k], cy = rb[2 * k + 1], dx = rb[2 * k2], dy = rb[2 * k2 + 1];
                    if (crosses(ax, ay, bx, by, cx, cy, dx, dy)) return 0;
                    // Segments that do not cross are closest at an end of one of them, so four
                    // end-to-segment distances cover every case.
                    best = std::min({best, point_seg(ax, ay, cx, cy, dx, dy), point_seg(bx, by, cx, cy, dx, dy),
                                     point_seg(cx, cy, ax, ay, bx, by), point_seg(dx, dy, ax, ay, bx, by)});
                }
            }
        }
    }
    return best;
}

}  // namespace gen
