/*
 * Checks how the runtime's dynamic value reads, shares and compares its contents. Misfit reads
 * give an absent value or a fallback, copies of a list or record refer to one store, and functions
 * and nodes compare by identity.
 */
#include <gtest/gtest.h>

#include "runtime/Stage.h"
#include "runtime/Value.h"

using rt::Value;

TEST(Value, ReadsPastTheEndAndWrongKindsAsAbsent) {
    Value l = Value::list({1, 2.5, "x"});
    EXPECT_EQ(l[0].as_int(), 1);
    EXPECT_DOUBLE_EQ(l[1].as_real(), 2.5);
    EXPECT_EQ(l[2].as_text(), "x");
    EXPECT_TRUE(l[3].is_absent());
    // A negative index is out of range; it does not count back from the end.
    EXPECT_TRUE(l[-1].is_absent());
    EXPECT_TRUE(l["key"].is_absent());
    EXPECT_TRUE(Value(7)[0].is_absent());
    EXPECT_EQ(Value("t").as_int(42), 42);
    EXPECT_EQ(Value().as_text(), "");
    EXPECT_TRUE(Value()(Value()).is_absent());  // calling a non-function gives absent
}

TEST(Value, ListsAndRecordsAreShared) {
    Value a = Value::list({1});
    Value b = a;
    // Setting index 3 on a one-element list grows it to four; the skipped places 1 and 2 read as
    // absent.
    b.set(3, "far");
    EXPECT_EQ(a.size(), 4u);
    EXPECT_TRUE(a[2].is_absent());
    EXPECT_EQ(a[3].as_text(), "far");

    Value r = Value::record({{"F", 1}});
    Value r2 = r;
    r2.set("iPIter", 6);
    EXPECT_EQ(r["iPIter"].as_int(), 6);
    EXPECT_TRUE(r.has("F"));
}

namespace {
Value twice(const Value& v) { return v.as_int() * 2; }
Value thrice(const Value& v) { return v.as_int() * 3; }
}  // namespace

TEST(Value, FunctionsCompareByIdentity) {
    Value f = rt::fn_of(&twice);
    EXPECT_EQ(f(Value(4)).as_int(), 8);
    EXPECT_TRUE(Value(rt::fn_of(&twice)) == f);  // same factory, same identity
    EXPECT_FALSE(Value(rt::fn_of(&thrice)) == f);
    auto g1 = Value::fn([](const Value&) { return Value(1); });
    auto g2 = g1;
    EXPECT_TRUE(g1 == g2);
    // An equal body is not enough: each call to Value::fn here makes a separate identity.
    EXPECT_FALSE(g1 == Value::fn([](const Value&) { return Value(1); }));
    EXPECT_EQ(g1.as_fn().identity(), g2.as_fn().identity());
}

TEST(Value, NodeReferences) {
    auto c = std::make_shared<rt::Container>();
    Value v = c;
    EXPECT_TRUE(v.is_node());
    EXPECT_EQ(v.as<rt::Container>(), c);
    EXPECT_EQ(v.as<rt::Stage>(), nullptr);
    EXPECT_TRUE(v == Value(std::static_pointer_cast<rt::Node>(c)));
}
