/*
 * Builds named events with text parameters from game reports and hands them to the virtual
 * logEvent. Times are sorted into labelled ranges and numbers padded with zeros first.
 * startLevelEvent stores the level, opponent and start time that endLevelEvent reads, so an end
 * without a start sends nothing. Marks kept through getProperty and setProperty hold back repeats
 * of the unique-level and name events.
 */
#include "ENGINE/CORE/OStatisticFlurry.h"

#include <cmath>

#include "ENGINE/tarnwick_internal.h"
#include "runtime/Runtime.h"

namespace {
// Half-open range: from belongs to it, to does not. A negative to means no upper limit.
struct Bucket {
    double from, to;
    const char* label;
};
std::string Label(const Bucket* rows, size_t n, double v) {
    // Written as a negated comparison so that NaN also ends up as "null", not only negative
    // values.
    if (!(v >= 0)) return "null";
    for (size_t i = 0; i < n; ++i)
        if (v >= rows[i].from && (rows[i].to < 0 || v < rows[i].to)) return rows[i].label;
    return "null";
}
// Every level up to 200 counts, then each third one: 203 and 206 do, 201 and 202 do not.
bool UniqueDue(int aLevel) { return aLevel <= 200 || (aLevel - 200) % 3 == 0; }
}  // namespace

std::string OStatisticFlurry::SecondsLabel(double s) {
    static const Bucket rows[] = {{0, 30, "1: 00-30 sec"},      {30, 60, "2: 30-60 sec"},   {60, 120, "3: 01-02 min"},
                                  {120, 300, "4: 02-05 min"},   {300, 600, "5: 05-10 min"}, {600, 1200, "6: 10-20 min"},
                                  {1200, 3600, "7: 20-60 min"}, {3600, -1, "8: 60-.. min"}};
    return Label(rows, std::size(rows), s);
}

std::string OStatisticFlurry::MinutesLabel(double m) {
    static const Bucket rows[] = {
        {0, 5, "01: 00-05 min"},         {5, 20, "02: 05-20 min"},      {20, 60, "03: 20-60 min"},
        {60, 180, "04: 01-03 hour"},     {180, 600, "05: 03-10 hour"},  {600, 1440, "06: 10-24 hour"},
        {1440, 2880, "07: 01-02 day"},   {2880, 7200, "08: 02-05 day"}, {7200, 14400, "09: 05-10 day"},
        {14400, 43200, "10: 10-30 day"}, {43200, -1, "11: 30-.. day"}};
    return Label(rows, std::size(rows), m);
}

std::string OStatisticFlurry::Pad(long long v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s = "0" + s;
    return s;
}

double OStatisticFlurry::NowMinutes() {
    // Adding 0.5 before the floor rounds to the nearest minute: 90 seconds give 1.5, then 2.
    return std::floor(static_cast<double>(rt::wall_clock_ms()) / 1000.0 / 60.0 + 0.5);
}

void OStatisticFlurry::clickButton(const std::string& aType, const rt::List& aArgs) {
    // A missing argument becomes empty text, so a short list is never read past its end.
    auto arg = [&](size_t i) {
        if (i >= aArgs.size()) return std::string();
        const rt::Value& v = aArgs[i];
        return v.is_text() ? v.as_text() : std::to_string(v.as_int());
    };
    if (aType == BUTTON_HELP || aType == BUTTON_HIGHTSCORES || aType == BUTTON_LOGO || aType == BUTTON_MOREGAMES ||
        aType == BUTTON_OPTIONS || aType == BUTTON_RATE_IN_MAINMENU || aType == BUTTON_RATE_IN_RESULTS ||
        aType == BUTTON_SHARE) {
        logEvent("btn_click", {{"type", aType}});
    } else if (aType == BUTTON_PLAY) {
        // Sent once per object, since nothing here clears the flag.
        if (_isPlayClicked) return;
        _isPlayClicked = true;
        logEvent("play_started");
    } else if (aType == BUTTON_BANNER_IN_MOREGAMES) {
        logEvent("click_moregames", {{"id", arg(0)}, {"position", arg(1)}});
    } else if (aType == BUTTON_BANNER_IN_GAME) {
        logEvent("click_ingame", {{"id", arg(0)}});
    } else if (aType == BUTTON_RATE_IN_RATE) {
        // With no level started yet, the level is taken from the game and kept for later events.
        if (_gameLevel == -1 && _game) _gameLevel = tarnwick_internal::GameAccess::prLevel(*_game);
        rt::Value start = getProperty("time_start");
        // Without a numeric start time, -1 makes MinutesLabel answer "null".
        double minutes = start.is_number() ? NowMinutes() - start.as_real() : -1;
        logEvent("click_rate", {{"type", "rate"}, {"level", Pad(_gameLevel, 4)}, {"time", MinutesLabel(minutes)}});
    } else if (aType == BUTTON_SKIP_IN_RATE) {
        logEvent("click_rate", {{"type", "skip"}});
    } else if (aType == BUTTON_CANCEL_IN_RATE) {
        logEvent("click_rate", {{"type", "cancel"}});
    }
}

void OStatisticFlurry::showedWindow(const std::string& aType) {
    if (aType == WINDOW_MOREGAMES || aType == WINDOW_INGAME_BANNER || aType == WINDOW_RATE)
        logEvent("ad_showed", {{"type", aType}});
}

void OStatisticFlurry::gameLoaded(int aPlatform, const std::string& aLanguage) {
    logEvent("game_loaded", {{"platform", Pad(aPlatform, 2)}, {"language", aLanguage}});
    _currentLanguage = aLanguage;
    // Written only when absent, so later loads keep the first time and click_rate measures from
    // there.
    if (getProperty("time_start").is_absent()) setProperty("time_start", NowMinutes());
}

void OStatisticFlurry::nameEnteredEvent() {
    if (getProperty("name_entered").as_bool(false)) return;
    logEvent("name_entered");
    setProperty("name_entered", true);
}

void OStatisticFlurry::languageChangedEvent(const std::string& aLanguage) {
    if (aLanguage == _currentLanguage) return;
    logEvent("language_changed", {{"from", _currentLanguage}, {"to", aLanguage}});
    _currentLanguage = aLanguage;
}

void OStatisticFlurry::startLevelEvent(int aGameLevel, int aRealLevel, bool aHasOpponent) {
    Params p = {{"level", Pad(aGameLevel, 4)}, {"opponent", aHasOpponent ? "1" : "0"}};
    logEvent("level_started", p);
    // Highest level started so far. Replaying a lower or equal level sends only level_started. The
    // mark also moves for levels that UniqueDue leaves out, such as 201.
    if (getProperty("last_level_started").as_int(0) < aGameLevel) {
        if (UniqueDue(aGameLevel)) logEvent("level_started_unique", p);
        setProperty("last_level_started", aGameLevel);
    }
    _gameLevel = aGameLevel;
    _realLevel = aRealLevel;
    _hasOpponent = aHasOpponent;
    _levelTime = rt::getTimer();
}

void OStatisticFlurry::endLevelEvent(bool aIsWin, bool aHasBonus) {
    // -1 means that no level is running, so a second end for the same start is ignored.
    if (_levelTime == -1) return;
    std::string label = SecondsLabel(rt::timer_since(_levelTime) / 1000.0);
    bool bonus = _hasOpponent && aHasBonus;
    // 0 is a win with the bonus against an opponent, 1 any other win, 2 a loss.
    int status = aIsWin ? (bonus ? 0 : 1) : 2;
    Params p = {{"level", Pad(_gameLevel, 4)},
                {"time", label},
                {"status", std::to_string(status)},
                {"level_time", Pad(_realLevel, 3) + " - " + label},
                {"level_status", Pad(_realLevel, 3) + " - " + std::to_string(status)}};
    logEvent("level_complete", p);
    // Wins and losses both move this mark.
    if (getProperty("last_level_complete").as_int(0) < _gameLevel) {
        if (UniqueDue(_gameLevel)) logEvent("level_complete_unique", p);
        setProperty("last_level_complete", _gameLevel);
    }
    _levelTime = -1;
}
