/*
 * Checks the XML parser with blank text kept and dropped, with a byte order mark, and with
 * malformed input. The whitespace setting is read when a document is parsed, so a test that needs
 * it changed sets it before calling parse. Most checks then go through one shared document and a
 * lookup by id.
 */
#include <gtest/gtest.h>

#include "runtime/Xml.h"
#include "support/FreshState.h"

namespace xml = rt::xml;

namespace {

// The setting is process-wide: each test sets what it needs; the fixture puts the default back.
using Xml = testing_support::FreshState;

// The four elements cover padded text, blanks alone, CDATA alone, and CDATA between plain text;
// the line breaks and indents between them matter too.
const char* kDoc =
    "<root>\n"
    "  <text id=\"a\"> padded </text>\n"
    "  <text id=\"b\">   </text>\n"
    "  <text id=\"c\"><![CDATA[ [b]bold[/b] & more ]]></text>\n"
    "  <text id=\"d\">one <![CDATA[<two>]]> three</text>\n"
    "</root>";

// Searches the direct children of the root, so a nested text element would not be found.
std::string text_by_id(const pugi::xml_document& doc, const char* id) {
    return xml::text_of(doc.document_element().find_child_by_attribute("text", "id", id));
}

TEST_F(Xml, KeepsWhitespaceWhenAsked) {
    xml::set_ignore_whitespace(false);
    auto doc = xml::parse(kDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(text_by_id(*doc, "a"), " padded ");
    EXPECT_EQ(text_by_id(*doc, "b"), "   ");
    EXPECT_EQ(text_by_id(*doc, "c"), " [b]bold[/b] & more ");
    EXPECT_EQ(text_by_id(*doc, "d"), "one <two> three");
    // The blanks between elements are text nodes of the document as well.
    EXPECT_EQ(doc->document_element().first_child().type(), pugi::node_pcdata);
}

TEST_F(Xml, IgnoresWhitespaceByDefault) {
    EXPECT_TRUE(xml::ignore_whitespace());
    auto doc = xml::parse(kDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(text_by_id(*doc, "a"), "padded");
    EXPECT_EQ(text_by_id(*doc, "b"), "");
    EXPECT_EQ(text_by_id(*doc, "c"), " [b]bold[/b] & more ");  // CDATA stands as written
    // With the blanks dropped, the first child is the element itself, not the line break before
    // it.
    EXPECT_EQ(doc->document_element().first_child().name(), std::string("text"));
}

TEST_F(Xml, SkipsTheByteOrderMark) {
    xml::set_ignore_whitespace(false);
    auto doc = xml::parse("\xEF\xBB\xBF<root><text id=\"a\">\xD0\x9F\xD1\x80\xD0\xB8</text></root>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(std::string(doc->document_element().name()), "root");
    EXPECT_EQ(text_by_id(*doc, "a"), "\xD0\x9F\xD1\x80\xD0\xB8");  // При
    EXPECT_EQ(doc->first_child(), doc->document_element());        // nothing before the root
}

TEST_F(Xml, RefusesMalformedText) {
    // Well-formed fragments fail as well: bare text has no root element and "<a/><b/>" has two.
    for (const char* bad : {"", "   ", "<root>", "<root></wrong>", "<root a=1/>", "text only", "<a/><b/>"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(xml::parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
