/*
 * Checks how an interface object builds its content from a descriptor table, keeps its active,
 * visible, pointer and lock flags in step, and does its frame work. The fixture puts a headless
 * backend behind the engine's global stage, so a test moves time and the pointer by hand through
 * hb and then reads the object's state. Small subclasses make inner steps visible: one has members
 * for the table to fill, one logs the runs of its frame work, and one animator counts its steps in
 * a global that tests reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

namespace {

// At 800 x 600 design units and pixels agree. A test that resizes the backend has to call Rescale
// again for the new Scale to take effect on what it measures.
struct IObjectTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    IObjectTest() {
        OGlobal::prStage(&hb.stage());
        OGlobal::Rescale(nullptr, false);
    }
};

// An object with a single and a list member for the descriptor tail.
class Holder : public OIObject {
public:
    using OIObject::OIObject;
    std::shared_ptr<OIObject> iOne;
    rt::SlotList<rt::Node> iList;
    bool iCreateList = true;
    static const Members& ClassMembers() {
        // Starts from the base class's members and adds two under the names that descriptor tails
        // use. The table is a function static, so it is built once and shared by all Holder
        // objects.
        static const Members t =
            Members(&OIObject::ClassMembers()).single("iOne", &Holder::iOne).list("iList", &Holder::iList);
        return t;
    }
    const Members& MemberSlots() const override { return ClassMembers(); }
    void Init() override {
        // The list must exist, or be left out on purpose, before the base Init runs, because that
        // call builds the children and stores them in the members.
        if (iCreateList) iList.emplace();
        OIObject::Init();
    }
};

// Counts its frame work; calls the base at its end (or at its beginning).
class Counter : public OIObject {
public:
    Counter(bool base_first = false) : OIObject({}, Value::list({})), iBaseFirst(base_first) {}
    int iRuns = 0;
    std::vector<int> iOrder;
    bool iBaseFirst;
    // The base handler makes the catch-up runs by entering this override again with isSkiped set.
    // iOrder therefore gets a 0 for the regular run and a 1 for each extra one, and the place of
    // the base call decides which come first.
    void OnEnterFrame(rt::Event& e) override {
        if (iBaseFirst) OIObject::OnEnterFrame(e);
        iOrder.push_back(isSkiped ? 1 : 0);
        ++iRuns;
        if (!iBaseFirst) OIObject::OnEnterFrame(e);
    }
};

// An animator that never ends and counts its steps.
int gSteps = 0;
class StepAnimator : public OAnimator {
public:
    using OAnimator::OAnimator;
    // Leaves the animator's state alone, so it stays in its queue until a test sets stEnd or frees
    // the owner.
    void Play() override { ++gSteps; }
    static Value Make(const Value& r) { return Value(std::make_shared<StepAnimator>(r)); }
};
Value StepRecord() { return Value::record({{"F", rt::fn_of(&StepAnimator::Make)}}); }

}  // namespace

// The row for index 1 comes before the row for index 0, so the list has to grow to two slots and
// place elements by index, not by arrival. The false at the end of the iOne tail hides that
// object, while the row without a tail stays visible.
TEST_F(IObjectTest, BuildFillsMembersAndListSlotsByIndex) {
    auto table = Value::list({
        Tail(Rect(0, 0, 10, 10)),  // no member
        Tail(Value::list({rt::fn_of(&ObjMake), Value(), Value()}), "iList", 1),
        Tail(Value::list({rt::fn_of(&ObjMake), Value(), Value()}), "iList", 0),
        Tail(Value::list({rt::fn_of(&ObjMake), Value(), Value()}), "iOne", 0, false),
        Value::list({rt::fn_of(&ObjMake)}),  // too short for a tail: built and added only
    });
    auto h = rt::Create<Holder>(table);
    ASSERT_EQ(h->num_children(), 5u);
    ASSERT_TRUE(h->iList);
    ASSERT_EQ(h->iList->size(), 2u);
    EXPECT_EQ((*h->iList)[1], h->child_at(1));
    EXPECT_EQ((*h->iList)[0], h->child_at(2));
    EXPECT_EQ(h->iOne, h->child_at(3));
    EXPECT_FALSE(h->iOne->prVisible());
    EXPECT_FALSE(h->iOne->visible());
    EXPECT_TRUE(h->child_at(4)->visible());
    EXPECT_FALSE(h->tab_enabled);
}

TEST_F(IObjectTest, ListMemberNotCreatedYetStillReceivesTheElement) {
    auto table = Value::list({Tail(Value::list({rt::fn_of(&ObjMake), Value(), Value()}), "iList", 0)});
    auto h = std::make_shared<Holder>(table);
    // Init reads this flag, so it has to be cleared first; rt::Create would already have run Init.
    h->iCreateList = false;
    h->Init();
    ASSERT_TRUE(h->iList);
    EXPECT_EQ((*h->iList)[0], h->child_at(0));
}

TEST_F(IObjectTest, RowsThatNoMemberCanTakeAreTracedAndStillBuilt) {
    std::vector<std::string> traces;
    rt::set_trace_sink([&](const std::string& l) { traces.push_back(l); });
    auto obj = [] { return Value::list({rt::fn_of(&ObjMake), Value(), Value()}); };
    auto table = Value::list({
        Tail(obj(), "iOne"), Tail(Rect(0, 0, 10, 10), "iOne"),  // a shape where an interface object is wanted
        Tail(obj(), "iMissing"),                                // no such member
        Tail(Rect(0, 0, 10, 10), "iList", 0),                   // a list of any display objects
    });
    auto h = rt::Create<Holder>(table);
    // The sink refers to the local vector, so it is removed before the vector goes out of scope.
    rt::set_trace_sink(nullptr);
    ASSERT_EQ(h->num_children(), 4u);
    EXPECT_EQ(h->iOne, h->child_at(0));  // the mismatch left the member as it was
    ASSERT_TRUE(h->iList && h->iList->size() == 1);
    EXPECT_EQ((*h->iList)[0], h->child_at(3));
    // Four rows give two traces: row 0 fits iOne, row 1 is refused by it, row 2 names no member
    // and row 3 fits the list. Rows count from 0.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find("iOne"), std::string::npos);
    EXPECT_NE(traces[0].find("1"), std::string::npos);  // the row
    EXPECT_NE(traces[1].find("iMissing"), std::string::npos);
}

// Pointer input depends on both flags: clearing either the active or the visible one turns
// mouse_enabled off. Visibility is kept in step both ways, from the flag to the raw value and
// back.
TEST_F(IObjectTest, TriggerFlagsAndPointerInput) {
    auto o = rt::Create<OIObject>();
    EXPECT_EQ(o->iTrigger, 3u);
    EXPECT_TRUE(o->prMouseEnabled());
    o->prActive(false);
    EXPECT_FALSE(o->mouse_enabled);
    EXPECT_FALSE(o->mouse_children);
    o->prActive(true);
    o->prVisible(false);  // no queue: raw visibility follows at once
    EXPECT_FALSE(o->visible());
    EXPECT_FALSE(o->mouse_enabled);
    o->set_visible(true);  // raw visibility keeps the flag in step
    EXPECT_TRUE(o->prVisible());
}

// With an animator table, even an empty one, prVisible changes only the flag and leaves the raw
// value to whatever plays. SetVisible is the direct way: it changes the raw value at once.
TEST_F(IObjectTest, EmptyAnimatorTableLeavesRawVisibilityToAnimations) {
    auto o = rt::Create<OIObject>(Value(), OAnimatorManager::iNullAnimators());
    o->prVisible(false);
    EXPECT_FALSE(o->prVisible());
    EXPECT_TRUE(o->visible());  // nothing played
    o->set_visible(true);       // same raw value: the flag stays as it is
    EXPECT_FALSE(o->prVisible());
    o->prAnimationEnabled(false);
    o->SetVisible(false);
    EXPECT_TRUE(o->prAnimationEnabled());  // SetVisible leaves animation on
    EXPECT_FALSE(o->visible());
}

TEST_F(IObjectTest, ShortAnimatorTableSlotsCountAsEmpty) {
    auto o = rt::Create<OIObject>(Value(), Value::list({StepRecord()}));
    o->prRool(true);  // slot 6 beyond the end
    o->prPress(true);
    EXPECT_FALSE(o->prAnimation());
    o->prVisible(true);  // slot 0 queues even though already visible
    EXPECT_TRUE(o->prAnimation());
}

// The expected runs fit a period of 1000/60 ms. A gap of 40 ms holds two whole periods and gives 2
// runs, 50 ms gives 3, and 16 ms holds none but still gets the regular run.
struct CatchUpCase {
    std::vector<double> gaps;  // ms before each frame
    std::vector<int> runs;     // frame-work runs in each frame
    double start = 0;          // the clock when the object is made
};

class CatchUpTest : public IObjectTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUpTest, RunsPerFrame) {
    hb.advance_clock(GetParam().start);
    auto c = rt::Create<Counter>();
    for (size_t i = 0; i < GetParam().gaps.size(); ++i) {
        int before = c->iRuns;
        // The counter is not on the stage; frame work reaches it all the same.
        hb.frame(GetParam().gaps[i]);
        EXPECT_EQ(c->iRuns - before, GetParam().runs[i]) << "frame " << i;
    }
}

// In the last case the start is 60 ms short of 2147483647, so 17 + 50 ms carries the counter 7 ms
// past it in the second frame. The elapsed time must still come out as 50 ms, hence 3 runs.
INSTANTIATE_TEST_SUITE_P(Gaps, CatchUpTest,
                         ::testing::Values(CatchUpCase{{17, 40}, {1, 2}},   // first frame never catches up
                                           CatchUpCase{{17, 33}, {1, 1}},   // 33 ms is one whole period
                                           CatchUpCase{{17, 100}, {1, 4}},  // 6 periods capped to 4
                                           CatchUpCase{{17, 1000, 17}, {1, 4, 1}},
                                           CatchUpCase{{17, 16, 17, 50}, {1, 1, 1, 3}},
                                           // across the wrap of the 32-bit millisecond counter
                                           CatchUpCase{{17, 50, 50, 17}, {1, 3, 3, 1}, 2147483647.0 - 60}));

TEST_F(IObjectTest, CatchUpStepsAnimationsToo) {
    auto c = rt::Create<Counter>();
    c->prAnimatorParams(Value::list({StepRecord()}));
    c->prVisible(true);
    hb.frame(17);  // the animator starts
    // Drops the steps of the starting frame, so that the count is that of the 100 ms frame alone:
    // one step for each of its 4 runs.
    gSteps = 0;
    hb.frame(100);
    EXPECT_EQ(gSteps, 4);
}

// A 50 ms frame gives one regular run and two extras. The logs are cleared after the first frame
// so that they hold just these three entries.
TEST_F(IObjectTest, OverrideCallingBaseFirstRunsExtrasBeforeItsOwnWork) {
    auto end = rt::Create<Counter>(false);
    auto begin = rt::Create<Counter>(true);
    hb.frame(17);
    end->iOrder.clear();
    begin->iOrder.clear();
    hb.frame(50);
    EXPECT_EQ(end->iOrder, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(begin->iOrder, (std::vector<int>{1, 1, 0}));
}

TEST_F(IObjectTest, NoBurstAfterUnlockAndLocksDoNotNest) {
    auto w = rt::Create<OWindow>();
    auto c = rt::Create<Counter>();
    w->add_child(c);
    hb.frame(17);
    c->Lock();
    int before = c->iRuns;
    // Thirty frames of 17 ms make 510 ms, enough to reach the cap of 4 runs if the locked time
    // counted. After Unlock the next frame must do a single run.
    hb.frames(30, 17);
    EXPECT_EQ(c->iRuns, before);  // frame work stops while locked
    c->Unlock();
    hb.frame(17);
    EXPECT_EQ(c->iRuns, before + 1);

    w->Lock();
    w->Lock();
    w->Unlock();
    EXPECT_FALSE(w->prActive());  // the second Lock saved the cleared flag
}

// The walk goes through plain interface objects and bare containers to reach the windows inside
// them, but changes the active flag of windows only. Unlock takes the same way back.
TEST_F(IObjectTest, LockWalksContentAndLocksWindowsOnly) {
    auto outer = rt::Create<OWindow>();
    auto plain = rt::Create<OIObject>();
    auto inner = rt::Create<OWindow>();
    auto box = std::make_shared<rt::Container>();
    auto deep = rt::Create<OWindow>();
    plain->add_child(inner);
    box->add_child(deep);
    outer->add_child(plain);
    outer->add_child(box);
    outer->Lock();
    EXPECT_FALSE(outer->prActive());
    EXPECT_TRUE(plain->prActive());
    EXPECT_FALSE(inner->prActive());
    EXPECT_FALSE(deep->prActive());
    outer->Unlock();
    EXPECT_TRUE(outer->prActive());
    EXPECT_TRUE(inner->prActive());
    EXPECT_TRUE(deep->prActive());
}

// Unlike the lock walk, this one stops at a bare container: the same busy object is missed inside
// box and found inside mid.
TEST_F(IObjectTest, AnimationStateLooksThroughInterfaceObjectsOnly) {
    auto w = rt::Create<OWindow>();
    auto box = std::make_shared<rt::Container>();
    auto busy = rt::Create<OIObject>(Value(), Value::list({StepRecord()}));
    busy->prVisible(true);
    ASSERT_TRUE(busy->prAnimation());
    box->add_child(busy);
    w->add_child(box);
    EXPECT_FALSE(w->prAnimation());
    auto mid = rt::Create<OIObject>();
    box->remove_child(busy);
    mid->add_child(busy);
    w->add_child(mid);
    EXPECT_TRUE(w->prAnimation());
}

// The walk stops at once while no queue holds an animation; it must still see every one
// that starts, and none once they end, are freed or go with their object.
TEST_F(IObjectTest, AnimationStateFollowsEveryQueueThatStartsAndEnds) {
    auto w = rt::Create<OWindow>();
    auto a = rt::Create<OIObject>(Value(), Value::list({StepRecord()}));
    auto b = rt::Create<OIObject>(Value(), Value::list({StepRecord()}));
    w->add_child(a);
    w->add_child(b);
    // AnyPlaying covers the queues of all managers, not just those under w, so the test needs to
    // begin with none running.
    EXPECT_FALSE(OAnimatorManager::AnyPlaying());
    EXPECT_FALSE(w->prAnimation());
    a->prVisible(true);
    b->prVisible(true);
    EXPECT_TRUE(OAnimatorManager::AnyPlaying());
    EXPECT_TRUE(w->prAnimation());
    // Setting the state does not empty the queue by itself; the next frame does, which is why the
    // checks follow hb.frame.
    a->iAManager->iPlaying.front()->State(OAnimator::stEnd);
    hb.frame(17);  // a's queue ends, b's goes on
    EXPECT_FALSE(a->prAnimation());
    EXPECT_TRUE(w->prAnimation());
    a->prVisible(true);  // a second start after the end
    EXPECT_TRUE(a->prAnimation());
    a->Free();
    EXPECT_TRUE(w->prAnimation());
    b->Free();
    EXPECT_FALSE(OAnimatorManager::AnyPlaying());
    EXPECT_FALSE(w->prAnimation());
    {
        auto c = rt::Create<OIObject>(Value(), Value::list({StepRecord()}));
        // A second manager on the same object, with two animators queued. It leaves scope after
        // c->Free(), and its destruction must take its own queue out of what AnyPlaying reports.
        OAnimatorManager m(c.get());
        m.AddAnimator(StepRecord());
        m.AddAnimator(StepRecord());
        EXPECT_TRUE(OAnimatorManager::AnyPlaying());
        c->Free();
    }
    EXPECT_FALSE(OAnimatorManager::AnyPlaying());
}

TEST_F(IObjectTest, PosCenterCentresContentBoundsOnWholePixels) {
    hb.resize(1200, 900);
    OGlobal::Rescale(nullptr, false);  // Scale 1.5
    auto o = rt::Create<OIObject>(Value::list({Tail(Rect(50, 20, 101, 50))}));
    o->PosCenter();
    // (800 - 101 - 2 * 50) / 2 = 299.5, snapped down to a whole pixel at 1.5
    EXPECT_DOUBLE_EQ(o->prX(), 449.0 / 1.5);
    // Height works the same way: (600 - 50 - 2 * 20) / 2 = 255 units is 382.5 pixels, snapped down
    // to 382.
    EXPECT_DOUBLE_EQ(o->prY(), 382.0 / 1.5);
    // The arguments replace the stage size. Here the content with its offset is wider than the
    // area, so the position before snapping is -0.5.
    o->PosCenter(200, 100);
    EXPECT_DOUBLE_EQ(o->prX(), OGlobal::ScaleFloor((200 - 101 - 100) / 2.0));
}

// A press marks the object hit and the objects around it, and the release clears both. The roll
// flag is separate: it outlives the release and ends when the pointer leaves.
TEST_F(IObjectTest, PressFlagsFollowDownAndUpThroughEnclosingObjects) {
    auto parent = rt::Create<OIObject>();
    auto child = rt::Create<OIObject>(Value::list({Tail(Rect(0, 0, 100, 100))}));
    parent->add_child(child);
    hb.stage().add_child(parent);
    hb.pointer_down(10, 10);
    EXPECT_TRUE(child->prPress());
    EXPECT_TRUE(parent->prPress());
    EXPECT_TRUE(child->prRool());
    hb.pointer_up(10, 10);
    EXPECT_FALSE(child->prPress());
    EXPECT_FALSE(parent->prPress());
    hb.pointer_move(300, 300);
    EXPECT_FALSE(child->prRool());
}

TEST_F(IObjectTest, FreeTwiceAndFromInsideItsOwnFrameWork) {
    class SelfFreeing : public OIObject {
    public:
        using OIObject::OIObject;
        void OnEnterFrame(rt::Event& e) override {
            OIObject::OnEnterFrame(e);
            Free();
            if (auto* p = parent()) p->remove_child(ptr());  // drops the last owner reference
            Free();
        }
    };
    {
        auto o = rt::Create<SelfFreeing>(Value::list({Tail(Rect(0, 0, 10, 10))}), Value::list({}));
        hb.stage().add_child(o);
    }
    hb.frame(17);
    hb.frame(17);
    EXPECT_EQ(hb.stage().num_children(), 0u);
}

// Free removes the children and the animation queue but not the tables given at construction, so a
// later Init builds both again.
TEST_F(IObjectTest, FreedObjectCanBeBuiltAgain) {
    auto o = rt::Create<OIObject>(Value::list({Tail(Rect(0, 0, 10, 10))}), Value::list({}));
    o->Free();
    EXPECT_EQ(o->num_children(), 0u);
    o->prVisible(false);
    EXPECT_FALSE(o->visible());  // no queue after Free: raw visibility at once
    o->Init();
    EXPECT_EQ(o->num_children(), 1u);
    EXPECT_TRUE(o->iAManager);
}
