/*
 * Steps animation queues by hand and checks the alpha, visibility, scale and position they leave
 * behind. A test builds an object, queues records on its iAManager and calls
 * OnBackgroundEnterFrame once per step. A record carries a factory under "F" with its settings
 * beside it. Unless an animation ends at once, its first step applies the start value, the next
 * iPIter steps move to the end value, and one more takes it off the queue, so N steps of change
 * cost N + 2 calls. The loop counts in the tests rest on this.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaFade.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_AlphaInd.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

// A start of -1 means "from the current alpha", as the -1 rows of the table show. n is the number
// of steps of change, not counting the one that applies the start.
Value AlphaRec(double s, double e, int n) {
    return Value::record({{"F", rt::fn_of(&OA_Alpha::Make)}, {"iSAlpha", s}, {"iEAlpha", e}, {"iPIter", n}});
}

struct AnimatorTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    AnimatorTest() {
        OGlobal::prStage(&hb.stage());
        // An 800 by 600 stage gives a global scale of 1, so the position checks can be worked out
        // in design units.
        OGlobal::Rescale(nullptr, false);
    }

    // An object with two rectangle children and a queue, stepped by hand.
    std::shared_ptr<OIObject> Target() {
        return rt::Create<OIObject>(Value::list({Tail(Rect(0, 0, 100, 50)), Tail(Rect(0, 0, 100, 50))}),
                                    OAnimatorManager::iNullAnimators());
    }
};

// One row of the table below. A row that ends at once lists a single alpha, because the next step
// already takes it off the queue.
struct AlphaCase {
    const char* name;
    double start_alpha;
    double s, e;
    int steps;
    std::vector<double> alphas;  // alpha after each queue step while it plays
    bool visible_at_end;
};

}  // namespace

class AlphaSteps : public AnimatorTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaSteps, Sequence) {
    const AlphaCase& c = GetParam();
    auto t = Target();
    t->alpha = c.start_alpha;
    t->iAManager->AddAnimator(AlphaRec(c.s, c.e, c.steps));
    // The queue must still report an animation after every listed alpha, including the end value;
    // only the extra step after the loop clears it.
    for (size_t i = 0; i < c.alphas.size(); ++i) {
        t->OnBackgroundEnterFrame();
        EXPECT_NEAR(t->alpha, c.alphas[i], 1e-12) << c.name << " step " << i;
        EXPECT_TRUE(t->iAManager->prAnimation()) << c.name << " step " << i;
    }
    t->OnBackgroundEnterFrame();  // leaves the queue
    EXPECT_FALSE(t->iAManager->prAnimation()) << c.name;
    EXPECT_EQ(t->visible(), c.visible_at_end) << c.name;
}

// From 1 to 0 in 4 steps the change is 0.25 a step, and landing on 0 hides the object. From 0.5 to
// 0.505 in 10 steps it would be 0.0005, and the animation ends at once with alpha still 0.5. A
// fade to 0 that starts at 0 also ends at once, but leaves the object visible. An explicit start
// replaces the current alpha: 0.3 jumps to 0 in the last row.
INSTANTIATE_TEST_SUITE_P(
    Table, AlphaSteps,
    ::testing::Values(AlphaCase{"one step in", 1, 0, 1, 1, {0, 1}, true},
                      AlphaCase{"hide at alpha 0 ends at once, visible", 0, -1, 0, 1, {0}, true},
                      AlphaCase{"activate at 1 ends at once", 1, -1, 1, 1, {1}, true},
                      AlphaCase{"tiny step leaves start alpha", 0.5, -1, 0.505, 10, {0.5}, true},
                      AlphaCase{"ends at exactly 0 and hides", 1, -1, 0, 4, {1, 0.75, 0.5, 0.25, 0}, false},
                      AlphaCase{"ends at 0.2 visible", 1, -1, 0.2, 1, {1, 0.2}, true},
                      AlphaCase{"fade in over 4 steps", 0.3, 0, 1, 4, {0, 0.25, 0.5, 0.75, 1}, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AnimatorTest, HideAfterSetVisibleFirstShowsAtCurrentAlpha) {
    // The hide below plays the second record: from the current 0.8 to 0 in 2 steps, so 0.4 each.
    auto t = rt::Create<OIObject>(Value::list({Tail(Rect(0, 0, 10, 10))}),
                                  Value::list({AlphaRec(0, 1, 1), AlphaRec(-1, 0, 2)}));
    t->alpha = 0.8;
    // Takes effect at once, while prVisible goes through the queue.
    t->SetVisible(false);
    EXPECT_FALSE(t->visible());
    t->prVisible(false);  // queued although already hidden
    t->OnBackgroundEnterFrame();
    EXPECT_TRUE(t->visible());
    EXPECT_DOUBLE_EQ(t->alpha, 0.8);
    t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->alpha, 0.4);
    t->OnBackgroundEnterFrame();
    EXPECT_FALSE(t->visible());
    EXPECT_FALSE(t->prVisible());
}

TEST_F(AnimatorTest, DigitTabCrossFade) {
    auto t = Target();
    auto old_c = t->child_at(0), new_c = t->child_at(1);
    // The incoming child starts transparent and hidden, so its final visibility can only come from
    // the animation.
    new_c->alpha = 0;
    new_c->set_visible(false);
    // iSInd lists the children that fade out and iEInd those that fade in. With 4 steps, 0.25
    // moves from one to the other each time, so the two alphas add up to 1 throughout.
    Value rec = Value::record({{"F", rt::fn_of(&OA_AlphaFade::Make)},
                               {"iSAlpha", -1},
                               {"iEAlpha", 0},
                               {"iPIter", 4},
                               {"iSInd", Value::list({0})},
                               {"iEInd", Value::list({1})}});
    t->iAManager->AddAnimator(rec);
    std::vector<std::pair<double, double>> expect = {{1, 0}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0, 1}};
    for (auto [o, n] : expect) {
        t->OnBackgroundEnterFrame();
        EXPECT_DOUBLE_EQ(old_c->alpha, o);
        EXPECT_DOUBLE_EQ(new_c->alpha, n);
    }
    EXPECT_FALSE(old_c->visible());
    EXPECT_TRUE(new_c->visible());
}

TEST_F(AnimatorTest, CrossFadeWithBadListsEndsAtOnce) {
    // Covers two empty lists, a missing iEInd, and both lists missing.
    for (Value rec :
         {Value::record({{"F", rt::fn_of(&OA_AlphaFade::Make)}, {"iSInd", Value::list()}, {"iEInd", Value::list()}}),
          Value::record({{"F", rt::fn_of(&OA_AlphaFade::Make)}, {"iSInd", Value::list({0})}}),
          Value::record({{"F", rt::fn_of(&OA_AlphaFade::Make)}})}) {
        auto t = Target();
        t->iAManager->AddAnimator(rec);
        t->iAManager->AddAnimator(AlphaRec(0, 0.5, 1));
        // The alpha animation needs two steps to reach 0.5; the others leave room for the bad
        // record to get off the queue first.
        for (int i = 0; i < 4; ++i) t->OnBackgroundEnterFrame();
        EXPECT_DOUBLE_EQ(t->alpha, 0.5);  // the queue went on to the next animation
    }
}

TEST_F(AnimatorTest, AlphaIndLeavesChildrenVisibleAboveZero) {
    auto t = Target();
    t->child_at(0)->alpha = 0;
    t->child_at(1)->alpha = 0;
    t->iAManager->AddAnimator(Value::record({{"F", rt::fn_of(&OA_AlphaInd::Make)},
                                             {"iSAlpha", 0},
                                             {"iEAlpha", 0.5},
                                             {"iPIter", 2},
                                             {"iInd", Value::list({0, 1})}}));
    // Three steps give 0, 0.25 and 0.5, so the end value is reached while the animation is still
    // queued.
    for (int i = 0; i < 3; ++i) t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->child_at(0)->alpha, 0.5);
    EXPECT_DOUBLE_EQ(t->child_at(1)->alpha, 0.5);
    EXPECT_TRUE(t->child_at(0)->visible());
    t->iAManager->AddAnimator(Value::record(
        {{"F", rt::fn_of(&OA_AlphaInd::Make)}, {"iEAlpha", 0}, {"iPIter", 1}, {"iInd", Value::list({1})}}));
    // The first of these takes the earlier animation off; the other three start, finish and remove
    // the new one. Only index 1 is listed, so child 0 stays visible.
    for (int i = 0; i < 4; ++i) t->OnBackgroundEnterFrame();
    EXPECT_FALSE(t->child_at(1)->visible());
    EXPECT_TRUE(t->child_at(0)->visible());
}

TEST_F(AnimatorTest, ScaleOutAndBackRestoresScaleAndPosition) {
    auto t = Target();
    t->Pos(100, 200);
    auto scale = [](double s, double e) {
        return Value::record({{"F", rt::fn_of(&OA_Scale::Make)}, {"iSScale", s}, {"iEScale", e}, {"iPIter", 6}});
    };
    t->iAManager->AddAnimator(scale(1, 0.8));
    t->iAManager->AddAnimator(scale(0.8, 1));
    // The start, 6 changes and the removal make 8 steps, so the second animation has not begun
    // when the scale is checked.
    for (int i = 0; i < 8; ++i) t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->scale_x, 0.8);
    EXPECT_NEAR(t->prX(), 110, 1e-9);  // half of 20 design units lost on each side
    // The 50-high rectangle loses 10 at scale 0.8, 5 on each side, so y moves from 200 to 205.
    EXPECT_NEAR(t->prY(), 205, 1e-9);
    // Eight steps play the second animation; the last two run on an empty queue and must change
    // nothing.
    for (int i = 0; i < 10; ++i) t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->scale_x, 1);
    EXPECT_DOUBLE_EQ(t->scale_y, 1);
    EXPECT_NEAR(t->prX(), 100, 1e-9);
    EXPECT_NEAR(t->prY(), 200, 1e-9);
}

TEST_F(AnimatorTest, RecordChangedAfterQueueingKeepsQueuedValues) {
    auto t = Target();
    Value rec = AlphaRec(0, 0.5, 1);
    t->iAManager->AddAnimator(rec);
    // Must not reach the animation already queued, which still ends at 0.5; only the second one
    // gets 1.
    rec.set("iEAlpha", 1.0);
    t->iAManager->AddAnimator(rec);
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i) {
        t->OnBackgroundEnterFrame();
        seen.push_back(t->alpha);
    }
    // Three steps per animation: the start, the end, and the removal, which leaves alpha as it
    // was.
    EXPECT_EQ(seen, (std::vector<double>{0, 0.5, 0.5, 0, 1, 1}));
}

TEST_F(AnimatorTest, AddingNeverInterruptsThePlayingAnimation) {
    auto t = Target();
    t->alpha = 1;
    t->iAManager->AddAnimator(AlphaRec(-1, 0, 2));
    t->OnBackgroundEnterFrame();
    // Waits behind the running fade, which still goes on to 0.5 and 0 and hides the object.
    t->iAManager->AddAnimator(AlphaRec(-1, 1, 1));
    t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->alpha, 0.5);
    t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->alpha, 0);
    EXPECT_FALSE(t->visible());
    t->iAManager->AddAnimator(Value());  // null record ignored
    // These steps remove the finished fade, start the second from the current alpha 0 and bring it
    // to 1, which also shows the object again.
    for (int i = 0; i < 3; ++i) t->OnBackgroundEnterFrame();
    EXPECT_DOUBLE_EQ(t->alpha, 1);
    EXPECT_TRUE(t->visible());
}
