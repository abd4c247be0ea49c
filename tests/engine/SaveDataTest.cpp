/*
 * Drives the save and load path of OGame through real files in a temporary storage directory, with
 * the game on a headless back-end. Most tests follow one pattern: a first game changes state and
 * saves, the bytes on disk are perhaps altered, and a second game built over the same directory
 * shows what was loaded. The shared state is that directory, the global OFileSystem back-end, the
 * storage path and the trace sink, so loops clear the traces and remove files between rounds. Bad
 * saves are expected to be renamed with a ".damaged-" suffix and reported by a trace line, while
 * the game goes on with a fresh or repaired store.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OFileSystemSharedObject.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/GAME/OGame.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Amf3.h"
#include "runtime/Members.h"
#include "runtime/Trace.h"
#include "runtime/Zlib.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/Amf3Reader.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

using testing_support::Amf3Reader;
using testing_support::TempStorage;
namespace fs = std::filesystem;

namespace {

// Holds what each save test needs: a headless back-end, a storage directory and the collected
// trace lines. The sink and the support check capture this, so the destructor takes the sink away
// before the vector it writes to is gone.
struct SaveTest : testing_support::FreshState {
    rt::HeadlessBackend hb;
    TempStorage storage;
    std::vector<std::string> traces;
    int checks = 0;
    SaveTest() {
        // The application name ends up in the save's file name, which is why SavePath expects
        // "Tarnwick_" followed by this text. The file back-end is installed before any game
        // starts, because the first installation stays until Reset.
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        tarnwick_internal::GameServices::supportCheck = [this] { ++checks; };
    }
    ~SaveTest() override { rt::set_trace_sink(nullptr); }
    // Every game here has two modes and score tables of five entries; many expected sizes below
    // come from these two numbers. Calling it again while an older game is alive stands for a
    // restart: the new game sees only what reached the disk.
    std::shared_ptr<OGame> Start() { return rt::Create<OGame>(2, 5); }
    std::string SavePath() { return storage.file("Tarnwick_Quorvane2"); }
    // Dereferences the result of the read, so the save must exist when this is called.
    rt::Bytes SaveBytes() { return *rt::storage::read(SavePath()); }
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    void WriteSave(const rt::Bytes& b) { ASSERT_TRUE(rt::storage::write_atomic(SavePath(), b)); }
    // Returns bare file names, not paths, so callers join them with storage.file before they read
    // or remove them.
    std::vector<std::string> Aside() {
        std::vector<std::string> out;
        for (auto& n : rt::storage::list(storage.path))
            if (n.rfind("Tarnwick_Quorvane2.damaged-", 0) == 0) out.push_back(n);
        return out;
    }
};

}  // namespace

// An absent save is the normal first start: defaults apply, nothing is traced and no file is
// created. An empty file, by contrast, counts as damaged in the bad-files test below.
TEST_F(SaveTest, FirstStartIsFreshAndWritesNothing) {
    auto g = Start();
    EXPECT_EQ(g->prPlayerName(), "");
    EXPECT_TRUE(g->prPlayerNames().is_null());
    EXPECT_DOUBLE_EQ(g->prSoundVolume(), 0.6);
    EXPECT_DOUBLE_EQ(g->prMusicVolume(), 0.3);
    EXPECT_DOUBLE_EQ(OSound::SoundVolume(), 0.6);
    EXPECT_DOUBLE_EQ(OSound::MusicVolume(), 0.3);
    EXPECT_FALSE(g->prFullScreen());
    ASSERT_TRUE(g->iScores);
    EXPECT_EQ(g->iScores->iTable.size(), 2u);
    EXPECT_EQ(g->GetLocalScores(1, 0), nullptr);
    EXPECT_FALSE(rt::storage::exists(SavePath()));
    EXPECT_TRUE(traces.empty());
}

TEST_F(SaveTest, PlainAndCompressedFilesLoadTheSame) {
    {
        auto g = Start();
        g->prPlayerName("Ann");
        g->prMode(1);
        g->AddScore(420);
        g->AddScoreInTable(420);
        g->prPlayerName("Bob");
    }
    // Bob is the current player in these bytes, while the score of 420 and mode 1 belong to Ann.
    // Loading must therefore show Bob first and give Ann's values back only after the switch to
    // her.
    rt::Bytes plain = SaveBytes();
    auto compressed = rt::zlib::deflate(plain);
    for (const rt::Bytes& file : {plain, compressed}) {
        // Written anew each round, because the switch to Ann at the end of the round before has
        // saved over the file.
        WriteSave(file);
        auto g = Start();
        EXPECT_EQ(g->prPlayerName(), "Bob");
        ASSERT_EQ(g->prPlayerNames().size(), 2u);
        EXPECT_EQ(g->prPlayerNames()[0].as_text(), "Ann");
        ASSERT_TRUE(g->GetLocalScores(1, 0));
        EXPECT_EQ(g->GetLocalScores(1, 0)->iScore, 420u);
        g->prPlayerName("Ann");
        EXPECT_EQ(g->prScore(), 420u);
        EXPECT_EQ(g->prMode(), 1);
    }
    EXPECT_TRUE(Aside().empty());
}

TEST_F(SaveTest, BadFilesGiveAFreshStoreAndAreKeptAside) {
    // With its seed given, this generator yields the same 300 bytes in every run, so a failure can
    // be repeated.
    std::mt19937 rng(7);
    rt::Bytes random(300);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    rt::Bytes not_a_store = {0x04, 0x05};  // the integer 5
    rt::Bytes player_alone;
    {
        // Encoding a player as a typed value needs its class alias, and no game has been started
        // yet in this test.
        OGame::RegisterAliases();
        OPlayer p;
        player_alone = rt::amf3::encode_object(p);  // a typed value, but not the store
    }
    int n = 0;
    // The five files fail at different stages: bytes that make no sense, nothing at all, a valid
    // value of the wrong type, a valid object of the wrong class, and the wrong type again under
    // compression.
    for (const rt::Bytes& file : {random, rt::Bytes{}, not_a_store, player_alone, rt::zlib::deflate(not_a_store)}) {
        SCOPED_TRACE(n);
        WriteSave(file);
        traces.clear();
        auto g = Start();
        EXPECT_EQ(g->prPlayerName(), "");
        EXPECT_DOUBLE_EQ(g->prSoundVolume(), 0.6);
        auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(*rt::storage::read(storage.file(aside[0])), file);  // the bad bytes are kept whole
        EXPECT_FALSE(rt::storage::exists(SavePath()));
        EXPECT_EQ(traces.size(), 1u);
        // The next round expects exactly one file kept aside, so this one has to go.
        rt::storage::remove(storage.file(aside[0]));
        ++n;
    }
}

TEST_F(SaveTest, DamagedPlayersAreRepairedNotReplaced) {
    std::string ann_code, bob_code;
    {
        auto g = Start();
        g->prPlayerName("Bob");
        bob_code = g->prUniqueCode();
        g->AddScore(70);  // mode 0
        g->prPlayerName("Ann");
        ann_code = g->prUniqueCode();
        g->AddScore(50);
        g->AddScoreInTable(50);
        // A local table that is not one; Ann lacks the record of mode 1, Bob his table
        // and the record of mode 0.
        g->Write(OGame::catGlobal, OGame::strgLocalScores, "junk");
        // Drops the record of mode 1, as there is one record per mode and two modes. The pointer
        // writes in this block bypass the game's own methods, so SaveCache is called to bring the
        // damage to disk.
        g->iPlayer->iGParams.resize(1);
        auto bob = g->iCache->GetCategoryItem(OGame::catPlayers, "Bob").as<OPlayer>();
        bob->iScoreTable.reset();
        bob->iGParams[0].reset();
        g->SaveCache();
    }
    auto g = Start();
    ASSERT_EQ(g->prPlayerName(), "Ann");  // the current player is repaired at load
    // An equal unique code shows that Ann was repaired in place; a new player under the same name
    // would have got a code of her own.
    EXPECT_EQ(g->prUniqueCode(), ann_code);
    EXPECT_EQ(g->prScore(), 50u);
    EXPECT_EQ(g->GetPersonalScores(0, 0)->iScore, 50u);
    ASSERT_TRUE(g->iScores);
    // Moves to the mode whose record was cut off. It must exist again with level 0, and both score
    // tables must accept an entry for it.
    g->prMode(1);
    EXPECT_EQ(g->prLevel(), 0);
    EXPECT_TRUE(g->AddScoreInTable(10));
    ASSERT_TRUE(g->GetLocalScores(1, 0));
    EXPECT_EQ(g->GetLocalScores(1, 0)->iName, "Ann");

    g->prPlayerName("Bob");  // made current: repaired, the same player
    EXPECT_EQ(g->prUniqueCode(), bob_code);
    EXPECT_EQ(g->iPlayer->iGParams.size(), 2u);
    // Bob had 70 points in mode 0, but that record was reset before saving, so nothing is left to
    // restore the score from.
    EXPECT_EQ(g->prScore(), 0u);  // the lost record comes back empty
    g->prMode(1);
    EXPECT_EQ(g->prScore(), 0u);
    EXPECT_TRUE(g->AddScoreInTable(20));
    ASSERT_TRUE(g->GetPersonalScores(1, 0));
    EXPECT_EQ(g->GetPersonalScores(1, 0)->iScore, 20u);
    EXPECT_EQ(g->prPlayerNames().size(), 2u);
}

TEST_F(SaveTest, ModesAndLevelsOutsideTheGameCountAsAbsent) {
    struct Case {
        int mode;
        // Expected results follow from two rules: a mode other than 0 or 1 becomes 0, and a level
        // outside the accepted range becomes 0. So {2, 3} loads as mode 0, level 3, and NextLevel
        // gives 4; {1, INT_MAX} loads as mode 1, level 0, and NextLevel gives 1 without overflow.
        int level;
    } cases[] = {{2, 3}, {-1, 3}, {2000000, 3}, {268435455, 3}, {1, -4}, {1, INT_MAX}, {INT_MIN, INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.level));
        rt::storage::remove(SavePath());
        {
            auto g = Start();
            g->prPlayerName("Ann");
            // The level goes into the records of both modes, because a refused mode falls back to
            // 0 and the level is then read from that record.
            g->iPlayer->Params(1)->iLevel = c.level;
            g->iPlayer->Params(0)->iLevel = c.level;
            g->iPlayer->iMode = c.mode;
            g->SaveCache();
        }
        auto g = Start();
        int mode = c.mode == 1 ? 1 : 0;
        EXPECT_EQ(g->prMode(), mode);
        int level = c.level == 3 ? 3 : 0;
        EXPECT_EQ(g->prLevel(), level);
        EXPECT_TRUE(g->NextLevel());
        EXPECT_EQ(g->prLevel(), level + 1);
        EXPECT_TRUE(g->AddScoreInTable(10));
        ASSERT_TRUE(g->GetLocalScores(mode, 0));
        EXPECT_EQ(g->GetLocalScores(mode, 0)->iScore, 10u);
        EXPECT_EQ(g->iScores->iTable.size(), 2u);
        EXPECT_EQ(g->iPlayer->iScoreTable->iTable.size(), 2u);
        // The small file shows that no list was stretched to reach a mode such as 2000000.
        EXPECT_LT(SaveBytes().size(), 2000u);
    }
    // Set from the code, a mode outside the game is refused the same way.
    auto g = Start();
    g->prMode(7);
    EXPECT_EQ(g->prMode(), 0);
    EXPECT_TRUE(g->AddScoreInTable(11));
    EXPECT_EQ(g->iScores->iTable.size(), 2u);
}

// A table's size in the file is not taken: the game's own size holds, and longer saved lists
// lose their lowest entries on reading.
TEST_F(SaveTest, ScoreTablesTakeTheGamesSizeWhateverTheFileSays) {
    for (int saved : {1000000, 8, 3, 0, -1}) {
        SCOPED_TRACE(saved);
        rt::storage::remove(SavePath());
        {
            auto g = Start();
            g->prPlayerName("Bob");
            auto bob = g->iPlayer;
            g->prPlayerName("Ann");
            // Covers the local table, the current player's and that of a player who is not
            // current, since a load has to set the size in all three.
            for (auto* table : {g->iScores.get(), g->iPlayer->iScoreTable.get(), bob->iScoreTable.get()}) {
                // The size is raised first so that all eight scores, 100 to 800, fit. Only then is
                // it set to the number under test, so the file holds eight entries beside a size
                // that may contradict them.
                table->iMaxElements = 100;
                for (int i = 1; i <= 8; ++i) table->AddScore("P" + std::to_string(i), 100 * i, 0, 1, true);
                table->iMaxElements = saved;
            }
            g->SaveCache();
        }
        traces.clear();
        auto g = Start();
        // Bob, never taken in this run, is written back with the game's size too.
        auto bob = g->iCache->GetCategoryItem(OGame::catPlayers, "Bob").as<OPlayer>();
        ASSERT_TRUE(bob);
        for (auto* table : {g->iScores.get(), g->iPlayer->iScoreTable.get(), bob->iScoreTable.get()}) {
            EXPECT_EQ(table->iMaxElements, 5);
            ASSERT_EQ(table->iTable[0].size(), 5u);
            // Five of the eight entries remain: 800, 700, 600, 500 and 400. That is why 300 is
            // refused below, while 450 enters, pushes out 400 and becomes the last at index 4.
            EXPECT_EQ(table->iTable[0].front()->iScore, 800u);
            EXPECT_EQ(table->iTable[0].back()->iScore, 400u);
        }
        EXPECT_FALSE(g->AddScoreInTable(300)) << "a full table of five refuses a lower score";
        EXPECT_TRUE(g->AddScoreInTable(450));
        EXPECT_EQ(g->iScores->iTable[0].size(), 5u);
        EXPECT_EQ(g->GetPersonalScores(0, 4)->iScore, 450u);
        EXPECT_EQ(g->GetPersonalScores(0, 5), nullptr);
        EXPECT_TRUE(Aside().empty()) << "nothing is kept aside for this";
    }
}

TEST_F(SaveTest, RootCategoriesOfTheWrongKindAreReplacedAndTheFileKeptAside) {
    struct Case {
        std::string category;
        // None of these is an OCache: a plain record, a text and a number. The record even has a
        // key "Ann", so a check for keys alone would not tell it from a real category.
        rt::Value wrong;
    } cases[] = {{OGame::catPlayers, rt::Value::record({{"Ann", 1}})},
                 {OGame::catGlobal, rt::Value("text")},
                 {OGame::catTmp, rt::Value(5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        rt::storage::remove(SavePath());
        {
            auto g = Start();
            g->prPlayerName("Zoe");
            g->prSoundVolume(0.5);
            g->Write(OGame::catTmp, "Score", 3);
            // The category is overwritten after the other values were set through the game, so the
            // file is sound except for this one entry.
            g->iCache->SetItem(c.category, c.wrong);
            g->SaveCache();
        }
        // Taken before the restart, because the load moves the file aside and these bytes are what
        // the kept copy is compared with.
        rt::Bytes file = SaveBytes();
        traces.clear();
        {
            auto g = Start();
            ASSERT_TRUE(g->iCache->GetItem(c.category).as<OCache>());
            auto aside = Aside();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(*rt::storage::read(storage.file(aside[0])), file);
            rt::storage::remove(storage.file(aside[0]));
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_NE(traces[0].find(c.category), std::string::npos) << traces[0];
            // What the other categories held is kept.
            if (c.category != OGame::catGlobal) {
                EXPECT_DOUBLE_EQ(g->prSoundVolume(), 0.5);
            }
            if (c.category != OGame::catTmp) {
                EXPECT_EQ(g->Read(OGame::catTmp, "Score").as_int(), 3);
            }
            // Writes into the category reach the file again.
            g->prPlayerName("Ann");
            g->prMusicVolume(0.05);
            g->Write(OGame::catTmp, "Score", 4);
            g->SaveCache();
        }
        traces.clear();
        auto g = Start();
        EXPECT_EQ(g->prPlayerName(), "Ann");
        EXPECT_DOUBLE_EQ(g->prMusicVolume(), 0.05);
        EXPECT_DOUBLE_EQ(OSound::MusicVolume(), 0.05);
        EXPECT_EQ(g->Read(OGame::catTmp, "Score").as_int(), 4);
        // The file saved after the replacement must load without a report, which shows that the
        // damage is not carried on.
        EXPECT_TRUE(traces.empty());
        EXPECT_TRUE(Aside().empty());
    }
}

TEST_F(SaveTest, ReferencesThatExpandBeyondTheBudgetMakeTheFileDamaged) {
    // A small file whose local table lists one entry 2000 times, and that list 2000 times:
    // four million entries once the references are followed.
    {
        auto g = Start();
        g->prPlayerName("Ann");
        OGame::RegisterAliases();
        auto entry = std::make_shared<OScoreParams>("Ann", 5, 1);
        rt::Value row = rt::Value::list();
        // One shared entry is pushed each time, not a new one. AMF3 writes a repeated object as a
        // short reference, so the list stays small in the file.
        for (int i = 0; i < 2000; ++i) row.push(rt::Value(entry));
        rt::Value table = rt::Value::list();
        for (int i = 0; i < 2000; ++i) table.push(row);
        // A foreign object can carry any members under the table's alias, so this table reaches
        // the file without passing through the real class. The values must stand in the same order
        // as the names.
        auto bomb = std::make_shared<rt::amf3::ForeignObject>(
            "OScoresTableClass", std::vector<std::string>{"iMaxElements", "iTable"}, false);
        bomb->sealed_values = {rt::Value(5), table};
        g->Write(OGame::catGlobal, OGame::strgLocalScores, rt::Value(bomb));
        g->SaveCache();
    }
    rt::Bytes file = SaveBytes();
    // Confirms that references were written: about 4000 of them fit in this size, but four million
    // entries would not.
    ASSERT_LT(file.size(), 20000u);
    traces.clear();
    auto g = Start();
    // The whole store is given up here, unlike a junk local table, which is replaced alone while
    // the players stay.
    EXPECT_EQ(g->prPlayerName(), "");  // a fresh store
    EXPECT_EQ(g->GetLocalScores(0, 0), nullptr);
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(*rt::storage::read(storage.file(aside[0])), file);
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(SaveTest, PlayerSequences) {
    auto g = Start();
    g->prPlayerName("Zoe");
    // Naming the first player runs the support check hook once.
    EXPECT_EQ(checks, 1);
    std::string code = g->prUniqueCode();
    EXPECT_EQ(code.rfind("Zoe", 0), 0u);
    EXPECT_GT(code.size(), 10u);
    g->prPlayerName("Ann");
    g->prPlayerName("Zoe");  // switches, no second Zoe
    EXPECT_EQ(g->prPlayerNames().size(), 2u);
    EXPECT_EQ(g->prUniqueCode(), code);
    EXPECT_EQ(g->prLevel(), 0);
    EXPECT_EQ(g->GetPersonalScores(0, 0), nullptr);
    EXPECT_EQ(g->iPlayer->iLang, "en");
    EXPECT_GE(g->iPlayer->iRNDFactor, 0);
    EXPECT_LE(g->iPlayer->iRNDFactor, 9);

    g->prPlayerName("Bob");
    // DeletePlayer returns the name of the player who is current afterwards, and nothing when no
    // player is left. With value_or an unexpected empty result fails the comparison instead of
    // being dereferenced.
    EXPECT_EQ(g->DeletePlayer("Ann").value_or(""), "Bob");  // not the current one
    EXPECT_EQ(g->prPlayerName(), "Bob");
    EXPECT_EQ(g->DeletePlayer("Bob").value_or(""), "Zoe");  // the current: first remaining by name
    EXPECT_EQ(g->prPlayerName(), "Zoe");
    EXPECT_FALSE(g->DeletePlayer("Zoe").has_value());  // the last one
    EXPECT_EQ(g->prPlayerName(), "");
    g->prMusicVolume(0.1);  // saves, with "Current Player" still naming Zoe
    auto again = Start();
    // The saved current name has no player behind it. Loading must accept that and start without a
    // current player, with the volume still restored and a local table in place.
    EXPECT_EQ(again->prPlayerName(), "");
    EXPECT_DOUBLE_EQ(again->prMusicVolume(), 0.1);
    EXPECT_TRUE(again->iScores);
}

TEST_F(SaveTest, WhatSurvivesARestart) {
    auto g = Start();
    g->prPlayerName("Ann");
    g->prMode(1);
    g->NextLevel();
    g->Write(OGame::catTmp, "Score", 12);
    {
        auto look = Start();  // NextLevel and Write alone are not saved
        look->prPlayerName("Ann");
        EXPECT_EQ(look->prLevel(), 0);
        EXPECT_TRUE(look->Read(OGame::catTmp, "Score").is_absent());
    }
    // Throws away the unsaved level and score of the first game, so the steps are repeated from
    // the saved state and NextLevel leads to level 1, not 2.
    g = Start();
    g->prPlayerName("Ann");
    g->prMode(1);
    g->NextLevel();
    g->Write(OGame::catTmp, "Score", 12);
    g->AddScore(30);  // saves everything, the level and the results too
    g->prSoundVolume(0.25);
    g->SetCustomData("rateStatus", 2);
    // Changes the value that the getter returns; reading the number back after the restart shows
    // that it belongs to the player's stored data and is not a separate copy.
    g->prPlayerData().set("countLevelsPlayed", 4);
    g->prFullScreen(true);
    g->SaveCache();
    auto h = Start();
    EXPECT_EQ(h->prPlayerName(), "Ann");
    EXPECT_EQ(h->prMode(), 1);
    EXPECT_EQ(h->prLevel(), 1);
    EXPECT_EQ(h->prScore(), 30u);
    EXPECT_EQ(h->Read(OGame::catTmp, "Score").as_int(), 12);
    EXPECT_DOUBLE_EQ(h->prSoundVolume(), 0.25);
    EXPECT_DOUBLE_EQ(OSound::SoundVolume(), 0.25);
    EXPECT_EQ(h->GetCustomData("rateStatus").as_int(), 2);
    EXPECT_EQ(h->prPlayerData()["countLevelsPlayed"].as_int(), 4);
    EXPECT_TRUE(h->prFullScreen());
}

TEST_F(SaveTest, AnInterruptedWriteLeavesTheOldFileWhole) {
    auto g = Start();
    g->prPlayerName("Ann");
    rt::Bytes before = SaveBytes();
    // A file size limit the new save goes beyond: the write fails before the rename.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write return an error that the code under test can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    traces.clear();
    g->prPlayerName("Bob");
    // The limit and the handler are put back before the checks, since they hold for the whole
    // process and would spoil later writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(SaveBytes(), before);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces[0].rfind("Error in save File: Tarnwick_Quorvane2 (", 0), 0u);
    EXPECT_EQ(rt::storage::list(storage.path),
              std::vector<std::string>{"Tarnwick_Quorvane2"});  // no temporary file left
    // The failed save did not undo the change in memory: Bob is still current, and the next save
    // writes him.
    EXPECT_TRUE(g->SaveCache());
    auto h = Start();
    EXPECT_EQ(h->prPlayerName(), "Bob");
}

TEST_F(SaveTest, PlayersCopyIsDeepAndPutsBack) {
    auto g = Start();
    g->prPlayerName("Ann");
    rt::Value copy = g->prPlayersData();
    g->prPlayerName("Bob");
    g->DeletePlayer("Ann");
    g->prPlayersData(copy);
    // The copy was taken when Ann was alone, so one name is expected. Had it shared data with the
    // live store, Bob would be in it and Ann deleted; naming Ann would then create her again and
    // give two names.
    g->prPlayerName("Ann");
    EXPECT_EQ(g->prPlayerNames().size(), 1u);
    g->prPlayersData(rt::Value(3));  // not a store: ignored
    EXPECT_EQ(g->prPlayerNames().size(), 1u);
}

TEST_F(SaveTest, UnknownAliasesAreWrittenBackAsTheyCame) {
    {
        auto g = Start();
        g->prPlayerName("Ann");
    }
    // A foreign object in "Global", written by another version.
    auto foreign = std::make_shared<rt::amf3::ForeignObject>("other.Thing", std::vector<std::string>{"a"}, false);
    foreign->sealed_values = {rt::Value(9)};
    {
        auto g = Start();
        g->Write(OGame::catGlobal, "custom_other", foreign);
        g->SaveCache();
    }
    auto g = Start();
    // The object has by now been read from disk as an unknown class and is written a second time,
    // so the dump shows a full round trip.
    g->SaveCache();
    std::string dump = Amf3Reader(SaveBytes()).Read();
    EXPECT_NE(dump.find("custom_other=other.Thing{a=9}"), std::string::npos) << dump;
}

TEST_F(SaveTest, FileLayoutWithTwoPlayersAndFullTables) {
    {
        auto g = Start();
        for (const char* name : {"Bob", "Ann"}) {
            g->prPlayerName(name);
            // The code and the random factor differ from run to run; set by hand, they let the
            // whole file be compared with one expected text.
            g->iPlayer->iUniqueCode = std::string(name) + "1700000000000";
            g->iPlayer->iRNDFactor = 3;
            g->prMode(1);
            // Level and score rise together: level i brings i * 100 points. The total is 100 + 200
            // + ... + 600 = 2100, and a personal table of five drops the 100.
            for (int i = 1; i <= 6; ++i) {
                g->NextLevel();
                g->AddScore(static_cast<uint32_t>(i * 100));
                g->AddScoreInTable(static_cast<uint32_t>(i * 100));
            }
        }
        // Entries are stamped with the clock when they are added, so their times are made equal
        // here. This loop reaches the local table and Ann's, as she is current; Bob's table is
        // fetched from the cache below.
        for (auto* t : {g->iScores.get(), g->iPlayer->iScoreTable.get()})
            for (auto& list : t->iTable)
                for (auto& e : list) e->iTime = 1.5e12;
        for (auto& name : {"Bob"}) {
            auto p = g->iCache->GetCategoryItem(OGame::catPlayers, name).as<OPlayer>();
            for (auto& list : p->iScoreTable->iTable)
                for (auto& e : list) e->iTime = 1.5e12;
        }
        g->Write(OGame::catGlobal, OGame::strgResX, 800);
        g->Write(OGame::catGlobal, OGame::strgResY, 600);
        g->SaveCache();
    }
    rt::Bytes bytes = SaveBytes();
    // The root: an object (0x0A) with inline dynamic traits (0x0B) under "OCacheClass".
    ASSERT_GE(bytes.size(), 14u);
    // The byte 0x17 is 23, that is 11 * 2 + 1: a string of 11 bytes written in place. Three
    // leading bytes and the 11 letters make the 14 compared.
    EXPECT_EQ(rt::Bytes(bytes.begin(), bytes.begin() + 14),
              (rt::Bytes{0x0A, 0x0B, 0x17, 'O', 'C', 'a', 'c', 'h', 'e', 'C', 'l', 'a', 's', 's'}));
    // The whole file through an independent reader.
    auto row = [](const char* name, int score, int level) {
        return "OScoreParamsClass{iName=\"" + std::string(name) + "\", iScore=" + std::to_string(score) +
               ", iLevel=" + std::to_string(level) + ", iTime=d1500000000000}";
    };
    auto full = [&](const char* who) {  // the best five of six levels
        std::string s = "[";
        for (int i = 6; i >= 2; --i) s += (i < 6 ? ", " : "") + row(who, i * 100, i);
        return s + "]";
    };
    auto player = [&](const char* name, int total) {
        return "OPlayerClass{iName=\"" + std::string(name) + "\", iUniqueCode=\"" + name +
               "1700000000000\", iPassword=\"\", iMode=1, iRNDFactor=3, iGParams=[" +
               "OGameParamsClass{iLevel=0, iScore=0, iLevelScore=0, iCGamesStart=0, iCGamesEnd=0, iSavedGame=null, "
               "iExtended=null}, "
               "OGameParamsClass{iLevel=6, iScore=" +
               std::to_string(total) +
               ", iLevelScore=0, iCGamesStart=0, iCGamesEnd=0, iSavedGame=null, iExtended=null}], "
               "iScoreTable=OScoresTableClass{iMaxElements=5, iTable=[[], " +
               full(name) + "]}, iLang=\"en\"}";
    };
    // One entry per name in the local table; Bob's equal score was entered first.
    std::string local =
        "OScoresTableClass{iMaxElements=5, iTable=[[], [" + row("Bob", 600, 6) + ", " + row("Ann", 600, 6) + "]]}";
    // Members and keys must appear in exactly this order, so moving or adding a saved member fails
    // here. Only Global and Players stand at the root, since this test writes nothing to the
    // temporary category.
    std::string expected =
        "OCacheClass{|Global=OCacheClass{|Current Player=\"Ann\", Full Screen=false, Local Scores=" + local +
        ", Music Volume=d0.29999999999999999, ResX=800, ResY=600, Sound Volume=d0.59999999999999998}, "
        "Players=OCacheClass{|Ann=" +
        player("Ann", 2100) + ", Bob=" + player("Bob", 2100) + "}}";
    Amf3Reader reader(bytes);
    std::string got = reader.Read();
    // The value ends where the file ends; nothing may trail behind it.
    EXPECT_EQ(reader.pos(), bytes.size());
    EXPECT_EQ(got, expected);
    // And our own reader agrees: the file loads back whole.
    auto g = Start();
    EXPECT_EQ(g->prPlayerName(), "Ann");
    EXPECT_EQ(g->GetLocalScores(1, 1)->iName, "Ann");
    EXPECT_EQ(g->GetPersonalScores(1, 4)->iScore, 200u);
}

TEST_F(SaveTest, FacadeBackEnds) {
    // Drops the back-end that the fixture installed. The save that follows then makes OFileSystem
    // choose its default, the shared-object one, which has no paths to resolve.
    OFileSystem::Reset();
    EXPECT_TRUE(OFileSystem::saveFile("x/y.txt", OFileSystem::DATATYPE_STRING, "ünï"));  // default back-end
    OFileSystem::init<OFileSystemANDROID>();  // too late: the shared-object back-end stays
    EXPECT_EQ(OFileSystem::readFile("x/y.txt", OFileSystem::DATATYPE_STRING).as_text(), "ünï");
    EXPECT_FALSE(OFileSystem::resolvePath("x/y.txt"));
    EXPECT_TRUE(OFileSystem::readFile("nothing", OFileSystem::DATATYPE_STRING).is_absent());

    OFileSystem::Reset();
    OFileSystem::init<OFileSystemANDROID>();
    OFileSystem::init<OFileSystemSharedObject>();  // the first installation stays
    EXPECT_TRUE(OFileSystem::saveFile("sub/dir/t.txt", OFileSystem::DATATYPE_STRING, "Привет"));
    EXPECT_TRUE(rt::storage::exists(storage.file("sub/dir/t.txt")));
    EXPECT_EQ(OFileSystem::readFile("sub/dir/t.txt", OFileSystem::DATATYPE_STRING).as_text(), "Привет");
    auto bytes = std::make_shared<rt::amf3::ByteArray>(rt::Bytes{0, 1, 255});
    EXPECT_TRUE(OFileSystem::saveFile("b.bin", OFileSystem::DATATYPE_BYTEARRAY, bytes));
    EXPECT_EQ(OFileSystem::readFile("b.bin", OFileSystem::DATATYPE_BYTEARRAY).as<rt::amf3::ByteArray>()->bytes,
              bytes->bytes);
    EXPECT_TRUE(OFileSystem::saveFile("o.amf", OFileSystem::DATATYPE_OBJECT, rt::Value::record({{"k", 3}})));
    EXPECT_EQ(OFileSystem::readFile("o.amf", OFileSystem::DATATYPE_OBJECT)["k"].as_int(), 3);
    EXPECT_TRUE(OFileSystem::readFile("missing", OFileSystem::DATATYPE_BYTEARRAY).is_absent());
    // A path is resolved by name alone; the file need not exist.
    EXPECT_EQ(*OFileSystem::resolvePath("missing"), storage.file("missing"));
    traces.clear();
    // Refused are a path that climbs out at once, an absolute one, one that goes down a step and
    // then up two, and an empty one. Saving, reading and resolving must each refuse them.
    for (const char* bad : {"../escape", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_FALSE(OFileSystem::saveFile(bad, OFileSystem::DATATYPE_STRING, "x")) << bad;
        EXPECT_TRUE(OFileSystem::readFile(bad, OFileSystem::DATATYPE_STRING).is_absent()) << bad;
        EXPECT_FALSE(OFileSystem::resolvePath(bad)) << bad;
    }
    EXPECT_FALSE(traces.empty());
    EXPECT_FALSE(rt::storage::exists(fs::path(storage.path).parent_path() / "escape"));
}

TEST_F(SaveTest, UnreadableSavesAreKeptAsideByBothBackEnds) {
    // The default back-end keeps the save in its shared object's file; the other one in the
    // save file itself. Each case: what stands at that path, and whether it is a directory.
    const std::string so_path = storage.file("#SharedObjects/Tarnwick_Quorvane2.sol");
    struct Case {
        const char* name;
        bool shared_object;
        bool directory;
    } cases[] = {{"shared object: damaged file", true, false},
                 {"shared object: a directory", true, true},
                 {"save file: a directory", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OFileSystem::Reset();
        if (!c.shared_object) OFileSystem::init<OFileSystemANDROID>();
        std::string path = c.shared_object ? so_path : SavePath();
        fs::path parent = fs::path(path).parent_path();
        fs::create_directories(parent);
        rt::Bytes junk = {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04};  // a record cut short
        if (c.directory) {
            fs::create_directory(path);
            // A file inside the directory shows later that the directory was moved with its
            // contents and not emptied or replaced.
            std::ofstream(path + "/inside") << "kept";
        } else {
            ASSERT_TRUE(rt::storage::write_atomic(path, junk));
        }
        traces.clear();
        auto g = Start();
        EXPECT_EQ(g->prPlayerName(), "");
        ASSERT_FALSE(traces.empty());  // reported, not taken for a missing file
        g->prPlayerName("Ann");        // saves
        std::vector<std::string> aside;
        // Aside looks only at the storage root and the save file's name, while the shared object
        // lies in a folder of its own, so the search is repeated here for the path in use.
        for (auto& n : rt::storage::list(parent.string()))
            if (n.rfind(fs::path(path).filename().string() + ".damaged-", 0) == 0) aside.push_back(n);
        ASSERT_EQ(aside.size(), 1u);
        std::string kept = (parent / aside[0]).string();
        if (c.directory) {
            std::ifstream in(kept + "/inside");
            std::string text;
            in >> text;
            EXPECT_EQ(text, "kept");
        } else {
            EXPECT_EQ(*rt::storage::read(kept), junk);
        }
        EXPECT_EQ(Start()->prPlayerName(), "Ann");  // the new save is written and read back
        // Both names are cleared, so the next case finds its path free and counts only its own
        // kept copy.
        fs::remove_all(kept);
        fs::remove_all(path);
    }
}

TEST_F(SaveTest, WithoutAStorageDirectoryNothingIsSavedAndOneLineSaysSo) {
    for (bool shared_object : {true, false}) {
        SCOPED_TRACE(shared_object ? "shared-object back-end" : "file back-end");
        OFileSystem::Reset();
        if (!shared_object) OFileSystem::init<OFileSystemANDROID>();
        // An empty directory name stands for a platform that gives no place to store files.
        rt::storage::set_dir("");
        traces.clear();
        auto g = Start();
        g->prPlayerName("Ann");
        g->prPlayerName("Bob");
        EXPECT_FALSE(g->SaveCache());
        EXPECT_EQ(g->prPlayerName(), "Bob");  // the game goes on, without a save
        // The load and several saves all fail, yet the whole list of traces is one line: the
        // report is not repeated for each attempt.
        EXPECT_EQ(traces, std::vector<std::string>{"[Storage] no usable home directory: nothing is saved"});
        // With the directory back, the listing proves that the failed saves left nothing there.
        // The next round needs it as well to start from a known state.
        rt::storage::set_dir(storage.path);
        EXPECT_TRUE(rt::storage::list(storage.path).empty());
    }
}
