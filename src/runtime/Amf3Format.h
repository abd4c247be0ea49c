#pragma once
// The AMF3 wire format shared by the reader (Amf3Reader.cpp) and the writer (Amf3Writer.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Amf3.h"

namespace rt::amf3::format {

enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kDictionary = 0x11,
};

constexpr std::uint32_t kU29Max = 0x1FFFFFFF;
constexpr std::uint32_t kMaxLength = 0x0FFFFFFF;  // lengths and indices carry 28 bits
constexpr int kIntMin = -(1 << 28);
constexpr int kIntMax = (1 << 28) - 1;

// The factory registered for a class alias, or an empty one.
Factory factory_of(const std::string& alias);

}  // namespace rt::amf3::format
