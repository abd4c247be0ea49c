/*
 * Builds the hub's run-time state and switches it between languages. Init fills the addresses from
 * the settings before it creates the game data and the online client, which depend on them or on
 * each other. ReInit picks a language row, merges its texts, obtains the named layout set from a
 * private registry and writes the set's members through two lists of name and address pairs. Reset
 * walks the same two lists to clear what was installed, so a member left out of them is neither
 * installed nor cleared.
 */
#include "UI.h"

#include <map>

#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "OCGame.h"
#include "quorvane2_internal.h"
#include "runtime/Browser.h"
#include "runtime/Library.h"
#include "runtime/Members.h"
#include "runtime/Reset.h"
#include "runtime/Settings.h"
#include "runtime/Trace.h"

namespace {

// Ties UI::Reset to the runtime's reset, from static initialisation on.
const rt::OnReset kReset([] { UI::Reset(); });

// One registry entry: how to evaluate a layout set and, for a set evaluated once, the result that
// is kept. A null members value means that no result is held yet.
struct SetEntry {
    UI::LayoutSet evaluate;
    bool everySelection = false;
    rt::Value members;  // the evaluation, once made (sets evaluated once)
};

// The sets that are part of the program, by the class names of the configuration.
std::map<std::string, SetEntry> BuiltInSets() {
    std::map<std::string, SetEntry> sets;
    // Entries are keyed by name, so of two sets with the same name the later one stays.
    for (auto& set : quorvane2_internal::StartAccess::layoutSets())
        sets[set.name] = SetEntry{std::move(set.evaluate), set.everySelection, {}};
    return sets;
}

// The registry is built on first use, so a set can be registered during the static initialisation
// of another source file without depending on the order in which files are initialised.
std::map<std::string, SetEntry>& Sets() {
    static std::map<std::string, SetEntry> sets = BuiltInSets();
    return sets;
}

rt::Value Evaluated(SetEntry& aSet) {
    // Such a set never stores its result, so each selection sees the texts and scale of that
    // moment.
    if (aSet.everySelection) return aSet.evaluate();
    // A set that evaluates to null is not remembered and runs again at its next selection.
    if (aSet.members.is_null()) aSet.members = aSet.evaluate();
    return aSet.members;
}

// The player the online client speaks for: the current one of the game data.
OMultiplayerGlobal::Player CurrentPlayer() {
    // Reads the hub at each call, so a change of player is seen without making a new client. With
    // no game data, as after Reset, the answer is an empty player.
    if (!UI::iGAME) return {};
    return {UI::iGAME->prPlayerName(), UI::iGAME->prUniqueCode()};
}

}  // namespace

const rt::Value UI::cColors = [] {
    rt::Value list = rt::Value::list();
    for (int i = 0; i < 92; ++i) list.push(0x867051);
    return list;
}();

// Runs during static initialisation for the art members of the class, so it may only record the
// two names; the package need not be available yet.
rt::Value UI::Asset(const char* aLibrary, const char* aSymbol) {
    return rt::Value(std::make_shared<rt::SymbolClass>(aLibrary, aSymbol));
}

// The pointers refer to static members and stay valid after the list itself is gone.
std::vector<const OEmbedSound*> UI::SoundList() {
    return {&OSBubbleBang01, &OSBubbleBang02, &OSBubbleBang03, &OSBubbleBang04,
            &OSBubbleBang05, &OSBubbleBang06, &OSBubbleBang07};
}

void UI::Init() {
    if (iInitialized) return;
    // Raised before the work starts, so a nested call made while the objects below are being
    // created returns at once instead of starting over.
    iInitialized = true;
    quorvane2_internal::StartAccess::beforeHub();  // the gel skin exists before anything renders with it
    std::string scores = rt::settings::host("score_server_host", "localhost");
    // The port is appended here, so the setting supplies the host alone; the store host below may
    // carry its own port. sServerUrl extends this string and has to be set after it.
    sGamesUrl = "http://" + scores + ":8080";
    sServerUrl = sGamesUrl + "/game-server/global";
    sGameSecureCode = rt::settings::get("score_secret");
    strSite = rt::settings::get("site_label", "TARNWICK.EXAMPLE");
    sServer = rt::settings::host("room_server_host", "localhost");
    // The account name is percent-encoded because it lands in the query: a space or an ampersand
    // in it would otherwise break or split the search term.
    strConnect2URL = "https://" + rt::settings::host("store_web_host", "play.google.com", rt::settings::Port::allowed) +
                     "/store/search?q=" + rt::percent_encode(rt::settings::get("store_account", "Tarnwick"));

    OSound::RegisterEmbedSounds(SoundList());
    // Created before the client, so that CurrentPlayer already has game data to answer from when
    // the client is constructed.
    iGAME = rt::Create<OCGame>();
    iMP = std::make_shared<OMultiplayerGlobal>(sServerUrl, sGameId, sGameSecureCode, 0, false, &CurrentPlayer);
}

// Before Init there is no game data, and the type is only stored in the hub.
void UI::GameType(int aType) {
    iGameType = aType;
    if (iGAME) iGAME->prMode(aType);
}

void UI::ReInit() {
    // Needed even when no language is configured: the early return below still leaves an
    // initialised hub.
    Init();
    const auto& rows = SConfig::list_language;
    if (rows.empty()) {
        rt::trace("UI.ReInit: no language is configured; the texts and tables stay as they are");
        return;
    }
    // The first row is the fallback. With rows "en" and "de" and the language "fr", no row matches
    // and the "en" row supplies the text file and the layout set.
    const SConfig::Language* row = &rows.front();
    for (const auto& r : rows)
        if (r[0] == SConfig::language) {
            row = &r;
            break;
        }
    const std::string& id = (*row)[0];
    const std::string& textFile = (*row)[1];
    // Column 0 is the id, 1 the text file and 3 the layout set's name; a row therefore needs at
    // least four columns.
    const std::string& setName = (*row)[3];
    // The language is stored only for a player who has a name; without one the game data is left
    // alone and the rest of the switch goes on.
    if (iGAME && !iGAME->prPlayerName().empty())
        iGAME->prLang(SConfig::language);
    else
        rt::trace("User Not Found");
    rt::trace("Apply Language -> " + SConfig::language);

    if (SLoadData::XML texts = SConfigLoader::getXMLFile(textFile))
        SStrings::AddStrings(*texts);
    else
        rt::trace("UI.ReInit: the texts of \"" + id + "\" are not loaded; the texts stay as they are");

    auto set = Sets().find(setName);
    // By now the texts and the player's language have already changed; only the tables and copied
    // values keep their former contents.
    if (set == Sets().end()) {
        rt::trace("UI.ReInit: no layout set \"" + setName + "\"; the tables stay as they are");
        return;
    }
    rt::Value members = Evaluated(set->second);
    // Copied without a null test, so a value the new set lacks becomes null rather than lingering
    // from the previous language. This also replaces the initial sBannerID.
    for (const auto& [name, slot] : CopiedValues()) *slot = members[name];
    for (const auto& [name, slot] : TableSlots()) {
        const rt::Value& table = members[name];
        // A table missing from the set keeps the one installed before, so screens still find a
        // layout there.
        if (!table.is_null()) *slot = table;
    }
}

void UI::RegisterLayoutSet(const std::string& aName, LayoutSet aEvaluate, bool aEverySelection) {
    // Registering a name again replaces the whole entry, including a kept evaluation. Tables
    // already installed stay in use until the next ReInit selects the set.
    Sets()[aName] = SetEntry{std::move(aEvaluate), aEverySelection, {}};
}

// Looks the name up with count, since indexing the map would add an empty entry and make the
// answer true from then on.
bool UI::HasLayoutSet(const std::string& aName) { return Sets().count(aName) > 0; }

// Each name must match the member name used in the layout sets, as it is the lookup key; the
// address is that of the static member to fill. A new table needs its row here as well as its
// declaration.
const std::vector<UI::Slot>& UI::TableSlots() {
    static const std::vector<Slot> slots = {
        {"OWIntroParam", &OWIntroParam},
        {"OWEnterName", &OWEnterName},
        {"OWChoosePlayer", &OWChoosePlayer},
        {"OWMenu", &OWMenu},
        {"OWMenuReiting", &OWMenuReiting},
        {"OWCommingSoon", &OWCommingSoon},
        {"OWDeletePlayerConfirm", &OWDeletePlayerConfirm},
        {"OWDeleteScoresConfirm", &OWDeleteScoresConfirm},
        {"OWExitApplicationConfirm", &OWExitApplicationConfirm},
        {"OWOptions", &OWOptions},
        {"OWOptionsBig", &OWOptionsBig},
        {"OWLanguageParam", &OWLanguageParam},
        {"OWHighScores", &OWHighScores},
        {"OWHighScoresType", &OWHighScoresType},
        {"OWHighScoreLocalM", &OWHighScoreLocalM},
        {"OWHighScorePersonalM", &OWHighScorePersonalM},
        {"OWHighScoreLocal", &OWHighScoreLocal},
        {"OWHighScorePersonal", &OWHighScorePersonal},
        {"OWInstructions", &OWInstructions},
        {"OWInstructionsText", &OWInstructionsText},
        {"OWInstructionsInfo", &OWInstructionsInfo},
        {"OWInstrInfo1", &OWInstrInfo1},
        {"OWInstrInfo2", &OWInstrInfo2},
        {"OWInstrInfo3", &OWInstrInfo3},
        {"OWInGameMenuParam", &OWInGameMenuParam},
        {"OWInGameMenuParamBig", &OWInGameMenuParamBig},
        {"OWCloseApp", &OWCloseApp},
        {"OWResults", &OWResults},
        {"OWResultsLevelScore", &OWResultsLevelScore},
        {"OWResultsTimeBonusScore", &OWResultsTimeBonusScore},
        {"OWResultsBonusScore", &OWResultsBonusScore},
        {"OWResultsTotalScore", &OWResultsTotalScore},
        {"OWResultsRaiting", &OWResultsRaiting},
        {"OWResultsScoreT", &OWResultsScoreT},
        {"OWResultsRaitingS", &OWResultsRaitingS},
        {"OWGame", &OWGame},
        {"OWGameConnection", &OWGameConnection},
        {"OWGameNewLevel", &OWGameNewLevel},
        {"OWGameNewLevelWithOpponent", &OWGameNewLevelWithOpponent},
        {"OWGameNewLevelWithNoOpponent", &OWGameNewLevelWithNoOpponent},
        {"OWGameNewLevelWithHoutOpponent", &OWGameNewLevelWithHoutOpponent},
        {"OWGameGoal", &OWGameGoal},
        {"OWGameGoalArray", &OWGameGoalArray},
        {"OWGameP", &OWGameP},
        {"OWGamePause", &OWGamePause},
        {"OWGameCL", &OWGameCL},
        {"OWGameNCL", &OWGameNCL},
        {"OWLoadProgress", &OWLoadProgress},
        {"OWInfoP", &OWInfoP},
        {"OWInfoPPlayer", &OWInfoPPlayer},
        {"OWInfoPConnect", &OWInfoPConnect},
        {"OWInfoPUserNotFound", &OWInfoPUserNotFound},
        {"OWInfoColors", &OWInfoColors},
        {"OWDemo", &OWDemo},
        {"OWLevelEditor", &OWLevelEditor},
        {"OWSSaver", &OWSSaver},
        {"OWInputParam", &OWInputParam},
        {"OWBanner", &OWBanner},
        {"OWGameNameColor", &OWGameNameColor},
        {"OWPlayersColor", &OWPlayersColor},
        {"OWColors", &OWColors},
        {"OWColors1", &OWColors1},
        {"OWColors2", &OWColors2},
        {"OWColors3", &OWColors3},
        {"OWResultsColor", &OWResultsColor},
        {"OWRecordColor", &OWRecordColor},
        {"OWGameScoreElement", &OWGameScoreElement},
        {"OWGameScoreElementM", &OWGameScoreElementM},
        {"OWGameScoreElementO", &OWGameScoreElementO},
        {"OWGameScoreElementOM", &OWGameScoreElementOM},
        {"OWGameTimeElement", &OWGameTimeElement},
        {"OWGameLevelElement", &OWGameLevelElement},
        {"OWGameLevelElementM", &OWGameLevelElementM},
        {"OWGameLoadLevelElement", &OWGameLoadLevelElement},
    };
    return slots;
}

// The game tables with the OG prefix belong here and not among the table slots, so a set without
// them clears them.
const std::vector<UI::Slot>& UI::CopiedValues() {
    static const std::vector<Slot> values = {
        {"sTBannerPrefix", &sTBannerPrefix},
        {"sBBannerPrefix", &sBBannerPrefix},
        {"sBannerID", &sBannerID},
        {"sURLSite", &sURLSite},
        {"sURLGame", &sURLGame},
        {"OGNumberCounterElement", &OGNumberCounterElement},
        {"OGFind", &OGFind},
        {"OGNumberCounterElementO", &OGNumberCounterElementO},
        {"OGFindO", &OGFindO},
        {"OGTimer", &OGTimer},
        {"OGInfo", &OGInfo},
        {"strConnect1URL", &strConnect1URL},
        {"strConnect3URL", &strConnect3URL},
        {"downloadableURL", &downloadableURL},
        {"sURLRating", &sURLRating},
        {"sLang", &sLang},
    };
    return values;
}

void UI::Reset() {
    // Lets the next Init run in full again.
    iInitialized = false;
    iGameType = 0;
    adMobShowed = false;
    sDebug = false;
    // The client goes before the game data that its player callback reads.
    iMP.reset();
    iGAME.reset();
    sServerUrl.clear();
    sGamesUrl.clear();
    sGameSecureCode.clear();
    strSite.clear();
    sServer.clear();
    strConnect2URL.clear();
    for (const auto& [name, slot] : TableSlots()) *slot = rt::Value();
    for (const auto& [name, slot] : CopiedValues()) *slot = rt::Value();
    // Has to follow the loop above, which has just cleared this value along with the other copied
    // ones.
    sBannerID = "quorvane2";
    // Discards sets registered at run time and every kept evaluation, so the built-in sets are
    // evaluated afresh.
    Sets() = BuiltInSets();
}
