/*
 * Checks the JSON reader and writer against each other and against fixed texts. parse returns an
 * optional, which keeps a valid null (a result holding an absent value) apart from refused text
 * (no result, with the reason in the error string).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Json.h"

namespace {

TEST(Json, ValuesTakeTheirKinds) {
    auto v = rt::json::parse(R"({"i": 7, "big": 3000000000, "neg": -2, "r": 1.5, "t": "ä\u00e9", "b": true,
                                 "n": null, "l": [1, [2, {"k": "v"}]], "e": {}})");
    ASSERT_TRUE(v && v->is_record());
    EXPECT_TRUE((*v)["i"].is_int());
    EXPECT_EQ((*v)["i"].as_int(), 7);
    // 3000000000 is above the int maximum of 2147483647; a double still holds it exactly.
    EXPECT_TRUE((*v)["big"].is_real()) << "integers outside int are reals";
    EXPECT_EQ((*v)["big"].as_real(), 3000000000.0);
    EXPECT_EQ((*v)["neg"].as_int(), -2);
    EXPECT_TRUE((*v)["r"].is_real());
    EXPECT_EQ((*v)["t"].as_text(), "ä\xC3\xA9");
    EXPECT_TRUE((*v)["b"].as_bool());
    EXPECT_TRUE((*v)["n"].is_absent());
    // A null member reads as absent just like a missing key, so has() is what tells them apart.
    EXPECT_TRUE((*v).has("n"));
    EXPECT_EQ((*v)["l"][1][1]["k"].as_text(), "v");
    EXPECT_TRUE((*v)["e"].is_record());

    auto null = rt::json::parse("null");
    ASSERT_TRUE(null.has_value()) << "null is JSON";
    EXPECT_TRUE(null->is_absent());
}

TEST(Json, TextThatIsNotOneJsonValueIsRefused) {
    for (std::string bad : {"", "{", "{\"a\":1,}", "[1] [2]", "nul", "{'a':1}", "\"\xFF\"", "{\"a\":1} x"}) {
        std::string error;
        EXPECT_FALSE(rt::json::parse(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Json, NestingIsCappedWithoutDeepRecursion) {
    // A parser that recursed once per bracket could exhaust the stack here instead of returning an
    // error.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::string error;
    EXPECT_FALSE(rt::json::parse(deep, &error).has_value());
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    std::string ok = std::string(256, '[') + std::string(256, ']');
    EXPECT_TRUE(rt::json::parse(ok).has_value());
    // 256 levels are accepted; one more pair of brackets makes 257 and is refused.
    EXPECT_FALSE(rt::json::parse("[" + ok + "]").has_value());
}

TEST(Json, StringifyWritesWhatParseReads) {
    rt::Value v = rt::Value::record({{"domain", "a\"b\\c\n"},
                                     {"list", rt::Value::list({1, 2.5, true, rt::Value()})},
                                     {"nan", std::nan("")},
                                     {"fn", rt::Value::fn([](const rt::Value&) { return rt::Value(); })}});
    std::string text = rt::json::stringify(v);
    // Keys come out in sorted order, so "fn" precedes "list" although it was given last. NaN and
    // functions have no JSON form and become null.
    EXPECT_EQ(text, R"({"domain":"a\"b\\c\n","fn":null,"list":[1,2.5,true,null],"nan":null})");
    auto back = rt::json::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["domain"].as_text(), "a\"b\\c\n");
    // A byte that is not valid UTF-8 is written as U+FFFD (EF BF BD), since parse would refuse the
    // raw byte.
    EXPECT_EQ(rt::json::stringify(rt::Value::record({{"t", "\xFF"}})), "{\"t\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
