#pragma once
#include <cstdint>

#include "runtime/Amf3.h"

// A player's progress in one game mode.
class OGameParams : public rt::AmfObject {
public:
    int iLevel = 0;       // levels finished in this mode
    uint32_t iScore = 0;  // total score in this mode
    uint32_t iLevelScore = 0;
    int iCGamesStart = 0;
    int iCGamesEnd = 0;
    rt::Value iSavedGame;  // always null
    rt::Value iExtended;   // plain record of other services' values, or null

    std::vector<std::string> amf_sealed_names() const override;
    rt::Value amf_get(const std::string& name) const override;
    void amf_set(const std::string& name, const rt::Value& value) override;
};
