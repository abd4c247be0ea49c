#pragma once
#include <string>

// The one rule for player names that come from a server: the characters of the name entry
// (A-Z, a-z, 0-9, blank, "@", ".", "_", "-") and the accented Latin and Cyrillic letters that
// other players' games send, at most 11 of them. Every screen that shows such a name passes
// it through here.
class OPlayerName {
public:
    OPlayerName() = delete;

    static constexpr int kMaxChars = 11;
    static bool Allowed(char32_t aChar);
    // Allowed, or a letter that the game's fonts draw.
    static bool Shown(char32_t aChar);
    // The allowed characters of aName, in order, cut after the eleventh.
    static std::string FromServer(const std::string& aName);
};
