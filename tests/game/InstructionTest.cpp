// The instructions screen: its layout around the demonstration, the hint pages that change
// with the programs, the close button and the teardown, and pictures of the three programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "runtime/Device.h"

namespace {

using rt::Value;

// The root window, recording the window ids asked for.
class App : public OApplication {
public:
    App() : OApplication("Quorvane2") {}
    std::vector<int> ids;
    void OnPress(rt::Event* aEvent, const Value& aObject) override {
        if (!aEvent && aObject.is_int()) ids.push_back(aObject.as_int());
    }
};

// What tells the hint pages apart: the sizes of their parts.
std::vector<double> Signature(const rt::Container& aPage) {
    std::vector<double> out;
    for (const auto& child : aPage.children()) {
        rt::Rect b = child->bounds(&aPage);
        out.push_back(b.width);
        out.push_back(b.height);
    }
    return out;
}

struct Instructions : hub_test::HubFixture {
    std::shared_ptr<App> app;
    std::shared_ptr<OWInstruction> screen;
    std::vector<std::vector<double>> pages;  // the signature of each hint page

    Instructions() : HubFixture(1920, 1080) {
        English();
        UI::ReInit();
        app = OApplication::Launch<App>(&hb->stage());
        OGBitmapFactory::CreateBook();  // the play book behind the screen
        for (int k = 0; k < 3; ++k) {
            auto page = rt::Create<OIObject>(UI::OWInstructionsInfo[k]);
            pages.push_back(Signature(*page));
            page->Free();
        }
        screen = rt::Create<OWInstruction>();
        app->add_child(screen);
        screen->Pos(0, 300 - screen->prHeight() / 2);  // where the router puts it
    }
    ~Instructions() override {
        screen->Free();
        app->Free();
        if (app->parent()) app->parent()->remove_child(app);
    }

    double S() const { return OGlobal::Scale; }
    const std::shared_ptr<OWDemo>& Demo() const { return screen->iDemo; }
    OGField* Field() const { return Demo()->iGame ? Demo()->iGame->Field().get() : nullptr; }
    int Page() const {
        if (!screen->iInfoText) return -1;
        auto s = Signature(*screen->iInfoText);
        for (size_t k = 0; k < pages.size(); ++k)
            if (pages[k] == s) return static_cast<int>(k);
        return -1;
    }
    int Targets() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += Field() && Field()->TargetAt(i) ? 1 : 0;
        return n;
    }
    // The stage pixel of a design point of the demonstration.
    rt::Point Pixel(rt::Point aDemo) const { return Demo()->local_to_global({aDemo.x * S(), aDemo.y * S()}); }
    void Picture(const std::string& aName) const {
        std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "demo";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(hb->write_png((dir / (aName + ".png")).string()));
    }
};

TEST_F(Instructions, TheFrameAndTheOrnamentsStandAroundTheDemonstration) {
    EXPECT_DOUBLE_EQ(Demo()->prX(), 150);
    EXPECT_DOUBLE_EQ(Demo()->prY(), 97);
    ASSERT_TRUE(screen->iBorder && screen->iGraphics && screen->iGraphicsMirror && screen->iClose);
    EXPECT_DOUBLE_EQ(screen->iBorder->prX(), 140);
    EXPECT_DOUBLE_EQ(screen->iBorder->prY(), 87);
    // Left of the frame, centred on it (design sizes); the copy is its mirror image right of
    // the frame, overlapping it by 2 units.
    const auto& g = *screen->iGraphics;
    const auto& b = *screen->iBorder;
    EXPECT_NEAR(g.prX() + g.prWidth(), b.prX(), 1e-9);
    EXPECT_NEAR(g.prY() + g.prHeight() / 2, b.prY() + b.prHeight() / 2, 1e-9);
    rt::Rect left = screen->iGraphics->bounds(screen.get());
    rt::Rect right = screen->iGraphicsMirror->bounds(screen.get());
    EXPECT_NEAR((left.left() + right.right()) / 2, (b.prX() + b.prWidth() / 2 - 1) * S(), 1e-6);
    EXPECT_NEAR(right.y, left.y, 1e-6);
    EXPECT_NEAR(right.width, left.width, 1e-6);
    rt::Rect frame = screen->iBorder->bounds(screen.get());
    EXPECT_LT(screen->iGraphicsMirror->scale_x, 0);
    // The demonstration's field lies inside the frame, the hint page below it.
    ASSERT_NE(Field(), nullptr);
    rt::Rect field = Field()->bounds(screen.get());
    EXPECT_GT(field.left(), frame.left());
    EXPECT_LT(field.right(), frame.right());
    EXPECT_GT(field.top(), frame.top());
    EXPECT_LT(field.bottom(), frame.bottom());
    EXPECT_DOUBLE_EQ(screen->iInfoText->prX(), 25);
    EXPECT_DOUBLE_EQ(screen->iInfoText->prY(), 440);
    EXPECT_FALSE(screen->iInfoText->mouse_enabled);
    // The version line at (-200, 10).
    ASSERT_NE(screen->iVersion, nullptr);
    EXPECT_DOUBLE_EQ(screen->iVersion->prX(), -200);
    EXPECT_DOUBLE_EQ(screen->iVersion->prY(), 10);
    EXPECT_EQ(rt::Device::get().app_version.empty(), false);
}

// The hint page changes exactly when a program starts, 0, 1, 2, 0; each program makes its
// own finds on a fresh field with all five numbers.
TEST_F(Instructions, TheHintPageChangesWithEachProgramInACycle) {
    std::vector<int> shown{Page()};
    std::vector<std::vector<int>> found(1);
    EXPECT_EQ(Demo()->State(), OWDemo::stStart);
    std::shared_ptr<OIObject> page = screen->iInfoText;
    int before = Targets();
    for (int n = 0; n < 6000 && shown.size() < 5; ++n) {
        int state = Demo()->State();
        size_t left = Demo()->iPlayProgram.size();
        hb->frame();
        if (screen->iInfoText != page) {
            page = screen->iInfoText;
            shown.push_back(Page());
            found.emplace_back();
            // The previous program had just ended; the new one starts now, all numbers back.
            EXPECT_EQ(state, OWDemo::stEnd);
            EXPECT_EQ(left, 0u);
            EXPECT_EQ(Demo()->State(), OWDemo::stStart);
            EXPECT_EQ(Targets(), 5);
            EXPECT_EQ(screen->child_index(page.get()) >= 0, true);
            before = Targets();
            continue;
        }
        int now = Targets();
        if (now < before) found.back().push_back(5 - now);
        before = now;
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    ASSERT_GE(found.size(), 4u);
    EXPECT_EQ(found[0], (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(found[1].empty());
    EXPECT_EQ(found[2], (std::vector<int>{1}));
    EXPECT_EQ(found[3], (std::vector<int>{1, 2, 3}));
    // Only one hint page at a time.
    int hints = 0;
    for (const auto& child : screen->children())
        if (auto io = std::dynamic_pointer_cast<OIObject>(child); io && Signature(*io) == pages[0]) ++hints;
    EXPECT_LE(hints, 1);
}

TEST_F(Instructions, TheThirdHintShowsTheZoomBoxInItsOnState) {
    while (Page() != 2) hb->frame();
    std::shared_ptr<OCheckBox> box;
    for (const auto& child : screen->iInfoText->children())
        if (auto b = std::dynamic_pointer_cast<OCheckBox>(child)) box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->iCheck->visible());
    EXPECT_FALSE(box->iUnCheck->visible());
}

// Close in the middle of a zoom: window id 1 is asked for, the screen hides at once and its
// teardown leaves no field, cursor or hint page behind; a second Free does nothing.
TEST_F(Instructions, ClosingInTheMiddleOfAZoomLeavesNothingBehind) {
    while (Page() != 1) hb->frame();
    while (!(Field() && Field()->_zoom)) hb->frame();
    std::weak_ptr<OGField> field = Demo()->iGame->Field();
    std::weak_ptr<OBitmap> cursor = Demo()->iCursor;
    std::weak_ptr<OIObject> hint = screen->iInfoText;
    std::weak_ptr<OWDemo> demo = screen->iDemo;

    auto book = OGBitmapFactory::PlayBook2();
    ASSERT_TRUE(book);
    EXPECT_EQ(screen->child_at(0), book);
    rt::Rect close = screen->iClose->bounds(&hb->stage());
    hb->click(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_EQ(app->ids, (std::vector<int>{1}));
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(book->parent(), nullptr);

    screen->Free();
    app->remove_child(screen);
    hb->frames(3);
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(cursor.expired());
    EXPECT_TRUE(hint.expired());
    EXPECT_TRUE(demo.expired());
    EXPECT_EQ(screen->num_children(), 0u);
    screen->Free();
    hb->frames(3);
}

// Pictures of the three programs at their middles, full HD: the second find of the first
// program, the zoomed wait of the second, the drag and the find of the third. The cursor's
// cream face is drawn where the player puts its tip.
TEST_F(Instructions, PicturesOfTheThreeProgramsAtTheirMiddles) {
    struct Shot {
        int page;
        int state;
        size_t left;  // commands still to come
        int after;    // ms into that moment
        const char* name;
    };
    const Shot shots[] = {
        {0, OWDemo::stClick, 5, 0, "program1_mid"},
        {1, OWDemo::stWait, 3, 500, "program2_mid"},
        {2, OWDemo::stWait, 4, 0, "program3_mid"},
        {2, OWDemo::stClick, 2, 0, "program3_find"},
    };
    for (const Shot& shot : shots) {
        int n = 0;
        while (!(Page() == shot.page && Demo()->State() == shot.state && Demo()->iPlayProgram.size() == shot.left) &&
               n++ < 6000)
            hb->frame();
        ASSERT_LT(n, 6000) << shot.name;
        if (shot.after) hb->run_for(shot.after);
        Picture(shot.name);
        rt::Point tip = Demo()->CursorPos();
        rt::Point face = Pixel({tip.x + 6, tip.y + 14});
        EXPECT_TRUE(
            qvtest::Near(hb->pixel(static_cast<int>(face.x), static_cast<int>(face.y)), {0xFB, 0xF6, 0xEA, 255}, 12))
            << shot.name;
    }
}

}  // namespace
