// Small synthesis kit of the sound generator: buffers, envelopes, voices, reverb, WAV.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0), r(n, 0.0) {}
    size_t size() const { return l.size(); }
    void resize(size_t n) {
        l.resize(n, 0.0);
        r.resize(n, 0.0);
    }
};

inline double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
inline size_t at(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

// Deterministic pseudo-random numbers (xorshift64*), the same on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

// A raised-cosine ramp from 0 to 1 over `len` seconds.
inline double ramp(double t, double len) {
    if (t <= 0) return 0;
    if (t >= len) return 1;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

// One bubble: a sine whose pitch glides by `glide` (a factor of the start pitch) over its
// length, with a soft attack, an exponential decay and a clean fade to silence.
struct Bubble {
    double start = 0;     // seconds
    double hz = 600;      // pitch at the start
    double glide = 0.6;   // pitch change over the length: 0.6 = ends 60 % higher
    double length = 0.1;  // seconds
    double gain = 1;
    double pan = 0;        // -1 left .. 1 right
    double warmth = 0.12;  // second harmonic
};

void add_bubble(Stereo& out, const Bubble& b);

// A tuned percussive tone (kalimba-like): a sine with a faster-decaying bright partial.
void add_pluck(Stereo& out, double start, double hz, double length, double gain, double pan);
// A bell-like tone for the tune: two partials, a soft attack and a long decay.
void add_bell(Stereo& out, double start, double hz, double length, double gain, double pan);
// A sustained pad note: detuned pairs spread left and right, slow attack and release.
void add_pad(Stereo& out, double start, double hz, double length, double gain);
// A dull, nasal buzz (a reed-like tone): every harmonic of `hz`, shaped by a formant
// around `formant` Hz, so little of it lies at the fundamental; it sags by `sag` (a factor).
void add_buzz(Stereo& out, double start, double hz, double length, double gain, double formant, double sag);
// A round bass note.
void add_bass(Stereo& out, double start, double hz, double length, double gain);

// A stereo room (parallel combs and series all-passes). `wet` is the reverb's share.
Stereo reverb(const Stereo& in, double room, double damp, double wet, size_t tail);

double peak(const Stereo& s);
void scale(Stereo& s, double factor);
// A gentle soft clip so peaks round off instead of clipping.
void soft_limit(Stereo& s, double ceiling);

// 16-bit PCM WAV at kRate: mono (the left channel) or stereo.
bool write_wav(const std::string& path, const Stereo& s, bool stereo);

}  // namespace synth
