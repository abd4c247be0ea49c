// Loudness measures of the sound checks: K-weighted loudness after ITU-R BS.1770 (in LUFS),
// a small speaker's high-pass, and the level's course over time.
#pragma once
#include <vector>

#include "synth.h"

namespace synth {

// A second-order section (direct form I), coefficients normalised by a0.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    std::vector<double> run(const std::vector<double>& x) const;
};
Biquad high_pass(double hz, double q);  // RBJ cookbook high-pass at kRate

// The signal through a 400 Hz second-order Butterworth high-pass (a laptop's speaker).
Stereo small_speaker(const Stereo& s);

// Mean square of both channels, K-weighted, per block of `block` seconds starting every
// `hop` seconds (blocks past the end wrap to the start when `looped`).
std::vector<double> k_power(const Stereo& s, double block, double hop, bool looped);
double lufs(double power);  // -0.691 + 10 log10(power), -inf as -200

// Highest momentary loudness (400 ms blocks every 10 ms).
double max_momentary(const Stereo& s);
// Integrated loudness with the absolute (-70 LUFS) and relative (-10 LU) gates.
double integrated(const Stereo& s, bool looped);
// Energy lost through `small_speaker`, in dB.
double high_pass_loss(const Stereo& s);

}  // namespace synth
