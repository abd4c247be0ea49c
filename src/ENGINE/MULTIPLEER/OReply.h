#pragma once
#include <optional>
#include <string>
#include <vector>

// Reading the score server's replies (rating lines, play records, counts, top-list scores).
// A number that does not fit 32 bits is garbage and is read like any other garbage.
class OReply {
public:
    OReply() = delete;

    // The fields between commas, empty ones kept: "a,,b" gives three.
    static std::vector<std::string> Fields(const std::string& aReply);
    // The leading whole number (blanks before it, then a sign and digits); none when there
    // is none or it lies outside the signed 32-bit range.
    static std::optional<int> LeadingInt(const std::string& aText);
    // A place as a whole number: the leading number, 0 when there is none; at most
    // INT_MAX - 1, so the place shown (one more) stays an int.
    static int Place(const std::string& aField);
    // Whether a field reads as a number: blank, or a whole decimal or real number and
    // nothing else.
    static bool IsNumber(const std::string& aField);
    // Whether a score field is usable: blank, or a whole or real decimal number and nothing
    // else (blanks around ignored), of at most 11 characters, from -2^31 to 2^32 - 1 (a
    // 32-bit score, signed or unsigned).
    static bool IsScore(const std::string& aField);
};
