/*
 * Checks that lengths and cuts count code points, not bytes, and that decoding then encoding gives
 * the same text back.
 */
#include <gtest/gtest.h>

#include "runtime/Utf8.h"

TEST(Utf8, CountsAndCutsCodePoints) {
    std::string s = "Привет, Zoë!";
    EXPECT_EQ(rt::utf8::length(s), 12u);
    EXPECT_EQ(rt::utf8::substr(s, 0, 6), "Привет");
    EXPECT_EQ(rt::utf8::substr(s, 10), "ë!");
    EXPECT_EQ(rt::utf8::substr(s, 50), "");
    EXPECT_EQ(rt::utf8::encode(rt::utf8::decode(s)), s);
    EXPECT_EQ(rt::utf8::length("\xff\xfe"), 2u);  // malformed bytes count one each
}
