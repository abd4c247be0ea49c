#pragma once
#include <optional>
#include <string>

namespace AD {

// The date-time texts of the placements' startTime and endTime: a date "YYYY-MM-DD" (or
// with "/"), optionally followed by "T" or a space and "HH:MM", "HH:MM:SS" or
// "HH:MM:SS.fff", optionally followed by "Z" or an offset "+HH:MM", "-HH:MM", "+HHMM".
// Without an offset the time is UTC; a date alone is its midnight.
class DateTimeText {
public:
    // Milliseconds since 1970, or nothing when the text names no moment.
    static std::optional<double> Parse(const std::string& aText);
};

}  // namespace AD
