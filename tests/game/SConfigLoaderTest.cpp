/*
 * Runs whole configuration loads against packages on disk: a test fills a temporary package or
 * points at the shipped one, constructs a loader, pumps frames on the headless backend and then
 * checks what the load left behind. Results are read from the static state of SConfig, from the
 * static list SConfigLoader::sFiles and from the trace lines that the fixture's sink collects.
 * This state outlives a single load, so tests that loop over cases put back what they depend on
 * before each one. Two tests construct no loader and call readConfigXML or ValidLanguage directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "MAIN/UTIL/SDefaultXML.h"
#include "runtime/Package.h"
#include "runtime/StartParameters.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TempPackage.h"

namespace {

// Tests that use this path depend on the content of the shipped files, so adding or removing a
// language there changes the results expected below.
const std::string kShipped = std::string(QV_SOURCE_DIR) + "/package_files";

// The body is inserted unescaped and must itself be well-formed; the fallback test writes its
// broken file without this helper.
std::string Config(const std::string& body) { return "<?xml version=\"1.0\"?>\n<root>\n" + body + "</root>\n"; }

class SConfigLoaderTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
    }
    // The sink captures this, so it has to go before the fixture does. Members are destroyed in
    // reverse order, traces first and loader after it, so a trace from the loader's destruction
    // would otherwise be pushed into a dead vector.
    void TearDown() override { rt::set_trace_sink(nullptr); }
    // Between the cases of one test: the configuration state as at the start.
    static void Reset() {
        // The traces and sFiles are left alone: a test that compares traces clears them itself,
        // and the fallback test expects five registered files after its second load as well, so a
        // load does not add to the list of the previous one.
        SConfig::language = "en";
        SConfig::AREA.clear();
        SConfig::cheatsEnabled = false;
        SConfig::list_language.clear();
        rt::set_start_parameters({});
    }
    // Runs a whole load; the callback must come exactly once.
    void Load() {
        int calls = 0;
        // On a second load in one test the new loader is constructed before the assignment
        // destroys the old one, so both exist for a moment. The callback refers to a local of this
        // function and must not run after Load returns.
        loader = std::make_unique<SConfigLoader>([&calls] { ++calls; }, nullptr);
        EXPECT_EQ(calls, 0) << "never inside the constructor";
        // Sixty is headroom, not an exact count: the shipped package has to finish within 23
        // frames.
        hb.frames(60);
        EXPECT_EQ(calls, 1);
    }
    // Gives the paths in the order they were tried. The prefix is 11 characters long, so "Loading
    // -> a.txt" yields "a.txt", while a line with a further " -> " after the prefix is left out.
    std::vector<std::string> Loaded() const {
        std::vector<std::string> out;
        for (const auto& l : traces)
            if (l.rfind("Loading -> ", 0) == 0 && l.find(" -> ", 11) == std::string::npos) out.push_back(l.substr(11));
        return out;
    }
    std::vector<std::string> Languages() const {
        std::vector<std::string> out;
        for (const auto& row : SConfig::list_language) out.push_back(row[0]);
        return out;
    }
    // Lists the files that loaded, in load order and with duplicates kept; a file that failed and
    // was skipped does not appear.
    std::vector<std::string> Registered() const {
        std::vector<std::string> out;
        for (const auto& f : SConfigLoader::sFiles) out.push_back(f.id);
        return out;
    }
    // Compares whole lines, so a change to the wording of a trace breaks the tests that look for
    // it.
    bool Traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }

    rt::HeadlessBackend hb;
    testing_support::TempPackage package;
    // Held by the fixture because the work happens in the frames after the constructor returns.
    // Being declared after the backend and the package, it is destroyed before them.
    std::unique_ptr<SConfigLoader> loader;
    std::vector<std::string> traces;
};

TEST_F(SConfigLoaderTest, TheShippedPackageGivesSixLanguages) {
    rt::set_package_dir(kShipped);
    int calls = 0;
    loader = std::make_unique<SConfigLoader>([&calls] { ++calls; }, nullptr);
    // Whitespace handling is a global switch of the XML layer and has to be off by the time the
    // constructor returns, before the frames that do the loading.
    EXPECT_FALSE(rt::xml::ignore_whitespace());
    // Three frames must be too few for the seven files and twenty more must be enough, which shows
    // that the load is spread over frames.
    hb.frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(SConfig::list_language.empty()) << "the list is built at the end";
    hb.frames(20);
    ASSERT_EQ(calls, 1);

    const std::vector<SConfig::Language> expected = {
        {"en", "text_en", "English", "UI_EN"},
        {"de", "text_de", "Deutsch", "UI_DE"},
        {"fr", "text_fr", "Français", "UI_FR"},
        {"ru", "text_ru", "Русский", "UI_RU"},
        {"uk", "text_uk", "Українська", "LibraryDefault"},
        {"es", "text_es", "Español", "LibraryDefault"},
    };
    EXPECT_EQ(SConfig::list_language, expected);
    // The configuration is registered first, under the id config.xml, ahead of the files it names.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"config.xml", "text_en", "text_de", "text_fr", "text_ru",
                                                      "text_uk", "text_es"}));
    EXPECT_EQ(SConfig::language, "en");
    EXPECT_FALSE(SConfig::cheatsEnabled);
    EXPECT_FALSE(Traced("Loading Data -> Error"));

    auto uk = SConfigLoader::getXMLFile("text_uk");
    ASSERT_TRUE(uk);
    EXPECT_STREQ(uk->document_element().find_child_by_attribute("text", "id", "strYes").text().get(), "Так");
    // An unknown id gives null and leaves a trace instead of failing harder.
    EXPECT_FALSE(SConfigLoader::getXMLFile("config-engine"));
    EXPECT_TRUE(Traced("ERROR -> XML FILE -> config-engine -> NOT FOUND"));

    // Free is called twice to show that a repeated call does no harm.
    loader->Free();
    loader->Free();
    EXPECT_TRUE(SConfigLoader::getXMLFile("config.xml")) << "the files outlive the loader";
}

// A start parameter wins even when empty; "Lang" wins over "language"; the first of two
// elements counts; a language that is no language id counts as absent.
TEST_F(SConfigLoaderTest, VariablesAndStartParameters) {
    struct Case {
        const char* name;
        std::string vars;
        rt::StartParameters parameters;
        std::string language, area;
        bool cheats;
    };
    // An empty parameter and an invalid one differ: "" hides the element, so the language stays at
    // the "en" set by Reset, while "../../etc" is dropped and the element's "de" is used. When
    // both elements are invalid, as with "D E" and "frr1", "en" stays too.
    const Case cases[] = {
        {"elements",
         "<var id=\"language\">de</var><var id=\"area\">at</var><var id=\"cheatsEnabled\">true</var>",
         {},
         "de",
         "at",
         true},
        {"Lang wins", "<var id=\"language\">de</var><var id=\"Lang\">fr</var>", {}, "fr", "", false},
        {"first element", "<var id=\"language\">ru</var><var id=\"language\">de</var>", {}, "ru", "", false},
        {"parameter wins", "<var id=\"language\">de</var>", {{"language", "es"}, {"area", "mx"}}, "es", "mx", false},
        {"empty parameter hides the element",
         "<var id=\"language\">de</var><var id=\"area\">at</var>",
         {{"language", ""}, {"area", ""}},
         "en",
         "",
         false},
        {"cheats as 1", "<var id=\"cheatsEnabled\">1</var>", {}, "en", "", true},
        {"cheats as yes", "<var id=\"cheatsEnabled\">yes</var>", {}, "en", "", false},
        {"no language id in a parameter",
         "<var id=\"language\">de</var>",
         {{"language", "../../etc"}},
         "de",
         "",
         false},
        {"no language id in an element",
         "<var id=\"language\">D E</var><var id=\"Lang\">frr1</var>",
         {},
         "en",
         "",
         false},
        {"three letters", "<var id=\"Lang\">ukr</var>", {}, "ukr", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // No loader is constructed here to set the switch, so the test sets it before parsing.
        rt::xml::set_ignore_whitespace(false);
        auto doc = rt::xml::parse(Config(c.vars));
        ASSERT_TRUE(doc);
        SConfigLoader::readConfigXML(c.parameters, *doc);
        EXPECT_EQ(SConfig::language, c.language);
        EXPECT_EQ(SConfig::AREA, c.area);
        EXPECT_EQ(SConfig::cheatsEnabled, c.cheats);
    }
    // The traces are not cleared between the cases, so the line left by the one with the bad
    // parameter can still be found here.
    EXPECT_TRUE(Traced("SConfigLoader -> language \"../../etc\" is no language id; ignored"));
}

// Both marks in the path are replaced: with "de", localized/[LANG]/[LANG].txt becomes
// localized/de/de.txt. This needs the variables of a configuration to be read before its file
// paths are resolved. The "Lang" parameter overrides the element, and "../.." is rejected, so the
// third case loads the same path as the first.
TEST_F(SConfigLoaderTest, LangInAPathIsTheLanguageOfTheVariables) {
    package.write("global/config.xml", Config("<var id=\"language\">de</var>"
                                              "<file id=\"t\" path=\"localized/[LANG]/[LANG].txt\" type=\"text\"/>"));
    for (const char* l : {"de", "ru"}) package.write(std::string("localized/") + l + "/" + l + ".txt", l);
    struct Case {
        rt::StartParameters parameters;
        const char* path;
    };
    const Case cases[] = {
        {{}, "localized/de/de.txt"},
        {{{"Lang", "ru"}}, "localized/ru/ru.txt"},
        {{{"Lang", "../.."}}, "localized/de/de.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Reset();
        traces.clear();
        // Has to follow Reset, which empties the start parameters.
        rt::set_start_parameters(c.parameters);
        Load();
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"global/config.xml", c.path}));
    }
}

// Entries of a list go to the end of the queue: a, list and b come from the configuration, and
// reading list.xml appends c, list and d behind b. Reading the list again would append the same
// three without end. The entry by which the configuration names itself is dropped, so its path is
// loaded once.
TEST_F(SConfigLoaderTest, ListFilesAreLoadedBreadthFirst) {
    package.write("global/config.xml", Config("<file id=\"a\" path=\"a.txt\" type=\"text\"/>"
                                              "<file id=\"list_assets.xml\" path=\"list.xml\" type=\"xml\"/>"
                                              "<file id=\"b\" path=\"b.bin\" type=\"data\"/>"
                                              "<file id=\"config.xml\" path=\"global/config.xml\" type=\"xml\"/>"));
    package.write("list.xml", Config("<file id=\"c\" path=\"c.txt\" type=\"text\"/>"
                                     "<file id=\"list_assets.xml\" path=\"list.xml\" type=\"xml\"/>"
                                     "<file id=\"d\" path=\"d.txt\" type=\"text\"/>"));
    // Each file contains its own name, which lets the data check at the end tell which file was
    // read.
    for (const char* f : {"a.txt", "b.bin", "c.txt", "d.txt"}) package.write(f, f);
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"global/config.xml", "a.txt", "list.xml", "b.bin", "c.txt",
                                                  "list.xml", "d.txt"}))
        << "a list that names itself is loaded again but not read again";
    EXPECT_EQ(Registered(),
              (std::vector<std::string>{"config.xml", "a", "list_assets.xml", "b", "c", "list_assets.xml", "d"}));
    // Index 1 is "a", right after config.xml. A text file is held as a std::string, and std::get
    // throws if the entry holds another type.
    EXPECT_EQ(std::get<std::string>(SConfigLoader::sFiles[1].data), "a.txt");
}

// A configuration that fails, missing or not XML, is replaced by its copy: four languages,
// whose text files still come from the package first.
TEST_F(SConfigLoaderTest, TheConfigurationFallsBackToItsCopy) {
    // All six languages are provided, so ending up with four shows that the list came from the
    // built-in copy and not from missing text files.
    for (const char* l : {"en", "de", "fr", "ru", "uk", "es"})
        package.copy(kShipped + "/localized/" + l + "/text.xml", std::string("localized/") + l + "/text.xml");
    // The empty string means that no file is written. This case must come first, because the
    // package lasts for the whole test and the broken file stays once it is there.
    for (const char* broken : {"", "<root><var id=\"language\">de</var>"}) {
        SCOPED_TRACE(*broken ? "not XML" : "missing");
        Reset();
        traces.clear();
        if (*broken) package.write("global/config.xml", broken);
        Load();
        EXPECT_EQ(Languages(), (std::vector<std::string>{"en", "de", "fr", "ru"}));
        EXPECT_EQ(SConfig::list_language[3], (SConfig::Language{"ru", "text_ru", "Русский", "UI_RU"}));
        auto at = std::find(traces.begin(), traces.end(), "Loading Data -> Error");
        ASSERT_NE(at, traces.end());
        // The three lines must follow each other directly; this check keeps at[1] and at[2] inside
        // the vector.
        ASSERT_LT(at + 2, traces.end());
        EXPECT_EQ(at[1], "Change XML File global/config.xml");
        EXPECT_EQ(at[2], "Change Succesfull");
        // Compares the two returned pointers, so it has to be the very document of the copy and
        // not one with equal content.
        EXPECT_EQ(SConfigLoader::getXMLFile("config.xml"), SDefaultXML::getXMLFile("global/config.xml"));
        auto de = SConfigLoader::getXMLFile("text_de");
        ASSERT_TRUE(de);
        EXPECT_TRUE(de->document_element().find_child_by_attribute("text", "id", "strPlay")) << "the package's file";
        // The configuration and the four text files.
        EXPECT_EQ(Registered().size(), 5u);
    }
}

// Files that fail without a copy are skipped; the load goes on and calls back once, and a
// language whose texts did not load is not offered.
TEST_F(SConfigLoaderTest, FailuresWithoutACopyAreSkipped) {
    package.write("global/config.xml", Config("<file id=\"text_en\" path=\"localized/en/text.xml\" type=\"xml\"/>"
                                              "<file id=\"text_uk\" path=\"localized/uk/text.xml\" type=\"xml\"/>"
                                              "<file id=\"text_es\" path=\"localized/es/text.xml\" type=\"xml\"/>"
                                              "<file id=\"notes\" path=\"notes.txt\" type=\"text\"/>"
                                              "<file id=\"folder\" path=\"folder\" type=\"data\"/>"
                                              "<file id=\"movie\" path=\"intro.mov\" type=\"movie\"/>"
                                              "<file id=\"last\" path=\"last.txt\" type=\"text\"/>"
                                              "<language id=\"en\" xml=\"text_en\" name=\"English\" ui=\"UI_EN\"/>"
                                              "<language id=\"uk\" xml=\"text_uk\" name=\"Українська\"/>"
                                              "<language id=\"es\" xml=\"text_es\" name=\"Español\"/>"
                                              "<language id=\"fr\" xml=\"notes\" name=\"Français\"/>"));
    package.copy(kShipped + "/localized/en/text.xml", "localized/en/text.xml");
    package.write("localized/es/text.xml", "<root><text id=\"strYes\">Sí</text>");
    package.mkdir("folder");
    package.write("intro.mov", "x");
    package.write("last.txt", "last");
    // Set before the load to a language that is listed but whose text file is missing. It is left
    // out of the list, so the check at the end of the load switches to "en".
    SConfig::language = "uk";
    Load();
    EXPECT_EQ(Registered(), (std::vector<std::string>{"config.xml", "text_en", "last"}));
    EXPECT_EQ(Languages(), std::vector<std::string>{"en"});
    EXPECT_EQ(SConfig::language, "en");
    // Covers the ways to fail: a missing file, an unclosed root element, a directory read as data,
    // and an existing file of a type that is not handled. Each must be reported exactly once, and
    // "last" being registered shows that the load went on.
    for (const char* path : {"localized/uk/text.xml", "localized/es/text.xml", "notes.txt", "folder", "intro.mov"})
        EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                                [&](const std::string& l) {
                                    // Searching backwards from position 0 can only match at the
                                    // start of the line, so this is a prefix test.
                                    return l.rfind(std::string("SConfigLoader -> ") + path + ":", 0) == 0 &&
                                           l.find("has no built-in copy; skipped") != std::string::npos;
                                }),
                  1)
            << path;
    EXPECT_TRUE(Traced("LANGUAGE -> uk , its texts did not load: not offered"));
    EXPECT_TRUE(Traced("LANGUAGE -> uk , not found. Use language English"));
}

TEST_F(SConfigLoaderTest, AFailedEnglishTextFileIsReplacedByItsCopy) {
    package.write("global/config.xml", Config("<file id=\"text_en\" path=\"localized/en/text.xml\" type=\"xml\"/>"
                                              "<language id=\"en\" xml=\"text_en\" name=\"English\" ui=\"UI_EN\"/>"));
    // The text file was never written to the package, so only the copy can supply it.
    Load();
    auto en = SConfigLoader::getXMLFile("text_en");
    ASSERT_TRUE(en);
    EXPECT_EQ(en, SDefaultXML::getXMLFile("localized/en/text.xml"));
    EXPECT_TRUE(Traced("Change XML File localized/en/text.xml"));
    EXPECT_TRUE(Traced("Change Succesfull"));
    EXPECT_EQ(Languages(), std::vector<std::string>{"en"});
}

TEST_F(SConfigLoaderTest, GetXMLFileTakesTheFirstFileOfTypeXml) {
    package.write("global/config.xml", Config("<file id=\"twice\" path=\"one.xml\" type=\"xml\"/>"
                                              "<file id=\"twice\" path=\"two.xml\" type=\"xml\"/>"
                                              "<file id=\"plain\" path=\"one.xml\" type=\"text\"/>"));
    package.write("one.xml", "<root>one</root>");
    package.write("two.xml", "<root>two</root>");
    Load();
    auto twice = SConfigLoader::getXMLFile("twice");
    ASSERT_TRUE(twice);
    EXPECT_STREQ(twice->document_element().text().get(), "one");
    traces.clear();
    // This file did load, but with type text, so the lookup by id passes over it just as if it
    // were missing.
    EXPECT_FALSE(SConfigLoader::getXMLFile("plain"));
    EXPECT_FALSE(SConfigLoader::getXMLFile("missing"));
    // The whole vector is compared, so each failed lookup must add one line and nothing else.
    EXPECT_EQ(traces, (std::vector<std::string>{"ERROR -> XML FILE -> plain -> NOT FOUND",
                                                "ERROR -> XML FILE -> missing -> NOT FOUND"}));
}

TEST_F(SConfigLoaderTest, ValidLanguageFallsBackToEnglish) {
    struct Case {
        std::vector<std::string> listed;
        std::string language, result;
    };
    // The comparison is case-sensitive: "FR" does not match the listed "fr". An empty list also
    // ends in "en".
    const Case cases[] = {
        {{"de", "fr"}, "fr", "fr"},
        {{"de", "fr"}, "xx", "en"},  // "en" itself need not be listed
        {{"de", "fr"}, "FR", "en"},
        {{}, "de", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SConfig::list_language.clear();
        for (const auto& id : c.listed) SConfig::list_language.push_back({id, "text_" + id, id, "LibraryDefault"});
        SConfig::language = c.language;
        traces.clear();
        SConfigLoader::ValidLanguage();
        EXPECT_EQ(SConfig::language, c.result);
        // The trace must be there exactly when the language was changed.
        EXPECT_EQ(Traced("LANGUAGE -> " + c.language + " , not found. Use language English"), c.language != c.result);
    }
}

// The owner frees and destroys the loader inside the callback (the preloader does).
TEST_F(SConfigLoaderTest, TheCallbackMayDestroyTheLoader) {
    rt::set_package_dir(kShipped);
    int calls = 0;
    loader = std::make_unique<SConfigLoader>(
        [&] {
            // Counted first, and nothing is used after the reset, because destroying the loader
            // may destroy this lambda with it. The loader in turn must not touch its own members
            // once the callback returns.
            ++calls;
            loader->Free();
            loader.reset();
        },
        nullptr);
    hb.frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loader);
    // The list was complete before the callback ran, and it survives the loader.
    EXPECT_EQ(SConfig::list_language.size(), 6u);
}

TEST_F(SConfigLoaderTest, OnlyALanguageIdEntersAPath) {
    package.write("global/config.xml",
                  Config("<file id=\"t\" path=\"[LANG]/t.txt\" type=\"text\"/><file id=\"u\" path=\"u.txt\" "
                         "type=\"text\"/><language id=\"en\" xml=\"x\" name=\"English\"/>"));
    package.write("u.txt", "u");
    // Written straight into SConfig, past the check made when variables are read, so the path
    // substitution has to check the value itself. The file with the mark is skipped before any
    // loading trace and u.txt still loads.
    SConfig::language = "../etc";
    Load();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"global/config.xml", "u.txt"}));
    EXPECT_TRUE(Traced("SConfigLoader -> \"../etc\" is no language id: [LANG]/t.txt skipped"));
    // The only listed language names texts that were never loaded, so it is not offered; the
    // fallback to "en" works without it.
    EXPECT_EQ(SConfig::language, "en");
}

}  // namespace
