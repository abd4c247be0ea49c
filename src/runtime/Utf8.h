#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8; lengths and cuts count code points.
namespace rt::utf8 {

std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps);
size_t length(std::string_view s);
// Code points [start, start + count) of s; clamps to the text.
std::string substr(std::string_view s, size_t start, size_t count = std::string::npos);
// Marks that reorder text on display: U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069.
bool is_bidi_control(char32_t cp);
// Control characters (C0, DEL, C1, the line and paragraph separators) and bidi controls
// written as escapes ("\n", "\x1B", "\u202E"); malformed bytes become U+FFFD.
std::string escape_controls(std::string_view s);

}  // namespace rt::utf8
