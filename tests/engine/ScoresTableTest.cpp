/*
 * Checks the rules of OScoresTable alone, without a game: which scores enter a list, where they
 * land and what is pushed out. Lists are compared as short texts such as "A:300 B:200", so order,
 * names and scores are tested together. A parameterized test covers single entries, and two plain
 * tests cover clearing, lookups, reading back from AMF3 and modes beyond the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/GAME/OScoresTable.h"
#include "runtime/Amf3.h"

namespace {
// Walks one mode from index 0 until GetScore gives null, which it does at the end of the list, so
// an empty or unknown mode yields an empty text.
std::string Dump(const OScoresTable& t, int mode) {
    std::string s;
    for (int i = 0;; ++i) {
        auto e = t.GetScore(mode, i);
        if (!e) break;
        s += (s.empty() ? "" : " ") + e->iName + ":" + std::to_string(e->iScore);
    }
    return s;
}
}  // namespace

struct EntryCase {
    const char* name;
    std::vector<std::pair<std::string, uint32_t>> before;  // entered first, all accepted
    std::string who;
    uint32_t score;
    // When true, one name may hold several entries, as in a player's own table. When false, a name
    // keeps a single entry, which only an equal or higher score of that name replaces.
    bool replase;
    bool changed;
    std::string after;
};

class ScoreEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ScoreEntry, Rules) {
    const EntryCase& c = GetParam();
    // Two modes with three entries each. Everything is entered into mode 1, so mode 0 shows
    // whether an entry strays into another list.
    OScoresTable t(2, 3);
    for (auto& [n, s] : c.before) ASSERT_TRUE(t.AddScore(n, s, 1, 0, c.replase)) << c.name;
    EXPECT_EQ(t.AddScore(c.who, c.score, 1, 4, c.replase), c.changed) << c.name;
    EXPECT_EQ(Dump(t, 1), c.after) << c.name;
    EXPECT_EQ(Dump(t, 0), "") << c.name;  // other modes untouched
}

// With room for three, a new score must be above the lowest of a full list: after 300, 200, 100 a
// score of 100 is refused and 101 takes the last place. Test names are built from the index,
// because gtest does not accept the spaces and colons of the case names.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreEntry,
    ::testing::Values(
        EntryCase{"empty list takes 0", {}, "A", 0, false, true, "A:0"},
        EntryCase{"full refuses equal lowest",
                  {{"A", 300}, {"B", 200}, {"C", 100}},
                  "D",
                  100,
                  true,
                  false,
                  "A:300 B:200 C:100"},
        EntryCase{"full takes 101", {{"A", 300}, {"B", 200}, {"C", 100}}, "D", 101, true, true, "A:300 B:200 D:101"},
        EntryCase{"local: new name beats the lowest",
                  {{"A", 300}, {"B", 200}, {"C", 100}},
                  "D",
                  101,
                  false,
                  true,
                  "A:300 B:200 D:101"},
        EntryCase{"local: lower score of the name refused", {{"A", 150}}, "A", 120, false, false, "A:150"},
        EntryCase{"local: equal score refreshes", {{"A", 150}}, "A", 150, false, true, "A:150"},
        EntryCase{
            "local: higher replaces, no second entry", {{"A", 150}, {"B", 170}}, "A", 200, false, true, "A:200 B:170"},
        EntryCase{"local: full must be beaten first",
                  {{"X", 300}, {"A", 150}, {"C", 100}},
                  "A",
                  90,
                  false,
                  false,
                  "X:300 A:150 C:100"},
        EntryCase{
            "personal: one name fills every entry", {{"A", 10}, {"A", 20}}, "A", 30, true, true, "A:30 A:20 A:10"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ScoresTable, ClearGetAndRecord) {
    OScoresTable t(2, 5);
    EXPECT_EQ(t.GetScore(0, 0), nullptr);
    t.AddScore("A", 5, 0, 1);
    t.AddScore("B", 7, 1, 1);
    EXPECT_EQ(t.GetScore(0, 1), nullptr);  // at the list's length
    EXPECT_EQ(t.GetScore(5, 0), nullptr);
    EXPECT_EQ(t.GetRecord(0), 5u);
    // Reaching the record is enough, it need not be beaten: 5 counts against a record of 5, and 4
    // does not.
    EXPECT_TRUE(t.IsRecord(0, 5));
    EXPECT_FALSE(t.IsRecord(0, 4));
    t.Clear(0);
    EXPECT_EQ(Dump(t, 0), "");
    EXPECT_EQ(Dump(t, 1), "B:7");
    EXPECT_TRUE(t.AddScore("C", 0, 0, 1));
    EXPECT_EQ(t.FindByName(1, "B"), 0);
    EXPECT_EQ(t.FindByName(1, "Z"), -1);
    auto e = t.GetScore(0, 0);
    EXPECT_EQ(e->iLevel, 1);
    EXPECT_GT(e->iTime, 1.6e12);  // stamped in milliseconds since 1970
}

// The size a file gives is not taken: a table read back keeps its own size (the game then
// sets its own) and cuts longer lists to it.
TEST(ScoresTable, ReadBackKeepsAtMostItsSizeAndStaysWithinItsModes) {
    // With both aliases registered, the decoder builds real tables and entries. The foreign object
    // below is only a means to write chosen members in a chosen order.
    rt::amf3::register_class_alias<OScoresTable>("OScoresTableClass");
    rt::amf3::register_class_alias<OScoreParams>("OScoreParamsClass");
    rt::Value row = rt::Value::list();
    for (int i = 12; i >= 1; --i) row.push(rt::Value(std::make_shared<OScoreParams>("P", i * 10, 1)));
    // Both orders of the members: a reader matches them by name.
    for (bool size_first : {true, false}) {
        SCOPED_TRACE(size_first);
        std::vector<std::string> names = {"iMaxElements", "iTable"};
        // Three modes: the same twelve scores, 120 down to 10, in the first and last, and an empty
        // list between them.
        std::vector<rt::Value> values = {rt::Value(1000000), rt::Value::list({row, rt::Value::list(), row})};
        if (!size_first) {
            std::swap(names[0], names[1]);
            std::swap(values[0], values[1]);
        }
        auto stored = std::make_shared<rt::amf3::ForeignObject>("OScoresTableClass", names, false);
        stored->sealed_values = values;
        auto d = rt::amf3::decode(rt::amf3::encode(rt::Value(stored)));
        ASSERT_TRUE(d.ok) << d.error;
        auto t = d.value.as<OScoresTable>();
        ASSERT_TRUE(t);
        // The table's own size of ten wins over the million in the file, so 20 and 10 are cut and
        // 30 is the lowest left. A further 30 only equals it and is refused.
        EXPECT_EQ(t->iMaxElements, 10);
        const char* ten = "P:120 P:110 P:100 P:90 P:80 P:70 P:60 P:50 P:40 P:30";
        EXPECT_EQ(Dump(*t, 0), ten);
        EXPECT_EQ(Dump(*t, 2), ten);
        EXPECT_FALSE(t->AddScore("Q", 30, 2, 1, true));
        t->Limit(5);
        EXPECT_EQ(Dump(*t, 0), "P:120 P:110 P:100 P:90 P:80");
        // Shows that Limit also cut mode 2: its lowest is now 80, so 70 is refused, whereas the
        // ten entries from before would have let it in above 30.
        EXPECT_FALSE(t->AddScore("Q", 70, 2, 1, true));
    }
    // A mode past the table's lists is not a reason to grow it.
    OScoresTable t(2, 5);
    // Adding is refused, and clearing or sorting such a mode does nothing, so the table keeps its
    // two lists.
    EXPECT_FALSE(t.AddScore("A", 5, 2000000, 1));
    t.Clear(2000000);
    t.SortOn(2000000);
    EXPECT_EQ(t.iTable.size(), 2u);
}
