/*
 * Adds the language and the first-launch flag to the stored game data. The flag is kept as the
 * text "true" or "false".
 */
#include "OCGame.h"

#include "MAIN/UTIL/SConfig.h"
#include "runtime/Trace.h"

OCGame::OCGame() : OGame(kModes, kTableRows) {}

void OCGame::Init() {
    OGame::Init();
    // After Init the flag reads "false", so a first launch can only be told before this line.
    if (firstTimeLaunch() == "true") firstTimeLaunch("false");
}

std::string OCGame::prLang() const { return iPlayer ? iPlayer->iLang : SConfig::language; }

void OCGame::prLang(const std::string& aLang) {
    if (!iPlayer) {
        rt::trace("OCGame.prLang: no current player; the language " + aLang + " is not stored");
        return;
    }
    iPlayer->iLang = aLang;
}

void OCGame::prSysLang(const std::string& aLang) {
    rt::Value extended = prPlayerData();  // the current mode's values, made when missing
    if (extended.is_record()) extended.set(kSysLastLanguage, aLang);
}

std::string OCGame::firstTimeLaunch() const {
    rt::Value v = GetCustomData(kFirstTimeLaunch);
    if (v.is_text() && (v.as_text() == "true" || v.as_text() == "false")) return v.as_text();
    // A missing or unknown value counts as a first launch.
    return "true";
}

void OCGame::firstTimeLaunch(const std::string& aValue) { SetCustomData(kFirstTimeLaunch, aValue); }
