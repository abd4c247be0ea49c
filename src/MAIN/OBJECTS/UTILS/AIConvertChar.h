#pragma once
#include <string>

// The base-62 digits of play records: letters and figures only, least significant digit
// first, so a record never holds a comma, a blank or a character that needs escaping.
class AIConvertChar {
public:
    AIConvertChar() = delete;

    static constexpr const char* ABC = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The largest three-digit value, 62^3 - 1.
    static constexpr int kTriadMax = 238327;
    // What FromChar gives for a text that is no number of this alphabet.
    static constexpr int kInvalid = -1;

    // The one digit of 0 <= x <= 61; empty for anything else.
    static std::string ToChar(int x);
    // Two digits, padded with "A"; larger values take as many digits as they need.
    static std::string ToDoubleChar(int x);
    // Three digits, padded with "A"; 238328 and above are written as "999".
    static std::string ToTriadChar(int x);
    // The value of a digit text, first character least significant; the empty text gives 0.
    // A character outside the alphabet, or a value beyond 32 bits, gives kInvalid.
    static int FromChar(const std::string& s);

private:
    static std::string Digits(int x, size_t width);
};
