/*
 * Measures loudness by filtering both channels, squaring the samples and averaging them over
 * blocks. k_power does that work and returns plain power, which max_momentary and integrated
 * reduce to one value and lufs turns into decibels. high_pass_loss takes another path and compares
 * total energy before and after small_speaker. Averages are taken on power, never on decibels, and
 * nothing is kept between calls.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace synth {

// The filter memory is local and starts at zero, so one section can serve several channels, and
// each run begins with a settling phase.
std::vector<double> Biquad::run(const std::vector<double>& x) const {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Older values move first: x2 has to take x1 before x1 is overwritten, and likewise for y.
        x2 = x1, x1 = x[i], y2 = y1, y1 = v;
        y[i] = v;
    }
    return y;
}

// The b terms sum to zero, so a constant offset is removed, while the gain at half the sample rate
// is 1.
Biquad high_pass(double hz, double q) {
    double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

namespace {

// The two stages of the K filter at kRate: a high shelf of +4 dB above about 1.7 kHz and a
// high-pass at 38 Hz (the standard's analogue prototypes, bilinear-transformed).
Biquad shelf() {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / kRate), vh = std::pow(10, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    // Gain is 1 at zero frequency and vh at half the sample rate, about 1.58 for 4 dB.
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

Biquad rlb() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(kPi * f0 / kRate), a0 = 1 + k / q + k * k;
    // The b terms are not divided by a0, so the gain far above the corner is a0, slightly more
    // than 1.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

std::vector<double> k_weight(const std::vector<double>& x) { return rlb().run(shelf().run(x)); }

}  // namespace

Stereo small_speaker(const Stereo& s) {
    Biquad hp = high_pass(400, 1 / std::sqrt(2.0));
    Stereo out;
    out.l = hp.run(s.l);
    out.r = hp.run(s.r);
    return out;
}

std::vector<double> k_power(const Stereo& s, double block, double hop, bool looped) {
    const size_t n = s.size();
    std::vector<double> sq(n, 0.0);
    if (n == 0) return {};
    // A looped track is weighted with a copy of itself in front, so the filters have settled.
    auto weigh = [&](const std::vector<double>& ch) {
        std::vector<double> x = ch;
        if (looped) x.insert(x.begin(), ch.begin(), ch.end());
        std::vector<double> y = k_weight(x);
        // Drops the output of the copy in front and keeps the n samples filtered in the settled
        // state.
        if (looped) y.erase(y.begin(), y.begin() + static_cast<long>(n));
        for (size_t i = 0; i < n; ++i) sq[i] += y[i] * y[i];
    };
    weigh(s.l);
    weigh(s.r);
    // sum[i] is the energy before sample i, so each block costs one subtraction whatever its
    // length.
    std::vector<double> sum(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + sq[i];
    size_t len = at(block), step = std::max<size_t>(1, at(hop));
    std::vector<double> out;
    // A sound shorter than one block is one block holding what it has.
    size_t last = looped ? n : (n > len ? n - len : 0);
    for (size_t start = 0; start < last || (start == 0 && !looped); start += step) {
        size_t end = start + len;
        // A looped block past the end adds the start: with n = 10, start = 8 and a length of 4 it
        // is sum[10] - sum[8] + sum[2].
        double e = end <= n ? sum[end] - sum[start] : sum[n] - sum[start] + (looped ? sum[end - n] : 0);
        // Divided by the full block length even if the sound is shorter: 0.1 s of sound in a 0.4 s
        // block counts a quarter of its power, 6 dB less.
        out.push_back(e / static_cast<double>(len));
        if (!looped && start + step > last) break;
    }
    return out;
}

double lufs(double p) { return p > 0 ? -0.691 + 10 * std::log10(p) : -200; }

double max_momentary(const Stereo& s) {
    std::vector<double> p = k_power(s, 0.4, 0.01, false);
    return lufs(p.empty() ? 0 : *std::max_element(p.begin(), p.end()));
}

// The second gate depends on the first mean. Blocks at -20, -20 and -50 average about -21.8, which
// puts the gate at -31.8, drops the -50 block and gives -20.
double integrated(const Stereo& s, bool looped) {
    std::vector<double> p = k_power(s, 0.4, 0.1, looped);
    auto gated_mean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double v : p)
            if (lufs(v) > gate) sum += v, ++n;
        return n ? sum / n : 0;
    };
    double relative = lufs(gated_mean(-70)) - 10;
    return lufs(gated_mean(relative));
}

double high_pass_loss(const Stereo& s) {
    auto energy = [](const Stereo& x) {
        double e = 0;
        for (size_t i = 0; i < x.size(); ++i) e += x.l[i] * x.l[i] + x.r[i] * x.r[i];
        return e;
    };
    double before = energy(s), after = energy(small_speaker(s));
    // Half the energy lost gives 3 dB. When nothing remains, as with silence, 200 stands in for
    // the infinite ratio.
    return after > 0 ? 10 * std::log10(before / after) : 200;
}

}  // namespace synth
