/*
 * Renders notes as sums of sine partials into a stereo buffer, then adds room sound, adjusts level
 * and writes the result to disk. Each voice computes an envelope and a waveform per sample and
 * mixes them in through put(), so voices can overlap and be added in any order. The buffer must
 * already be long enough, because voices do not grow it. reverb() returns a new, longer buffer,
 * while scale() and soft_limit() change theirs in place. write_wav() clips whatever still exceeds
 * ±1, so levels should be settled before it.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace synth {

namespace {
// Constant-power pan gains, worked out once per note.
struct Pan {
    double l, r;
    // The sqrt(2) factor makes the centre unity: pan 0 gives l = r = 1, while pan -1 gives l =
    // 1.414 and r = 0.
    explicit Pan(double pan) {
        double a = (pan + 1) * kPi / 4;
        l = std::cos(a) * std::sqrt(2.0);
        r = std::sin(a) * std::sqrt(2.0);
    }
};

// Adds to what is there and drops samples past the end, so a note that overruns the buffer is cut
// off.
void put(Stereo& out, size_t i, double v, const Pan& p) {
    if (i >= out.size()) return;
    out.l[i] += v * p.l;
    out.r[i] += v * p.r;
}
}  // namespace

void add_bubble(Stereo& out, const Bubble& b) {
    size_t s0 = at(b.start), n = at(b.length);
    const Pan pan(b.pan);
    double phase = 0;
    // The decay reaches exp(-4.5), about 1 %, at the end of the bubble; the 12 ms fade below takes
    // that remainder to zero.
    double tau = b.length / 4.5;
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double x = t / b.length;
        // The glide is fast at first and eases out, like a bubble closing.
        double hz = b.hz * (1 + b.glide * (1 - (1 - x) * (1 - x)));
        // Phase is accumulated because the pitch changes per sample; multiplying the current hz by
        // t would bend the glide.
        phase += 2 * kPi * hz / kRate;
        double env = ramp(t, 0.003) * std::exp(-t / tau) * (1 - ramp(t - (b.length - 0.012), 0.012));
        double v = std::sin(phase) + b.warmth * std::sin(2 * phase + 0.3);
        put(out, s0 + k, b.gain * env * v, pan);
    }
}

void add_pluck(Stereo& out, double start, double hz, double length, double gain, double pan_at) {
    size_t s0 = at(start), n = at(length);
    const Pan pan(pan_at);
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double env = ramp(t, 0.004) * (1 - ramp(t - (length - 0.05), 0.05));
        // The fundamental's decay scales with the note length, but the partials at 4x and 2x have
        // fixed decays of 50 and 200 ms, so the attack is bright and the rest nearly pure.
        double v = std::sin(2 * kPi * hz * t) * std::exp(-t / (length * 0.32)) +
                   0.18 * std::sin(2 * kPi * hz * 4.0 * t) * std::exp(-t / 0.05) +
                   0.08 * std::sin(2 * kPi * hz * 2.0 * t) * std::exp(-t / 0.2);
        put(out, s0 + k, gain * env * v, pan);
    }
}

void add_bell(Stereo& out, double start, double hz, double length, double gain, double pan_at) {
    // The bell rings 1.2 s beyond its nominal length: a length of 0.5 fills 1.7 s, the last 0.3 s
    // of it fading out.
    size_t s0 = at(start), n = at(length + 1.2);
    const Pan pan(pan_at);
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double total = length + 1.2;
        double env = ramp(t, 0.012) * std::exp(-t / (0.45 + length * 0.5)) * (1 - ramp(t - (total - 0.3), 0.3));
        double vib = 1 + 0.0025 * std::sin(2 * kPi * 5.0 * t) * ramp(t, 0.4);
        double v = std::sin(2 * kPi * hz * vib * t) + 0.22 * std::sin(2 * kPi * hz * 2.0 * t) * std::exp(-t / 0.35) +
                   0.06 * std::sin(2 * kPi * hz * 3.0 * t) * std::exp(-t / 0.15);
        put(out, s0 + k, gain * env * v, pan);
    }
}

void add_pad(Stereo& out, double start, double hz, double length, double gain) {
    const double attack = 0.6, release = 0.8;
    // The release starts after `length`, so the note occupies length + 0.8 s.
    size_t s0 = at(start), n = at(length + release);
    const std::array<double, 2> detune{-0.0023, 0.0023};
    const Pan left(-0.55), right(0.55);
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double env = ramp(t, attack) * (1 - ramp(t - length, release));
        for (size_t d = 0; d < detune.size(); ++d) {
            double f = hz * (1 + detune[d]);
            // The 1.7 radian offset keeps the two voices from starting in step. At 440 Hz they sit
            // near 439 and 441 Hz and beat about twice a second.
            double ph = 2 * kPi * f * t + static_cast<double>(d) * 1.7;
            double v = std::sin(ph) + 0.28 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
            put(out, s0 + k, gain * 0.5 * env * v, d == 0 ? left : right);
        }
    }
}

void add_buzz(Stereo& out, double start, double hz, double length, double gain, double formant, double sag) {
    size_t s0 = at(start), n = at(length);
    const Pan centre(0);
    std::vector<double> amp;
    // hz must be above zero, since the growth of h * hz is what ends this loop.
    for (int h = 1; h * hz * (1 + std::max(0.0, -sag)) < 6000; ++h) {
        // Distance from the formant in octaves, weighted by a bell curve of width 0.6: one octave
        // away leaves about 0.25, before the 1/sqrt(h) rolloff.
        double o = std::log2(h * hz / formant);
        amp.push_back(std::exp(-o * o / (2 * 0.6 * 0.6)) / std::sqrt(static_cast<double>(h)));
    }
    double phase = 0;
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        phase += 2 * kPi * hz * (1 + sag * t / length) / kRate;
        double env = ramp(t, 0.006) * (0.7 + 0.3 * std::exp(-t / 0.05)) * (1 - ramp(t - (length - 0.04), 0.04));
        double v = 0;
        // amp[0] belongs to harmonic 1, hence h + 1. Sharing one phase keeps the harmonics locked
        // together as the pitch moves.
        for (size_t h = 0; h < amp.size(); ++h) v += amp[h] * std::sin(static_cast<double>(h + 1) * phase);
        put(out, s0 + k, gain * env * v, centre);
    }
}

void add_bass(Stereo& out, double start, double hz, double length, double gain) {
    size_t s0 = at(start), n = at(length);
    const Pan centre(0);
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        // The level falls from full to a sustained 55 %, then fades over the last 150 ms.
        double env = ramp(t, 0.015) * (0.55 + 0.45 * std::exp(-t / 0.25)) * (1 - ramp(t - (length - 0.15), 0.15));
        double ph = 2 * kPi * hz * t;
        double v = std::sin(ph) + 0.25 * std::sin(2 * ph) * std::exp(-t / 0.3);
        put(out, s0 + k, gain * env * v, centre);
    }
}

namespace {
// A feedback delay line: a sample comes back after `len` calls, low-passed by store_ and scaled by
// feedback. Feedback must stay below 1 for the echoes to die out, and a higher damp dulls each
// repeat more. len must not be zero, because the index wraps modulo the buffer size.
class Comb {
public:
    explicit Comb(size_t len) : buf_(len, 0.0) {}
    double run(double in, double feedback, double damp) {
        double out = buf_[i_];
        store_ = out * (1 - damp) + store_ * damp;
        buf_[i_] = in + store_ * feedback;
        i_ = (i_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<double> buf_;
    size_t i_ = 0;
    double store_ = 0;
};

// Smears echoes in time: an input of 1 gives -1 at once, then 1 after `len` calls, then 0.5,
// halving each round.
class AllPass {
public:
    explicit AllPass(size_t len) : buf_(len, 0.0) {}
    double run(double in) {
        double b = buf_[i_];
        double out = b - in;
        buf_[i_] = in + b * 0.5;
        i_ = (i_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<double> buf_;
    size_t i_ = 0;
};
}  // namespace

Stereo reverb(const Stereo& in, double room, double damp, double wet, size_t tail) {
    static const std::array<size_t, 8> combs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const std::array<size_t, 4> passes{556, 441, 341, 225};
    const size_t spread = 23;
    Stereo out(in.size() + tail);
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<Comb> c;
        std::vector<AllPass> a;
        // The right channel's delays are 23 samples longer, so the same mono feed yields different
        // echoes on each side and sounds wide.
        for (size_t len : combs) c.emplace_back(len + (ch ? spread : 0));
        for (size_t len : passes) a.emplace_back(len + (ch ? spread : 0));
        const std::vector<double>& src = ch ? in.r : in.l;
        std::vector<double>& dst = ch ? out.r : out.l;
        for (size_t i = 0; i < out.size(); ++i) {
            // Past the input the filters are fed silence, so the extra `tail` samples hold only
            // the decaying echoes. The 0.03 keeps the sum of eight combs small, and the 3.0 below
            // brings part of that level back.
            double x = i < src.size() ? (in.l[i] + in.r[i]) * 0.5 * 0.03 : 0;
            double acc = 0;
            for (auto& comb : c) acc += comb.run(x, room, damp);
            for (auto& ap : a) acc = ap.run(acc);
            double dry = i < src.size() ? src[i] : 0;
            dst[i] = dry * (1 - wet) + acc * wet * 3.0;
        }
    }
    return out;
}

// Returns 0 for an empty or silent buffer, so check before dividing by it.
double peak(const Stereo& s) {
    double p = 0;
    for (size_t i = 0; i < s.size(); ++i) p = std::max({p, std::fabs(s.l[i]), std::fabs(s.r[i])});
    return p;
}

void scale(Stereo& s, double f) {
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] *= f;
        s.r[i] *= f;
    }
}

void soft_limit(Stereo& s, double ceiling) {
    // Quiet samples pass almost unchanged and loud ones approach the ceiling: with 0.9, an input
    // of 0.9 becomes about 0.69. The ceiling must not be zero.
    auto lim = [ceiling](double v) { return ceiling * std::tanh(v / ceiling); };
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] = lim(s.l[i]);
        s.r[i] = lim(s.r[i]);
    }
}

namespace {
void le16(FILE* f, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v & 255), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void le32(FILE* f, uint32_t v) {
    for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 255), f);
}
// Clamping comes first because a value beyond ±1 would not fit in 16 bits; -1 maps to -32767.
int16_t pcm(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); }
}  // namespace

bool write_wav(const std::string& path, const Stereo& s, bool stereo) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint16_t channels = stereo ? 2 : 1;
    uint32_t data = static_cast<uint32_t>(s.size() * channels * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts everything after this field: 36 remaining header bytes plus the
    // samples. One second of stereo is 176400 data bytes, so 176436 goes here.
    le32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    le32(f, 16);
    le16(f, 1);
    le16(f, channels);
    le32(f, kRate);
    le32(f, kRate * channels * 2u);
    le16(f, static_cast<uint16_t>(channels * 2));
    le16(f, 16);
    std::fwrite("data", 1, 4, f);
    le32(f, data);
    for (size_t i = 0; i < s.size(); ++i) {
        le16(f, static_cast<uint16_t>(pcm(s.l[i])));
        if (stereo) le16(f, static_cast<uint16_t>(pcm(s.r[i])));
    }
    // fclose flushes buffered output, so a failure at that point is reported as false.
    return std::fclose(f) == 0;
}

}  // namespace synth
