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

#include "synth.h"

using namespace synth;

namespace {

// ---- effects

struct Effect {
    std::string name;
    Stereo sound;
};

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
    double p = peak(s);
    if (p > 0) scale(s, level / p);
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
                 E6 = midi_hz(88), G4 = midi_hz(67), E4 = midi_hz(64), C4 = midi_hz(60);
    std::vector<Effect> out;
    // A number found: a bright double bloop.
    out.push_back({"timerstart", effect({{0.0, G5, 0.55, 0.085, 0.8}, {0.06, C6, 0.45, 0.11, 1.0}}, 0.7)});
    // A tap that finds nothing: one low bubble that sinks.
    out.push_back({"coin_1", effect({{0.0, E4 * 0.75, -0.3, 0.2, 1.0, 0, 0.05}}, 0.6)});
    // Level completed: a rising cascade of bubbles up the pentatonic scale.
    out.push_back({"eee", effect({{0.00, C5, 0.35, 0.13, 0.7, -0.3},
                                  {0.09, E5, 0.35, 0.13, 0.75, -0.15},
                                  {0.18, G5, 0.35, 0.13, 0.8, 0.0},
                                  {0.27, A5, 0.35, 0.13, 0.85, 0.15},
                                  {0.36, C6, 0.30, 0.16, 0.9, 0.3},
                                  {0.48, E6, 0.20, 0.36, 1.0, 0.1}},
                                 0.72)});
    // Time is up: bubbles that sink step by step.
    out.push_back({"ss03", effect({{0.00, G5, -0.18, 0.15, 0.9, 0.2},
                                   {0.14, E5, -0.18, 0.15, 0.9, 0.05},
                                   {0.28, C5, -0.18, 0.15, 0.9, -0.1},
                                   {0.42, G4, -0.25, 0.42, 1.0, -0.05}},
                                  0.7)});
    // One step of the time bonus (played every 100 ms): a tiny, soft tick of a bubble.
    out.push_back({"s05", effect({{0.0, midi_hz(91), 0.4, 0.045, 1.0, 0, 0.05}}, 0.45)});
    // Zoom and pause toggles: a plain mid pop.
    out.push_back({"peasantcreated", effect({{0.0, A5 * 0.8, 0.6, 0.075, 1.0}}, 0.6)});
    // Play starts: three bubbles rising to the fifth.
    out.push_back({"victory", effect({{0.00, C4 * 2, 0.4, 0.1, 0.8, -0.2},
                                      {0.08, E5, 0.4, 0.1, 0.9, 0.0},
                                      {0.16, G5, 0.5, 0.26, 1.0, 0.2}},
                                     0.7)});
    return out;
}

// ---- the tune: 20 bars of 4 beats at 80 beats a minute, one minute, looping

constexpr double kBeat = 0.75;
constexpr int kBars = 20;
constexpr double kLength = kBars * 4 * kBeat;

struct Chord {
    int root;                // MIDI note of the root, octave 3
    std::vector<int> tones;  // the chord's notes above the root, in semitones
};

std::vector<Chord> progression() {
    const Chord C{48, {0, 4, 7}}, Am{57, {0, 3, 7}}, F{53, {0, 4, 7}}, G{55, {0, 4, 7}}, Em{52, {0, 3, 7}};
    return {C, Am, F, G,  C, Am, F, G,  Am, Em, F, G,  C, Am, F, G,  F, G, C, G};
}

// The C major pentatonic scale, as MIDI notes from C4 to A5.
const std::vector<int> kScale{60, 62, 64, 67, 69, 72, 74, 76, 79, 81};

int nearest_scale_index(int note) {
    int best = 0;
    for (int i = 0; i < static_cast<int>(kScale.size()); ++i)
        if (std::abs(kScale[static_cast<size_t>(i)] - note) < std::abs(kScale[static_cast<size_t>(best)] - note)) best = i;
    return best;
}

struct Note {
    double beat;  // from the start of the phrase
    double length;
    int pitch;
};

// One four-bar phrase of the melody over four chords, from fixed rhythm patterns and
// steps along the scale that land on a chord tone at each bar's start.
std::vector<Note> phrase(Random& rnd, const std::vector<Chord>& chords, size_t first, int& index) {
    static const std::vector<std::vector<double>> rhythms{
        {1, 1, 2}, {2, 1, 1}, {1.5, 0.5, 2}, {1, 1, 1, 1}, {3, 1}, {2, 2}};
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
            // The last note of a phrase is held; a rest follows it.
            double len = rhythm[k] * (bar == 3 && k + 1 == rhythm.size() ? 0.6 : 0.92);
            out.push_back({beat, len, kScale[static_cast<size_t>(index)]});
            beat += rhythm[k];
        }
    }
    return out;
}

Stereo make_music() {
    const std::vector<Chord> chords = progression();
    Stereo dry(at(kLength));
    // Pads and bass.
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        double t = bar * 4 * kBeat;
        bool last = bar == kBars - 1;
        double len = last ? 2.2 * kBeat : 4 * kBeat;
        for (int tone : ch.tones) add_pad(dry, t, midi_hz(ch.root + 12 + tone), len, 0.07);
        if (bar >= 4 && !last) {
            add_bass(dry, t, midi_hz(ch.root - 12), 2 * kBeat, 0.13);
            add_bass(dry, t + 2 * kBeat, midi_hz(ch.root - 12 + (bar % 2 ? 7 : 0)), 2 * kBeat, 0.11);
        }
    }
    // A kalimba arpeggio in eighths, soft and spread left and right.
    static const int pattern[] = {0, 2, 1, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        int voicing[4] = {ch.root + 12, ch.root + 12 + ch.tones[1], ch.root + 12 + ch.tones[2], ch.root + 24};
        int steps = bar == kBars - 1 ? 4 : 8;
        for (int k = 0; k < steps; ++k) {
            double t = (bar * 4 + k * 0.5) * kBeat;
            double accent = k % 2 == 0 ? 1.0 : 0.75;
            add_pluck(dry, t, midi_hz(voicing[pattern[k]] + 12), 0.9, 0.085 * accent, k % 2 ? 0.35 : -0.35);
        }
    }
    // The melody: phrase A (bars 5-8), B (9-12), A again with a new ending (13-16) and a
    // closing phrase (17-20) that comes to rest before the loop.
    Random rnd(20240611);
    int index = 5;
    std::vector<Note> a = phrase(rnd, chords, 4, index);
    std::vector<Note> b = phrase(rnd, chords, 8, index);
    std::vector<Note> a2 = a;
    {
        Random end_rnd(77);
        int i2 = nearest_scale_index(a[a.size() / 2].pitch);
        std::vector<Note> tail = phrase(end_rnd, chords, 12, i2);
        a2.erase(std::remove_if(a2.begin(), a2.end(), [](const Note& n) { return n.beat >= 8; }), a2.end());
        for (auto& n : tail)
            if (n.beat >= 8) a2.push_back(n);
    }
    std::vector<Note> closing{{0, 1.9, 76}, {2, 1.9, 74}, {4, 1.9, 72}, {6, 1.4, 74}, {8, 3.6, 72}};
    auto play = [&](const std::vector<Note>& notes, int first_bar, double gain) {
        for (auto& n : notes) {
            double t = (first_bar * 4 + n.beat) * kBeat;
            add_bell(dry, t, midi_hz(n.pitch), n.length * kBeat, gain, 0.1);
        }
    };
    play(a, 4, 0.16);
    play(b, 8, 0.16);
    play(a2, 12, 0.16);
    play(closing, 16, 0.14);

    // The room, its tail folded back onto the start so the loop stays seamless.
    Stereo wet = reverb(dry, 0.84, 0.35, 0.3, at(4.0));
    Stereo out(at(kLength));
    for (size_t i = 0; i < wet.size(); ++i) {
        size_t j = i % out.size();
        out.l[j] += wet.l[i];
        out.r[j] += wet.r[i];
    }
    soft_limit(out, 0.95);
    double p = peak(out);
    if (p > 0) scale(out, 0.89 / p);
    return out;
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
        std::complex<double> w(std::cos(-2 * kPi / static_cast<double>(len)), std::sin(-2 * kPi / static_cast<double>(len)));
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
            for (size_t i = a; i < std::max(b, a + 1) && i < v.size(); ++i) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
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
            double v = k >= 0 && static_cast<size_t>(k) < s.size() ? 0.5 * (s.l[static_cast<size_t>(k)] + s.r[static_cast<size_t>(k)]) : 0;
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
