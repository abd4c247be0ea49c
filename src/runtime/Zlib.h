#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/Bytes.h"

// zlib streams (RFC 1950: deflate data with the zlib header and Adler-32 check).
namespace rt::zlib {

// The inflated bytes, or nothing when the input is not one complete, intact zlib stream
// (bytes after its end count as damage) or would inflate to more than max_out bytes.
std::optional<Bytes> inflate(const std::uint8_t* data, size_t size, size_t max_out = 64u << 20);
inline std::optional<Bytes> inflate(const Bytes& b, size_t max_out = 64u << 20) {
    return inflate(b.data(), b.size(), max_out);
}

// One zlib stream; level 0 to 9, or -1 for zlib's default.
Bytes deflate(const std::uint8_t* data, size_t size, int level = -1);
inline Bytes deflate(const Bytes& b, int level = -1) { return deflate(b.data(), b.size(), level); }

}  // namespace rt::zlib
