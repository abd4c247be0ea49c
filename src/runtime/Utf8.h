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

}  // namespace rt::utf8
