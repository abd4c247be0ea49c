/*
 * Parses XML text into a shared pugixml document and reads the text out of its elements. The
 * whitespace setting is process-wide and is read at each parse, so changing it leaves earlier
 * documents as they were.
 */
#include "runtime/Xml.h"

#include "runtime/Reset.h"

namespace rt::xml {

namespace {
// Being local to a function, the flag is initialized on first use, even by another file's static
// initializer.
bool& ignore_flag() {
    static bool ignore = true;
    return ignore;
}
const OnReset kReset([] { ignore_flag() = true; });
}  // namespace

void set_ignore_whitespace(bool ignore) { ignore_flag() = ignore; }
bool ignore_whitespace() { return ignore_flag(); }

std::shared_ptr<pugi::xml_document> parse(std::string_view text, std::string* error) {
    unsigned options = pugi::parse_default;
    options |= ignore_flag() ? pugi::parse_trim_pcdata : pugi::parse_ws_pcdata;
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r) {
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return nullptr;
    }
    // pugixml accepts several top-level elements, so they are counted here; top-level comments and
    // declarations do not count.
    int roots = 0;
    for (pugi::xml_node c = doc->first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++roots;
    }
    if (roots != 1) {
        if (error) *error = roots == 0 ? "no root element" : "more than one root element";
        return nullptr;
    }
    return doc;
}

// Only direct children are read: text inside nested elements is left out.
std::string text_of(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

}  // namespace rt::xml
