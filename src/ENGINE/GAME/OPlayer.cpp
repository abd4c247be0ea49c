/*
 * Carries a player's profile to and from AMF3 by member name and gives range-checked access to the
 * progress record of a mode. The records travel as one list whose positions are the modes.
 */
#include "ENGINE/GAME/OPlayer.h"

// With two records, modes 0 and 1 answer while -1 and 2 give null. A slot in range can hold null
// too, so callers test the result in either case.
std::shared_ptr<OGameParams> OPlayer::Params(int aMode) const {
    if (aMode < 0 || static_cast<size_t>(aMode) >= iGParams.size()) return nullptr;
    return iGParams[static_cast<size_t>(aMode)];
}

std::vector<std::string> OPlayer::amf_sealed_names() const {
    return {"iName", "iUniqueCode", "iPassword", "iMode", "iRNDFactor", "iGParams", "iScoreTable", "iLang"};
}

rt::Value OPlayer::amf_get(const std::string& name) const {
    if (name == "iName") return iName;
    if (name == "iUniqueCode") return iUniqueCode;
    if (name == "iPassword") return iPassword;
    if (name == "iMode") return iMode;
    if (name == "iRNDFactor") return iRNDFactor;
    if (name == "iGParams") {
        rt::Value list = rt::Value::list();
        for (auto& p : iGParams) list.push(rt::Value(p));
        return list;
    }
    if (name == "iScoreTable") return iScoreTable ? rt::Value(iScoreTable) : rt::Value();
    if (name == "iLang") return iLang;
    return {};
}

void OPlayer::amf_set(const std::string& name, const rt::Value& value) {
    if (name == "iName")
        iName = value.as_text();
    else if (name == "iUniqueCode")
        iUniqueCode = value.as_text();
    else if (name == "iPassword")
        iPassword = value.as_text();
    else if (name == "iMode")
        iMode = value.as_int();
    else if (name == "iRNDFactor")
        iRNDFactor = value.as_int();
    else if (name == "iGParams") {
        iGParams.clear();
        // An element of another type is pushed as null, not skipped, so that the elements after it
        // keep their mode index.
        for (size_t i = 0; i < value.size(); ++i) iGParams.push_back(value[i].as<OGameParams>());
    } else if (name == "iScoreTable") {
        iScoreTable = value.as<OScoresTable>();
    } else if (name == "iLang") {
        iLang = value.is_text() ? value.as_text() : "en";
    }
}
