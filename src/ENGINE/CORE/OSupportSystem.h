/*
 * Declares the support service as static calls over one private object, so callers hold no
 * instance. setMainConfiguration comes first, because setRateConfiguration reads the game at once
 * and showMoreGames needs the application. The rating prompt and the window come from factories,
 * which RateClassOf and WindowClassOf make from a type. showRateDialog does not repeat the tests
 * of isNeedShowRateDialog, so a caller that wants the schedule kept must ask first.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/CORE/ORateSystem.h"
#include "runtime/Event.h"

class OApplication;
class OGame;
class OIObject;

// The support service: the more-games window (one at a time, over the locked
// application), the store-rating prompt with its schedule, and per-player level counters.
class OSupportSystem {
public:
    using RateClass = std::function<std::shared_ptr<ORateSystem>(
        const std::string& aGameStoreId, const std::string& aGameName, const std::optional<std::string>& aPattern)>;
    using WindowClass = std::function<std::shared_ptr<OIObject>(const std::string& aGameName)>;
    template <class T>
    static RateClass RateClassOf() {
        // T must derive from ORateSystem and take these three arguments in its constructor.
        return [](const std::string& id, const std::string& name, const std::optional<std::string>& p) {
            return std::make_shared<T>(id, name, p);
        };
    }
    template <class T>
    static WindowClass WindowClassOf() {
        // The cast needs the full definition of OIObject wherever this is instantiated, as it is
        // only declared above.
        return [](const std::string& name) { return std::static_pointer_cast<OIObject>(std::make_shared<T>(name)); };
    }

    // Read through a hook at each query, so a change takes effect without any further call.
    static inline bool autoShowMoreGames = true;

    static void setMainConfiguration(OApplication* aApplication, std::shared_ptr<OGame> aGame);
    static void setRateConfiguration(RateClass aRateClass, const std::string& aGameStoreId,
                                     const std::string& aGameName, int aCountGamesToStartShow,
                                     int aCountGamesBetweenShows,
                                     const std::optional<std::string>& aRateUrlPattern = std::nullopt,
                                     bool aFreeGame = false);
    static void setAdConfiguration(WindowClass aMoreGamesWindowClass, int aGameId, const std::string& aGameName,
                                   int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang = "");
    static void showMoreGames();
    static void hideMoreGames();
    static bool isNeedShowRateDialog();
    // aHideCallBack receives the stored status after the answer, not the dialog's code, and runs
    // before the lock is released.
    static void showRateDialog(std::function<void(int)> aHideCallBack = nullptr);
    static void levelComplete(bool aIsWin);
    static void check();

    // Stored values as the support system sees them (rate status per save file; the
    // countdown and counters per player and mode).
    static int RateStatus();
    static int Countdown();
    static int LevelsPlayed();
    static int LevelsWon();
    // Follows the stored pointer, so it turns false when the close callback or Reset clears it.
    static bool MoreGamesOpen() { return static_cast<bool>(instance()._moreGamesWindowInstance); }

    // Back to the state of a new process (tests).
    static void Reset();

private:
    static OSupportSystem& instance();
    int readParameter(const std::string& aName) const;
    void writeParameter(const std::string& aName, int aValue);
    int ReadCounter(const std::string& aKey, int aDefault);
    void WriteCounter(const std::string& aKey, int aValue);
    void OnRateAnswer(int aCode, const std::function<void(int)>& aHideCallBack);

    // Not owned: the application must outlive its use here.
    OApplication* _applicationInstance = nullptr;
    std::shared_ptr<OGame> _gameInstance;
    std::shared_ptr<ORateSystem> _rateInstance;
    // Lowest level number, counted from the stored level plus one, at which the prompt may appear.
    int _countGamesToStartShowRate = 0;
    // Starting value of the countdown, in completed levels.
    int _countGamesBetweenShowsRate = 0;
    // True makes isNeedShowRateDialog answer false; showRateDialog itself does not look at it.
    bool _freeGame = false;
    std::string _moreGamesGameName;
    WindowClass _moreGamesWindowClass;
    std::shared_ptr<OIObject> _moreGamesWindowInstance;
    // 0 while no window is being watched.
    rt::ListenerId iWindowFrameId = 0;
};
