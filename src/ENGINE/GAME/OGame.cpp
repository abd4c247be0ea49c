#include "GAME/OGame.h"

#include <cmath>

#include "CORE/OFileSystem.h"
#include "CORE/OGlobal.h"
#include "CORE/OSound.h"
#include "UTILS/OUtils.h"
#include "runtime/Trace.h"
#include "runtime/Zlib.h"
#include "tarnwick_internal.h"

namespace amf3 = rt::amf3;

OGame::OGame(int aModes, int aSTableSize) : iModes(aModes), iSTableSize(aSTableSize) {}

void OGame::RegisterAliases() {
    amf3::register_class_alias<OCache>("OCacheClass");
    amf3::register_class_alias<OPlayer>("OPlayerClass");
    amf3::register_class_alias<OGameParams>("OGameParamsClass");
    amf3::register_class_alias<OScoresTable>("OScoresTableClass");
    amf3::register_class_alias<OScoreParams>("OScoreParamsClass");
}

void OGame::Init() {
    RegisterAliases();
    LoadCache();
    rt::Value current = Read(catGlobal, strgCurPlayer);
    if (current.is_text() && !current.as_text().empty()) {
        auto p = Players() ? Players()->GetItem(current.as_text()).as<OPlayer>() : nullptr;
        iPlayer = Usable(p) ? p : nullptr;
        iScores = Read(catGlobal, strgLocalScores).as<OScoresTable>();
        if (!iScores) {  // missing or of another kind: a new table in its place
            iScores = std::make_shared<OScoresTable>(iModes, iSTableSize);
            Write(catGlobal, strgLocalScores, iScores);
        }
        InitAfterLoadCache();
    } else {
        iScores = std::make_shared<OScoresTable>(iModes, iSTableSize);
        DefaultInitLocalScores();
        Write(catGlobal, strgLocalScores, iScores);
        Write(catGlobal, strgSoundVolume, 0.6);
        Write(catGlobal, strgMusicVolume, 0.3);
        Write(catGlobal, strgResX, OGlobal::StageRect.width);
        Write(catGlobal, strgResY, OGlobal::StageRect.height);
        Write(catGlobal, strgFullScreen, false);
    }
    OSound::SoundVolume(Read(catGlobal, strgSoundVolume).as_real(0));
    OSound::MusicVolume(Read(catGlobal, strgMusicVolume).as_real(0));
}

// ---- the save file

void OGame::KeepAside(const rt::Value& aBytes, const std::string& aWhy) {
    std::string name = OGlobal::AppName();
    std::string aside = name + ".damaged-" + std::to_string(static_cast<long long>(NowMs()));
    bool kept = false;
    if (auto path = OFileSystem::resolvePath(name)) {
        if (auto to = OFileSystem::resolvePath(aside)) kept = std::rename(path->c_str(), to->c_str()) == 0;
    }
    if (!kept) kept = OFileSystem::saveFile(aside, OFileSystem::DATATYPE_BYTEARRAY, aBytes);
    rt::trace("OGame: the save file cannot be read (" + aWhy + "); " +
              (kept ? "kept aside as " + aside : std::string("could not keep it aside")) + "; starting afresh");
}

void OGame::LoadCache() {
    iCache = std::make_shared<OCache>();
    const std::string& name = OGlobal::AppName();
    rt::Value data = OFileSystem::readFile(name, OFileSystem::DATATYPE_BYTEARRAY);
    auto bytes = data.as<amf3::ByteArray>();
    if (!bytes) return;
    std::string why;
    if (auto inflated = rt::zlib::inflate(bytes->bytes)) {
        auto d = amf3::decode(*inflated);
        if (auto store = d.ok ? d.value.as<OCache>() : nullptr) {
            iCache = store;
            return;
        }
        why = d.ok ? "not a store" : d.error;
    } else {
        auto d = amf3::decode(bytes->bytes);
        if (auto store = d.ok ? d.value.as<OCache>() : nullptr) {
            iCache = store;
            return;
        }
        why = bytes->bytes.empty() ? "empty file" : d.ok ? "not a store" : d.error;
    }
    KeepAside(data, why);
}

bool OGame::SaveCache() {
    rt::Bytes packed = iCache->Pack();
    if (packed.empty()) {
        rt::trace("OGame: the store cannot be packed; the save file is left as it was");
        return false;
    }
    return OFileSystem::saveFile(OGlobal::AppName(), OFileSystem::DATATYPE_BYTEARRAY,
                                 std::make_shared<amf3::ByteArray>(std::move(packed)));
}

// ---- players

bool OGame::Usable(const std::shared_ptr<OPlayer>& p) const {
    if (!p || !p->iScoreTable || p->iGParams.size() < static_cast<size_t>(std::max(0, iModes))) return false;
    for (int m = 0; m < iModes; ++m)
        if (!p->Params(m)) return false;
    return true;
}

std::shared_ptr<OCache> OGame::Players() const { return iCache->GetItem(catPlayers).as<OCache>(); }

std::shared_ptr<OGameParams> OGame::CurrentParams() const { return iPlayer ? iPlayer->Params(iPlayer->iMode) : nullptr; }

std::string OGame::prPlayerName() const { return iPlayer ? iPlayer->iName : ""; }

void OGame::prPlayerName(const std::string& aName) {
    auto players = Players();
    auto p = players ? players->GetItem(aName).as<OPlayer>() : nullptr;
    if (!Usable(p)) {
        p = std::make_shared<OPlayer>();
        p->iName = aName;
        p->iUniqueCode = aName + std::to_string(static_cast<long long>(NowMs()));
        p->iPassword = "";
        p->iMode = 0;
        p->iRNDFactor = static_cast<int>(std::floor(OUtils::Random(0, 9) + 0.5));
        for (int m = 0; m < iModes; ++m) p->iGParams.push_back(std::make_shared<OGameParams>());
        p->iScoreTable = std::make_shared<OScoresTable>(iModes, iSTableSize);
        p->iLang = "en";
        iCache->SetCategoryItem(catPlayers, aName, p);
    }
    iPlayer = p;
    Write(catGlobal, strgCurPlayer, aName);
    SaveCache();
    if (tarnwick_internal::GameServices::supportCheck) tarnwick_internal::GameServices::supportCheck();
}

rt::Value OGame::prPlayerNames() const { return iCache->GetCategoryNames(catPlayers); }

std::string OGame::prUniqueCode() const { return iPlayer ? iPlayer->iUniqueCode : ""; }

int OGame::prMode() const { return iPlayer ? iPlayer->iMode : 0; }

void OGame::prMode(int aMode) {
    if (iPlayer) iPlayer->iMode = aMode;
}

int OGame::prLevel() const {
    auto gp = CurrentParams();
    return gp ? gp->iLevel : 0;
}

uint32_t OGame::prScore() const {
    auto gp = CurrentParams();
    return gp ? gp->iScore : 0;
}

rt::Value OGame::prPlayerData() const {
    auto gp = CurrentParams();
    if (!gp) return {};
    if (!gp->iExtended.is_record()) gp->iExtended = rt::Value::record();
    return gp->iExtended;
}

rt::Value OGame::prPlayersData() const {
    auto players = Players();
    if (!players) return {};
    auto d = amf3::decode(amf3::encode_object(*players));
    return d.ok ? d.value : rt::Value();
}

void OGame::prPlayersData(const rt::Value& aCopy) {
    if (!aCopy.as<OCache>()) {
        rt::trace("OGame.prPlayersData: not a players store; left as it was");
        return;
    }
    iCache->SetItem(catPlayers, aCopy);
}

std::optional<std::string> OGame::DeletePlayer(const std::string& aName) {
    std::string current = prPlayerName();
    iCache->DeleteCategoryItem(catPlayers, aName);
    if (aName == current) {
        iPlayer.reset();
        rt::Value names = prPlayerNames();
        for (size_t i = 0; i < names.size() && !iPlayer; ++i) {
            auto p = Players()->GetItem(names[i].as_text()).as<OPlayer>();
            if (Usable(p)) {
                iPlayer = p;
                Write(catGlobal, strgCurPlayer, names[i].as_text());
            }
        }
    }
    if (!iPlayer) return std::nullopt;
    return iPlayer->iName;
}

// ---- progress and scores

bool OGame::NextLevel() {
    if (auto gp = CurrentParams()) ++gp->iLevel;
    return true;
}

void OGame::AddScore(uint32_t aScore) {
    if (auto gp = CurrentParams()) gp->iScore += aScore;
    SaveCache();
}

bool OGame::AddScoreInTable(uint32_t aScore) {
    bool changed = false;
    if (iPlayer) {
        int mode = iPlayer->iMode;
        changed = iScores && iScores->AddScore(iPlayer->iName, aScore, mode, prLevel(), false);
        changed = iPlayer->iScoreTable->AddScore(iPlayer->iName, aScore, mode, prLevel(), true) || changed;
    }
    SaveCache();
    return changed;
}

std::shared_ptr<OScoreParams> OGame::GetLocalScores(int aMode, int aInd) const {
    return iScores ? iScores->GetScore(aMode, aInd) : nullptr;
}

std::shared_ptr<OScoreParams> OGame::GetPersonalScores(int aMode, int aInd) const {
    return iPlayer ? iPlayer->iScoreTable->GetScore(aMode, aInd) : nullptr;
}

void OGame::ClearLocalScores(int aMode) {
    if (iScores) iScores->Clear(aMode);
}

void OGame::ClearPersonalScores(int aMode) {
    if (iPlayer) iPlayer->iScoreTable->Clear(aMode);
}

// ---- settings

double OGame::prSoundVolume() const { return Read(catGlobal, strgSoundVolume).as_real(0); }

void OGame::prSoundVolume(double aVolume) {
    OSound::SoundVolume(aVolume);
    Write(catGlobal, strgSoundVolume, aVolume);
    SaveCache();
}

double OGame::prMusicVolume() const { return Read(catGlobal, strgMusicVolume).as_real(0); }

void OGame::prMusicVolume(double aVolume) {
    OSound::MusicVolume(aVolume);
    Write(catGlobal, strgMusicVolume, aVolume);
    SaveCache();
}

bool OGame::prFullScreen() const { return Read(catGlobal, strgFullScreen).as_bool(false); }
void OGame::prFullScreen(bool aFull) { Write(catGlobal, strgFullScreen, aFull); }

// ---- generic access

void OGame::Write(const std::string& aCategory, const std::string& aName, const rt::Value& aItem) {
    iCache->SetCategoryItem(aCategory, aName, aItem);
}

rt::Value OGame::Read(const std::string& aCategory, const std::string& aName) const {
    return iCache->GetCategoryItem(aCategory, aName);
}

void OGame::SetCustomData(const std::string& aName, const rt::Value& aValue) {
    Write(catGlobal, "custom_" + aName, aValue);
    SaveCache();
}

rt::Value OGame::GetCustomData(const std::string& aName) const { return Read(catGlobal, "custom_" + aName); }
