#pragma once
#include <cstdint>
#include <vector>

namespace rt {

// A buffer of raw bytes (file contents, encoded values).
using Bytes = std::vector<std::uint8_t>;

}  // namespace rt
