/*
 * Keeps one support object behind static calls and does three jobs with it: it opens and hides the
 * more-games window, decides when to ask for a rating and stores the answer, and counts levels
 * played and won. Stored values live in the game instance, so until setMainConfiguration supplies
 * one, reads give defaults and writes are dropped. The rating schedule rests on one countdown:
 * isNeedShowRateDialog seeds and tests it, levelComplete lowers it, and a skipped prompt starts it
 * again.
 */
#include "ENGINE/CORE/OSupportSystem.h"

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace {
const char* kRateStatus = "rateStatus";
const char* kCountdown = "countLevelsToShowRate";
const char* kPlayed = "countLevelsPlayed";
const char* kWon = "countLevelsWon";
}  // namespace

namespace {
// The support system's hooks in the application root and the game data.
void InstallHooks() {
    // The hooks capture nothing and go through the static calls, so they stay valid when Reset
    // replaces the state.
    tarnwick_internal::RootServices::autoShowMoreGames = [] { return OSupportSystem::autoShowMoreGames; };
    tarnwick_internal::RootServices::showMoreGames = [] { OSupportSystem::showMoreGames(); };
    tarnwick_internal::GameServices::supportCheck = [] { OSupportSystem::check(); };
}
}  // namespace

OSupportSystem& OSupportSystem::instance() {
    // Built on first use and never deleted, so late callers still find it. The hooks go in at the
    // same moment: until something calls instance(), they are not set here.
    static OSupportSystem* s = [] {
        auto* inst = new OSupportSystem();
        InstallHooks();
        return inst;
    }();
    return *s;
}

void OSupportSystem::Reset() {
    OSupportSystem& s = instance();
    // The close listener has to go before the state is replaced. It looks the instance up when it
    // fires, so a late call would clear the id and pointer of a window opened since.
    if (s._moreGamesWindowInstance && s.iWindowFrameId)
        tarnwick_internal::RootAccess::unwatch(*s._moreGamesWindowInstance, s.iWindowFrameId);
    // Assigns over the same object, so the pointer held by instance() stays valid, while the game,
    // prompt and window references are released.
    s = OSupportSystem();
    // A static, which the assignment above does not touch.
    autoShowMoreGames = true;
    InstallHooks();  // a test may have put others in their place
}

namespace {
const rt::OnReset kReset([] { OSupportSystem::Reset(); });
}  // namespace

void OSupportSystem::setMainConfiguration(OApplication* aApplication, std::shared_ptr<OGame> aGame) {
    instance()._applicationInstance = aApplication;
    instance()._gameInstance = std::move(aGame);
}

void OSupportSystem::setRateConfiguration(RateClass aRateClass, const std::string& aGameStoreId,
                                          const std::string& aGameName, int aCountGamesToStartShow,
                                          int aCountGamesBetweenShows,
                                          const std::optional<std::string>& aRateUrlPattern, bool aFreeGame) {
    OSupportSystem& s = instance();
    // An empty factory means the plain ORateSystem, built from the same three arguments.
    s._rateInstance = aRateClass ? aRateClass(aGameStoreId, aGameName, aRateUrlPattern)
                                 : std::make_shared<ORateSystem>(aGameStoreId, aGameName, aRateUrlPattern);
    s._countGamesToStartShowRate = aCountGamesToStartShow;
    s._countGamesBetweenShowsRate = aCountGamesBetweenShows;
    s._freeGame = aFreeGame;
    // Brings the level counters up to the player's level at once, which has an effect only if
    // setMainConfiguration has already supplied the game.
    check();
}

void OSupportSystem::setAdConfiguration(WindowClass aMoreGamesWindowClass, int aGameId, const std::string& aGameName,
                                        int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang) {
    tarnwick_internal::setPlatformId(aPlatformId);
    tarnwick_internal::AdAccess::controllerInit(aGameId, aPlatformId, aServerUrl, aAdLang);
    // Only stored here; showMoreGames calls it for a new window at each opening.
    instance()._moreGamesWindowClass = std::move(aMoreGamesWindowClass);
    instance()._moreGamesGameName = aGameName;
}

// ---- the more-games window

void OSupportSystem::showMoreGames() {
    OSupportSystem& s = instance();
    // An open window blocks a second one, so the single id and pointer always belong to the same
    // window.
    if (!s._moreGamesWindowClass || !s._applicationInstance || s._moreGamesWindowInstance) return;
    OStatisticSystem::showedMoregamesWindow();
    auto window = s._moreGamesWindowClass(s._moreGamesGameName);
    if (!window) return;
    // Apart from Reset, this callback is the only place that clears the window pointer. Until it
    // runs, showMoreGames refuses to open another window and the application is not unlocked from
    // here.
    s.iWindowFrameId = tarnwick_internal::RootAccess::openAbove(*s._applicationInstance, window, [] {
        OSupportSystem& self = instance();
        self.iWindowFrameId = 0;
        self._moreGamesWindowInstance.reset();
        if (self._applicationInstance) tarnwick_internal::RootAccess::unlock(*self._applicationInstance);
    });
    s._moreGamesWindowInstance = window;
}

void OSupportSystem::hideMoreGames() {
    // The local copy keeps the window alive during the call even if the close callback drops the
    // member. The pointer is not cleared here; that is left to the callback.
    if (auto w = instance()._moreGamesWindowInstance) tarnwick_internal::RootAccess::hide(*w);
}

// ---- stored values

int OSupportSystem::readParameter(const std::string& aName) const {
    // Without a game the status reads 0, which isNeedShowRateDialog takes as still open to ask.
    return _gameInstance ? tarnwick_internal::GameAccess::GetCustomData(*_gameInstance, aName).as_int(0) : 0;
}

void OSupportSystem::writeParameter(const std::string& aName, int aValue) {
    if (!_gameInstance) return;
    // Each write is followed by a save, so an answer to the prompt does not wait for the next save
    // of the game.
    tarnwick_internal::GameAccess::SetCustomData(*_gameInstance, aName, aValue);
    tarnwick_internal::GameAccess::SaveCache(*_gameInstance);
}

int OSupportSystem::ReadCounter(const std::string& aKey, int aDefault) {
    if (!_gameInstance || !tarnwick_internal::GameAccess::hasPlayer(*_gameInstance)) return aDefault;
    rt::Value data = tarnwick_internal::GameAccess::prPlayerData(*_gameInstance);
    if (!data.is_record()) return aDefault;
    // A read can also store: a missing or non-number entry is set to the default, but unlike
    // WriteCounter this does not call SaveCache.
    if (!data.has(aKey) || !data[aKey].is_number()) data.set(aKey, aDefault);
    return data[aKey].as_int(aDefault);
}

void OSupportSystem::WriteCounter(const std::string& aKey, int aValue) {
    if (!_gameInstance || !tarnwick_internal::GameAccess::hasPlayer(*_gameInstance)) return;
    rt::Value data = tarnwick_internal::GameAccess::prPlayerData(*_gameInstance);
    if (!data.is_record()) return;
    data.set(aKey, aValue);
    tarnwick_internal::GameAccess::SaveCache(*_gameInstance);
}

int OSupportSystem::RateStatus() { return instance().readParameter(kRateStatus); }
// -1 means that no countdown has started for this player; 0 means that the prompt is due as far as
// the countdown goes.
int OSupportSystem::Countdown() { return instance().ReadCounter(kCountdown, -1); }
int OSupportSystem::LevelsPlayed() { return instance().ReadCounter(kPlayed, 0); }
int OSupportSystem::LevelsWon() { return instance().ReadCounter(kWon, 0); }

// ---- the rate prompt

void OSupportSystem::showRateDialog(std::function<void(int)> aHideCallBack) {
    OSupportSystem& s = instance();
    if (!s._rateInstance) return;
    // The lock is held from here through the delay and the dialog until 200 ms after the answer.
    // Both ways out of the timer must lead to an Unlock: the early return does it directly, the
    // dialog through OnRateAnswer.
    OGlobal::Lock();
    OStatisticSystem::showedRateWindow();
    rt::Runtime::get().set_timeout(500, [hide = std::move(aHideCallBack)] {
        OSupportSystem& self = instance();
        if (!self._rateInstance) {  // the prompt went away meanwhile: do not keep the lock
            OGlobal::Unlock();
            return;
        }
        tarnwick_internal::RateAccess::showDialog(*self._rateInstance,
                                                  [hide](int code) { instance().OnRateAnswer(code, hide); });
    });
}

// Turns the dialog's code into a stored status: 0 (cancel) gives 2, 1 (rate) gives 1, and 2 (skip)
// gives 0 with a new countdown. Status 1 is final, since a later cancel or skip leaves it alone.
void OSupportSystem::OnRateAnswer(int aCode, const std::function<void(int)>& aHideCallBack) {
    int status = readParameter(kRateStatus);
    switch (aCode) {
        case 0:
            OStatisticSystem::clickCancelInRateWindow();
            if (status != 1) writeParameter(kRateStatus, 2);
            break;
        case 1:
            OStatisticSystem::clickRateInRateWindow();
            writeParameter(kRateStatus, 1);
            break;
        case 2:
            OStatisticSystem::clickSkipInRateWindow();
            if (status != 1) {
                // With 5 games between shows, the countdown restarts at 5 and reaches 0 with the
                // fifth completed level, if that one is won.
                WriteCounter(kCountdown, _countGamesBetweenShowsRate);
                writeParameter(kRateStatus, 0);
            }
            break;
        default: break;
    }
    // Reads the status again, because the local copy dates from before the writes above.
    if (aHideCallBack) aHideCallBack(readParameter(kRateStatus));
    rt::Runtime::get().set_timeout(200, [] { OGlobal::Unlock(); });
}

// Not a pure query: it can write the countdown, either to hold it at 0 before the starting level
// or to seed it.
bool OSupportSystem::isNeedShowRateDialog() {
    OSupportSystem& s = instance();
    if (!s._rateInstance || s._freeGame) return false;
    int status = s.readParameter(kRateStatus);
    if (status == 1 || status == 2) return false;
    // The level about to be played. With a start of 10, a stored level of 8 gives 9 and is too
    // early, while 9 gives 10 and passes.
    int next = (s._gameInstance ? tarnwick_internal::GameAccess::prLevel(*s._gameInstance) : 0) + 1;
    if (next < s._countGamesToStartShowRate) {
        // Held at 0 so that the prompt is due as soon as the starting level is reached, rather
        // than a full interval later.
        s.WriteCounter(kCountdown, 0);
        return false;
    }
    int countdown = s.ReadCounter(kCountdown, -1);
    // Reached when the player passed the starting level with no countdown stored. An interval of 3
    // is seeded as 3 and answers false; an interval of 0 answers true at once.
    if (countdown == -1) {
        countdown = s._countGamesBetweenShowsRate;
        s.WriteCounter(kCountdown, countdown);
    }
    return countdown <= 0;
}

// ---- level counters

void OSupportSystem::levelComplete(bool aIsWin) {
    OSupportSystem& s = instance();
    s.WriteCounter(kPlayed, s.ReadCounter(kPlayed, 0) + 1);
    int countdown = s.ReadCounter(kCountdown, -1);
    // Leaves -1 (not started) and 0 (due) as they are.
    if (countdown > 0) {
        countdown -= 1;
        s.WriteCounter(kCountdown, countdown);
    }
    // A loss that finds the countdown at 0 puts it back to 1, so the prompt waits for a win: from
    // 1, a loss goes to 0 and back to 1, while a win stays at 0.
    if (aIsWin)
        s.WriteCounter(kWon, s.ReadCounter(kWon, 0) + 1);
    else if (countdown == 0)
        s.WriteCounter(kCountdown, 1);
}

void OSupportSystem::check() {
    OSupportSystem& s = instance();
    try {
        if (!s._gameInstance || tarnwick_internal::GameAccess::prPlayerName(*s._gameInstance).empty()) return;
        int level = tarnwick_internal::GameAccess::prLevel(*s._gameInstance);
        // The counters are only brought forward: level 12 with 9 played sets both to 12, while 15
        // played leaves both alone.
        if (level > s.ReadCounter(kPlayed, 0)) {
            s.WriteCounter(kPlayed, level);
            s.WriteCounter(kWon, level);
        }
    } catch (const std::exception& e) {
        // A failure is traced and goes no further, so it cannot break setRateConfiguration or the
        // caller of the hook.
        rt::trace(std::string("OSupportSystem.check: ") + e.what());
    }
}
