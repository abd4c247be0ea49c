// The picture field through the pointer: finds and misses after 300 ms, the sorted targets,
// the double tap's zoom, the drag's pan and its bounds, the flying numbers it starts, the
// play record, the zoomed size by the screen, and freeing it while something is pending.
#include <gtest/gtest.h>

#include <cmath>

#include "GL.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/OGAME/OGZoom.h"
#include "MAIN/OBJECTS/OGAME/ORecord.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"
#include "MAIN/OBJECTS/Particle/CSimpleDigitParticle.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "game/FieldPoints.h"
#include "game/PlayFixture.h"
#include "runtime/Device.h"

namespace {

using play_test::Coverage;
using play_test::Inside;
using play_test::PlayFixture;
using play_test::SmallLevel;
using rt::Point;
using rt::Value;

// Drives the picture field with a pointer on a virtual clock and reads the outcome from a log of
// the commands it sends. A single tap stays pending for 300 ms, because a second one in that time
// makes it a zoom, so the tests tap, advance 310 ms and then look at the log. Points are given in
// units of the 600-wide picture, turned into field coordinates by AtPicture and into stage
// coordinates by Stage. Where the timing does not matter, finds and zooms are triggered by calling
// the field directly.
struct PictureField : PlayFixture {};

// The first element of the last RemoveObject is the index of the target in the level's list; -1
// means none was sent. An earlier find keeps being reported until the log is cleared.
int Found(const play_test::BusLog& aBus) {
    const Value& p = aBus.Last("RemoveObject");
    return p.is_null() ? -1 : p[0].as_int();
}

// A point 5 to 9 pixels outside the target's box that no target covers.
Point Beside(const OGField& aField, const rt::Node& aTarget, const Coverage& aAll) {
    rt::Rect b = aTarget.bounds(&aField);
    // Tries left, right, above and below at each distance and takes the first free point, so the
    // miss lands as close to the outline's box as the neighbours allow.
    for (int d = 5; d <= 9; ++d) {
        Point tries[] = {{b.x - d, b.y + b.height / 2},
                         {b.right() + d, b.y + b.height / 2},
                         {b.x + b.width / 2, b.y - d},
                         {b.x + b.width / 2, b.bottom() + d}};
        // Points must lie inside the field with a pixel to spare and off every target, since a tap
        // on a neighbour would be a find and not a miss.
        for (Point p : tries)
            if (p.x > 1 && p.y > 1 && p.x < aField._sizeS - 1 && p.y < aField._sizeS - 1 &&
                !aAll.Filled(static_cast<int>(p.x), static_cast<int>(p.y)))
                return p;
    }
    // No free point was found; the caller checks for a negative x before tapping.
    return {-1, -1};
}

struct EveryLevel : PlayFixture, testing::WithParamInterface<int> {};

TEST_P(EveryLevel, EveryTargetIsFoundByATapInsideItsOutlineAndATapBesideItMisses) {
    {
        int level = GetParam();
        const Value& data = OEmbedsLevels::LEVELS[level];
        // Every target is preceded by a deliberate miss that costs ten seconds, so the time is set
        // far too high to run out.
        Start(data, 1000000);
        OGField& f = Field();
        ASSERT_EQ(f.iMasks->num_children(), data[2].size());
        // Taken once while all targets are present. Those found later still count as covered,
        // which only makes Beside keep clear of more places.
        Coverage all(f, *f.iMasks, {0, 0, f._sizeS, f._sizeS});
        for (size_t i = 0; i < data[2].size(); ++i) {
            SCOPED_TRACE(data[2][i][1].as_text());
            auto target = f.TargetAt(static_cast<int>(i));
            ASSERT_TRUE(target);
            Point beside = Beside(f, *target, all);
            ASSERT_GE(beside.x, 0);
            // The log is not cleared between targets, so the miss is recognised by the count going
            // up by one.
            int misses = bus.Count("WrongObjectSound");
            Tap(beside);
            hb->frame(310);
            EXPECT_EQ(bus.Count("WrongObjectSound"), misses + 1);

            Point in = Inside(f, *target);
            ASSERT_GE(in.x, 0);
            Tap(in);
            hb->frame(310);
            EXPECT_EQ(Found(bus), static_cast<int>(i));
        }
        EXPECT_EQ(game->State(), OGGame::stLevelComplite);
        // Each find is worth 100, and the one miss made per target takes nothing off the score.
        EXPECT_EQ(game->Score(), 100 * static_cast<int>(data[2].size()));
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param + 1); });

TEST_F(PictureField, ATapResolvesAfter300MsAndTapsMeanwhileAreIgnored) {
    Start(SmallLevel());
    bus.Clear();
    Tap(AtPicture(430, 30));  // n3
    hb->frame(100);
    Tap(AtPicture(440, 500));  // n3a: the first tap is still pending
    hb->frame(150);
    EXPECT_EQ(Found(bus), -1);
    // The clock now stands at 310 ms after the first tap, so it resolves and n3, index 2 in the
    // list, is removed.
    hb->frame(60);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"RemoveObject", "CurrentObjectSound"}));
    EXPECT_EQ(Found(bus), 2);
    // Waiting another 400 ms shows that the second tap was dropped and not queued: n3a is still
    // there and the score is that of one find.
    hb->frame(400);
    EXPECT_EQ(bus.Count("RemoveObject"), 1);
    EXPECT_TRUE(Field().TargetAt(3));
    EXPECT_EQ(game->Score(), 100);
}

TEST_F(PictureField, ASmallTargetInsideALargerOneIsHitFirst) {
    Start(SmallLevel());
    // Tallest at the bottom, equal heights in list order: n1, n3a, n2, n3.
    auto& clip = *Field().iMasks;
    std::vector<std::string> order;
    // Children are listed from back to front, and the pointer hits the frontmost first, so n2 must
    // come after the taller n1 that surrounds it.
    for (auto& c : clip.children()) order.push_back(c->name);
    EXPECT_EQ(order, (std::vector<std::string>{"n1", "n3a", "n2", "n3"}));
    Tap(AtPicture(200, 300));  // inside n2, which lies inside n1
    hb->frame(310);
    EXPECT_EQ(Found(bus), 1);
    Tap(AtPicture(200, 300));  // n2 is gone: n1 beneath
    hb->frame(310);
    EXPECT_EQ(Found(bus), 0);
}

TEST_F(PictureField, AMissAtTheLastPointCostsTenSecondsAndWritesNothing) {
    Start(SmallLevel(), 300);
    bus.Clear();
    Tap(AtPicture(550, 300));
    // A press meanwhile moves the point of the miss.
    Point moved = AtPicture(560, 320);
    rt::Point s = Stage(moved);
    hb->frame(100);
    // Only a press, with no release: it does not start another tap, but the miss is then reported
    // at this point and not at the first one.
    hb->pointer_down(s.x, s.y);
    hb->frame(210);
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"DecreaseTime", "ChangeTime", "WrongObjectSound"}));
    // The point is the second element of the command's data and is in stage coordinates, unlike
    // the field coordinates used for tapping.
    const Value& p = bus.commands[0].second[1];
    EXPECT_NEAR(p["x"].as_real(), s.x, 1e-6);
    EXPECT_NEAR(p["y"].as_real(), s.y, 1e-6);
    EXPECT_EQ(game->iTimeGame, 290);
    // Only finds go into the play record; the miss changes the time from 300 to 290 and leaves no
    // entry.
    EXPECT_EQ(game->prRecord(), "");
}

TEST_F(PictureField, ADoubleTapZoomsAroundItsPointAndBackAndIsNoFind) {
    Start(SmallLevel());
    auto box = GL::MakeCheckBoxM(UI::OWGame[3]).as<OCheckBox>();
    ASSERT_TRUE(box);
    Field().iCheckZoom = box;
    OGField& f = Field();
    Point p = AtPicture(200, 300);  // on n2
    Tap(p);
    hb->frame(100);
    Tap(p);  // the second tap of a double tap
    hb->frame(100);
    EXPECT_FALSE(f._zoom);  // resolved on the tick, 300 ms after the first tap
    hb->frame(110);
    ASSERT_TRUE(f._zoom);
    EXPECT_EQ(bus.Count("RemoveObject"), 0);
    EXPECT_EQ(bus.Count("WrongObjectSound"), 0);
    // The box is checked while the picture is at its normal size, so zooming in clears it and
    // zooming out sets it again.
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(f.SIZE_L, 1200);  // the headless display reports no dots per inch
    // With a zoomed size of 1200 the factor is (1200 - 600) / 600 = 1. A point at x moves to 2x in
    // the enlarged picture, so shifting the picture by -x keeps it under the finger.
    double fz = (f.SIZE_L - 600) / 600.0;
    EXPECT_NEAR(f.PicturePos().x, -p.x * fz, 1e-9);
    EXPECT_NEAR(f.PicturePos().y, -p.y * fz, 1e-9);
    // The picture is drawn from its zoomed copy, and the same target lies under the point.
    EXPECT_EQ(f.iPicture->bitmap_data, f.PictureCopy(true));
    EXPECT_EQ(f.iPicture->bitmap_data->width(), static_cast<int>(std::ceil(f._sizeL)));
    rt::Point s = Stage(p);
    // Asking the stage what lies here proves that the target outlines were enlarged and moved
    // together with the picture.
    rt::Node* under = hb->stage().hit_target(s);
    ASSERT_TRUE(under);
    EXPECT_EQ(under->name, "n2");

    // Lets the double-tap time run out, so that the next two taps form a pair of their own.
    hb->frame(600);
    Tap(p);
    hb->frame(100);
    Tap(p);
    hb->frame(310);
    EXPECT_FALSE(f._zoom);
    EXPECT_EQ(f.PicturePos().x, 0);
    EXPECT_EQ(f.PicturePos().y, 0);
    EXPECT_EQ(f.iPicture->bitmap_data, f.PictureCopy(false));
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(f.TargetAt(1));
}

TEST_F(PictureField, TwoSlowTapsAreAMissAndNothing) {
    Start(SmallLevel(), 300);
    Point p = AtPicture(550, 300);
    Tap(p);
    // 350 ms is longer than the field waits but short enough for the second tap to arrive as a
    // double tap. The first has already cost its ten seconds, and the second finds nothing pending
    // to turn into a zoom.
    hb->frame(350);
    Tap(p);  // reported as a double tap, after the first resolved
    hb->frame(350);
    EXPECT_EQ(bus.Count("WrongObjectSound"), 1);
    EXPECT_FALSE(Field()._zoom);
    EXPECT_EQ(game->iTimeGame, 290);
}

TEST_F(PictureField, ARelease20PixelsFromItsPressIsATapAnd21ADrag) {
    struct Case {
        double shift;
        bool tap;
    } cases[] = {{20, true}, {21, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.shift);
        if (game) game->Free();
        Start(SmallLevel(), 300);
        bus.Clear();
        Point from = AtPicture(540, 300);
        // The factors 0.6 and 0.8 make the straight-line distance equal to the shift: 20 becomes
        // 12 across and 16 down. The limit applies to that distance, not to either axis, and 20
        // itself still counts as a tap.
        Drag(from, {from.x + c.shift * 0.6, from.y + c.shift * 0.8});
        // A tap leaves the field waiting for its 300 ms to pass, while a drag has it ready for the
        // next press at once.
        EXPECT_EQ(Field().State(), c.tap ? OGField::stClickOnField : OGField::stWaitClick);
        hb->frame(310);
        EXPECT_EQ(bus.Count("WrongObjectSound"), c.tap ? 1 : 0);
        EXPECT_EQ(Field().PicturePos().x, 0);  // unzoomed: nothing moves
        EXPECT_EQ(Field().PicturePos().y, 0);
    }
}

TEST_F(PictureField, AZoomedDragPansByTheFingersMovementWithinThePicturesBounds) {
    Start(SmallLevel());
    OGField& f = Field();
    // Zooming around the corner leaves the picture at 0, 0, so the expected positions below start
    // from there.
    f.setMouse({0, 0});
    f.OnZoom();
    ASSERT_TRUE(f._zoom);
    // The furthest the picture may move left or up: at this offset its far edge meets the far edge
    // of the field.
    double low = -(f._sizeL - f._sizeS);
    ASSERT_LT(low, 0);
    Point mid{f._sizeS / 2, f._sizeS / 2};
    // dx and dy are the finger's movement, x and y the position after it, carried from one case to
    // the next: -100 then -50 gives -150. Moving by 400 would pass the near edge and stops at 0;
    // repeated moves of -450 end at low; the last one starts back from that limit by 60.
    struct Case {
        double dx, dy, x, y;
    } cases[] = {
        {-100, -40, -100, -40},   {-50, 30, -150, -10},   {400, 400, 0, 0},       {-450, -450, -450, -450},
        {-450, -450, -900, -900}, {-450, -450, low, low}, {60, 0, low + 60, low},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Drag(mid, {mid.x + c.dx, mid.y + c.dy});
        EXPECT_NEAR(f.PicturePos().x, c.x, 1e-9);
        EXPECT_NEAR(f.PicturePos().y, c.y, 1e-9);
        EXPECT_EQ(f.iMasks->x, f.PicturePos().x);
        EXPECT_EQ(f.iMasks->y, f.PicturePos().y);
        // A press within 100 ms of a drag is ignored, so the clock is moved past that before the
        // next drag.
        hb->frame(120);
    }
    EXPECT_EQ(bus.Count("WrongObjectSound"), 0);
    // A target is still hit where the panned picture shows it.
    auto n1 = f.TargetAt(0);
    rt::Rect b = n1->bounds(&f);
    Point in{b.x + 8, b.y + 8};
    // Panning can carry this corner of n1 out of the field, so it is tapped only when it lies
    // inside.
    if (in.x > 0 && in.y > 0 && in.x < f._sizeS && in.y < f._sizeS) {
        Tap(in);
        hb->frame(310);
        EXPECT_EQ(Found(bus), 0);
    }
}

TEST_F(PictureField, ADragCancelsAPendingTapAndTapsWithin100MsOfItAreLost) {
    Start(SmallLevel());
    Tap(AtPicture(430, 30));  // n3 pending
    hb->frame(50);
    Point a = AtPicture(540, 300);
    // 40 pixels is beyond the tap limit of 20, so this is a drag, and the tap on n3 that was still
    // waiting is given up.
    Drag(a, {a.x + 40, a.y});
    hb->frame(50);
    Tap(AtPicture(440, 500));  // within 100 ms of the drag: ignored
    hb->frame(600);            // past the double-tap time, so the next tap is a tap
    EXPECT_EQ(bus.Count("RemoveObject"), 0);
    EXPECT_EQ(bus.Count("WrongObjectSound"), 0);
    Tap(AtPicture(440, 500));
    hb->frame(310);
    EXPECT_EQ(Found(bus), 3);
}

TEST_F(PictureField, FreeingWithATapPendingOrWithin100MsOfADragLeavesNothingToRun) {
    for (int pending = 0; pending < 2; ++pending) {
        SCOPED_TRACE(pending ? "tap" : "drag");
        if (game) game->Free();
        Start(SmallLevel());
        bus.Clear();
        if (pending) {
            Tap(AtPicture(430, 30));
        } else {
            Point a = AtPicture(540, 300);
            Drag(a, {a.x + 40, a.y});
        }
        hb->frame(20);
        // A weak pointer does not keep the field alive, so its expiry below shows that no timer or
        // listener still holds it.
        std::weak_ptr<OGField> weak = game->Field();
        // The display tree frees it first (the window's teardown), then its owner.
        Field().Free();
        // Freed once more after the display tree has done it, and then again: both calls must find
        // nothing left to do.
        game->Free();
        game->Free();
        EXPECT_FALSE(game->Field());
        // Longer than both the 300 ms of a tap and the 100 ms after a drag, so a callback left
        // behind would run now and show in the log.
        hb->frame(400);
        EXPECT_TRUE(bus.commands.empty());
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(PictureField, AFindFliesItsNumberFromTheTargetsCentreAndColoursCycleOverTheRun) {
    Start(SmallLevel());
    OGField& f = Field();
    auto particles = f.iParticles;
    // The colour counter is static and carries on from one find to the next, whatever the field.
    // Starting at 5, the two finds take entries 5 and 6 of the seven and leave it at 7.
    OGField::IC = 5;
    f.OnClickToIndex(2);  // n3, centre y 30 picture units: 27.5 design units, so downwards
    f.OnClickToIndex(3);  // n3a
    ASSERT_EQ(particles->iParticles.size(), 2u);
    auto top = std::dynamic_pointer_cast<CSimpleDigitParticle>(particles->iParticles[0]);
    auto low = std::dynamic_pointer_cast<CSimpleDigitParticle>(particles->iParticles[1]);
    // The sign sets the direction of flight: n3 near the top edge gets -1, n3a in the lower part
    // gets 1.
    EXPECT_EQ(top->_k, -1);
    EXPECT_EQ(low->_k, 1);
    EXPECT_EQ(OGField::IC, 7);
    double k = 550.0 / 600;
    // Picture units are scaled by 550 / 600 and cut to whole numbers: 430 becomes 394, and a
    // centre at 510 becomes 467.
    EXPECT_EQ(top->iX, static_cast<int>(430 * k));
    EXPECT_EQ(low->iY, static_cast<int>(510 * k));
    // Colour 5 (magenta) then 6, red again: the prototypes' own records, pixels shared.
    const Value& row = CPrototypeFactory::aParticles[2];
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(top->image->iOBM, row[5].as<OBitmap>()->iOBM);
    EXPECT_EQ(low->image->iOBM, row[6].as<OBitmap>()->iOBM);
}

TEST_F(PictureField, TheLastFindWhileZoomedZoomsOutBeforeTheLevelCompletesAndEndsTheRecord) {
    Start(SmallLevel());
    OGField& f = Field();
    auto box = GL::MakeCheckBoxM(UI::OWGame[3]).as<OCheckBox>();
    f.iCheckZoom = box;
    hb->frame(1234);
    f.OnClickToIndex(1);
    hb->frame(500);
    f.OnClickToIndex(0);
    f.OnClickToIndex(2);
    f.setMouse({100, 100});
    f.OnZoom();
    ASSERT_FALSE(box->Checked());
    // Starts as true so that the check below also fails if the command never arrives.
    bool zoomedAtCompletion = true;
    play_test::BusLog watch;
    game->Sender().AddReceiver(watch.receiver);
    // Looks at the field at the moment the last find is announced. By then the zoom must be undone
    // and the game's state changed; checking after the call could not tell in which order that
    // happened.
    watch.receiver->AddListener(Command::CurrentObjectSound,
                                [&](const Value&) { zoomedAtCompletion = f._zoom || game->State() != 4; });
    f.OnClickToIndex(3);
    EXPECT_FALSE(zoomedAtCompletion);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(game->State(), OGGame::stLevelComplite);
    const std::string& r = game->prRecord();
    // Each of the four finds takes five characters: three for the time since the previous event,
    // one for the kind of event and one for the target's index. The end of the level adds four
    // more.
    ASSERT_EQ(r.size(), 4 * 5 + 4u);
    EXPECT_EQ(r.substr(0, 5), AIConvertChar::ToTriadChar(1234) + "AB");
    EXPECT_EQ(r.substr(5, 5), AIConvertChar::ToTriadChar(500) + "AA");
    EXPECT_EQ(r.substr(20), "AAAB");
    // A target already removed is skipped, so the score stays at four times 100.
    f.OnClickToIndex(3);  // gone: ignored
    EXPECT_EQ(game->Score(), 400);
}

TEST_F(PictureField, TheMagnifierFollowsThePointerShowingTheZoomedPictureAndTakesNoTaps) {
    Start(SmallLevel());
    OGField& f = Field();
    auto lens = rt::Create<OGZoom>(game->Field(), 60);
    EXPECT_FALSE(lens->visible());
    Point p = AtPicture(150, 250);
    rt::Point s = Stage(p);
    // The lens stays hidden until the pointer first moves over the field.
    hb->pointer_move(s.x, s.y);
    EXPECT_TRUE(lens->visible());
    EXPECT_NEAR(lens->x, p.x, 1e-9);
    EXPECT_NEAR(lens->y, p.y, 1e-9);
    // The picture point under the pointer sits at the lens's centre, from the zoomed copy.
    auto* view = static_cast<rt::Bitmap*>(static_cast<rt::Container*>(lens->child_at(0).get())->child_at(0).get());
    EXPECT_EQ(view->bitmap_data, f.PictureCopy(true));
    // In the zoomed copy the point lies at p times iLS, so moving the copy back by that much puts
    // it at the lens's centre.
    EXPECT_NEAR(view->x, -p.x * f.iLS, 1e-9);
    // The lens is right under the pointer, yet the hit goes through to n1; otherwise no target
    // could be tapped while it is shown.
    EXPECT_EQ(hb->stage().hit_target(s)->name, "n1");
    Tap(p);
    hb->frame(310);
    EXPECT_EQ(Found(bus), 0);
    lens->Free();
    // Another move after Free must not reach the freed lens.
    hb->pointer_move(s.x + 5, s.y);
}

TEST(PlayRecord, FiveCharacterEventsReadBackAsWritten) {
    rt::HeadlessBackend hb;
    ORecord r;
    hb.advance_clock(1234);
    r.AddEvent(0, 5);
    hb.advance_clock(300000);
    r.AddEvent(1);
    r.AddEvent(62, 0);  // outside one digit: not written
    // Times are written in base 62, lowest digit first, with A as 0 and 9 as 61: 1234 = 56 + 19 *
    // 62 gives 4TA, followed by A for event 0 and F for value 5. Three digits reach at most 62 *
    // 62 * 62 - 1 = 238327, so 300000 is held at 999.
    EXPECT_EQ(r.iRecordString, "4TAAF999BA");
    EXPECT_EQ(ORecord::Read(r.iRecordString), (std::vector<ORecord::Event>{{1234, 0, 5}, {238327, 1, 0}}));
    EXPECT_EQ(ORecord::Read(r.iRecordString + "AAA"), ORecord::Read(r.iRecordString));  // cut short
    // The bad character stops the reading for good: the five valid characters after it are not
    // taken as an event either.
    EXPECT_EQ(ORecord::Read("AAA-BAAAAA").size(), 0u);                                  // not of the alphabet
    r.Clear();
    EXPECT_EQ(r.iRecordString, "");
}

TEST(ZoomedSize, ComesFromTheScreensDiagonalInInches) {
    // The diagonal in pixels divided by the dots per inch decides the size: 1280 x 720 has about
    // 1469 pixels, and 1469 / 330 is 4.45 inches. Up to and including 5 inches the picture grows
    // to 2400, four times its 600; larger screens get less. A density of zero or below cannot be
    // divided by meaningfully and gives the smallest size.
    struct Case {
        int w, h, dpi, size;
    } cases[] = {
        {1280, 720, 330, 2400},    // 4.45 inches
        {3000, 4000, 1000, 2400},  // exactly 5
        {1280, 800, 216, 1800},    // 6.99
        {2560, 1600, 300, 1200},   // 10.06
        {1920, 1080, 0, 1200},     // no dots per inch
        {1920, 1080, -5, 1200},
    };
    for (auto c : cases) EXPECT_EQ(OGField::SizeL(c.w, c.h, c.dpi), c.size) << c.w << "x" << c.h << "@" << c.dpi;
}

TEST_F(PictureField, TheZoomIsFourTimesOnASmallScreenAndTwiceInTheDemonstration) {
    // Set before Start, because the field takes its zoomed size from the screen when the level is
    // started.
    rt::Device::get().dpi = 500;  // 1280 x 720 at 500: 2.9 inches
    rt::Device::get().screen_width = 1280;
    rt::Device::get().screen_height = 720;
    Start(SmallLevel());
    EXPECT_EQ(Field().iLS, 4);
    EXPECT_NEAR(Field()._sizeL, 4 * Field()._sizeS, 1e-9);
    game->Free();
    // The screen is still the small one, so the factor of 2 comes from the demonstration flag
    // alone; the field's side is the 300 passed here times the global scale.
    Start(SmallLevel(), 300, 300, true);
    EXPECT_EQ(Field().iLS, 2);
    EXPECT_NEAR(Field()._sizeS, 300 * OGlobal::Scale, 1e-9);
}

}  // namespace
