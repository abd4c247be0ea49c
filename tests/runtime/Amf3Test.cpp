// AMF3 against byte vectors written by hand from the AMF3 format: each vector is what
// any conforming writer produces and must read back in any conforming reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Amf3.h"
#include "runtime/Trace.h"

using rt::Bytes;
using rt::Value;
namespace amf3 = rt::amf3;

namespace {

// A sealed class with two members, registered as "test.Point".
class Point : public rt::AmfObject {
public:
    int x = 0, y = 0;
    std::vector<std::string> amf_sealed_names() const override { return {"x", "y"}; }
    Value amf_get(const std::string& n) const override { return n == "x" ? Value(x) : n == "y" ? Value(y) : Value(); }
    void amf_set(const std::string& n, const Value& v) override {
        if (n == "x") x = v.as_int();
        if (n == "y") y = v.as_int();
    }
};

// A dynamic class with one sealed member, registered as "test.Bag".
class Bag : public rt::AmfObject {
public:
    std::string label;
    rt::Record extra;
    std::vector<std::string> amf_sealed_names() const override { return {"label"}; }
    Value amf_get(const std::string& n) const override { return n == "label" ? Value(label) : Value(); }
    void amf_set(const std::string& n, const Value& v) override {
        if (n == "label") label = v.as_text();
    }
    bool amf_dynamic() const override { return true; }
    std::vector<std::pair<std::string, Value>> amf_dynamic_members() const override {
        return {extra.begin(), extra.end()};
    }
    void amf_set_dynamic(const std::string& n, const Value& v) override { extra[n] = v; }
};

void register_test_aliases() {
    amf3::register_class_alias<Point>("test.Point");
    amf3::register_class_alias<Bag>("test.Bag");
}

std::shared_ptr<Point> point(int x, int y) {
    auto p = std::make_shared<Point>();
    p->x = x;
    p->y = y;
    return p;
}

Bytes with(Bytes a, const std::string& s) {
    a.insert(a.end(), s.begin(), s.end());
    return a;
}

std::string hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (auto c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

struct Golden {
    const char* name;
    std::function<Value()> make;
    Bytes bytes;
};

const std::vector<Golden>& goldens() {
    // clang-format off
    static const std::vector<Golden> cases = {
        {"null", [] { return Value(); }, {0x01}},  // null marker
        {"false", [] { return Value(false); }, {0x02}},
        {"true", [] { return Value(true); }, {0x03}},
        {"int 0", [] { return Value(0); },
         {0x04,    // integer marker
          0x00}},  // U29, one byte
        {"int 127", [] { return Value(127); }, {0x04, 0x7F}},  // largest one-byte U29
        {"int 128", [] { return Value(128); },
         {0x04,
          0x81,    // 1 << 7, more bytes follow
          0x00}},  // low 7 bits
        {"int 16383", [] { return Value(16383); }, {0x04, 0xFF, 0x7F}},   // largest two-byte U29
        {"int 16384", [] { return Value(16384); }, {0x04, 0x81, 0x80, 0x00}},  // 1 << 14 in three bytes
        {"int 2097151", [] { return Value(2097151); }, {0x04, 0xFF, 0xFF, 0x7F}},  // largest three-byte U29
        {"int 2097152", [] { return Value(2097152); },
         {0x04,
          0x80,    // bits 28..22
          0xC0,    // bits 21..15 (bit 21 set)
          0x80,    // bits 14..8
          0x00}},  // fourth byte carries a full 8 bits
        {"int max 29-bit", [] { return Value(268435455); }, {0x04, 0xBF, 0xFF, 0xFF, 0xFF}},
        {"int -1", [] { return Value(-1); }, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},  // 29-bit two's complement
        {"int min 29-bit", [] { return Value(-268435456); }, {0x04, 0xC0, 0x80, 0x80, 0x00}},
        {"int above 29 bits", [] { return Value(268435456); },
         {0x05,                                            // double marker
          0x41, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // 2^28, big-endian IEEE 754
        {"int below 29 bits", [] { return Value(-268435457); },
         {0x05, 0xC1, 0xB0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {"int max 32-bit", [] { return Value(2147483647); },
         {0x05, 0x41, 0xDF, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x00}},
        {"double 1.5", [] { return Value(1.5); }, {0x05, 0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"double 0.1", [] { return Value(0.1); }, {0x05, 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {"whole real stays double", [] { return Value(2.0); },
         {0x05, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"empty string", [] { return Value(""); },
         {0x06,    // string marker
          0x01}},  // length 0, inline; never entered in the table
        {"string", [] { return Value("hello"); },
         with({0x06,     // string marker
               0x0B},    // (5 << 1) | 1: inline, 5 bytes
              "hello")},
        {"string counts bytes", [] { return Value("\xC3\xA9"); },
         {0x06,
          0x05,           // (2 << 1) | 1: two UTF-8 bytes for one code point
          0xC3, 0xA9}},   // é
        {"string references", [] { return Value::list({"a", "a", ""}); },
         {0x09,          // array marker
          0x07,          // (3 << 1) | 1: inline, 3 dense elements
          0x01,          // no associative members
          0x06, 0x03,    // "a" inline, string table [0] = "a"
          0x61,
          0x06, 0x00,    // string reference 0 << 1
          0x06, 0x01}},  // empty string is always inline
        {"date", [] { return Value(std::make_shared<amf3::Date>(1e12)); },
         {0x08,                                            // date marker
          0x01,                                            // inline
          0x42, 0x6D, 0x1A, 0x94, 0xA2, 0x00, 0x00, 0x00}},  // 1e12 ms since 1970
        {"byte array", [] { return Value(std::make_shared<amf3::ByteArray>(Bytes{1, 2, 3})); },
         {0x0C,              // byte array marker
          0x07,              // (3 << 1) | 1
          0x01, 0x02, 0x03}},
        {"empty array", [] { return Value::list(); }, {0x09, 0x01, 0x01}},
        {"dense array", [] { return Value::list({1, true, Value()}); },
         {0x09, 0x07, 0x01,  // 3 dense elements, no associative part
          0x04, 0x01,        // 1
          0x03,              // true
          0x01}},            // null
        {"mixed array",
         [] {
             auto m = std::make_shared<amf3::MixedArray>();
             m->assoc = {{"k", true}};
             m->dense = {1};
             return Value(m);
         },
         {0x09,
          0x03,          // 1 dense element
          0x03, 0x6B,    // associative name "k"
          0x03,          // its value true
          0x01,          // end of associative part
          0x04, 0x01}},  // dense [0] = 1
        {"anonymous object", [] { return Value::record({{"a", 1}}); },
         {0x0A,          // object marker
          0x0B,          // inline traits: 0 sealed members, dynamic, 0b1011
          0x01,          // class name "" (anonymous)
          0x03, 0x61,    // dynamic member name "a"
          0x04, 0x01,    // its value 1
          0x01}},        // empty name ends the dynamic members
        {"traits reference", [] { return Value::list({Value::record(), Value::record()}); },
         {0x09, 0x05, 0x01,  // array of 2 (object table [0])
          0x0A, 0x0B, 0x01,  // anonymous object, traits table [0] (object table [1])
          0x01,              // no dynamic members
          0x0A,
          0x01,              // traits reference (0 << 2) | 1
          0x01}},
        {"object reference",
         [] {
             Value r = Value::record();
             return Value::list({r, r});
         },
         {0x09, 0x05, 0x01,  // the array itself is object table [0]
          0x0A, 0x0B, 0x01, 0x01,
          0x0A,
          0x02}},            // object reference 1 << 1: the record, not the array
        {"sealed typed object", [] { return Value(point(1, 2)); },
         with(with(with({0x0A,          // object marker
                         0x23,          // 2 sealed members, not dynamic: (2 << 4) | 0b0011
                         0x15},         // class name, (10 << 1) | 1
                        "test.Point"),
                   std::string("\x03x\x03y", 4)),  // sealed member names "x" and "y"
              std::string("\x04\x01\x04\x02", 4))},  // x = 1, y = 2; no dynamic part
        {"typed objects share traits and names",
         [] { return Value::list({point(1, 2), point(3, 4)}); },
         with(with(with({0x09, 0x05, 0x01, 0x0A, 0x23, 0x15}, "test.Point"), std::string("\x03x\x03y\x04\x01\x04\x02", 8)),
              std::string("\x0A\x01"            // second object: traits reference 0
                          "\x04\x03\x04\x04",   // x = 3, y = 4
                          6))},
        {"dynamic typed object",
         [] {
             auto b = std::make_shared<Bag>();
             b->label = "L";
             b->extra["z"] = Value("L");
             return Value(b);
         },
         with(with({0x0A,
                    0x1B,   // 1 sealed member, dynamic: (1 << 4) | 0b1011
                    0x11},  // class name, (8 << 1) | 1
                   "test.Bag"),
              std::string("\x0Blabel"  // sealed name "label" (5 bytes)
                          "\x06\x03L"  // label = "L", string table [2]
                          "\x03z"      // dynamic name "z"
                          "\x06\x04"   // value: string reference 2
                          "\x01",      // end of dynamic members
                          14))},
    };
    // clang-format on
    return cases;
}

class Amf3 : public ::testing::Test {
protected:
    void SetUp() override { register_test_aliases(); }
};

TEST_F(Amf3, WritesEveryTypeAsTheFormatSays) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(hex(amf3::encode(g.make())), hex(g.bytes));
    }
}

TEST_F(Amf3, ReadsEveryGoldenVectorBackToTheSameBytes) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.name);
        auto d = amf3::decode(g.bytes);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.consumed, g.bytes.size());
        EXPECT_EQ(hex(amf3::encode(d.value)), hex(g.bytes));
    }
}

TEST_F(Amf3, ReadsScalarsAsTheirKinds) {
    struct Case {
        Bytes in;
        Value want;
        Value::Kind kind;
    } cases[] = {
        {{0x00}, Value(), Value::Kind::Absent},                         // undefined reads as absent
        {{0x01}, Value(), Value::Kind::Absent},                         // null
        {{0x04, 0xFF, 0xFF, 0xFF, 0xFE}, Value(-2), Value::Kind::Int},  // sign extension from bit 28
        {{0x04, 0x80, 0x80, 0x80, 0x01}, Value(1), Value::Kind::Int},   // non-minimal U29 is still 1
        {{0x04, 0x8F, 0xFF, 0xFF, 0xFF}, Value(0x3FFFFFF), Value::Kind::Int},
        {{0x05, 0x40, 0x00, 0, 0, 0, 0, 0, 0}, Value(2.0), Value::Kind::Real},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.in));
        auto d = amf3::decode(c.in);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.value.kind(), c.kind);
        EXPECT_EQ(d.value, c.want);
    }
}

TEST_F(Amf3, ReferencesReadAsTheSameObject) {
    // [d, d, b, b, r, r]: a date, a byte array and a record, each written once and then named by reference.
    Bytes in = {0x09, 0x0D, 0x01,                                      // array of 6: object [0]
                0x08, 0x01, 0x42, 0x6D, 0x1A, 0x94, 0xA2, 0,    0, 0,  // date: object [1]
                0x08, 0x02,                                            // date reference 1
                0x0C, 0x03, 0xAB,                                      // byte array of 1: object [2]
                0x0C, 0x04,                                            // reference 2
                0x0A, 0x0B, 0x01, 0x03, 0x71, 0x04, 0x05, 0x01,        // {q: 5}: object [3]
                0x0A, 0x06};                                           // reference 3
    auto d = amf3::decode(in);
    ASSERT_TRUE(d.ok) << d.error;
    const Value& v = d.value;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].as<amf3::Date>()->ms, 1e12);
    EXPECT_EQ(v[0].as_object(), v[1].as_object());
    EXPECT_EQ(v[2].as<amf3::ByteArray>()->bytes, Bytes{0xAB});
    EXPECT_EQ(v[2].as_object(), v[3].as_object());
    EXPECT_EQ(v[4]["q"], Value(5));
    EXPECT_EQ(v[4].as_record(), v[5].as_record());
}

TEST_F(Amf3, RegisteredAliasesBuildTheirClassUnknownOnesAreKeptAsTheyCame) {
    // A foreign writer's traits: members in another order, one member the class lacks.
    Bytes known = with(with({0x0A, 0x33, 0x15}, "test.Point"),  // 3 sealed members
                       std::string("\x03y\x03w\x03x"            // y, w (unknown), x
                                   "\x04\x07\x04\x09\x04\x08",  // y = 7, w = 9, x = 8
                                   12));
    auto d = amf3::decode(known);
    ASSERT_TRUE(d.ok) << d.error;
    auto p = d.value.as<Point>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 8);
    EXPECT_EQ(p->y, 7);

    Bytes unknown = with(with({0x0A, 0x1B, 0x0F}, "no.Such"),  // 1 sealed, dynamic
                         std::string("\x03s\x04\x01"           // sealed s = 1
                                     "\x03t\x04\x02\x01",      // dynamic t = 2, end
                                     9));
    d = amf3::decode(unknown);
    ASSERT_TRUE(d.ok) << d.error;
    auto foreign = d.value.as<amf3::ForeignObject>();
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->alias, "no.Such");
    EXPECT_EQ(foreign->amf_get("s"), Value(1));
    ASSERT_EQ(foreign->dynamic_members.size(), 1u);
    EXPECT_EQ(foreign->dynamic_members[0].second, Value(2));
    EXPECT_EQ(amf3::encode(d.value), unknown);  // written back byte for byte
}

TEST_F(Amf3, StopsAfterOneValueAndReportsWhatItTook) {
    Bytes in = {0x04, 0x05, 0xFF, 0xFF};
    auto d = amf3::decode(in);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.consumed, 2u);
    EXPECT_EQ(d.value, Value(5));
}

TEST_F(Amf3, RefusesDamagedInput) {
    struct Case {
        const char* name;
        Bytes in;
    } cases[] = {
        {"empty input", {}},
        {"integer without its U29", {0x04}},
        {"U29 cut after a continuation byte", {0x04, 0x81}},
        {"double cut short", {0x05, 0x3F, 0xF8, 0x00}},
        {"string longer than the input", {0x06, 0x07, 0x61}},
        {"string reference before any string", {0x06, 0x02}},
        {"huge string length", {0x06, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"array count beyond the input", {0x09, 0x7F, 0x01}},
        {"huge array count", {0x09, 0xBF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"array elements cut short", {0x09, 0x05, 0x01, 0x04}},
        {"associative part never ends", {0x09, 0x01, 0x03, 0x61, 0x04, 0x01}},
        {"object reference past the table", {0x0A, 0x02}},
        {"array reference to itself", {0x09, 0x03, 0x01, 0x09, 0x00}},
        {"object member referring to its owner", {0x0A, 0x0B, 0x01, 0x03, 0x61, 0x0A, 0x00, 0x01}},
        {"traits reference past the table", {0x0A, 0x05}},
        {"externalizable traits", {0x0A, 0x07, 0x03, 0x61}},
        {"sealed member count beyond the input", {0x0A, 0xF3, 0x73, 0x01}},
        {"dynamic members never end", {0x0A, 0x0B, 0x01, 0x03, 0x61, 0x04, 0x01}},
        {"sealed member value missing", {0x0A, 0x13, 0x01, 0x03, 0x61}},
        {"date reference past the table", {0x08, 0x00}},
        {"date cut short", {0x08, 0x01, 0x42}},
        {"byte array longer than the input", {0x0C, 0x07, 0x01, 0x02}},
        {"byte array reference past the table", {0x0C, 0x02}},
        {"XML document", {0x07, 0x03, 0x3C}},
        {"XML", {0x0B, 0x03, 0x3C}},
        {"vector of int", {0x0D, 0x01, 0x00}},
        {"dictionary", {0x11, 0x01, 0x00}},
        {"unknown marker", {0x12}},
        {"marker 0xFF", {0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = amf3::decode(c.in);
        EXPECT_FALSE(d.ok);
        EXPECT_FALSE(d.error.empty());
        EXPECT_TRUE(d.value.is_absent());
    }
}

TEST_F(Amf3, NestingIsBoundedTheSameWayBothWays) {
    auto nested = [](size_t depth) {
        Value v;
        for (size_t i = 0; i < depth; ++i) v = Value::list({v});
        return v;
    };
    auto nested_bytes = [](size_t depth) {
        Bytes b;
        for (size_t i = 0; i < depth; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});  // array of one
        b.push_back(0x01);
        return b;
    };
    const size_t limit = amf3::Limits{}.max_depth;

    auto d = amf3::decode(nested_bytes(limit));
    EXPECT_TRUE(d.ok) << d.error;
    EXPECT_EQ(hex(amf3::encode(nested(limit))), hex(nested_bytes(limit)));

    EXPECT_FALSE(amf3::decode(nested_bytes(limit + 1)).ok);
    // Far deeper than any stack would allow if the reader recursed without a bound.
    EXPECT_FALSE(amf3::decode(nested_bytes(200000)).ok);

    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    Bytes out = {0xEE};
    EXPECT_FALSE(amf3::encode(nested(limit + 1), out));
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(out, Bytes{0xEE});  // left as it was
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[AMF3]"), std::string::npos);
}

TEST_F(Amf3, RefusesToWriteACycle) {
    Value list = Value::list();
    list.push(list);
    rt::set_trace_sink([](const std::string&) {});
    Bytes out;
    EXPECT_FALSE(amf3::encode(list, out));
    rt::set_trace_sink(nullptr);
    EXPECT_TRUE(out.empty());
    list.as_list()->clear();  // break the cycle
}

TEST_F(Amf3, CapsWhatReferencesCanMultiply) {
    // One 1000-byte string and 3000 references to it: 3 MB of text from 7 kB of input.
    Bytes in = {0x09, 0xAE, 0x73, 0x01};      // array of 3001 ((3001 << 1) | 1 = 6003)
    in.insert(in.end(), {0x06, 0x8F, 0x51});  // string of 1000 bytes ((1000 << 1) | 1 = 2001)
    in.insert(in.end(), 1000, 'x');
    for (int i = 0; i < 3000; ++i) in.insert(in.end(), {0x06, 0x00});
    ASSERT_TRUE(amf3::decode(in).ok);

    amf3::Limits small;
    small.max_bytes = 1 << 20;
    auto d = amf3::decode(in, small);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("limit"), std::string::npos);
}

TEST_F(Amf3, ReferencesCountAtWhatTheyExpandTo) {
    // A list naming one small object n times, and a list naming that list n times.
    auto bomb = [](uint32_t n) {
        auto u29 = [](Bytes& b, uint32_t v) {  // values below 2^21
            if (v >= 0x4000) b.push_back(static_cast<uint8_t>(0x80 | (v >> 14)));
            if (v >= 0x80) b.push_back(static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F)));
            b.push_back(static_cast<uint8_t>(v & 0x7F));
        };
        Bytes b = {0x09};  // outer list: object 0
        u29(b, (n << 1) | 1);
        b.insert(b.end(), {0x01, 0x09});  // inner list: object 1
        u29(b, (n << 1) | 1);
        b.insert(b.end(), {0x01, 0x0A, 0x0B, 0x01, 0x03, 'q', 0x04, 0x05, 0x01});  // {q: 5}: object 2
        for (uint32_t i = 1; i < n; ++i) b.insert(b.end(), {0x0A, 0x04});          // object 2 again
        for (uint32_t i = 1; i < n; ++i) b.insert(b.end(), {0x09, 0x02});          // object 1 again
        return b;
    };
    auto d = amf3::decode(bomb(100));  // ten thousand in all: well within the budget
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.value.size(), 100u);
    EXPECT_EQ(d.value[99].as_list(), d.value[0].as_list());  // still one shared list
    EXPECT_EQ(d.value[99][99]["q"], Value(5));

    Bytes big = bomb(3000);  // 12 kB that name nine million objects
    d = amf3::decode(big);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("limit"), std::string::npos) << d.error;
    amf3::Limits small;
    small.max_bytes = 200000;
    EXPECT_FALSE(amf3::decode(bomb(100), small).ok);  // 10000 objects of 32 bytes and more
}

TEST_F(Amf3, ValuesItCannotHoldBecomeNullWithATraceLine) {
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    Bytes b = amf3::encode(Value::list({Value::fn([](const Value&) { return Value(); }),
                                        Value(std::make_shared<rt::Object>()), Value::record({{"", 1}, {"k", 2}})}));
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(hex(b), hex({0x09, 0x07, 0x01,
                           0x01,                    // function: null
                           0x01,                    // plain object: null
                           0x0A, 0x0B, 0x01,        // record: the empty name is left out
                           0x03, 0x6B, 0x04, 0x02,  // k = 2
                           0x01}));
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(Amf3, ComputedMembersAreNeverTakenForEarlierObjects) {
    // Members made afresh on every read: a freed list must not be named by reference
    // when a later one happens to get its address.
    class Fresh : public rt::AmfObject {
    public:
        std::vector<std::string> amf_sealed_names() const override { return {"a", "b", "c"}; }
        Value amf_get(const std::string& n) const override { return Value::list({Value(n)}); }
    };
    Fresh f;
    auto d = amf3::decode(amf3::encode_object(f));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.value["a"][0], Value("a"));
    EXPECT_EQ(d.value["b"][0], Value("b"));
    EXPECT_EQ(d.value["c"][0], Value("c"));
}

}  // namespace
