/*
 * Filters a decoded name one character at a time; a refused character uses up none of the limit,
 * and since Allowed passes ASCII only, the cast to char loses nothing.
 */
#include "ENGINE/MULTIPLEER/OPlayerName.h"

#include "runtime/Utf8.h"

bool OPlayerName::Allowed(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '@' ||
           c == '.' || c == '_' || c == '-';
}

std::string OPlayerName::FromServer(const std::string& aName) {
    std::string out;
    int kept = 0;
    for (char32_t c : rt::utf8::decode(aName)) {
        if (kept == kMaxChars) break;
        if (!Allowed(c)) continue;
        out += static_cast<char>(c);
        ++kept;
    }
    return out;
}
