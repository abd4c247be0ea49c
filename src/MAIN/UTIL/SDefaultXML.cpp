/*
 * Serves fallback XML documents from text compiled into the program. A lookup compares the path
 * with a fixed list, and a match is parsed on demand, pruned and kept in a static array. The
 * position in the path list ties the steps together: it selects the source text, the pruning rule
 * and the slot of the finished copy.
 */
#include "MAIN/UTIL/SDefaultXML.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "runtime/Trace.h"
#include "runtime/Xml.h"

// The shipped files, embedded by the build (generated from package_files/).
struct SDefaultXMLSource {
    std::string_view path, text;
};
extern const SDefaultXMLSource kSDefaultXMLSources[];
extern const std::size_t kSDefaultXMLSourceCount;

namespace {

// Index 0 must stay the configuration: make_copy prunes that index by file and language ids, and
// the others by text ids.
constexpr std::array<const char*, 5> kPaths = {"global/config.xml", "localized/en/text.xml", "localized/ru/text.xml",
                                               "localized/de/text.xml", "localized/fr/text.xml"};

// Texts that no copy holds.
constexpr std::array<std::string_view, 13> kLeftOut = {
    "strPlay",         "strGlobal",       "strConnectToTheInternet", "str@",         "strExitApplicationConfirm",
    "strCloseApp",     "strRate",         "strEMailSubject",         "strEMailBody", "strFacebookSubject",
    "strFacebookBody", "strTextFaceBook", "strTwitterBody"};

constexpr std::array<std::string_view, 4> kLanguages = {"en", "de", "fr", "ru"};
constexpr std::array<std::string_view, 4> kTextFiles = {"text_en", "text_de", "text_fr", "text_ru"};

template <size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the root's children of the element name that keep() refuses.
template <class Keep>
void prune(pugi::xml_node root, const char* name, Keep keep) {
    // The next sibling is fetched before the removal, because a removed node no longer leads to
    // it.
    for (pugi::xml_node c = root.child(name); c;) {
        pugi::xml_node next = c.next_sibling(name);
        if (!keep(std::string_view(c.attribute("id").value()))) root.remove_child(c);
        c = next;
    }
}

std::shared_ptr<const pugi::xml_document> make_copy(size_t index) {
    std::string_view source;
    // The scan does not stop at a match, so the last entry with this path wins; without one the
    // source stays empty and goes to the parser like that.
    for (size_t i = 0; i < kSDefaultXMLSourceCount; ++i)
        if (kSDefaultXMLSources[i].path == kPaths[index]) source = kSDefaultXMLSources[i].text;
    std::string error;
    auto doc = rt::xml::parse(source, &error);
    if (!doc) {
        rt::trace(std::string("SDefaultXML -> the copy of ") + kPaths[index] + " does not parse: " + error);
        return nullptr;
    }
    pugi::xml_node root = doc->document_element();
    if (index == 0) {
        prune(root, "file", [](std::string_view id) { return among(kTextFiles, id); });
        prune(root, "language", [](std::string_view id) { return among(kLanguages, id); });
    } else {
        // The test is negated here: the list names the texts to remove, while the two lists above
        // name what stays.
        prune(root, "text", [](std::string_view id) { return !among(kLeftOut, id); });
    }
    return doc;
}

}  // namespace

std::shared_ptr<const pugi::xml_document> SDefaultXML::getXMLFile(const std::string& aPath) {
    static std::array<std::shared_ptr<const pugi::xml_document>, kPaths.size()> copies;
    for (size_t i = 0; i < kPaths.size(); ++i) {
        if (aPath != kPaths[i]) continue;
        // A copy that did not parse leaves its slot null, so the next lookup of that path parses
        // and traces again.
        if (!copies[i]) copies[i] = make_copy(i);
        return copies[i];
    }
    return nullptr;
}
