// Lower-casing by Unicode's case rules: Latin, accented Latin, Greek and Cyrillic captions,
// and bytes that are not well-formed UTF-8 left as they are.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Utf8Case.h"

TEST(Utf8Case, LowerCasesEveryScriptTheGameShows) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {
             Case{"Play AGAIN 123 !?", "play again 123 !?"},
             Case{"ÉCRAN ÀÖØÞ Ÿ", "écran àöøþ ÿ"},                    // Latin-1, and Ÿ beyond it
             Case{"ŁÓDŹ ČEŠKÝ ŐRÜLT", "łódź češký őrült"},            // Latin Extended-A
             Case{"ИГРАТЬ ЁЖИК", "играть ёжик"},                      // Russian
             Case{"ҐАНОК ЇЖАК ЄВА ІВАН Ў", "ґанок їжак єва іван ў"},  // Ukrainian, Belarusian
             Case{"ΣΟΦΊΑ", "σοφία"},                                  // Greek (simple mappings: no final sigma)
             Case{"İ", "i"},                                          // the dotted capital: simple mapping
             Case{"straße ß ǅ", "straße ß ǆ"},                        // no capital forms, a titlecase digraph
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(rt::utf8::to_lower(c.in), c.out);
    }
}

TEST(Utf8Case, KeepsMalformedBytes) {
    const std::string in = std::string("A\xFF") + "B\xC3" + "\xE0\x80" + "Ж";
    EXPECT_EQ(rt::utf8::to_lower(in), std::string("a\xFF") + "b\xC3" + "\xE0\x80" + "ж");
    // An overlong form of "A" is no capital A.
    EXPECT_EQ(rt::utf8::to_lower("\xC1\x81"), "\xC1\x81");
}

TEST(Utf8Case, CodePoints) {
    EXPECT_EQ(rt::utf8::to_lower(U'Z'), U'z');
    EXPECT_EQ(rt::utf8::to_lower(U'Ω'), U'ω');
    EXPECT_EQ(rt::utf8::to_lower(U'Ա'), U'ա');                            // Armenian
    EXPECT_EQ(rt::utf8::to_lower(char32_t{0x10400}), char32_t{0x10428});  // Deseret, beyond the BMP
    EXPECT_EQ(rt::utf8::to_lower(U'ж'), U'ж');
    EXPECT_EQ(rt::utf8::to_lower(U'€'), U'€');
    EXPECT_EQ(rt::utf8::to_lower(char32_t{0x110000}), char32_t{0x110000});
}
