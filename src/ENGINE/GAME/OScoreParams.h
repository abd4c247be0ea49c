#pragma once
#include <cstdint>
#include <string>

#include "runtime/Amf3.h"

// One entry of a score table.
class OScoreParams : public rt::AmfObject {
public:
    std::string iName;
    uint32_t iScore = 0;
    int iLevel = 0;
    double iTime = 0;  // creation time, milliseconds since 1970

    OScoreParams() = default;
    OScoreParams(std::string aName, uint32_t aScore, int aLevel);

    std::vector<std::string> amf_sealed_names() const override;
    rt::Value amf_get(const std::string& name) const override;
    void amf_set(const std::string& name, const rt::Value& value) override;
};

// Unsigned 32-bit values as stored: an integer when AMF3 holds it as one, else a double.
rt::Value StoredUnsigned(uint32_t aValue);
uint32_t ReadUnsigned(const rt::Value& aValue);
