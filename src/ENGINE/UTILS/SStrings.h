#pragma once
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// The one table of shown texts: text id to the text of the current language. It exists
// from the first merge until the process ends; merges add and overwrite, never remove.
class SStrings {
public:
    SStrings() = delete;

    // Merges a text file (its root element, or the document holding it): every direct
    // `text` child's content, line breaks applied, under its `id`, in document order.
    static void AddStrings(const pugi::xml_node& aXML);
    // The text of the id; the empty text and a trace line when there is none.
    static std::string getString(const std::string& aId);
    // Every occurrence of aSearch replaced. A shorter replacement is searched again from
    // the start until none is left (occurrences that replacing makes are replaced too);
    // otherwise one left-to-right pass.
    static std::string replace(const std::string& aText, const std::string& aSearch, const std::string& aReplace);
    // Each backslash-n pair turned into a line break; an absent text gives "".
    static std::string newLinesApply(std::optional<std::string_view> aText);
};
