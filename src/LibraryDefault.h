#pragma once
#include <string>

#include "UI_EN.h"
#include "runtime/Value.h"

// The default layout set of the languages whose configuration names no set (Ukrainian and
// Spanish): the English tables in the Russian layout, the English links, the connecting
// line in one colour, the high-score type items among its public tables and one more
// main-menu button, iShare. Unlike the language sets it builds its tables anew at every
// selection, with the texts of that moment, and then rebuilds its links for an area code.
class LibraryDefault {
public:
    LibraryDefault() = delete;

    // Per-language values, kept between selections (an area rebuilds them for the run).
    static inline std::string sTBannerPrefix = "ru/top/", sBBannerPrefix = "ru/bottom/", sBannerID = "quorvane2";
    static inline std::string sURLSite, sURLGame, strConnect1URL, strConnect2URL, strConnect3URL;
    static inline std::string downloadableURL, sURLRating, sLang = "EN";

    // Builds every table anew, registers the sounds again (through the table builder), then
    // runs the area change.
    static void ReInit();
    // ReInit, then the public members by name, as UI::ReInit installs them.
    static rt::Value Evaluate();

    // Back to the state of a new process (tests).
    static void Reset();

private:
    // With an area code (configuration or start parameter, or two letters found in the
    // preloader's path), the links are rebuilt for it, the code percent-encoded.
    static void areaChange();
    static void SetLinks(const UI_EN::Changes& aChanges);

    static inline rt::Value iTables;         // the last build's members
    static inline rt::Value iTimerAnimator;  // built once and kept
    static inline bool iValuesSet = false;   // the starting links, made at the first use
};
