#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ENGINE/UTILS/SStrings.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace {

// Text files are parsed as the loader parses them: whitespace kept.
std::shared_ptr<pugi::xml_document> file(const std::string& text) {
    rt::xml::set_ignore_whitespace(false);
    auto doc = rt::xml::parse(text);
    rt::xml::set_ignore_whitespace(true);
    return doc;
}

struct TraceLines {
    std::vector<std::string> lines;
    TraceLines() {
        rt::set_trace_sink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceLines() { rt::set_trace_sink(nullptr); }
};

// The table lives as long as the process: this runs in a child process of its own.
TEST(SStringsDeathTest, LookUpBeforeAnyMergeGivesEmptyTextAndOneTraceLine) {
    EXPECT_EXIT(
        {
            TraceLines t;
            bool ok = SStrings::getString("strPlay").empty() && t.lines.size() == 1 &&
                      t.lines[0] == "ERROR -> STRINGS NOT FOUND -> ID -> strPlay";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SStrings, MergesTextsAsTheFileHoldsThem) {
    auto doc = file(
        "\xEF\xBB\xBF<root><text id=\"t1First\">First</text>\n"
        "  <text id=\"t1Blank\"> to </text>\n"
        "  <text id=\"t1Share\"><![CDATA[[b]Play[/b] & win]]></text>\n"
        "  <text id=\"t1Lines\">Are you sure you\\nwant to delete</text>\n"
        "  <text id=\"t1Twice\">old</text><text id=\"t1Twice\">new</text>\n"
        "  <other id=\"t1Other\">x</other>\n"
        "  <group><text id=\"t1Deep\">x</text></group>\n"
        "  <text id=\"t1Empty\"></text>\n"
        "</root>");
    ASSERT_TRUE(doc);
    SStrings::AddStrings(doc->document_element());
    TraceLines t;
    EXPECT_EQ(SStrings::getString("t1First"), "First");  // no byte-order mark
    EXPECT_EQ(SStrings::getString("t1Blank"), " to ");
    EXPECT_EQ(SStrings::getString("t1Share"), "[b]Play[/b] & win");
    EXPECT_EQ(SStrings::getString("t1Lines"), "Are you sure you\nwant to delete");
    EXPECT_EQ(SStrings::getString("t1Twice"), "new");
    EXPECT_EQ(SStrings::getString("t1Empty"), "");
    EXPECT_TRUE(t.lines.empty());  // an empty entry is found

    EXPECT_EQ(SStrings::getString("t1Other"), "");
    EXPECT_EQ(SStrings::getString("t1Deep"), "");
    EXPECT_EQ(t.lines, (std::vector<std::string>{"ERROR -> STRINGS NOT FOUND -> ID -> t1Other",
                                                 "ERROR -> STRINGS NOT FOUND -> ID -> t1Deep"}));
}

TEST(SStrings, ALaterLanguageOverwritesOnlyWhatItHas) {
    auto en = file("<root><text id=\"t2Play\">Play</text><text id=\"t2Exit\">Exit</text></root>");
    auto de = file("<root><text id=\"t2Exit\">Beenden</text><text id=\"t2New\">Neu\\nes Spiel</text></root>");
    SStrings::AddStrings(*en);  // the document itself works too
    SStrings::AddStrings(de->document_element());
    EXPECT_EQ(SStrings::getString("t2Play"), "Play");
    EXPECT_EQ(SStrings::getString("t2Exit"), "Beenden");
    EXPECT_EQ(SStrings::getString("t2New"), "Neu\nes Spiel");
}

TEST(SStrings, NewLinesApply) {
    struct Case {
        std::optional<std::string> in;
        std::string out;
    } cases[] = {
        {"a\\nb", "a\nb"},
        {"\\n\\n", "\n\n"},              // a run gives one break per pair
        {"\\\\n", "\\\n"},               // the first backslash stays
        {"ends in \\", "ends in \\"},    // a lone backslash at the end stays
        {"\\N \\t n\\", "\\N \\t n\\"},  // no other escapes
        {"\xD0\x9F\xD1\x80\xD0\xB8\\n\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\n\xD0\xB2\xD0\xB5\xD1\x82"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.value_or("(absent)"));
        EXPECT_EQ(SStrings::newLinesApply(c.in), c.out);
    }
}

TEST(SStrings, Replace) {
    struct Case {
        const char *text, *search, *with, *out;
    } cases[] = {
        {"localized/[LANG]/text.xml", "[LANG]", "de", "localized/de/text.xml"},
        {"global/config.xml", "[LANG]", "de", "global/config.xml"},
        {"[LANG]/[LANG]", "[LANG]", "ru", "ru/ru"},
        {"[LA[LANG]NG]", "[LANG]", "", ""},  // an occurrence made by joining is replaced too
        {"a[LA[LANG]NG]b", "[LANG]", "", "ab"},
        {"[LANG]", "[LANG]", "x[LANG]", "x[LANG]"},  // a replacement holding the search: one pass
        // A shorter replacement: searched again until no occurrence is left.
        {"aaabbb", "ab", "", ""},
        {"aaabbb", "ab", "b", "bbb"},
        // Not shorter: one left-to-right pass that never searches replaced text again (a
        // new search would never end for the first).
        {"aab", "ab", "bbaa", "abbaa"},
        {"aab", "ab", "ba", "aba"},
        {"ababab", "aba", "xyz", "xyzbab"},
        {"text", "", "x", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SStrings::replace(c.text, c.search, c.with), c.out);
    }
}

}  // namespace
