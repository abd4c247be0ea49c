/*
 * Drives the more-games window through a headless stage: pointer and key events go in through hb,
 * and the tests read back node positions, opened links and reported events. A test that needs
 * games installs a list, starts the ad controller, waits for it in Ready and only then opens the
 * window, which picks its games from that list. The strip, the picture loaders and the page dots
 * belong to OMoreGames::shared() and outlast a window. Closing takes two steps: the window hides
 * first and is freed on the next frame, so a frame has to run before another one is opened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OMoreGames.h"
#include "ENGINE/UTILS/SStrings.h"
#include "engine/CrossPromoFixture.h"
#include "runtime/Text.h"
#include "runtime/Xml.h"

using namespace xpromo;

namespace {

// The text is pasted into XML as it stands, so a label with & or < would have to be escaped by the
// caller. Adding a string under an id that exists replaces it, which lets one test go through
// several labels.
void SetPlayText(const std::string& text) {
    auto doc = rt::xml::parse("<root><text id=\"strPlay\">" + text + "</text></root>");
    SStrings::AddStrings(doc->document_element());
}

// Sets up a launched application with the support system configured but no ad controller running.
// The default stage of 1920x1080 gives a window scale of 1.8, the factor behind the pixel values
// worked out in the tests below.
struct MoreGamesTest : Fixture {
    std::shared_ptr<OApplication> app;
    explicit MoreGamesTest(int w = 1920, int h = 1080) : Fixture(w, h) {
        // Clears the static state an earlier test may have left, before the launch and the two
        // configurations write to it.
        OSupportSystem::Reset();
        SetPlayText("Play");
        app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2");
        OSupportSystem::setMainConfiguration(app.get(), nullptr);
        OSupportSystem::setAdConfiguration(OSupportSystem::WindowClassOf<OMoreGames>(), 3025, "Quorvane 2", 5,
                                           service.offline());
        OAdController::Reset();  // the set-up started one; each test starts its own on its own list
    }
    // Tears down in the reverse order of the set-up: an open window goes first, with the frame
    // that frees it, while the application and the stage are still there. Tests may therefore end
    // with their window open.
    ~MoreGamesTest() override {
        if (OSupportSystem::MoreGamesOpen()) {  // freed as the support system frees it
            OSupportSystem::hideMoreGames();
            hb.frame();
        }
        OSupportSystem::Reset();
        app->Free();
        hb.stage().remove_child(app);
    }
    // The controller has loaded its list: a window opened now shows it.
    void Ready() {
        // A failed ASSERT leaves only Ready, not the test that called it. The draw is fixed here,
        // after the list has settled and before Open, because the window chooses its promo game
        // when it opens.
        ASSERT_TRUE(Settle());
        OAdController::sRandom = [] { return 0.0; };  // the first game of the list, at every draw
    }
    // Takes the topmost child of the stage, relying on showMoreGames adding the window last. If
    // something else is on top the cast gives null; the EXPECT records that but still returns the
    // null pointer.
    std::shared_ptr<OMoreGames> Open() {
        OSupportSystem::showMoreGames();
        auto w = std::dynamic_pointer_cast<OMoreGames>(hb.stage().child_at(hb.stage().num_children() - 1));
        EXPECT_TRUE(w);
        return w;
    }
    // Frames until every picture of the window has loaded and the strip has left the panel.
    bool Loaded(const std::shared_ptr<OMoreGames>& w) {
        // All the conditions must hold in the same frame. The strip's parent being the window
        // itself shows that it was moved out of the panel, which a finished loader alone would not
        // prove. Callers check the result, since pumping can give up.
        return Pump(hb, [&] {
            auto& sh = OMoreGames::shared();
            return w->spWindow->visible() && w->spGameList()->parent() == w.get() && !sh.iconLoader->loading() &&
                   !sh.screenLoader->loading();
        });
    }
    // The same container serves one window after another, so a pointer to it stays valid when a
    // window closes, but its position and children change.
    std::shared_ptr<rt::Container> Strip() { return OMoreGames::shared().iImageContainer; }
    // The strip's origin in stage pixels.
    double StripX() { return Strip()->local_to_global({0, 0}).x; }
    // Stage point of the middle of strip icon i (on the page shown).
    rt::Point Icon(const std::shared_ptr<OMoreGames>& w, int i) {
        // Icons stand 133 units apart and 56 is the middle of one 113 wide. The strip's own
        // coordinates are already multiplied by the scale: icon 2 at 1.8 lies at (266 + 56) * 1.8
        // = 579.6. The result follows the strip's current position, so a point taken before a
        // slide is out of date after it.
        return Strip()->local_to_global({(i * 133 + 56) * w->windowScale, 56 * w->windowScale});
    }
    // Presses, moves in two halves and releases without running a frame, so no slide advances
    // during the gesture. A negative dx pulls the strip to the left, towards the next page.
    void Drag(double x0, double y, double dx) {
        hb.pointer_down(x0, y);
        hb.pointer_move(x0 + dx / 2, y);
        hb.pointer_move(x0 + dx, y);
        hb.pointer_up(x0 + dx, y);
    }
    // A window on this list (none: the built-in one), once everything has loaded.
    std::shared_ptr<OMoreGames> OpenOn(const std::vector<Game>* games = nullptr) {
        if (games)
            InstallList(*games);
        else
            InstallBuiltIn();
        Start(service.offline());
        Ready();
        auto w = Open();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that has a result.
        EXPECT_TRUE(Loaded(w));
        return w;
    }
    // Ids run from 1 to n in list order, so with the draw fixed at 0.0 the promo game is the one
    // with id 1.
    std::vector<Game> Games(int n, bool screens = true) {
        std::vector<Game> out;
        for (int i = 1; i <= n; ++i) out.push_back(G(i, 3100 + i, "10", screens));
        return out;
    }
};

// The parameter chooses the screen: 0 for landscape, 1 for portrait. The fixture still starts at
// its default size and the test resizes the stage.
struct MoreGamesAt : MoreGamesTest, ::testing::WithParamInterface<int> {};

}  // namespace

// A page holds four icons. When more than four games have an icon, the promo game is taken out of
// the strip: 9 games leave 8 on two pages, and 5 leave 4 on one. With 4 games it stays in. In the
// case of 9 games with 3 icons missing, 6 remain, less the promo makes 5, which needs a second
// page.
TEST_F(MoreGamesTest, StripAndPagesFromTheLists) {
    struct Case {
        int games;
        int withoutIcon;  // games (after the first) whose icon is missing, one after another
        size_t strip;
        int pages;
        bool promoInStrip;  // only when the strip would not hold more than four without it
    } cases[] = {{9, 0, 8, 2, false}, {5, 0, 4, 1, false}, {4, 0, 4, 1, true},
                 {9, 3, 5, 2, false}, {8, 3, 4, 1, false}, {1, 0, 1, 1, true}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.games);
        // Each case needs a controller that loads its own list, so the one from the previous case
        // is dropped first.
        OAdController::Reset();
        auto games = Games(k.games);
        // The icon is the first picture of a game, so erasing the first entry removes it. Counting
        // from index 1 spares the first game, which is the promo.
        for (int i = 1; i <= k.withoutIcon; ++i)
            games[static_cast<size_t>(i)].images.erase(games[static_cast<size_t>(i)].images.begin());
        InstallList(games);
        Start(service.offline());
        Ready();
        auto w = Open();
        ASSERT_TRUE(Loaded(w));
        EXPECT_EQ(w->screenGame["id"].as_int(), 1);
        ASSERT_EQ(w->games.size(), k.strip);
        bool promoInStrip = false;
        for (auto& g : w->games) {
            EXPECT_FALSE(g["icon"].as_text().empty());
            promoInStrip = promoInStrip || g["id"].as_int() == 1;
        }
        EXPECT_EQ(promoInStrip, k.promoInStrip);
        EXPECT_EQ(w->numberOfPages, k.pages);
        auto& dots = *OMoreGames::shared().spPages;
        // A single page still has its one dot; the row is hidden, not emptied.
        EXPECT_EQ(dots.visible(), k.pages > 1);
        EXPECT_EQ(dots.num_children(), static_cast<size_t>(k.pages));
        if (k.pages == 2) {
            EXPECT_DOUBLE_EQ(dots.child_at(1)->x - dots.child_at(0)->x, 45);
            EXPECT_EQ(dots.child_at(0)->name, "pageDotActive");
            EXPECT_EQ(dots.child_at(1)->name, "pageDot");
        }
        // The window is closed inside the loop so that the next case opens a new one, built from
        // the new list.
        OSupportSystem::hideMoreGames();
        hb.frame();
        EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
    }
}

TEST_F(MoreGamesTest, ThePanelShowsWithItsPictures) {
    InstallBuiltIn();
    Start(service.offline());
    Ready();
    auto w = Open();
    // The showing is reported on opening, before the panel itself can be seen.
    EXPECT_EQ(Events("ad_showed"), 1u);
    EXPECT_EQ(LastEvent("ad_showed")->params.at("type"), "moregames");
    EXPECT_FALSE(w->spWindow->visible());  // until the strip's first icon has loaded
    ASSERT_TRUE(Loaded(w));
    double s = w->windowScale;
    // The smaller of 1920 / 800 = 2.4 and 1080 / 600 = 1.8, so that the whole panel fits the
    // stage.
    EXPECT_DOUBLE_EQ(s, 1.8);
    EXPECT_DOUBLE_EQ(w->spWindow->scale_x, s);
    // This game's icon, the promo picture and the strip at their sizes.
    rt::Rect icon = OMoreGames::shared().iconLoader->content()->bounds(&hb.stage());
    // Bounds are measured in stage pixels, hence the factor: 113 * 1.8 = 203.4 for the icon and
    // 512 * 1.8 = 921.6 for the width of the promo picture.
    EXPECT_NEAR(icon.width, 113 * s, 0.5);
    rt::Rect promo = OMoreGames::shared().screenLoader->content()->bounds(&hb.stage());
    EXPECT_NEAR(promo.width, 512 * s, 0.5);
    EXPECT_NEAR(promo.height, 256 * s, 0.5);
    // Once every icon has loaded the strip is one bitmap above the close button.
    ASSERT_EQ(Strip()->num_children(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Bitmap>(Strip()->child_at(0)));
    // Both are children of the window itself, and the higher index is drawn later, on top.
    EXPECT_GT(w->child_index(w->spGameList().get()), w->child_index(w->iCancel.get()));
    EXPECT_EQ(w->games.size(), 7u);
    // The name and the Play label.
    auto name = std::dynamic_pointer_cast<rt::TextField>(w->panelArt()->child_by_name("tfGameName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Quorvane 2");
    // The close button stands in the stage's top right corner.
    rt::Rect close = w->iCancel->bounds(&hb.stage());
    EXPECT_NEAR(close.right(), 1920, 0.5);
    EXPECT_NEAR(close.y, 0, 0.5);
    hb.frame();
    hb.write_png(qvtest::PicturePath("more_games_1920x1080"));
}

TEST_F(MoreGamesTest, PagesSlideWithQuadraticEaseOut) {
    auto games = Games(9);
    auto w = OpenOn(&games);
    double s = w->windowScale, x0 = StripX();
    // One page is four icons of 133 units. At 1.8 that is -957.6, cut towards zero to -957, so the
    // strip rests on a whole pixel.
    double target = std::trunc(-532 * s);
    rt::Point p = Icon(w, 1);
    Drag(p.x, p.y, -120);
    // The page number and the dots change on release, before the slide has moved the strip at all.
    EXPECT_EQ(w->iCurrentPage, 1u);
    EXPECT_EQ(OMoreGames::shared().spPages->child_at(1)->name, "pageDotActive");
    double from = Strip()->x;  // where the drag left it
    EXPECT_NEAR(StripX() - x0, -120, 1);
    // 0.7 s: x = start + change * (2u - u²) on the virtual clock.
    for (int step = 1; step <= 6; ++step) {
        hb.frame(100);
        // Frames of 100 ms divide the 700 ms slide into sevenths. At step 1, 2u - u² is 13/49,
        // about 0.265, so from -120 the strip has gone 222 of its 837 pixels and stands near -342.
        double u = step / 7.0;
        EXPECT_NEAR(Strip()->x, from + (target - from) * (2 * u - u * u), 0.01) << step;
    }
    hb.frame(100);
    EXPECT_DOUBLE_EQ(Strip()->x, target);
    // Further frames must neither overshoot the target nor leave the tween running.
    hb.frames(5);
    EXPECT_DOUBLE_EQ(Strip()->x, target);
    EXPECT_FALSE(w->tween->running());

    // Past the last page and before the first, the strip slides back.
    p = Icon(w, 5);
    // The drag goes beyond the last page, so the page stays at 1 while the strip is out of place.
    // Running 800 ms covers the 700 ms slide with some to spare.
    Drag(p.x, p.y, -200);
    EXPECT_EQ(w->iCurrentPage, 1u);
    hb.run_for(800);
    EXPECT_DOUBLE_EQ(Strip()->x, target);
    p = Icon(w, 4);
    Drag(p.x, p.y, 300);
    EXPECT_EQ(w->iCurrentPage, 0u);
    // No frame has run since the drag before, so this one begins while the slide back to the first
    // page is still pending. The page must stop at 0 and not wrap below it.
    Drag(Icon(w, 0).x, p.y, 300);
    EXPECT_EQ(w->iCurrentPage, 0u);
    hb.run_for(800);
    EXPECT_DOUBLE_EQ(Strip()->x, 0);
    EXPECT_DOUBLE_EQ(StripX(), x0);
    // The strip never shows its left edge beyond the middle of the visible area.
    hb.pointer_down(Icon(w, 0).x, p.y);
    hb.pointer_move(Icon(w, 0).x + 1500, p.y);
    // At scale 1.8 the limit is 256 * 1.8 = 460.8, far less than the 1500 pixels the pointer
    // travels. The limit acts during the drag itself, before any release.
    EXPECT_NEAR(Strip()->x, (-10 + 266) * s, 1e-6);
    hb.pointer_up(Icon(w, 0).x + 1500, p.y);
}

// The limit of the strip is inclusive: a movement of 40 pixels still opens a game, 41 turns the
// page and opens none.
TEST_F(MoreGamesTest, FortyPixelsIsATapAndFortyOneAPage) {
    auto games = Games(9);
    auto w = OpenOn(&games);
    rt::Point p = Icon(w, 2);
    Drag(p.x, p.y, -40);
    EXPECT_EQ(w->iCurrentPage, 0u);
    ASSERT_EQ(links.size(), 1u);  // a tap, where the pointer went up
    // The short drag shifted the strip, and p is used again below, so the strip has to be back at
    // rest first.
    hb.run_for(800);
    Drag(p.x, p.y, -41);
    EXPECT_EQ(w->iCurrentPage, 1u);
    EXPECT_EQ(links.size(), 1u);
}

// The reported position is the index in the whole strip plus one, not the place on the page; 0 is
// kept for the promo picture.
TEST_F(MoreGamesTest, TapsOpenTheGamesAndReportTheirPlaces) {
    auto games = Games(9);
    auto w = OpenOn(&games);
    // The third icon: position 3.
    rt::Point p = Icon(w, 2);
    hb.click(p.x, p.y);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], w->games[2]["url"].as_text());
    auto* e = LastEvent("click_moregames");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->params.at("id"), w->games[2]["gameId"].as_text());
    EXPECT_EQ(e->params.at("position"), "3");
    // The sixth icon of the strip, on the second page: position 6.
    Drag(p.x, p.y, -100);
    hb.run_for(800);
    // The point is computed after the slide, when icon 5 has come into view as the second one of
    // the second page.
    hb.click(Icon(w, 5).x, p.y);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1], w->games[5]["url"].as_text());
    EXPECT_EQ(LastEvent("click_moregames")->params.at("position"), "6");
    // Under the icons, outside the strip: nothing.
    hb.click(Icon(w, 5).x, p.y + 200 * w->windowScale);
    EXPECT_EQ(links.size(), 2u);

    // The promo picture: position 0; a press that moved 40 pixels or more is no tap.
    rt::Rect promo = OMoreGames::shared().screenLoader->bounds(&hb.stage());
    double cx = promo.x + promo.width / 2, cy = promo.y + promo.height / 2;
    hb.click(cx, cy);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[2], w->screenGame["url"].as_text());
    EXPECT_EQ(LastEvent("click_moregames")->params.at("id"), w->screenGame["gameId"].as_text());
    EXPECT_EQ(LastEvent("click_moregames")->params.at("position"), "0");
    // The promo picture is stricter than the strip: here a movement of exactly 40 pixels is no
    // longer a tap, in either direction.
    hb.pointer_down(cx, cy);
    hb.pointer_up(cx + 40, cy);
    hb.pointer_down(cx, cy);
    hb.pointer_up(cx, cy - 45);
    EXPECT_EQ(links.size(), 3u);
    hb.pointer_down(cx, cy);
    // Each axis is measured by itself. 39 pixels both ways make a diagonal of about 55, and it
    // still counts as a tap.
    hb.pointer_up(cx + 39, cy + 39);
    EXPECT_EQ(links.size(), 4u);
    // Two taps on the strip and two on the promo; the page drag, the click below the icons and the
    // refused presses reported nothing.
    EXPECT_EQ(Events("click_moregames"), 4u);
}

// The three ways out end alike: the window hides at once, is freed on the next frame, and the
// application is active again. Play opens no link; it only returns to the game.
TEST_F(MoreGamesTest, PlayCloseAndTheBackKeyEachHideIt) {
    InstallBuiltIn();
    Start(service.offline());
    Ready();
    int shellKeys = 0;
    // Listens on the stage as the shell would, to prove that the window does not swallow the key
    // it acts on. The comparison adds 1 for a match and 0 otherwise.
    hb.stage().add_listener(rt::EventType::KeyDown, [&](rt::Event& e) { shellKeys += e.key_code == 16777238; });
    for (const char* way : {"play", "close", "back"}) {
        SCOPED_TRACE(way);
        auto w = Open();
        ASSERT_TRUE(Loaded(w));
        EXPECT_FALSE(app->prActive());
        hb.frame();
        if (std::string(way) == "back") {
            hb.key_down(16777238);
            EXPECT_EQ(shellKeys, 1);  // the shell still sees the key
        } else {
            auto button = std::string(way) == "play" ? w->iPlay : w->iCancel;
            rt::Rect b = button->bounds(&hb.stage());
            hb.pointer_down(b.x + b.width / 2, b.y + b.height / 2);
            if (button == w->iPlay) {
                EXPECT_FALSE(button->child_by_name("up")->visible());  // the pressed frame
                EXPECT_TRUE(button->child_by_name("down")->visible());
            }
            hb.pointer_up(b.x + b.width / 2, b.y + b.height / 2);
        }
        // Between the event and the next frame the window is hidden but still counts as open. w
        // keeps the object alive, so its parent can be examined after it is freed.
        EXPECT_FALSE(w->prVisible());
        EXPECT_TRUE(OSupportSystem::MoreGamesOpen());
        hb.frame();
        EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
        EXPECT_FALSE(w->parent());
        EXPECT_TRUE(app->prActive());
        EXPECT_TRUE(links.empty());
    }
}

// Closes a window in the worst state, with a slide under way and a button held down, and checks
// that the stage and the shared objects keep nothing of it.
TEST_F(MoreGamesTest, FreeLeavesNoListenerBehind) {
    auto& sh = OMoreGames::shared();
    auto games = Games(9);
    auto w = OpenOn(&games);
    rt::Point p = Icon(w, 1);
    hb.pointer_down(p.x, p.y);  // a drag in progress
    hb.pointer_move(p.x - 30, p.y);
    EXPECT_TRUE(hb.stage().has_listener(rt::EventType::MouseMove));
    EXPECT_TRUE(hb.stage().has_listener(rt::EventType::KeyDown));
    Drag(p.x, p.y, -100);  // and a slide
    // This press is left without a release, so the listeners that follow a drag are still on the
    // stage when the window is hidden.
    hb.pointer_down(p.x, p.y);
    OSupportSystem::hideMoreGames();
    hb.frame();
    ASSERT_FALSE(OSupportSystem::MoreGamesOpen());
    for (auto type : {rt::EventType::KeyDown, rt::EventType::MouseMove, rt::EventType::MouseUp})
        EXPECT_FALSE(hb.stage().has_listener(type));
    // The casts give the three pointers one common type, which the list in the loop needs.
    for (auto* n : {static_cast<rt::Node*>(sh.iImageContainer.get()), static_cast<rt::Node*>(sh.screenLoader.get()),
                    static_cast<rt::Node*>(sh.iconLoader.get())}) {
        EXPECT_FALSE(n->parent());
        EXPECT_FALSE(n->has_listener(rt::EventType::MouseDown));
        EXPECT_FALSE(n->has_listener(rt::EventType::MouseUp));
    }
    EXPECT_EQ(sh.iImageContainer->num_children(), 0u);
    EXPECT_FALSE(sh.iconLoader->content());
    EXPECT_EQ(w->num_children(), 0u);
    EXPECT_FALSE(w->tween);
    // The position is remembered after the close; 800 ms is longer than a whole slide, so a tween
    // still alive would have moved the strip.
    double x = sh.iImageContainer->x;
    hb.run_for(800);
    EXPECT_EQ(sh.iImageContainer->x, x);  // no slide runs on
    w->Free();                            // a second Free does nothing
    // The shared objects serve the next window.
    auto again = Open();
    ASSERT_TRUE(Loaded(again));
    EXPECT_EQ(sh.iImageContainer->parent(), again->spGameList().get());
}

TEST_F(MoreGamesTest, WithoutGamesThePanelShowsAtOnce) {
    // No controller at all, and then a list that does not load: no promo, no strip, no dots.
    OAdController::Reset();
    package.write("icons/256.png", Png(16, 16));
    // No controller was started, so there is no icon to wait for and the panel is visible without
    // a single frame.
    auto w = Open();
    EXPECT_TRUE(w->spWindow->visible());
    EXPECT_TRUE(w->games.empty());
    EXPECT_TRUE(w->screenGame.is_absent());
    EXPECT_FALSE(OMoreGames::shared().spPages->visible());
    hb.frame();
    hb.click(w->iCancel->bounds(&hb.stage()).x + 30, 30);
    hb.frame();
    EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
}

TEST_F(MoreGamesTest, AnIconThatFailsLeavesItsSlotEmpty) {
    InstallList(Games(6));
    package.write("ad/5/i3.jpg", "broken");
    Start(service.offline());
    Ready();
    auto w = Open();
    ASSERT_TRUE(Loaded(w));
    std::string failed = rt::file_url(package.path + "/ad/5/i3.jpg");
    // The failure is traced once, and Loaded still came true: a broken icon ends its wait like a
    // loaded one and does not hold back the panel.
    EXPECT_EQ(Traced("[OWMoreGames] ERROR: Ошибка загрузки иконки: " + failed), 1u);
    EXPECT_TRUE(w->spWindow->visible());
    EXPECT_EQ(Strip()->num_children(), 1u);  // flattened with the icons that loaded
}

// The bounds of the middle case leave out both ends, so its size must come from shrinking until
// the text fits. The longest label stops at 14 even though it is still too wide.
TEST_F(MoreGamesTest, ThePlayLabelFitsFrom30DownTo14) {
    struct Case {
        std::string text;
        double min, max;
    } cases[] = {{"Play", 30, 30}, {"Weiterspielen", 14.5, 29.5}, {"A label far too long for any button", 14, 14}};
    for (auto& k : cases) {
        SetPlayText(k.text);
        // Without a controller the window needs no loading, so the label can be measured straight
        // after opening.
        auto w = Open();
        auto tf = std::dynamic_pointer_cast<rt::TextField>(w->iPlay->child_by_name("tfPlay"));
        ASSERT_TRUE(tf);
        EXPECT_EQ(tf->text(), k.text);
        EXPECT_GE(tf->format.size, k.min) << k.text;
        EXPECT_LE(tf->format.size, k.max) << k.text;
        EXPECT_NEAR(tf->field_height, tf->text_height() + 5, 1e-9);
        rt::Rect face = w->iPlay->child_by_name("up")->bounds(w->iPlay.get());
        EXPECT_NEAR(tf->y + tf->field_height / 2, face.y + face.height / 2, 1e-9);  // centred in the button
        OSupportSystem::hideMoreGames();
        hb.frame();
    }
    SetPlayText("Play");
}

// The panel is 800x600 in landscape and 600x800 in portrait, scaled by the smaller ratio and
// centred along the other side. A square stage counts as portrait: 1000 / 800 = 1.25 is smaller
// than 1000 / 600, which leaves 1000 - 750 = 250 pixels, 125 on each side.
TEST_F(MoreGamesTest, LaysItselfOutForTheStage) {
    struct Case {
        int w, h;
        const char* aspect;
        double scale, x, y;
    } cases[] = {{1280, 800, "landscape", 800.0 / 600, (1280 - 800 * 800.0 / 600) / 2, 0},
                 {1024, 768, "landscape", 1.28, 0, 0},
                 {800, 1280, "portrait", 800.0 / 600, 0, (1280 - 800 * 800.0 / 600) / 2},
                 {1000, 1000, "portrait", 1.25, (1000 - 600 * 1.25) / 2, 0}};
    for (auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        // The stage changes size while no window is open, so the layout checked is the one made on
        // opening.
        hb.resize(k.w, k.h);
        auto w = Open();
        EXPECT_EQ(w->aspectRatio, k.aspect);
        EXPECT_NEAR(w->windowScale, k.scale, 1e-9);
        EXPECT_NEAR(w->spWindow->x, k.x, 1e-9);
        EXPECT_NEAR(w->spWindow->y, k.y, 1e-9);
        // The background covers the stage; its border runs along the stage's edges.
        rt::Rect bg = w->spBg->bounds(&hb.stage());
        EXPECT_LE(bg.x, 0);
        EXPECT_GE(bg.right(), k.w - 0.5);
        EXPECT_GE(bg.bottom(), k.h - 0.5);
        auto border = std::dynamic_pointer_cast<rt::Container>(w->backgroundArt()->child_by_name("border"));
        ASSERT_TRUE(border);
        // The size of the stage in panel units, in which the border pieces are placed: 1280x800 at
        // 4/3 becomes 960x600.
        double W = k.w / k.scale, H = k.h / k.scale;
        auto box = [&](const char* n) { return border->child_by_name(n)->bounds_in_parent(); };
        EXPECT_NEAR(box("top_right").right(), W, 1e-6);
        EXPECT_NEAR(box("bottom_right").bottom(), H, 1e-6);
        EXPECT_NEAR(box("bottom_left").bottom(), H, 1e-6);
        // Neighbouring pieces overlap, by 2 units here and by 1 where the sides meet the upper
        // corners, so no gap opens between them at any of these sizes.
        EXPECT_NEAR(box("top_center").right(), box("top_right").x + 2, 1e-6);
        EXPECT_NEAR(box("bottom_center").bottom(), H, 1e-6);
        EXPECT_NEAR(box("right_center").right(), W, 1e-6);
        EXPECT_NEAR(box("right_center").y, box("top_right").bottom() - 1, 1e-6);
        EXPECT_NEAR(box("left_center").y, box("top_left").bottom() - 1, 1e-6);
        rt::Rect close = w->iCancel->bounds(&hb.stage());
        EXPECT_NEAR(close.right(), k.w, 0.5);
        OSupportSystem::hideMoreGames();
        hb.frame();
    }
}

TEST_P(MoreGamesAt, Picture) {
    int which = GetParam();
    int w = which == 0 ? 1280 : 1080, h = which == 0 ? 720 : 1440;
    hb.resize(w, h);
    InstallBuiltIn();
    Start(service.offline());
    Ready();
    // Replaces the draw of 0.0 that Ready installed, so it must come after Ready and before Open.
    OAdController::sRandom = [] { return 0.55; };
    auto win = Open();
    ASSERT_TRUE(Loaded(win));
    hb.frame();
    hb.write_png(qvtest::PicturePath(which == 0 ? "more_games_1280x720" : "more_games_portrait_1080x1440"));
}

INSTANTIATE_TEST_SUITE_P(Screens, MoreGamesAt, ::testing::Values(0, 1));
