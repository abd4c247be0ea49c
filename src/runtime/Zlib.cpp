/*
 * Inflates or deflates a whole buffer in one call, passing the output through a fixed chunk on the
 * stack. Both loops call feed before each zlib step and use its fed counter to tell when the input
 * has run out.
 */
#include "runtime/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace rt::zlib {

namespace {
// Hands zlib the next piece of the input once it has used up the last one.
void feed(z_stream& zs, const std::uint8_t* data, size_t size, size_t& fed) {
    // Refilling while avail_in is not 0 would drop bytes zlib has not read yet.
    if (zs.avail_in != 0 || fed >= size) return;
    // avail_in is a uInt, so input longer than UINT_MAX goes in several pieces.
    size_t n = std::min<size_t>(size - fed, UINT_MAX);
    zs.next_in = const_cast<Bytef*>(data + fed);
    zs.avail_in = static_cast<uInt>(n);
    fed += n;
}
}  // namespace

std::optional<Bytes> inflate(const std::uint8_t* data, size_t size, size_t max_out) {
    if (!data || size == 0) return std::nullopt;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    Bytes out;
    std::uint8_t chunk[16384];
    size_t fed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        feed(zs, data, size, fed);
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof chunk - zs.avail_out;
        // out never grows past max_out, so the subtraction cannot wrap. With max_out 10 and 8
        // bytes held, a got of 3 fails.
        if (got > max_out - out.size()) rc = Z_MEM_ERROR;
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + got);
        // No progress and nothing more to feed: the stream ends early.
        if (rc == Z_OK && got == 0 && zs.avail_in == 0 && fed == size) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    // Bytes behind the end of the stream remain in avail_in or unfed, and make the result fail.
    bool whole = rc == Z_STREAM_END && zs.avail_in == 0 && fed == size;
    inflateEnd(&zs);
    if (!whole) return std::nullopt;
    return out;
}

Bytes deflate(const std::uint8_t* data, size_t size, int level) {
    if (level < -1 || level > 9) level = -1;
    z_stream zs{};
    Bytes out;
    if (deflateInit(&zs, level) != Z_OK) return out;
    std::uint8_t chunk[16384];
    size_t fed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        feed(zs, data, size, fed);
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        // Z_FINISH is repeated with fresh output space until Z_STREAM_END. Empty input starts with
        // it at once and still yields a complete stream.
        rc = ::deflate(&zs, fed == size ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    }
    deflateEnd(&zs);
    return out;
}

}  // namespace rt::zlib
