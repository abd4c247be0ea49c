// Makes the game's sounds: the seven bubble effects (RES/SOUND/*.wav, mono) and the
// looping tune (music.wav, stereo, encoded to MP3 by the build), plus a picture of their
// waveforms and spectrograms to check them by eye.
//   soundgen OUTDIR [PREVIEW.png]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "loudness.h"
#include "synth.h"

using namespace synth;

namespace {

// ---- effects

struct Effect {
    std::string name;
    Stereo sound;
};

// Default volumes of the game's effects and music, and the level each is made for.
constexpr double kEffectVolume = 0.5, kMusicVolume = 0.3;
constexpr double kMusicLoudness = -21;  // LUFS at full volume
constexpr double kEffectPeak = 0.78;

// Scales an effect to `lufs` of momentary loudness, keeping its peak at most kEffectPeak.
void to_loudness(Stereo& s, double lufs) {
    double now = max_momentary(s);
    double gain = std::pow(10, (lufs - now) / 20), p = peak(s);
    if (p * gain > kEffectPeak) gain = kEffectPeak / p;
    scale(s, gain);
}

Stereo finish_effect(Stereo s, double level) {
    s = reverb(s, 0.6, 0.5, 0.07, at(0.12));
    // Trim the silent end of the tail, then fade the last 20 ms.
    size_t end = s.size();
    while (end > 0 && std::fabs(s.l[end - 1]) < 1e-4) --end;
    s.resize(end);
    size_t fade = std::min(end, at(0.02));
    for (size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / static_cast<double>(fade);
        s.l[end - 1 - i] *= g;
        s.r[end - 1 - i] *= g;
    }
    s.r = s.l;  // the file is mono (the left channel), played in the middle
    to_loudness(s, level);
    return s;
}

Stereo effect(std::initializer_list<Bubble> bubbles, double level) {
    double len = 0;
    for (auto& b : bubbles) len = std::max(len, b.start + b.length);
    Stereo s(at(len) + 1);
    for (auto& b : bubbles) add_bubble(s, b);
    return finish_effect(std::move(s), level);
}

std::vector<Effect> make_effects() {
    const double C5 = midi_hz(72), E5 = midi_hz(76), G5 = midi_hz(79), A5 = midi_hz(81), C6 = midi_hz(84),
                 E6 = midi_hz(88), A4 = midi_hz(69), C4 = midi_hz(60);
    std::vector<Effect> out;
    // A number found: a bright double bloop.
    out.push_back({"timerstart", effect({{0.0, G5, 0.55, 0.085, 0.8}, {0.06, C6, 0.45, 0.11, 1.0}}, -9)});
    // A tap that finds nothing: no bubble but a dull double buzz falling a fifth ("uh-uh"), a
    // reed's tone whose harmonics sit around 1.1 kHz, so it carries on small speakers.
    {
        Stereo s(at(0.42));
        add_buzz(s, 0.0, midi_hz(58), 0.13, 0.5, 1100, -0.03);
        add_buzz(s, 0.16, midi_hz(51), 0.24, 0.5, 1000, -0.06);
        out.push_back({"coin_1", finish_effect(std::move(s), -10.5)});
    }
    // Level completed: a rising cascade of bubbles up the pentatonic scale.
    out.push_back({"eee", effect({{0.00, C5, 0.35, 0.13, 0.7, -0.3},
                                  {0.09, E5, 0.35, 0.13, 0.75, -0.15},
                                  {0.18, G5, 0.35, 0.13, 0.8, 0.0},
                                  {0.27, A5, 0.35, 0.13, 0.85, 0.15},
                                  {0.36, C6, 0.30, 0.16, 0.9, 0.3},
                                  {0.48, E6, 0.20, 0.36, 1.0, 0.1}},
                                 -10)});
    // Time is up: bubbles that sink step by step.
    out.push_back({"ss03", effect({{0.00, G5, -0.18, 0.15, 0.9, 0.2},
                                   {0.14, E5, -0.18, 0.15, 0.9, 0.05},
                                   {0.28, C5, -0.18, 0.15, 0.9, -0.1},
                                   {0.42, A4, -0.25, 0.42, 1.0, -0.05}},
                                  -10)});
    // One step of the time bonus (played every 100 ms): a tiny, soft tick of a bubble.
    out.push_back({"s05", effect({{0.0, midi_hz(91), 0.4, 0.06, 1.0, 0, 0.05}}, -12)});
    // Zoom and pause toggles: a plain mid pop.
    out.push_back({"peasantcreated", effect({{0.0, A5 * 0.8, 0.6, 0.075, 1.0}}, -11)});
    // Play starts: three bubbles rising to the fifth.
    out.push_back(
        {"victory",
         effect({{0.00, C4 * 2, 0.4, 0.1, 0.8, -0.2}, {0.08, E5, 0.4, 0.1, 0.9, 0.0}, {0.16, G5, 0.5, 0.26, 1.0, 0.2}},
                -10)});
    return out;
}

// ---- the tune: 48 bars of 4 beats at 80 beats a minute (2 min 24 s), looping

constexpr double kBeat = 0.75;
constexpr int kBars = 48;
constexpr double kLength = kBars * 4 * kBeat;

struct Chord {
    int root;                // MIDI note of the root, octave 3
    std::vector<int> tones;  // the chord's notes above the root, in semitones
};

// Twelve four-bar phrases of four kinds; the last leads back into the first.
std::vector<Chord> progression() {
    const Chord C{48, {0, 4, 7}}, Am{57, {0, 3, 7}}, F{53, {0, 4, 7}}, G{55, {0, 4, 7}}, Em{52, {0, 3, 7}},
        Dm{50, {0, 3, 7}};
    const std::vector<Chord> A{C, Am, F, G}, B{F, G, Em, Am}, Cc{Dm, G, C, Am}, D{F, G, C, G};
    std::vector<Chord> out;
    for (const auto* ph : {&A, &A, &B, &Cc, &A, &B, &Cc, &D, &B, &A, &Cc, &D})
        out.insert(out.end(), ph->begin(), ph->end());
    return out;
}

// Phrases with the melody; the others let the arpeggio lead.
bool sung(int phrase) { return phrase != 0 && phrase != 1 && phrase != 6 && phrase != 7; }

// The C major pentatonic scale, as MIDI notes from C4 to A5.
const std::vector<int> kScale{60, 62, 64, 67, 69, 72, 74, 76, 79, 81};

struct Note {
    double beat;  // from the start of the phrase
    double length;
    int pitch;
};

// One four-bar phrase of the melody over four chords, from fixed rhythm patterns and
// steps along the scale that land on a chord tone at each bar's start.
std::vector<Note> phrase(Random& rnd, const std::vector<Chord>& chords, size_t first, int& index) {
    static const std::vector<std::vector<double>> rhythms{{1, 1, 2},    {2, 1, 1}, {1.5, 0.5, 2},
                                                          {1, 1, 1, 1}, {3, 1},    {2, 2}};
    std::vector<Note> out;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& ch = chords[first + static_cast<size_t>(bar)];
        const std::vector<double>& rhythm =
            bar == 3 ? rhythms[4] : rhythms[static_cast<size_t>(rnd.below(static_cast<int>(rhythms.size()) - 1))];
        double beat = bar * 4.0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            if (k == 0) {
                // A chord tone near the last note.
                int best = index, best_d = 99;
                for (int i = 0; i < static_cast<int>(kScale.size()); ++i) {
                    int pc = (kScale[static_cast<size_t>(i)] - ch.root) % 12;
                    bool tone = std::find(ch.tones.begin(), ch.tones.end(), (pc + 12) % 12) != ch.tones.end();
                    int d = std::abs(i - index) + rnd.below(2);
                    if (tone && d < best_d) best = i, best_d = d;
                }
                index = best;
            } else {
                static const int steps[] = {-2, -1, -1, 1, 1, 2};
                index = std::clamp(index + steps[rnd.below(6)], 1, static_cast<int>(kScale.size()) - 2);
            }
            double len = rhythm[k] * (bar == 3 && k + 1 == rhythm.size() ? 0.75 : 0.92);
            out.push_back({beat, len, kScale[static_cast<size_t>(index)]});
            beat += rhythm[k];
        }
    }
    return out;
}

// A soft shaker stroke: noise through a crude high-pass, a few milliseconds long.
void add_shaker(Stereo& out, Random& rnd, double start, double gain, double pan) {
    size_t s0 = at(start), n = at(0.05);
    double prev = 0;
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double x = rnd.unit() * 2 - 1, v = x - prev;
        prev = x;
        double env = ramp(t, 0.004) * std::exp(-t / 0.014);
        double a = (pan + 1) * kPi / 4;
        size_t i = (s0 + k) % out.size();
        out.l[i] += gain * env * v * std::cos(a);
        out.r[i] += gain * env * v * std::sin(a);
    }
}

// A soft low drum: a sine falling from 110 Hz to 55 Hz.
void add_kick(Stereo& out, double start, double gain) {
    size_t s0 = at(start), n = at(0.3);
    double phase = 0;
    for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        phase += 2 * kPi * (55 + 55 * std::exp(-t / 0.04)) / kRate;
        double v = std::sin(phase) * ramp(t, 0.003) * std::exp(-t / 0.09);
        size_t i = (s0 + k) % out.size();
        out.l[i] += gain * v;
        out.r[i] += gain * v;
    }
}

// Notes that run past the end go on at the start: the loop has no seam.
void fold(Stereo& s, size_t length) {
    for (size_t i = length; i < s.size(); ++i) {
        s.l[i % length] += s.l[i];
        s.r[i % length] += s.r[i];
    }
    s.resize(length);
}

// A slow leveller: halves the tune's swings of loudness around its median, measured over
// one second, with the gain moving smoothly (and round the loop).
void level_out(Stereo& s) {
    const double hop = 0.1;
    std::vector<double> p = k_power(s, 1.0, hop, true);
    std::vector<double> db;
    for (double v : p) db.push_back(lufs(v));
    std::vector<double> sorted = db;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    std::vector<double> gain(db.size());
    for (size_t i = 0; i < db.size(); ++i) gain[i] = std::clamp(-0.5 * (db[i] - median), -4.0, 4.0);
    const size_t n = s.size(), per = at(hop);
    for (size_t i = 0; i < n; ++i) {
        // Block k covers [k hop, k hop + 1 s): its gain belongs to its middle.
        double pos = (static_cast<double>(i) - at(0.5)) / static_cast<double>(per);
        long k = static_cast<long>(std::floor(pos));
        double f = pos - static_cast<double>(k);
        long m = static_cast<long>(gain.size());
        double g0 = gain[static_cast<size_t>(((k % m) + m) % m)],
               g1 = gain[static_cast<size_t>((((k + 1) % m) + m) % m)];
        double g = std::pow(10, (g0 + (g1 - g0) * f) / 20);
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

Stereo make_music() {
    const std::vector<Chord> chords = progression();
    const size_t length = at(kLength);
    Stereo dry(length + at(8.0));
    // Pads and bass in every bar, the last ringing on into the first.
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        double t = bar * 4 * kBeat;
        for (int tone : ch.tones) add_pad(dry, t, midi_hz(ch.root + 12 + tone), 4 * kBeat, 0.07);
        add_bass(dry, t, midi_hz(ch.root - 12), 2 * kBeat, 0.12);
        add_bass(dry, t + 2 * kBeat, midi_hz(ch.root - 12 + (bar % 2 ? 7 : 0)), 2 * kBeat, 0.1);
    }
    // The arpeggio leads where the melody rests; its level moves over two bars.
    auto arp_level = [](int bar) {
        double beat_pos = bar / 4.0;
        int ph = static_cast<int>(beat_pos);
        double frac = beat_pos - ph;
        double here = sung(ph) ? 0.07 : 0.1, next = sung((ph + 1) % 12) ? 0.07 : 0.1;
        return frac >= 0.5 ? here + (next - here) * (frac - 0.5) * 2 : here;
    };
    static const int pattern[] = {0, 2, 1, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        int voicing[4] = {ch.root + 12, ch.root + 12 + ch.tones[1], ch.root + 12 + ch.tones[2], ch.root + 24};
        for (int k = 0; k < 8; ++k) {
            double t = (bar * 4 + k * 0.5) * kBeat;
            double accent = k % 2 == 0 ? 1.0 : 0.75;
            add_pluck(dry, t, midi_hz(voicing[pattern[k]] + 12), 0.9, arp_level(bar) * accent, k % 2 ? 0.35 : -0.35);
        }
    }
    // Light percussion: a shaker on the eighths, a soft drum on beats one and three.
    Random perc(4242);
    for (int beat = 0; beat < kBars * 4; ++beat) {
        for (int h = 0; h < 2; ++h) add_shaker(dry, perc, (beat + h * 0.5) * kBeat, h ? 0.05 : 0.03, h ? 0.3 : -0.2);
        if (beat % 2 == 0) add_kick(dry, beat * kBeat, 0.16);
    }
    // The melody: a phrase of its own for every sung phrase, faded in over its first two
    // bars when it enters after the arpeggio's phrases.
    Random rnd(20240611);
    int index = 5;
    for (int ph = 0; ph < kBars / 4; ++ph) {
        if (!sung(ph)) continue;
        std::vector<Note> notes = phrase(rnd, chords, static_cast<size_t>(ph * 4), index);
        bool entry = !sung((ph + 11) % 12);
        for (const Note& n : notes) {
            double fade = entry ? std::min(1.0, 0.35 + n.beat / 8.0) : 1.0;
            add_bell(dry, (ph * 16 + n.beat) * kBeat, midi_hz(n.pitch), n.length * kBeat, 0.115 * fade, 0.1);
        }
    }
    fold(dry, length);

    // The room, its tail folded back onto the start too.
    Stereo out = reverb(dry, 0.84, 0.35, 0.3, at(4.0));
    fold(out, length);
    level_out(out);
    soft_limit(out, 0.95);
    double gain = std::pow(10, (kMusicLoudness - integrated(out, true)) / 20);
    scale(out, gain);
    return out;
}

// ---- the checks: effects that carry on small speakers, and music of even loudness

struct SoundFigures {
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

SoundFigures check_sounds(const std::vector<Effect>& effects, const Stereo& music) {
    SoundFigures f;
    char b[200];
    const double music_db = 20 * std::log10(kMusicVolume), effect_db = 20 * std::log10(kEffectVolume);
    double m = integrated(music, true) + music_db, m_hp = integrated(small_speaker(music), true) + music_db;
    double seconds = static_cast<double>(music.size()) / kRate;
    std::vector<double> blocks = k_power(music, 1.0, 1.0, true);
    std::vector<double> db;
    for (double p : blocks) db.push_back(lufs(p));
    double step = 0;
    size_t worst = 0;
    for (size_t i = 0; i < db.size(); ++i) {
        double d = std::fabs(db[(i + 1) % db.size()] - db[i]);
        if (d > step) step = d, worst = i;
    }
    std::vector<double> sorted = db;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2], dip = 0;
    for (int k = -15; k < 15; ++k)
        dip = std::max(
            dip, median - db[static_cast<size_t>((k + static_cast<int>(db.size())) % static_cast<int>(db.size()))]);
    std::snprintf(b, sizeof b,
                  "music: %.0f s, %.1f LUFS at volume %.1f (%.1f through a 400 Hz high-pass), largest step %.1f dB, "
                  "%.1f dB under the median near the loop point",
                  seconds, m, kMusicVolume, m_hp, step, dip);

    f.lines.push_back(b);
    if (seconds < 120 || seconds > 180) f.errors.push_back("the music is not two to three minutes long");
    if (step >= 3)
        f.errors.push_back("the music's loudness jumps by " + std::to_string(step) + " dB after second " +
                           std::to_string(worst));
    if (dip > 6) f.errors.push_back("the music thins out near the loop point");
    for (const Effect& e : effects) {
        double loss = high_pass_loss(e.sound);
        double l = max_momentary(e.sound) + effect_db, l_hp = max_momentary(small_speaker(e.sound)) + effect_db;
        std::snprintf(b, sizeof b,
                      "%s: %.1f LUFS at volume %.1f, %.1f LU over the music; through a 400 Hz high-pass "
                      "%.1f dB lost, %.1f LU over the music",
                      e.name.c_str(), l, kEffectVolume, l - m, loss, l_hp - m_hp);
        f.lines.push_back(b);
        if (loss >= 3) f.errors.push_back(e.name + " loses " + std::to_string(loss) + " dB on a small speaker");
        if (l - m < 6 || l_hp - m_hp < 6) f.errors.push_back(e.name + " does not sit 6 LU above the music");
    }
    return f;
}

// ---- preview picture

void colour(cairo_t* cr, double x) {  // 0..1 -> dark blue, violet, orange, pale yellow
    x = std::clamp(x, 0.0, 1.0);
    double r = std::clamp(1.6 * x - 0.1, 0.0, 1.0), g = std::clamp(1.8 * x * x - 0.2, 0.0, 1.0),
           b = std::clamp(0.35 + 0.9 * std::sin(kPi * x) - 0.6 * x, 0.0, 1.0);
    cairo_set_source_rgb(cr, r, g, b);
}

void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2 * kPi / static_cast<double>(len)),
                               std::sin(-2 * kPi / static_cast<double>(len)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
                u *= w;
            }
        }
    }
}

void draw_row(cairo_t* cr, const std::string& name, const Stereo& s, double y, double h, double width) {
    const double label = 150, wave_w = (width - label) * 0.38, gram_x = label + wave_w + 10,
                 gram_w = width - gram_x - 10;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, 10, y + h / 2);
    cairo_show_text(cr, name.c_str());
    char info[64];
    std::snprintf(info, sizeof info, "%.2f s  peak %.2f", static_cast<double>(s.size()) / kRate, peak(s));
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, 10, y + h / 2 + 16);
    cairo_show_text(cr, info);

    // Waveform: min and max of each pixel column, left channel up, right down.
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.16);
    cairo_rectangle(cr, label, y + 4, wave_w, h - 8);
    cairo_fill(cr);
    for (int ch = 0; ch < 2; ++ch) {
        const auto& v = ch ? s.r : s.l;
        double mid = y + 4 + (h - 8) * (ch ? 0.75 : 0.25), amp = (h - 8) * 0.24;
        cairo_set_source_rgb(cr, 0.35, 0.85, 0.75);
        for (int px = 0; px < static_cast<int>(wave_w); ++px) {
            size_t a = v.size() * static_cast<size_t>(px) / static_cast<size_t>(wave_w),
                   b = v.size() * static_cast<size_t>(px + 1) / static_cast<size_t>(wave_w);
            double lo = 0, hi = 0;
            for (size_t i = a; i < std::max(b, a + 1) && i < v.size(); ++i)
                lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
            cairo_rectangle(cr, label + px, mid - hi * amp, 1, std::max(1.0, (hi - lo) * amp));
        }
        cairo_fill(cr);
    }

    // Spectrogram: 2048-point frames, log frequency 60 Hz .. 16 kHz, -80 .. 0 dB.
    const size_t N = 2048;
    int cols = static_cast<int>(gram_w), rows = static_cast<int>(h - 8);
    std::vector<double> win(N);
    for (size_t i = 0; i < N; ++i) win[i] = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / (N - 1));
    for (int c = 0; c < cols; ++c) {
        size_t centre = s.size() * static_cast<size_t>(c) / static_cast<size_t>(cols);
        std::vector<std::complex<double>> a(N);
        for (size_t i = 0; i < N; ++i) {
            long k = static_cast<long>(centre) + static_cast<long>(i) - static_cast<long>(N / 2);
            double v = k >= 0 && static_cast<size_t>(k) < s.size()
                           ? 0.5 * (s.l[static_cast<size_t>(k)] + s.r[static_cast<size_t>(k)])
                           : 0;
            a[i] = v * win[i];
        }
        fft(a);
        for (int r = 0; r < rows; ++r) {
            double f = 60 * std::pow(16000.0 / 60, 1 - static_cast<double>(r) / rows);
            size_t bin = std::min(N / 2 - 1, static_cast<size_t>(f * N / kRate));
            double mag = std::abs(a[bin]) / (N / 4.0);
            double db = 20 * std::log10(mag + 1e-9);
            colour(cr, (db + 80) / 80);
            cairo_rectangle(cr, gram_x + c, y + 4 + r, 1, 1);
            cairo_fill(cr);
        }
    }
}

bool write_preview(const std::string& path, const std::vector<Effect>& effects, const Stereo& music) {
    const int width = 1400, row = 90, music_row = 260;
    int height = static_cast<int>(effects.size()) * row + music_row + 10;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.07);
    cairo_paint(cr);
    double y = 0;
    for (auto& e : effects) {
        draw_row(cr, e.name, e.sound, y, row, width);
        y += row;
    }
    draw_row(cr, "music", music, y, music_row, width);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surf, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR [PREVIEW.png]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out / "RES" / "SOUND", ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s\n", (out / "RES" / "SOUND").c_str());
        return 1;
    }
    std::vector<Effect> effects = make_effects();
    for (auto& e : effects)
        if (!write_wav((out / "RES" / "SOUND" / (e.name + ".wav")).string(), e.sound, false)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", e.name.c_str());
            return 1;
        }
    Stereo music = make_music();
    SoundFigures figures = check_sounds(effects, music);
    for (const std::string& l : figures.lines) std::printf("soundgen: %s\n", l.c_str());
    if (!figures.errors.empty()) {
        for (const std::string& e : figures.errors) std::fprintf(stderr, "soundgen: %s\n", e.c_str());
        return 1;
    }
    if (!write_wav((out / "music.wav").string(), music, true)) {
        std::fprintf(stderr, "soundgen: cannot write music.wav\n");
        return 1;
    }
    if (argc > 2 && !write_preview(argv[2], effects, music)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
