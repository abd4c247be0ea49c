// Trace lines carry outside text (names, links, server replies) without letting it forge a
// line, reorder one on a terminal or leak a token.
#include <gtest/gtest.h>

#include "runtime/Browser.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"
#include "runtime/Utf8.h"
#include "support/TempStorage.h"
#include "support/TraceLines.h"

using testing_support::TraceLines;

namespace {
// Decoding and re-encoding must give back the same bytes. The search for U+FFFD is needed as well,
// because a replacement character already in the text survives that round trip.
bool valid_utf8(const std::string& s) {
    return rt::utf8::encode(rt::utf8::decode(s)) == s && s.find("\xEF\xBF\xBD") == std::string::npos;
}
}  // namespace

TEST(Trace, ControlAndBidiCharactersAreEscaped) {
    // The bidi literals are split before "cba" because a hex escape takes in every hex digit that
    // follows it, so \xAE would otherwise swallow those letters.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"plain line, Ёлка", "plain line, Ёлка"},
        {"a\nForged: line", "a\\nForged: line"},
        {"cr\r tab\t esc\x1B[31m del\x7F nul", "cr\\r tab\\t esc\\x1B[31m del\\x7F nul"},
        {"next line \xC2\x85 and \xE2\x80\xA8", "next line \\u0085 and \\u2028"},
        {"bidi \xE2\x80\xAE"
         "cba \xE2\x81\xA6 \xE2\x80\x8F",
         "bidi \\u202Ecba \\u2066 \\u200F"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const Case& c : cases) {
        // A new collector for each case keeps the count of one from including earlier cases'
        // lines.
        TraceLines t;
        rt::trace(c.in);
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_EQ(t.lines[0], c.out);
    }
}

TEST(Trace, RefusedLinksAreCutOnACharacterAndLoseTheirQuery) {
    rt::set_url_opener([](const std::string&) {});
    std::string long_link = "ftp://example.org/";
    for (int i = 0; i < 100; ++i) long_link += "é";
    struct Case {
        // The long link starts with 18 one-byte characters, and each "é" takes two bytes. Keeping
        // 62 of them gives 18 + 124 = 142 bytes, or 80 characters, before the ellipsis.
        std::string url, want;
    } cases[] = {
        {"ftp://example.org/file?token=SECRET", "[Browser] refused link: ftp://example.org/file"},
        {"javascript:x#access_token=SECRET", "[Browser] refused link: javascript:x"},
        {"ftp://x/\n[Forged] line?token=SECRET", "[Browser] refused link: ftp://x/\\n[Forged] line"},
        {long_link, "[Browser] refused link: " + long_link.substr(0, 18 + 2 * 62) + "…"},
    };
    for (const Case& c : cases) {
        TraceLines t;
        EXPECT_FALSE(rt::open_url(c.url));
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_EQ(t.lines[0], c.want);
        EXPECT_TRUE(valid_utf8(t.lines[0]));
    }
    // The opener is global, so the stub must not outlast this test.
    rt::set_url_opener(nullptr);
}

TEST(Trace, RefusedStorageNamesAreEscapedAndCut) {
    testing_support::TempStorage storage;
    std::string name = "../\n[Forged] line ";
    for (int i = 0; i < 100; ++i) name += "я";
    TraceLines t;
    EXPECT_EQ(rt::storage::resolve(name), "");
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].find('\n'), std::string::npos);
    EXPECT_NE(t.lines[0].find("../\\n[Forged] line "), std::string::npos);
    // Uncut, the name alone is 18 + 100 * 2 = 218 bytes, so staying under 200 proves the cut.
    EXPECT_LT(t.lines[0].size(), 200u);
    EXPECT_TRUE(valid_utf8(t.lines[0]));
}
