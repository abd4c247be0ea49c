#include "Reading.h"

#include <algorithm>
#include <cmath>

namespace gen {

double Plane::at(double x, double y) const {
    if (!v || side < 2 || v->size() < static_cast<size_t>(side) * side) return 0;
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
constexpr double kRingAngles = 0.9;  // share of a ring's round that must stand out
constexpr int kRegular = 3;          // this many lines across a band and its margins are a texture, not a digit

// Upright lines in one band: the raster of the band sampled along the tilted line direction,
// columns across it.
Beside line_in_band(const Plane& L, const Frame& f, int side, double threshold) {
    const double h = f.height, step = 1 / L.res, pad = 0.35 * h;
    const double r = f.rotation * kPi / 180, ux = std::cos(r), uy = std::sin(r), vx = -uy, vy = ux;
    constexpr int rows = 20;  // along the line, a twentieth of the digit height apart
    const double along = h / rows;
    const int cols = static_cast<int>(std::lround((h + 2 * pad) * L.res));
    const int window = static_cast<int>(std::ceil(kLineLength * rows));
    constexpr int smooth = 1;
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
            double v = -h / 2 + (j + 0.5) * along;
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
        Beside here;
        std::vector<double> centres;  // of every line found at this tilt, beyond the band too
        for (int w : widths) {
            const int flank = std::max(static_cast<int>(L.res), (w + 1) / 2);
            for (int c = flank; c + w + flank <= cols; ++c) {
                double centre = -pad + (c + w / 2.0) * step;  // from the number's side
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
                centres.push_back(centre);
                if (centre < 0 || centre > h || total <= here.contrast) continue;
                double u = side * (f.width / 2 + centre);
                here = {Beside::Line, f.cx + u * ux, f.cy + u * uy, total};
            }
        }
        // Lines repeated across the band are the object's texture (seams, grain, joints).
        std::sort(centres.begin(), centres.end());
        int lines = 0;
        for (size_t i = 0; i < centres.size(); ++i) lines += i == 0 || centres[i] - centres[i - 1] > 1.5;
        if (lines < kRegular && here.contrast > best.contrast) best = here;
    }
    return best;
}

// How a ring of radius R around (x, y) stands out: a thin ring lighter or darker than both its
// sides, or a round thing lighter or darker than around it, on kRingAngles of its round.
double ring_at(const Plane& L, double x, double y, double R, double threshold) {
    constexpr int kAngles = 24;
    static const auto dirs = [] {
        std::vector<std::pair<double, double>> d;
        for (int i = 0; i < kAngles; ++i)
            d.push_back({std::cos(2 * kPi * i / kAngles), std::sin(2 * kPi * i / kAngles)});
        return d;
    }();
    const int allowed = kAngles - static_cast<int>(std::ceil(kRingAngles * kAngles));
    const double d = std::max(1.5, 0.3 * R);
    int miss[4] = {0, 0, 0, 0};
    double got[4] = {0, 0, 0, 0};
    for (const auto& [cs, sn] : dirs) {
        double in = L.at(x + (R - d) * cs, y + (R - d) * sn), on = L.at(x + R * cs, y + R * sn),
               out = L.at(x + (R + d) * cs, y + (R + d) * sn);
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
        if (!alive) return 0;
    }
    double best = 0;
    for (int k = 0; k < 4; ++k)
        if (miss[k] <= allowed) best = std::max(best, got[k] / (kAngles - miss[k]));
    return best;
}

// Rings and round things of digit size whose centre lies `p0` to `p1` units out from the
// number's side (`side` -1 left, 1 right; at least a third of the radius out when `beside`),
// within a sixth of a digit height of its line.
Beside ring_in_band(const Plane& L, const Frame& f, int side, double p0, double p1, bool beside, double threshold) {
    const double h = f.height;
    const double r = f.rotation * kPi / 180, ux = std::cos(r), uy = std::sin(r), vx = -uy, vy = ux;
    Beside best;
    for (double R = kRingSmallest * h / 2; R <= kRingLargest * h / 2 + 1e-9; R += 0.75)
        for (double p = beside ? std::max(p0, 0.3 * R) : p0; p <= p1 + 1e-9; p += 1)
            for (double v : {-0.15 * h, 0.0, 0.15 * h}) {
                double u = side * (f.width / 2 + p);
                double x = f.cx + u * ux + v * vx, y = f.cy + u * uy + v * vy;
                double c = ring_at(L, x, y, R, threshold);
                if (c > best.contrast) best = {Beside::Ring, x, y, c};
            }
    return best;
}

}  // namespace

Beside digit_beside(const Plane& L, const Frame& f, double contrast) {
    const double threshold = std::max(kStrokeFloor, kStrokeShare * contrast);
    const double h = f.height;
    Beside rings[2] = {ring_in_band(L, f, -1, 0, h, true, threshold), ring_in_band(L, f, 1, 0, h, true, threshold)};
    // Round things on both sides and under the number too are its object's texture (cobbles).
    if (rings[0].what != Beside::None && rings[1].what != Beside::None &&
        ring_in_band(L, f, 1, -f.width / 2 - 0.25 * h, -f.width / 2 + 0.25 * h, false, threshold).what != Beside::None)
        rings[0] = rings[1] = Beside{};
    Beside best;
    for (Beside b : {line_in_band(L, f, -1, threshold), line_in_band(L, f, 1, threshold), rings[0], rings[1]})
        if (b.contrast > best.contrast) best = b;
    return best;
}

Label label_of(const Patch& o, double box_width, double box_height, double cx, double cy, double picture_area) {
    if (o.area <= 0 || o.area > kLabelLargest * picture_area) return {};
    double hx = (o.x1 - o.x0) / 2, hy = (o.y1 - o.y0) / 2;
    if (std::fabs(cx - o.mx) > kLabelCentre * hx || std::fabs(cy - o.my) > kLabelCentre * hy) return {};
    return {box_width * box_height / o.area, hx > 0 ? box_width / (2 * hx) : 0};
}

}  // namespace gen
