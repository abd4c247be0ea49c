#pragma once
#include <string>
#include <string_view>

// Lower-casing by Unicode's simple case mappings, so accented Latin, Greek and Cyrillic
// captions lower-case like ASCII ones.
namespace rt::utf8 {

char32_t to_lower(char32_t cp);
// Every well-formed code point lower-cased; other bytes are kept as they are.
std::string to_lower(std::string_view s);

}  // namespace rt::utf8
