#include "UI_EN.h"

#include <cctype>
#include <string>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaFade.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/UTILS/SStrings.h"
#include "GL.h"
#include "UI.h"
#include "runtime/Settings.h"
#include "runtime/Utf8Case.h"

namespace {

using rt::Value;
using Changes = UI_EN::Changes;
using Fit = UI_EN::Fit;

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
Value L(std::initializer_list<Value> items) { return Value::list(items); }

// A layout row: the factory and its items, then the tail of member, index and visibility.
Value Row(std::initializer_list<Value> aItems, Value aMember = {}, bool aVisible = true, int aIndex = 0) {
    Value row = Value::list(aItems);
    row.push(std::move(aMember));
    row.push(aIndex);
    row.push(aVisible);
    return row;
}

std::string T(const char* aId) { return SStrings::getString(aId); }
std::string Lower(const char* aId) { return rt::utf8::to_lower(T(aId)); }

// Web addresses: the hosts are settings.
std::string Host(const char* aSetting, const char* aDefault) {
    return "https://" + rt::settings::host(aSetting, aDefault, rt::settings::Port::allowed);
}
std::string Studio() { return Host("studio_site_host", "www.tarnwick.example"); }
std::string Publisher() { return Host("publisher_site_host", "www.brenmoor.example"); }
std::string Redirect() { return Host("publisher_redirect_host", "go.brenmoor.example"); }
std::string SeriesStorePage(const std::string& aCountry) {
    return Host("app_store_host", "apps.apple.com") + "/" + aCountry + "/app/quorvane/" +
           rt::settings::get("series_store_id", "id000000000") + "?mt=8";
}

// ---- rows of the flat family in the set's colours

Value Text(const Value& aText, double aW, double aSize, int aRgb, double aX, double aY, Value aMember = {},
           bool aVisible = true) {
    return Row({F(&GL::HeaderM), aW, aSize, aRgb, aText, aX, aY}, std::move(aMember), aVisible);
}

Value Button(const char* aMember, double aW, double aH, double aSize, const Value& aText, double aX, double aY,
             bool aVisible = true, int aIndex = 0) {
    return Row({F(&GL::MakeNewButton), aW, aH, UI_EN::kButton, UI_EN::kOver, aSize, aText, aX, aY}, aMember, aVisible,
               aIndex);
}
Value Button(const char* aMember, Fit aFit, double aH, const Value& aText, double aX, double aY, bool aVisible = true,
             int aIndex = 0) {
    return Button(aMember, aFit.w, aH, aFit.size, aText, aX, aY, aVisible, aIndex);
}
// Two buttons side by side, aGap apart, centred on aCentre: the x of the left and the right one.
double LeftOf(double aCentre, double aGap, Fit aFit) { return aCentre - aGap / 2 - aFit.w; }
double RightOf(double aCentre, double aGap) { return aCentre + aGap / 2; }
// A button centred on aCentre.
double Centred(double aCentre, Fit aFit) { return aCentre - aFit.w / 2; }

Value Frame(const Value& aSymbol, double aW, double aH, double aX, double aY, Value aMember = {},
            bool aVisible = true) {
    return Row({F(&GL::BorderM), aW, aH, UI_EN::kFrame, aSymbol, aX, aY}, std::move(aMember), aVisible);
}

// A box of the embedded font, vertically centred; hAlign 0 left, 2 right.
Value Box(const Value& aText, double aW, double aH, double aSize, int aRgb, int aHAlign, double aX, double aY) {
    return Row({F(&GL::TextAlignM), aW, aH, aSize, aRgb, aText, aHAlign, 1, aX, aY});
}

Value Group(const Value& aTable, const Value& aAnimators, double aX, double aY, Value aMember = {},
            bool aVisible = true) {
    return Row({F(&OInterface::OIObjectMake), aTable, aAnimators, aX, aY}, std::move(aMember), aVisible);
}

Value Placed(const Value& aDescriptor, double aX, double aY, const char* aMember) {
    return Row({F(&ODisplay::IDisplayObjectMake), aDescriptor, aX, aY}, aMember);
}

// ---- the tables

// The intro: the hit area, the three logos (kept transparent by the intro) and "presents".
Value IntroParam() {
    const double S = OGlobal::Scale;  // the hit area is drawn in the pixels of this moment
    Value hit = L({F(&ODisplay::SpriteRect), 800 * S, 600 * S});
    return L({
        Row({F(&OSprite::Make), L({hit}), 0, 0}, "iHit", false),
        Row({F(&GL::MakeBitmapFromLib), 0, 0, UI::OSiteM, 305, 38}, "iHeader"),
        Row({F(&GL::MakeBitmapFromLib), 0, 0, UI::OGameNameM, 235, 150}, "iName"),
        Row({F(&GL::MakeBitmapFromLib), 0, 0, UI::OGameVersion, 495, 262}, "iVersion"),
        // Inside the title cartouche (centred on x 203), between the site line and the title.
        Text(T("strPresents"), 400, 20, UI_EN::kMain, 3, 181, "iFooter"),
    });
}

// The name dialog, centred on x 120.5: Accept left of Cancel, 10 apart.
Value EnterName(const Changes& c) {
    const Fit b = c.dialogButtons;
    return L({
        Text(T("strNewPlayer"), 230, 25, UI_EN::kMain, 5.5, 0),
        Text(T("strEnterName"), 230, 20, UI_EN::kMain, 5.5, 42),
        Text(T("strEnterNameLat"), 230, 20, UI_EN::kSecondary, 5.5, 68),
        Row({F(&GL::InputText), 200, 40, UI_EN::kFrame, "tarn", L({45, 0.9, 0.6}), 11, 20.5, 104}, "iName"),
        Button("iAccept", b, 30, T("strAccept"), LeftOf(120.5, 10, b), 164),
        Button("iCancel", b, 30, T("strCancel"), RightOf(120.5, 10), 164),
    });
}

// The player choice: the list's frame is 293 wide; New and Delete, then Accept and Cancel.
Value ChoosePlayer(const Changes& c) {
    const Fit b = c.dialogButtons;
    const double x1 = LeftOf(146.5, 10, b), x2 = RightOf(146.5, 10);
    return L({
        Text(T("strChoosePlayer"), 250, 25, UI_EN::kMain, 21.5, 0),
        Row({F(&GL::ListBoxTextM), 230, 35, UI_EN::kFrame, UI_EN::kMain, 5, Value(), 0, 40}, "iListBox"),
        Button("iNew", b, 30, T("strNew"), x1, 260),
        Button("iDelete", b, 30, T("strDelete"), x2, 260),
        Button("iAccept", b, 30, T("strAccept"), x1, 300),
        Button("iCancel", b, 30, T("strCancel"), x2, 300),
    });
}

// The language window, in absolute positions: on the right page of the title book.
Value LanguageParam(const Changes& c) {
    const Fit b = c.changeButtons;
    return L({
        // A walnut plate inside the list's frame: the list's light grey names read on it.
        Row({F(&GL::SmallFrameM), 255, 222, 5, 0x2D231A, 469, 151}),
        Text(T("strLanguage"), 350, 40, UI_EN::kMain, 422, 87),
        Row({F(&GL::ListBoxTextM), 200, 40, UI_EN::kButton, UI_EN::kOver, 5, Value(), 465, 147}, "iListBox"),
        Button("btnChange", b, 30, T("strChange"), LeftOf(597, 20, b), 401),
        Button("btnCancel", b, 30, T("strCancel"), RightOf(597, 20), 401),
    });
}

// The main menu, 330 units wide from x -23 (the router places it at 455, 127): its welcome
// frame and column of text buttons are centred on the right page (597, 142 from the origin),
// 12 units inside the page's frame on either side.
Value Menu(const Changes& c, const Value& aPlayersCounter) {
    const Fit b = c.menuButtons;
    const double mid = 142, x = Centred(mid, b);
    Value images = L({UI::rate_normal, UI::rate_pressed, UI::rate_pressed});
    Value letter = L({UI::btnLetterUpSkin, UI::btnLetterOverSkin, UI::btnLetterOverSkin});
    Value twitter = L({UI::twitter_normal, UI::twitter_pressed, UI::twitter_pressed});
    Value facebook = L({UI::facebook_normal, UI::facebook_pressed, UI::facebook_pressed});
    auto image = [](const char* aMember, const Value& aImages, double aX, double aY) {
        return Row({F(&GL::MakeImageButton), 100, 100, "", 20, "white", aImages, aX, aY}, aMember);
    };
    Value menu = L({
        Text(T("strWelcome"), 300, 20, UI_EN::kSecondary, mid - 150, 7),
        Text(T("strChangePlayer"), 300, 18, UI_EN::kButton, mid - 150, 32, "iTextChange"),
        Frame(UI::OWBorderM, 330, 63, mid - 165, 0),
        Row({F(&GL::InvisibleButton), 200, 65, mid - 100, 0}, "iBName"),
        Row({F(&GL::InvisibleButton), 200, 65, -350, 10}, "iLink"),
        Placed(aPlayersCounter, 64, 130, "iCPlayers"),
        Row({F(&GL::ColorTextM), 15, UI_EN::kSecondary, Lower("strPlayersOnline"), Value(), -17, 65}, "iPlayers"),
        Button("iPlayOnlineStrategy", c.playButton, 40, T("strPlayOnline"), Centred(mid, c.playButton), 95),
        Button("iOptions", b, 30, T("strOptions"), x, 172),
        Button("iHighScores", b, 30, T("strHighScores"), x, 212),
        Button("iInstructions", b, 30, T("strInstructions"), x, 252),
        Button("iMoreGames", b, 30, T("strMoreGames"), x, 292),
    });
    // The default set's extra button, under the column.
    if (c.shareButton)
        menu.push(Row({F(&GL::MakeNewButton), 100, 30, UI_EN::kButton, UI_EN::kOver, 17, T("str@"), mid - 50, 332},
                      "iShare"));
    for (Value image : {image("iRateBtn", images, -355, 80), image("iLetterBtn", letter, -245, 80),
                        image("iShareTwitter", twitter, -355, 190), image("iShareFacebook", facebook, -245, 190)})
        menu.push(image);
    return menu;
}

// The options, 300 units wide: the volume pickers in one frame, language and credit in another.
Value Options(const Changes& c) {
    const Fit b = c.optionButtons;
    Value volume = L({T("strOff"), "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    Value onOff = L({T("strOff"), T("strOn")});
    auto picker = [](const char* aMember, const char* aLabel, const Value& aItems, double aY) {
        return Row({F(&GL::ListBoxTextHSliderM), 320, 20, UI_EN::kSecondary, false, 40, 30, UI_EN::kSecondary,
                    T(aLabel), aItems, 190, aY},
                   aMember);
    };
    // The router places the dialog at (252, 20); its content lies on the right page.
    const double dx = 195, dy = 55;
    return L({
        Text(T("strOptions"), 200, 40, UI_EN::kMain, dx + 50, dy),
        picker("iSound", "strSound", volume, dy + 106),
        picker("iMusic", "strMusic", volume, dy + 146),
        picker("iFullScreen", "strFullScreen", onOff, dy + 184),
        Button("iAccept", b, 30, T("strAccept"), dx + LeftOf(150, 10, b), dy + 330),
        Button("iCancel", b, 30, T("strCancel"), dx + RightOf(150, 10), dy + 330),
        Button("iLanguageChange", c.languageButton, 30, T("strLanguage"), dx + Centred(150, c.languageButton), dy + 232,
               false),
        Text("POWERED BY TARNWICK", 280, 20, UI_EN::kSecondary, dx + 10, dy + 268, "iPoweredBy", false),
        Frame(UI::OBorderM, 290, 150, dx + 5, dy + 62),
        Frame(UI::OBorderM, 290, 80, dx + 5, dy + 222),
    });
}

// Five lines of a score page: the name left, the score right, their boxes 16 units apart
// so that the two span the frame's inside (an eleven-letter name beside a five-digit score).
Value ScorePage() {
    Value page = Value::list();
    for (int k = 0; k < 5; ++k) {
        page.push(Box("W", 255, 30, 20, UI_EN::kSecondary, 0, -8, 30 * k));
        page.push(Box("9", 255, 30, 20, UI_EN::kSecondary, 2, 8, 30 * k));
    }
    return page;
}

// The high scores, 300 units wide around its origin (the router places it at 445, 250).
Value HighScores(const Changes& c, const Value& aType, const Value& aTab) {
    const Fit b = c.scoreButtons;
    return L({
        Text(T("strHighScores"), 300, 25, UI_EN::kMain, 0, -160),
        Row({F(&GL::ListBoxTextHSliderM), 210, 50, UI_EN::kMain, false, 120, 30, UI_EN::kMain, "", aType, 45, -125},
            "iType"),
        Frame(UI::OScoresBorder, 288, 206, 6, -72),
        Placed(aTab, 22, -44, "iTable"),
        Button("iClear", b, 30, T("strClear"), LeftOf(150, 30, b), 146),
        Button("iClose", b, 30, T("strClose"), RightOf(150, 30), 146),
    });
}

// A results row: the label left, the value right, 695 units apart.
Value ResultRow(const char* aLabel) {
    return L({Box(Lower(aLabel), 695, 40, 25, UI_EN::kMain, 0, 0, 0), Box("9", 695, 40, 25, UI_EN::kMain, 2, 0, 0)});
}

// The yes/no alerts: the question, Yes left of No, and the frame last.
// The router places an alert at x 495; its frame stands centred on the right page (597), 12
// units inside the page's frame line on either side.
constexpr double kConfirmX = 597 - 144.5 - 495;

Value Confirm(const Changes& c, const char* aQuestion) {
    const Fit b = c.confirmButtons;
    const double x = kConfirmX;
    return L({
        Text(T(aQuestion), 210, 20, UI_EN::kMain, x + 39.5, 44),
        Button("iButtons", b, 30, T("strYes"), x + LeftOf(144.5, 25, b), 150, true, 0),
        Button("iButtons", b, 30, T("strNo"), x + RightOf(144.5, 25), 150, true, 1),
        Frame(UI::OConfirmBorder, 289, 216, x, 0),
    });
}

// The gel alert of what is not there yet, on a sheet of the page's paper inside its ring, so
// that the frame's 0.85 alpha shows no page, gutter or field through its texts.
Value CommingSoon() {
    return L({
        Row({F(&GL::SmallFrameM), 518, 278, 26, 0xF4EBD9, 6, 6}),
        Row({F(&GL::BigFrame), 530, 290, "yellow1", "yellow", 0, 0}),
        Row({F(&GL::Header), 530, 50, "red", T("strCommingSoon"), 0, 55}),
        Row({F(&GL::Header), 530, 30, "magenta", T("strCommingSoonI"), 0, 128}),
        Row({F(&GL::MakeTextButton), 150, 60, "aqua1", Value(), 30, T("strClose"), 190, 195}),
    });
}

// Ten gel score lines of the pages that no screen builds.
Value GelScorePage() {
    Value page = Value::list();
    for (int k = 0; k < 5; ++k) {
        page.push(Row({F(&GL::Header), 160, 20, "yellow", "W", 0, 30 * k}));
        page.push(Row({F(&GL::Header), 90, 20, "yellow1", "9", 165, 30 * k}));
    }
    return page;
}

// ---- the play window's tables

// A row of a text or counter that a screen shows later: hidden at build.
Value Hidden(std::initializer_list<Value> aItems, const char* aMember) { return Row(aItems, aMember, false); }

// A gel digit tab of the tables that no screen builds: eleven hidden gel headers.
Value GelDigitTab(double aCellW, double aCellH, double aSize, const char* aColor) {
    Value children = L({Row({F(&GL::Header), aCellW, aSize, aColor, " ", 0, 0}, Value(), false)});
    for (int d = 0; d <= 9; ++d)
        children.push(Row({F(&GL::Header), aCellW, aSize, aColor, std::to_string(d), 0, 0}, Value(), false));
    return L({F(&OInterface::OTabMake), children, aCellW, aCellH, Value(), Value()});
}

// The side panel of the play window, in the right-hand column (x 600 to 800): the game's
// name over the clock (placed by the window at 620, 70); the ghost's score line in the top
// of its board (at 611, 100), under the info panel's name line, label and digits centred at
// fixed points whatever their widths; the frame around the numbers panel (at 615, 310) with
// the player's score and level and the zoom and pause boxes, 6 units right of the column's
// middle as the panel's cells are, and under it the menu button and the site's name.
Value Game(const Changes& c, const Value& aScore, const Value& aScoreO, const Value& aLevel, const Value& aColors) {
    const Value& def = OInterface::iDefAnimators();
    Value site = L({Row({F(&GL::MakeBitmapFromLib), 130, 15, UI::OSiteM, 0, 0})});  // private: OWGameSite
    return L({
        Hidden({F(&GL::MakeBitmapFromLib), 165, 61, UI::OGameNameM, 617.5, 8}, "iGameName"),
        Button("iMenu", c.gameMenuButton, 30, T("strMenu"), Centred(706, c.gameMenuButton), 538, false),
        Group(site, def, 641, 573, "iSite", false),
        Hidden({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OLoop, UI::OUnLoop, 642, 476}, "iLoop"),
        Hidden({F(&GL::MakeCheckBoxM), 64, 53, 0, UI::OStop, UI::OStart, 722, 476}, "iPause"),
        Hidden({F(&GL::ColorHeaderM), c.scoreLabel.w, c.scoreLabel.size, aColors, T("strScore"), def, 631, 431},
               "iScore"),
        Hidden({F(&ODisplay::IDisplayObjectMake), aScore, 739, 426}, "iScoreCounter"),
        Hidden({F(&GL::ColorHeaderM), c.levelLabel.w, c.levelLabel.size, aColors, Lower("strLevel1"), def, 631, 453},
               "iLevel"),
        Hidden({F(&ODisplay::IDisplayObjectMake), aLevel, 733.5, 453}, "iLevelCounter"),
        Hidden({F(&GL::ColorHeaderM), c.opponentScoreLabel.w, c.opponentScoreLabel.size, aColors, T("strScore"), def,
                672 - c.opponentScoreLabel.w / 2, 150},
               "iScoreO"),
        Hidden({F(&ODisplay::IDisplayObjectMake), aScoreO, 745 - c.opponentScoreBox / 2, 150}, "iScoreCounterO"),
        Hidden({F(&GL::BorderM), 160, 220, UI_EN::kFrame, UI::OGameBorder, 626, 312}, "iBorder"),
    });
}

// A banner line of the play window: centred in the 600 units of the field.
Value Line(const Value& aText, double aSize, const Value& aColors, const Value& aAnimators, double aY) {
    return Row({F(&GL::ColorHeaderM), 600, aSize, aColors, aText, aAnimators, 0, aY});
}
Value FlatLine(const Value& aText, double aSize, int aRgb, double aY) { return Text(aText, 600, aSize, aRgb, 0, aY); }

// The clock: the red background and the frame, then mm:ss in four one-digit counters.
Value Timer(const Value& aDigit) {
    auto digit = [&](const char* aMember, double aX) {
        return Hidden({F(&ODisplay::IDisplayObjectMake), aDigit, aX, 3.5}, aMember);
    };
    return L({
        Hidden({F(&GL::SmallFrameM), 160, 35, 10, 0xFFAAAA, 1, 1}, "iTimeFon"),
        Hidden({F(&GL::BorderM), 162, 37, 0xFFFFFF, UI::OTimerBorder, 0, 0}, "iTimeBorder"),
        digit("iMinuteCounter1", 41),
        digit("iMinuteCounter2", 58),
        Hidden({F(&GL::HeaderM), 10, 40, 0xFFFFFF, ":", 76, -5}, "iTimeDel"),
        digit("iSecondCounter1", 87),
        digit("iSecondCounter2", 104),
    });
}

}  // namespace

// ---- building blocks

Value UI_EN::CounterAnimator(int aSteps) {
    return Value::record({{"F", F(&OA_AlphaFade::Make)},
                          {"iSAlpha", -1},
                          {"iEAlpha", 0},
                          {"iSInd", L({0})},
                          {"iEInd", L({1})},
                          {"iPIter", aSteps}});
}

Value UI_EN::DigitTab(double aCellW, double aCellH, double aSize, int aRgb, const Value& aAnimator) {
    Value children = L({Text(" ", aCellW, aSize, aRgb, 0, 0, Value(), false)});
    for (int d = 0; d <= 9; ++d) children.push(Text(std::to_string(d), aCellW, aSize, aRgb, 0, 0, Value(), false));
    return L({F(&OInterface::OTabMake), children, aCellW, aCellH, aAnimator, Value()});
}

Value UI_EN::Counter(int aDigits, const Value& aTab, double aBoxW, double aBoxH) {
    Value rows = Value::list();
    double cell = aTab[2].as_real();
    for (int i = 0; i < aDigits; ++i)
        rows.push(Row({F(&ODisplay::IDisplayObjectMake), aTab, cell * i, 0}, "iDigits", true, i));
    return L({F(&OInterface::OCounterMake), rows, aBoxW, aBoxH});
}

// ---- the set

Value UI_EN::Links(const Changes& c) {
    const std::string g = "?g=" + c.pageId;
    std::string site = Studio() + "/" + c.sitePath + g;
    std::string game = Studio() + "/" + c.sitePath + "free_online/quorvane2/" + g;
    std::string store = SeriesStorePage(c.storeCountry);
    Value links = Value::record({{"sURLSite", site},
                                 {"sURLGame", game},
                                 {"downloadableURL", c.storeRedirect ? Redirect() + "/4-2-3/" + store : store}});
    if (c.links) {
        links.set("strConnect1URL", game);
        links.set("strConnect2URL", site);
        links.set("strConnect3URL", Publisher() + "/cgi-bin/tell_a_friend.pl?url=" + game);
    }
    return links;
}

UI_EN::Changes UI_EN::ForLanguage(const std::string& aCode) {
    Changes c;
    c.sitePath = c.bannerPrefix = aCode + "/";
    c.pageId = "quorvane2_" + aCode;
    c.storeCountry = aCode;
    c.lang = aCode;
    for (char& ch : c.lang) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    c.oneColourConnection = true;
    return c;
}

Value UI_EN::Evaluate() { return Build(Changes{}); }

Value UI_EN::Build(const Changes& c) {
    OSound::RegisterEmbedSounds(UI::SoundList());
    Value set = Value::record();
    auto put = [&set](const char* aName, Value aValue) {
        set.set(aName, aValue);
        return aValue;
    };

    // Values the hub takes over.
    put("sTBannerPrefix", c.bannerPrefix + "top/");
    put("sBBannerPrefix", c.bannerPrefix + "bottom/");
    put("sBannerID", "quorvane2");
    const Value links = Links(c);
    for (const auto& [name, link] : *links.as_record()) put(name.c_str(), link);
    put("sURLRating", Studio() + "/rating/tarnratings.php");
    put("sLang", c.lang);

    // Colour lists and animator records.
    put("cMainColors", L({0x867051, 0xBDAF93, 0xB0B0B0, 0xAC9C82, 0xAB9576, 0x8C8C8C}));
    put("cColors", L({0x867051}));
    Value siteColors = put("cColorsSite", L({0x867051, 0x867051, 0x867051, 0x867051, 0x927A58, 0xA99470, 0xAF9B7B,
                                             0xAF9B7B, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B, 0xAF9B7B}));
    put("cColorsParticles", L({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF}));
    put("iGameColor", L({"white", "red", "yellow", "green", "aqua", "blue", "magenta"}));
    put("cColorsGameName", L({0x716046, 0x716046, 0x716046, 0x867051, 0x867051, 0x867051, 0x867051, 0x867051, 0x867051,
                              0x867051, 0x867051}));
    Value timerAnimator = c.timerAnimator.is_null() ? CounterAnimator(15) : c.timerAnimator;  // private
    Value counterAnimator = put("OWGameCounterAnimator", CounterAnimator(4));
    // Gel hue lists that no screen reads.
    put("OWGameNameColor", L({"yellow", "yellow1", "red1"}));
    put("OWPlayersColor", L({"green", "green1"}));
    put("OWColors", L({"yellow"}));
    put("OWColors1", L({"red", "red1"}));
    put("OWColors2", L({"aqua", "aqua1"}));
    put("OWColors3", L({"blue", "blue1"}));
    put("OWResultsColor", L({"yellow1", "green"}));
    put("OWRecordColor", L({"magenta", "magenta1"}));

    // Intro, name entry, player choice, language.
    put("OWIntroParam", IntroParam());
    put("OWEnterName", EnterName(c));
    put("OWChoosePlayer", ChoosePlayer(c));
    put("OWLanguageParam", LanguageParam(c));

    // Main menu with its players counter and rating line.
    Value playersTab = DigitTab(8, 15, 15, kSecondary, timerAnimator);  // private, like the counter
    put("OWMenu", Menu(c, Counter(6, playersTab, 36, 15)));
    // The rating line: centred on the right page above its ornament, clear of the rate button.
    put("OWMenuReiting", L({Text("W", 800, 15, kMain, -258, 385)}));

    put("OWOptions", Options(c));

    // High scores: the type items and the two-page tab are private.
    Value local = put("OWHighScoreLocalM", ScorePage());
    Value personal = put("OWHighScorePersonalM", ScorePage());
    Value types = L({T("strLocal"), T("strPersonal")});
    if (c.publicHighScoresType) put("OWHighScoresType", types);
    Value tab = L({F(&OInterface::OTabMake),
                   L({Group(local, Value(), 0, 0, Value(), false), Group(personal, Value(), 0, 0, Value(), false)}),
                   205, 135, timerAnimator, Value()});
    put("OWHighScores", HighScores(c, types, tab));
    put("OWHighScoreLocal", GelScorePage());
    put("OWHighScorePersonal", GelScorePage());

    // Level results.
    const Value& slow = OInterface::iDefSlowAnimators();
    Value level = put("OWResultsLevelScore", ResultRow("strGainedScore"));
    Value timeBonus = put("OWResultsTimeBonusScore", ResultRow("strTimeBonus"));
    Value bonus = put("OWResultsBonusScore", ResultRow("strBonusScore"));
    Value total = put("OWResultsTotalScore", ResultRow("strLevelScoreR"));
    Value rating =
        put("OWResultsRaiting", L({
                                    Row({F(&GL::ColorHeaderM), 800, 25, siteColors, T("strYourRaiting"), slow, 0, 0}),
                                    Text("9", 800, 25, kMain, 0, 28),
                                }));
    put("OWResults", L({
                         Row({F(&GL::ColorHeaderM), 800, 40, siteColors, T("strResults"), slow, 0, -6}, Value(), false),
                         Group(level, slow, 52.5, 58, Value(), false),
                         Group(timeBonus, slow, 52.5, 96, Value(), false),
                         Group(bonus, slow, 52.5, 134, Value(), false),
                         Group(total, slow, 52.5, 172, Value(), false),
                         Group(rating, slow, 0, 217, Value(), false),
                         Button("iButtons", c.nextLevelButton, 30, Lower("strNextLevel"),
                                LeftOf(400, 30, c.nextLevelButton), 305, false, 0),
                         Frame(UI::OResultBorder, 730, 240, 35, 50, Value(), false),
                         Button("iSubmit", c.submitButton, 30, Lower("strMoreGames"), RightOf(400, 30), 305, false),
                     }));
    put("OWResultsScoreT", L({Row({F(&GL::Header), 300, 25, "yellow", "W", 0, 0}),
                              Row({F(&GL::Header), 200, 25, "yellow1", "9", 300, 0})}));
    put("OWResultsRaitingS", L({Row({F(&GL::Header), 800, 25, "green", T("strYourRaiting"), 0, 0}),
                                Row({F(&GL::Header), 800, 25, "green1", "9", 0, 30})}));

    // In-game menu, alerts.
    const Fit inGame = c.inGameButtons;
    const double inGameX = Centred(400, inGame);
    put("OWInGameMenuParam", L({
                                 Button("btnMainMenu", inGame, 46, T("strMainMenu"), inGameX, 160),
                                 Button("btnOptions", inGame, 46, T("strOptions"), inGameX, 222),
                                 Button("btnInstructions", inGame, 46, T("strInstructions"), inGameX, 284),
                                 Button("btnMoreGames", inGame, 46, T("strMoreGames"), inGameX, 346),
                                 Button("btnResume", inGame, 46, T("strResume"), inGameX, 408),
                             }));
    put("OWDeletePlayerConfirm", Confirm(c, "strDeletePlayerConfirm"));
    put("OWDeleteScoresConfirm", Confirm(c, "strDeleteScoresConfirm"));
    put("OWExitApplicationConfirm", Confirm(c, "strExitApplicationConfirm"));
    put("OWCommingSoon", CommingSoon());

    // How to play: the hint pages and their texts.
    Value info1 = put("OWInstrInfo1", L({Text(T("strInstructionsText1"), 550, 25, kMain, 0, 0)}));
    Value info2 = put("OWInstrInfo2", L({Text(T("strInstructionsText2"), 550, 23, kMain, 0, 0)}));
    Value info3 =
        put("OWInstrInfo3",
            L({
                Row({F(&GL::MakeCheckBoxM), 80, 60, 0, UI::OLoop, UI::OUnLoop, 30, -4}),
                Text(T("strInstructionsText3"), c.hintBesideBox.w, c.hintBesideBox.size, kMain, c.hintBesideBoxX, 0),
            }));
    put("OWInstructionsInfo", L({info1, info2, info3}));
    put("OWInstructionsText", L({T("strInstructionsText1"), T("strInstructionsText2"), T("strInstructionsText3")}));
    put("OWInstructions", L({
                              // Below the version line (10 to 29).
                              Text(T("strHowToPlay"), 600, 50, kMain, 0, 24),
                              Frame(UI::ODemoBorder, 318, 318, 140, 87, "iBorder"),
                              Row({F(&GL::MakeBitmapFromLib), 28, 90, UI::OSmallGraphic, 112, 201}, "iGraphics"),
                              Group(Value::list(), Value(), 25, 440, "iInfoText"),
                              Button("iClose", c.closeButton, 45, T("strClose"), Centred(300, c.closeButton), 512),
                          }));

    // The back-key countdown: one digit in a 100 x 50 box.
    Value closeTab = DigitTab(30, 50, 50, kMain, counterAnimator);
    // On the right page, over the confirmations, which the back key opens first: a
    // sheet of the page's paper under the frame hides the window it covers.
    const double card = 495 + kConfirmX;
    put("OWCloseApp", L({
                          Row({F(&GL::SmallFrameM), 285, 296, 8, 0xF4EBD9, card + 2, 152}),
                          Text(T("strCloseApp"), 210, 18, kMain, card + 39.5, 212),
                          Frame(UI::OConfirmBorder, 289, 300, card, 150),
                          Placed(Counter(1, closeTab, 100, 50), card + 94.5, 312, "iCount"),
                      }));
    // The play window: its side panel, banners, clock, penalty text and loading banner.
    const Value& def = OInterface::iDefAnimators();
    Value colors = set["cColors"];
    Value scoreTab = put("OWGameScoreElementM", DigitTab(14, 20, 20, kMain, counterAnimator));
    Value scoreOTab = put("OWGameScoreElementOM", DigitTab(14, 20, 20, kMain, counterAnimator));
    Value levelTab = put("OWGameLevelElementM", DigitTab(14, 20, 20, kMain, counterAnimator));
    Value timeTab = put("OWGameTimeElement", DigitTab(17, 30, 30, 0xFFFFFF, Value()));
    Value loadTab = put("OWGameLoadLevelElement", DigitTab(30, 50, 50, kMain, counterAnimator));
    put("OWGame", Game(c, Counter(9, scoreTab, 17, 30), Counter(9, scoreOTab, c.opponentScoreBox, 20),
                       Counter(3, levelTab, 28, 20), colors));
    put("OWGameConnection", L({F(&GL::ColorHeaderM), 600, c.connectionSize,
                               c.oneColourConnection ? colors : UI::cColorsSite, T("strConnectionToServer"), slow}));
    std::string placeholder = UI::strSite;
    Value newLevel = put("OWGameNewLevel", L({
                                               Line(placeholder, 50, colors, def, 0),
                                               Line(T("strOpponent1"), 40, colors, def, 62),
                                               Line(placeholder, 40, colors, def, 108),
                                           }));
    put("OWGameNewLevelWithOpponent", Group(newLevel, def, 0, 0));
    Value noOpponent = put("OWGameNewLevelWithNoOpponent", L({Line(placeholder, 50, colors, def, 0)}));
    put("OWGameNewLevelWithHoutOpponent", Group(noOpponent, def, 0, 0));
    Value goal = put("OWGameGoalArray", L({
                                            Line(T("strCountNumbers1"), 50, colors, def, 0),
                                            Line(T("strCountNumbers2"), 50, colors, def, 58),
                                            Line("  " + Lower("strClick"), 30, colors, def, 128),
                                        }));
    put("OWGameGoal", Group(goal, def, 0, 0));
    Value pause = put("OWGamePause", L({
                                         Line(T("strPause"), 60, colors, slow, 0),
                                         Line(T(c.pauseSecondLine), 30, colors, slow, 78),
                                     }));
    put("OWGameP", Group(pause, def, 0, 0));
    Value completed = L({
        FlatLine(T("strLevel"), 60, kMain, 0),
        FlatLine(T("strComplete"), 60, kMain, 66),
        FlatLine(T("strPrToCont"), 35, kMain, 146),
    });
    put("OWGameCL", Group(completed, def, 0, 0));
    Value notCompleted = L({
        FlatLine(T("strTimeIsUp"), 60, 0x993333, 0),
        FlatLine(T("strPrToCont"), 35, 0x993333, 80),
    });
    put("OWGameNCL", Group(notCompleted, def, 0, 0));

    put("OGTimer", Timer(Counter(1, timeTab, 17, 30)));
    put("OGInfo", L({Row({F(&GL::HeaderM), 200, 50, 0xFF0000, T("strTimeDecrease") + "10", 0, 0}, Value(), false)}));
    put("OWLoadProgress", L({
                              Row({F(&GL::ColorHeaderM), 800, 50, siteColors, T("strLoadingLevel"), def, 0, 0}),
                              Placed(Counter(2, loadTab, 100, 50), 350, 62, "iProgress"),
                          }));

    // The online info panel's texts.
    Value infoColors = put("OWInfoColors", L({0x867051, 0xAC9C82, 0xAB9576, 0xBDAF93}));
    int ink = infoColors[0].as_int();
    // Centred on the room between the field (to 590) and the page's edge (788): its longest
    // lines are a little wider than their box.
    put("OWInfoPConnect", L({Text(Lower("strConnectToTheInternet"), 190, 18, ink, -5, 35)}));
    put("OWInfoP", L({Text(Lower("strConnect1"), 190, 20, ink, 5, 110)}));
    const double name = c.infoNameSize;
    put("OWInfoPUserNotFound",
        L({Text(Lower("strConnect1"), 190, name, ink, 5, 40), Text(Lower("strConnect1"), 190, name, ink, 5, 90)}));
    // The opponent's name heads the ghost board (its frame spans 630 to 790 from y 125): centred
    // on the frame, under its top line.
    put("OWInfoPPlayer", L({Row({F(&GL::ColorHeaderM), 190, name, infoColors, Lower("strLevel"), Value(), 15, 43})}));

    // Gel tables that no screen builds.
    Value findTab = put("OGNumberCounterElement", GelDigitTab(22, 30, 30, "green"));
    Value findTabO = put("OGNumberCounterElementO", GelDigitTab(22, 30, 30, "red"));
    put("FindColors1", L({"120"}));
    put("FindColors2", L({"60"}));
    put("FindColorsO", L({"0"}));
    auto find = [&](const Value& aTab, const char* aColor) {
        return L({
            Row({F(&GL::Header), 110, 30, aColor, T("strFind"), 0, 0}),
            Placed(Counter(2, aTab, 44, 30), 110, 0, "iCounter"),
            Row({F(&GL::Header), 20, 30, aColor, "/", 154, 0}),
        });
    };
    put("OGFind", find(findTab, "green"));
    put("OGFindO", find(findTabO, "red"));
    put("OWDemo", L({Row({F(&GL::MakeTextButton), 150, 50, "red", Value(), 25, T("strMissed"), 0, 0})}));
    put("OWLevelEditor", L({}));
    put("OWSSaver", L({}));
    put("OWInputParam", L({}));
    put("OWBanner", L({}));
    Value gelScore = put("OWGameScoreElement", GelDigitTab(14, 20, 20, "yellow"));
    put("OWGameScoreElementO", GelDigitTab(14, 20, 20, "red"));
    Value gelLevel = put("OWGameLevelElement", GelDigitTab(14, 20, 20, "yellow"));
    put("OWGameScoreF", Counter(9, gelScore, 126, 20));
    put("OWGameLevelF", Counter(3, gelLevel, 42, 20));
    put("OWGameCompletedLevel", L({Row({F(&GL::Header), 600, 60, "yellow", T("strLevel"), 0, 0}),
                                   Row({F(&GL::Header), 600, 60, "yellow1", T("strComplete"), 0, 66})}));
    put("OWGameNotCompletedLevel", L({Row({F(&GL::Header), 600, 60, "red", T("strTimeIsUp"), 0, 0})}));
    put("OWGoalColors", L({"yellow", "yellow1"}));
    put("OWGamePauseColor", L({"aqua", "aqua1"}));
    put("OWSelectGameGameModeColor", L({"green", "green1"}));
    return set;
}
