/*
 * Exercises the global display state and the small helpers around it on an 800 by 600 headless
 * stage. The stage is registered first; Rescale then reads its size and writes the scale, the
 * viewport and the stage rectangle that the coordinate helpers work from. Lock uses the same stage
 * for a cover that dims the picture and takes presses. The remaining tests cover system detection,
 * string helpers with a replaceable text measure, and an overlay that reports frame time. Much of
 * this state is static, so tests that install a hook or a text put it back at their end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OMobileSupportSystem.h"
#include "ENGINE/CORE/OSystem.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/UTILS/OUtils.h"
#include "runtime/Device.h"
#include "runtime/Utf8.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"

namespace {
// The backend is a member, so it already exists when the constructor body hands its stage to
// OGlobal. It is destroyed before the FreshState base.
struct GlobalFixture : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    GlobalFixture() { OGlobal::prStage(&hb.stage()); }
};
using DefineOS = testing_support::FreshState;
}  // namespace

struct RescaleCase {
    // The stage size in pixels; the viewport below is also in stage pixels.
    int w, h;
    double scale;
    rt::Rect viewport;
};

// GlobalFixture already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class RescaleTest : public GlobalFixture, public ::testing::WithParamInterface<RescaleCase> {};

TEST_P(RescaleTest, ScaleAndCentredViewport) {
    const auto& c = GetParam();
    hb.resize(c.w, c.h);
    OSprite root;
    OGlobal::Rescale(&root);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, c.scale);
    EXPECT_EQ(OGlobal::ViewporRect, c.viewport);
    EXPECT_EQ(OGlobal::StageRect, (rt::Rect{0, 0, double(c.w), double(c.h)}));
    EXPECT_DOUBLE_EQ(root.x, c.viewport.x);
    EXPECT_DOUBLE_EQ(root.y, c.viewport.y);
}

// The scale is the smaller of width / 800 and height / 600, and the spare space is split evenly.
// For 1280 by 800 these are 1.6 and 1.333, so the content is 1066.67 wide and its left edge lies
// at 106.67. The expected rectangle has whole numbers, 106 and 1067.
INSTANTIATE_TEST_SUITE_P(Stages, RescaleTest,
                         ::testing::Values(RescaleCase{1280, 800, 4.0 / 3.0, {106, 0, 1067, 800}},
                                           RescaleCase{800, 480, 0.8, {80, 0, 640, 480}},
                                           RescaleCase{1024, 768, 1.28, {0, 0, 1024, 768}},  // exactly 4:3
                                           RescaleCase{600, 800, 0.75, {0, 175, 600, 450}},
                                           RescaleCase{1920, 1080, 1.8, {240, 0, 1440, 1080}},
                                           RescaleCase{800, 600, 1.0, {0, 0, 800, 600}}));

TEST_F(GlobalFixture, RescaleIgnoresAZeroSizedStageAndKeepsSpriteWhenAsked) {
    hb.resize(1280, 800);
    OSprite root;
    OGlobal::Rescale(&root);
    // A stage can report no size at all. Scaling from it would give zero and spoil later divisions
    // by Scale, so the previous 4/3 must remain.
    hb.resize(0, 0);
    OGlobal::Rescale(&root);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 4.0 / 3.0);
    root.x = 3;
    hb.resize(800, 480);
    // With false the sprite is not moved: x would otherwise become 80, the left edge of the
    // viewport for 800 by 480. The scale is still updated.
    OGlobal::Rescale(&root, false);
    EXPECT_DOUBLE_EQ(root.x, 3);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 0.8);
}

TEST_F(GlobalFixture, ScaleFloorSnapsToWholePixels) {
    hb.resize(1280, 800);
    OGlobal::Rescale(nullptr, false);
    // 10 units are 13.33 pixels at 4/3; cut to 13 and divided by the scale again, this gives 9.75
    // units.
    EXPECT_DOUBLE_EQ(OGlobal::ScaleFloor(10), 9.75);  // 13 pixels
    EXPECT_DOUBLE_EQ(OGlobal::ToGlobal(3), 4);
    EXPECT_DOUBLE_EQ(OGlobal::ToLocal(4), 3);
}

// Lock sets a flag and does not count, so two calls add one cover and a single Unlock ends both.
// An Unlock without a Lock changes nothing, and Lock(false) sets the flag without a cover.
TEST_F(GlobalFixture, LockIsOneFlagWithOneCover) {
    size_t base = hb.stage().num_children();
    OGlobal::Lock();
    OGlobal::Lock();
    EXPECT_TRUE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), base + 1);
    OGlobal::Unlock();
    EXPECT_FALSE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), base);
    OGlobal::Unlock();
    EXPECT_FALSE(OGlobal::IsLock());
    OGlobal::Lock(false);
    EXPECT_TRUE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), base);
    OGlobal::Unlock();
}

// The flag must work without a registered stage. The backend's stage still exists here, which lets
// the test see that no cover was put on it.
TEST_F(GlobalFixture, LockWithoutStageHasNoCover) {
    OGlobal::prStage(nullptr);
    OGlobal::Lock();
    EXPECT_TRUE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), 0u);
    OGlobal::Unlock();
}

TEST_F(GlobalFixture, CoverDimsTheStageAndTakesPresses) {
    auto target = std::make_shared<OSprite>();
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics.begin_fill(0xFFFFFF);
    shape->graphics.draw_rect(0, 0, 800, 600);
    target->add_child(shape);
    hb.stage().add_child(target);
    int downs = 0;
    target->add_listener(rt::EventType::MouseDown, [&](rt::Event&) { ++downs; });
    // The cover is added after the target and so lies above it. It brings white, 255, down to
    // about 128, and the click below does not get through to the target.
    OGlobal::Lock();
    hb.frame();
    EXPECT_NEAR(hb.pixel(400, 300).r, 128, 2);
    hb.click(400, 300);
    EXPECT_EQ(downs, 0);
    OGlobal::Unlock();
    hb.click(400, 300);
    EXPECT_EQ(downs, 1);
}

// Clearing has to work on a cache nobody has used yet, and it removes every key. The name getter
// returns the set text with a prefix, so getter and setter are not symmetric.
TEST_F(GlobalFixture, LocalCacheClearAndAppName) {
    OGlobal::ClearLocalCache();  // before first use: nothing to do
    OGlobal::LocalCache()["k"] = 1;
    OGlobal::LocalCache()["functionsIndex"] = 3;
    OGlobal::ClearLocalCache();
    EXPECT_TRUE(OGlobal::LocalCache().empty());
    OGlobal::AppName("Quorvane2");
    EXPECT_EQ(OGlobal::AppName(), "Tarnwick_Quorvane2");
}

TEST_F(GlobalFixture, FpsReachesTheStage) {
    OGlobal::FPS(30);
    EXPECT_EQ(hb.stage().frame_rate, 30);
}

// The order of the checks matters: "iPhone linux" matches both systems and must give iOS, so that
// check comes before the one for Linux. Names that match neither, the empty one included, give
// OS_unknown.
TEST_F(DefineOS, DetectsInOrder) {
    struct Case {
        const char* name;
        int os;
    } cases[] = {{"iPad OS", OGlobal::OS_iOS},
                 {"iPhone linux", OGlobal::OS_iOS},
                 {"Linux 6.1", OGlobal::OS_Android},
                 {"Windows 10", OGlobal::OS_unknown},
                 {"", OGlobal::OS_unknown}};
    for (auto& c : cases) {
        rt::Device::get().os_name = c.name;
        EXPECT_EQ(OGlobal::defineOS(), c.os) << c.name;
    }
}

// AddZero pads up to the given length and never shortens. In these examples ClearString keeps
// unaccented letters, digits and spaces and drops the hyphen, the exclamation mark and the ë.
TEST(OUtilsTest, AddZeroAndClearString) {
    EXPECT_EQ(OUtils::AddZero("7", 3), "007");
    EXPECT_EQ(OUtils::AddZero("1234", 3), "1234");
    EXPECT_EQ(OUtils::AddZero("Ёж", 3), "0Ёж");  // counts characters, not bytes
    EXPECT_EQ(OUtils::ClearString("Ann-Marie 2!"), "AnnMarie 2");
    EXPECT_EQ(OUtils::ClearString("Zoë"), "Zo");
}

// The lower bound can be returned, the upper one cannot.
TEST(OUtilsTest, RandomStaysInRange) {
    for (int i = 0; i < 1000; ++i) {
        double r = OUtils::Random(2, 5);
        ASSERT_GE(r, 2);
        ASSERT_LT(r, 5);
    }
}

TEST(OUtilsTest, StringToTargetShortensWithEllipsis) {
    // Each character is 10 units wide; remember the spacing the measure is asked for.
    double seen_spacing = -1;
    // Replacing the measure makes the widths exact: a limit of 60 holds six characters, the three
    // dots included.
    OUtils::sMeasure = [&](const rt::Value&, double, double spacing, const std::string& s) {
        seen_spacing = spacing;
        return 10.0 * static_cast<double>(rt::utf8::length(s));
    };
    EXPECT_EQ(OUtils::StringToTarget({}, 35, "Alexander", {}, 100), "Alexander");
    EXPECT_DOUBLE_EQ(seen_spacing, 2);  // 35 / 70 + 1 = 1.5, halves up
    EXPECT_EQ(OUtils::StringToTarget({}, 20, "Alexander", {}, 60), "Ale...");
    // The suffix counts towards the limit: "Al... (12)" is ten characters, exactly 100 units.
    EXPECT_EQ(OUtils::StringToTarget({}, 20, "Alexander", rt::Value("12"), 100), "Al... (12)");
    // Even when nothing fits, one letter and the dots remain, so the result can be wider than the
    // limit.
    EXPECT_EQ(OUtils::StringToTarget({}, 20, "Alexander", {}, 5), "A...");
    EXPECT_EQ(OUtils::StringToTarget({}, 20, "Дмитрий", {}, 60), "Дми...");
    // The lambda refers to a local variable, and the next test needs the default measure.
    OUtils::sMeasure = nullptr;
}

// Real glyph widths depend on the font, so this checks only that the text got shorter and has
// dots.
TEST(OUtilsTest, StringToTargetMeasuresRealTextByDefault) {
    std::string fitted = OUtils::StringToTarget({}, 20, "A rather long player name", {}, 80);
    EXPECT_LT(fitted.size(), std::string("A rather long player name").size());
    EXPECT_NE(fitted.find("..."), std::string::npos);
}

// Constructing an instance throws; the members are used through the class. The last two calls need
// only return normally.
TEST(MobileSupport, IsStaticOnly) {
    EXPECT_THROW({ OMobileSupportSystem m; }, std::logic_error);
    EXPECT_EQ(OMobileSupportSystem::orientationStart, "default");
    OMobileSupportSystem::keepAwake();
    OMobileSupportSystem::setOrientation("default");
}

TEST_F(GlobalFixture, DebugOverlayAveragesFrameTime) {
    auto overlay = std::make_shared<OSystem>();
    hb.stage().add_child(overlay);
    OSystem::iUserText = "u";
    // 50 frames of 20 ms make 1000 ms, and the average of 20 is the first number in the expected
    // text.
    hb.frames(50, 20);  // the span opens at construction and closes 1000 ms later
    EXPECT_NE(overlay->Text().find(" 20 60 | u  "), std::string::npos) << overlay->Text();
    OSystem::iUserText.clear();
}
