// Pictures to look at: a level's field on the play book at 1920 x 1080 with the side panel,
// the clock, the numbers panel, a penalty text and flying numbers, unzoomed and zoomed
// (<build>/png/play_field_unzoomed.png, play_field_zoomed.png).
#include <gtest/gtest.h>

#include "ENGINE/INTERFACE/OBackground.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "GL.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"
#include "MAIN/OBJECTS/OGTIMER/OGInfo.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "game/PlayFixture.h"

namespace {

using rt::Value;

struct PlaySheet : play_test::PlayFixture {
    std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
    std::shared_ptr<OGTimer> clock;
    std::shared_ptr<OGDigitsPanel> panel;
    std::shared_ptr<OGInfo> info;
    std::shared_ptr<OIObject> hud;

    // The play window's arrangement: the book, the side panel, the field at (40, 15), the
    // clock at (620, 70) and the panel at (615, 310), driven through the bus.
    void Scene(int aLevel) {
        hb->stage().add_child(root);
        OGlobal::Rescale(root.get(), true);
        root->add_child(std::make_shared<OBackground>(Value::list({UI::OBG01})));
        root->add_child(
            GL::MakeBitmapFromLib(Value::list({rt::fn_of(&GL::MakeBitmapFromLib), 800, 600, UI::OPlayBook, 0, 0}))
                .as_node());
        hud = rt::Create<OIObject>(UI::OWGame);
        for (size_t i = 0; i < hud->num_children(); ++i) {
            if (i == 9 || i == 10) continue;  // the ghost's score: no opponent here
            if (auto o = std::dynamic_pointer_cast<OIObject>(hud->child_at(i)))
                o->SetVisible(true);
            else
                hud->child_at(i)->set_visible(true);
        }
        root->add_child(hud);

        const Value& level = OEmbedsLevels::LEVELS[aLevel];
        clock = rt::Create<OGTimer>();
        clock->Pos(620, 70);
        clock->prVisible(true);
        root->add_child(clock);
        panel = std::make_shared<OGDigitsPanel>(level[2], false);
        panel->Pos(615, 310);
        root->add_child(panel);
        bus.receiver->AddListener(Command::ChangeTime, [this](const Value& p) { clock->ChangeTime(p[0].as_int()); });
        bus.receiver->AddListener(Command::RemoveObject, [this](const Value& p) { panel->RemoveDigit(p[0].as_int()); });
        bus.receiver->AddListener(Command::DecreaseTime, [this](const Value& p) {
            info->AddInfo(OGInfo::infTimeDec, p);
            clock->FonVisible(true);
        });

        game = std::make_unique<OGGame>(level, 300, bus.receiver, 550);
        game->Field()->Pos(40, 15);
        root->add_child(game->Field());
        info = rt::Create<OGInfo>();
        Field().add_child_at(info, 2);
    }
};

TEST_F(PlaySheet, AFieldWithItsClockAndPanelUnzoomedAndZoomed) {
    const int aLevelShown = 3;
    Scene(aLevelShown - 1);
    for (int i = 0; i < 150 * 60 / 4; ++i) game->OnEnterFrame();  // 04:23 after the finds below
    for (int index : {0, 4, 9, 17, 23, 30}) {
        Field().OnClickToIndex(index);
        hb->frames(6);
    }
    std::dynamic_pointer_cast<OCounter>(hud->child_at(6))->prValue(game->Score());
    std::dynamic_pointer_cast<OCounter>(hud->child_at(8))->prValue(aLevelShown);
    hb->frames(10);
    game->Miss(Field().local_to_global({Field()._sizeS * 0.7, Field()._sizeS * 0.35}));
    hb->frames(12);
    EXPECT_EQ(panel->num_children(), panel->iDigits.size() - 6);
    EXPECT_FALSE(Field().iParticles->iParticles.empty());
    hb->frame();
    hb->write_png(qvtest::PicturePath("play_field_unzoomed"));

    rt::Rgba corner = hb->pixel(240 + 72 + 2, 27 + 2);  // inside the square, top-left
    EXPECT_EQ(corner.a, 255);

    clock->FonVisible(false);  // as the play window hides it 1000 ms after the miss
    Field().setMouse({380, 180});
    Field().OnZoom();
    ASSERT_TRUE(Field()._zoom);
    hb->frames(3);
    hb->write_png(qvtest::PicturePath("play_field_zoomed"));
    // Nothing of the zoomed picture shows outside the square.
    rt::Point below = Field().local_to_global({Field()._sizeS / 2, Field()._sizeS + 6});
    rt::Point right = Field().local_to_global({Field()._sizeS + 6, Field()._sizeS / 2});
    auto zoomedBelow = hb->pixel(static_cast<int>(below.x), static_cast<int>(below.y));
    auto zoomedRight = hb->pixel(static_cast<int>(right.x), static_cast<int>(right.y));
    Field().OnZoom();
    hb->frame();
    EXPECT_TRUE(qvtest::Near(hb->pixel(static_cast<int>(below.x), static_cast<int>(below.y)), zoomedBelow, 2));
    EXPECT_TRUE(qvtest::Near(hb->pixel(static_cast<int>(right.x), static_cast<int>(right.y)), zoomedRight, 2));
    clock->Free();
    panel->Free();
    hud->Free();
}

}  // namespace
