#pragma once
#include <optional>
#include <string>

#include "runtime/Value.h"

// JSON text and dynamic values: objects are records, arrays lists, integers that fit an
// int are ints and every other number a real, null is absent.
namespace rt::json {

// The value of a JSON text, or nothing (with the reason in *error) when the text is not
// one JSON value in UTF-8 or nests deeper than max_depth arrays and objects.
std::optional<Value> parse(const std::string& text, std::string* error = nullptr, int max_depth = 256);

// Compact JSON of a value; functions, nodes, objects and numbers that are not finite are
// written as null, non-UTF-8 bytes as U+FFFD.
std::string stringify(const Value& value);

}  // namespace rt::json
