#pragma once
#include <optional>
#include <string>

#include "runtime/Value.h"

// How the ad-mediation library reads values of its configuration.
namespace AD {

// A number: numbers (finite), booleans as 1 and 0, and texts that are a plain decimal
// number; anything else (null, a list, a record, another text) is the default.
double NumberOf(const rt::Value& aValue, double aDefault);
// A text: texts, numbers in their shortest form and booleans; nothing for null, lists and
// records.
std::optional<std::string> TextOf(const rt::Value& aValue);
// A number as text: whole numbers without a fraction, others in up to 15 digits.
std::string NumberText(double aNumber);
// A real as the 32-bit integer it converts to: cut toward zero, wrapped; 0 when not finite.
int ToInt32(double aNumber);

}  // namespace AD
