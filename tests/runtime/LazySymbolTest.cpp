// Symbol classes named before the asset root is known read their library at first use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Library.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "support/PixelTest.h"

TEST(LazySymbolClass, ReadsItsLibraryAtTheFirstInstance) {
    rt::Library& lib = rt::Library::get();
    lib.set_root("/nonexistent");
    auto font = std::make_shared<rt::SymbolClass>("library", "OFont");
    auto missing = std::make_shared<rt::SymbolClass>("library", "NoSuchSymbol");
    EXPECT_EQ(font->qualified_name(), "library.OFont");
    lib.set_root(qvtest::SourceDir() + "/assets");
    auto a = font->instance();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "OFont");
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::TextField>(a->child_at(0)));
    EXPECT_NE(font->instance().get(), a.get());  // a new tree each time

    std::vector<std::string> traced;
    rt::set_trace_sink([&](const std::string& l) { traced.push_back(l); });
    auto empty = missing->instance();
    missing->instance();
    rt::set_trace_sink(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->num_children(), 0u);
    EXPECT_EQ(traced.size(), 1u);  // looked for once
}
