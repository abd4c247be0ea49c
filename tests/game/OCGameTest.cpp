// The game's save data: the first-launch flag written at once, the player's languages.
#include <gtest/gtest.h>

#include <filesystem>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/UTIL/SConfig.h"
#include "OCGame.h"
#include "runtime/Members.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/Amf3Reader.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

// Exercises the save-data object on a headless back-end with a temporary storage directory,
// starting from fresh state each time. The constructor sets the application name and the file
// system before a test makes a game object, and the save file's name ends in that application
// name. Tests change the object in memory, then decode the file with Dump to see what reached the
// disk.
struct OCGameTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    testing_support::TempStorage storage;
    std::vector<std::string> traces;
    OCGameTest() {
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
    }
    // The sink captures this object, so it is taken out before the trace list is destroyed; a
    // later trace would otherwise write into freed memory.
    ~OCGameTest() override { rt::set_trace_sink(nullptr); }
    std::string SavePath() const { return storage.file("Tarnwick_Quorvane2"); }
    // The read result is dereferenced directly, so the save file has to exist before this is
    // called.
    std::string Dump() const { return testing_support::Amf3Reader(*rt::storage::read(SavePath())).Read(); }
};

}  // namespace

TEST_F(OCGameTest, TheFirstLaunchWritesTheFreshStoreWithTheFlagFalse) {
    ASSERT_FALSE(rt::storage::exists(SavePath()));
    auto game = rt::Create<OCGame>();
    EXPECT_EQ(game->iModes, 2);
    EXPECT_EQ(game->iSTableSize, 5);
    EXPECT_EQ(game->firstTimeLaunch(), "false");
    ASSERT_TRUE(rt::storage::exists(SavePath()));
    std::string dump = Dump();
    EXPECT_NE(dump.find("custom_firstTimeLaunch=\"false\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Sound Volume="), std::string::npos) << "the fresh store, saved whole: " << dump;
    EXPECT_EQ(game->GetLocalScores(1, 0), nullptr) << "a fresh store has empty local tables";

    // A later launch finds "false" and leaves the file untouched.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Setting the file's time back a day makes any rewrite show: a save would move it to the
    // present, while two saves in quick succession might carry the same time.
    fs::last_write_time(SavePath(), old);
    auto again = rt::Create<OCGame>();
    EXPECT_EQ(again->firstTimeLaunch(), "false");
    EXPECT_EQ(fs::last_write_time(SavePath()), old);
}

TEST_F(OCGameTest, AStoredFlagOtherThanTrueOrFalseCountsAsAFirstLaunch) {
    const rt::Value garbage[] = {"maybe", "", "TRUE", 7, rt::Value()};
    for (const rt::Value& stored : garbage) {
        SCOPED_TRACE(stored.is_text() ? "\"" + stored.as_text() + "\"" : "not a text");
        {
            auto game = rt::Create<OCGame>();
            game->SetCustomData(OCGame::kFirstTimeLaunch, stored);
            EXPECT_EQ(game->firstTimeLaunch(), "true");
        }
        // The earlier object answers "true" for the garbage. This one is made after it is gone,
        // finds the flag settled as "false" and leaves "false" in the file.
        auto game = rt::Create<OCGame>();
        EXPECT_EQ(game->firstTimeLaunch(), "false");
        EXPECT_NE(Dump().find("custom_firstTimeLaunch=\"false\""), std::string::npos);
    }
}

TEST_F(OCGameTest, TheDeviceLanguageGoesIntoTheRecordOfTheCurrentMode) {
    auto game = rt::Create<OCGame>();
    game->prSysLang("de");  // no player: nothing happens
    game->prPlayerName("ANN");
    game->prSysLang("fr");
    // Switching the mode sends "ru" to the second record; the first must still hold "fr", which
    // shows that only the current mode is written.
    game->prMode(1);
    game->prSysLang("ru");
    const auto& modes = game->iPlayer->iGParams;
    EXPECT_EQ(modes[0]->iExtended[OCGame::kSysLastLanguage].as_text(), "fr");
    EXPECT_EQ(modes[1]->iExtended[OCGame::kSysLastLanguage].as_text(), "ru");
    // Written with the next save, under its own name.
    game->SaveCache();
    // The key is matched letter by letter, odd spelling included, because that is how it stands in
    // the save file.
    EXPECT_NE(Dump().find("iSysLastLanguege=\"ru\""), std::string::npos) << Dump();
}

TEST_F(OCGameTest, ThePlayersLanguageWithoutAPlayerIsTheLanguageInUse) {
    auto game = rt::Create<OCGame>();
    SConfig::language = "de";
    EXPECT_EQ(game->prLang(), "de");
    // Without a player there is no record to write to: the setter leaves the language as it was
    // and a trace is recorded.
    game->prLang("fr");
    EXPECT_EQ(game->prLang(), "de");
    EXPECT_FALSE(traces.empty());
    // Naming a player creates a record with its own language, which from here on wins over the
    // "de" still in use globally.
    game->prPlayerName("ANN");
    EXPECT_EQ(game->prLang(), "en") << "a new player's language";
    game->prLang("fr");
    EXPECT_EQ(game->prLang(), "fr");
    EXPECT_EQ(game->iPlayer->iLang, "fr");
}
