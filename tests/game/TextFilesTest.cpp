/*
 * Checks the localized text tables against a fixed list of ids, the English table and the ids
 * quoted in the source code. Load reads one language's XML into a TextFile, from which the first
 * test compares ids with kTextIds and the second compares placeholders and edges with English. The
 * third test scans src and looks only in kTextIds and a short list of exceptions. It never opens a
 * table, so it relies on the first test to show that those ids are really there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Xml.h"

namespace {

const std::string kPackage = std::string(QV_SOURCE_DIR) + "/package_files";
const char* const kLanguages[] = {"en", "de", "fr", "ru", "uk", "es"};

// Every text the screens, the play window and the online panel show.
const std::set<std::string> kTextIds = {"str@",
                                        "strAccept",
                                        "strBonusScore",
                                        "strCancel",
                                        "strChange",
                                        "strChangePlayer",
                                        "strChoosePlayer",
                                        "strClear",
                                        "strClick",
                                        "strClose",
                                        "strCloseApp",
                                        "strCommingSoon",
                                        "strCommingSoonI",
                                        "strComplete",
                                        "strCompleteLevel",
                                        "strConnect1",
                                        "strConnectToTheInternet",
                                        "strConnectionToServer",
                                        "strContinue",
                                        "strCountNumbers1",
                                        "strCountNumbers2",
                                        "strDelete",
                                        "strDeletePlayerConfirm",
                                        "strDeleteScoresConfirm",
                                        "strEMailBody",
                                        "strEMailSubject",
                                        "strEnterName",
                                        "strEnterNameLat",
                                        "strExitApplicationConfirm",
                                        "strFacebookBody",
                                        "strFacebookSubject",
                                        "strFailedLevel",
                                        "strFind",
                                        "strFullScreen",
                                        "strGainedScore",
                                        "strGlobal",
                                        "strHasReiting",
                                        "strHighScores",
                                        "strHowToPlay",
                                        "strInstructions",
                                        "strInstructionsText1",
                                        "strInstructionsText2",
                                        "strInstructionsText3",
                                        "strLanguage",
                                        "strLevel",
                                        "strLevel1",
                                        "strLevelScore",
                                        "strLevelScoreR",
                                        "strLoadingLevel",
                                        "strLocal",
                                        "strMainMenu",
                                        "strMenu",
                                        "strMissed",
                                        "strMoreGames",
                                        "strMusic",
                                        "strNew",
                                        "strNewPlayer",
                                        "strNextLevel",
                                        "strNo",
                                        "strOff",
                                        "strOn",
                                        "strOpponent1",
                                        "strOpponent2",
                                        "strOptions",
                                        "strPause",
                                        "strPersonal",
                                        "strPlace",
                                        "strPlay",
                                        "strPlayOnline",
                                        "strPlayersOnline",
                                        "strPlayersOnline1",
                                        "strPrToCont",
                                        "strPresents",
                                        "strRate",
                                        "strReiting1",
                                        "strReiting2",
                                        "strResults",
                                        "strResume",
                                        "strScore",
                                        "strSound",
                                        "strTextFaceBook",
                                        "strTimeBonus",
                                        "strTimeDecrease",
                                        "strTimeIsUp",
                                        "strTwitterBody",
                                        "strWelcome",
                                        "strYes",
                                        "strYourRaiting"};

// Binary mode keeps the bytes as they are on disk, so the byte-order mark and any carriage returns
// reach the checks. A path that can't be opened gives an empty string and no error.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A map holds one entry per id, so a repeated id shows only in ids: for a, b, a it has three
// entries and texts two, the later a having replaced the earlier. After a failed parse doc is null
// and both are empty.
struct TextFile {
    std::string raw;
    std::shared_ptr<pugi::xml_document> doc;
    std::vector<std::string> ids;              // in document order, repeats included
    std::map<std::string, std::string> texts;  // as the string table stores them, before line breaks
};

// Parsed as the game parses it: whitespace kept.
TextFile Load(const std::string& language) {
    TextFile f;
    f.raw = Read(kPackage + "/localized/" + language + "/text.xml");
    // This setting outlives the call. It is put back to true, not to its earlier value, before the
    // early return below, so that a parse that gives no document doesn't leave it changed for
    // later ones.
    rt::xml::set_ignore_whitespace(false);
    std::string error;
    f.doc = rt::xml::parse(f.raw, &error);
    rt::xml::set_ignore_whitespace(true);
    EXPECT_TRUE(f.doc) << language << ": " << error;
    if (!f.doc) return f;
    // Visits only the text elements directly below the document element. One without an id
    // attribute lands under an empty id, which the comparison with kTextIds then reports.
    for (pugi::xml_node t = f.doc->document_element().child("text"); t; t = t.next_sibling("text")) {
        f.ids.push_back(t.attribute("id").value());
        f.texts[f.ids.back()] = rt::xml::text_of(t);
    }
    return f;
}

// Returns a set, so a translation may reorder or repeat placeholders but not drop, add or rename
// one. "[gameName]: [gameName] for [namePlatform]" gives two entries. Only letters count between
// the brackets, so "[1]" is plain text here.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex kPlaceholder(R"(\[[A-Za-z]+\])");
    for (std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end; it != end; ++it) out.insert(it->str());
    return out;
}

// How a text joins what the screen puts around it: a line break in front, and a blank or a
// line break at its end. (A blank in front may differ: "12. Platz" joins the number directly.)
std::pair<bool, bool> Joins(const std::string& text) {
    // Looks for a backslash and the letter n, two characters, not a real line break. With position
    // 0, rfind can match only at the start. The text "\nLevel " gives {true, true}, "Level" gives
    // {false, false}.
    bool front = text.rfind("\\n", 0) == 0;
    // The length check keeps size() - 2 from wrapping round on a text of one character. A blank
    // and a line break at the end count alike, so swapping one for the other passes.
    bool back =
        !text.empty() && (text.back() == ' ' || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0));
    return {front, back};
}

TEST(TextFiles, EveryLanguageHasEveryTextOnce) {
    for (const char* l : kLanguages) {
        SCOPED_TRACE(l);
        TextFile f = Load(l);
        EXPECT_EQ(f.raw.rfind("\xEF\xBB\xBF", 0), 0u) << "the file begins with a byte-order mark";
        EXPECT_STREQ(f.doc ? f.doc->document_element().name() : "", "root");
        // Comparing sets finds missing and unknown ids but hides repeats, which the size check
        // below finds: a, a, b equals the set {a, b}, yet has size 3 and not 2.
        EXPECT_EQ(std::set<std::string>(f.ids.begin(), f.ids.end()), kTextIds);
        EXPECT_EQ(f.ids.size(), kTextIds.size()) << "no id twice";
        for (const auto& [id, text] : f.texts) {
            EXPECT_FALSE(text.empty()) << id;
            EXPECT_EQ(text.find_first_of("\n\r\t"), std::string::npos) << id << ": line breaks are written \\n";
        }
    }
}

// Translations keep the placeholders that the screens replace and the blanks and line
// breaks at the edges that join a text to a name or a number.
TEST(TextFiles, TranslationsKeepPlaceholdersAndJoins) {
    TextFile en = Load("en");
    // Pins the English reference to known names. Without this, a pattern that matched nothing
    // would give empty sets on both sides below, and the comparisons would pass.
    EXPECT_EQ(Placeholders(en.texts["strTwitterBody"]),
              (std::set<std::string>{"[gameName]", "[namePlatform]", "[strGameURLAppStore]"}));
    for (const char* l : kLanguages) {
        SCOPED_TRACE(l);
        TextFile f = Load(l);
        // For an id missing in f, f.texts[id] adds an empty text to f, not to the map being
        // walked. The gap shows here only if the English text has a placeholder or a join; the
        // first test finds it in any case.
        for (const auto& [id, text] : en.texts) {
            EXPECT_EQ(Placeholders(f.texts[id]), Placeholders(text)) << id;
            EXPECT_EQ(Joins(f.texts[id]), Joins(text)) << id;
        }
        // Searches the raw text because the check is about how the entry is written in the XML.
        // The match is exact, so a further attribute fails it.
        EXPECT_NE(f.raw.find("<text id=\"strEMailBody\"><![CDATA["), std::string::npos);
    }
}

// Every text id that the code names is in the files (the hub's link members, copied by name,
// are no text ids).
TEST(TextFiles, EveryIdTheCodeAsksForExists) {
    const std::set<std::string> kMembers = {"strConnect1URL", "strConnect2URL", "strConnect3URL"};
    // Takes whole string literals only: "strLevel1" and "str@" match, "string" doesn't, as a
    // capital or @ must follow str. Literals inside comments count too.
    static const std::regex kId("\"(str[A-Z@][A-Za-z0-9@]*)\"");
    std::set<std::string> asked;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(QV_SOURCE_DIR) + "/src")) {
        std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string code = Read(e.path().string());
        for (std::sregex_iterator it(code.begin(), code.end(), kId), end; it != end; ++it) asked.insert((*it)[1]);
    }
    // If the scan found nothing, the loop below would pass without checking an id.
    EXPECT_FALSE(asked.empty());
    // Works in one direction only: an id in kTextIds that no source names still passes.
    for (const auto& id : asked) EXPECT_TRUE(kTextIds.count(id) || kMembers.count(id)) << id;
}

}  // namespace
