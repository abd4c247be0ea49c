#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Device.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"

using tarnwick_internal::RootServices;

namespace {

// Counts runs of Init and logs the two hooks in place of the base versions. iLog points at the
// fixture's list and is not owned.
class App : public OApplication {
public:
    explicit App(std::vector<std::string>* log) : OApplication("Quorvane2"), iLog(log) {}
    std::vector<std::string>* iLog;
    int iInits = 0;
    void Init() override {
        // Counted before the base call, so a run that declines for lack of a stage counts too.
        ++iInits;
        OApplication::Init();
    }
    void OnDeactivate(rt::Event*) override { iLog->push_back("hook-deactivate"); }
    void OnActivate(rt::Event*) override { iLog->push_back("hook-activate"); }
};

struct AppTest : testing_support::FreshState {
    rt::HeadlessBackend hb{1280, 720};
    std::vector<std::string> log;
    AppTest() {
        // The callbacks that write to the log capture the fixture, so they are valid only while it
        // lives.
        RootServices::pauseSession = [this] { log.push_back("pause"); };
        RootServices::resumeSession = [this] { log.push_back("resume"); };
        RootServices::showMoreGames = [this] { log.push_back("more-games"); };
        RootServices::autoShowMoreGames = [] { return true; };
    }
    // Notes a change of the sound's mute after a step.
    bool muted = false;
    // Logs only a difference from the last state seen, so a second deactivate while still muted
    // adds no "mute".
    void NoteMute() {
        if (OSound::Mute() != muted) log.push_back(OSound::Mute() ? "mute" : "unmute");
        muted = OSound::Mute();
    }
};

}  // namespace

TEST_F(AppTest, ConstructionOnStageSetsUpAndNames) {
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    EXPECT_EQ(OApplication::sInstance, app.get());
    EXPECT_EQ(OGlobal::AppName(), "Tarnwick_Quorvane2");
    EXPECT_TRUE(app->iStaged);
    EXPECT_EQ(app->iInits, 1);
    EXPECT_EQ(OGlobal::prStage(), &hb.stage());
    // The scale is 1 at 800 by 600. Here 1280 / 800 is 1.6 and 720 / 600 is 1.2, and the smaller
    // one is used. The picture is then 960 wide, which leaves (1280 - 960) / 2 = 160 on the left.
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1.2);
    EXPECT_DOUBLE_EQ(app->x, 160);  // viewport at (160, 0)
    EXPECT_EQ(hb.stage().frame_rate, 60);
}

TEST_F(AppTest, OffStageConstructionWaitsForTheFirstStagedFrame) {
    auto app = OApplication::Launch<App>(nullptr, &log);
    EXPECT_FALSE(app->iStaged);
    hb.frame();
    EXPECT_EQ(app->iInits, 1);  // Init ran once and declined
    hb.stage().add_child(app);
    hb.frame();
    // A second frame shows that set-up is not repeated once staged: the count stays at 2.
    hb.frame();
    EXPECT_TRUE(app->iStaged);
    EXPECT_EQ(app->iInits, 2);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1.2);
}

TEST_F(AppTest, MenuItemIsLastInFirstOut) {
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    app->prMenuItem(5);
    app->prMenuItem(21);
    EXPECT_EQ(app->prMenuItem(), 21);
    EXPECT_EQ(app->prMenuItem(), 5);
    // Both items were removed by the reads above, and an empty list gives -1.
    EXPECT_EQ(app->prMenuItem(), -1);
}

struct LifecycleCase {
    const char* name;
    const char* os;
    std::vector<std::string> steps;  // "out", "in", "touch", "lock", "unlock"
    std::vector<std::string> log;
};

class Lifecycle : public AppTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, BackgroundAndReturn) {
    const LifecycleCase& c = GetParam();
    // The OS name decides whether sound returns on activation or waits for a touch, so it is set
    // before the app exists.
    rt::Device::get().os_name = c.os;
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    for (const std::string& s : c.steps) {
        if (s == "out") hb.runtime().deactivate();
        if (s == "in") hb.runtime().activate();
        if (s == "touch") hb.click(5, 5);
        if (s == "lock") OGlobal::Lock();
        if (s == "unlock") OGlobal::Unlock();
        // Runs after the whole step, so "mute" follows the hook entry in the log whatever the
        // order inside the step.
        NoteMute();
    }
    EXPECT_EQ(log, c.log) << c.name;
    // Runs for every row, locked or not, so that a row ending locked could not affect the next
    // test.
    OGlobal::Unlock();
}

// In the fourth row the first "in" leaves an unmute pending, the second "out" drops it, and the
// touch in the background does nothing; "in" then sets it up again and the last touch unmutes.
// With "Windows" the unmute comes with "in" itself.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Lifecycle,
    ::testing::Values(
        LifecycleCase{"desktop unmutes at once",
                      "Windows",
                      {"out", "in"},
                      {"pause", "more-games", "hook-deactivate", "mute", "resume", "hook-activate", "unmute"}},
        LifecycleCase{"android waits for the first touch",
                      "Linux",
                      {"out", "in", "touch", "touch"},
                      {"pause", "more-games", "hook-deactivate", "mute", "resume", "hook-activate", "unmute"}},
        LifecycleCase{"twice without a touch leaves one pending unmute",
                      "Linux",
                      {"out", "in", "out", "in", "touch"},
                      {"pause", "more-games", "hook-deactivate", "mute", "resume", "hook-activate", "pause",
                       "more-games", "hook-deactivate", "resume", "hook-activate", "unmute"}},
        LifecycleCase{"leaving again cancels the pending unmute",
                      "Linux",
                      {"out", "in", "out", "touch", "in", "touch"},
                      {"pause", "more-games", "hook-deactivate", "mute", "resume", "hook-activate", "pause",
                       "more-games", "hook-deactivate", "resume", "hook-activate", "unmute"}},
        LifecycleCase{"the lock skips more games and hooks only",
                      "Windows",
                      {"lock", "out", "in", "unlock"},
                      {"pause", "mute", "resume", "unmute"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AppTest, AutoShowMoreGamesOffSkipsTheWindow) {
    RootServices::autoShowMoreGames = [] { return false; };
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    hb.runtime().deactivate();
    // NoteMute is not called here, so the log holds no "mute" and the sound is checked directly.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "hook-deactivate"}));
    EXPECT_TRUE(OSound::Mute());
}

TEST_F(AppTest, ResizeRebuildsUnlessLocked) {
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    hb.resize(800, 600);
    EXPECT_EQ(app->iInits, 2);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1);
    OGlobal::Lock();
    // Unlocked, this size would give a scale of 2; staying at 1 shows that the resize was ignored.
    hb.resize(1600, 1200);
    EXPECT_EQ(app->iInits, 2);
    EXPECT_DOUBLE_EQ(OGlobal::Scale, 1);
    OGlobal::Unlock();
}

TEST_F(AppTest, FreeRemovesStageListenersAndSetUpAddsThemOnce) {
    auto app = OApplication::Launch<App>(&hb.stage(), &log);
    app->Free();
    hb.runtime().deactivate();
    hb.resize(800, 600);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app->prMenuItem(), -1);  // no list after Free
    // Repeated set-up must leave a single set of listeners; with doubled ones, the one activate
    // below would log "resume" twice.
    app->InitStage();
    app->InitStage();
    app->Init();
    hb.runtime().activate();
    EXPECT_EQ(std::count(log.begin(), log.end(), "resume"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hook-activate"), 1);
}
