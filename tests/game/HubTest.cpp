// The hub: its first use, applying a language (texts, then the layout set's tables and
// values), the sharing of the tables, and the English set's counters.
#include <gtest/gtest.h>

#include <set>

#include "ENGINE/CORE/OSound.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "ENGINE/INTERFACE/OTab.h"
#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "ENGINE/UTILS/SStrings.h"
#include "OCGame.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "runtime/Settings.h"
#include "runtime/headless/RecordingSound.h"

namespace {

using rt::Value;
using Hub = hub_test::HubFixture;

// Gives the address of the list behind a value, to tell one shared list from two with equal
// contents. The pointer owns nothing, so it is good only while some value still holds the list.
const rt::List* Of(const Value& v) { return v.as_list().get(); }

// A second layout set, counted at each evaluation.
struct TestSet {
    // Raised by the builder itself, so it counts real evaluations and not selections of the
    // language.
    int evaluations = 0;
    // Made once and handed out by each evaluation, so the hub's slot can be compared with it by
    // address even after several evaluations.
    Value menu = Value::list({Value::list({"test row"})});
    // With aEverySelection false the hub evaluates the set once and keeps the result; with true it
    // evaluates it at each selection. The builder holds a pointer to this object, so the object
    // must stay in place for as long as a language can select the set.
    void Register(const char* aName, bool aEverySelection = false) {
        UI::RegisterLayoutSet(
            aName,
            [this] {
                ++evaluations;
                // The record covers the different cases of installing a set: OWMenu replaces a
                // table, OWOptionsBig is present but null and so empties its slot, and
                // strConnect2URL is given but must not displace the hub's own address. OWOptions
                // is left out and keeps its table, while strConnect1URL is left out and becomes
                // null.
                return Value::record({{"OWMenu", menu},
                                      {"sLang", "TS"},
                                      {"strConnect2URL", "https://elsewhere.example/"},
                                      {"OWOptionsBig", Value()}});
            },
            aEverySelection);
    }
};

// ReInit takes the language from SConfig, so it has to be set first. The rows of list_language and
// the text files must be in place before this call too.
void Apply(const std::string& aLanguage) {
    SConfig::language = aLanguage;
    UI::ReInit();
}

}  // namespace

TEST_F(Hub, TablesAreOneObjectInTheHubTheSetAndEveryTableThatNestsThem) {
    // English becomes row 0 of the language list and the test set row 1. A row holds the
    // language's code, the id of its text file, its shown name and the name of its layout set.
    English();
    TestSet second;
    second.Register("UI_TS");
    AddTexts("text_ts", "<root><text id=\"strYes\">Ja</text></root>");
    SConfig::list_language.push_back({"ts", "text_ts", "Test", "UI_TS"});
    Apply("en");

    // Tables named inside others are the hub's own objects.
    for (int row = 1; row <= 5; ++row) {
        // Row 0 of OWResults is not one of these, hence the shift by one: row 1 nests
        // OWResultsLevelScore and row 5 nests OWResultsRaiting, each as item 1 of its row.
        const Value* rowTable[] = {&UI::OWResultsLevelScore, &UI::OWResultsTimeBonusScore, &UI::OWResultsBonusScore,
                                   &UI::OWResultsTotalScore, &UI::OWResultsRaiting};
        EXPECT_EQ(Of(UI::OWResults[row][1]), Of(*rowTable[row - 1])) << row;
    }
    // Each page group carries its score table as item 1, the local scores in group 0 and the
    // personal ones in group 1.
    const Value& pages = UI::OWHighScores[3][1][1];  // the tab's page groups
    EXPECT_EQ(Of(pages[0][1]), Of(UI::OWHighScoreLocalM));
    EXPECT_EQ(Of(pages[1][1]), Of(UI::OWHighScorePersonalM));
    EXPECT_EQ(Of(UI::OWInstructionsInfo[0]), Of(UI::OWInstrInfo1));
    EXPECT_EQ(Of(UI::OWInstructionsInfo[2]), Of(UI::OWInstrInfo3));

    // A write through a hub slot shows in every table that nests it.
    UI::OWResultsLevelScore[1].set(5, "1840");
    UI::OWHighScorePersonalM[4].set(5, "ANN");
    // The path goes through the nesting table: row 1, its item 1, which is OWResultsLevelScore,
    // and there item 5 of row 1, the one just written.
    EXPECT_EQ(UI::OWResults[1][1][1][5].as_text(), "1840");
    EXPECT_EQ(pages[1][1][4][5].as_text(), "ANN");

    // These addresses are taken before the switch. The menu's list leaves its hub slot while the
    // second set is applied, so meeting the same address again afterwards shows that the English
    // tables were kept and not rebuilt.
    const rt::List* menu = Of(UI::OWMenu);
    const rt::List* options = Of(UI::OWOptions);
    // A mark such as a screen would write into the table; it must still be there when English
    // comes back.
    UI::OWMenu[0].set(4, "Welcome,   ANN");
    std::string store = UI::strConnect2URL;

    // The second set replaces what it has and leaves the rest.
    Apply("ts");
    EXPECT_EQ(Of(UI::OWMenu), Of(second.menu));
    EXPECT_EQ(Of(UI::OWOptions), options);
    EXPECT_TRUE(UI::OWOptionsBig.is_null());
    EXPECT_EQ(UI::sLang.as_text(), "TS");
    EXPECT_TRUE(UI::strConnect1URL.is_null()) << "a value the set lacks becomes none";
    EXPECT_EQ(UI::strConnect2URL, store) << "the hub's own address";

    // English again: the very same objects, with what the screens wrote.
    Apply("en");
    // One more round trip, so that the second set has been selected twice when its evaluations are
    // counted.
    Apply("ts");
    Apply("en");
    EXPECT_EQ(Of(UI::OWMenu), menu);
    EXPECT_EQ(UI::OWMenu[0][4].as_text(), "Welcome,   ANN");
    EXPECT_EQ(UI::OWResults[1][1][1][5].as_text(), "1840");
    EXPECT_EQ(UI::sLang.as_text(), "EN");
    EXPECT_EQ(second.evaluations, 1) << "a set is evaluated once per run";
}

TEST_F(Hub, ASetIsEvaluatedAtItsFirstSelectionAfterItsTextsAreMerged) {
    AddTexts("text_xx", "<root><text id=\"strNewPlayer\">Nouveau joueur</text><text id=\"strYes\">Oui</text></root>");
    AddTexts("text_en", "<root><text id=\"strYes\">Yes</text></root>");
    SConfig::list_language.push_back({"xx", "text_xx", "Xx", "UI_XX"});
    SConfig::list_language.push_back({"en", "text_en", "English", "UI_EN"});
    // UI_XX is never registered, so this selection only merges its two texts. They are then what
    // English finds for ids that its own file lacks.
    Apply("xx");
    EXPECT_TRUE(UI::OWEnterName.is_null()) << "English is not evaluated before it is chosen";

    // Drops the lines of the first selection, so that the missing id reported below can only come
    // from applying English.
    traces.clear();
    Apply("en");
    // An id that English lacks keeps the text merged before; one that no language has is empty.
    EXPECT_EQ(UI::OWEnterName[0][4].as_text(), "Nouveau joueur");
    // Both files give strYes, and the one merged last wins: "Oui" is replaced by "Yes" before the
    // English tables are built.
    EXPECT_EQ(UI::OWDeletePlayerConfirm[1][6].as_text(), "Yes");
    EXPECT_EQ(UI::OWEnterName[1][4].as_text(), "");
    EXPECT_TRUE(Traced("ERROR -> STRINGS NOT FOUND -> ID -> strEnterName"));

    // The texts of the first evaluation stay, whatever is merged later.
    AddTexts("text_en2", "<root><text id=\"strNewPlayer\">New Player</text></root>");
    // Points the English row at another text file, so choosing the same language again merges new
    // texts.
    SConfig::list_language.back()[1] = "text_en2";
    Apply("en");
    // The two results part here: the string store has the new text, while the table keeps the one
    // it was built with, because English is not evaluated a second time.
    EXPECT_EQ(UI::OWEnterName[0][4].as_text(), "Nouveau joueur");
    EXPECT_EQ(SStrings::getString("strNewPlayer"), "New Player");
}

TEST_F(Hub, ASetMarkedForEverySelectionIsEvaluatedEachTime) {
    // An empty text file merges nothing but counts as loaded, which keeps this test clear of the
    // case of missing texts.
    AddTexts("text_es", "<root/>");
    SConfig::list_language.push_back({"es", "text_es", "Español", "LibraryDefault"});
    TestSet every;
    every.Register("LibraryDefault", true);
    // Registering a set only stores its builder; nothing is evaluated before a language selects
    // it.
    EXPECT_EQ(every.evaluations, 0);
    Apply("es");
    Apply("es");
    EXPECT_EQ(every.evaluations, 2);
    EXPECT_EQ(Of(UI::OWMenu), Of(every.menu));
}

TEST_F(Hub, ReInitKeepsWhatItCannotReplace) {
    AddTexts("text_xx", "<root><text id=\"strYes\">Oui</text></root>");
    // Stands in for tables already installed. As long as the slot holds this same list, ReInit has
    // not replaced it.
    Value sentinel = Value::list({Value::list({"kept"})});

    // No language at all: nothing is read, not even a row 0.
    UI::OWMenu = sentinel;
    Apply("en");
    EXPECT_EQ(Of(UI::OWMenu), Of(sentinel));
    EXPECT_TRUE(Traced("UI.ReInit: no language is configured"));

    // A layout set that is not registered: the texts merge, the tables stay.
    SConfig::list_language.push_back({"xx", "text_xx", "Xx", "UI_XX"});
    // Texts and tables are handled apart: the merge goes through even though no set can be
    // installed afterwards.
    Apply("xx");
    EXPECT_EQ(Of(UI::OWMenu), Of(sentinel));
    EXPECT_EQ(SStrings::getString("strYes"), "Oui");
    EXPECT_TRUE(Traced("UI.ReInit: no layout set \"UI_XX\""));

    // A text file that was not loaded: no merge, the set is installed with the texts there are.
    SConfig::list_language.push_back({"en", "text_none", "English", "UI_EN"});
    // Cleared so that the two messages checked next belong to this selection.
    traces.clear();
    Apply("en");
    EXPECT_TRUE(Traced("ERROR -> XML FILE -> text_none -> NOT FOUND"));
    EXPECT_TRUE(Traced("UI.ReInit: the texts of \"en\" are not loaded"));
    ASSERT_TRUE(UI::OWMenu.is_list());
    EXPECT_NE(Of(UI::OWMenu), Of(sentinel));
    // With no English texts to merge, the set is built from what the store holds, here the "Oui"
    // merged from text_xx.
    EXPECT_EQ(UI::OWDeletePlayerConfirm[1][6].as_text(), "Oui");

    // A language that matches no row takes row 0 and stays as it is.
    traces.clear();
    // Row 0 is the one with UI_XX, so its message shows which row was taken. The same line was
    // traced earlier in this test, hence the clearing first.
    Apply("pt");
    EXPECT_EQ(SConfig::language, "pt");
    EXPECT_TRUE(Traced("UI.ReInit: no layout set \"UI_XX\""));
}

TEST_F(Hub, TheEnglishSetsValuesAndTheSlotsItLeavesEmpty) {
    // The settings come before the first Apply because the English set is evaluated only once, and
    // its addresses are built from them then. Each host has a name of its own, so a mixed-up
    // setting shows in the address.
    rt::settings::set("studio_site_host", "studio.test");
    rt::settings::set("publisher_site_host", "pub.test");
    rt::settings::set("publisher_redirect_host", "go.test");
    rt::settings::set("app_store_host", "apps.test");
    rt::settings::set("series_store_id", "id42");
    rt::settings::set("store_web_host", "store.test");
    rt::settings::set("store_account", "Tarn wick");
    English();
    Apply("en");

    // Kept in a variable because three values use it: it is sURLGame and strConnect1URL as it
    // stands, and the tail of strConnect3URL.
    const std::string game = "https://studio.test/free_online/quorvane2/?g=quorvane2";
    EXPECT_EQ(UI::sTBannerPrefix.as_text(), "top/");
    EXPECT_EQ(UI::sBBannerPrefix.as_text(), "bottom/");
    EXPECT_EQ(UI::sBannerID.as_text(), "quorvane2");
    EXPECT_EQ(UI::sURLSite.as_text(), "https://studio.test/?g=quorvane2");
    EXPECT_EQ(UI::sURLGame.as_text(), game);
    EXPECT_EQ(UI::strConnect1URL.as_text(), game);
    EXPECT_EQ(UI::strConnect3URL.as_text(), "https://pub.test/cgi-bin/tell_a_friend.pl?url=" + game);
    EXPECT_EQ(UI::downloadableURL.as_text(), "https://go.test/4-2-3/https://apps.test/us/app/quorvane/id42?mt=8");
    EXPECT_EQ(UI::sURLRating.as_text(), "https://studio.test/rating/tarnratings.php");
    EXPECT_EQ(UI::sLang.as_text(), "EN");
    // This one is a plain string of the hub and not a value of the set, so it needs no as_text.
    // The blank in "Tarn wick" has to arrive as %20.
    EXPECT_EQ(UI::strConnect2URL, "https://store.test/store/search?q=Tarn%20wick");

    EXPECT_TRUE(UI::OWHighScoresType.is_null()) << "private to the set";
    EXPECT_TRUE(UI::OWInGameMenuParamBig.is_null());
    EXPECT_TRUE(UI::OWOptionsBig.is_null());
    // Pointers let the loop look at the hub's slots themselves.
    for (const Value* t : {&UI::OWIntroParam,
                           &UI::OWEnterName,
                           &UI::OWChoosePlayer,
                           &UI::OWLanguageParam,
                           &UI::OWMenu,
                           &UI::OWMenuReiting,
                           &UI::OWOptions,
                           &UI::OWHighScores,
                           &UI::OWHighScoreLocalM,
                           &UI::OWHighScorePersonalM,
                           &UI::OWHighScoreLocal,
                           &UI::OWHighScorePersonal,
                           &UI::OWResults,
                           &UI::OWResultsScoreT,
                           &UI::OWResultsRaitingS,
                           &UI::OWInGameMenuParam,
                           &UI::OWDeletePlayerConfirm,
                           &UI::OWDeleteScoresConfirm,
                           &UI::OWExitApplicationConfirm,
                           &UI::OWCommingSoon,
                           &UI::OWInstructions,
                           &UI::OWInstructionsText,
                           &UI::OWInstructionsInfo,
                           &UI::OWCloseApp,
                           &UI::OWGameNameColor,
                           &UI::OWPlayersColor,
                           &UI::OWColors,
                           &UI::OWColors1,
                           &UI::OWColors2,
                           &UI::OWColors3,
                           &UI::OWResultsColor,
                           &UI::OWRecordColor})
        EXPECT_TRUE(t->is_list());
    // The volume pickers: off at index 0, "100%" at 10; the full-screen picker has two items.
    EXPECT_EQ(UI::OWOptions[1][9].size(), 11u);
    EXPECT_EQ(UI::OWOptions[1][9][0].as_text(), "Off");
    EXPECT_EQ(UI::OWOptions[1][9][10].as_text(), "100%");
    EXPECT_EQ(UI::OWOptions[3][9].size(), 2u);
    // The high-score type items are reached through the picker's row only.
    EXPECT_EQ(UI::OWHighScores[1][9][1].as_text(), "My Best");

    // The slot registry: 74 tables, all named "OW", none of them the welcome frame's art.
    std::set<std::string> names;
    // rfind with position 0 tests only the start of the name. The set drops duplicates, so 74
    // names beside 74 slots means that no name is registered twice.
    for (const auto& [name, slot] : UI::TableSlots()) {
        names.insert(name);
        EXPECT_EQ(std::string(name).rfind("OW", 0), 0u) << name;
    }
    EXPECT_EQ(UI::TableSlots().size(), 74u);
    EXPECT_EQ(names.size(), 74u);
    // Its name starts with "OW" as well, so the prefix check above would let it through; it is an
    // art class and not a table.
    EXPECT_EQ(names.count("OWBorderM"), 0u);
}

TEST_F(Hub, TheFirstUseRegistersTheSoundsThenMakesTheGameDataAndTheClient) {
    // Both settings have to be there before Init, which makes the client and gives it the address
    // and the code.
    rt::settings::set("score_server_host", "scores.test");
    rt::settings::set("score_secret", "abcdefghijklmnopqr");
    UI::Init();
    ASSERT_TRUE(UI::iGAME);
    EXPECT_EQ(UI::iGAME->iModes, 2);
    EXPECT_EQ(UI::iGAME->iSTableSize, 5);
    // The hub holds the client under a more general type, so its own fields are reached through a
    // cast, which gives null if another kind of client was made.
    auto client = std::dynamic_pointer_cast<OMultiplayerGlobal>(UI::iMP);
    ASSERT_TRUE(client);
    // The setting names the host alone; scheme, port 8080 and path are added to it. sGamesUrl is
    // the same address without the path.
    EXPECT_EQ(client->iServerUrl, "http://scores.test:8080/game-server/global");
    EXPECT_EQ(UI::sGamesUrl, "http://scores.test:8080");
    EXPECT_EQ(client->iGameId, 3025);
    EXPECT_EQ(client->iSecureCode, "abcdefghijklmnopqr");
    EXPECT_EQ(client->iPlatform, 0);
    EXPECT_FALSE(client->iTest);
    EXPECT_EQ(client->State(), 0);

    // The effects by index, in their order.
    OSound::PlaySoundInd(1);
    // Indexes 1 and 6 are probed, so a sound left out or added between them would shift the second
    // path.
    OSound::PlaySoundInd(6);
    ASSERT_EQ(hb->sound().plays().size(), 2u);
    EXPECT_EQ(hb->sound().plays()[0].path, "RES/SOUND/coin_1.wav");
    EXPECT_EQ(hb->sound().plays()[1].path, "RES/SOUND/victory.wav");

    // Later uses change nothing; choosing English registers the same seven again.
    auto game = UI::iGAME;
    // The pointer taken before this call must still be the hub's game data afterwards. A second
    // object would lose the players and modes kept in the first.
    UI::Init();
    English();
    Apply("en");
    EXPECT_EQ(UI::iGAME, game);
    OSound::PlaySoundInd(1);
    EXPECT_EQ(hb->sound().plays().back().path, "RES/SOUND/coin_1.wav");
    // The code may go to the client but into no trace line, so each line gathered up to here is
    // searched for it.
    for (const std::string& l : traces) EXPECT_EQ(l.find("abcdefghijklmnopqr"), std::string::npos) << l;

    // The game type switches the current player's mode.
    UI::iGAME->prPlayerName("ANN");
    UI::GameType(UI::STRATEGY);
    EXPECT_EQ(UI::GameType(), 1);
    EXPECT_EQ(UI::iGAME->prMode(), 1);
}

// Host settings that are no host never reach an address: the built-in hosts stand in.
TEST_F(Hub, HostSettingsThatAreNoHostGiveTheBuiltInHosts) {
    // Each refused value breaks the form of a host in its own way: a line break, a port where none
    // is taken, a path with a query, and a blank. A port is refused for the room server but
    // accepted for the studio site's web link.
    rt::settings::set("score_server_host", "scores.test\r\nX-Injected: 1");
    rt::settings::set("room_server_host", "rooms.test:9000");
    rt::settings::set("store_web_host", "store.test/evil?");
    rt::settings::set("studio_site_host", "studio.test:8443");  // web links may name a port
    rt::settings::set("publisher_site_host", "pub test");
    UI::Init();
    English();
    Apply("en");
    // The whole value is dropped, not trimmed to its good part: "scores.test" does not appear in
    // the address, and localhost takes its place.
    EXPECT_EQ(UI::sServerUrl, "http://localhost:8080/game-server/global");
    EXPECT_EQ(UI::sServer, "localhost");
    EXPECT_EQ(UI::strConnect2URL.rfind("https://play.google.com/store/search?q=", 0), 0u) << UI::strConnect2URL;
    EXPECT_EQ(UI::sURLSite.as_text(), "https://studio.test:8443/?g=quorvane2");
    EXPECT_EQ(UI::strConnect3URL.as_text().rfind("https://www.brenmoor.example/", 0), 0u);
    // The message names the setting but not its value, which the last loop confirms by searching
    // the lines for a piece of the refused text. The accepted studio host must cause no message.
    for (const char* name : {"score_server_host", "room_server_host", "store_web_host", "publisher_site_host"})
        EXPECT_TRUE(Traced(std::string("[Settings] ") + name + " is no host name")) << name;
    EXPECT_FALSE(Traced("studio_site_host"));
    for (const std::string& l : traces) EXPECT_EQ(l.find("Injected"), std::string::npos) << l;
}

TEST_F(Hub, TheSecureCodeIsEmptyUnlessTheSettingGivesIt) {
    UI::Init();
    EXPECT_EQ(UI::sGameSecureCode, "");
    // The result of the cast is used at once, so this line relies on Init having made an
    // OMultiplayerGlobal.
    EXPECT_EQ(std::dynamic_pointer_cast<OMultiplayerGlobal>(UI::iMP)->iSecureCode, "");
}

TEST_F(Hub, ApplyingALanguageGivesItToTheCurrentPlayer) {
    English();
    AddTexts("text_ts", "<root/>");
    // A second language with the English layout set: what differs between the two selections is
    // the language given to the player.
    SConfig::list_language.push_back({"ts", "text_ts", "Test", "UI_EN"});
    Apply("en");
    // No player is current yet, so there is nobody to give the language to; the selection goes on
    // and leaves this trace.
    EXPECT_TRUE(Traced("User Not Found"));
    EXPECT_TRUE(Traced("Apply Language -> en"));
    // The test never calls Init, so the game data used here was made by the first Apply.
    UI::iGAME->prPlayerName("ANN");
    traces.clear();
    Apply("ts");
    EXPECT_FALSE(Traced("User Not Found"));
    EXPECT_EQ(UI::iGAME->prLang(), "ts");
}

TEST_F(Hub, AfterARescaleTheIntroHitAreaCoversTheDesignAreaAtThatScale) {
    // The sizes below rest on this scale: 960 and 720 divided by 1.2 give a design area of 800 x
    // 600. Asserted, because with another scale they would mean nothing.
    ASSERT_DOUBLE_EQ(OGlobal::Scale, 1.2);  // the landscape stage of 1280 x 720
    English();
    Apply("en");
    const Value& hit = UI::OWIntroParam[0];
    // A descriptor row holds its maker function as item 0 and is passed whole as that function's
    // argument, so the maker reads its parameters from the row it stands in.
    rt::NodePtr area = hit[0](hit).as_node();
    ASSERT_TRUE(area);
    rt::Rect b = area->bounds(area.get());
    EXPECT_DOUBLE_EQ(b.width, 960);
    EXPECT_DOUBLE_EQ(b.height, 720);
}

TEST_F(Hub, TheSetsCountersAreNewAtEachBuildAndClampToTheirDigits) {
    English();
    Apply("en");
    const Value& players = UI::OWMenu[5][1];  // the players counter's descriptor
    // The same descriptor is called twice. The two counters must not share digit objects, or a
    // value set in one would show in the other.
    auto a = players[0](players).as<OCounter>();
    auto b = players[0](players).as<OCounter>();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->iDigits->size(), 6u);
    EXPECT_NE((*a->iDigits)[0], (*b->iDigits)[0]);
    // Seven digits do not fit into six places, so the value becomes the largest that does, 999999,
    // and not the last six digits.
    a->prValue(1234567);
    EXPECT_EQ(a->prValue(), 999999);
    // One fifteen-step record serves every digit of it.
    EXPECT_EQ((*a->iDigits)[0]->iVAnimator.as_record(), (*a->iDigits)[5]->iVAnimator.as_record());
    EXPECT_EQ((*a->iDigits)[0]->iVAnimator["iPIter"].as_int(), 15);

    // The countdown shows 9 although it is given 9000.
    const Value& count = UI::OWCloseApp[3][1];  // after the paper, the text and the frame
    auto c = count[0](count).as<OCounter>();
    ASSERT_EQ(c->iDigits->size(), 1u);
    // With a single digit the limit is 9, so 9000 is cut to 9 and the digit's own value becomes 9
    // + 1 = 10.
    c->prValue(9000);
    EXPECT_EQ(c->prValue(), 9);
    EXPECT_EQ((*c->iDigits)[0]->prValue(), 10) << "child d + 1 shows the digit d";
    EXPECT_EQ((*c->iDigits)[0]->iVAnimator["iPIter"].as_int(), 4);
    // The counters were made by hand and never added to the stage, so the test releases them
    // itself.
    a->Free();
    b->Free();
    c->Free();
}

TEST_F(Hub, TheNameInputTakesElevenCharactersOfTheNameAlphabet) {
    English();
    Apply("en");
    const Value& row = UI::OWEnterName[3];
    auto input = row[0](row).as<OInput>();
    ASSERT_TRUE(input && input->iText);
    EXPECT_EQ(input->prText(), "tarn");
    // The field goes on the stage and gets the focus before anything is typed, since type_text
    // names no target of its own. The preset text is cleared first so that it takes up none of the
    // eleven places.
    hb->stage().add_child(input);
    input->prText("");
    hb->runtime().set_focus(input->iText.get());
    // The string has 13 characters: nine letters, the underscore and the 0 fill the eleven places,
    // and the 1 and the x are dropped while the text before them stays.
    hb->type_text("ANNABELLE_01x");  // a twelfth and a thirteenth are refused
    EXPECT_EQ(input->prText(), "ANNABELLE_0");
    input->Free();
}
