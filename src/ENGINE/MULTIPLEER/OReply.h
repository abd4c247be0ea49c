#pragma once
#include <string>
#include <vector>

// Reading the score server's comma-separated replies (rating lines, play records).
class OReply {
public:
    OReply() = delete;

    // The fields between commas, empty ones kept: "a,,b" gives three.
    static std::vector<std::string> Fields(const std::string& aReply);
    // A place as a whole number: its leading digits (with a sign), blanks around ignored; 0
    // when there are none.
    static int Place(const std::string& aField);
    // Whether a field reads as a number: blank, or a whole decimal or real number and
    // nothing else.
    static bool IsNumber(const std::string& aField);
};
