// The instructions screen in the running program: opened from the main menu through the
// window router, playing on the play book, closed by its button and by the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "UI.h"
#include "game/ShellFixture.h"

namespace {

struct InstructionsRoute : shell_test::Started {
    InstructionsRoute() : Started(1920, 1080) {}

    template <class T>
    bool Settled() const {
        return Current<T>() && app->iWindow->prVisible() && !app->iWindow->prAnimation();
    }
    void Centre(const rt::NodePtr& aNode) {
        rt::Rect b = aNode->bounds(&hb->stage());
        hb->click(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The main menu, settled, then its instructions button: the screen the router opens.
    OWInstruction* OpenFromMenu() {
        Clear();
        Route(UI::miMenu);
        if (!RunUntil([&] { return Settled<OWMenu>(); })) return nullptr;
        Centre(Current<OWMenu>()->iInstructions);
        if (!RunUntil([&] { return Current<OWInstruction>() != nullptr; })) return nullptr;
        return Current<OWInstruction>();
    }
};

TEST_F(InstructionsRoute, TheMainMenuOpensItAndItsCloseButtonLeadsBackLeavingNothingBehind) {
    OWInstruction* screen = OpenFromMenu();
    ASSERT_NE(screen, nullptr);
    // Placed at y = 300 - half its height, the next window preset to 1, the menu gone, the
    // play book behind everything of the screen.
    EXPECT_DOUBLE_EQ(screen->prY(), 300 - screen->prHeight() / 2);
    EXPECT_EQ(app->prMenuItem(), UI::miLastWindow);
    EXPECT_EQ(Windows().size(), 1u);
    auto book = OGBitmapFactory::PlayBook2();
    ASSERT_TRUE(book);
    EXPECT_EQ(screen->child_at(0), book);
    EXPECT_TRUE(book->visible());

    // It plays in the program: the first program finds number 1.
    ASSERT_TRUE(RunUntil([&] { return screen->iDemo->iGame && !screen->iDemo->iGame->Field()->TargetAt(0); }));
    hb->frames(3);
    {
        std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "demo";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(hb->write_png((dir / "instructions_in_program.png").string()));
    }

    // Closed in the middle of the zoom: a new main menu, and no field, cursor or play book left.
    ASSERT_TRUE(RunUntil([&] {
        auto& game = screen->iDemo->iGame;
        return game && game->Field()->_zoom;
    }));
    std::weak_ptr<OGField> field = screen->iDemo->iGame->Field();
    std::weak_ptr<OBitmap> cursor = screen->iDemo->iCursor;
    std::weak_ptr<OIObject> window = app->iWindow;
    Centre(screen->iClose);
    ASSERT_TRUE(RunUntil([&] { return Settled<OWMenu>(); }));
    EXPECT_TRUE(window.expired());
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(cursor.expired());
    EXPECT_EQ(book->parent(), nullptr);
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(OGBitmapFactory::PlayBook2(), book) << "the shared picture is never freed with a screen";
}

// The back key closes it the same way; the play book survives and stands behind the next one.
TEST_F(InstructionsRoute, TheBackKeyClosesItAndThePlayBookShowsBehindTheNextOne) {
    OWInstruction* screen = OpenFromMenu();
    ASSERT_NE(screen, nullptr);
    hb->frames(30);
    std::weak_ptr<OIObject> window = app->iWindow;
    Back();
    ASSERT_TRUE(RunUntil([&] { return Settled<OWMenu>(); }));
    EXPECT_TRUE(window.expired());
    auto book = OGBitmapFactory::PlayBook2();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->parent(), nullptr);

    screen = OpenFromMenu();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->child_at(0), book);
    hb->frames(10);
    EXPECT_EQ(screen->iDemo->State() == OWDemo::stStart || screen->iDemo->State() == OWDemo::stWait, true);
}

}  // namespace
