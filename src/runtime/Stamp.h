#pragma once
#include <bit>
#include <cstdint>

namespace rt {

// Change stamps: every state of a piece of content gets a number no other state ever had,
// so two equal stamps mean equal content (a copy of the content takes its stamp along).
uint64_t new_stamp();
// How many stamps were made so far.
uint64_t stamps_made();

// The stamp of a value that is compared rather than watched: a new stamp each time the
// value differs from the last one seen.
template <class T>
class StampOf {
public:
    uint64_t operator()(const T& now) const {
        if (!stamp_ || !(now == last_)) {
            last_ = now;
            stamp_ = new_stamp();
        }
        return stamp_;
    }

private:
    mutable T last_{};
    mutable uint64_t stamp_ = 0;
};

// Mixes values into a 64-bit hash (order matters).
struct Hash {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    void add_real(double v) { add(std::bit_cast<uint64_t>(v)); }
};

}  // namespace rt
