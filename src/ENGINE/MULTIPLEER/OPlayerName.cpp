#include "ENGINE/MULTIPLEER/OPlayerName.h"

#include "runtime/Utf8.h"

bool OPlayerName::Allowed(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '@' ||
           c == '.' || c == '_' || c == '-';
}

bool OPlayerName::Shown(char32_t c) {
    if (Allowed(c)) return true;
    // Accented Latin letters (Latin-1 without its two signs, Latin Extended-A) and the
    // Cyrillic letters, which the game's fonts draw.
    if (c >= 0xC0 && c <= 0x17F) return c != 0xD7 && c != 0xF7;
    return (c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491;
}

std::string OPlayerName::FromServer(const std::string& aName) {
    std::string out;
    int kept = 0;
    for (char32_t c : rt::utf8::decode(aName)) {
        if (kept == kMaxChars) break;
        if (!Shown(c)) continue;
        out += rt::utf8::encode(c);
        ++kept;
    }
    return out;
}
