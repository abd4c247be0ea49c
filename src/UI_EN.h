#pragma once
#include <string>

#include "runtime/Value.h"

// The English layout set: the per-language values the hub takes over and the layout tables
// of the menus and dialogs, built from the set's palette, animator records and digit
// counters. UI::ReInit evaluates it once, at the first selection of English (after the
// English texts are merged, with the scale of that moment), and installs its public members
// in the hub; screens then write into the shared tables in place.
class UI_EN {
public:
    UI_EN() = delete;

    // A button's or a line's width and text size.
    struct Fit {
        double w, size;
    };

    // What a layout set changes in these tables: its links and codes, the widths and text
    // sizes of its buttons and lines, the colours of the connecting line, the pause
    // banner's second line, which tables are public and the default set's extra button.
    // The defaults are the English set; every other set is this record with its changes.
    struct Changes {
        // Links and codes. The studio's addresses take sitePath ("fr/") after the host's "/"
        // and pageId as the value of "g"; without links the set has no strConnect1URL,
        // strConnect2URL or strConnect3URL.
        std::string sitePath, pageId = "quorvane2", bannerPrefix, lang = "EN";
        bool links = true;
        std::string storeCountry = "us";  // the store page of the series' first game
        bool storeRedirect = true;        // reached through the publisher's redirect
        // The connecting line in the set's one colour rather than the site colours.
        bool oneColourConnection = false;
        const char* pauseSecondLine = "strPrToCont";
        bool publicHighScoresType = false;  // OWHighScoresType among the public members
        bool shareButton = false;           // the main menu's iShare
        // The fifteen-step record of the players counter and the score tab; absent: a new one.
        rt::Value timerAnimator;

        // Buttons: the name dialog and the player choice, the high scores, the yes/no alerts,
        // the main menu's column and its play button, the results, the options, the language
        // window, the in-game menu, the instructions' close and the play window's menu.
        Fit dialogButtons{85, 20}, scoreButtons{75, 20}, confirmButtons{75, 20};
        Fit menuButtons{150, 20}, playButton{155, 30};
        Fit nextLevelButton{130, 20}, submitButton{130, 17};
        Fit optionButtons{90, 17}, languageButton{110, 17}, changeButtons{125, 20};
        Fit inGameButtons{250, 25}, closeButton{140, 35}, gameMenuButton{160, 20};
        // Lines: the play window's labels, the ghost's score label, the connecting line, the
        // info panel's name lines, and the ghost's score counter box.
        Fit scoreLabel{80, 20}, levelLabel{80, 20}, opponentScoreLabel{150, 20};
        double connectionSize = 50, infoNameSize = 20, opponentScoreBox = 112;
        // The third hint page's text: its box starts at hintBesideBoxX, right of the zoom box
        // when the text is long.
        Fit hintBesideBox{550, 23};
        double hintBesideBoxX = 0;
    };

    // The changes every other language set starts from: aCode ("de") as the studio's path
    // segment, after "quorvane2_" in "g", as banner prefix and store country, upper-cased as
    // the code, and the connecting line in one colour.
    static Changes ForLanguage(const std::string& aCode);

    // Registers the seven sound effects, then builds every member in order, each after the
    // members it names, with aChanges. The result holds the public members by name; private
    // ones are reached only through the tables that nest them.
    static rt::Value Build(const Changes& aChanges);
    // The web links of a set: sURLSite, sURLGame, downloadableURL and, with links, the three
    // connect links (the tell-a-friend link holds the game page unescaped).
    static rt::Value Links(const Changes& aChanges);
    // The English set: Build with no changes.
    static rt::Value Evaluate();

    // The set's palette by role (the hub's values): [0] main text, [2] over text, [3] frames,
    // [4] secondary text, [5] button text.
    static constexpr int kMain = 0x867051;
    static constexpr int kOver = 0xB0B0B0;
    static constexpr int kFrame = 0xAC9C82;
    static constexpr int kSecondary = 0xAB9576;
    static constexpr int kButton = 0x8C8C8C;

    // A cross-fade record of a digit tab's value over aSteps frames (one record may serve
    // every tab that names it).
    static rt::Value CounterAnimator(int aSteps);
    // A digit tab: eleven hidden HeaderM children (a blank, then "0" to "9"; child d + 1
    // shows d), aCellW x aCellH, the text at aSize in aRgb, with the value animator (none:
    // the tab's default cross-fade) and no animator table.
    static rt::Value DigitTab(double aCellW, double aCellH, double aSize, int aRgb, const rt::Value& aAnimator);
    // A counter of aDigits tabs (rows named iDigits 0 .. n - 1, one cell apart) in an
    // aBoxW x aBoxH box; every build makes new tabs, so several rows may name one counter.
    static rt::Value Counter(int aDigits, const rt::Value& aTab, double aBoxW, double aBoxH);
};
