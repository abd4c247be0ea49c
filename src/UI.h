#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ENGINE/CORE/OSound.h"
#include "ENGINE/MULTIPLEER/IMultiplayer.h"
#include "runtime/Value.h"

class OCGame;

// The static hub: the game's shared constants, window ids, colour lists, sound effects and
// interface art, the game data and the online client, and the active layout tables of every
// screen. ReInit applies a language: it merges the language's texts and installs the tables
// of its layout set, which screens then read here.
//
// Asset classes read their library on first use, so the hub can name them before the
// package is found. What depends on the settings or on the save file is made by Init, the
// hub's first use at start-up; ReInit runs it too when it comes first.
class UI {
    // A class of the package's art by library and symbol name.
    static rt::Value Asset(const char* aLibrary, const char* aSymbol);

public:
    UI() = delete;

    // The hub's first use (once per run): the values from the settings, then the seven sound
    // effects are registered, the game data iGAME is created (it reads the save file) and the
    // online client iMP. Later calls do nothing.
    static void Init();
    static bool Initialized() { return iInitialized; }
    // Applies SConfig::language: merges its text file into the string table, makes its player's
    // language the same, and installs the tables and values of its layout set. Safe after
    // OGlobal::Rescale: a set evaluated here takes the scale of this moment.
    static void ReInit();

    // ---- settings and per-language values
    static inline std::string sServerUrl;       // the global score server (setting: score_server_host)
    static inline std::string sGamesUrl;        // the cross-promotion service, no path
    static constexpr int sGameId = 3025;        // the game's id on both
    static inline std::string sGameSecureCode;  // setting score_secret: empty by default, never traced
    static inline bool sDebug = false;
    static inline const std::string strGameName = "Tollinger 2";
    static inline const std::string strNamePlus = "frillowing";
    static inline std::string strSite;                           // the publisher's site label (setting)
    static inline const std::string sZone = "Quorvane2";         // the room client's zone
    static inline std::string sServer;                           // the room client's host (setting)
    static inline const std::string sXTName = "q2";              // the room client's extension
    static inline std::string strConnect2URL;                    // the store's search for the publisher's games
    static inline const std::string cFontName = "Bankir-Retro";  // the flat family's aligned texts
    // Copied from the layout set by each ReInit; none where the set has none.
    static inline rt::Value sTBannerPrefix, sBBannerPrefix, sBannerID = "quorvane2", sURLSite, sURLGame;
    static inline rt::Value strConnect1URL, strConnect3URL, downloadableURL, sURLRating, sLang;

    // ---- window ids
    static constexpr int miNullWindow = 0;
    static constexpr int miLastWindow = 1;
    static constexpr int miIntro = 2;
    static constexpr int miEnterNameFirst = 3;
    static constexpr int miEnterNewName = 4;
    static constexpr int miMenu = 5;
    static constexpr int miCommingSoon = 6;
    static constexpr int miChoosePlayer = 7;
    static constexpr int miDeletePlayerConfirm = 8;
    static constexpr int miDeletePlayer = 9;
    static constexpr int miOptions = 10;
    static constexpr int miResultsSP = 15;
    static constexpr int miHighScores = 17;
    static constexpr int miDeleteScoresConfirm = 18;
    static constexpr int miDeleteScores = 19;
    static constexpr int miGameMP = 21;
    static constexpr int miResultsMP = 22;
    static constexpr int miInstructions = 24;
    static constexpr int miSSaver = 25;
    static constexpr int miLevelEditor = 26;
    static constexpr int miInGameMenu = 28;
    static constexpr int miLanguage = 29;
    static constexpr int miExitAppConfirm = 31;
    static constexpr int miExitApp = 32;
    static constexpr int miBanner = 33;
    static constexpr int miCloseApp = 34;

    // ---- game types; setting one also switches the current player to that game mode
    static constexpr int STRATEGY = 1;
    static constexpr int ARCADE = 2;
    static constexpr int DEMO = 3;
    static int GameType() { return iGameType; }
    static void GameType(int aType);

    // ---- colour lists (24-bit RGB unless said otherwise); ReInit never touches them
    // The flat palette by role: [0] main text, [1] shadow, [2] over text, [3] frames,
    // [4] secondary text, [5] button text.
    static inline const rt::Value cMainColors =
        rt::Value::list({0x867051, 0xBDAF93, 0xB0B0B0, 0xAC9C82, 0xAB9576, 0x8C8C8C});
    static const rt::Value cColors;  // 92 entries, all 0x867051: the cells of the numbers panel
    // Cycled over the characters of multicoloured headers.
    static inline const rt::Value cColorsSite =
        rt::Value::list({0x867051, 0x867051, 0x867051, 0x867051, 0x927A58, 0xA99470, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B,
                         0xAF9B7B, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B});
    static inline const rt::Value cColorsParticles =
        rt::Value::list({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF});
    // Gel colour names of the particle prototypes.
    static inline const rt::Value iGameColor =
        rt::Value::list({"white", "red", "yellow", "green", "aqua", "blue", "magenta"});

    // ---- sound effects, registered in this order (indices 0 to 6)
    static inline const OEmbedSound OSBubbleBang01{"RES/SOUND/timerstart.wav"};      // a number found
    static inline const OEmbedSound OSBubbleBang02{"RES/SOUND/coin_1.wav"};          // a miss; each results row
    static inline const OEmbedSound OSBubbleBang03{"RES/SOUND/eee.wav"};             // level completed
    static inline const OEmbedSound OSBubbleBang04{"RES/SOUND/ss03.wav"};            // time is up
    static inline const OEmbedSound OSBubbleBang05{"RES/SOUND/s05.wav"};             // each step of the time bonus
    static inline const OEmbedSound OSBubbleBang06{"RES/SOUND/peasantcreated.wav"};  // zoom and pause toggles
    static inline const OEmbedSound OSBubbleBang07{"RES/SOUND/victory.wav"};         // play starts
    // The seven in their order.
    static std::vector<const OEmbedSound*> SoundList();

    // ---- interface art
    static inline const rt::Value OBG01 = Asset("interface", "Tile");  // the background tile
    // The font symbol: its first child is the text field of the game's text style.
    static inline const rt::Value OFont = Asset("library", "OFont");
    static inline const rt::Value FallParticle = Asset("library", "FallParticle");
    static inline const rt::Value OCursor = Asset("symbols", "OCursor");  // the demonstration's cursor
    // Zoom on and off, pause and play: the pictures of the play window's check boxes.
    static inline const rt::Value OLoop = Asset("Loop", "Loop");
    static inline const rt::Value OUnLoop = Asset("Loop", "UnLoop");
    static inline const rt::Value OStop = Asset("Loop", "Stop");
    static inline const rt::Value OStart = Asset("Loop", "Start");
    // The title book with its named parts, the play book, the book's back and the magnifier.
    static inline const rt::Value OBook = Asset("book", "Book");
    static inline const rt::Value OPlayBook = Asset("game_book", "PlayBook");
    static inline const rt::Value OBack = Asset("interface", "Fon");
    static inline const rt::Value OLoopOnBook = Asset("interface", "LoopOnFon");
    // Arrows of the list box and of the spinner.
    static inline const rt::Value OUp = Asset("book", "Up");
    static inline const rt::Value ODown = Asset("book", "Down");
    static inline const rt::Value OLeft = Asset("book", "Left");
    static inline const rt::Value ORight = Asset("book", "Right");
    // The text button's clip; its child iBorder is the border art.
    static inline const rt::Value OButMC = Asset("interface", "MCButton");
    // Game-name logo, site logo and version picture.
    static inline const rt::Value OGameNameM = Asset("interface", "MGameName");
    static inline const rt::Value OSiteM = Asset("interface", "MSite");
    static inline const rt::Value OGameVersion = Asset("interface", "MVersion");
    // Frames of the options, the play screen and the ghost's board, the welcome line, the
    // demonstration, the high scores, the yes/no alerts and the countdown, the clock and the
    // results.
    static inline const rt::Value OBorderM = Asset("interface", "MBorder");
    static inline const rt::Value OGameBorder = Asset("interface", "GameBorderM");
    static inline const rt::Value OWBorderM = Asset("interface", "WelcomeBorderM");
    static inline const rt::Value ODemoBorder = Asset("interface", "DemoBorderM");
    static inline const rt::Value OScoresBorder = Asset("interface", "ScoresBorderM");
    static inline const rt::Value OConfirmBorder = Asset("interface", "ConfirmBorderM");
    static inline const rt::Value OTimerBorder = Asset("interface", "TimerBorderM");
    static inline const rt::Value OTimerPlaque = Asset("interface", "TimerPlaque");  // the clock's own plate
    static inline const rt::Value OResultBorder = Asset("interface", "ResultBorderM");
    // Frames of the list box, of a list element's selection and of the name input.
    static inline const rt::Value OChoosePBorder = Asset("interface", "ChoosePBorderM");
    static inline const rt::Value OSelectBorder = Asset("interface", "SelectBorderM");
    static inline const rt::Value OEnterBorder = Asset("interface", "EnterBorderM");
    static inline const rt::Value OSmallGraphic = Asset("interface", "Graphics1L");  // the instructions' side ornament
    // Skins of the main menu's image buttons (built and kept hidden by the menu).
    static inline const rt::Value btnLetterUpSkin = Asset("images", "letter_normal");
    static inline const rt::Value btnLetterOverSkin = Asset("images", "letter_pressed");
    static inline const rt::Value rate_normal = Asset("buttons", "rate_normal");
    static inline const rt::Value rate_pressed = Asset("buttons", "rate_pressed");
    static inline const rt::Value facebook_normal = Asset("buttons", "facebook_normal");
    static inline const rt::Value facebook_pressed = Asset("buttons", "facebook_pressed");
    static inline const rt::Value twitter_normal = Asset("buttons", "twitter_normal");
    static inline const rt::Value twitter_pressed = Asset("buttons", "twitter_pressed");

    // Set by the play window before its banner and inter-level ad; cleared by the screens that
    // ask for an ad, and tested and cleared when the application goes to the background.
    static inline bool adMobShowed = false;

    // ---- objects, made by Init
    static inline std::shared_ptr<OCGame> iGAME;
    static inline std::shared_ptr<IMultiplayer> iMP;

    // ---- the active layout tables (installed by ReInit, shared with the layout set)
    static inline rt::Value OWIntroParam, OWEnterName, OWChoosePlayer, OWMenu, OWMenuReiting;
    static inline rt::Value OWCommingSoon, OWDeletePlayerConfirm, OWDeleteScoresConfirm, OWExitApplicationConfirm;
    static inline rt::Value OWOptions, OWOptionsBig, OWLanguageParam;
    static inline rt::Value OWHighScores, OWHighScoresType, OWHighScoreLocalM, OWHighScorePersonalM;
    static inline rt::Value OWHighScoreLocal, OWHighScorePersonal;
    static inline rt::Value OWInstructions, OWInstructionsText, OWInstructionsInfo;
    static inline rt::Value OWInstrInfo1, OWInstrInfo2, OWInstrInfo3;
    static inline rt::Value OWInGameMenuParam, OWInGameMenuParamBig, OWCloseApp;
    static inline rt::Value OWResults, OWResultsLevelScore, OWResultsTimeBonusScore, OWResultsBonusScore;
    static inline rt::Value OWResultsTotalScore, OWResultsRaiting, OWResultsScoreT, OWResultsRaitingS;
    static inline rt::Value OWGame, OWGameConnection, OWGameNewLevel, OWGameNewLevelWithOpponent;
    static inline rt::Value OWGameNewLevelWithNoOpponent, OWGameNewLevelWithHoutOpponent, OWGameGoal, OWGameGoalArray;
    static inline rt::Value OWGameP, OWGamePause, OWGameCL, OWGameNCL, OWLoadProgress;
    static inline rt::Value OWInfoP, OWInfoPPlayer, OWInfoPConnect, OWInfoPUserNotFound, OWInfoColors;
    static inline rt::Value OWDemo, OWLevelEditor, OWSSaver, OWInputParam, OWBanner;
    static inline rt::Value OWGameNameColor, OWPlayersColor, OWColors, OWColors1, OWColors2, OWColors3;
    static inline rt::Value OWResultsColor, OWRecordColor;
    static inline rt::Value OWGameScoreElement, OWGameScoreElementM, OWGameScoreElementO, OWGameScoreElementOM;
    static inline rt::Value OWGameTimeElement, OWGameLevelElement, OWGameLevelElementM, OWGameLoadLevelElement;
    // The game tables, copied from the set like the per-language values.
    static inline rt::Value OGTimer, OGInfo, OGFind, OGFindO, OGNumberCounterElement, OGNumberCounterElementO;

    // ---- layout sets
    // A set's evaluation: its public members by name (tables and per-language values).
    using LayoutSet = std::function<rt::Value()>;
    // Registers a set under the class name that the configuration's ui attribute gives. It is
    // evaluated at the first ReInit that selects it, after that language's texts are merged,
    // and then kept; with aEverySelection it is evaluated again at every selection.
    static void RegisterLayoutSet(const std::string& aName, LayoutSet aEvaluate, bool aEverySelection = false);
    // Whether a set of that class name is part of the program.
    static bool HasLayoutSet(const std::string& aName);
    using Slot = std::pair<const char*, rt::Value*>;
    // The 74 table slots whose names begin with "OW" (OWBorderM is art, not a slot).
    static const std::vector<Slot>& TableSlots();
    // The members that each ReInit copies from the set whatever they hold.
    static const std::vector<Slot>& CopiedValues();

    // Back to the state of a new process (tests).
    static void Reset();

private:
    static inline bool iInitialized = false;
    static inline int iGameType = 0;
};
