/*
 * Compares the XML copies that SDefaultXML hands out by path with the files shipped in
 * package_files. Shipped parses a file from the source tree and Ids reduces a document to the set
 * of ids of one kind of element, so the comparisons work on sets and, for the configuration, on
 * attributes and text as well. A change to a shipped file can therefore fail these tests until the
 * copy follows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "MAIN/UTIL/SDefaultXML.h"
#include "runtime/Xml.h"

namespace {

const std::string kPackage = std::string(QV_SOURCE_DIR) + "/package_files";

// A path that cannot be opened raises nothing here: no characters reach the stream and the parser
// gets an empty string.
std::shared_ptr<pugi::xml_document> Shipped(const std::string& path) {
    std::ifstream in(kPackage + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return rt::xml::parse(s.str());
}

// Visits direct children of root only. Being a set, the result ignores order and repeats.
std::set<std::string> Ids(const pugi::xml_node& root, const char* element) {
    std::set<std::string> out;
    for (pugi::xml_node n = root.child(element); n; n = n.next_sibling(element)) out.insert(n.attribute("id").value());
    return out;
}

TEST(SDefaultXML, CopiesAreFoundByTheExactPath) {
    const char* found[] = {"global/config.xml", "localized/en/text.xml", "localized/ru/text.xml",
                           "localized/de/text.xml", "localized/fr/text.xml"};
    for (const char* p : found) {
        SCOPED_TRACE(p);
        auto copy = SDefaultXML::getXMLFile(p);
        ASSERT_TRUE(copy);
        EXPECT_EQ(SDefaultXML::getXMLFile(p), copy) << "the same object on every lookup";
    }
    // Near misses: another language, a leading ./ or /, other letter case, a doubled slash, a
    // trailing space.
    const char* missing[] = {"localized/uk/text.xml",  "localized/es/text.xml", "./global/config.xml",
                             "Global/config.xml",      "localized/EN/text.xml", "localized//en/text.xml",
                             "localized/en/text.xml ", "/global/config.xml",    ""};
    for (const char* p : missing) EXPECT_FALSE(SDefaultXML::getXMLFile(p)) << '"' << p << '"';
}

TEST(SDefaultXML, TheConfigurationCopyListsFourLanguages) {
    auto copy = SDefaultXML::getXMLFile("global/config.xml")->document_element();
    // Kept in a variable because pugixml nodes are handles into their document and would dangle
    // without it.
    auto shipped_doc = Shipped("global/config.xml");
    auto shipped = shipped_doc->document_element();
    EXPECT_EQ(Ids(copy, "language"), (std::set<std::string>{"en", "de", "fr", "ru"}));
    EXPECT_EQ(Ids(copy, "file"), (std::set<std::string>{"text_en", "text_de", "text_fr", "text_ru"}));
    for (const char* element : {"var", "file", "language"})
        for (pugi::xml_node n = copy.child(element); n; n = n.next_sibling(element)) {
            // Goes from the copy to the shipped file, so attributes found only in the shipped
            // element pass.
            pugi::xml_node same = shipped.find_child_by_attribute(element, "id", n.attribute("id").value());
            ASSERT_TRUE(same) << n.attribute("id").value();
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                EXPECT_STREQ(same.attribute(a.name()).value(), a.value()) << n.attribute("id").value();
            EXPECT_STREQ(same.text().get(), n.text().get());
        }
    // The loop above cannot see a var that only the shipped file has; equal sets rule that out.
    EXPECT_EQ(Ids(copy, "var"), Ids(shipped, "var"));
}

TEST(SDefaultXML, TheTextCopiesLackTheThirteenExtras) {
    const std::set<std::string> extras = {
        "strPlay",         "strGlobal",       "strConnectToTheInternet", "str@",         "strExitApplicationConfirm",
        "strCloseApp",     "strRate",         "strEMailSubject",         "strEMailBody", "strFacebookSubject",
        "strFacebookBody", "strTextFaceBook", "strTwitterBody"};
    for (const char* l : {"en", "ru", "de", "fr"}) {
        SCOPED_TRACE(l);
        std::string path = std::string("localized/") + l + "/text.xml";
        auto copy = SDefaultXML::getXMLFile(path);
        ASSERT_TRUE(copy);
        std::set<std::string> expected = Ids(Shipped(path)->document_element(), "text");
        // erase returns how many ids it removed, so 1 proves the shipped file has the extra. What
        // remains is what the copy must hold.
        for (const auto& id : extras) EXPECT_EQ(expected.erase(id), 1u) << id;
        EXPECT_EQ(Ids(copy->document_element(), "text"), expected);
        // In its own language.
        pugi::xml_node yes = copy->document_element().find_child_by_attribute("text", "id", "strYes");
        EXPECT_STREQ(yes.text().get(),
                     Shipped(path)->document_element().find_child_by_attribute("text", "id", "strYes").text().get());
    }
}

}  // namespace
