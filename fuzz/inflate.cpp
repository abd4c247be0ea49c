// zlib inflation: damaged streams are refused, never overrun; what inflates deflates and
// inflates back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "runtime/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kCap = 1u << 20;
    auto out = rt::zlib::inflate(data, size, kCap);
    if (!out) return 0;
    QV_FUZZ_CHECK(out->size() <= kCap);
    rt::Bytes packed = rt::zlib::deflate(*out);
    auto back = rt::zlib::inflate(packed, kCap);
    QV_FUZZ_CHECK(back && *back == *out);
    return 0;
}
