/*
 * Parses a sample command line into a map of names and values, checks the trace lines for what was
 * ignored, then stores the map and empties it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/StartParameters.h"
#include "runtime/Trace.h"

namespace {

TEST(StartParameters, ArgumentsOfTheFormNameValue) {
    std::vector<std::string> traces;
    rt::set_trace_sink([&](const std::string& l) { traces.push_back(l); });
    // The first "=" splits name from value, and the later Lang wins. The four ignored are "-x=1",
    // "--=v", "--verbose" and "plain".
    const char* argv[] = {"quorvane2", "--Lang=de", "--area=", "--cheatsEnabled=a=b", "-x=1",
                          "--=v",      "--verbose", "plain",   "--Lang=fr",           nullptr};
    rt::StartParameters p = rt::parse_start_arguments(9, argv);
    rt::set_trace_sink(nullptr);
    EXPECT_EQ(p, (rt::StartParameters{{"Lang", "fr"}, {"area", ""}, {"cheatsEnabled", "a=b"}}));
    EXPECT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0], "Start parameters: ignored argument \"-x=1\" (expected --name=value)");

    rt::set_start_parameters(p);
    EXPECT_EQ(rt::start_parameters().at("Lang"), "fr");
    rt::set_start_parameters({});
    EXPECT_TRUE(rt::start_parameters().empty());
}

}  // namespace
