/*
 * Splits reporting into two layers: public static methods for callers, and protected virtual
 * methods that a back-end overrides. Reports have no effect until init has built a back-end from
 * the game and the key; a further init replaces it. There is one back-end at a time, held in
 * sBackEnd, and the virtual methods do nothing by default, so a subclass overrides only the
 * reports it needs.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/Value.h"

// A forward declaration is enough, as only shared pointers to the class appear here.
class OGame;

namespace tarnwick_internal {
// The friend declaration below names this class with its namespace, which needs an earlier
// declaration.
class StatisticAccess;
}

// Facade of the analytics over one back-end; also the base back-end, which reports nothing.
class OStatisticSystem {
public:
    // OStatisticFlurry compares these texts and sends some of them as the type parameter, so
    // changing one can change the reported data.
    static inline const std::string BUTTON_HELP = "help";
    static inline const std::string BUTTON_OPTIONS = "options";
    static inline const std::string BUTTON_HIGHTSCORES = "hightscores";
    static inline const std::string BUTTON_MOREGAMES = "moregames";
    static inline const std::string BUTTON_SHARE = "share";
    static inline const std::string BUTTON_LOGO = "logo";
    static inline const std::string BUTTON_RATE_IN_MAINMENU = "rate_in_mainmenu";
    static inline const std::string BUTTON_RATE_IN_RESULTS = "rate_in_results";
    static inline const std::string BUTTON_PLAY = "play";
    static inline const std::string BUTTON_BANNER_IN_MOREGAMES = "banner_in_moregames";
    static inline const std::string BUTTON_BANNER_IN_GAME = "banner_in_game";
    static inline const std::string BUTTON_RATE_IN_RATE = "rate_in_rate";
    static inline const std::string BUTTON_SKIP_IN_RATE = "skip_in_rate";
    static inline const std::string BUTTON_CANCEL_IN_RATE = "cancel_in_rate";
    // Same text as BUTTON_MOREGAMES; the separate methods clickButton and showedWindow keep the
    // two apart.
    static inline const std::string WINDOW_MOREGAMES = "moregames";
    static inline const std::string WINDOW_INGAME_BANNER = "ingame_banner";
    static inline const std::string WINDOW_RATE = "rate";

    explicit OStatisticSystem(std::shared_ptr<OGame> aGame = nullptr, const std::string& aKey = "");
    virtual ~OStatisticSystem() = default;

    // Creates the back-end (replacing any earlier one), which starts the session with the key.
    template <class T>
    static void init(std::shared_ptr<OGame> aGame, const std::string& aApplicationKey) {
        // T needs a constructor taking the game and the key, which a subclass can get by
        // inheriting this class's constructor.
        Install(std::make_shared<T>(std::move(aGame), aApplicationKey), aApplicationKey);
    }
    static void Reset();

    static void gameLoaded(const std::string& aLanguage);
    static void clickPlayButton();
    static void clickHelpButton();
    static void clickOptionsButton();
    static void clickHightScoresButton();
    static void clickMoregamesButton();
    static void clickRateInMainMenu();
    static void clickShareButton();
    static void clickLogoButton();
    static void clickRateInResults();
    static void clickBannerInMoregames(const std::string& aGameId, int aPosition);
    static void clickBannerInGame(const std::string& aGameId);
    static void showedMoregamesWindow();
    static void showedIngameBannerWindow();
    static void showedRateWindow();
    static void clickRateInRateWindow();
    static void clickSkipInRateWindow();
    static void clickCancelInRateWindow();
    static void nameEntered();
    static void languageChanged(const std::string& aLanguage);
    static void startLevel(int aGameLevel, int aRealLevel, bool aHasOpponent);
    // Report it after startLevel: OStatisticFlurry drops an end when no level is running.
    static void endLevel(bool aIsWin, bool aHasBonus = false);

protected:
    // Gives access to sBackEnd, which is private, and to the two protected session methods.
    friend class tarnwick_internal::StatisticAccess;
    virtual void pauseSession() {}
    virtual void resumeSession() {}
    virtual void Start(const std::string&) {}
    // Engine-internal reports.
    virtual void clickButton(const std::string&, const rt::List&) {}
    virtual void showedWindow(const std::string&) {}
    // A subclass that overrides this hides the static gameLoaded of the same name, so call that
    // one through OStatisticSystem.
    virtual void gameLoaded(int, const std::string&) {}
    virtual void nameEnteredEvent() {}
    virtual void languageChangedEvent(const std::string&) {}
    virtual void startLevelEvent(int, int, bool) {}
    virtual void endLevelEvent(bool, bool) {}

    // The stored statistic record ("statistic_config" of the game data).
    rt::Value getProperty(const std::string& aName);
    void setProperty(const std::string& aName, const rt::Value& aValue);

    // May be null; otherwise the back-end shares ownership and keeps the game alive until it is
    // itself replaced or reset.
    std::shared_ptr<OGame> _game;

private:
    static void Install(std::shared_ptr<OStatisticSystem> aBackEnd, const std::string& aKey);
    static inline std::shared_ptr<OStatisticSystem> sBackEnd;
};

namespace tarnwick_internal {
// The session pause and resume that the application root calls.
class StatisticAccess {
public:
    static void pauseSession();
    static void resumeSession();
};
}  // namespace tarnwick_internal
