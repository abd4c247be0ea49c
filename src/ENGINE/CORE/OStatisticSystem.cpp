/*
 * Passes each static report to the installed back-end, if there is one, as a virtual call with a
 * button or window name or the report's own values. Install puts the back-end in place and starts
 * it, then hooks session pause and resume to the application root; Reset removes the back-end and
 * the hooks. Persistent values sit in one record of the game's data, which setProperty reads,
 * changes and writes back whole.
 */
#include "ENGINE/CORE/OStatisticSystem.h"

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Reset.h"

// The key is unused here; Install hands it to Start.
OStatisticSystem::OStatisticSystem(std::shared_ptr<OGame> aGame, const std::string&) : _game(std::move(aGame)) {}

void OStatisticSystem::Install(std::shared_ptr<OStatisticSystem> aBackEnd, const std::string& aKey) {
    sBackEnd = std::move(aBackEnd);
    // Start runs on a finished object, so its virtual calls reach the most derived class, which
    // they would not from the base constructor.
    sBackEnd->Start(aKey);
    // The hook captures nothing and finds the back-end when it runs, so it can't keep a replaced
    // one alive.
    tarnwick_internal::RootServices::pauseSession = [] { tarnwick_internal::StatisticAccess::pauseSession(); };
    tarnwick_internal::RootServices::resumeSession = [] { tarnwick_internal::StatisticAccess::resumeSession(); };
}

void OStatisticSystem::Reset() {
    sBackEnd.reset();
    tarnwick_internal::RootServices::pauseSession = nullptr;
    tarnwick_internal::RootServices::resumeSession = nullptr;
}

namespace {
const rt::OnReset kReset([] { OStatisticSystem::Reset(); });
}  // namespace

namespace tarnwick_internal {
void StatisticAccess::pauseSession() {
    // The local copy keeps the back-end alive even if the call replaces or resets it.
    if (auto b = OStatisticSystem::sBackEnd) b->pauseSession();
}
void StatisticAccess::resumeSession() {
    if (auto b = OStatisticSystem::sBackEnd) b->resumeSession();
}
}  // namespace tarnwick_internal

rt::Value OStatisticSystem::getProperty(const std::string& aName) {
    // Without a game nothing is stored: reads give an empty value and setProperty does nothing.
    if (!_game) return {};
    rt::Value record = tarnwick_internal::GameAccess::GetCustomData(*_game, "statistic_config");
    if (!record.is_record()) {
        // Even a read can write: when the record is missing, it is created and stored here.
        record = rt::Value::record();
        tarnwick_internal::GameAccess::SetCustomData(*_game, "statistic_config", record);  // stores and saves
    }
    return record[aName];
}

void OStatisticSystem::setProperty(const std::string& aName, const rt::Value& aValue) {
    if (!_game) return;
    rt::Value record = tarnwick_internal::GameAccess::GetCustomData(*_game, "statistic_config");
    if (!record.is_record()) record = rt::Value::record();
    record.set(aName, aValue);
    tarnwick_internal::GameAccess::SetCustomData(*_game, "statistic_config", record);
}

// The do-while makes the macro one statement, so it takes its semicolon and fits under an if.
// Without a back-end the arguments are not evaluated.
#define QV_BACKEND(call)                \
    do {                                \
        if (auto b = sBackEnd) b->call; \
    } while (0)

void OStatisticSystem::gameLoaded(const std::string& aLanguage) {
    // The virtual overload takes the platform number as well, which callers of the static one
    // don't pass.
    if (sBackEnd) sBackEnd->gameLoaded(OConfiguration::prPlatformId(), aLanguage);
}
void OStatisticSystem::clickPlayButton() { QV_BACKEND(clickButton(BUTTON_PLAY, {})); }
void OStatisticSystem::clickHelpButton() { QV_BACKEND(clickButton(BUTTON_HELP, {})); }
void OStatisticSystem::clickOptionsButton() { QV_BACKEND(clickButton(BUTTON_OPTIONS, {})); }
void OStatisticSystem::clickHightScoresButton() { QV_BACKEND(clickButton(BUTTON_HIGHTSCORES, {})); }
void OStatisticSystem::clickMoregamesButton() { QV_BACKEND(clickButton(BUTTON_MOREGAMES, {})); }
void OStatisticSystem::clickRateInMainMenu() { QV_BACKEND(clickButton(BUTTON_RATE_IN_MAINMENU, {})); }
void OStatisticSystem::clickShareButton() { QV_BACKEND(clickButton(BUTTON_SHARE, {})); }
void OStatisticSystem::clickLogoButton() { QV_BACKEND(clickButton(BUTTON_LOGO, {})); }
void OStatisticSystem::clickRateInResults() { QV_BACKEND(clickButton(BUTTON_RATE_IN_RESULTS, {})); }
void OStatisticSystem::clickBannerInMoregames(const std::string& aGameId, int aPosition) {
    // The order counts: OStatisticFlurry reads the id at position 0 and the banner's position at
    // 1.
    QV_BACKEND(clickButton(BUTTON_BANNER_IN_MOREGAMES, {aGameId, aPosition}));
}
void OStatisticSystem::clickBannerInGame(const std::string& aGameId) {
    QV_BACKEND(clickButton(BUTTON_BANNER_IN_GAME, {aGameId}));
}
void OStatisticSystem::showedMoregamesWindow() { QV_BACKEND(showedWindow(WINDOW_MOREGAMES)); }
void OStatisticSystem::showedIngameBannerWindow() { QV_BACKEND(showedWindow(WINDOW_INGAME_BANNER)); }
void OStatisticSystem::showedRateWindow() { QV_BACKEND(showedWindow(WINDOW_RATE)); }
void OStatisticSystem::clickRateInRateWindow() { QV_BACKEND(clickButton(BUTTON_RATE_IN_RATE, {})); }
void OStatisticSystem::clickSkipInRateWindow() { QV_BACKEND(clickButton(BUTTON_SKIP_IN_RATE, {})); }
void OStatisticSystem::clickCancelInRateWindow() { QV_BACKEND(clickButton(BUTTON_CANCEL_IN_RATE, {})); }
void OStatisticSystem::nameEntered() { QV_BACKEND(nameEnteredEvent()); }
void OStatisticSystem::languageChanged(const std::string& aLanguage) { QV_BACKEND(languageChangedEvent(aLanguage)); }
void OStatisticSystem::startLevel(int aGameLevel, int aRealLevel, bool aHasOpponent) {
    QV_BACKEND(startLevelEvent(aGameLevel, aRealLevel, aHasOpponent));
}
void OStatisticSystem::endLevel(bool aIsWin, bool aHasBonus) { QV_BACKEND(endLevelEvent(aIsWin, aHasBonus)); }
