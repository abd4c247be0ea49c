/*
 * Stores one score entry by member name and holds the conversion that keeps unsigned scores intact
 * in AMF3, used by the other score-holding types as well.
 */
#include "ENGINE/GAME/OScoreParams.h"

#include <cmath>

#include "runtime/Runtime.h"

OScoreParams::OScoreParams(std::string aName, uint32_t aScore, int aLevel)
    : iName(std::move(aName)), iScore(aScore), iLevel(aLevel), iTime(static_cast<double>(rt::wall_clock_ms())) {}

std::vector<std::string> OScoreParams::amf_sealed_names() const { return {"iName", "iScore", "iLevel", "iTime"}; }

rt::Value OScoreParams::amf_get(const std::string& name) const {
    if (name == "iName") return iName;
    if (name == "iScore") return StoredUnsigned(iScore);
    if (name == "iLevel") return iLevel;
    if (name == "iTime") return iTime;
    return {};
}

void OScoreParams::amf_set(const std::string& name, const rt::Value& value) {
    if (name == "iName")
        iName = value.as_text();
    else if (name == "iScore")
        iScore = ReadUnsigned(value);
    else if (name == "iLevel")
        iLevel = value.as_int();
    else if (name == "iTime")
        iTime = value.as_real();
}

rt::Value StoredUnsigned(uint32_t aValue) {
    // AMF3 integers have 29 bits with sign, so 268435455 is the largest that fits; 268435456 goes
    // out as a double.
    if (aValue <= 0x0FFFFFFF) return static_cast<int>(aValue);
    return static_cast<double>(aValue);
}

uint32_t ReadUnsigned(const rt::Value& aValue) {
    double d = aValue.as_real();
    // The negated test also catches NaN. The range is checked before the cast, which is undefined
    // outside it; 12.7 becomes 12.
    if (!(d >= 0) || d > 4294967295.0) return 0;
    return static_cast<uint32_t>(d);
}
