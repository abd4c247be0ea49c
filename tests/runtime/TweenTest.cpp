#include <gtest/gtest.h>

#include <vector>

#include "runtime/Tween.h"
#include "runtime/headless/HeadlessBackend.h"

TEST(Tween, QuadraticEaseOutOnTheVirtualClock) {
    rt::HeadlessBackend hb;
    std::vector<double> seen;
    int finished = 0;
    rt::Tween t([&](double v) { seen.push_back(v); }, 100, -600, 700);
    t.on_finish = [&] { ++finished; };
    t.start();
    EXPECT_EQ(seen, std::vector<double>{100});  // the start value at once
    for (int step = 1; step <= 7; ++step) {
        hb.frame(100);
        double u = step / 7.0;
        EXPECT_NEAR(seen.back(), 100 - 700 * (2 * u - u * u), 1e-9) << step;
    }
    EXPECT_EQ(seen.back(), -600);  // exactly the end value
    EXPECT_FALSE(t.running());
    hb.frames(3);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(finished, 1);
    // A late frame jumps to the end.
    t.start();
    hb.frame(5000);
    EXPECT_EQ(t.value(), -600);
    EXPECT_EQ(finished, 2);
}

TEST(Tween, StopLeavesThePropertyAndTheNodeMayGo) {
    rt::HeadlessBackend hb;
    auto node = std::make_shared<rt::Node>();
    auto t = rt::Tween::of(node, &rt::Node::x, 0, 100, 1000, rt::Tween::linear);
    bool finished = false;
    t->on_finish = [&] { finished = true; };
    t->start();
    hb.frame(250);
    EXPECT_DOUBLE_EQ(node->x, 25);
    t->stop();
    hb.frame(250);
    EXPECT_DOUBLE_EQ(node->x, 25);
    t->start();  // from the start again
    EXPECT_DOUBLE_EQ(node->x, 0);
    hb.frame(100);
    node.reset();
    hb.frame(100);  // the node went away: the tween stops, without finishing
    EXPECT_FALSE(t->running());
    EXPECT_FALSE(finished);
    // The finish handler may drop the tween.
    std::unique_ptr<rt::Tween> owned = std::make_unique<rt::Tween>([](double) {}, 0, 1, 10);
    owned->on_finish = [&] { owned.reset(); };
    owned->start();
    hb.frame(20);
    EXPECT_FALSE(owned);
}
