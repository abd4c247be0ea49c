/*
 * Keeps the whole game state in one store of named categories, which LoadCache reads from the save
 * file and SaveCache packs and writes back as a whole. Init runs first: it registers the class
 * names, loads the store, and takes the current player and the local score table out of it. The
 * progress getters and setters then work on the current player's record for that player's current
 * mode, found through CurrentParams, and fall back to empty or zero values when there is no
 * player. Some setters save at once, while others change only memory and rely on a later
 * SaveCache.
 */
#include "ENGINE/GAME/OGame.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/UTILS/OUtils.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Runtime.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"
#include "runtime/Zlib.h"

namespace amf3 = rt::amf3;

OGame::OGame(int aModes, int aSTableSize) : iModes(aModes), iSTableSize(aSTableSize) {}

// Has to run before the store is decoded: AMF3 data names its classes by alias, and LoadCache and
// Init accept only values that come back as these types.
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
    // An empty or missing name means that no player was ever chosen, so the other branch sets up
    // the default scores and settings.
    rt::Value current = Read(catGlobal, strgCurPlayer);
    if (current.is_text() && !current.as_text().empty()) {
        auto p = Players() ? Players()->GetItem(current.as_text()).as<OPlayer>() : nullptr;
        // A name whose stored player is absent or of another type leaves the game without a
        // current player; the scores and settings are still used.
        iPlayer = Repair(p) ? p : nullptr;
        iScores = Read(catGlobal, strgLocalScores).as<OScoresTable>();
        if (!iScores) {  // missing or of another kind: a new table in its place
            iScores = std::make_shared<OScoresTable>(iModes, iSTableSize);
            Write(catGlobal, strgLocalScores, iScores);
        }
        WithAllModes(*iScores);
        // The hook runs last in this branch, so an override finds iPlayer and iScores already set.
        InitAfterLoadCache();
    } else {
        iScores = std::make_shared<OScoresTable>(iModes, iSTableSize);
        // The empty table exists before this hook is called, so an override can add its starting
        // entries to iScores.
        DefaultInitLocalScores();
        Write(catGlobal, strgLocalScores, iScores);
        Write(catGlobal, strgSoundVolume, 0.6);
        Write(catGlobal, strgMusicVolume, 0.3);
        Write(catGlobal, strgResX, OGlobal::StageRect.width);
        Write(catGlobal, strgResY, OGlobal::StageRect.height);
        Write(catGlobal, strgFullScreen, false);
    }
    // Both branches have filled the store by now, so the sound engine gets either the saved
    // volumes or the defaults 0.6 and 0.3.
    OSound::SoundVolume(Read(catGlobal, strgSoundVolume).as_real(0));
    OSound::MusicVolume(Read(catGlobal, strgMusicVolume).as_real(0));
}

// ---- the save file

void OGame::KeepAside(const rt::Value& aBytes, const std::string& aWhy, const std::string& aThen) {
    std::string name = OGlobal::AppName();
    std::string aside;
    if (auto path = OFileSystem::resolvePath(name)) {
        std::string moved = rt::storage::keep_aside(*path);
        if (!moved.empty()) aside = std::filesystem::path(moved).filename().string();
    }
    // When the file could not be moved, its bytes are stored under a new name ending in the
    // current time in milliseconds, so an earlier copy is not overwritten.
    if (aside.empty()) {
        std::string copy = name + ".damaged-" + std::to_string(rt::wall_clock_ms());
        if (OFileSystem::saveFile(copy, OFileSystem::DATATYPE_BYTEARRAY, aBytes)) aside = copy;
    }
    rt::trace("OGame: the save file cannot be read (" + aWhy + "); " +
              (aside.empty() ? std::string("could not keep it aside") : "kept aside as " + aside) + "; " + aThen);
}

void OGame::LoadCache() {
    // An empty store is set up first, so each early return below leaves the game with a store it
    // can write to.
    iCache = std::make_shared<OCache>();
    const std::string& name = OGlobal::AppName();
    rt::Value data = OFileSystem::readFile(name, OFileSystem::DATATYPE_BYTEARRAY);
    if (data.is_null()) return;
    auto bytes = data.as<amf3::ByteArray>();
    if (!bytes) {
        KeepAside(data, "not bytes");
        return;
    }
    std::shared_ptr<OCache> store;
    std::string why;
    // Compressed data is tried first; bytes that do not inflate are decoded directly as plain
    // AMF3.
    if (auto inflated = rt::zlib::inflate(bytes->bytes)) {
        auto d = amf3::decode(*inflated);
        store = d.ok ? d.value.as<OCache>() : nullptr;
        why = d.ok ? "not a store" : d.error;
    } else {
        auto d = amf3::decode(bytes->bytes);
        store = d.ok ? d.value.as<OCache>() : nullptr;
        why = bytes->bytes.empty() ? "empty file" : d.ok ? "not a store" : d.error;
    }
    if (!store) {
        KeepAside(data, why);
        return;
    }
    iCache = store;
    // A root category of another kind would refuse every write into it.
    std::string wrong;
    // A category that is absent or already a store is skipped. If Players and Tmp both held
    // something else, the text would become "Players", "Tmp" with the quotes, ready for the trace
    // line.
    for (const std::string* cat : {&catGlobal, &catPlayers, &catTmp}) {
        if (!store->IsItem(*cat) || store->GetItem(*cat).as<OCache>()) continue;
        store->AddCategory(*cat);
        wrong += (wrong.empty() ? "\"" : ", \"") + *cat + "\"";
    }
    if (!wrong.empty()) KeepAside(data, wrong + " not a category", "an empty one in its place");
    // Every player's table takes the game's size now, so that one never taken is written
    // back as the game keeps it too.
    if (auto players = Players()) {
        // Only the personal tables are handled here; Init sizes the local one after reading it.
        rt::Value names = players->GetNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (auto p = players->GetItem(names[i].as_text()).as<OPlayer>(); p && p->iScoreTable)
                WithAllModes(*p->iScoreTable);
    }
}

bool OGame::SaveCache() {
    rt::Bytes packed = iCache->Pack();
    // An empty result means packing failed, and writing it would replace a good save with nothing.
    if (packed.empty()) {
        rt::trace("OGame: the store cannot be packed; the save file is left as it was");
        return false;
    }
    return OFileSystem::saveFile(OGlobal::AppName(), OFileSystem::DATATYPE_BYTEARRAY,
                                 std::make_shared<amf3::ByteArray>(std::move(packed)));
}

// ---- players

namespace {
// A level that is negative, or that advancing would take past the largest int.
bool DamagedLevel(int aLevel) { return aLevel < 0 || aLevel == std::numeric_limits<int>::max(); }
}  // namespace

// Lists are only added, never removed: with 3 modes, a table of 2 lists grows to 3 and one of 5
// stays at 5. The max with 0 keeps a negative mode count from turning into a huge unsigned size.
void OGame::WithAllModes(OScoresTable& aTable) const {
    if (aTable.iTable.size() < static_cast<size_t>(std::max(0, iModes)))
        aTable.iTable.resize(static_cast<size_t>(iModes));
    if (aTable.Limit(iSTableSize))
        rt::trace("OGame: a score list longer than " + std::to_string(iSTableSize) + " entries was cut");
}

// Changes the player object in place, so calling it again on a repaired player alters nothing
// more. Callers use the result to tell a usable player from a missing one.
bool OGame::Repair(const std::shared_ptr<OPlayer>& p) const {
    if (!p) return false;
    std::string what;
    // Growing the vector adds null pointers, which the loop below replaces with fresh records.
    if (p->iGParams.size() < static_cast<size_t>(std::max(0, iModes))) p->iGParams.resize(static_cast<size_t>(iModes));
    for (auto& gp : p->iGParams) {
        if (!gp) {
            gp = std::make_shared<OGameParams>();
            what = " a mode record";
        } else if (DamagedLevel(gp->iLevel)) {
            gp->iLevel = 0;
            what += " a level";
        }
    }
    if (!p->iScoreTable) {
        p->iScoreTable = std::make_shared<OScoresTable>(iModes, iSTableSize);
        what += " the score table";
    }
    WithAllModes(*p->iScoreTable);
    if (p->iMode < 0 || p->iMode >= iModes) {
        p->iMode = 0;
        what += " the mode";
    }
    if (!what.empty()) rt::trace("OGame: player " + p->iName + " repaired:" + what);
    return true;
}

std::shared_ptr<OCache> OGame::Players() const { return iCache->GetItem(catPlayers).as<OCache>(); }

// Null without a player or without a record for the mode, so callers test the result before using
// it.
std::shared_ptr<OGameParams> OGame::CurrentParams() const {
    return iPlayer ? iPlayer->Params(iPlayer->iMode) : nullptr;
}

std::string OGame::prPlayerName() const { return iPlayer ? iPlayer->iName : ""; }

// Switches to the player of that name, creating one when the store has none or holds something of
// another type there. An existing player keeps its progress, and the choice is saved at once.
void OGame::prPlayerName(const std::string& aName) {
    auto players = Players();
    auto p = players ? players->GetItem(aName).as<OPlayer>() : nullptr;
    if (!Repair(p)) {
        p = std::make_shared<OPlayer>();
        p->iName = aName;
        // The code is the name followed by the time in milliseconds, so P1 created at
        // 1700000000000 gets P11700000000000.
        p->iUniqueCode = aName + std::to_string(rt::wall_clock_ms());
        p->iPassword = "";
        p->iMode = 0;
        // Adding 0.5 before the floor rounds to the nearest integer: 4.4 gives 4 and 4.5 gives 5.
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

// The mode selects which progress record the level, score and data getters use. Without a player
// nothing is stored, and the getter goes on returning 0.
void OGame::prMode(int aMode) {
    if (aMode < 0 || aMode >= iModes) {
        rt::trace("OGame.prMode: no mode " + std::to_string(aMode) + "; mode 0 instead");
        aMode = 0;
    }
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
    // The record is created on first use and kept in the player's progress. This works in a const
    // method because the progress object is reached through a shared pointer.
    if (!gp->iExtended.is_record()) gp->iExtended = rt::Value::record();
    return gp->iExtended;
}

rt::Value OGame::prPlayersData() const {
    auto players = Players();
    if (!players) return {};
    // Encoding and decoding again yields a separate copy, so changes to the result do not reach
    // the store until it is handed to the setter.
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

// Returns the name of the current player after the deletion, or nothing if there is none. Deleting
// somebody else leaves the current player as it is; the change is not saved here.
std::optional<std::string> OGame::DeletePlayer(const std::string& aName) {
    std::string current = prPlayerName();
    iCache->DeleteCategoryItem(catPlayers, aName);
    if (aName == current) {
        iPlayer.reset();
        rt::Value names = prPlayerNames();
        // The first remaining player that Repair accepts becomes current, which also ends the
        // loop.
        for (size_t i = 0; i < names.size() && !iPlayer; ++i) {
            auto p = Players()->GetItem(names[i].as_text()).as<OPlayer>();
            if (Repair(p)) {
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
    if (auto gp = CurrentParams()) {
        // Resetting first avoids signed overflow in the increment: a level of 2147483647 becomes 0
        // and then 1.
        if (DamagedLevel(gp->iLevel)) gp->iLevel = 0;
        ++gp->iLevel;
    }
    return true;
}

void OGame::AddScore(uint32_t aScore) {
    // The total is unsigned and wraps past 4294967295.
    if (auto gp = CurrentParams()) gp->iScore += aScore;
    SaveCache();
}

bool OGame::AddScoreInTable(uint32_t aScore) {
    bool changed = false;
    if (iPlayer) {
        int mode = iPlayer->iMode;
        // With false, the shared table keeps one row per name and replaces it only when the new
        // score is at least as high.
        changed = iScores && iScores->AddScore(iPlayer->iName, aScore, mode, prLevel(), false);
        // With true, each result gets a row of its own. The call stands before the || so that it
        // runs even when the local table has already changed.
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

// Applies the volume to the running sound first, then stores and saves it, so the next Init
// restores it.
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
// Only records the setting in memory; it reaches the file with the next SaveCache.
void OGame::prFullScreen(bool aFull) { Write(catGlobal, strgFullScreen, aFull); }

// ---- generic access

void OGame::Write(const std::string& aCategory, const std::string& aName, const rt::Value& aItem) {
    iCache->SetCategoryItem(aCategory, aName, aItem);
}

rt::Value OGame::Read(const std::string& aCategory, const std::string& aName) const {
    return iCache->GetCategoryItem(aCategory, aName);
}

void OGame::SetCustomData(const std::string& aName, const rt::Value& aValue) {
    // The prefix keeps custom names apart from the fixed settings in the same category;
    // GetCustomData adds the same one.
    Write(catGlobal, "custom_" + aName, aValue);
    SaveCache();
}

rt::Value OGame::GetCustomData(const std::string& aName) const { return Read(catGlobal, "custom_" + aName); }

namespace tarnwick_internal {
// Tells whether a player is set, which the name alone cannot, since it is empty without a player.
bool GameAccess::hasPlayer(const OGame& aGame) { return static_cast<bool>(aGame.iPlayer); }
std::string GameAccess::prPlayerName(const OGame& aGame) { return aGame.prPlayerName(); }
int GameAccess::prLevel(const OGame& aGame) { return aGame.prLevel(); }
rt::Value GameAccess::prPlayerData(const OGame& aGame) { return aGame.prPlayerData(); }
rt::Value GameAccess::GetCustomData(const OGame& aGame, const std::string& aName) { return aGame.GetCustomData(aName); }
void GameAccess::SetCustomData(OGame& aGame, const std::string& aName, const rt::Value& aValue) {
    aGame.SetCustomData(aName, aValue);
}
bool GameAccess::SaveCache(OGame& aGame) { return aGame.SaveCache(); }
}  // namespace tarnwick_internal
