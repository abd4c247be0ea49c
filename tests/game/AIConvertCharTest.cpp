/*
 * Checks the conversion between whole numbers and base-62 texts, whose digits are A-Z, a-z and 0-9
 * for 0 to 61, with the lowest digit first. Delays take three digits and events or targets one,
 * which together make up a record.
 */
#include <gtest/gtest.h>

#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"

namespace {

// Three digits end at 62^3 - 1 = 238327. Values beyond either end are clamped, so the width stays
// three.
TEST(AIConvertChar, ThreeDigitDelays) {
    struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "AAA"},      {1, "BAA"},      {61, "9AA"},      {62, "ABA"},         {1234, "4TA"}, {3844, "AAB"},
        {238327, "999"}, {238328, "999"}, {1000000, "999"}, {2147483647, "999"}, {-5, "AAA"},  // a clock that went back
    };
    for (auto& c : cases) EXPECT_EQ(AIConvertChar::ToTriadChar(c.value), c.text) << c.value;
}

TEST(AIConvertChar, EventsOfARecord) {
    // A find of target 5 after 1234 ms, a completion right after it, a failure after 20 s.
    EXPECT_EQ(AIConvertChar::ToTriadChar(1234) + AIConvertChar::ToChar(0) + AIConvertChar::ToChar(5), "4TAAF");
    EXPECT_EQ(AIConvertChar::ToTriadChar(0) + AIConvertChar::ToChar(1), "AAAB");
    // 20000 = 36 + 12 * 62 + 5 * 3844, which gives k, M and F; the C is the event 2.
    EXPECT_EQ(AIConvertChar::ToTriadChar(20000) + AIConvertChar::ToChar(2), "kMFC");
}

TEST(AIConvertChar, OtherWidths) {
    EXPECT_EQ(AIConvertChar::ToChar(0), "A");
    EXPECT_EQ(AIConvertChar::ToChar(61), "9");
    EXPECT_EQ(AIConvertChar::ToChar(62), "");
    EXPECT_EQ(AIConvertChar::ToChar(-1), "");
    EXPECT_EQ(AIConvertChar::ToDoubleChar(0), "AA");
    EXPECT_EQ(AIConvertChar::ToDoubleChar(63), "BB");
    EXPECT_EQ(AIConvertChar::ToDoubleChar(3844), "AAB");  // no upper limit of its own
}

TEST(AIConvertChar, ReadsDigitTexts) {
    EXPECT_EQ(AIConvertChar::FromChar("4TA"), 1234);
    EXPECT_EQ(AIConvertChar::FromChar("999"), 238327);
    EXPECT_EQ(AIConvertChar::FromChar("F"), 5);
    EXPECT_EQ(AIConvertChar::FromChar(""), 0);
    EXPECT_EQ(AIConvertChar::FromChar("99999"), 916132831);  // 62^5 - 1 still fits
}

TEST(AIConvertChar, EveryDelayRoundTrips) {
    for (int x = 0; x <= AIConvertChar::kTriadMax; ++x) {
        std::string t = AIConvertChar::ToTriadChar(x);
        ASSERT_EQ(t.size(), 3u);
        ASSERT_EQ(AIConvertChar::FromChar(t), x) << t;
    }
    for (int x = 0; x < 62; ++x) ASSERT_EQ(AIConvertChar::FromChar(AIConvertChar::ToChar(x)), x);
}

// "999999" has valid digits only, but its value exceeds an int.
TEST(AIConvertChar, CharactersOutsideTheAlphabetAreInvalid) {
    for (const char* s : {",", " ", "A,B", "-", "+", "é", "AA\n", "999999"})
        EXPECT_EQ(AIConvertChar::FromChar(s), AIConvertChar::kInvalid) << s;
    // The explicit length keeps the zero byte; a plain literal would end after the A.
    EXPECT_EQ(AIConvertChar::FromChar(std::string("A\0B", 3)), AIConvertChar::kInvalid);
}

}  // namespace
