#include <gtest/gtest.h>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;
using rt::Value;

// A window tree built from layout tables, drawn at Scale 1.5 with the design area centred.
using RenderTree = testing_support::FreshState;

TEST_F(RenderTree, InterfaceObjectsLandOnScaledPixels) {
    rt::HeadlessBackend hb(1300, 900);  // wider than 4:3: Scale 1.5, viewport at x = 50
    OGlobal::prStage(&hb.stage());
    hb.stage().color = 0x202020;
    auto root = rt::Create<OWindow>();
    OGlobal::Rescale(root.get());
    ASSERT_DOUBLE_EQ(OGlobal::Scale, 1.5);
    hb.stage().add_child(root);

    auto panel = rt::Create<OIObject>(Value::list({
        Tail(Rect(0, 0, 200, 100, 0x3366CC)), Tail(Rect(20, 20, 40, 40, 0xFFFFFF, 0.5)),
        Tail(Rect(150, 50, 10, 10, 0x00FF00), nullptr, 0, false),  // hidden
    }));
    panel->Pos(100, 200);
    root->add_child(panel);
    hb.frame();
    hb.write_png(QV_BUILD_DIR "/render_tree.png");

    auto at = [&](double dx, double dy) { return hb.pixel(int(50 + dx * 1.5), int(dy * 1.5)); };
    EXPECT_EQ(at(101, 201), (rt::Rgba{0x33, 0x66, 0xCC, 255}));  // panel corner
    EXPECT_EQ(at(99, 199), (rt::Rgba{0x20, 0x20, 0x20, 255}));   // just outside
    rt::Rgba mixed = at(130, 230);                               // half-white square
    EXPECT_NEAR(mixed.r, (0x33 + 255) / 2, 2);
    EXPECT_NEAR(mixed.b, (0xCC + 255) / 2, 2);
    EXPECT_EQ(at(255, 255), (rt::Rgba{0x33, 0x66, 0xCC, 255}));  // hidden child not drawn
    EXPECT_EQ(at(299, 299), (rt::Rgba{0x33, 0x66, 0xCC, 255}));  // last pixel inside
    EXPECT_EQ(at(301, 301), (rt::Rgba{0x20, 0x20, 0x20, 255}));
    EXPECT_EQ(hb.pixel(49, 10), (rt::Rgba{0x20, 0x20, 0x20, 255}));  // stripe beside the viewport
}
