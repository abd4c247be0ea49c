#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/GAME/OGameParams.h"
#include "ENGINE/GAME/OScoresTable.h"

// The stored profile of one player.
class OPlayer : public rt::AmfObject {
public:
    std::string iName;
    std::string iUniqueCode;
    std::string iPassword;
    int iMode = 0;
    int iRNDFactor = 0;
    std::vector<std::shared_ptr<OGameParams>> iGParams;  // index = game mode
    std::shared_ptr<OScoresTable> iScoreTable;
    std::string iLang = "en";

    // The progress record of a mode, or null.
    std::shared_ptr<OGameParams> Params(int aMode) const;

    std::vector<std::string> amf_sealed_names() const override;
    rt::Value amf_get(const std::string& name) const override;
    void amf_set(const std::string& name, const rt::Value& value) override;
};
