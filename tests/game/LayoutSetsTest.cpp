// The German, French, Russian and default layout sets: when each is evaluated and with
// which texts, what a second selection installs, their links (the default set's for an
// area code), the slots they leave empty, and where their tables differ from English.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "Preloader.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "game/ShellFixture.h"
#include "runtime/Settings.h"

namespace {

using rt::Value;

// The address serves only as an identity: equal pointers mean two slots share one list, where
// comparing contents would pass for a copy too. It owns nothing, so tests keep it for comparing
// and do not read through it.
const rt::List* Of(const Value& v) { return v.as_list().get(); }

// Shared ground for the tests below: each fills SConfig::list_language, applies languages in a
// chosen order and reads the UI slots that result.
struct Sets : hub_test::HubFixture {
    Sets() {
        rt::settings::set("studio_site_host", "studio.test");
        rt::settings::set("publisher_site_host", "pub.test");
        rt::settings::set("publisher_redirect_host", "go.test");
        rt::settings::set("app_store_host", "apps.test");
        rt::settings::set("series_store_id", "id42");
    }
    // The shipped rows of the languages with their package texts.
    static void Languages(std::initializer_list<const char*> aIds) {
        // Rows are appended, not replaced, so calls add up with rows pushed by PackageWithout. An
        // id outside the four named ones, such as "uk" or "es", gets the default set: {"uk",
        // "text_uk", "uk", "LibraryDefault"}.
        for (const char* id : aIds) {
            AddPackageTexts(id);
            std::string set = std::string(id) == "en"   ? "UI_EN"
                              : std::string(id) == "de" ? "UI_DE"
                              : std::string(id) == "fr" ? "UI_FR"
                              : std::string(id) == "ru" ? "UI_RU"
                                                        : "LibraryDefault";
            SConfig::list_language.push_back({id, "text_" + std::string(id), id, set});
        }
    }
    // ReInit takes no argument, so the language has to be stored before the call.
    static void Apply(const std::string& aLanguage) {
        SConfig::language = aLanguage;
        UI::ReInit();
    }
    // Finds the row whose member name is aMember and returns its text. Rows differ in length, so
    // the name is counted from the end (third from last), while the text sits at index 6 from the
    // front.
    static std::string Caption(const Value& aTable, const char* aMember) {
        for (size_t i = 0; i < aTable.size(); ++i)
            if (aTable[i][aTable[i].size() - 3].as_text() == aMember) return aTable[i][6].as_text();
        // A visible marker rather than an empty text, so a missing row cannot pass for a button
        // with an empty caption.
        return "<none>";
    }
};

// A language's package texts without one id, as a text file that lacks it.
void PackageWithout(const std::string& aLang, const char* aId, const std::string& aSet) {
    // gtest's ASSERT macros need a function returning void. One that fails leaves only this
    // helper, before the row is pushed, and the calling test runs on.
    pugi::xml_document doc;
    std::string path = qvtest::SourceDir() + "/package_files/localized/" + aLang + "/text.xml";
    // pugixml drops text made only of whitespace by default; the extra flag keeps it, so the saved
    // copy differs from the package in the removed id alone.
    ASSERT_TRUE(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    auto root = doc.child("root");
    // remove_child returns false for a node that was not found, so a package that never had the id
    // fails here instead of making the test pass for nothing.
    ASSERT_TRUE(root.remove_child(root.find_child_by_attribute("text", "id", aId)));
    std::ostringstream out;
    doc.save(out);
    hub_test::HubFixture::AddTexts("text_" + aLang, out.str());
    // The language's row is added here, so callers leave that language out of their Languages
    // call.
    SConfig::list_language.push_back({aLang, "text_" + aLang, aLang, aSet});
}

struct GermanCase {
    const char* what;
    // Whether English is applied, and so fills the string table, before German is selected for the
    // first time.
    bool englishFirst;
    const char* newPlayer;  // the German name dialog's title, for the whole run
};
// gtest finds this by argument type and prints the case's name on failure instead of the raw bytes
// of the struct.
void PrintTo(const GermanCase& c, std::ostream* o) { *o << c.what; }
struct German : Sets, ::testing::WithParamInterface<GermanCase> {};

// Selecting German merges its texts over whatever the table holds, and the set reads them once.
// With English first, "New Player" is still in the table and stays in the German dialog; with
// German first the slot is empty and remains so.
TEST_P(German, AnIdItLacksKeepsWhatTheStringTableHeldAtItsFirstSelection) {
    const GermanCase& c = GetParam();
    PackageWithout("de", "strNewPlayer", "UI_DE");
    Languages({"en"});
    if (c.englishFirst) Apply("en");
    Apply("de");
    EXPECT_EQ(UI::OWEnterName[0][4].as_text(), c.newPlayer);
    EXPECT_EQ(UI::OWEnterName[1][4].as_text(), "Wie heißt du?") << "German where German has it";
    // English now puts "New Player" into the table. The German set must not pick it up below,
    // which is what tells a set evaluated once from one evaluated at each selection.
    Apply("en");
    EXPECT_EQ(UI::OWEnterName[0][4].as_text(), "New Player");
    Apply("de");
    EXPECT_EQ(UI::OWEnterName[0][4].as_text(), c.newPlayer);
}

INSTANTIATE_TEST_SUITE_P(Cases, German,
                         ::testing::Values(GermanCase{"german_first_empty", false, ""},
                                           GermanCase{"english_first_english_text", true, "New Player"}));

// German is evaluated once and then reinstalled, so both the list addresses and the values written
// into them must survive a change to English and back.
TEST_F(Sets, GermanAgainInstallsTheSameObjectsWithWhatScreensWrote) {
    Languages({"de", "en"});
    Apply("de");
    const rt::List* menu = Of(UI::OWMenu);
    const rt::List* results = Of(UI::OWResultsLevelScore);
    // These two writes stand in for what screens do at run time; the checks after the second
    // German selection look for them.
    UI::OWMenu[0].set(4, "Willkommen,   ANN");
    UI::OWResultsLevelScore[1].set(5, "1840");
    EXPECT_TRUE(UI::OWHighScoresType.is_null()) << "private to the German set";
    EXPECT_TRUE(UI::OWInGameMenuParamBig.is_null());
    EXPECT_TRUE(UI::OWOptionsBig.is_null());

    Apply("en");
    EXPECT_NE(Of(UI::OWMenu), menu);
    Apply("de");
    EXPECT_EQ(Of(UI::OWMenu), menu);
    EXPECT_EQ(Of(UI::OWResultsLevelScore), results);
    EXPECT_EQ(UI::OWMenu[0][4].as_text(), "Willkommen,   ANN");
    // Read through OWResults although written through OWResultsLevelScore: the outer table holds
    // the same list, not a copy, and still does after the reinstall.
    EXPECT_EQ(UI::OWResults[1][1][1][5].as_text(), "1840");
}

// The order of the rows matters. Ukrainian follows Russian, so links 1 and 3 have to come back
// after being null, and French appears twice to show that a later selection gives the same links
// as the first.
TEST_F(Sets, EachLanguageSetsLinksAndCodes) {
    const std::string studio = "https://studio.test", tell = "https://pub.test/cgi-bin/tell_a_friend.pl?url=";
    struct Case {
        const char* lang;
        const char *code, *prefix, *site, *game, *download;
        bool links;
    } cases[] = {
        {"en", "EN", "", "/?g=quorvane2", "/free_online/quorvane2/?g=quorvane2",
         "https://go.test/4-2-3/https://apps.test/us/app/quorvane/id42?mt=8", true},
        {"de", "DE", "de/", "/de/?g=quorvane2_de", "/de/free_online/quorvane2/?g=quorvane2_de",
         "https://go.test/4-2-3/https://apps.test/de/app/quorvane/id42?mt=8", true},
        {"fr", "FR", "fr/", "/fr/?g=quorvane2_fr", "/fr/free_online/quorvane2/?g=quorvane2_fr",
         "https://apps.test/fr/app/quorvane/id42?mt=8", true},
        {"ru", "RU", "ru/", "/ru/?g=quorvane2_ru", "/ru/free_online/quorvane2/?g=quorvane2_ru",
         "https://go.test/4-2-3/https://apps.test/ru/app/quorvane/id42?mt=8", false},
        {"uk", "EN", "ru/", "/?g=quorvane2", "/free_online/quorvane2/?g=quorvane2",
         "https://go.test/4-2-3/https://apps.test/us/app/quorvane/id42?mt=8", true},
        {"fr", "FR", "fr/", "/fr/?g=quorvane2_fr", "/fr/free_online/quorvane2/?g=quorvane2_fr",
         "https://apps.test/fr/app/quorvane/id42?mt=8", true},
    };
    Languages({"en", "de", "fr", "ru", "uk"});
    UI::Init();
    // Taken after Init and before any language is applied, so the loop can show that no set
    // touches link 2.
    const std::string store = UI::strConnect2URL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Apply(c.lang);
        EXPECT_EQ(UI::sLang.as_text(), c.code);
        // English has an empty prefix and gives "top/", German gives "de/top/". Ukrainian has the
        // code "EN" but the prefix "ru/", so the two values are checked apart.
        EXPECT_EQ(UI::sTBannerPrefix.as_text(), std::string(c.prefix) + "top/");
        EXPECT_EQ(UI::sBBannerPrefix.as_text(), std::string(c.prefix) + "bottom/");
        EXPECT_EQ(UI::sURLSite.as_text(), studio + c.site);
        EXPECT_EQ(UI::sURLGame.as_text(), studio + c.game);
        // The French link goes straight to the store host; the other languages pass through the
        // redirect host first.
        EXPECT_EQ(UI::downloadableURL.as_text(), c.download);
        EXPECT_EQ(UI::sURLRating.as_text(), studio + "/rating/tarnratings.php");
        if (c.links) {
            EXPECT_EQ(UI::strConnect1URL.as_text(), studio + c.game);
            EXPECT_EQ(UI::strConnect3URL.as_text(), tell + studio + c.game);
        } else {
            // French was applied just before, so null here means the Russian set clears the slot
            // rather than leaving the earlier link in it.
            EXPECT_TRUE(UI::strConnect1URL.is_null()) << "the Russian set has no link 1";
            EXPECT_TRUE(UI::strConnect3URL.is_null()) << "nor link 3";
        }
        EXPECT_EQ(UI::strConnect2URL, store) << "link 2 is the hub's own in every language";
    }
}

struct AreaCase {
    const char* what;
    const char* lang;
    std::string area;
    // Game and site are the parts after the studio host; code is the expected UI::sLang.
    std::string game, site, code;
};
void PrintTo(const AreaCase& c, std::ostream* o) { *o << c.what; }
struct Area : Sets, ::testing::WithParamInterface<AreaCase> {};

TEST_P(Area, TheDefaultSetsLinks) {
    const AreaCase& c = GetParam();
    const std::string studio = "https://studio.test";
    Languages({"en", "uk", "es"});
    // The area has to be in place before the language is applied, because the links are built from
    // it during that call.
    SConfig::AREA = c.area;
    Apply(c.lang);
    EXPECT_EQ(UI::strConnect1URL.as_text(), studio + c.game);
    EXPECT_EQ(UI::sURLGame.as_text(), studio + c.game);
    EXPECT_EQ(UI::sURLSite.as_text(), studio + c.site);
    EXPECT_EQ(UI::strConnect3URL.as_text(), "https://pub.test/cgi-bin/tell_a_friend.pl?url=" + studio + c.game);
    EXPECT_EQ(UI::sLang.as_text(), c.code);
    // English ignores the area, so the banner prefix and the store country are checked for
    // default-set languages alone.
    if (std::string(c.lang) != "en") {
        EXPECT_EQ(UI::sTBannerPrefix.as_text(), "ru/top/");
        // The country is the first path segment of the game link: "/pl/free_online/..." has its
        // second slash at 3, so substr(1, 2) gives "pl". An escaped area holds no slash of its
        // own, so the cut is right there too. Without an area that segment would be "free_online",
        // hence the fixed "us".
        std::string country = c.area.empty() ? "us" : c.game.substr(1, c.game.find('/', 1) - 1);
        EXPECT_EQ(UI::downloadableURL.as_text(),
                  "https://go.test/4-2-3/https://apps.test/" + country + "/app/quorvane/id42?mt=8");
    }
}

// In links the area is lower-cased and escaped, while the code is upper-cased and left unescaped:
// "x/y?z=1&w" becomes "x%2Fy%3Fz%3D1%26w" in the path but "X/Y?Z=1&W" as code. Dots are escaped as
// well, since a bare ".." segment means the parent directory in a URL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Area,
    ::testing::Values(
        AreaCase{"pl", "uk", "pl", "/pl/free_online/quorvane2/?g=Quorvane2_pl", "/pl/?g=Quorvane2_pl", "PL"},
        AreaCase{"upper_case_PL", "es", "PL", "/pl/free_online/quorvane2/?g=Quorvane2_pl", "/pl/?g=Quorvane2_pl", "PL"},
        AreaCase{"none", "uk", "", "/free_online/quorvane2/?g=quorvane2", "/?g=quorvane2", "EN"},
        AreaCase{"slash_question_ampersand", "uk", "x/y?z=1&w",
                 "/x%2Fy%3Fz%3D1%26w/free_online/quorvane2/?g=Quorvane2_x%2Fy%3Fz%3D1%26w",
                 "/x%2Fy%3Fz%3D1%26w/?g=Quorvane2_x%2Fy%3Fz%3D1%26w", "X/Y?Z=1&W"},
        AreaCase{"dots", "uk", "..", "/%2E%2E/free_online/quorvane2/?g=Quorvane2_%2E%2E", "/%2E%2E/?g=Quorvane2_%2E%2E",
                 ".."},
        AreaCase{"long", "es", "Nordrhein", "/nordrhein/free_online/quorvane2/?g=Quorvane2_nordrhein",
                 "/nordrhein/?g=Quorvane2_nordrhein", "NORDRHEIN"},
        AreaCase{"english_active", "en", "pl", "/free_online/quorvane2/?g=quorvane2", "/?g=quorvane2", "EN"}));

// The area is taken only from a web address whose first path segment has exactly two letters. A
// file address, the three letters of "deu" and an address without a path all leave it empty.
TEST_F(Sets, WithoutAnAreaTheDefaultSetTakesTwoLettersFromThePreloadersAddress) {
    Languages({"uk"});
    struct Case {
        const char* path;
        const char* area;
    } cases[] = {{"file:///sd/pl/game.swf", ""},
                 {"https://games.example/deu/x.swf", ""},
                 {"https://games.example", ""},
                 {"https://games.example/pl/x.swf", "pl"}};
    // The row that yields an area comes last: the ones before it expect an empty area, and the
    // check after the loop reads the code left by this final selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Preloader::sPath = c.path;
        Apply("uk");
        EXPECT_EQ(SConfig::AREA, c.area);
    }
    EXPECT_EQ(UI::sLang.as_text(), "PL");
    // The path is static and would otherwise carry over into later tests.
    Preloader::sPath.clear();
}

// Unlike German, the default set reads the string table afresh each time, so an id missing from
// the language shows whatever was merged most recently: empty at first, "Nur hier" after the "xx"
// language.
TEST_F(Sets, TheDefaultSetIsBuiltAnewAtEachSelectionWithTheTextsOfThatMoment) {
    PackageWithout("uk", "strCommingSoonI", "LibraryDefault");
    Languages({"es"});
    AddTexts("text_xx", "<root><text id=\"strCommingSoonI\">Nur hier</text></root>");
    SConfig::list_language.push_back({"xx", "text_xx", "Xx", "UI_XX"});
    Apply("uk");
    const rt::List* menu = Of(UI::OWMenu);
    // Held as a Value, not a bare pointer, so the record stays alive for the comparison after
    // Spanish has replaced the arrays around it.
    const Value timer = UI::OWHighScores[3][1][4];  // the score tab's fifteen-step record
    UI::OWMenu[0].set(4, "Вітаємо,   ANN");
    EXPECT_EQ(Caption(UI::OWMenu, "iOptions"), "Опції");
    EXPECT_EQ(UI::OWCommingSoon[3][4].as_text(), "") << "no language had it";
    EXPECT_EQ(UI::OWHighScoresType[1].as_text(), "Особисті") << "public in the default set";
    // The score tab refers to the public list itself, so both names must give one address.
    EXPECT_EQ(Of(UI::OWHighScoresType), Of(UI::OWHighScores[1][9]));
    EXPECT_TRUE(UI::OWInGameMenuParamBig.is_null());
    EXPECT_TRUE(UI::OWOptionsBig.is_null());

    Apply("es");
    EXPECT_NE(Of(UI::OWMenu), menu) << "new arrays";
    EXPECT_EQ(Caption(UI::OWMenu, "iOptions"), "Opciones");
    EXPECT_EQ(UI::OWCommingSoon[3][4].as_text(), "Estamos trabajando en ello");
    EXPECT_EQ(UI::OWHighScores[3][1][4].as_record(), timer.as_record()) << "that record is kept";

    // Ukrainian again: its own texts, the id it lacks as the language merged last left it,
    // and none of the screens' writes.
    Apply("xx");
    // "xx" was applied in between because Spanish has this id; going straight back to Ukrainian
    // would leave the Spanish text in the table.
    Apply("uk");
    EXPECT_EQ(Caption(UI::OWMenu, "iOptions"), "Опції");
    EXPECT_EQ(UI::OWCommingSoon[3][4].as_text(), "Nur hier");
    // The greeting written above is gone and the table's own welcome text is back, as the row was
    // built anew.
    EXPECT_EQ(UI::OWMenu[0][4].as_text(), SStrings::getString("strWelcome"));
}

// Expected texts are looked up after each Apply, because getString answers from the table of the
// language just selected.
TEST_F(Sets, WhereTheTablesDifferFromEnglish) {
    Languages({"en", "de", "fr", "ru", "uk"});
    struct Case {
        const char* lang;
        const char* pauseLine;  // the pause banner's second line
        bool oneColour;         // the connecting line
        double connectionSize;
        bool share;  // the menu's extra button
    } cases[] = {
        {"en", "strPrToCont", false, 50, false}, {"de", "strPrToCont", true, 50, false},
        {"fr", "strContinue", true, 50, false},  {"ru", "strPrToCont", true, 48, false},
        {"uk", "strPrToCont", true, 48, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Apply(c.lang);
        EXPECT_EQ(UI::OWGamePause[1][4].as_text(), SStrings::getString(c.pauseLine));
        // French changes the pause banner alone; the level-complete and time-up banners use the
        // same id in every language listed.
        EXPECT_EQ(UI::OWGameCL[1][2][4].as_text(), SStrings::getString("strPrToCont")) << "level complete";
        EXPECT_EQ(UI::OWGameNCL[1][1][4].as_text(), SStrings::getString("strPrToCont")) << "time is up";
        const Value& colours = UI::OWGameConnection[3];
        if (c.oneColour) {
            // Fatal, so that an empty list stops the test before element 0 is read.
            ASSERT_EQ(colours.size(), 1u);
            EXPECT_EQ(colours[0].as_int(), 0x867051);
        } else {
            // English uses the shared colour list itself, so addresses are compared rather than
            // colours.
            EXPECT_EQ(Of(colours), Of(UI::cColorsSite));
        }
        EXPECT_EQ(UI::OWGameConnection[2].as_real(), c.connectionSize);
        // The extra button sits after the more-games button and before the image buttons.
        std::vector<std::string> members;
        // The name is third from the end here too, as in Caption, because rows vary in length.
        for (size_t i = 0; i < UI::OWMenu.size(); ++i)
            members.push_back(UI::OWMenu[i][UI::OWMenu[i].size() - 3].as_text());
        auto more = std::find(members.begin(), members.end(), "iMoreGames");
        // Must stop the test when the button is missing, since the next line reads the element
        // after it.
        ASSERT_NE(more, members.end());
        EXPECT_EQ(*(more + 1), c.share ? "iShare" : "iRateBtn");
        EXPECT_EQ(UI::OWMenu.size(), c.share ? 17u : 16u);
    }
    // The default set's button: 100 wide, size 17, the text of "str@", colours 5 and 2.
    const Value& share = UI::OWMenu[12];
    EXPECT_EQ(share[1].as_real(), 100);
    EXPECT_EQ(share[3].as_int(), UI::cMainColors[5].as_int());
    EXPECT_EQ(share[4].as_int(), UI::cMainColors[2].as_int());
    EXPECT_EQ(share[5].as_real(), 17);
    EXPECT_EQ(share[6].as_text(), "@");
    EXPECT_TRUE(share[share.size() - 1].as_bool());
}

}  // namespace

namespace {

// These tests drive the started program through routes and clicks, where the ones above read the
// tables alone.
struct Program : shell_test::Started {};

TEST_F(Program, TheDefaultSetsExtraButtonOpensTheComingSoonAlert) {
    SConfig::language = "es";
    // The set is installed before the menu is routed to, so that the window is built from the
    // table with the extra button.
    UI::ReInit();
    Clear();
    Route(UI::miMenu);
    ASSERT_TRUE(Settle());
    auto* menu = Current<OWMenu>();
    // The button exists only under the default set, so the pointer is checked before use.
    ASSERT_TRUE(menu && menu->iShare);
    EXPECT_TRUE(menu->iShare->prVisible());
    // Bounds are asked for relative to the stage, the space in which the click is given; its
    // centre is then pressed.
    rt::Rect b = menu->iShare->bounds(&hb->stage());
    hb->click(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(app->prMenuItem(), UI::miCommingSoon);
    // The alert opens over the menu: the menu stays on screen but no longer takes part.
    EXPECT_FALSE(menu->prActive());
    EXPECT_TRUE(menu->prVisible());
}

// The test never sets SConfig::language or calls ReInit itself; choosing a name and pressing the
// change button has to do both. Each pass starts from the language the previous one installed.
TEST_F(Program, TheLanguageWindowInstallsTheChosenSetAndTheMenuOpensInIt) {
    for (auto [name, code, options] : {std::tuple{"Deutsch", "DE", "Optionen"}, std::tuple{"Español", "EN", "Opciones"},
                                       std::tuple{"Русский", "RU", "Опции"}}) {
        SCOPED_TRACE(name);
        Clear();
        Route(UI::miLanguage);
        ASSERT_TRUE(Settle());
        auto* w = Current<OWLanguage>();
        ASSERT_TRUE(w && w->iListBox && w->btnChange);
        w->iListBox->SetCurrentElement(name);
        // Selecting an element is followed by the window's own handler with the list as its
        // source, which is how the window learns of the choice before the button is clicked.
        w->OnPress(nullptr, w->iListBox);
        hb->frames(1);
        rt::Rect b = w->btnChange->bounds(&hb->stage());
        hb->click(b.x + b.width / 2, b.y + b.height / 2);
        // The wait is bounded, so a menu that never appears fails the test instead of hanging it.
        ASSERT_TRUE(RunUntil([this] { return Current<OWMenu>() && Current<OWMenu>()->prVisible(); }, 600));
        EXPECT_EQ(UI::sLang.as_text(), code);
        EXPECT_EQ(Sets::Caption(UI::OWMenu, "iOptions"), options);
        // "EN" can stand for the default set here because English itself is not among the three
        // names; Spanish without an area reports that code.
        EXPECT_EQ(static_cast<bool>(Current<OWMenu>()->iShare), std::string(code) == "EN") << "the default set's";
    }
}

}  // namespace
