// What shows the level beside and over the field: the clock and its blink, the numbers
// panel, the penalty texts, the flying numbers and their prototypes, the loading banner,
// and the English tables they are built from.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ENGINE/INTERFACE/OInterface.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"
#include "MAIN/OBJECTS/OGTIMER/OGInfo.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"
#include "MAIN/OBJECTS/Particle/CSimpleDigitParticle.h"
#include "MAIN/WINDOWS/OWLoadProgress.h"
#include "game/PlayFixture.h"
#include "runtime/Members.h"

namespace {

using play_test::PlayFixture;
using play_test::SmallLevel;
using rt::Value;

// Builds each part of the play display on its own on the play fixture's stage, steps it frame by
// frame and reads its public members, with no play window around it. The clock, numbers panel,
// penalty texts and particles advance with the display frames, so the expected values are counted
// in frames. Flying numbers take their images from the static table CPrototypeFactory::aParticles,
// which has to be filled before a particle is started and which a later call replaces for
// everyone. The rest is built from the English tables in UI. What a test creates it also ends with
// Free, except where the fixture does so.
struct Panels : PlayFixture {
    // Each call builds a new clock and adds it to the stage; the calling test frees it.
    std::shared_ptr<OGTimer> Clock() {
        auto clock = rt::Create<OGTimer>();
        clock->Pos(620, 70);
        hb->stage().add_child(clock);
        return clock;
    }
    static std::vector<int> Digits(const OGTimer& c) {
        return {c.iMinuteCounter1->prValue(), c.iMinuteCounter2->prValue(), c.iSecondCounter1->prValue(),
                c.iSecondCounter2->prValue()};
    }
    // n entries [1, "n1"] ... [n, "nn"].
    static Value Numbers(int n) {
        // With n = 0 the list stays empty, which is the panel's case without cells.
        Value list = Value::list();
        for (int i = 1; i <= n; ++i) list.push(Value::list({i, "n" + std::to_string(i)}));
        return list;
    }
};

// ---- clock

TEST_F(Panels, TheClockShowsMinutesAndSecondsInFourDigits) {
    auto clock = Clock();
    EXPECT_EQ(Digits(*clock), (std::vector<int>{0, 0, 0, 0}));
    struct Case {
        int seconds;
        std::vector<int> digits;
    } cases[] = {{300, {0, 5, 0, 0}}, {59, {0, 0, 5, 9}}, {0, {0, 0, 0, 0}}, {754, {1, 2, 3, 4}}, {-5, {0, 0, 0, 0}}};
    // 754 seconds are 12 minutes and 34 seconds, hence 1, 2, 3, 4. A negative time shows as zero
    // and puts no negative digit in a counter.
    for (auto& c : cases) {
        clock->ChangeTime(c.seconds);
        EXPECT_EQ(Digits(*clock), c.digits) << c.seconds;
    }
    clock->Free();
}

TEST_F(Panels, TheClockIsHalfTransparentUntilItsFirstWarningThenBlinksThreeTimesIn96Frames) {
    auto clock = Clock();
    clock->prVisible(true);
    // A low time does not start the blink by itself: only the change to stSplashBorder does, and
    // until then alpha stays at 0.5.
    clock->ChangeTime(39);
    hb->frames(200);
    EXPECT_EQ(clock->alpha, 0.5);

    clock->FonVisible(true);
    clock->State(OGTimer::stSplashBorder);
    // One blink is 16 frames down from 1 to 0.2 in steps of 0.05 and 16 frames up again, so three
    // blinks take 3 x 32 = 96 frames.
    std::vector<double> alphas;
    for (int i = 0; i < 96; ++i) {
        // Frames late by two: the blink takes no part in the catch-up.
        hb->frame(50);
        // Entry i is the alpha after frame i + 1, so entry 15 is the first low point and entry 31
        // the first return to 1.
        alphas.push_back(clock->alpha);
        // The state may change only on the last of the 96 frames, so that one is left out here.
        if (i < 95) {
            EXPECT_EQ(clock->State(), OGTimer::stSplashBorder) << i;
        }
    }
    EXPECT_NEAR(alphas[15], 0.2, 1e-9);
    EXPECT_NEAR(alphas[31], 1, 1e-9);
    EXPECT_NEAR(alphas[47], 0.2, 1e-9);
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0.2, 1e-9);
    EXPECT_EQ(clock->State(), OGTimer::stNormalBorder);
    EXPECT_FALSE(clock->FonVisible());  // the red background goes at the end of the series
    EXPECT_EQ(clock->alpha, 1);
    hb->frames(10);
    EXPECT_EQ(clock->alpha, 1);
    clock->Free();
}

TEST_F(Panels, AtZeroTheSeriesEndsAndTheClockReturnsToFullAlpha) {
    auto clock = Clock();
    clock->ChangeTime(1);
    clock->State(OGTimer::stSplashBorder);
    hb->frames(5);
    // Five steps from 1: the series begins at full alpha and not at the 0.5 of a clock that has
    // never blinked.
    EXPECT_NEAR(clock->alpha, 0.75, 1e-9);
    clock->ChangeTime(0);
    hb->frame();
    // The state changes on the first frame after zero, while alpha, now 0.7, still has to finish
    // its blink.
    EXPECT_EQ(clock->State(), OGTimer::stNormalBorder);
    int frames = 0;
    // The loop ends only when alpha is exactly 1, so the last step up must not leave a rounding
    // remainder. The limit of 100 keeps a failure from running forever.
    while (clock->alpha != 1 && frames < 100) {
        hb->frame();
        ++frames;
    }
    // On down to 0.2, then back up.
    EXPECT_EQ(frames, 10 + 16);
    clock->Free();
}

TEST_F(Panels, HidingTheClockHidesItsPartsAndTheBackgroundAndEndsTheSeries) {
    auto clock = Clock();
    EXPECT_FALSE(clock->iTimeBorder->prVisible());
    clock->prVisible(true);
    for (auto* n : {clock->iTimeBorder.get(), clock->iTimeDel.get()}) EXPECT_TRUE(n->prVisible());
    EXPECT_TRUE(clock->iSecondCounter2->prVisible());
    // Showing the clock leaves the background hidden, as it belongs to the warning, but hiding the
    // clock takes the background along.
    EXPECT_FALSE(clock->FonVisible());
    clock->FonVisible(true);
    clock->State(OGTimer::stSplashBorder);
    clock->prVisible(false);
    EXPECT_FALSE(clock->FonVisible());
    EXPECT_FALSE(clock->iMinuteCounter1->prVisible());
    EXPECT_EQ(clock->State(), OGTimer::stNormalBorder);
    // prVisible acts on the parts; the clock's own node stays visible.
    EXPECT_TRUE(clock->visible());
    clock->Free();
}

TEST_F(Panels, TwoClocksAreIndependent) {
    auto a = Clock(), b = Clock();
    // Both clocks come from the same table, so each must get counters of its own; a shared one
    // would show the time of both.
    EXPECT_NE(a->iMinuteCounter1, b->iMinuteCounter1);
    EXPECT_NE(a->iSecondCounter1, a->iSecondCounter2);
    a->ChangeTime(754);
    EXPECT_EQ(Digits(*b), (std::vector<int>{0, 0, 0, 0}));
    a->Free();
    b->Free();
}

// ---- numbers panel

TEST_F(Panels, ThePanelLaysOutOneCellPerListEntry) {
    struct Case {
        int n, columns, rows, cw, ch, font;
    } cases[] = {{5, 3, 2, 42, 40, 38},  {40, 7, 6, 21, 17, 15}, {41, 7, 6, 21, 17, 15},
                 {42, 7, 6, 21, 17, 15}, {1, 1, 1, 85, 60, 58},  {0, 0, 0, 0, 0, 0}};
    // The sizes fit an area of 170 x 120 divided by one more than the columns and rows, rounded
    // down: 5 entries give 170 / 4 = 42 and 120 / 3 = 40. The font is 2 less than the cell height.
    // An empty list gives zeros throughout.
    for (auto c : cases) {
        SCOPED_TRACE(c.n);
        OGDigitsPanel panel(Numbers(c.n), false);
        EXPECT_EQ(panel.iColumns, c.columns);
        EXPECT_EQ(panel.iRows, c.rows);
        EXPECT_EQ(panel.iCellWidth, c.cw);
        EXPECT_EQ(panel.iCellHeight, c.ch);
        EXPECT_EQ(panel.iSizeFont, c.font);
        EXPECT_EQ(panel.iDigits.size(), static_cast<size_t>(c.n));
        EXPECT_EQ(panel.num_children(), static_cast<size_t>(c.n));
        if (c.n == 41) {  // the forty-first cell is the sixth of the sixth row
            // Index 40 is 5 x 7 + 5, and cells are placed from one cell in, not from 0, so x is
            // 126 and y is 102.
            EXPECT_EQ(panel.iDigits[40]->iX, 6 * 21);
            EXPECT_EQ(panel.iDigits[40]->iY, 6 * 17);
            EXPECT_EQ(panel.iDigits[40]->iValue, 41);
        }
        // The panel lives on the stack here, so its end is called by hand before it goes out of
        // scope.
        panel.Free();
    }
}

TEST_F(Panels, ANumberHiddenTwiceHasTwoCellsAndRemovingOneLeavesTheOtherInPlace) {
    Value level = SmallLevel();
    auto panel = std::make_shared<OGDigitsPanel>(level[2], false);
    panel->Pos(615, 310);
    hb->stage().add_child(panel);
    ASSERT_EQ(panel->iDigits.size(), 4u);
    EXPECT_EQ(panel->iDigits[2]->iValue, 3);
    EXPECT_EQ(panel->iDigits[3]->iValue, 3);
    std::vector<std::pair<double, double>> places;
    for (auto& d : panel->iDigits) places.emplace_back(d->iX, d->iY);

    // The argument is an index in the list, not the number shown: index 3 is the second cell with
    // a 3. Its slot becomes null and is not erased, so the other indices stay valid.
    panel->RemoveDigit(3);
    EXPECT_FALSE(panel->iDigits[3]);
    ASSERT_TRUE(panel->iDigits[2]);
    EXPECT_EQ(panel->iDigits[2]->parent(), panel.get());
    for (int i : {0, 1, 2}) EXPECT_EQ(std::make_pair(panel->iDigits[i]->iX, panel->iDigits[i]->iY), places[i]);
    EXPECT_EQ(panel->num_children(), 3u);
    // If numbers were looked up by value, this second call would take the remaining 3 away.
    panel->RemoveDigit(3);   // already gone
    panel->RemoveDigit(-1);  // not in the list
    panel->RemoveDigit(4);
    EXPECT_EQ(panel->num_children(), 3u);
    panel->Free();
}

TEST_F(Panels, ThePanelsEffectFliesSevenNumbersFromTheCell) {
    // Seven colours for each of four numbers, one row per entry of the small level; without them
    // the panel would have no images to send off.
    CPrototypeFactory::_createDigitParticleBitmaps(7, 4);
    OGDigitsPanel panel(SmallLevel()[2], true);
    ASSERT_TRUE(panel.iParticles);
    panel.RemoveDigit(1);
    ASSERT_EQ(panel.iParticles->iParticles.size(), 7u);
    // With _k at 1 a number rises first and then falls; -1 mirrors the path.
    for (auto& p : panel.iParticles->iParticles) EXPECT_EQ(std::dynamic_pointer_cast<CSimpleDigitParticle>(p)->_k, 1);
    panel.Free();
    EXPECT_TRUE(panel.iParticles == nullptr);
}

// ---- penalty texts

struct Penalty : PlayFixture {
    // Null until SetUpLayer has run, so every test here calls that first.
    std::shared_ptr<OGInfo> info;
    void SetUpLayer() {
        Start(SmallLevel());
        info = rt::Create<OGInfo>();
        // Inserted at index 2, above the field's first two children and below those that follow.
        Field().add_child_at(info, 2);
    }
    // A miss at a field point (device pixels), as the rules pass it on.
    void Miss(rt::Point aField) {
        // AddInfo expects the place in stage pixels, as a pointer event has it, so the field point
        // is converted first.
        rt::Point s = Stage(aField);
        info->AddInfo(OGInfo::infTimeDec, Value::list({10, Value::record({{"x", s.x}, {"y", s.y}})}));
    }
};

TEST_F(Penalty, TheTextIsCentredOnTheMissAndKeptInsideTheField) {
    SetUpLayer();
    ASSERT_EQ(info->iTemplate->num_children(), 1u);
    // The one text in the template is only a model for copying and stays hidden.
    EXPECT_FALSE(info->iTemplate->child_at(0)->visible());
    // The two corners force the text inward on both axes; the centre leaves it where it is.
    Miss({0, 0});
    Miss({Field()._sizeS, Field()._sizeS});
    Miss({Field()._sizeS / 2, Field()._sizeS / 2});
    ASSERT_EQ(info->iTexts.size(), 3u);
    auto& t = info->iTexts;
    double w = t[0].image->prWidth(), h = t[0].image->prHeight();
    EXPECT_GT(w, 50);
    // Where each image's pixels start, in design units of the field.
    auto left = [&](size_t i) { return t[i].image->x / OGlobal::Scale; };
    auto top = [&](size_t i) { return t[i].image->y / OGlobal::Scale; };
    // The left limit is 0, while the top, right and bottom limits keep a margin of 10 units in the
    // 550-unit field.
    EXPECT_NEAR(left(0), 0, 1e-9);
    EXPECT_NEAR(top(0), 10, 1e-9);
    EXPECT_NEAR(left(1), 550 - w - 10, 1e-9);
    EXPECT_NEAR(top(1), 550 - h - 10, 1e-9);
    EXPECT_NEAR(left(2), 275 - w / 2, 1e-9);
    EXPECT_NEAR(top(2), 275 - h / 2, 1e-9);
    // Copies share the template's rendered image.
    auto proto = std::dynamic_pointer_cast<OBitmap>(info->iTemplate->child_at(0));
    // The same pointer, not just equal pixels: a miss does not render the text anew.
    EXPECT_EQ(t[0].image->iOBM, proto->iOBM);
}

TEST_F(Penalty, TextsRiseTwoUnitsAFrameAndEachGoesOnItsHundredthFrame) {
    SetUpLayer();
    hb->frame();
    Miss({300, 300});
    // iY is in design units, so the two units a frame can be checked without the stage scale.
    double y0 = info->iTexts[0].image->iY;
    hb->frame();  // the layer starts showing: the texts move from the next frame
    EXPECT_EQ(info->State(), OGInfo::stShow);
    EXPECT_EQ(info->iTexts[0].image->iY, y0);
    hb->frames(10);
    EXPECT_NEAR(info->iTexts[0].image->iY, y0 - 20, 1e-9);
    Miss({300, 400});
    auto older = info->iTexts[0].image, newer = info->iTexts[1].image;
    double yNewer = newer->iY;
    // With the 10 frames before, this makes 99 for the older text. The newer one was added after
    // those 10 and has 89.
    hb->frames(89);  // the older one's 99th
    EXPECT_EQ(info->iTexts.size(), 2u);
    // Late frames catch up: one display frame of three logic frames.
    hb->frame(60);
    EXPECT_EQ(info->iTexts.size(), 1u);
    EXPECT_FALSE(older->parent());
    // 60 ms hold three whole logic frames: the older text goes on the first of them, and the newer
    // one reaches 89 + 3 = 92 moves.
    EXPECT_NEAR(newer->iY, yNewer - 2 * 92, 1e-9);
    // 92 + 7 = 99, one short of the newer text's last frame.
    hb->frames(7);
    EXPECT_EQ(info->iTexts.size(), 1u);
    hb->frame();
    EXPECT_TRUE(info->iTexts.empty());
    EXPECT_FALSE(newer->parent());
    // The layer leaves stShow one frame after its last text has gone.
    hb->frame();
    EXPECT_EQ(info->State(), OGInfo::stNormal);
}

TEST_F(Penalty, ATapOnATextIsATapOnThePictureAndAnUnknownTemplateRaisesNothing) {
    SetUpLayer();
    Miss({Field()._sizeS * 0.9, Field()._sizeS * 0.5});
    rt::Point s = Stage({Field()._sizeS * 0.9, Field()._sizeS * 0.5});
    // The point is the middle of the text just raised; the hit still goes to the field, so a text
    // does not swallow taps.
    EXPECT_EQ(hb->stage().hit_target(s), &Field());
    // The table has a single template, so 5 and -1 both lie outside it and must add no text.
    info->AddInfo(5, Value::list({10, Value::record({{"x", s.x}, {"y", s.y}})}));
    info->AddInfo(-1, Value::list({10, Value::record({{"x", s.x}, {"y", s.y}})}));
    EXPECT_EQ(info->iTexts.size(), 1u);
}

// ---- flying numbers

// A particle that takes another out of the layer on its step.
struct Remover : OSprite, CParticle {
    // Neither pointer owns its target; the test keeps both objects alive while the layer runs.
    CParticleContainer* layer = nullptr;
    CParticle* victim = nullptr;
    int steps = 0;
    void onTimer() override {
        ++steps;
        if (victim) layer->removeParticle(victim);
        // Cleared so that later steps do not ask for the same removal again.
        victim = nullptr;
    }
};

struct Flying : PlayFixture {
    std::shared_ptr<CParticleContainer> layer;
    Flying() {
        // The numbers 1 to 5 in seven colours, made before any test can start a particle.
        CPrototypeFactory::_createDigitParticleBitmaps(7, 5);
        layer = std::make_shared<CParticleContainer>();
        hb->stage().add_child(layer);
    }
    // Frees the layer for every test, along with any particles still flying.
    ~Flying() override { layer->Free(); }
    // A bad index throws through at(), and a particle of another kind comes back as null.
    std::shared_ptr<CSimpleDigitParticle> At(size_t i) {
        return std::dynamic_pointer_cast<CSimpleDigitParticle>(layer->iParticles.at(i));
    }
};

TEST_F(Flying, ANumberRisesTurnsFallsFadesAndGoesOnIts87thStep) {
    for (int k : {1, -1}) {
        SCOPED_TRACE(k);
        layer->addSimpleDigitParticle(3, 0, 275, 275, k);
        auto p = At(0);
        double y0 = p->y;
        hb->frames(20);
        // The steps shrink by 0.2 from 4: 4 + 3.8 + ... + 0.2 = 42 after twenty, with the speed
        // then at 0 before the number turns.
        EXPECT_NEAR(p->y, y0 - 42 * k, 1e-9);  // device pixels, standing still after 20 steps
        EXPECT_EQ(p->alpha, 1);
        hb->frames(14);  // the 34th step fades
        // From the 34th step on, alpha loses 0.015 a step: 0.205 is left after the 86th and 0.19
        // after the 87th, which ends the flight.
        EXPECT_NEAR(p->alpha, 0.985, 1e-9);
        // 20 + 14 + 52 = 86 steps, so the number is still in the layer for one last check.
        hb->frames(52);
        ASSERT_EQ(layer->iParticles.size(), 1u);
        double y86 = p->y;
        hb->frame();  // the 87th: alpha 0.19, removed without moving
        EXPECT_TRUE(layer->iParticles.empty());
        EXPECT_FALSE(p->parent());
        EXPECT_EQ(p->y, y86);
        EXPECT_FALSE(p->image);
        // 4 + 3.8 + ... + (4 - 0.2 x 85): about 400 pixels below its start.
        EXPECT_NEAR((p->y - y0) * k, 86 * -4 + 0.1 * 86 * 85, 1e-6);
    }
}

TEST_F(Flying, RemovalsDuringAPassNeitherSkipTheNextParticleNorMoveTheRemovedOne) {
    layer->addSimpleDigitParticle(1, 0, 100, 275, 1);
    layer->addSimpleDigitParticle(2, 1, 200, 275, 1);
    layer->addSimpleDigitParticle(3, 2, 300, 275, 1);
    auto first = At(0), second = At(1), third = At(2);
    // Far past the 87 steps of a normal flight, so this particle is removed in the very next pass,
    // while the layer is going through its list.
    first->iTime = 100;  // its next step is its last
    hb->frame();
    ASSERT_EQ(layer->iParticles.size(), 2u);
    EXPECT_EQ(second->iTime, 1);
    EXPECT_EQ(third->iTime, 1);
    // One step lowers the speed from 4 to 3.8, so the second particle moved once, neither skipped
    // nor stepped twice.
    EXPECT_NEAR(second->_ds, 3.8, 1e-9);

    // A particle taken out by an earlier one in the same pass takes no step.
    auto remover = std::make_shared<Remover>();
    remover->layer = layer.get();
    remover->victim = third.get();
    // Put at the front of the list by hand, so that it steps before its victim in the same pass.
    layer->iParticles.insert(layer->iParticles.begin(), remover);
    double y = third->y;
    hb->frame();
    EXPECT_EQ(remover->steps, 1);
    EXPECT_EQ(second->iTime, 2);
    EXPECT_EQ(third->iTime, 1);
    EXPECT_EQ(third->y, y);
    // The remover and the second number are left.
    EXPECT_EQ(layer->iParticles.size(), 2u);
    layer->removeParticle(third.get());  // no longer there: ignored
}

TEST_F(Flying, NumbersKeepTheirPixelsWhenThePrototypesAreRebuiltAndAValueWithoutARowStartsNothing) {
    layer->addSimpleDigitParticle(5, 3, 275, 275, 1);
    auto p = At(0);
    std::shared_ptr<OBM> obm = p->image->iOBM;
    ASSERT_TRUE(obm && obm->iBM);
    // Rows start at the number 1, so number 5 in colour 3 is at [4][3]; the flying copy shares
    // that image and does not duplicate it.
    EXPECT_EQ(obm, CPrototypeFactory::aParticles[4][3].as<OBitmap>()->iOBM);
    // The sum of all alpha values serves as a fingerprint: it would change if the rebuild cleared
    // or redrew the shared image.
    uint32_t before = 0;
    for (int y = 0; y < obm->iBM->height(); ++y)
        for (int x = 0; x < obm->iBM->width(); ++x) before += obm->iBM->pixel(x, y).a;
    EXPECT_GT(before, 0u);

    // The table shrinks to two rows and number 5 loses its own, but the flying particle still
    // holds the old image.
    CPrototypeFactory::_createDigitParticleBitmaps(7, 2);  // the demonstration's list, say
    EXPECT_EQ(CPrototypeFactory::aParticles.size(), 2u);
    uint32_t after = 0;
    for (int y = 0; y < obm->iBM->height(); ++y)
        for (int x = 0; x < obm->iBM->width(); ++x) after += obm->iBM->pixel(x, y).a;
    EXPECT_EQ(after, before);
    hb->frames(5);
    EXPECT_EQ(p->iTime, 5);

    // With two rows only 1 and 2 can start. Number 5 was valid before the rebuild, so the check
    // has to use the current table.
    for (int value : {5, 0, -1, 99}) layer->addSimpleDigitParticle(value, 0, 275, 275, 1);
    EXPECT_EQ(layer->iParticles.size(), 1u);
}

TEST_F(Flying, ANumberStartsInsideThePlaySquare) {
    layer->addSimpleDigitParticle(4, 0, 3, 3, 1);
    layer->addSimpleDigitParticle(4, 0, 540, 547, 1);
    layer->addSimpleDigitParticle(4, 0, 200, 300, 1);
    auto a = At(0), b = At(1), c = At(2);
    double hw = a->image->prWidth() / 2, hh = a->image->prHeight() / 2;
    // More than the 3 units at which the first number starts, so that start really has to be moved
    // inward.
    EXPECT_GT(hw, 5);
    // A start is limited so that half the image fits: the centre lies between hw and 550 - hw
    // across and between hh and 550 - hh down.
    EXPECT_NEAR(a->iX, hw, 1e-9);
    EXPECT_NEAR(a->iY, hh, 1e-9);
    EXPECT_NEAR(b->iX, 550 - hw, 1e-9);
    EXPECT_NEAR(b->iY, 550 - hh, 1e-9);
    EXPECT_EQ(c->iX, 200);
    EXPECT_EQ(c->iY, 300);
}

TEST_F(Flying, PrototypesHoldEveryNumberInSevenColoursCycledFromRed) {
    CPrototypeFactory::_createDigitParticleBitmaps(7, 3);
    ASSERT_EQ(CPrototypeFactory::aParticles.size(), 3u);
    // The centre of variant j's ink has its colour: red, green, blue, yellow, magenta, cyan, red.
    const int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFF0000};
    for (int j = 0; j < 7; ++j) {
        // Looks for the most opaque pixel, since the blended edges of a digit do not carry its
        // plain colour.
        auto b = CPrototypeFactory::aParticles[0][j].as<OBitmap>()->iOBM->iBM;
        int best = 0, bx = 0, by = 0;
        for (int y = 0; y < b->height(); ++y)
            for (int x = 0; x < b->width(); ++x)
                if (b->pixel(x, y).a > best) best = b->pixel(x, y).a, bx = x, by = y;
        // Without a fully opaque pixel the colour comparison below would mean little.
        ASSERT_EQ(best, 255) << j;
        EXPECT_EQ(static_cast<int>(b->get_pixel(bx, by)), colours[j]) << j;
    }
    // The first and last variants are both red, the seventh starting the cycle of six again, yet
    // each has an image of its own.
    EXPECT_NE(CPrototypeFactory::aParticles[0][0].as<OBitmap>()->iOBM,
              CPrototypeFactory::aParticles[0][6].as<OBitmap>()->iOBM);
}

TEST_F(Flying, TheFallingCirclingAndExplodingParticlesShowTheGelImagesAndFadeOut) {
    layer->addSimpleParticle(0, 100, 100);  // number prototypes: no single image, nothing starts
    EXPECT_TRUE(layer->iParticles.empty());
    // Refills the same static table with seven single images in place of the rows of numbers.
    CPrototypeFactory::_createParticleBitmaps(7);
    ASSERT_EQ(CPrototypeFactory::aParticles.size(), 7u);
    ASSERT_TRUE(CPrototypeFactory::aParticles[3].as<OBitmap>());

    struct Case {
        const char* kind;
        std::function<void()> start;
        size_t started;
        int last_step;
    } cases[] = {
        {"fall", [&] { layer->addSimpleParticle(2, 200, 200); }, 1, 87},
        {"run", [&] { layer->addRunParticle(8, 200, 200, 30); }, 1, 47},
        {"explode", [&] { layer->_createExplodeParticles(1, 100, 100, 108, 104); }, 10, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.start();
        ASSERT_EQ(layer->iParticles.size(), c.started);
        // A last_step of 0 marks the explosion, whose ten particles do not end together; the other
        // kinds must last until exactly the given step.
        if (c.last_step == 0) {
            hb->frames(101);  // each has a fade of its own, all gone within 100 steps
        } else {
            hb->frames(c.last_step - 1);
            EXPECT_EQ(layer->iParticles.size(), c.started);
            hb->frame();
        }
        EXPECT_TRUE(layer->iParticles.empty());
    }
    // The circling particle keeps its radius around the centre.
    layer->addRunParticle(2, 200, 200, 30);
    auto run = std::dynamic_pointer_cast<OSprite>(layer->iParticles.at(0));
    for (int i = 0; i < 10; ++i) {
        hb->frame();
        // Measured from the centre passed to addRunParticle, in the same design units; moving
        // along tangents instead of an angle would let the radius grow.
        EXPECT_NEAR(std::hypot(run->iX - 200, run->iY - 200), 30, 1e-9);
    }
}

// ---- loading banner and tables

TEST_F(Panels, TheLoadingBannerShowsItsTextAndATwoDigitPercentage) {
    auto banner = rt::Create<OWLoadProgress>(Value(), OInterface::iDefAnimators());
    ASSERT_TRUE(banner->iProgress);
    EXPECT_EQ(banner->iProgress->iDigits->size(), 2u);
    banner->iProgress->prValue(100);
    // Two digits can show 99 at most, so 100 is limited to that instead of spilling into a third
    // digit or showing 00.
    EXPECT_EQ(banner->iProgress->prValue(), 99);
    banner->iProgress->prValue(42);
    EXPECT_EQ(banner->iProgress->prValue(), 42);
    banner->Free();
}

TEST_F(Panels, ThePlayWindowsTablesHoldTheirRowsHiddenWithTheirMembers) {
    auto members = [](const Value& aTable) {
        std::vector<std::string> out;
        for (size_t i = 0; i < aTable.size(); ++i) {
            const Value& row = aTable[i];
            // The last column is the initial visibility. The default of true makes a cell that is
            // not a boolean fail too.
            EXPECT_FALSE(row[row.size() - 1].as_bool(true)) << i;
            // The member name is the third column from the end; counting from the end works for
            // rows of different lengths.
            out.push_back(row[row.size() - 3].as_text());
        }
        return out;
    };
    EXPECT_EQ(members(UI::OWGame),
              (std::vector<std::string>{"iGameName", "iMenu", "iSite", "iLoop", "iPause", "iScore", "iScoreCounter",
                                        "iLevel", "iLevelCounter", "iScoreO", "iScoreCounterO", "iBorder"}));
    EXPECT_EQ(members(UI::OGTimer),
              (std::vector<std::string>{"iTimeFon", "iTimeBorder", "iMinuteCounter1", "iMinuteCounter2", "iTimeDel",
                                        "iSecondCounter1", "iSecondCounter2"}));
    EXPECT_EQ(UI::OGInfo.size(), 1u);
    EXPECT_EQ(UI::OGInfo[0][4].as_text(), "Time -10");
    EXPECT_EQ(UI::OWGameConnection.size(), 6u);
    EXPECT_EQ(UI::OWInfoColors.size(), 4u);
    EXPECT_EQ(UI::OWGameNCL[1][0][3].as_int(), 0x993333);
    EXPECT_EQ(UI::OWGameNCL[1][1][3].as_int(), 0x993333);

    // The wrappers hold the very lists the play window writes.
    EXPECT_EQ(UI::OWGameNewLevelWithOpponent[1].as_list(), UI::OWGameNewLevel.as_list());
    EXPECT_EQ(UI::OWGameNewLevelWithHoutOpponent[1].as_list(), UI::OWGameNewLevelWithNoOpponent.as_list());
    EXPECT_EQ(UI::OWGameGoal[1].as_list(), UI::OWGameGoalArray.as_list());
    EXPECT_EQ(UI::OWGameP[1].as_list(), UI::OWGamePause.as_list());
    // Writing to the inner table must show through the wrapper, as the text read back at [1][2][4]
    // proves; a copied list would keep the old name.
    UI::OWGameNewLevel[2].set(4, "ANNA");
    const Value& w = UI::OWGameNewLevelWithOpponent;
    // The first entry is a function that is called with the whole table and returns the finished
    // object.
    auto banner = w[0](w).as<OIObject>();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->num_children(), 3u);
    EXPECT_EQ(w[1][2][4].as_text(), "ANNA");
    banner->Free();
}

TEST_F(Panels, TheHudBuildsWithEveryMemberHidden) {
    auto hud = rt::Create<OIObject>(UI::OWGame);
    // One child for each of the twelve rows whose members the test of the tables names.
    EXPECT_EQ(hud->num_children(), 12u);
    for (auto& c : hud->children()) EXPECT_FALSE(c->visible()) << c->name;
    hud->Free();
}

}  // namespace
