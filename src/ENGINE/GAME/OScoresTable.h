#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/GAME/OScoreParams.h"

// A bounded high-score table with one list per game mode, highest score first.
class OScoresTable : public rt::AmfObject {
public:
    using List = std::vector<std::shared_ptr<OScoreParams>>;
    int iMaxElements = 10;
    std::vector<List> iTable;

    explicit OScoresTable(int aModes = 1, int aMaxElements = 10);

    // True when the mode's list changed. aReplase false matches entries by name (one
    // entry per name); true lets a name occur many times.
    bool AddScore(const std::string& aName, uint32_t aScore, int aMode, int aLevel, bool aReplase = false);
    std::shared_ptr<OScoreParams> GetScore(int aMode, int aInd) const;
    void Clear(int aMode);
    void SortOn(int aMode);
    int FindByName(int aMode, const std::string& aName) const;
    bool IsRecord(int aMode, uint32_t aScore) const;
    uint32_t GetRecord(int aMode) const;
    // Sets the size and cuts longer lists to it (their lowest entries go); true when a list
    // was cut.
    bool Limit(int aMaxElements);

    std::vector<std::string> amf_sealed_names() const override { return {"iMaxElements", "iTable"}; }
    rt::Value amf_get(const std::string& name) const override;
    void amf_set(const std::string& name, const rt::Value& value) override;

private:
    List* ListOf(int aMode);  // null for a mode the table has no list for
    bool Trim();              // every list cut to iMaxElements; true when one was cut
};
