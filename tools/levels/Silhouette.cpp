// The hit shape of a number: its glyphs' filled silhouette (holes filled, the gaps between
// its digits bridged) grown by kHitGrow, traced back into one closed outline.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Targets.h"

namespace gen {

namespace {

constexpr int kRes = 4;  // raster pixels per picture unit

// A binary raster over part of the picture; pixel (x, y) covers [x, x + 1) x [y, y + 1) of
// raster space, picture point = (ox + x) / kRes.
struct Bits {
    int ox = 0, oy = 0, w = 0, h = 0;
    std::vector<unsigned char> v;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && v[static_cast<size_t>(y) * w + x]; }
};

// Squared Euclidean distance transform in one dimension (Felzenszwalb and Huttenlocher).
void edt_1d(const std::vector<float>& f, std::vector<float>& d, int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<float> z(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            int p = v[static_cast<size_t>(k)];
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
                 (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {  // only when k == 0 and the parabola dominates
            v[0] = q;
            z[1] = std::numeric_limits<float>::infinity();
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<size_t>(p)];
    }
}

// Squared distance of every pixel to the nearest set pixel.
std::vector<float> distance2(const Bits& b) {
    const float inf = 1e20f;
    std::vector<float> out(static_cast<size_t>(b.w) * b.h);
    for (size_t i = 0; i < out.size(); ++i) out[i] = b.v[i] ? 0 : inf;
    int n = std::max(b.w, b.h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n));
    for (int x = 0; x < b.w; ++x) {
        for (int y = 0; y < b.h; ++y) f[static_cast<size_t>(y)] = out[static_cast<size_t>(y) * b.w + x];
        edt_1d(f, d, b.h);
        for (int y = 0; y < b.h; ++y) out[static_cast<size_t>(y) * b.w + x] = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) f[static_cast<size_t>(x)] = out[static_cast<size_t>(y) * b.w + x];
        edt_1d(f, d, b.w);
        for (int x = 0; x < b.w; ++x) out[static_cast<size_t>(y) * b.w + x] = d[static_cast<size_t>(x)];
    }
    return out;
}

// Every set pixel within r pixels of a set pixel (r > 0), or, for r < 0, every set pixel
// farther than -r from an unset one.
Bits morph(const Bits& b, double r) {
    Bits out = b;
    if (r >= 0) {
        std::vector<float> d = distance2(b);
        for (size_t i = 0; i < d.size(); ++i) out.v[i] = d[i] <= r * r;
    } else {
        Bits inv = b;
        for (auto& p : inv.v) p = !p;
        std::vector<float> d = distance2(inv);
        for (size_t i = 0; i < d.size(); ++i) out.v[i] = d[i] > r * r;
    }
    return out;
}

// Sets every unset pixel that the border cannot reach through unset pixels (4-connected).
void fill_holes(Bits& b) {
    std::vector<unsigned char> seen(b.v.size(), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= b.w || y >= b.h) return;
        size_t i = static_cast<size_t>(y) * b.w + x;
        if (b.v[i] || seen[i]) return;
        seen[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < b.w; ++x) push(x, 0), push(x, b.h - 1);
    for (int y = 0; y < b.h; ++y) push(0, y), push(b.w - 1, y);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % b.w, y = i / b.w;
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    for (size_t i = 0; i < b.v.size(); ++i) b.v[i] = b.v[i] || !seen[i];
}

// Number of 8-connected groups of set pixels.
int groups(const Bits& b) {
    std::vector<unsigned char> seen(b.v.size(), 0);
    std::vector<int> stack;
    int n = 0;
    for (size_t s = 0; s < b.v.size(); ++s) {
        if (!b.v[s] || seen[s]) continue;
        ++n;
        seen[s] = 1;
        stack.push_back(static_cast<int>(s));
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % b.w, y = i / b.w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (!b.at(nx, ny)) continue;
                    size_t k = static_cast<size_t>(ny) * b.w + nx;
                    if (!seen[k]) seen[k] = 1, stack.push_back(static_cast<int>(k));
                }
        }
    }
    return n;
}

struct Pt {
    double x, y;
};

// The outer boundary of the one group of set pixels, clockwise (y down), as the corners
// where it turns. Diagonal neighbours count as joined.
std::vector<Pt> trace(const Bits& b) {
    int sx = -1, sy = -1;
    for (int y = 0; y < b.h && sx < 0; ++y)
        for (int x = 0; x < b.w; ++x)
            if (b.at(x, y)) {
                sx = x, sy = y;
                break;
            }
    std::vector<Pt> out;
    if (sx < 0) return out;
    // Walk along pixel edges with the set pixels on the right.
    int cx = sx, cy = sy, dx = 1, dy = 0;
    auto set_at = [&](double px, double py) {
        return b.at(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    };
    const size_t limit = 4 * b.v.size() + 8;
    for (size_t step = 0; step < limit; ++step) {
        if (step > 0 && cx == sx && cy == sy && dx == 1 && dy == 0) break;
        int nx = -dy, ny = dx;  // right-hand normal
        bool left = set_at(cx + 0.5 * dx - 0.5 * nx, cy + 0.5 * dy - 0.5 * ny);
        bool right = set_at(cx + 0.5 * dx + 0.5 * nx, cy + 0.5 * dy + 0.5 * ny);
        int ndx = dx, ndy = dy;
        if (left)
            ndx = dy, ndy = -dx;  // turn left
        else if (!right)
            ndx = -dy, ndy = dx;  // turn right
        if (ndx != dx || ndy != dy) {
            out.push_back({static_cast<double>(cx), static_cast<double>(cy)});
            dx = ndx, dy = ndy;
            continue;  // turning stays on the corner
        }
        cx += dx, cy += dy;
    }
    return out;
}

// Douglas-Peucker on a closed polygon.
void simplify(const std::vector<Pt>& p, size_t a, size_t b, double tol, std::vector<char>& keep) {
    if (b <= a + 1) return;
    double best = -1;
    size_t at = a;
    double ux = p[b % p.size()].x - p[a].x, uy = p[b % p.size()].y - p[a].y, len = std::hypot(ux, uy);
    for (size_t i = a + 1; i < b; ++i) {
        double vx = p[i].x - p[a].x, vy = p[i].y - p[a].y;
        double d = len > 0 ? std::fabs(ux * vy - uy * vx) / len : std::hypot(vx, vy);
        if (d > best) best = d, at = i;
    }
    if (best <= tol) return;
    keep[at] = 1;
    simplify(p, a, at, tol, keep);
    simplify(p, at, b, tol, keep);
}

}  // namespace

Path hit_shape(const Path& ink, const Box& box, double height) {
    const double grow = kHitGrow * kRes;
    // Bridges wide enough to join the digits, and the box's centre inside: the first radius
    // of the list that gives one piece around the centre.
    for (double share : {0.1, 0.16, 0.24, 0.34, 0.46}) {
        double r = share * height * kRes;
        int pad = static_cast<int>(std::ceil(r + grow)) + 3;
        Bits b;
        b.ox = static_cast<int>(std::floor(box.x0 * kRes)) - pad;
        b.oy = static_cast<int>(std::floor(box.y0 * kRes)) - pad;
        b.w = static_cast<int>(std::ceil(box.x1 * kRes)) + pad - b.ox;
        b.h = static_cast<int>(std::ceil(box.y1 * kRes)) + pad - b.oy;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, b.w, b.h);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, -b.ox, -b.oy);
        cairo_scale(cr, kRes, kRes);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        append_path(cr, ink);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        b.v.assign(static_cast<size_t>(b.w) * b.h, 0);
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) b.v[static_cast<size_t>(y) * b.w + x] = d[y * stride + x] >= 100;
        cairo_surface_destroy(s);

        Bits closed = morph(b, r);
        fill_holes(closed);
        closed = morph(closed, -r);
        for (size_t i = 0; i < b.v.size(); ++i) closed.v[i] = closed.v[i] || b.v[i];
        fill_holes(closed);
        Bits grown = morph(closed, grow);
        fill_holes(grown);
        int cx = static_cast<int>((box.x0 + box.x1) / 2 * kRes) - b.ox,
            cy = static_cast<int>((box.y0 + box.y1) / 2 * kRes) - b.oy;
        if (groups(grown) != 1 || !closed.at(cx, cy)) continue;

        std::vector<Pt> corners = trace(grown);
        if (corners.size() < 3) continue;
        std::vector<char> keep(corners.size(), 0);
        keep[0] = 1;
        simplify(corners, 0, corners.size(), 0.7, keep);
        Path out;
        for (size_t i = 0; i < corners.size(); ++i) {
            if (!keep[i]) continue;
            PathOp op{out.empty() ? PathOp::Move : PathOp::Line, {}};
            op.v[0] = std::round((b.ox + corners[i].x) / kRes * 100) / 100;
            op.v[1] = std::round((b.oy + corners[i].y) / kRes * 100) / 100;
            out.push_back(op);
        }
        out.push_back({PathOp::Close, {}});
        return out;
    }
    return {};
}

}  // namespace gen
