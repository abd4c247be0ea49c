/*
 * Checks how a sprite keeps its position and size in design units while its x and y hold pixels,
 * and how freeing it clears a nested tree. The fixture sets a 1200 x 900 stage and a scale of 1.5,
 * so expected pixels are design values times 1.5.
 */
#include <gtest/gtest.h>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TestFactories.h"

using namespace testing_support;

namespace {
struct SpriteTest : testing_support::FreshState {
    rt::HeadlessBackend hb{1200, 900};
    SpriteTest() {
        OGlobal::prStage(&hb.stage());
        // Comes after prStage, so that the scale can be taken from the size of that stage.
        OGlobal::Rescale(nullptr, false);  // Scale 1.5
    }
};
}  // namespace

TEST_F(SpriteTest, DesignPositionSurvivesDirectPixelMoves) {
    OSprite s;
    s.Pos(10.25, 20);
    EXPECT_DOUBLE_EQ(s.x, 15.375);
    EXPECT_DOUBLE_EQ(s.y, 30);
    s.x = 500;  // other code moves the pixels only
    // Move adds to the remembered design position, 10.25 + 1 and 20 + 2, and writes the pixels
    // anew. Had it read x back, prX would be 500 / 1.5 + 1, about 334.3.
    s.Move(1, 2);
    EXPECT_DOUBLE_EQ(s.prX(), 11.25);
    EXPECT_DOUBLE_EQ(s.prY(), 22);
    EXPECT_DOUBLE_EQ(s.x, 11.25 * 1.5);
    s.prY(4);
    EXPECT_DOUBLE_EQ(s.y, 6);
}

TEST_F(SpriteTest, SizeCountsHiddenChildrenAndOwnScale) {
    // The list holds the factory, the children, then x and y. The rectangles reach from 0 to 200
    // with a gap between 100 and 150, and the taller one gives the height of 80.
    auto s = OSprite::Make(rt::Value::list({rt::fn_of(&OSprite::Make),
                                            rt::Value::list({Rect(0, 0, 100, 40), Rect(150, 0, 50, 80)}), 5, 6}))
                 .as<OSprite>();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->prX(), 5);
    EXPECT_DOUBLE_EQ(s->prWidth(), 200);
    EXPECT_DOUBLE_EQ(s->prHeight(), 80);
    // The hidden child is the one that reaches 200; if it were skipped, the width would drop to
    // 100.
    s->child_at(1)->set_visible(false);
    EXPECT_DOUBLE_EQ(s->prWidth(), 200);
    s->scale_x = s->scale_y = 0.8;
    EXPECT_DOUBLE_EQ(s->prWidth(), 160);
}

TEST_F(SpriteTest, MakeWithNoChildrenIsAnEmptySpriteAtItsPosition) {
    auto s = OSprite::Make(rt::Value::list({rt::fn_of(&OSprite::Make), rt::Value::list(), 7, 8})).as<OSprite>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->num_children(), 0u);
    EXPECT_DOUBLE_EQ(s->y, 12);
    EXPECT_DOUBLE_EQ(s->prWidth(), 0);
}

TEST_F(SpriteTest, FreeReachesInterfaceObjectsInsidePlainContainers) {
    OSprite s;
    // The test keeps its own pointers, so the containers outlive their removal and can be
    // inspected after Free.
    auto plain = std::make_shared<rt::Container>();
    auto deeper = std::make_shared<rt::Container>();
    auto obj = rt::Create<OIObject>(rt::Value::list({Tail(Rect(0, 0, 10, 10))}), OAnimatorManager::iNullAnimators());
    deeper->add_child(obj);
    plain->add_child(deeper);
    plain->add_child(std::make_shared<rt::Container>());  // empty: removed without a walk
    s.add_child(plain);
    s.Free();
    EXPECT_EQ(s.num_children(), 0u);
    EXPECT_EQ(plain->num_children(), 0u);
    EXPECT_EQ(deeper->num_children(), 0u);
    EXPECT_EQ(obj->num_children(), 0u);  // the interface object was freed
    EXPECT_FALSE(obj->iAManager);
    EXPECT_FALSE(obj->has_listener(rt::EventType::EnterFrame));
    EXPECT_FALSE(obj->has_listener(rt::EventType::MouseDown));
    s.Free();  // twice is harmless
}
