/*
 * Moves one progress record to and from AMF3 by member name: amf_sealed_names lists the names,
 * amf_get answers for one and amf_set stores one. The two scores pass through StoredUnsigned and
 * ReadUnsigned, because an unsigned 32-bit value can exceed the AMF3 integer range.
 */
#include "ENGINE/GAME/OGameParams.h"

#include "ENGINE/GAME/OScoreParams.h"

std::vector<std::string> OGameParams::amf_sealed_names() const {
    return {"iLevel", "iScore", "iLevelScore", "iCGamesStart", "iCGamesEnd", "iSavedGame", "iExtended"};
}

rt::Value OGameParams::amf_get(const std::string& name) const {
    if (name == "iLevel") return iLevel;
    if (name == "iScore") return StoredUnsigned(iScore);
    if (name == "iLevelScore") return StoredUnsigned(iLevelScore);
    if (name == "iCGamesStart") return iCGamesStart;
    if (name == "iCGamesEnd") return iCGamesEnd;
    if (name == "iSavedGame") return iSavedGame;
    if (name == "iExtended") return iExtended;
    return {};
}

// A name outside the sealed list changes nothing. An iExtended value that is not a record is
// stored as null.
void OGameParams::amf_set(const std::string& name, const rt::Value& value) {
    if (name == "iLevel")
        iLevel = value.as_int();
    else if (name == "iScore")
        iScore = ReadUnsigned(value);
    else if (name == "iLevelScore")
        iLevelScore = ReadUnsigned(value);
    else if (name == "iCGamesStart")
        iCGamesStart = value.as_int();
    else if (name == "iCGamesEnd")
        iCGamesEnd = value.as_int();
    else if (name == "iSavedGame")
        iSavedGame = value;
    else if (name == "iExtended")
        iExtended = value.is_record() ? value : rt::Value();
}
