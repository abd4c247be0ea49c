// The subscription group (listener and timer ids cancelled together) and the return watch
// (leave, return, time limit) on the headless back-end's virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ReturnWatch.h"
#include "runtime/SubscriptionGroup.h"
#include "runtime/headless/HeadlessBackend.h"

namespace {

struct SubscriptionsTest : ::testing::Test {
    rt::HeadlessBackend hb{100, 100};
    std::vector<std::string> log;
    // Entries carry the virtual time in milliseconds, as in "early@100", so one comparison of the
    // log checks what ran, in which order and when.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(hb.runtime().now_ms())); }
};

TEST_F(SubscriptionsTest, AGroupCancelsItsListenersAndTimersTogether) {
    auto other = std::make_shared<rt::Container>();
    hb.stage().add_child(other);
    auto group = std::make_unique<rt::SubscriptionGroup>();
    group->listen_stage(rt::EventType::KeyDown, [&](rt::Event&) { Note("stage key"); });
    rt::ListenerId own = group->listen(*other, rt::EventType::KeyDown, [&](rt::Event&) { Note("node key"); });
    group->timeout(100, [&] { Note("early"); });
    group->timeout(500, [&] { Note("late"); });
    // With the focus on the child, a key event reaches the child first and then the stage, which
    // gives the order "node key", "stage key" below.
    hb.runtime().set_focus(other.get());
    hb.key_down('A');
    // The clock goes from 0 to 200 in steps of 50. The timer at 100 fires, while the one at 500 is
    // still pending when the group is cancelled later.
    hb.run_for(200, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"node key@0", "stage key@0", "early@100"}));
    EXPECT_EQ(group->holds_listener(own), true);

    log.clear();
    group->cancel_listener(own);  // one of them
    hb.key_down('A');
    EXPECT_EQ(log, std::vector<std::string>{"stage key@200"});

    log.clear();
    group->cancel();
    EXPECT_TRUE(group->empty());
    hb.key_down('A');
    // This runs from 200 to 1200, well past 500, so the "late" timer would show up if cancelling
    // had missed it.
    hb.run_for(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(other->has_listener(rt::EventType::KeyDown));
    EXPECT_FALSE(hb.stage().has_listener(rt::EventType::KeyDown));

    // Destroying the group cancels too; a node that went first is no trouble.
    auto gone = std::make_shared<rt::Container>();
    group->listen(*gone, rt::EventType::KeyDown, [](rt::Event&) {});
    group->listen_stage(rt::EventType::KeyDown, [&](rt::Event&) { Note("key"); });
    group->timeout(50, [&] { Note("timer"); });
    // The node dies while the group still has a listener on it, so the reset below must cope with
    // a target that no longer exists.
    gone.reset();
    group.reset();
    hb.key_down('A');
    hb.run_for(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(SubscriptionsTest, AFiredTimerIsForgottenAndItsHandlerMayDestroyTheGroup) {
    auto group = std::make_unique<rt::SubscriptionGroup>();
    rt::TimerId first = group->timeout(10, [&] { Note("first"); });
    // The callback destroys the group that set its timer. The group must not be touched once the
    // handler returns, and the timer at 30 must die with it.
    group->timeout(20, [&] {
        Note("second");
        group.reset();  // the owner goes while its timer runs
    });
    group->timeout(30, [&] { Note("third"); });
    // Stops at 15, between the first two timers: the one at 10 has fired and its id is forgotten
    // while the group is still alive to be asked.
    hb.run_for(15, 5);
    EXPECT_FALSE(group->holds_timer(first));
    hb.run_for(100, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"first@10", "second@20"}));
}

// A listener on a node that is not held by a shared pointer (an owner listening to itself
// from its constructor) is still removed.
TEST_F(SubscriptionsTest, AGroupRemovesListenersOfANodeNotYetShared) {
    struct Self : rt::Container {
        // Members of Self are destroyed before its Container base, so the group can still reach
        // the node when it goes.
        rt::SubscriptionGroup own;
        Self() {
            own.listen(*this, rt::EventType::KeyDown, [](rt::Event&) {});
        }
    };
    auto self = std::make_shared<Self>();
    EXPECT_TRUE(self->has_listener(rt::EventType::KeyDown));
    self->own.cancel();
    EXPECT_FALSE(self->has_listener(rt::EventType::KeyDown));
}

// How the watch reports a sequence of deactivations (D), activations (A) and window focus
// returns (F) under each plan its users give it.
TEST(ReturnWatch, ReportsLeaveReturnAndTimeLimitOncePerStart) {
    using Plan = rt::ReturnWatch::Plan;
    // Leaving cancels the limit, and an activation counts as a return only after a leave that the
    // watch has seen.
    const Plan lock{.time_limit_ms = 1000, .leave_cancels_limit = true, .return_after_leave = true};
    // Here the limit keeps running through a leave, and the window getting the focus is enough to
    // count as a return.
    const Plan store{.time_limit_ms = 15000, .focus_is_return = true};
    const Plan check{.time_limit_ms = 1000, .leave_cancels_limit = true};
    struct Step {
        int at;
        char what;
    };
    // Each case lists its steps by virtual time and the exact log they must give. In "the check
    // runs again after the return", leaving at 500 cancels the limit of 1000, the return at 3000
    // arms a new one of 1000 ms, and that one ends at 4000.
    struct Case {
        const char* name;
        Plan plan;
        bool rearm_on_return;  // on_return arms the time limit again for 1000 ms
        std::vector<Step> steps;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"nobody leaves", lock, false, {}, {"limit@1000"}},
        {"left and back", lock, false, {{300, 'D'}, {5000, 'A'}}, {"leave@300", "return@5000"}},
        {"left after the limit", lock, false, {{1200, 'D'}, {1500, 'A'}}, {"limit@1000"}},
        {"a return before any leave does not count", lock, false, {{-1, 'D'}, {200, 'A'}}, {"limit@1000"}},
        {"the focus counts as the return, once",
         store,
         false,
         {{200, 'F'}, {300, 'D'}, {400, 'A'}},
         {"return@200", "leave@300", "limit@15000"}},
        {"a leave keeps the limit", store, false, {{100, 'D'}}, {"leave@100", "limit@15000"}},
        {"back from the browser", store, false, {{100, 'D'}, {400, 'A'}}, {"leave@100", "return@400", "limit@15000"}},
        {"the focus does not count unless asked", check, false, {{100, 'F'}}, {"limit@1000"}},
        {"the check runs again after the return",
         check,
         true,
         {{500, 'D'}, {3000, 'A'}},
         {"leave@500", "return@3000", "limit@4000"}},
        {"a second leave is not reported",
         check,
         false,
         {{100, 'D'}, {200, 'A'}, {300, 'D'}},
         {"leave@100", "return@200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new back-end per case starts the clock at 0, so the times in the table are the times
        // in the log.
        rt::HeadlessBackend fresh{100, 100};
        std::vector<std::string> log;
        rt::Runtime& r = fresh.runtime();
        rt::ReturnWatch watch;
        watch.on_leave = [&] { log.push_back("leave@" + std::to_string(r.now_ms())); };
        watch.on_return = [&] {
            log.push_back("return@" + std::to_string(r.now_ms()));
            if (c.rearm_on_return) watch.limit(1000);
        };
        watch.on_time_limit = [&] { log.push_back("limit@" + std::to_string(r.now_ms())); };
        size_t i = 0;
        // Steps with a negative time happen before start(), so the watch never sees that leave.
        // The index carries on into the loop below, which handles the remaining steps.
        for (; i < c.steps.size() && c.steps[i].at < 0; ++i) r.deactivate();  // before the start
        watch.start(c.plan);
        for (; i < c.steps.size(); ++i) {
            // Runs only the time still missing: after a step at 300, one at 5000 runs 4700 more.
            // Step times are multiples of the 100 ms frame, so each is hit exactly.
            fresh.run_for(c.steps[i].at - fresh.now(), 100);
            if (c.steps[i].what == 'D') r.deactivate();
            if (c.steps[i].what == 'A') r.activate();
            if (c.steps[i].what == 'F') r.broadcast(rt::EventType::WindowFocusIn);
        }
        // 20000 lies beyond the longest limit of 15000, so any limit still armed has fired before
        // the logs are compared.
        fresh.run_for(20000 - fresh.now(), 100);
        EXPECT_EQ(log, c.log);
        // rfind with position 0 tests for a prefix. Every case expects at least one entry, which
        // back() relies on.
        bool limited = log.back().rfind("limit", 0) == 0;
        EXPECT_TRUE(!limited || !watch.watching());  // the limit ends the watch
    }
}

TEST_F(SubscriptionsTest, StoppingOrDroppingTheWatchCancelsEverything) {
    auto watch = std::make_unique<rt::ReturnWatch>();
    watch->on_leave = [&] { Note("leave"); };
    watch->on_time_limit = [&] { Note("limit"); };
    watch->start({.time_limit_ms = 500});
    EXPECT_TRUE(watch->watching());
    watch->stop();
    EXPECT_FALSE(watch->watching());
    // The callbacks are still set after stop(), so a leave or a limit that slipped through would
    // reach the log, which is checked after the next start.
    hb.runtime().deactivate();
    hb.run_for(1000);
    // The runtime is made active again so that the next start begins from the normal state.
    hb.runtime().activate();

    watch->start({.time_limit_ms = 0});  // a limit of 0 ends with the next frame
    // Even a limit of 0 is not reported from inside start(); it waits for a frame.
    EXPECT_TRUE(log.empty());
    hb.frame();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("limit@", 0), 0u);

    log.clear();
    watch->start({.time_limit_ms = 500});
    // The watch is destroyed while running, without stop(). Neither the leave nor the limit may
    // arrive afterwards, and its listener must be gone from the stage.
    watch.reset();
    hb.runtime().deactivate();
    hb.run_for(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(hb.stage().has_listener(rt::EventType::Deactivate));
}

}  // namespace
