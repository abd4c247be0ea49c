// Random and mutated input for the AMF3 reader (run under the sanitizer build too):
// it never crashes, and whatever it accepts can be written and read back unchanged.
#include <gtest/gtest.h>

#include <random>

#include "runtime/Amf3.h"
#include "runtime/Trace.h"

using rt::Bytes;
using rt::Value;
namespace amf3 = rt::amf3;

namespace {

// Sealed only: amf_sealed_names lists the members that amf_get and amf_set answer to. Any other
// name reads as an empty Value and is ignored when set.
class Pair : public rt::AmfObject {
public:
    Value a, b;
    std::vector<std::string> amf_sealed_names() const override { return {"a", "b"}; }
    Value amf_get(const std::string& n) const override { return n == "a" ? a : n == "b" ? b : Value(); }
    void amf_set(const std::string& n, const Value& v) override {
        if (n == "a") a = v;
        if (n == "b") b = v;
    }
};

// The counterpart of Pair: it names no sealed members, so everything it holds travels as dynamic
// name and value pairs kept in members.
class Open : public rt::AmfObject {
public:
    rt::Record members;
    bool amf_dynamic() const override { return true; }
    std::vector<std::pair<std::string, Value>> amf_dynamic_members() const override {
        return {members.begin(), members.end()};
    }
    void amf_set_dynamic(const std::string& n, const Value& v) override { members[n] = v; }
};

// Every type, references of every kind, typed objects of both kinds.
Bytes sample() {
    auto pair = std::make_shared<Pair>();
    pair->a = Value("shared");
    // Negative but within 29 bits, so it stays an integer, in the four-byte U29 form.
    pair->b = Value(-70000);
    auto open = std::make_shared<Open>();
    open->members["p"] = Value(pair);
    open->members["q"] = Value::list({Value("shared"), 1.25, Value(pair)});
    auto mixed = std::make_shared<amf3::MixedArray>();
    // 1 << 29 is above the largest 29-bit integer, 268435455, so the writer has to fall back to a
    // double.
    mixed->assoc = {{"k", Value("shared")}, {"n", Value(1 << 29)}};
    mixed->dense = {true, false, Value()};
    Value rec = Value::record({{"name", "Ёлка"}, {"when", Value(std::make_shared<amf3::Date>(1.7e12))}});
    // Sharing is what yields references: open sits under two keys, rec twice in recs, and pair
    // under p, in q and in pairs.
    Value root = Value::record({
        {"open", Value(open)},
        {"again", Value(open)},
        {"mixed", Value(mixed)},
        {"bytes", Value(std::make_shared<amf3::ByteArray>(Bytes{0, 1, 2, 0xFF}))},
        {"recs", Value::list({rec, rec, Value::record({{"name", "x"}})})},
        {"pairs", Value::list({Value(std::make_shared<Pair>()), Value(pair)})},
    });
    return amf3::encode(root);
}

// Anything the reader accepts is a value the writer can write, and reads back the same.
void check_accepted(const Bytes& in) {
    auto d = amf3::decode(in);
    if (!d.ok) {
        ASSERT_FALSE(d.error.empty());
        return;
    }
    // Less than the whole input is fine: the reader stops after one value, and edits may leave
    // bytes behind it.
    ASSERT_LE(d.consumed, in.size());
    Bytes once;
    ASSERT_TRUE(amf3::encode(d.value, once));
    auto again = amf3::decode(once);
    ASSERT_TRUE(again.ok) << again.error;
    ASSERT_EQ(again.consumed, once.size());
    // Compares the two encodings, not the input: an accepted input may use a longer form, such as
    // a non-minimal U29, which the first encode normalises. From then on the bytes must stay the
    // same.
    ASSERT_EQ(amf3::encode(again.value), once);
}

class Amf3Fuzz : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed before any decode: under an unregistered alias the reader builds a ForeignObject,
        // and as<Open>() would not find its class.
        amf3::register_class_alias<Pair>("fuzz.Pair");
        amf3::register_class_alias<Open>("fuzz.Open");
        rt::set_trace_sink([](const std::string&) {});
    }
    void TearDown() override { rt::set_trace_sink(nullptr); }
    // The seed is fixed and gtest builds a new fixture for each test, so a failing iteration comes
    // back whichever tests ran before it.
    std::mt19937 rng{20240611};
    std::uint8_t byte() {
        // Markers, the common U29 headers and arbitrary bytes, about equally often.
        static const std::uint8_t interesting[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                   0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x11, 0x13,
                                                   0x23, 0x80, 0x81, 0xBF, 0xFF, 0x7F, 0x61};
        std::uniform_int_distribution<int> pick(0, 2);
        if (pick(rng) == 0) return static_cast<std::uint8_t>(rng());
        return interesting[rng() % sizeof interesting];
    }
};

TEST_F(Amf3Fuzz, SampleIsAccepted) {
    Bytes s = sample();
    auto d = amf3::decode(s);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.consumed, s.size());
    EXPECT_EQ(d.value["open"].as_object(), d.value["again"].as_object());
    EXPECT_EQ(d.value["open"].as<Open>()->members["p"].as<Pair>()->b, Value(-70000));
    check_accepted(s);
}

TEST_F(Amf3Fuzz, RandomBytes) {
    for (int i = 0; i < 30000; ++i) {
        // 0 to 96 bytes, so empty input is covered too.
        Bytes in(rng() % 97);
        for (auto& b : in) b = byte();
        check_accepted(in);
        // A failed ASSERT in check_accepted only returns from that function; this stops the loop
        // at the first bad input.
        if (HasFatalFailure()) return;
    }
}

TEST_F(Amf3Fuzz, MutatedSamples) {
    const Bytes base = sample();
    for (int i = 0; i < 30000; ++i) {
        Bytes in = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        // Edits pile up on one copy. A truncation at 0 can empty it, and the modulo below would
        // then divide by zero.
        for (int e = 0; e < edits && !in.empty(); ++e) {
            size_t at = rng() % in.size();
            switch (rng() % 6) {
                case 0: in[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
                case 1: in[at] = byte(); break;
                case 2: in.insert(in.begin() + static_cast<long>(at), byte()); break;
                case 3: in.erase(in.begin() + static_cast<long>(at)); break;
                case 4: in.resize(at); break;
                case 5: {
                    // Clipped to what follows at: with 10 bytes, at 7 and a draw of 9, len is 3.
                    size_t len = std::min<size_t>(1 + rng() % 16, in.size() - at);
                    // Copied out first, since a vector's insert must not be given a range of its
                    // own elements.
                    Bytes chunk(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + len));
                    in.insert(in.begin() + static_cast<long>(rng() % in.size()), chunk.begin(), chunk.end());
                    break;
                }
            }
        }
        check_accepted(in);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
