/*
 * Drives a headless runtime in virtual time: the tests build node trees from shapes, containers
 * and bitmaps, feed in pointer calls and clock steps, then compare hit targets, event logs, timer
 * ticks or pixels with exact expected values. A test that needs input or frames owns its own
 * HeadlessBackend, so display list, listeners and clock start fresh with it. Pointer calls
 * dispatch at once, without a frame, whereas per-frame listeners, posted tasks and timers run
 * inside frame(). Most handlers append to a local log, so order is checked as well as occurrence.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Runtime.h"
#include "runtime/headless/HeadlessBackend.h"

using namespace rt;

namespace {
// The coordinates go into the drawing and the node itself stays untransformed, so the numbers
// passed here are also the shape's place in its parent's space. The shape comes back without a
// parent, and lives only as long as the caller or a container holds it.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t rgb = 0xFF0000, double a = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics.begin_fill(rgb, a);
    s->graphics.draw_rect(x, y, w, h);
    s->graphics.end_fill();
    return s;
}
}  // namespace

TEST(DisplayList, BoundsIncludeHiddenChildrenAndOwnScale) {
    HeadlessBackend hb;
    auto c = std::make_shared<Container>();
    auto a = rect(10, 20, 30, 40);
    auto b = rect(100, 0, 10, 10);
    // Hidden b still stretches the union: a spans x 10 to 40 and y 20 to 60, b spans x 100 to 110
    // and y 0 to 10, which together give {10, 0, 100, 60}. Without b the result would be a's own
    // rectangle.
    b->set_visible(false);
    c->add_child(a);
    c->add_child(b);
    c->x = 5;
    c->scale_x = c->scale_y = 0.5;
    // A null target asks for c's own space, so the position and scale set just above must not show
    // in the result.
    Rect own = c->bounds(nullptr);
    EXPECT_EQ(own, (Rect{10, 0, 100, 60}));
    Rect in_parent = c->bounds_in_parent();
    // Scale comes first, then position: 10 * 0.5 + 5 = 10 for x, and the size halves from 100 x 60
    // to 50 x 30.
    EXPECT_DOUBLE_EQ(in_parent.x, 10);
    EXPECT_DOUBLE_EQ(in_parent.width, 50);
    EXPECT_DOUBLE_EQ(in_parent.height, 30);
    hb.stage().add_child(c);
    Rect in_a = c->bounds(a.get());  // a has no transform of its own, so a's space is c's
    EXPECT_EQ(in_a, own);
}

TEST(DisplayList, HitTestFindsInnermostEnabledContainerOnFilledShape) {
    HeadlessBackend hb;
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    auto ring = std::make_shared<Shape>();
    ring->graphics.begin_fill(0x00FF00);
    ring->graphics.draw_rect(0, 0, 100, 100);
    ring->graphics.draw_rect(25, 25, 50, 50);  // even-odd: a hole
    ring->graphics.end_fill();
    inner->add_child(ring);
    outer->add_child(inner);
    hb.stage().add_child(outer);
    EXPECT_EQ(hb.stage().hit_target({10, 10}), inner.get());
    // A miss is not null: where no content is hit, the stage itself is the target.
    EXPECT_EQ(hb.stage().hit_target({50, 50}), &hb.stage());  // the hole
    inner->mouse_enabled = false;
    inner->mouse_children = false;  // a disabled subtree lets the pointer through
    // The pointer does not stop at outer, although outer is enabled and holds the same shape: a
    // subtree switched off by both flags counts as no content for its ancestors either.
    EXPECT_EQ(hb.stage().hit_target({10, 10}), &hb.stage());
    // Now inner could be a target again, but outer keeps its descendants from being targets and
    // takes the hit itself. The subtree's shape still counts as outer's content.
    outer->mouse_children = false;
    inner->mouse_enabled = true;
    EXPECT_EQ(hb.stage().hit_target({10, 10}), outer.get());
    ring->alpha = 0;  // a shape at alpha 0 still hits
    EXPECT_EQ(hb.stage().hit_target({10, 10}), outer.get());
    // Unlike alpha 0, visible = false takes the whole subtree out of hit testing.
    outer->set_visible(false);
    EXPECT_EQ(hb.stage().hit_target({10, 10}), &hb.stage());
}

TEST(DisplayList, ADisabledBitmapOverAButtonLetsThePointerThrough) {
    HeadlessBackend hb;
    auto box = std::make_shared<Container>();
    auto button = std::make_shared<Container>();
    auto face = std::make_shared<Shape>();
    face->graphics.begin_fill(0x00FF00);
    face->graphics.draw_rect(20, 20, 40, 20);
    face->graphics.end_fill();
    button->add_child(face);
    // The bitmap spans (0,0) to (100,60) and so covers the button face, which spans (20,20) to
    // (60,40). Being the later child, it is on top and is hit first.
    auto frame = std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 60, true, 0x800000FF));
    box->add_child(button);
    box->add_child(frame);  // above the button, around it
    hb.stage().add_child(box);
    EXPECT_EQ(hb.stage().hit_target({30, 30}), box.get()) << "a bitmap's box is content of its container";
    frame->mouse_enabled = false;
    EXPECT_EQ(hb.stage().hit_target({30, 30}), button.get());
    EXPECT_EQ(hb.stage().hit_target({5, 5}), &hb.stage()) << "nothing else there";
}

TEST(DisplayList, PointerDownAndUpBubbleInnermostFirst) {
    HeadlessBackend hb;
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    inner->add_child(rect(0, 0, 50, 50));
    outer->add_child(inner);
    hb.stage().add_child(outer);
    std::vector<std::string> log;
    // Only the first pair is spelled out: it fixes the list's element type, and the other braces
    // convert to it.
    for (auto [node, name] :
         {std::pair<Node*, const char*>{inner.get(), "inner"}, {outer.get(), "outer"}, {&hb.stage(), "stage"}}) {
        // The name is copied into the closures, because n ends with this loop pass while the
        // listeners run later.
        std::string n = name;
        node->add_listener(EventType::MouseDown, [&log, n](Event& e) {
            // The star marks the node where target and current_target agree. Just inner gets it,
            // which shows that target stays the hit node while the event bubbles.
            log.push_back("down:" + n + (e.target == e.current_target ? "*" : ""));
        });
        node->add_listener(EventType::MouseUp, [&log, n](Event&) { log.push_back("up:" + n); });
    }
    // The click is logged last: it is sent after the release has bubbled all the way to the stage,
    // not between the inner and outer handlers.
    inner->add_listener(EventType::Click, [&log](Event&) { log.push_back("click"); });
    hb.click(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"down:inner*", "down:outer", "down:stage", "up:inner", "up:outer",
                                             "up:stage", "click"}));
}

TEST(DisplayList, TheSecondQuickClickOnADoubleClickEnabledTargetIsADoubleClick) {
    HeadlessBackend hb;
    auto plain = std::make_shared<Container>(), enabled = std::make_shared<Container>();
    plain->add_child(rect(0, 0, 50, 50));
    enabled->add_child(rect(100, 0, 50, 50));
    // Only this container opts in. The other gets the same quick pair of clicks and must hear two
    // plain ones.
    enabled->double_click_enabled = true;
    hb.stage().add_child(plain);
    hb.stage().add_child(enabled);
    std::vector<std::string> log;
    for (auto [node, name] : {std::pair<Container*, const char*>{plain.get(), "plain"}, {enabled.get(), "enabled"}}) {
        std::string n = name;
        node->add_listener(EventType::Click, [&log, n](Event&) { log.push_back("click:" + n); });
        node->add_listener(EventType::DoubleClick, [&log, n](Event&) { log.push_back("double:" + n); });
    }
    // The steps share one runtime, so the outcome of a step depends on the clicks before it;
    // reordering them changes what is expected. wait_ms passes before the step's click, and heard
    // is the full log of that click, so a double click replaces the plain one instead of following
    // it.
    struct Step {
        double x, y, wait_ms;
        std::vector<std::string> heard;
    } steps[] = {
        {10, 10, 0, {"click:plain"}},
        {12, 12, 100, {"click:plain"}},  // not enabled: two clicks
        {110, 10, 100, {"click:enabled"}},
        {130, 30, 100, {"double:enabled"}},  // within 500 ms and 32 px
        {110, 10, 100, {"click:enabled"}},   // a third starts again
        {110, 10, 600, {"click:enabled"}},   // too slow
        {145, 45, 100, {"click:enabled"}},   // too far: 35 x 35 px away
        {20, 20, 100, {"click:plain"}},
        {145, 45, 100, {"click:enabled"}},  // the previous click was on another target
    };
    for (auto& s : steps) {
        hb.advance_clock(s.wait_ms);
        // Clearing here, after the clock step and before the click, leaves only this click's
        // events in the comparison.
        log.clear();
        hb.click(s.x, s.y);
        EXPECT_EQ(log, s.heard) << s.x << "," << s.y << " after " << s.wait_ms;
    }
    // The back-end's own click count decides where it gives one.
    log.clear();
    // A full second between the clicks is too long for the runtime's own 500 ms rule, so the
    // double click below can come only from the count of 2 passed as the third argument.
    hb.advance_clock(1000);
    hb.runtime().pointer_down(110, 10, 1);
    hb.runtime().pointer_up(110, 10, 1);
    hb.advance_clock(1000);
    hb.runtime().pointer_down(110, 10, 2);
    hb.runtime().pointer_up(110, 10, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"click:enabled", "double:enabled"}));
}

TEST(DisplayList, ContentOutsideAClipRectangleTakesNoPointer) {
    HeadlessBackend hb;
    auto clipped = std::make_shared<Container>();
    clipped->add_child(rect(0, 0, 100, 100));
    clipped->x = 10;
    // The clip is in the container's own coordinates. With x = 10 it covers stage x 10 to 50, so
    // stage x 30 is inside, 60 is outside although the rectangle drawn reaches 110, and 5 lies
    // left of both.
    clipped->clip_rect = rt::Rect{0, 0, 40, 40};
    hb.stage().add_child(clipped);
    EXPECT_EQ(hb.stage().hit_target({30, 30}), clipped.get());
    EXPECT_EQ(hb.stage().hit_target({60, 30}), &hb.stage());
    EXPECT_EQ(hb.stage().hit_target({5, 30}), &hb.stage());
}

TEST(DisplayList, RollOverAndOutFollowThePointer) {
    HeadlessBackend hb;
    auto a = std::make_shared<Container>();
    a->add_child(rect(0, 0, 50, 50));
    hb.stage().add_child(a);
    int over = 0, out = 0;
    a->add_listener(EventType::RollOver, [&](Event&) { ++over; });
    a->add_listener(EventType::RollOut, [&](Event&) { ++out; });
    hb.pointer_move(10, 10);
    // A move within the same target must raise neither event; over would count 2 if it did.
    hb.pointer_move(20, 20);
    hb.pointer_move(100, 100);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(out, 1);
}

TEST(Events, PerFrameReachesListenersOnAndOffTheDisplayInRegistrationOrder) {
    HeadlessBackend hb;
    auto on = std::make_shared<Container>();
    auto off = std::make_shared<Container>();
    hb.stage().add_child(on);
    std::vector<std::string> log;
    // Zero stands for "not registered yet". The handler below tests it, so the late listener is
    // added once at most.
    ListenerId late = 0;
    // This node is never put on the stage, yet it hears the frame event, and hears it first
    // because it registered first. Order follows registration across nodes, not the display tree.
    off->add_listener(EventType::EnterFrame, [&](Event&) { log.push_back("off"); });
    ListenerId first_on = on->add_listener(EventType::EnterFrame, [&](Event&) {
        log.push_back("on");
        // Adding during dispatch takes effect next frame; removing a later one skips it now.
        if (!late) late = off->add_listener(EventType::EnterFrame, [&](Event&) { log.push_back("late"); });
    });
    ListenerId removed = on->add_listener(EventType::EnterFrame, [&](Event&) { log.push_back("removed"); });
    on->add_listener(EventType::EnterFrame, [&](Event&) {});
    hb.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"off", "on", "removed"}));
    log.clear();
    on->remove_listener(removed);
    on->remove_listener(first_on);
    // Registering again goes to the end of the order and does not regain the old place. The late
    // listener was registered during the first frame, so it now runs before this one.
    first_on = on->add_listener(EventType::EnterFrame, [&](Event&) { log.push_back("on-again"); });
    hb.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"off", "late", "on-again"}));
}

TEST(Events, ListenerRemovedDuringDispatchDoesNotRun) {
    HeadlessBackend hb;
    auto a = std::make_shared<Container>();
    int second = 0;
    ListenerId id2 = 0;
    // id2 is captured by reference because it gets its value only on the next line. By the time
    // the frame dispatches, it names the second listener, which must then be skipped in that same
    // dispatch.
    a->add_listener(EventType::EnterFrame, [&](Event&) { a->remove_listener(id2); });
    id2 = a->add_listener(EventType::EnterFrame, [&](Event&) { ++second; });
    hb.frame();
    EXPECT_EQ(second, 0);
}

// A per-frame listener that removes itself, or drops the last hold on its node, runs to its
// end with its captures intact (the sanitizer build sees any use after free).
TEST(Events, ListenersThatRemoveThemselvesOrTheirNodeRunToTheirEnd) {
    HeadlessBackend hb;
    std::vector<std::string> log;
    auto a = std::make_shared<Container>();
    ListenerId self = 0;
    // The text is long so that its characters live on the heap: if the closure were destroyed
    // while running, its copy would point to freed memory and the push_back after the removal
    // would read it.
    std::string word = "a long word that does not fit in a small string";
    self = a->add_listener(EventType::EnterFrame, [&log, &a, &self, word](Event&) {
        a->remove_listener(self);
        log.push_back(word);
    });
    auto b = std::make_shared<Container>();
    b->add_listener(EventType::EnterFrame, [&log, &b, word](Event&) {
        // This drops the only owning pointer to the node whose listener is running, so the runtime
        // has to keep the closure alive until it returns.
        b.reset();
        log.push_back(word + "!");
    });
    hb.frame();
    // The second frame must add nothing, as one listener removed itself and the other's node is
    // gone.
    hb.frame();
    EXPECT_EQ(log, (std::vector<std::string>{word, word + "!"}));
    EXPECT_FALSE(b);
}

TEST(Events, DestroyedNodeLeavesTheBroadcast) {
    HeadlessBackend hb;
    int calls = 0;
    {
        // The block ends the node's life without a remove_listener call. Its destruction alone has
        // to take the listener out of the broadcast, or the next frame would count a second call.
        auto a = std::make_shared<Container>();
        a->add_listener(EventType::EnterFrame, [&](Event&) { ++calls; });
        hb.frame();
    }
    hb.frame();
    EXPECT_EQ(calls, 1);
}

TEST(Time, TimersAndTasksFireOnTheMainLoop) {
    HeadlessBackend hb;
    std::vector<std::string> log;
    Runtime& r = hb.runtime();
    r.set_timeout(50, [&] { log.push_back("once@" + std::to_string(r.now_ms())); });
    // The handler logs now_ms(), which is the time the frame has reached and not the time the
    // timer was due. That is why a tick due at 30 is logged as 60 below.
    TimerId every = r.set_interval(30, [&] { log.push_back("every@" + std::to_string(r.now_ms())); });
    r.post([&] { log.push_back("task"); });
    EXPECT_TRUE(log.empty());  // nothing runs inside the call
    hb.frame(20);
    EXPECT_EQ(log, (std::vector<std::string>{"task"}));
    hb.frame(40);  // t = 60: the interval is due at 30 and 60, the timeout at 50
    // One frame catches up on what fell due, in order of due time: interval at 30, timeout at 50,
    // interval at 60.
    EXPECT_EQ(log, (std::vector<std::string>{"task", "every@60", "once@60", "every@60"}));
    r.clear_timer(every);
    hb.frame(100);
    EXPECT_EQ(log.size(), 4u);
    // 20 + 40 + 100 ms. The clock went on while the cleared interval stayed silent.
    EXPECT_EQ(r.now_ms(), 160);
}

TEST(Time, TheMillisecondCounterWrapsAfter2To31MsWhileTheClockCountsOn) {
    HeadlessBackend hb;
    Runtime& r = hb.runtime();
    // 2^31 is INT_MAX + 1, the first value a signed 32-bit counter cannot hold. Starting 10 ms
    // before it gives INT_MAX - 9.
    const int64_t wrap = int64_t(1) << 31;
    hb.advance_clock(static_cast<double>(wrap - 10));
    const int before = getTimer();
    EXPECT_EQ(before, INT_MAX - 9);
    int ticks = 0;
    TimerId every = r.set_interval(5, [&] { ++ticks; });
    hb.frame(25.5);
    // The clock stands at wrap + 15.5, and the reading drops the fraction.
    EXPECT_EQ(r.now_ms64(), wrap + 15);
    EXPECT_EQ(getTimer(), INT_MIN + 15) << "a 32-bit counter, past INT_MAX";
    // The differences work across the wrap: 9 ms up to INT_MAX, 1 ms over the edge and 15 ms
    // beyond make 25. Plain int subtraction would overflow here, so elapsed time has to go through
    // these helpers.
    EXPECT_EQ(timer_since(before), 25);
    EXPECT_EQ(timer_diff(before, getTimer()), -25);
    // The interval began at wrap - 10, so it fell due at -5, 0, +5, +10 and +15 relative to the
    // wrap.
    EXPECT_EQ(ticks, 5);
    // This has to precede the next jump: a 5 ms interval left running would have over 400 million
    // periods due in it.
    r.clear_timer(every);
    // A second wrap, at 2^32 ms (49.7 days), brings the counter back through 0.
    hb.advance_clock(static_cast<double>(wrap - 20));
    hb.frame(10);
    EXPECT_EQ(r.now_ms64(), 2 * wrap + 5);
    EXPECT_EQ(getTimer(), 5);
}

TEST(Time, TimerObjectCountsAndCompletes) {
    HeadlessBackend hb;
    Timer t(100, 3);
    int ticks = 0;
    bool done = false;
    t.on_timer = [&] { ++ticks; };
    t.on_complete = [&] { done = true; };
    t.start();
    // Time runs well past the third tick at 300 ms, so a fourth one would show in the count.
    hb.run_for(1000, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.running());
}

TEST(Render, CompositesShapesWithAlphaIntoTheFrame) {
    HeadlessBackend hb(100, 100);
    hb.stage().color = 0xFFFFFF;
    auto c = std::make_shared<Container>();
    c->add_child(rect(10, 10, 40, 40, 0x0000FF));
    auto half = rect(60, 60, 20, 20, 0x000000);
    half->alpha = 0.5;
    c->add_child(half);
    hb.stage().add_child(c);
    hb.frame();
    EXPECT_EQ(hb.pixel(30, 30), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(hb.pixel(5, 5), (Rgba{255, 255, 255, 255}));
    Rgba grey = hb.pixel(70, 70);
    // Half-opaque black over the white stage gives about 128; the tolerance allows for rounding.
    EXPECT_NEAR(grey.r, 128, 2);
    // Hiding a node must also repaint the area it covered: the pixel that was blue has to return
    // to the stage colour in the next frame.
    c->set_visible(false);
    hb.frame();
    EXPECT_EQ(hb.pixel(30, 30), (Rgba{255, 255, 255, 255}));
}

TEST(DisplayList, PointerOverAButtonShowsTheHand) {
    HeadlessBackend hb;
    auto button = std::make_shared<Container>();
    button->button_mode = true;
    button->add_child(rect(0, 0, 50, 50));
    hb.stage().add_child(button);
    hb.pointer_move(10, 10);
    EXPECT_TRUE(hb.runtime().pointer_over_button());
    hb.pointer_move(100, 100);
    // The button state follows the pointer calls directly; no frame is run in this test.
    EXPECT_FALSE(hb.runtime().pointer_over_button());
}

TEST(DisplayList, DestroyedContainerDetachesItsChildren) {
    HeadlessBackend hb;
    auto child = rect(0, 0, 10, 10);
    // The test holds keeper and child itself, so destroying a parent leaves them alive and their
    // parent links can be inspected.
    auto keeper = std::make_shared<Container>();
    {
        auto holder = std::make_shared<Container>();
        holder->add_child(keeper);
        keeper->add_child(child);
    }  // holder gone: keeper is parentless, child stays in keeper
    EXPECT_EQ(keeper->parent(), nullptr);
    EXPECT_EQ(keeper->stage(), nullptr);
    EXPECT_EQ(child->parent(), keeper.get());
    keeper.reset();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    hb.stage().add_child_at(child, 0);  // reads the old parent: must not be freed memory
    EXPECT_EQ(child->stage(), &hb.stage());
}

// A roll-over handler that takes the pointer target off the display (dropping the last
// reference to it) while the pointer event that caused the roll-over is being dispatched.
TEST(DisplayList, RollOverHandlerMayRemoveThePointerTarget) {
    enum class Call { Move, Down, Up };
    for (Call call : {Call::Move, Call::Down, Call::Up}) {
        SCOPED_TRACE(static_cast<int>(call));
        // A fresh runtime for each call means the pointer has not been over the target yet, so
        // whichever call comes first triggers the roll-over.
        HeadlessBackend hb;
        std::vector<std::string> log;
        std::weak_ptr<Container> watch;
        {
            auto target = std::make_shared<Container>();
            target->add_child(rect(0, 0, 50, 50));
            // The handler holds a plain pointer. Capturing the shared pointer would make the
            // target own itself through its listener, and watch could never expire.
            Container* raw = target.get();
            target->add_listener(EventType::RollOver, [&hb, &log, raw](Event&) {
                log.push_back("over");
                hb.stage().remove_child(raw->ptr());
            });
            for (EventType t : {EventType::MouseMove, EventType::MouseDown, EventType::MouseUp})
                target->add_listener(t, [&log](Event&) { log.push_back("event"); });
            hb.stage().add_child(target);
            // Once the block ends, the stage has the last lasting reference, and the roll-over
            // handler drops it. From then on only the dispatch can keep the target alive for the
            // event that follows.
            watch = target;
        }
        if (call == Call::Move) hb.pointer_move(10, 10);
        if (call == Call::Down) hb.pointer_down(10, 10);
        // A release without a press before it still reaches the target as a MouseUp.
        if (call == Call::Up) hb.pointer_up(10, 10);
        // The target got the event it was hit for, and is released afterwards.
        EXPECT_EQ(log, (std::vector<std::string>{"over", "event"}));
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(hb.stage().num_children(), 0u);
    }
}
