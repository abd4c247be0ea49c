#pragma once
#include <string>

#include "ENGINE/GAME/OGame.h"

// The game's own save data: two game modes (play runs in mode 1) and score tables of five
// rows, with the player's interface language, the device language last seen for the player
// and the first-launch flag.
class OCGame : public OGame {
public:
    static constexpr int kModes = 2;
    static constexpr int kTableRows = 5;
    static inline const std::string kFirstTimeLaunch = "firstTimeLaunch";
    static inline const std::string kSysLastLanguage = "iSysLastLanguege";

    OCGame();
    // Loads the save file (or makes a fresh store), then settles the first-launch flag: a
    // first launch stores "false", which saves the file at once.
    void Init() override;
    // A fresh store starts with empty local score tables.
    void DefaultInitLocalScores() override {}

    // The current player's language; without a player the language in use.
    std::string prLang() const;
    // Stores the current player's language (not saved until the next save).
    void prLang(const std::string& aLang);
    // Stores the device's language in the current player's record of the current mode.
    void prSysLang(const std::string& aLang);
    // "true" or "false"; any other stored value, or none, reads "true".
    std::string firstTimeLaunch() const;
    // Stores the flag and saves the file.
    void firstTimeLaunch(const std::string& aValue);
};
