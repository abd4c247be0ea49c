// The start of the program: the logo splash on the virtual clock, the preloader's wait for
// an active landscape stage (the start happens once), the language it starts in, and what
// the start builds.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "OSAppLoader.h"
#include "Preloader.h"
#include "UI.h"
#include "UI_EN.h"
#include "game/ShellFixture.h"
#include "runtime/AnalyticsLog.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

using shell_test::Shell;

// The splash with its hand-over and fall counters in view.
struct Splash : OSAppLoader {
    std::vector<int> handOvers;  // the clock at each hand-over
    void addApplication() override {
        handOvers.push_back(rt::getTimer());
        OSAppLoader::addApplication();
    }
    const std::vector<int>& Counters(int aGroup) const { return _params[aGroup]; }
    int StartTime() const { return _startTime; }
};

struct SplashTest : Shell {
    std::shared_ptr<Splash> splash = std::make_shared<Splash>();
    SplashTest() {
        OSAppLoader::sRandom = [] { return 0.0; };
    }
    rt::Container& Group(int aIndex) const { return static_cast<rt::Container&>(*splash->Color()->child_at(aIndex)); }
};

TEST_F(SplashTest, TheLogoArtIsTwoGroupsOfSmallPiecesWithinTheWindow) {
    for (const auto& cls : {OSAppLoader::LWHITE(), OSAppLoader::LCOLOR()}) {
        auto logo = cls->instance();
        ASSERT_EQ(logo->num_children(), 2u);
        rt::Rect all = logo->bounds(logo.get());
        EXPECT_GE(all.x, -235);
        EXPECT_GE(all.y, -70);
        EXPECT_LE(all.right(), -235 + 467);
        EXPECT_LE(all.bottom(), -70 + 150);
        for (int g = 0; g < 2; ++g) {
            auto& group = static_cast<rt::Container&>(*logo->child_at(g));
            EXPECT_GE(group.num_children(), 1u);
            for (const auto& piece : group.children()) {
                rt::Rect b = piece->bounds(piece.get());
                EXPECT_GE(b.x, 0) << piece->name;
                EXPECT_GE(b.y, 0) << piece->name;
                EXPECT_LE(b.right(), 200) << piece->name;
                EXPECT_LE(b.bottom(), 200) << piece->name;
            }
        }
    }
}

TEST_F(SplashTest, FadeWipeHandOverAndFallOnTheClock) {
    hb->stage().add_child(splash);
    ASSERT_TRUE(RunUntil([&] { return splash->State() == OSAppLoader::ST_SHOW_WHITE; }, 3));
    EXPECT_EQ(splash->Color()->x, 640);  // centred on the stage
    EXPECT_EQ(splash->Color()->y, 360);
    hb->resize(1000, 700);
    EXPECT_EQ(splash->Color()->x, 500) << "placed again on a resize";

    // The white logo fades in by 0.033 a frame; the first frame that finds it whole starts
    // the wipe.
    int fade = 0;
    while (splash->State() == OSAppLoader::ST_SHOW_WHITE && fade < 100) {
        hb->frame();
        ++fade;
    }
    EXPECT_EQ(fade, 32);
    const int fadedIn = splash->StartTime();
    EXPECT_EQ(fadedIn, rt::getTimer());

    // Halfway through the wipe each logo shows half of itself.
    hb->run_for(1000);
    int offset = static_cast<int>(450.0 * (rt::getTimer() - fadedIn) / 2000);
    EXPECT_EQ(splash->White()->clip_rect->x, -235 + offset);
    EXPECT_EQ(splash->Color()->clip_rect->x, -235 + offset - 450);

    // The wipe ends on the first frame at least 2000 ms after the fade-in; the hand-over
    // comes on the next.
    int before = rt::getTimer();
    while (splash->State() == OSAppLoader::ST_LOADING) {
        before = rt::getTimer();
        hb->frame();
    }
    EXPECT_LT(before - fadedIn, 2000);
    EXPECT_GE(rt::getTimer() - fadedIn, 2000);
    EXPECT_FALSE(splash->White());
    EXPECT_FALSE(splash->Color()->clip_rect) << "the coloured logo shows whole";
    EXPECT_TRUE(splash->handOvers.empty());
    hb->frame();
    EXPECT_EQ(splash->handOvers.size(), 1u);

    // Group 1 falls first: its counters start at 0, -1, ...; group 0's follow them.
    const int n0 = static_cast<int>(Group(0).num_children()), n1 = static_cast<int>(Group(1).num_children());
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<int> expect1, expect0;
    for (int i = 0; i < n1; ++i) expect1.push_back(-i);
    for (int i = 0; i < n0; ++i) expect0.push_back(-(n1 + i));
    EXPECT_EQ(sorted(splash->Counters(1)), sorted(expect1));
    EXPECT_EQ(sorted(splash->Counters(0)), sorted(expect0));

    // Nothing moves before 3000 ms after the fade-in; then one step a frame.
    auto firstOfGroup1 =
        std::find(splash->Counters(1).begin(), splash->Counters(1).end(), 0) - splash->Counters(1).begin();
    rt::Node& piece = *Group(1).child_at(static_cast<size_t>(firstOfGroup1));
    std::vector<int> counters = splash->Counters(1);
    while (splash->Counters(1) == counters) {
        before = rt::getTimer();
        hb->frame();
    }
    EXPECT_LT(before - fadedIn, 3000);
    EXPECT_GE(rt::getTimer() - fadedIn, 3000);
    // A piece without delay rests for one step, then moves 2, 3, 4 ... pixels.
    std::vector<double> moves;
    for (int i = 0; i < 4; ++i) {
        double y = piece.y;
        hb->frame();
        moves.push_back(piece.y - y);
    }
    EXPECT_EQ(moves, (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(splash->State(), OSAppLoader::ST_REMOVE);

    // Once every piece is below the stage the splash ends and is empty.
    ASSERT_TRUE(RunUntil([&] { return splash->State() == OSAppLoader::ST_END; }, 600));
    hb->frame();
    EXPECT_FALSE(splash->Color());
    EXPECT_EQ(splash->num_children(), 0u);
    EXPECT_EQ(splash->handOvers.size(), 1u) << "the hand-over happens once";
}

// The preloader waits for an active landscape stage; the start happens once, whatever
// comes after it.
struct Upright : Shell {
    Upright() : Shell(720, 1280) {}
};

TEST_F(Upright, ThePreloaderWaitsForLandscapeAndStartsOnce) {
    Launch();
    auto preloader = app->prPreloader();
    ASSERT_TRUE(RunUntil([&] { return preloader->flag_complete; }));
    EXPECT_FALSE(Quorvane2::isStartGame);
    EXPECT_EQ(hb->stage().requested_aspect_ratio, "landscape");
    hb->run_for(2500);  // retries every second while upright
    EXPECT_FALSE(Quorvane2::isStartGame);

    // Turned while in the background, then back: the start comes at once, before the
    // retry that is still pending.
    hb->resize(1280, 720);
    rt::Runtime::get().deactivate();
    EXPECT_FALSE(Quorvane2::isStartGame);
    rt::Runtime::get().activate();
    ASSERT_TRUE(Quorvane2::isStartGame);
    EXPECT_FALSE(preloader->visible());
    // The scale is the landscape one, and the intro's hit area is built at it.
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1.2);
    auto* intro = Current<OWIntro>();
    ASSERT_TRUE(intro);
    EXPECT_NEAR(intro->iHit->bounds(&hb->stage()).width, 960, 1);

    // The retry and further activations find it started; Init again builds nothing more.
    const size_t children = app->num_children(), layer = app->iLayerWindow->num_children();
    hb->run_for(2500);
    rt::Runtime::get().deactivate();
    rt::Runtime::get().activate();
    app->Init();
    hb->frame();
    EXPECT_EQ(app->num_children(), children);
    EXPECT_EQ(app->iLayerWindow->num_children(), layer);
    auto count = [&](const char* aStart) {
        return std::count_if(traces.begin(), traces.end(),
                             [&](const std::string& l) { return l.rfind(aStart, 0) == 0; });
    };
    EXPECT_EQ(count("Apply Language"), 1);
    EXPECT_EQ(count("ERROR -> XML FILE -> config-engine"), 1) << "the engine's configuration is handed over once";
}

// A title book copy covers what lies under it whole: laid over the shown play book, the
// frame is the very frame it makes over the desk alone (the intro's window taken away).
TEST_F(Shell, ABookCopyOverThePlayBookShowsNothingOfIt) {
    ASSERT_TRUE(Start());
    app->iLayerWindow->remove_child(app->iWindow);
    auto frame = [this] {
        hb->frame();
        cairo_surface_t* f = rt::Runtime::get().frame_surface();
        cairo_surface_flush(f);
        const unsigned char* data = cairo_image_surface_get_data(f);
        return std::vector<unsigned char>(data,
                                          data + cairo_image_surface_get_stride(f) * cairo_image_surface_get_height(f));
    };
    for (const auto& copy : {OGBitmapFactory::Book2(), OGBitmapFactory::Book3()}) {
        SCOPED_TRACE(copy->name);
        app->iLayerWindow->add_child(copy);
        OGBitmapFactory::PlayBook()->prVisible(false);
        auto overDesk = frame();
        OGBitmapFactory::PlayBook()->prVisible(true);
        EXPECT_TRUE(frame() == overDesk);
        app->iLayerWindow->remove_child(copy);
    }
}

TEST_F(Shell, ConfigurationDoneInTheBackgroundWaitsForTheReturn) {
    Launch();
    auto preloader = app->prPreloader();
    hb->frame();
    rt::Runtime::get().deactivate();
    ASSERT_TRUE(RunUntil([&] { return preloader->flag_complete; }));
    hb->run_for(1500);
    EXPECT_FALSE(Quorvane2::isStartGame);
    rt::Runtime::get().activate();
    EXPECT_TRUE(Quorvane2::isStartGame) << "the check runs at once on the return";
}

TEST_F(Shell, TheStartBuildsOneOfEachAndReportsTheLoadedGame) {
    auto log = rt::AnalyticsLog::install();
    ASSERT_TRUE(Start());
    // Background, window layer, ad layer.
    ASSERT_EQ(app->num_children(), 3u);
    EXPECT_EQ(app->child_at(0), app->iBackground);
    EXPECT_EQ(app->child_at(1), app->iLayerWindow);
    EXPECT_EQ(app->child_at(2), app->iLayerAPI);
    // The book's parts, then the one window: the intro.
    const rt::NodePtr expected[] = {OGBitmapFactory::Back(),     OGBitmapFactory::Book(),
                                    OGBitmapFactory::NamePlus(), OGBitmapFactory::LoopOnBook(),
                                    OGBitmapFactory::PlayBook(), app->iWindow};
    ASSERT_EQ(app->iLayerWindow->num_children(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(app->iLayerWindow->child_at(i), expected[i]) << i;
    EXPECT_FALSE(OGBitmapFactory::PlayBook()->prVisible());
    EXPECT_TRUE(Current<OWIntro>());
    EXPECT_TRUE(Quorvane2::musicStartPlay);
    EXPECT_GT(hb->stage().child_index(app->prPreloader().get()), hb->stage().child_index(app.get()))
        << "the preloader stands above the application";

    std::vector<std::map<std::string, std::string>> loaded;
    for (const auto& e : log->entries)
        if (e.kind == "event" && e.name == "game_loaded") loaded.push_back(e.params);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["platform"], "05");
    EXPECT_EQ(loaded[0]["language"], "en");
    rt::AnalyticsLog::uninstall();
}

// The language the game starts in.
struct LanguageCase {
    const char* what;
    std::vector<std::string> preferred;  // the device's list; empty: unreadable
    std::string single;                  // the device's one language setting
    std::optional<std::string> player;   // a saved player's language; none: no player
    std::vector<std::string> sets;       // layout sets that the build has beside UI_EN
    std::string expected;
};

void PrintTo(const LanguageCase& aCase, std::ostream* aOut) { *aOut << aCase.what; }

struct Language : Shell, ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Language, ChosenAtTheStart) {
    const LanguageCase& c = GetParam();
    rt::Device::get().languages = c.preferred;
    rt::Device::get().language = c.single;
    for (const auto& set : c.sets) UI::RegisterLayoutSet(set, &UI_EN::Evaluate);
    if (c.player) SavePlayer("ANN", *c.player);
    ASSERT_TRUE(Start());
    EXPECT_EQ(SConfig::language, c.expected);
    EXPECT_FALSE(Traced("is not part of this build"));
    if (c.player) {
        EXPECT_EQ(UI::iGAME->prLang(), c.expected);
    } else {
        EXPECT_EQ(app->prMenuItem(), UI::miEnterNameFirst) << "the intro is followed by name entry";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Language,
    ::testing::Values(LanguageCase{"device_de", {"de-DE", "en"}, "en", std::nullopt, {"UI_DE"}, "de"},
                      LanguageCase{"device_pt", {"pt-BR"}, "pt", std::nullopt, {"UI_DE"}, "en"},
                      LanguageCase{"no_list_single_fr", {}, "FR", std::nullopt, {"UI_FR"}, "fr"},
                      LanguageCase{"saved_es_on_de", {"de"}, "de", "es", {"UI_DE", "LibraryDefault"}, "es"},
                      LanguageCase{"saved_unconfigured", {"de"}, "de", "xx", {"UI_DE"}, "en"},
                      // Every configured language has its set in the build: none falls back.
                      LanguageCase{"device_ru_built_in", {"ru"}, "ru", std::nullopt, {}, "ru"},
                      LanguageCase{"device_uk_default_set", {"uk-UA"}, "uk", std::nullopt, {}, "uk"}),
    [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.what); });

}  // namespace
