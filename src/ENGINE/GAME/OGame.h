#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/CORE/OCache.h"
#include "ENGINE/GAME/OGameParams.h"
#include "ENGINE/GAME/OPlayer.h"
#include "ENGINE/GAME/OScoresTable.h"

// The persistent game state: players with their progress per mode, the local and personal
// score tables, volumes, custom values and the last level's results, kept in one root store
// that is saved as one AMF3 value.
class OGame {
public:
    static inline const std::string catGlobal = "Global";
    static inline const std::string catPlayers = "Players";
    static inline const std::string catTmp = "Tmp";
    static inline const std::string strgCurPlayer = "Current Player";
    static inline const std::string strgLocalScores = "Local Scores";
    static inline const std::string strgSoundVolume = "Sound Volume";
    static inline const std::string strgMusicVolume = "Music Volume";
    static inline const std::string strgResX = "ResX";
    static inline const std::string strgResY = "ResY";
    static inline const std::string strgFullScreen = "Full Screen";

    int iModes;
    int iSTableSize;
    std::shared_ptr<OCache> iCache;
    std::shared_ptr<OPlayer> iPlayer;
    std::shared_ptr<OScoresTable> iScores;

    // Stores the shape; the creation helper (rt::Create) then runs Init, which loads.
    explicit OGame(int aModes = 1, int aSTableSize = 10);
    virtual ~OGame() = default;
    virtual void Init();

    static void RegisterAliases();

    virtual void DefaultInitLocalScores() {}
    virtual void InitAfterLoadCache() {}
    void LoadCache();
    bool SaveCache();

    // Players
    std::string prPlayerName() const;
    void prPlayerName(const std::string& aName);
    rt::Value prPlayerNames() const;
    std::string prUniqueCode() const;
    int prMode() const;
    void prMode(int aMode);
    int prLevel() const;
    uint32_t prScore() const;
    rt::Value prPlayerData() const;
    rt::Value prPlayersData() const;
    void prPlayersData(const rt::Value& aCopy);
    std::optional<std::string> DeletePlayer(const std::string& aName);

    // Progress and scores
    bool NextLevel();
    void AddScore(uint32_t aScore);
    bool AddScoreInTable(uint32_t aScore);
    std::shared_ptr<OScoreParams> GetLocalScores(int aMode, int aInd) const;
    std::shared_ptr<OScoreParams> GetPersonalScores(int aMode, int aInd) const;
    void ClearLocalScores(int aMode);
    void ClearPersonalScores(int aMode);

    // Settings
    double prSoundVolume() const;
    void prSoundVolume(double aVolume);
    double prMusicVolume() const;
    void prMusicVolume(double aVolume);
    bool prFullScreen() const;
    void prFullScreen(bool aFull);

    // Generic access
    void Write(const std::string& aCategory, const std::string& aName, const rt::Value& aItem);
    rt::Value Read(const std::string& aCategory, const std::string& aName) const;
    void SetCustomData(const std::string& aName, const rt::Value& aValue);
    rt::Value GetCustomData(const std::string& aName) const;

protected:
    // Makes a stored player usable by this game: a progress record for every mode, a table
    // with a list per mode, a mode of the game and levels that can advance; what was
    // missing or out of range is added or reset, with a trace line. False for no player.
    bool Repair(const std::shared_ptr<OPlayer>& aPlayer) const;
    void WithAllModes(OScoresTable& aTable) const;  // a list for each of the game's modes, and its size
    std::shared_ptr<OCache> Players() const;
    std::shared_ptr<OGameParams> CurrentParams() const;
    // Moves the save file aside (or stores a copy of its bytes) with a trace line that
    // says why and what the game does instead.
    void KeepAside(const rt::Value& aBytes, const std::string& aWhy, const std::string& aThen = "starting afresh");
};
