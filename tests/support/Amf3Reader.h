/*
 * Walks the buffer once, front to back, turning one value into text per Read and recursing through
 * Value for whatever it contains. Cursor and reference tables outlast a Read, so the next one goes
 * on with the following value and can still refer to earlier strings and traits. String and traits
 * references are resolved from the tables, while a reference to an object is printed as its index.
 */
#pragma once
// An independent AMF3 reader for checking files our writer produced: it follows the
// format's definition directly and prints a value as text, aliases and traits included:
//   null, true, 5, 2.5, "text", [a, b], Alias{sealed=..., ...|dyn=...}, bytes(3), date(ms).
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

class Amf3Reader {
public:
    // Keeps a reference to the vector, which must outlive the reader.
    explicit Amf3Reader(const std::vector<uint8_t>& b) : b_(b) {}
    std::string Read() { return Value(); }
    size_t pos() const { return p_; }

private:
    struct Traits {
        std::string alias;
        bool dynamic;
        std::vector<std::string> sealed;
    };
    uint8_t Byte() {
        if (p_ >= b_.size()) throw std::runtime_error("past the end");
        return b_[p_++];
    }
    // One to four bytes, high bits first: the first three carry 7 bits and a continue flag, the
    // fourth all 8, 29 bits in total. 0x81 0x00 gives (1 << 7) | 0 = 128.
    uint32_t U29() {
        uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            uint8_t c = Byte();
            if (!(c & 0x80)) return (v << 7) | c;
            v = (v << 7) | (c & 0x7F);
        }
        return (v << 8) | Byte();
    }
    std::string Str() {
        uint32_t h = U29();
        // A clear low bit means an index into the strings seen so far, a set one a length in
        // bytes: 0x02 is string 1, 0x07 is three bytes of text.
        if (!(h & 1)) return strings_.at(h >> 1);
        size_t n = h >> 1;
        if (p_ + n > b_.size()) throw std::runtime_error("string past the end");
        std::string s(reinterpret_cast<const char*>(b_.data() + p_), n);
        p_ += n;
        // Empty strings take no index; storing one would shift the references after it.
        if (!s.empty()) strings_.push_back(s);
        return s;
    }
    std::string Num(double d) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }
    std::string Value() {
        uint8_t m = Byte();
        switch (m) {
            case 0x00: return "undefined";
            case 0x01: return "null";
            case 0x02: return "false";
            case 0x03: return "true";
            case 0x04: {
                uint32_t v = U29();
                // Bit 28 is the sign of the 29-bit integer, copied into the three bits above:
                // 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1.
                int32_t s = (v & 0x10000000) ? static_cast<int32_t>(v | 0xE0000000u) : static_cast<int32_t>(v);
                return std::to_string(s);
            }
            case 0x05: {
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
                double d;
                std::memcpy(&d, &bits, 8);
                return "d" + Num(d);
            }
            case 0x06: return "\"" + Str() + "\"";
            case 0x08: {
                uint32_t h = U29();
                if (!(h & 1)) return "ref" + std::to_string(h >> 1);
                objects_.push_back("date");
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
                double d;
                std::memcpy(&d, &bits, 8);
                return "date(" + Num(d) + ")";
            }
            case 0x09: {
                uint32_t h = U29();
                if (!(h & 1)) return "ref" + std::to_string(h >> 1);
                objects_.push_back("array");
                std::string out = "[";
                // The named entries come first and end at an empty key, which has to be read even
                // when there are none; the counted entries follow.
                for (std::string k = Str(); !k.empty(); k = Str()) out += k + "=" + Value() + ", ";
                for (uint32_t i = 0; i < (h >> 1); ++i) out += (i ? ", " : "") + Value();
                return out + "]";
            }
            case 0x0A: {
                uint32_t h = U29();
                if (!(h & 1)) return "ref" + std::to_string(h >> 1);
                Traits t;
                // Bit 1 tells inline traits from a traits index. Inline, bit 3 is the dynamic flag
                // and the count starts at bit 4: 0x1B means dynamic with one sealed member.
                if (!(h & 2)) {
                    t = traits_.at(h >> 2);
                } else {
                    t.dynamic = h & 8;
                    t.alias = Str();
                    for (uint32_t i = 0; i < (h >> 4); ++i) t.sealed.push_back(Str());
                    // Stored before the member values are read, so that nested objects of the same
                    // class find it.
                    traits_.push_back(t);
                }
                objects_.push_back(t.alias);
                std::string out = t.alias + "{";
                for (size_t i = 0; i < t.sealed.size(); ++i) out += (i ? ", " : "") + t.sealed[i] + "=" + Value();
                if (t.dynamic) {
                    out += "|";
                    bool first = true;
                    for (std::string k = Str(); !k.empty(); k = Str()) {
                        out += (first ? "" : ", ") + k + "=" + Value();
                        first = false;
                    }
                }
                return out + "}";
            }
            case 0x0C: {
                uint32_t h = U29();
                if (!(h & 1)) return "ref" + std::to_string(h >> 1);
                objects_.push_back("bytes");
                p_ += h >> 1;
                return "bytes(" + std::to_string(h >> 1) + ")";
            }
            default: throw std::runtime_error("marker " + std::to_string(m));
        }
    }
    const std::vector<uint8_t>& b_;
    size_t p_ = 0;
    std::vector<std::string> strings_;
    std::vector<std::string> objects_;
    std::vector<Traits> traits_;
};

}  // namespace testing_support
