#include "Reading.h"

#include <algorithm>
#include <cmath>

namespace gen {

double Plane::at(double x, double y) const {
    // Pixel centres lie at half steps.
    double fx = std::clamp(x * res - 0.5, 0.0, side - 1.0), fy = std::clamp(y * res - 0.5, 0.0, side - 1.0);
    int x0 = std::min(static_cast<int>(fx), side - 2), y0 = std::min(static_cast<int>(fy), side - 2);
    double tx = fx - x0, ty = fy - y0;
    const float* p = v->data() + static_cast<size_t>(y0) * side + x0;
    double top = p[0] + (p[1] - p[0]) * tx, bottom = p[side] + (p[side + 1] - p[side]) * tx;
    return top + (bottom - top) * ty;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLineRows = 0.85;   // share of a line's length that must stand out
constexpr double kRingAngles = 0.8;  // share of a ring's round that must stand out
constexpr int kRegular = 3;          // this many lines in one band are a texture, not a digit

// Upright lines in one band: the raster of the band sampled along the tilted line direction,
// columns across it.
Beside line_in_band(const Plane& L, const Frame& f, int side, double threshold) {
    const double h = f.height, step = 1 / L.res, pad = 0.35 * h;
    const double r = f.rotation * kPi / 180, ux = std::cos(r), uy = std::sin(r), vx = -uy, vy = ux;
    const int rows = std::max(6, static_cast<int>(std::lround(h * L.res)));
    const int cols = static_cast<int>(std::lround((h + 2 * pad) * L.res));
    const int window = static_cast<int>(std::ceil(kLineLength * rows));
    const int smooth = std::max(1, static_cast<int>(std::lround(0.05 * h * L.res)));
    const int widest = std::max(2, static_cast<int>(std::floor(kLineWidth * h * L.res)));
    const int thinnest = std::max(2, static_cast<int>(std::lround(kLineThinnest * h * L.res)));
    std::vector<int> widths;
    for (int w = thinnest; w <= widest; w = std::max(w + 1, static_cast<int>(w * 1.4))) widths.push_back(w);
    Beside best;
    std::vector<double> grid(static_cast<size_t>(rows) * cols), sums(static_cast<size_t>(rows) * (cols + 1)),
        resp(static_cast<size_t>(rows));
    for (double share : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        const double ta = std::tan(share * kStrokeTilt * kPi / 180);
        for (int j = 0; j < rows; ++j) {
            double v = -h / 2 + (j + 0.5) * step;
            for (int k = 0; k < cols; ++k) {
                double u = side * (f.width / 2 - pad + (k + 0.5) * step) + v * ta;
                grid[static_cast<size_t>(j) * cols + k] = L.at(f.cx + u * ux + v * vx, f.cy + u * uy + v * vy);
            }
        }
        // Along the line, so the grain between its rows does not break it.
        for (int j = 0; j < rows; ++j) {
            double* s = &sums[static_cast<size_t>(j) * (cols + 1)];
            s[0] = 0;
            for (int k = 0; k < cols; ++k) {
                double a = 0;
                int n = 0;
                for (int d = -smooth; d <= smooth; ++d) {
                    int jj = j + d;
                    if (jj < 0 || jj >= rows) continue;
                    a += grid[static_cast<size_t>(jj) * cols + k];
                    ++n;
                }
                s[k + 1] = s[k] + a / n;
            }
        }
        for (int w : widths) {
            const int flank = std::max(static_cast<int>(L.res), (w + 1) / 2);
            int found = 0, last_end = -1;
            Beside here;
            for (int c = flank; c + w + flank <= cols; ++c) {
                double centre = -pad + (c + w / 2.0) * step;  // from the number's side
                if (centre < 0 || centre > h) continue;
                int best_run = 0;
                double total = 0;
                for (int j = 0; j < rows; ++j) {
                    const double* s = &sums[static_cast<size_t>(j) * (cols + 1)];
                    // Both halves of the bar stand out of both sides: a hairline within it does not.
                    const int m = c + w / 2;
                    double a = (s[m] - s[c]) / (m - c), b = (s[c + w] - s[m]) / (c + w - m),
                           left = (s[c] - s[c - flank]) / flank, right = (s[c + w + flank] - s[c + w]) / flank;
                    double lo = std::min({a - left, a - right, b - left, b - right}),
                           hi = std::max({a - left, a - right, b - left, b - right});
                    // A line, not the edge between two unlike sides (an object's outline).
                    double step_across = std::fabs(left - right);
                    resp[static_cast<size_t>(j)] = lo > step_across ? lo : -hi > step_across ? hi : 0;
                }
                // The longest window of the line's length where it stands out, lighter or darker.
                for (int pol : {1, -1}) {
                    int count = 0;
                    double sum = 0;
                    for (int j = 0; j < rows; ++j) {
                        double v = pol * resp[static_cast<size_t>(j)];
                        count += v >= threshold;
                        sum += std::max(0.0, v);
                        if (j >= window) {
                            double o = pol * resp[static_cast<size_t>(j - window)];
                            count -= o >= threshold;
                            sum -= std::max(0.0, o);
                        }
                        if (j + 1 >= window && count >= kLineRows * window && count > best_run) {
                            best_run = count;
                            total = sum / window;
                        }
                    }
                }
                if (best_run == 0) continue;
                if (c > last_end) ++found;
                last_end = c + w + flank;
                if (total > here.contrast) {
                    double u = side * (f.width / 2 + centre);
                    here = {Beside::Line, f.cx + u * ux, f.cy + u * uy, total};
                }
            }
            // Lines repeated across the band are the object's texture (seams, grain, joints).
            if (found >= kRegular) continue;
            if (here.contrast > best.contrast) best = here;
        }
    }
    return best;
}

// Rings and round things of digit size with their centre in one band.
Beside ring_in_band(const Plane& L, const Frame& f, int side, double threshold) {
    const double h = f.height;
    const double r = f.rotation * kPi / 180, ux = std::cos(r), uy = std::sin(r), vx = -uy, vy = ux;
    constexpr int kAngles = 24;
    const int allowed = kAngles - static_cast<int>(std::ceil(kRingAngles * kAngles));
    double cs[kAngles], sn[kAngles];
    for (int i = 0; i < kAngles; ++i) {
        cs[i] = std::cos(2 * kPi * i / kAngles);
        sn[i] = std::sin(2 * kPi * i / kAngles);
    }
    Beside best;
    for (double R = kRingSmallest * h / 2; R <= kRingLargest * h / 2 + 1e-9; R += 0.75) {
        const double d = std::max(1.5, 0.3 * R);
        for (double p = 0.3 * R; p <= h; p += 1)
            for (double v : {-0.15 * h, 0.0, 0.15 * h}) {
                double u = side * (f.width / 2 + p);
                double x = f.cx + u * ux + v * vx, y = f.cy + u * uy + v * vy;
                // Counts of angles that miss: a thin ring lighter or darker than both sides, a
                // round thing lighter or darker than around it.
                int miss[4] = {0, 0, 0, 0};
                double got[4] = {0, 0, 0, 0};
                for (int i = 0; i < kAngles; ++i) {
                    double in = L.at(x + (R - d) * cs[i], y + (R - d) * sn[i]);
                    double on = L.at(x + R * cs[i], y + R * sn[i]);
                    double out = L.at(x + (R + d) * cs[i], y + (R + d) * sn[i]);
                    double s[4] = {std::min(on - in, on - out), std::min(in - on, out - on), in - out, out - in};
                    bool alive = false;
                    for (int k = 0; k < 4; ++k) {
                        if (miss[k] > allowed) continue;
                        if (s[k] < threshold)
                            ++miss[k];
                        else
                            got[k] += s[k];
                        alive |= miss[k] <= allowed;
                    }
                    if (!alive) break;
                }
                for (int k = 0; k < 4; ++k) {
                    if (miss[k] > allowed) continue;
                    double c = got[k] / (kAngles - miss[k]);
                    if (c > best.contrast) best = {Beside::Ring, x, y, c};
                }
            }
    }
    return best;
}

}  // namespace

Beside digit_beside(const Plane& L, const Frame& f, double contrast) {
    const double threshold = std::max(kStrokeFloor, kStrokeShare * contrast);
    Beside best;
    for (int side : {-1, 1})
        for (Beside b : {line_in_band(L, f, side, threshold), ring_in_band(L, f, side, threshold)})
            if (b.contrast > best.contrast) best = b;
    return best;
}

double label_share(const Patch& o, double box_area, double cx, double cy, double picture_area) {
    if (o.area <= 0 || o.area > kLabelLargest * picture_area) return 0;
    double hx = (o.x1 - o.x0) / 2, hy = (o.y1 - o.y0) / 2;
    if (std::fabs(cx - o.mx) > kLabelCentre * hx || std::fabs(cy - o.my) > kLabelCentre * hy) return 0;
    return box_area / o.area;
}

}  // namespace gen
