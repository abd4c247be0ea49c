// The demonstration player: its programs run on the virtual clock against the field of the
// demonstration level, the cursor's steps, the copy of the program and the teardown.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"
#include "MAIN/OBJECTS/UTILS/OLUtils.h"
#include "MAIN/WINDOWS/OWDemo.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "game/HubFixture.h"

namespace {

using rt::Value;

Value C(std::initializer_list<Value> aItems) { return Value::list(aItems); }

// A find: the target's list index, where it lay (player design units) the frame before it
// went, and where the cursor's tip stood when it went.
struct Find {
    int index;
    rt::Rect target;
    rt::Point cursor;
};

struct Demo : hub_test::HubFixture {
    std::shared_ptr<OWDemo> demo;
    std::vector<Find> finds;

    Demo() : HubFixture(1920, 1080) {
        demo = rt::Create<OWDemo>(std::make_shared<OReceiver>());
        demo->Pos(150, 97);
        hb->stage().add_child(demo);
    }
    ~Demo() override { demo->Free(); }

    double S() const { return OGlobal::Scale; }
    OGField* Field() const { return demo->iGame ? demo->iGame->Field().get() : nullptr; }

    // Where the targets still in the field lie, by list index.
    std::map<int, rt::Rect> Targets() const {
        std::map<int, rt::Rect> out;
        if (!Field()) return out;
        for (int i = 0; i < 5; ++i)
            if (auto t = Field()->TargetAt(i)) {
                rt::Rect b = t->bounds(demo.get());
                out[i] = {b.x / S(), b.y / S(), b.width / S(), b.height / S()};
            }
        return out;
    }

    // One display frame, noting the targets it removed.
    void Frame() {
        auto before = Targets();
        OGField* field = Field();
        hb->frame();
        if (Field() != field) return;  // a new field: nothing was found
        auto after = Targets();
        for (auto& [i, r] : before)
            if (!after.count(i)) finds.push_back({i, r, demo->CursorPos()});
    }
    // Frames until the player ends its program; false when it does not within the limit.
    bool RunToEnd(int aLimit = 3000) {
        for (int n = 0; n < aLimit; ++n) {
            Frame();
            if (demo->State() == OWDemo::stEnd) return true;
        }
        return false;
    }
    static const Value& Program(int k) { return OWInstruction::Programs()[k]; }
};

// Finding: three moves, each ending on its number, which is found there; the other two
// numbers stay.
TEST_F(Demo, TheFindingProgramTapsNumbersOneToThreeWhereTheCursorStands) {
    demo->Play(Program(0));
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(finds.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Find& f = finds[static_cast<size_t>(k)];
        EXPECT_EQ(f.index, k);
        EXPECT_GE(f.cursor.x, f.target.x) << k;
        EXPECT_LE(f.cursor.x, f.target.x + f.target.width) << k;
        EXPECT_GE(f.cursor.y, f.target.y) << k;
        EXPECT_LE(f.cursor.y, f.target.y + f.target.height) << k;
    }
    auto left = Targets();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(left.count(3) && left.count(4));
    EXPECT_EQ(demo->iGame->Score(), 3 * OGGame::iDeltaScore);
    // The last completed move's target is the next start; the cursor is not snapped onto it.
    EXPECT_DOUBLE_EQ(demo->iSPC.x, 200);
    EXPECT_DOUBLE_EQ(demo->iSPC.y, 30);
    EXPECT_LT(std::abs(demo->CursorPos().x - 200), 4);
    EXPECT_LT(std::abs(demo->CursorPos().y - 30), 4);
    // The end stays the end.
    hb->frames(120);
    EXPECT_EQ(demo->State(), OWDemo::stEnd);
}

// The three programs in turn: each starts on a fresh field with all five numbers and the
// cursor where the last move left it; zoom and drag put the picture where the numbers are.
TEST_F(Demo, TheProgramsChainTheirStartPointsAndZoomAndDragTheFreshField) {
    demo->Play(Program(0));
    ASSERT_TRUE(RunToEnd());
    finds.clear();

    // Zooming: twice around (200, 30), with the picture at (-200, -30) x Scale in between.
    demo->Play(Program(1));
    std::vector<rt::Point> zoomed;
    bool sawFresh = false;
    for (int n = 0; n < 3000 && demo->State() != OWDemo::stEnd; ++n) {
        Frame();
        if (!sawFresh && Field() && demo->State() == OWDemo::stWait) {
            sawFresh = true;
            EXPECT_EQ(Targets().size(), 5u);
            EXPECT_DOUBLE_EQ(demo->CursorPos().x, 200);
            EXPECT_DOUBLE_EQ(demo->CursorPos().y, 30);
        }
        if (Field() && Field()->_zoom) zoomed.push_back(Field()->PicturePos());
    }
    ASSERT_EQ(demo->State(), OWDemo::stEnd);
    EXPECT_TRUE(sawFresh);
    ASSERT_FALSE(zoomed.empty());
    EXPECT_NEAR(zoomed.front().x, -200 * S(), 1e-6);
    EXPECT_NEAR(zoomed.front().y, -30 * S(), 1e-6);
    EXPECT_FALSE(Field()->_zoom);
    EXPECT_TRUE(finds.empty());

    // Panning: zoomed around (200, 30), dragged by (195, -50) to (-5, -80) x Scale, then
    // number 4 found under the cursor at (75, 250).
    demo->Play(Program(2));
    rt::Point afterDrag{1, 1};
    for (int n = 0; n < 3000 && demo->State() != OWDemo::stEnd; ++n) {
        Frame();
        if (demo->State() == OWDemo::stWait && demo->iDPP.x == 200 && demo->iDPP.y == 150)
            afterDrag = Field()->PicturePos();
    }
    ASSERT_EQ(demo->State(), OWDemo::stEnd);
    EXPECT_NEAR(afterDrag.x, -5 * S(), 1e-6);
    EXPECT_NEAR(afterDrag.y, -80 * S(), 1e-6);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].index, 3);
    EXPECT_GE(finds[0].cursor.x, finds[0].target.x);
    EXPECT_LE(finds[0].cursor.x, finds[0].target.x + finds[0].target.width);
    EXPECT_GE(finds[0].cursor.y, finds[0].target.y);
    EXPECT_LE(finds[0].cursor.y, finds[0].target.y + finds[0].target.height);
    EXPECT_EQ(demo->iSPC.x, 75);
    EXPECT_EQ(demo->iSPC.y, 250);

    // And round again: program 1 starts its cursor at (75, 250) on a fresh, unzoomed field.
    demo->Play(Program(0));
    hb->frame();
    EXPECT_DOUBLE_EQ(demo->CursorPos().x, 75);
    EXPECT_DOUBLE_EQ(demo->CursorPos().y, 250);
    EXPECT_FALSE(Field()->_zoom);
    EXPECT_EQ(Targets().size(), 5u);
}

TEST_F(Demo, ANewPlayerStartsItsCursorAt150And150AndDoesNothingBeforeItsFirstProgram) {
    hb->frames(10);
    EXPECT_EQ(demo->State(), OWDemo::stNone);
    EXPECT_EQ(Field(), nullptr);
    demo->Play(Program(0));
    EXPECT_EQ(demo->State(), OWDemo::stStart);
    EXPECT_DOUBLE_EQ(demo->CursorPos().x, 150);
    EXPECT_DOUBLE_EQ(demo->CursorPos().y, 150);
    // The field takes no touches, and the cursor is drawn above it.
    ASSERT_NE(Field(), nullptr);
    EXPECT_FALSE(Field()->mouse_enabled);
    EXPECT_FALSE(Field()->mouse_children);
    EXPECT_GT(demo->child_index(demo->iCursor.get()), demo->child_index(Field()));
    // The field rebuilt the shared number images for its five numbers.
    EXPECT_EQ(CPrototypeFactory::aParticles.size(), 5u);
}

// Steps of 5 units until within 4 on both axes, never snapped; a target under the cursor is
// reached at once.
TEST_F(Demo, TheCursorStepsFiveUnitsTowardItsTarget) {
    struct Case {
        rt::Point from, to;
        int steps;
        rt::Point last;  // where the last step lands
    };
    const Case cases[] = {
        {{100, 100}, {120, 100}, 4, {120, 100}},    // the fourth step lands within 4
        {{100, 100}, {100, 100.5}, 2, {100, 100}},  // overshoots by 4.5, comes back 0.5 short
        {{100, 100}, {100, 100}, 0, {100, 100}},    // already there
        {{0, 0}, {30, 40}, 10, {30, 40}},           // 50 units diagonally
        {{0, 0}, {0, 7}, 1, {0, 5}},                // 2 units short is close enough
    };
    for (const Case& c : cases) {
        demo->iCursor->Pos(c.from.x, c.from.y);
        int steps = 0;
        while (!demo->MoveCursor(c.to) && steps < 100) ++steps;
        if (!(c.from.x == c.to.x && c.from.y == c.to.y)) ++steps;  // the arriving step
        EXPECT_EQ(steps, c.steps) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(demo->CursorPos().x, c.last.x, 1e-9);
        EXPECT_NEAR(demo->CursorPos().y, c.last.y, 1e-9);
        EXPECT_FALSE(std::isnan(demo->CursorPos().x));
    }
}

// Waits are "more than" their time, a find is followed by one frame's pause, a zoom and a
// drag read on at once; a late frame is caught up.
TEST_F(Demo, CommandsTakeTheirTimeOnTheClock) {
    demo->Play(C({C({1}), C({3, 100}), C({6}), C({3, 50}), C({4, 0}), C({8, -20, -10}), C({3, 20}), C({7})}));
    // The start waits for the wait left from before (0 for a new player): one frame reads [1].
    hb->frame();
    EXPECT_EQ(demo->State(), OWDemo::stStart);
    hb->frame();
    EXPECT_EQ(demo->State(), OWDemo::stWait);
    int waitBegan = demo->iTimer;
    // [3, 100] ends on the first frame more than 100 ms after it began; [6] zooms in that frame.
    while (rt::getTimer() - waitBegan <= 100) {
        EXPECT_EQ(demo->State(), OWDemo::stWait);
        EXPECT_FALSE(Field()->_zoom);
        hb->frame();
    }
    EXPECT_TRUE(Field()->_zoom);
    EXPECT_EQ(demo->iDelay, 50);
    EXPECT_EQ(demo->State(), OWDemo::stWait);
    // [4, 0]: the find, then one frame in stClick, then [8] drags and [3, 20] waits.
    for (int n = 0; n < 10 && demo->State() == OWDemo::stWait; ++n) hb->frame();
    EXPECT_EQ(demo->State(), OWDemo::stClick);
    EXPECT_EQ(Field()->TargetAt(0), nullptr);
    rt::Point before = Field()->PicturePos();
    hb->frame();
    EXPECT_EQ(demo->State(), OWDemo::stWait);
    EXPECT_NEAR(Field()->PicturePos().x, before.x - 20 * S(), 1e-6);
    EXPECT_NEAR(Field()->PicturePos().y, before.y - 10 * S(), 1e-6);
    hb->run_for(40);
    EXPECT_EQ(demo->State(), OWDemo::stEnd);

    // Catch-up: one display frame 4 periods late moves the cursor 4 steps.
    demo->Play(C({C({1}), C({2, 150, 0}), C({7})}));
    for (int n = 0; n < 10 && demo->State() != OWDemo::stMove; ++n) hb->frame();
    ASSERT_EQ(demo->State(), OWDemo::stMove);
    double y0 = demo->CursorPos().y;
    hb->frame(4 * 1000.0 / 60.0 + 1);
    EXPECT_NEAR(y0 - demo->CursorPos().y, 4 * OWDemo::iSpeed, 1e-9);
}

// Command 5 reads nothing more; an empty program or unknown command does no harm.
TEST_F(Demo, ADoubleClickStopsTheProgramAndOddProgramsAreHarmless) {
    demo->Play(C({C({1}), C({5}), C({7})}));
    hb->frames(30);
    EXPECT_EQ(demo->State(), OWDemo::stDoubleClick);
    // An unknown command and a tap on an index the level lacks change nothing.
    demo->Play(C({C({1}), C({99}), C({4, 12}), C({7})}));
    hb->frames(30);
    EXPECT_EQ(demo->State(), OWDemo::stEnd);
    EXPECT_EQ(Targets().size(), 5u);
    demo->Play(Value::list());
    hb->frames(30);
    EXPECT_EQ(demo->State(), OWDemo::stStart);
    demo->Play(Value("not a program"));
    hb->frames(30);
    EXPECT_EQ(demo->State(), OWDemo::stStart);
}

// The player keeps its own copy: changing the program after Play changes nothing.
TEST_F(Demo, PlayKeepsADeepCopyOfTheProgram) {
    Value program = C({C({1}), C({2, 160, 150}), C({7})});
    demo->Play(program);
    program[1].set(1, 10);
    program[1].set(2, 10);
    program.set(2, C({5}));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(demo->iSPC.x, 160);
    EXPECT_EQ(program.size(), 3u);  // the player's reading left the original whole
}

// The rules send to nobody: the receiver handed to the player hears nothing.
TEST_F(Demo, TheReceiverHandedToThePlayerHearsNothing) {
    auto receiver = std::make_shared<OReceiver>();
    int heard = 0;
    for (const char* name : {"ChangeTime", "RemoveObject", "CurrentObjectSound", "AddScoreSound", "TimeEnd"})
        receiver->AddListener(name, [&](const Value&) { ++heard; });
    auto other = rt::Create<OWDemo>(receiver);
    hb->stage().add_child(other);
    other->Play(Program(0));
    for (int n = 0; n < 3000 && other->State() != OWDemo::stEnd; ++n) hb->frame();
    EXPECT_EQ(other->State(), OWDemo::stEnd);
    EXPECT_EQ(heard, 0);
    other->Free();
}

// Free takes the field and the cursor; a second Free, a frame and a Play after it do nothing.
TEST_F(Demo, FreeTwiceInTheMiddleOfAZoom) {
    demo->Play(Program(1));
    for (int n = 0; n < 300 && !(Field() && Field()->_zoom); ++n) hb->frame();
    ASSERT_TRUE(Field() && Field()->_zoom);
    std::weak_ptr<OGField> field = demo->iGame->Field();
    std::weak_ptr<OBitmap> cursor = demo->iCursor;
    demo->Free();
    EXPECT_EQ(demo->num_children(), 0u);
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(cursor.expired());
    demo->Free();
    demo->Play(Program(0));
    hb->frames(5);
    EXPECT_EQ(demo->num_children(), 0u);
    EXPECT_EQ(demo->iGame, nullptr);
}

TEST(OLUtils, CloneArrayCopiesEveryNestedListAndSharesTheRest) {
    Value record = Value::record({{"k", 1}});
    Value inner = C({1, C({2, 3})});
    Value outer = C({inner, record, "text"});
    Value copy = OLUtils::CloneArray(outer);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_NE(copy.as_list(), outer.as_list());
    EXPECT_NE(copy[0].as_list(), inner.as_list());
    EXPECT_NE(copy[0][1].as_list(), inner[1].as_list());
    EXPECT_EQ(copy[1].as_record(), record.as_record());  // shared
    inner[1].set(0, 99);
    EXPECT_EQ(copy[0][1][0].as_int(), 2);
    EXPECT_EQ(OLUtils::CloneArray(Value(5)).as_int(), 5);
}

TEST(OLUtils, LineAndRayGeometry) {
    auto ab = OLUtils::XYtoAB({1, 3}, {3, 7});
    ASSERT_TRUE(ab);
    EXPECT_DOUBLE_EQ(ab->x, 2);
    EXPECT_DOUBLE_EQ(ab->y, 1);
    EXPECT_FALSE(OLUtils::XYtoAB({2, 0}, {2, 5}));

    struct Case {
        rt::Point from, to, centre;
        double radius;
        bool hit;
        rt::Point at;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {6, 0}, 2, true, {4, 0}},  // the near side first
        {{0, 0}, {3, 0}, {6, 0}, 2, false, {}},      // the circle lies beyond the ray's length
        {{6, 0}, {16, 0}, {6, 0}, 2, true, {8, 0}},  // from inside: the way out
        {{0, 5}, {10, 5}, {6, 0}, 2, false, {}},     // passes by
        {{0, 0}, {0, 0}, {0, 0}, 1, false, {}},      // no ray
        {{10, 0}, {0, 0}, {6, 0}, 2, true, {8, 0}},  // the other way round
    };
    for (const Case& c : cases) {
        auto p = OLUtils::Basis(c.from, c.to, c.centre, c.radius);
        EXPECT_EQ(p.has_value(), c.hit) << c.from.x << "," << c.to.x;
        if (p && c.hit) {
            EXPECT_NEAR(p->x, c.at.x, 1e-9);
            EXPECT_NEAR(p->y, c.at.y, 1e-9);
        }
    }
}

}  // namespace
