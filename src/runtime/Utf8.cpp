/*
 * Converts between UTF-8 bytes and code points, and counts, cuts and escapes text by code point.
 * decode, length and substr step through the bytes with seq_len alone, so they agree on where each
 * code point ends. escape_controls steps with it too but adds stricter checks of its own.
 */
#include "runtime/Utf8.h"

namespace rt::utf8 {

namespace {
// Byte length of the sequence starting at s[i], or 1 for a malformed byte.
size_t seq_len(std::string_view s, size_t i, char32_t* out) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
    // byte such as 0x80 matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is rejected here, which also keeps s[i + k] in
    // range below.
    if (n == 0 || i + n > s.size()) {
        if (out) *out = 0xFFFD;
        return 1;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Returning 1 rather than n makes the caller resume right after the lead byte, so a good
        // character behind a broken lead is not swallowed.
        if ((cc >> 6) != 2) {
            if (out) *out = 0xFFFD;
            return 1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (out) *out = cp;
    return n;
}
}  // namespace

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        i += seq_len(s, i, &cp);
        out.push_back(cp);
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string r;
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (cp >> 18));
        r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return r;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string r;
    for (char32_t c : cps) r += encode(c);
    return r;
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) i += seq_len(s, i, nullptr);
    return n;
}

std::string substr(std::string_view s, size_t start, size_t count) {
    size_t i = 0, cp = 0;
    while (i < s.size() && cp < start) {
        i += seq_len(s, i, nullptr);
        ++cp;
    }
    size_t b = i, taken = 0;
    // Counting up to count, instead of comparing with start + count, keeps the default npos from
    // overflowing.
    while (i < s.size() && taken < count) {
        i += seq_len(s, i, nullptr);
        ++taken;
    }
    return std::string(s.substr(b, i - b));
}

bool is_bidi_control(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

std::string escape_controls(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = seq_len(s, i, &cp);
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below least[2], so only C0 is consumed here and 80 is then judged by
        // itself.
        if (n > 1 && (cp < least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
            cp = 0xFFFD;
            n = 1;
        }
        if (cp == '\n' || cp == '\r' || cp == '\t') {
            out += '\\';
            out += cp == '\n' ? 'n' : cp == '\r' ? 'r' : 't';
        } else if (cp < 0x20 || cp == 0x7F) {
            out += "\\x";
            out += hex[cp >> 4];
            out += hex[cp & 15];
        } else if ((cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 || is_bidi_control(cp)) {
            out += "\\u";
            // Four digits are enough, since the code points that get here are all below 0x10000.
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(cp >> shift) & 15];
        } else if (cp == 0xFFFD && n == 1) {
            out += encode(cp);  // a malformed byte
        } else {
            out.append(s, i, n);
        }
        i += n;
    }
    return out;
}

}  // namespace rt::utf8
