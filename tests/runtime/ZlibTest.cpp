/*
 * Checks zlib packing and unpacking against a stream written by hand, round trips at several
 * levels, damaged input and an output limit. Inflate returns an optional result, so a refusal is
 * an empty optional, while an empty payload is a present but empty buffer. The last test feeds it
 * thousands of altered and random streams.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/Zlib.h"

using rt::Bytes;
namespace zlib = rt::zlib;

namespace {

// "hello" as one stored (uncompressed) deflate block, written out by hand from RFC 1950/1951.
const Bytes kHelloStored = {
    0x78, 0x01,                                           // CMF: deflate, 32K window; FLG: check bits, no dictionary
    0x01,                                                 // final block, stored
    0x05, 0x00, 0xFA, 0xFF,                               // LEN 5, NLEN its complement (little-endian)
    'h',  'e',  'l',  'l',  'o', 0x06, 0x2C, 0x02, 0x15,  // Adler-32 of "hello", big-endian
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Zlib, InflatesAStreamWrittenByHand) {
    auto out = zlib::inflate(kHelloStored);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, text("hello"));
}

TEST(Zlib, DeflateWritesAZlibStreamThatInflatesBack) {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "row " + std::to_string(i % 37) + ";";
    for (int level : {-1, 0, 1, 9}) {
        SCOPED_TRACE(level);
        Bytes packed = zlib::deflate(text(s), level);
        // Two header bytes and four Adler-32 bytes are the least that any zlib stream carries.
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(packed[0], 0x78);                         // deflate with a 32K window
        // The two header bytes, read big-endian, must divide by 31: 0x7801 is 30721, which is 31 *
        // 991.
        EXPECT_EQ(((packed[0] << 8) | packed[1]) % 31, 0);  // header check bits
        auto back = zlib::inflate(packed);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text(s));
    }
    auto empty = zlib::inflate(zlib::deflate(Bytes{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(Zlib, RefusesWhatIsNotOneIntactStream) {
    Bytes bad_check = kHelloStored;
    bad_check.back() ^= 1;
    // Drops three of the four checksum bytes; the deflate data itself is still whole.
    Bytes truncated(kHelloStored.begin(), kHelloStored.end() - 3);
    Bytes trailing = kHelloStored;
    trailing.push_back(0x00);
    // Strips the two header bytes and the four checksum bytes, leaving the bare stored block.
    Bytes raw_deflate(kHelloStored.begin() + 2, kHelloStored.end() - 4);  // no zlib wrapper
    struct Case {
        const char* name;
        Bytes in;
    } cases[] = {
        {"empty", {}},
        {"plain AMF3 object", {0x0A, 0x0B, 0x01, 0x01}},
        {"wrong Adler-32", bad_check},
        {"cut short", truncated},
        {"bytes after the end", trailing},
        {"raw deflate without header", raw_deflate},
        {"header only", {0x78, 0x9C}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(zlib::inflate(c.in));
    }
}

TEST(Zlib, StopsAtTheOutputCap) {
    Bytes big(1 << 20, 'a');
    Bytes packed = zlib::deflate(big);
    EXPECT_LT(packed.size(), 4096u);
    // One byte short of the full size is a refusal, not a shortened result; a cap equal to the
    // size passes.
    EXPECT_FALSE(zlib::inflate(packed, big.size() - 1));
    auto exact = zlib::inflate(packed, big.size());
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), big.size());
}

TEST(Zlib, RandomAndMutatedInputNeverCrash) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes base = zlib::deflate(text(std::string(3000, 'x') + "tail of the text"));
    for (int i = 0; i < 5000; ++i) {
        Bytes in = base;
        if (i % 2) {
            // The length is 0 to 63, so the header is written only when there is room for its two
            // bytes.
            in.resize(rng() % 64);
            for (auto& b : in) b = static_cast<std::uint8_t>(rng());
            if (in.size() >= 2) {
                in[0] = 0x78;  // get past the header check
                in[1] = 0x9C;
            }
        } else {
            // Even rounds overwrite up to three bytes of a good stream, which reaches deeper into
            // the decoder than random bytes do.
            for (int e = 0; e < 3; ++e) in[rng() % in.size()] = static_cast<std::uint8_t>(rng());
        }
        auto out = zlib::inflate(in, 1 << 16);
        // Either outcome is accepted, since a change may happen to leave a valid stream; a result
        // must still keep to the cap.
        if (out) {
            EXPECT_LE(out->size(), 1u << 16);
        }
    }
}

}  // namespace
