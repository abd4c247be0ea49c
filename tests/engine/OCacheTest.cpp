/*
 * Checks a named-value store with two levels: items under the root, and categories, which are
 * stores of the same class kept as ordinary items of the root. The tests write through one level
 * and read through the other, so they show that both see the same objects. They also fix how null
 * entries, missing names and empty stores differ, since each getter reports these in its own way.
 * The later tests compare the packed AMF3 bytes with a hand-built sequence and then decode them
 * into a store again, which relies on the class alias being registered first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OCache.h"
#include "runtime/Amf3.h"
#include "runtime/Trace.h"

using rt::Bytes;
using rt::Value;

namespace {

// Copies the names into plain strings so that one comparison covers content, order and count.
// Callers check for an absent list separately, because a store without names gives null and not an
// empty list.
std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].as_text());
    return out;
}

// Takes the bytes by value, so the caller's buffer stays unchanged and calls can be nested. A
// literal passed as s ends at its first zero byte, so a 0x00 would have to be added another way.
Bytes with(Bytes a, const std::string& s) {
    a.insert(a.end(), s.begin(), s.end());
    return a;
}

class OCacheTest : public ::testing::Test {
protected:
    // The alias must exist before packing: it is the class name the byte tests expect, and
    // decoding uses it to make an OCache instead of an untyped object.
    void SetUp() override { rt::amf3::register_class_alias<OCache>("OCacheClass"); }
    OCache c;
};

TEST_F(OCacheTest, ItemsKeepFalsyValuesAndNullEntries) {
    EXPECT_TRUE(c.GetItem("n").is_absent());
    EXPECT_FALSE(c.IsItem("n"));
    // Zero, false and the empty string are real values. Presence depends on null alone, so a
    // truthiness test in IsItem would lose all three.
    c.SetItem("n", 0);
    c.SetItem("f", false);
    c.SetItem("s", "");
    EXPECT_EQ(c.GetItem("n"), Value(0));
    EXPECT_TRUE(c.IsItem("n"));
    EXPECT_EQ(c.GetItem("f"), Value(false));
    EXPECT_TRUE(c.GetItem("s").is_text());

    // Storing null creates an entry that reads like a missing one: IsItem is false and GetItem is
    // absent, yet the name is still listed by GetNames.
    c.SetItem("gone", Value());
    EXPECT_FALSE(c.IsItem("gone"));
    EXPECT_TRUE(c.GetItem("gone").is_absent());
    c.DeleteItem("gone");  // an entry holding null stays
    c.DeleteItem("n");
    c.DeleteItem("never");
    // The order is sorted and not that of writing, which was n, f, s, gone.
    EXPECT_EQ(texts(c.GetNames()), (std::vector<std::string>{"f", "gone", "s"}));
    c.Clear();
    EXPECT_TRUE(c.GetNames().is_absent());
}

// Category reads, tests and deletes must accept a name that does not exist and leave the root as
// it was. The first write makes the nested store and puts it in the root as an ordinary item.
TEST_F(OCacheTest, CategoriesAreMadeByWritingOnly) {
    EXPECT_TRUE(c.GetCategoryItem("Global", "x").is_absent());
    EXPECT_FALSE(c.IsCategoryItem("Global", "x"));
    EXPECT_TRUE(c.GetCategoryNames("Global").is_absent());
    c.DeleteCategoryItem("Global", "x");
    EXPECT_FALSE(c.IsItem("Global"));  // reading and deleting made nothing

    c.SetCategoryItem("Global", "x", 5);
    ASSERT_TRUE(c.GetItem("Global").as<OCache>());
    EXPECT_EQ(c.GetCategoryItem("Global", "x"), Value(5));
    EXPECT_TRUE(c.IsCategoryItem("Global", "x"));

    c.SetCategoryItem("Global", "nothing", Value());
    c.DeleteCategoryItem("Global", "nothing");  // null: the name stays listed
    c.DeleteCategoryItem("Global", "missing");
    EXPECT_EQ(texts(c.GetCategoryNames("Global")), (std::vector<std::string>{"nothing", "x"}));
    c.DeleteCategoryItem("Global", "x");
    EXPECT_FALSE(c.IsCategoryItem("Global", "x"));

    // AddCategory returns the stored object itself, so the score written through the root below is
    // visible through tmp.
    auto tmp = c.AddCategory("Tmp");
    EXPECT_TRUE(c.GetCategoryNames("Tmp").is_absent());  // existing but empty: null, not []
    c.SetCategoryItem("Tmp", "Score", 10);
    EXPECT_EQ(tmp->GetItem("Score"), Value(10));
    // Null in place of a category counts as no category. The next write therefore builds a new
    // store, and holders of the old one, such as tmp, no longer see what the root holds.
    c.SetItem("Tmp", Value());
    c.SetCategoryItem("Tmp", "Score", 20);  // a null category is made afresh
    EXPECT_NE(c.GetItem("Tmp").as<OCache>(), tmp);
    EXPECT_EQ(c.GetCategoryItem("Tmp", "Score"), Value(20));
}

// Names compare as text, so "10" comes before "9" and capitals before small letters. U+1F600 is
// the pair D83D DE00 in UTF-16, and D83D is below FF21. Comparing the UTF-8 bytes would reverse
// these two, since F0 is above EF.
TEST_F(OCacheTest, NamesSortAsUtf16Text) {
    for (const char* n :
         {"alice", "Bob", "10", "9", "Zed", "\xEF\xBC\xA1" /* U+FF21 */, "\xF0\x9F\x98\x80" /* U+1F600 */})
        c.SetCategoryItem("Players", n, 1);
    EXPECT_EQ(texts(c.GetCategoryNames("Players")),
              (std::vector<std::string>{"10", "9", "Bob", "Zed", "alice",
                                        "\xF0\x9F\x98\x80",  // a surrogate pair sorts below U+E000..U+FFFF
                                        "\xEF\xBC\xA1"}));
}

// No copy is made on reading: pushing onto the returned list changes the stored one from one
// element to two. Code that wants a private list must copy it first.
TEST_F(OCacheTest, GettersGiveTheStoredObjectItself) {
    c.SetCategoryItem("Global", "list", Value::list({1}));
    c.GetCategoryItem("Global", "list").push(2);
    EXPECT_EQ(c.GetCategoryItem("Global", "list").size(), 2u);
    c.GetItem("Global").as<OCache>()->SetItem("y", 3);
    EXPECT_EQ(c.GetCategoryItem("Global", "y"), Value(3));
}

// A category write to a name that holds a plain value is dropped with one trace line; the 7 is not
// replaced by a store. Category reads on that name answer as if the category were missing.
TEST_F(OCacheTest, AValueThatIsNotACategoryIsKept) {
    c.SetItem("Global", 7);
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    c.SetCategoryItem("Global", "x", 1);
    // The sink refers to the local vector, so it has to be removed before the test returns.
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(c.GetItem("Global"), Value(7));
    EXPECT_TRUE(c.GetCategoryItem("Global", "x").is_absent());
    EXPECT_TRUE(c.GetCategoryNames("Global").is_absent());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(OCacheTest, PacksAnEmptyStoreAsACompleteObject) {
    EXPECT_EQ(c.Pack(), with({0x0A,   // object marker
                              0x0B,   // inline traits: no sealed members, dynamic
                              0x17},  // class name of 11 bytes, (11 << 1) | 1
                             "OCacheClass"
                             "\x01"));  // no dynamic members
}

// In AMF3 an inline string length is written as (n << 1) | 1, so "Tmp" gives 0x07 and "Score"
// gives 0x0B. That 0x0B is a length here, while the one in the root header describes the traits.
// The class name is written once; both categories refer back to it. An empty name, 0x01, ends each
// object's members.
TEST_F(OCacheTest, PacksCategoriesAsNestedStoresWithReferences) {
    c.SetCategoryItem("Global", "Sound Volume", 0.6);
    c.SetCategoryItem("Tmp", "Score", 120);
    Bytes want = with({0x0A, 0x0B, 0x17}, "OCacheClass");       // root store: traits [0]
    want = with(with(want, "\x0D"), "Global");                  // member name, 6 bytes
    want = with(want, "\x0A\x01");                              // a store again: traits reference 0
    want = with(with(want, "\x19"), "Sound Volume");            // 12 bytes
    want = with(want, "\x05\x3F\xE3\x33\x33\x33\x33\x33\x33");  // 0.6
    want = with(want, "\x01");                                  // end of "Global"
    want = with(with(want, "\x07"), "Tmp");
    want = with(want, "\x0A\x01");
    want = with(with(want, "\x0B"), "Score");
    // 0x04 marks an integer, and 120 fits in a single byte. The 0.6 above needs the double marker
    // 0x05 and eight bytes, highest byte first.
    want = with(want, "\x04\x78");  // 120
    want = with(want, "\x01\x01");  // end of "Tmp", end of the root
    EXPECT_EQ(c.Pack(), want);
}

// Covers what the byte tests leave out: lists, records, null entries and plain items beside
// categories. The same list value is stored under two players on purpose.
TEST_F(OCacheTest, PackedStoreReadsBackWithItsCategoriesAndSharing) {
    Value shared = Value::list({"a", 2.5});
    c.SetCategoryItem("Players", "ann", shared);
    c.SetCategoryItem("Players", "bob", shared);
    c.SetCategoryItem("Global", "custom_statistic_config", Value::record({{"name_entered", true}}));
    c.SetCategoryItem("Global", "null entry", Value());
    c.SetItem("top", "level");

    auto d = rt::amf3::decode(c.Pack());
    ASSERT_TRUE(d.ok) << d.error;
    auto back = d.value.as<OCache>();
    ASSERT_TRUE(back);
    // Packing the decoded store must give identical bytes, so neither the names nor their order
    // may change on the way through.
    EXPECT_EQ(back->Pack(), c.Pack());
    EXPECT_TRUE(back->GetItem("Players").as<OCache>());
    EXPECT_EQ(back->GetCategoryItem("Players", "ann").as_list(), back->GetCategoryItem("Players", "bob").as_list());
    EXPECT_EQ(back->GetCategoryItem("Players", "ann")[1], Value(2.5));
    EXPECT_EQ(back->GetCategoryItem("Global", "custom_statistic_config")["name_entered"], Value(true));
    EXPECT_EQ(texts(back->GetCategoryNames("Global")),
              (std::vector<std::string>{"custom_statistic_config", "null entry"}));
    EXPECT_EQ(back->GetItem("top"), Value("level"));
}

}  // namespace
