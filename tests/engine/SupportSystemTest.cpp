/*
 * Tests OSupportSystem: the window with more games, the rate dialog with its lock and delays, and
 * the counters that decide when a rating is asked for. The fixture starts an application and a
 * game on a headless stage, with temporary storage, a recorded analytics log and a scripted native
 * alert. Cases then configure the system, finish levels or answer dialogs, and run simulated time.
 * Results are read from the status and counters, the logged events, the children of the stage and
 * OGlobal's lock.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/ORateSystemANDROID.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OStatisticFlurryANDROID.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/GAME/OGame.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OMoreGames.h"
#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/AnalyticsLog.h"
#include "runtime/Browser.h"
#include "runtime/Device.h"
#include "runtime/Extension.h"
#include "runtime/Key.h"
#include "runtime/Members.h"
#include "runtime/headless/HeadlessBackend.h"
#include "runtime/headless/ScriptedNativeAlert.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

namespace {

// The log and the alert are installed by member initializers, hence before the constructor body
// starts the statistics and the support system.
struct SupportTest : testing_support::FreshState {
    rt::HeadlessBackend hb{800, 600};
    testing_support::TempStorage storage;
    std::shared_ptr<rt::AnalyticsLog> log = rt::AnalyticsLog::install();
    std::shared_ptr<rt::ScriptedNativeAlert> alert = rt::ScriptedNativeAlert::install();
    std::shared_ptr<OGame> game;
    std::shared_ptr<OApplication> app;

    // The order follows the dependencies: the statistics need the game, and setMainConfiguration
    // needs both the application and the game, so it comes last.
    SupportTest() {
        rt::Device::get().os_name = "Linux";
        rt::set_url_opener([](const std::string&) {});
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
        app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2");
        game = rt::Create<OGame>(2, 5);
        OStatisticSystem::init<OStatisticFlurryANDROID>(game, "KEY");
        game->prPlayerName("Ann");
        game->prMode(1);
        OSupportSystem::setMainConfiguration(app.get(), game);
    }
    // The body runs before the members are destroyed, so the stage still exists when the
    // application is freed and taken off it.
    ~SupportTest() override {
        app->Free();
        hb.stage().remove_child(app);
    }
    // Counts entries of that name whose "type" parameter matches. Entries without the parameter
    // are passed over, and testing count() first keeps at() from throwing.
    size_t Events(const std::string& name, const std::string& type) {
        size_t n = 0;
        for (auto& e : log->entries)
            if (e.name == name && e.params.count("type") && e.params.at("type") == type) ++n;
        return n;
    }
    // With free_game set to true the prompt is never due, whatever the counters say;
    // RateScheduleOverLevels checks both settings.
    void Rate(bool free_game = false) {
        OSupportSystem::setRateConfiguration(OSupportSystem::RateClassOf<ORateSystemANDROID>(), "kiv.pkg", "Game", 5, 5,
                                             std::nullopt, free_game);
    }
};

}  // namespace

TEST_F(SupportTest, MoreGamesWindowOneAtATimeOverTheLockedApplication) {
    OSupportSystem::hideMoreGames();  // none open: nothing
    OSupportSystem::showMoreGames();  // not configured: nothing
    EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
    OSupportSystem::setAdConfiguration(OSupportSystem::WindowClassOf<OMoreGames>(), 3025, "Game", 5,
                                       "http://localhost:8080");
    EXPECT_EQ(OConfiguration::prPlatformId(), 5);
    // The cross-promotion controller starts with the values given, without a hook in between.
    auto* controller = ENGINE::AD::OAdController::instanse;
    // An assertion, not an expectation, because the lines below dereference the pointer.
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->gameId, 3025);
    EXPECT_EQ(controller->gamePlatformId, 5);
    EXPECT_EQ(controller->serverUrl, "http://localhost:8080");
    OSupportSystem::showMoreGames();
    // The second request finds the window open and adds nothing: one event is logged and the stage
    // holds the application and a single window.
    OSupportSystem::showMoreGames();
    ASSERT_TRUE(OSupportSystem::MoreGamesOpen());
    EXPECT_EQ(Events("ad_showed", "moregames"), 1u);
    EXPECT_FALSE(app->prActive());
    EXPECT_EQ(hb.stage().num_children(), 2u);  // the window above the application
    hb.frame();
    hb.write_png(QV_BUILD_DIR "/more_games_empty.png");

    // Hiding only marks the window; it is taken off the stage in the next frame. Making it visible
    // again before that frame cancels the removal, and the back key below goes through the same
    // delay.
    OSupportSystem::hideMoreGames();
    // Child 0 is the application, child 1 the window above it.
    auto window = std::dynamic_pointer_cast<OIObject>(hb.stage().child_at(1));
    window->prVisible(true);  // shown again before its next frame: stays
    hb.frame();
    EXPECT_TRUE(OSupportSystem::MoreGamesOpen());

    hb.key_down(rt::Key::Back);  // the back key hides it
    EXPECT_TRUE(OSupportSystem::MoreGamesOpen());
    hb.frame();
    EXPECT_FALSE(OSupportSystem::MoreGamesOpen());
    EXPECT_EQ(hb.stage().num_children(), 1u);
    EXPECT_TRUE(app->prActive());
}

// Button 0 declines (status 2), button 1 rates (status 1) and button 2 postpones (status 0). Once
// the status is 1, the last two steps show that declining or postponing no longer changes it,
// though the answers are still logged.
TEST_F(SupportTest, RateAnswersInARowAndTheLockAfterEachAnswer) {
    Rate();
    struct Step {
        int index;   // button pressed in the dialog
        int status;  // status afterwards
        const char* type;
    } steps[] = {{0, 2, "cancel"}, {2, 0, "skip"}, {1, 1, "rate"}, {0, 1, "cancel"}, {2, 1, "skip"}};
    for (auto& s : steps) {
        // The callback refers to this vector, which lives for one step only, so the answer has to
        // arrive within the step. Exactly one entry also proves that it came once.
        std::vector<int> hidden;
        OSupportSystem::showRateDialog([&](int st) { hidden.push_back(st); });
        EXPECT_TRUE(OGlobal::IsLock());
        // 490 ms is just before the 500 ms delay and the next 20 ms cross it, so the dialog must
        // appear between the two counts.
        hb.run_for(490, 10);
        size_t shown = alert->shown.size();
        hb.run_for(20, 10);
        ASSERT_EQ(alert->shown.size(), shown + 1);  // 500 ms after the request
        alert->answer(s.index);
        hb.frame(10);
        if (s.index == 1) hb.runtime().broadcast(rt::EventType::WindowFocusIn);  // back from the store
        EXPECT_EQ(hidden, std::vector<int>{s.status});
        EXPECT_EQ(OSupportSystem::RateStatus(), s.status);
        EXPECT_TRUE(OGlobal::IsLock());
        hb.run_for(210, 10);
        EXPECT_FALSE(OGlobal::IsLock());  // 200 ms after the answer
    }
    // Steps one and four declined, which makes two cancel events; only step three rated.
    EXPECT_EQ(Events("click_rate", "cancel"), 2u);
    EXPECT_EQ(Events("click_rate", "rate"), 1u);
    EXPECT_EQ(OSupportSystem::Countdown(), 5);  // the later answer after the decline
}

// The 800 ms cover the 500 ms before the dialog and the 200 ms after the answer. An answer of -1
// reaches the callback as status 0 and, unlike a pressed button, logs no click_rate event.
TEST_F(SupportTest, NoNativeDialogReleasesTheLockToo) {
    rt::ScriptedNativeAlert::uninstall();
    // Dropping the context as well keeps the alert from going on with the extension it already
    // had.
    NativeAlert::context.reset();
    OSupportSystem::setRateConfiguration(nullptr, "kiv.pkg", "Game", 5, 5);  // the base prompt answers -1
    std::vector<int> hidden;
    OSupportSystem::showRateDialog([&](int st) { hidden.push_back(st); });
    hb.run_for(800, 10);
    EXPECT_EQ(hidden, std::vector<int>{0});
    EXPECT_FALSE(OGlobal::IsLock());
    EXPECT_EQ(Events("click_rate", "rate") + Events("click_rate", "skip") + Events("click_rate", "cancel"), 0u);
}

// An exception from the extension counts as postponing: the status is 0 and one skip event is
// logged. The lock and its cover on the stage must go as after a normal answer, or the game would
// stay blocked.
TEST_F(SupportTest, AFailedNativeDialogReleasesTheLockAndItsCover) {
    struct Failing : rt::Extension {
        rt::Value call(rt::ExtensionContext&, const std::string&, const rt::List&) override {
            throw std::runtime_error("NativeAlert: the dialog cannot be shown");
        }
    };
    rt::ExtensionContext::register_extension(NativeAlert::EXTENSION_ID,
                                             [](const std::string&) { return std::make_shared<Failing>(); });
    NativeAlert::context.reset();
    Rate();
    // Counted before the request, so the cover can be seen to come (+1) and to go again.
    size_t children = hb.stage().num_children();
    std::vector<int> hidden;
    OSupportSystem::showRateDialog([&](int st) { hidden.push_back(st); });
    EXPECT_TRUE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), children + 1);  // the cover
    hb.run_for(800, 10);
    EXPECT_EQ(hidden, std::vector<int>{0});  // answered "later": the player may be asked again
    EXPECT_EQ(Events("click_rate", "skip"), 1u);
    EXPECT_FALSE(OGlobal::IsLock());
    EXPECT_EQ(hb.stage().num_children(), children);
}

TEST_F(SupportTest, RateScheduleOverLevels) {
    Rate(false);
    // Each step: finish a level (won or lost), then ask at the results whether the prompt is due.
    struct Step {
        bool win;
        bool due;
    } steps[] = {{true, false},
                 {true, false},
                 {true, false},
                 {true, true},     // the fourth won level prompts
                 {false, false}};  // a loss holds it back
    for (auto& s : steps) {
        game->NextLevel();
        OSupportSystem::levelComplete(s.win);
        EXPECT_EQ(OSupportSystem::isNeedShowRateDialog(), s.due) << game->prLevel();
    }
    // The loss has put the countdown at 1, as in the rule from 0 to 1 in CountdownRules. One more
    // win makes the prompt due again, with six levels played and five won.
    EXPECT_EQ(OSupportSystem::Countdown(), 1);
    game->NextLevel();
    OSupportSystem::levelComplete(true);
    EXPECT_TRUE(OSupportSystem::isNeedShowRateDialog());
    EXPECT_EQ(OSupportSystem::LevelsPlayed(), 6);
    EXPECT_EQ(OSupportSystem::LevelsWon(), 5);

    Rate(true);  // the shipped configuration: never due
    EXPECT_FALSE(OSupportSystem::isNeedShowRateDialog());
}

// A loss raises 0 to 1 but leaves 1 and -1 alone. A win lowers a positive value by one, 3 to 2,
// and stops at 0.
TEST_F(SupportTest, CountdownRules) {
    struct Case {
        int before;
        bool win;
        int after;
    } cases[] = {{0, false, 1}, {-1, false, -1}, {0, true, 0}, {3, true, 2}, {1, false, 1}};
    for (auto& c : cases) {
        game->prPlayerData().set("countLevelsToShowRate", c.before);
        OSupportSystem::levelComplete(c.win);
        EXPECT_EQ(OSupportSystem::Countdown(), c.after) << c.before << " " << c.win;
    }
}

// The level counters belong to the player's name: Bob starts at 0 and Ann finds her 1 again. The
// rate status is stored with the game, so changing the player does not reset it.
TEST_F(SupportTest, CountersFollowThePlayerAndTheStatusDoesNot) {
    Rate();
    OSupportSystem::levelComplete(true);
    EXPECT_EQ(OSupportSystem::LevelsPlayed(), 1);
    game->SetCustomData("rateStatus", 2);
    game->prPlayerName("Bob");
    EXPECT_EQ(OSupportSystem::LevelsPlayed(), 0);
    EXPECT_EQ(OSupportSystem::RateStatus(), 2);
    game->prPlayerName("Ann");
    EXPECT_EQ(OSupportSystem::LevelsPlayed(), 1);
}

// check() acts only when the progress is above the levels counted as played. At 4 against 4 the 2
// won levels stay; after a fifth level both counters are set to 5.
TEST_F(SupportTest, CheckCatchesUpWithProgress) {
    for (int i = 0; i < 4; ++i) game->NextLevel();
    game->prPlayerData().set("countLevelsPlayed", 4);
    game->prPlayerData().set("countLevelsWon", 2);
    OSupportSystem::check();  // not above: nothing
    EXPECT_EQ(OSupportSystem::LevelsWon(), 2);
    game->NextLevel();
    OSupportSystem::check();
    EXPECT_EQ(OSupportSystem::LevelsPlayed(), 5);
    EXPECT_EQ(OSupportSystem::LevelsWon(), 5);
    {
        // A second game object in the same mode has to read the value from storage, so it shows
        // that check() saved and did not only change memory.
        auto reread = rt::Create<OGame>(2, 5);  // each change was saved
        reread->prMode(1);
        EXPECT_EQ(reread->prPlayerData()["countLevelsWon"].as_int(), 5);
    }
}
