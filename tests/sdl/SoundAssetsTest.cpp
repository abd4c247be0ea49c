#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The generated sounds in the package, read back from their files.
namespace {

// Samples are scaled to the range from -1 up to just under 1; left and right are of equal length
// in stereo.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<double> left, right;  // right empty for mono
    double seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0; }
};

// Reads n bytes, at most four, as a little-endian number, starting from the highest: 44 AC 00 00
// gives 0xAC44, or 44100. The caller makes sure that at + n lies within b.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// Accepts the plain layout alone: a 44-byte header with the data chunk at offset 36, and 16-bit
// samples. A file with another chunk before the data is refused, and so is a missing file, which
// reads as empty.
bool ReadWav(const std::string& path, Wav& w) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return false;
    w.channels = static_cast<int>(Le(b, 22, 2));
    w.rate = static_cast<int>(Le(b, 24, 4));
    w.bits = static_cast<int>(Le(b, 34, 2));
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || w.bits != 16 || w.channels < 1) return false;
    // Counts whole frames, taking the smaller of the declared size and the bytes really there, so
    // a cut file is not read past its end.
    size_t n = std::min<size_t>(Le(b, 40, 4), b.size() - 44) / 2 / static_cast<size_t>(w.channels);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < w.channels; ++c) {
            // The cast to int16_t restores the sign: the bytes FF FF become -1, not 65535.
            auto s =
                static_cast<int16_t>(Le(b, 44 + (i * static_cast<size_t>(w.channels) + static_cast<size_t>(c)) * 2, 2));
            (c == 0 ? w.left : w.right).push_back(s / 32768.0);
        }
    return true;
}

double Peak(const std::vector<double>& v) {
    double p = 0;
    for (double x : v) p = std::max(p, std::fabs(x));
    return p;
}

// Covers from up to but not including to, which must not exceed the size of v; an empty range
// gives 0 instead of a division by zero.
double Rms(const std::vector<double>& v, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += v[i] * v[i];
    return std::sqrt(s / static_cast<double>(std::max<size_t>(1, to - from)));
}

// The pitch of the loudest 20 ms, from its zero crossings (the bubbles are near-sines).
double PitchAtLoudest(const Wav& w) {
    // A fiftieth of a second, 882 samples at 44100 Hz. The clip must be longer than this window.
    size_t win = static_cast<size_t>(w.rate / 50), best = 0;
    double best_rms = -1;
    // Windows overlap by three quarters, so a short loud moment is not split between two of them.
    for (size_t at = 0; at + win < w.left.size(); at += win / 4) {
        double r = Rms(w.left, at, at + win);
        if (r > best_rms) best_rms = r, best = at;
    }
    int crossings = 0;
    for (size_t i = best + 1; i < best + win; ++i) crossings += (w.left[i - 1] < 0) != (w.left[i] < 0);
    // A wave crosses zero twice per cycle: 20 crossings in 20 ms are 10 cycles, or 500 Hz. One
    // crossing more or less shifts the result by 25 Hz.
    return crossings / 2.0 / (static_cast<double>(win) / w.rate);
}

// Share of the loudest 20 ms's power within 150 Hz of its strongest frequency: near 1 for a
// bubble (a gliding sine), low for a tone rich in harmonics.
double PurityAtLoudest(const Wav& w) {
    size_t win = static_cast<size_t>(w.rate / 50), best = 0;
    double best_rms = -1;
    for (size_t at = 0; at + win < w.left.size(); at += win / 4) {
        double r = Rms(w.left, at, at + win);
        if (r > best_rms) best_rms = r, best = at;
    }
    std::vector<double> power(win / 2);
    for (size_t k = 1; k < power.size(); ++k) {
        double re = 0, im = 0;
        for (size_t i = 0; i < win; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(win));
            double a = 2 * M_PI * static_cast<double>(k * i) / static_cast<double>(win);
            re += hann * w.left[best + i] * std::cos(a);
            im -= hann * w.left[best + i] * std::sin(a);
        }
        power[k] = re * re + im * im;
    }
    size_t peak = static_cast<size_t>(std::max_element(power.begin(), power.end()) - power.begin());
    double near = 0, all = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        all += power[k];
        if (k + 3 >= peak && k <= peak + 3) near += power[k];
    }
    return near / all;
}

const std::filesystem::path kPackage = QV_PACKAGE_DIR;

TEST(SoundAssets, TheSevenBubblesAreShortCleanAndEachOwnInPitchOrLength) {
    const char* names[] = {"timerstart", "coin_1", "eee", "ss03", "s05", "peasantcreated", "victory"};
    std::map<std::string, std::pair<double, double>> seen;  // name -> (seconds, pitch)
    for (const char* name : names) {
        Wav w;
        ASSERT_TRUE(ReadWav((kPackage / "RES" / "SOUND" / (std::string(name) + ".wav")).string(), w)) << name;
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.rate, 44100) << name;
        EXPECT_GT(w.seconds(), 0.1) << name;
        EXPECT_LT(w.seconds(), 1.2) << name;
        double peak = Peak(w.left);
        EXPECT_GT(peak, 0.3) << name;  // audible next to the music
        EXPECT_LT(peak, 0.8) << name;  // headroom: several may sound at once
        // No click at either end.
        EXPECT_LT(std::fabs(w.left.front()), 0.01) << name;
        EXPECT_LT(std::fabs(w.left.back()), 0.01) << name;
        // The last 441 samples are 10 ms at 44100 Hz; the whole stretch must have faded, not just
        // the final sample.
        EXPECT_LT(Rms(w.left, w.left.size() - 441, w.left.size()), 0.01) << name;
        double pitch = PitchAtLoudest(w);
        EXPECT_GT(pitch, 150) << name;  // pops, not rumbles or hisses
        EXPECT_LT(pitch, 2500) << name;
        // Compares with the names already measured, so each pair is checked once.
        for (auto& [other, sp] : seen) {
            bool same_length = std::fabs(sp.first - w.seconds()) < 0.02;
            bool same_pitch = std::fabs(sp.second - pitch) / pitch < 0.06;
            // Two sounds may share a length or a pitch, but not both: 500 Hz against 520 Hz
            // differs by under 4 percent and counts as the same pitch.
            EXPECT_FALSE(same_length && same_pitch) << name << " sounds like " << other;
        }
        seen[name] = {w.seconds(), pitch};
    }
}

TEST(SoundAssets, TheMissIsNoBubble) {
    // A find and the zoom or pause toggle are bubbles; a tap beside every number is not.
    std::map<std::string, double> purity;
    for (const char* name : {"timerstart", "peasantcreated", "coin_1"}) {
        Wav w;
        ASSERT_TRUE(ReadWav((kPackage / "RES" / "SOUND" / (std::string(name) + ".wav")).string(), w)) << name;
        purity[name] = PurityAtLoudest(w);
    }
    EXPECT_GT(purity["timerstart"], 0.8);
    EXPECT_GT(purity["peasantcreated"], 0.8);
    EXPECT_LT(purity["coin_1"], 0.5);
}

TEST(SoundAssets, TheTuneRunsTwoToThreeMinutesAndLoopsWithoutAJump) {
    Wav w;
    // The samples come from the WAV beside the package, as ReadWav cannot decode the MP3; that one
    // is checked by presence and size.
    ASSERT_TRUE(ReadWav((kPackage.parent_path() / "generated" / "sound" / "music.wav").string(), w));
    EXPECT_EQ(w.channels, 2);
    EXPECT_GE(w.seconds(), 120);
    EXPECT_LE(w.seconds(), 180);
    double peak = std::max(Peak(w.left), Peak(w.right));
    EXPECT_LT(peak, 0.95);
    EXPECT_GT(peak, 0.1);
    // The end runs on into the start: no step between the last and the first sample, and
    // the sound carries on through the loop point instead of dying away before it.
    EXPECT_LT(std::fabs(w.left.back() - w.left.front()), 0.02);
    EXPECT_LT(std::fabs(w.right.back() - w.right.front()), 0.02);
    double overall = Rms(w.left, 0, w.left.size());
    size_t second = static_cast<size_t>(w.rate);
    // The first and last second must each hold at least half the overall level, so a fade at
    // either end fails.
    double last = Rms(w.left, w.left.size() - second, w.left.size()), first = Rms(w.left, 0, second);
    EXPECT_GT(last, overall * 0.5) << last << " against " << overall;
    EXPECT_GT(first, overall * 0.5) << first << " against " << overall;

    auto mp3 = kPackage / "music.mp3";
    ASSERT_TRUE(std::filesystem::exists(mp3));
    // Over 120 seconds this size is 15000 bytes a second, or 120 kbit/s.
    EXPECT_GT(std::filesystem::file_size(mp3), 1800000u);  // two minutes or more of encoded stereo
}

}  // namespace
