#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// XML parsing for the whole process (pugixml documents).
namespace rt::xml {

// One process-wide setting, as on the platform. Ignoring whitespace (the default) trims
// the blanks around text content and drops text that is only blanks; with it off both
// stay part of the document. CDATA sections are kept as they stand either way.
void set_ignore_whitespace(bool ignore);
bool ignore_whitespace();

// The parsed document, or null with the reason in `error` when the text is not
// well-formed UTF-8 XML with a root element. A byte-order mark at the start is skipped.
std::shared_ptr<pugi::xml_document> parse(std::string_view text, std::string* error = nullptr);

// The text content of an element: its text and CDATA children joined in order.
std::string text_of(const pugi::xml_node& node);

}  // namespace rt::xml
