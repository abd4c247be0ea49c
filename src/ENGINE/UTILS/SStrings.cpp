#include "ENGINE/UTILS/SStrings.h"

#include <unordered_map>

#include "runtime/Reset.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace {
std::optional<std::unordered_map<std::string, std::string>>& table() {
    static std::optional<std::unordered_map<std::string, std::string>> t;
    return t;
}
const rt::OnReset kReset([] { table().reset(); });
}  // namespace

void SStrings::AddStrings(const pugi::xml_node& aXML) {
    auto& t = table();
    if (!t) t.emplace();
    pugi::xml_node root = aXML;
    if (root.type() == pugi::node_document)
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    for (pugi::xml_node item = root.child("text"); item; item = item.next_sibling("text"))
        (*t)[item.attribute("id").value()] = newLinesApply(rt::xml::text_of(item));
}

std::string SStrings::getString(const std::string& aId) {
    const auto& t = table();
    if (t) {
        auto it = t->find(aId);
        if (it != t->end()) return it->second;
    }
    rt::trace("ERROR -> STRINGS NOT FOUND -> ID -> " + aId);
    return "";
}

std::string SStrings::replace(const std::string& aText, const std::string& aSearch, const std::string& aReplace) {
    if (aSearch.empty()) return aText;
    std::string s = aText;
    if (aReplace.find(aSearch) != std::string::npos) {
        // Searching from the start again would never end: one pass instead.
        std::string out;
        size_t from = 0;
        for (size_t at; (at = s.find(aSearch, from)) != std::string::npos; from = at + aSearch.size())
            out.append(s, from, at - from).append(aReplace);
        return out.append(s, from, std::string::npos);
    }
    // Text before the last hit holds no occurrence, so a new one can only begin within
    // one search length of it: the search resumes there, with the same result as a
    // search from the start.
    size_t from = 0;
    for (size_t at; (at = s.find(aSearch, from)) != std::string::npos;) {
        s.replace(at, aSearch.size(), aReplace);
        from = at >= aSearch.size() - 1 ? at - (aSearch.size() - 1) : 0;
    }
    return s;
}

std::string SStrings::newLinesApply(std::optional<std::string_view> aText) {
    if (!aText) return "";
    std::string out;
    out.reserve(aText->size());
    const std::string_view s = *aText;
    // Backslash and n are ASCII: they never occur inside a multi-byte sequence, so a
    // walk over bytes meets the same pairs as a walk over code points.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}
