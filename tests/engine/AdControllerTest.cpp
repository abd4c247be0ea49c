/*
 * Runs the ad controller through whole refresh cycles against a scripted service and temporary
 * folders, then checks what it picks, requests and leaves on disk. A typical test installs a list
 * in the package, scripts the replies, calls Start and waits with Settle until the refresh is
 * over; Tick sets off the next one. Results are read from the traces, the service's request
 * counts, the cache folders and the pickers. The controller lives in static state, so a test that
 * starts it again calls Reset first, and the loops that do so also clear the traces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ENGINE/AD/OAdPlatform.h"
#include "engine/CrossPromoFixture.h"

using namespace xpromo;

namespace {

// Adds exact control of the random draws to the shared fixture, so that weighted picks can be
// counted instead of estimated.
struct AdControllerTest : Fixture {
    // Draws r = 0, 1, 2, ... of a total of n, in turn.
    void Draws(int n) {
        // Shared and not local: the function stored in sRandom outlives this call, and copies of
        // it must go on with the same count.
        auto next = std::make_shared<int>(0);
        // The half puts the value in the middle of slice r of n, away from the borders where
        // rounding could tip it over: r = 37 of 100 gives 0.375. After n draws the sequence starts
        // again.
        OAdController::sRandom = [next, n] { return ((*next)++ % n + 0.5) / n; };
    }
    // The ids of the pick for each r of 0 .. n - 1.
    std::map<int, int> Picks(OAdController& c, int n) {
        // Starts the sequence at 0, so the n picks below meet each r exactly once and the counts
        // are exact shares of the total weight.
        Draws(n);
        std::map<int, int> count;
        for (int r = 0; r < n; ++r) ++count[c.getGameDataRandom()["id"].as_int()];
        return count;
    }
    std::vector<int> Ids(const rt::Value& records) {
        std::vector<int> out;
        for (size_t i = 0; i < records.size(); ++i) out.push_back(records[i]["id"].as_int());
        return out;
    }
};

}  // namespace

// With no service to reach, the controller must still offer games from the package, and a failed
// refresh must not stop the later ones.
TEST_F(AdControllerTest, FirstStartOfflineUsesTheBuiltInListAndRetriesOnTheNextTick) {
    InstallBuiltIn();
    auto& c = Start(service.offline());
    EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
    EXPECT_TRUE(fs::is_directory(Cache()));  // the storage root is made with both folders
    EXPECT_TRUE(fs::is_directory(New()));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] Load list: file://" + package.path + "/ad/5/list.xml"), 1u);
    EXPECT_EQ(Traced("[AD] Load more games: " + service.offline() + kAds + "1767225600000"), 1u);
    EXPECT_EQ(Traced("[AD] ERROR: more games not available"), 1u);

    rt::Value list = c.getGameListRandom();
    ASSERT_EQ(list.size(), 8u);
    rt::Value pick = c.getGameDataRandom();
    ASSERT_TRUE(pick.is_record());
    std::string screen = pick["screen"].as_text();
    // rfind from position 0 tests for a prefix: the picture's address must lie in the package
    // folder, not in storage.
    EXPECT_EQ(screen.rfind(rt::file_url(package.path + "/ad/5/"), 0), 0u) << screen;
    EXPECT_TRUE(fs::exists(rt::path_of_file_url(screen)));
    EXPECT_TRUE(CacheFiles().empty());  // nothing was copied

    Tick();  // 30 minutes later it asks again
    ASSERT_TRUE(Settle());
    // Traces add up over the test, so the second attempt brings the count to 2.
    EXPECT_EQ(Traced("[AD] Load more games: "), 2u);
    EXPECT_EQ(Traced("[AD] ERROR: more games not available"), 2u);
}

TEST_F(AdControllerTest, BuiltInWeightsDecideThePicks) {
    InstallBuiltIn();
    auto& c = Start(service.offline());
    ASSERT_TRUE(Settle());
    // Weights 37, 16, 15, 7, 7, 6, 6, 6: the first wins one value more, the last one less.
    std::map<int, int> want{{101, 38}, {102, 16}, {103, 15}, {104, 7}, {105, 7}, {106, 6}, {107, 6}, {108, 5}};
    // The walk takes weights off r until nothing is left above zero. r = 0 to 37 ends at 101,
    // which makes 38 values; r = 38 to 53 gives 102 its 16; the first seven weights add up to 94,
    // so 108 gets r = 95 to 99, five values.
    EXPECT_EQ(Picks(c, 100), want);

    rt::Value rec = c.getGameData(105);
    EXPECT_EQ(rec["gameId"].as_text(), "3047");
    EXPECT_EQ(rec["weight"].as_text(), "7");
    EXPECT_EQ(rec["small_caption"].as_text(), "Fernhollow");
    EXPECT_EQ(rec["url"].as_text(),
              "http://go.brenmoor.example/redirect/3025-5-3047-5/market://details?id=com.brenmoor.fernhollow");
    EXPECT_EQ(rec["icon"].as_text(), rt::file_url(package.path + "/ad/5/fernhollow_icon.jpg"));
    EXPECT_TRUE(rec["body"].is_text());            // an empty "body" text
    EXPECT_EQ(rec["body_caption"].as_text(), "");  // which never fills body_caption
    // An unknown id is answered with a record whose id is -1, not with an absent value.
    EXPECT_EQ(c.getGameData(999)["id"].as_int(), -1);

    // Every game once, in weighted order; the whole list each time.
    Draws(100);
    rt::Value order = c.getGameListRandom();
    std::vector<int> ids = Ids(order);
    // Sorted because the order depends on the draws; what counts is that no game is missing or
    // repeated.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
}

TEST_F(AdControllerTest, WeightsThatAreNoNumbersCountZero) {
    // "abc" and "-4" count as 0 and " 5 " as 5 despite its spaces, so the total is 10 + 5 = 15.
    InstallList({G(1, 3101, "abc"), G(2, 3102, "10"), G(3, 3103, "-4"), G(4, 3104, " 5 ")});
    auto& c = Start(service.offline());
    ASSERT_TRUE(Settle());
    // Total 15: r = 0 stops at the first candidate (0 - 0 <= 0), r = 1 .. 10 at the second.
    EXPECT_EQ(Picks(c, 15), (std::map<int, int>{{1, 1}, {2, 10}, {4, 4}}));
    // Weight-0 games are never drawn into the order; they come last as empty records.
    Draws(15);
    std::vector<int> ids = Ids(c.getGameListRandom());
    ASSERT_EQ(ids.size(), 4u);
    // Games 1 and 3 keep their places in the length of the list, but as records with id -1.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 2);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 1);
}

// A single pick needs a game with a screen and is absent without one, while the list still holds
// such games. A list of one game must work as well.
TEST_F(AdControllerTest, PickersWithoutScreensAndWithOneGame) {
    InstallList({G(1, 3101, "3", false), G(2, 3102, "4", false)});
    auto& c = Start(service.offline());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(c.getGameDataRandom().is_absent());
    EXPECT_EQ(c.getGameListRandom().size(), 2u);

    // The running controller has to go before a second Start, so that the replaced list is read
    // afresh.
    OAdController::Reset();
    InstallList({G(7, 3107, "1")});
    auto& one = Start(service.offline());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ids(one.getGameListRandom()), std::vector<int>{7});
}

// A storage cache is used only when it holds more than the list file; a list without pictures
// would have nothing to show. Different ids in the two lists, 1 in the package and 9 in storage,
// tell which folder was read.
TEST_F(AdControllerTest, ACacheHoldingOnlyTheListIsPassedOver) {
    InstallList({G(1, 3101, "5")});
    package.write("ad/5/list.xml", ListXml({G(1, 3101, "5")}));
    fs::create_directories(New());
    fs::create_directories(Cache());
    std::ofstream(Cache("list.xml")) << ListXml({G(9, 3109, "5")});
    {
        auto& c = Start(service.offline());
        EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{1});
    }
    OAdController::Reset();
    std::ofstream(Cache("i9.jpg")) << Png(4, 4);  // two entries: the storage cache is used
    auto& c = Start(service.offline());
    EXPECT_EQ(c.cacheDir, Cache());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{9});
}

// An entry for the running game must not be advertised, yet its icon is still wanted, so it is
// dropped from the list in memory while the file keeps it.
TEST_F(AdControllerTest, ThisGameLeavesTheListInMemoryOnly) {
    InstallList({G(1, 3025, "50"), G(2, 3102, "5")});
    auto& c = Start(service.offline());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] INFO: Was found advertising of this game, and it has been deleted"), 1u);
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{2});
    EXPECT_EQ(c.getGameDataRandom()["id"].as_int(), 2);
    // The icon's address was taken from the entry before it was dropped, and it points to the
    // service, not to a local file.
    EXPECT_EQ(c.getMyGameIconURL(), service.offline() + kImage + "i1");
    EXPECT_NE(ReadFile(package.path + "/ad/5/list.xml").find("<game-id>3025</game-id>"), std::string::npos);
}

// The full path of a successful refresh: request, walk over the pictures, switch to the storage
// cache, and a next request based on the new list.
TEST_F(AdControllerTest, ARefreshMovesTheCacheIntoStorage) {
    InstallList({G(1, 3101, "5"), G(2, 3102, "5")}, "1000");
    std::vector<Game> fresh{G(2, 3102, "5"), G(3, 3103, "7")};
    fresh[0].images[0].update = "0";  // present in the built-in directory: copied, not fetched
    // The reply is set for a request that carries 1000, the time of the installed list; the list
    // it delivers carries 2000.
    service.serve(fresh, "2000", "1000");
    auto& c = Start(service.base());
    int switches = 0;
    c.onCacheUpdated.add([&] { ++switches; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] More games list is loaded"), 1u);
    EXPECT_EQ(Traced("[AD] Cache updated"), 1u);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(c.cacheDir, Cache());
    // Exactly the pictures of the new list plus the list itself. Game 1 is not in it, so its
    // pictures are not brought over.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"i2.jpg", "i3.jpg", "list.xml", "s2.jpg", "s3.jpg"}));
    // The new folder holds files just during the walk; after the switch it must be empty.
    EXPECT_TRUE(rt::storage::list(New()).empty());
    EXPECT_EQ(service.count(kImage), 3u);  // s2, i3, s3
    EXPECT_EQ(service.count(kImage + "i2"), 0u);
    std::vector<int> ids = Ids(c.getGameListRandom());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    EXPECT_EQ(c.getGameData(3)["icon"].as_text(), rt::file_url(Cache("i3.jpg")));
    // The next tick asks with the new list's time.
    service.reply(kAds + "2000", ListXml(fresh, "2000"));
    Tick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(service.count(kAds + "2000"), 1u);
}

// The pictures are all cached already, so nothing is fetched, but the new list must still take
// over with its changed weight, and files it does not name must go.
TEST_F(AdControllerTest, NothingToUpdateStillSwitchesTheList) {
    std::vector<Game> old{G(1, 3101, "5"), G(2, 3102, "5")};
    fs::create_directories(Cache());
    std::ofstream(Cache("list.xml")) << ListXml(old, "1000");
    // gone.jpg belongs to neither list, and the pictures of game 1 just to the old one; all three
    // are expected to disappear.
    for (auto n : {"i1.jpg", "s1.jpg", "i2.jpg", "s2.jpg", "gone.jpg"}) std::ofstream(Cache(n)) << Png(4, 4);
    std::vector<Game> fresh{G(2, 3102, "9")};
    for (auto& i : fresh[0].images) i.update = "0";
    service.serve(fresh, "3000", "1000");
    auto& c = Start(service.base());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] INFO: nothing to update"), 1u);
    EXPECT_EQ(Traced("[AD] Cache updated"), 0u);
    EXPECT_EQ(service.count(kImage), 0u);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"i2.jpg", "list.xml", "s2.jpg"}));
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{2});
    EXPECT_EQ(c.getGameData(2)["weight"].as_text(), "9");
}

// One bad picture stops the whole refresh: the old list and folder stay in use, so players never
// see a half filled cache. The next tick must be able to recover.
TEST_F(AdControllerTest, APictureThatFailsMeansNoSwitch) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"missing", "", 404},
        {"not a picture", "<html>no</html>", 200},
        {"too many pixels", Png(2049, 1), 200},
        {"too many bytes", std::string((size_t(2) << 20) + 1, 'x'), 200},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        OAdController::Reset();
        // Traced counts from the start of the list, so messages of the case before would spoil the
        // expected counts of 1.
        traces.clear();
        InstallList({G(1, 3101, "5")}, "1000");
        std::vector<Game> fresh{G(2, 3102, "5"), G(3, 3103, "5")};
        service.serve(fresh, "2000", "1000");
        // Comes after serve(), so that it replaces the good answer for this one picture.
        service.reply(kImage + "s2", k.body, k.status);
        // The service counts across the cases, and the recovery at the end of a case fetches i3,
        // so the check below compares with this number and not with 0.
        size_t asked = service.count(kImage + "i3");
        auto& c = Start(service.base());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Traced("[AD] ERROR: image not loaded"), 1u);
        EXPECT_EQ(Traced("[AD] Cache updated") + Traced("[AD] INFO: nothing to update"), 0u);
        EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
        EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{1});
        EXPECT_EQ(service.count(kImage + "i3"), asked);  // the walk ended at the failure
        EXPECT_TRUE(fs::exists(New("i2.jpg")));          // what new/ received stays until the next walk
        EXPECT_FALSE(fs::exists(New("s2.jpg")));
        EXPECT_TRUE(CacheFiles().empty());
        // The next tick starts over and, with the picture back, switches.
        service.reply(kImage + "s2", Png(8, 8));
        Tick();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Traced("[AD] Cache updated"), 1u);
        EXPECT_EQ(c.cacheDir, Cache());
        // Emptied so that the next case starts from the package again; a filled storage cache
        // would be chosen instead.
        for (auto& f : fs::directory_iterator(Cache())) fs::remove(f.path());
    }
}

// Picture ids come from the list and become file names, so an id with path parts could reach
// outside the cache. Such ids are refused both in the package's list and in the reply, and the
// remaining pictures are handled as usual.
TEST_F(AdControllerTest, IdsThatCannotNameAFileAreRefused) {
    // In the built-in list: the picture is left out of the list in memory.
    Game builtIn = G(1, 3101, "5");
    builtIn.images.push_back({"../../../escape", "banner"});
    InstallList({builtIn}, "1000");
    std::vector<Game> fresh{G(2, 3102, "5")};
    fresh[0].images.push_back({"../../evil", "extra"});
    fresh[0].images.push_back({"a b", "extra2"});
    fresh.push_back(G(3, 3103, "5", false));  // its only picture is refused: the game is left out
    fresh[1].images[0].id = "../only";
    service.serve(fresh, "2000", "1000");
    auto& c = Start(service.base());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] ERROR: image id refused: ../../../escape"), 1u);
    // In the reply, which is saved without them.
    EXPECT_EQ(Traced("[AD] ERROR: image id refused: ../../evil"), 1u);
    EXPECT_EQ(Traced("[AD] ERROR: image id refused: a b"), 1u);
    // Refusal comes before the request: the id does not reach the service either.
    for (auto& t : service.targets()) EXPECT_EQ(t.find("evil"), std::string::npos) << t;
    EXPECT_EQ(Traced("[AD] Cache updated"), 1u);  // the rest of the walk goes on
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"i2.jpg", "list.xml", "s2.jpg"}));
    // Two steps up from ad/new or ad/cache is the storage folder itself, so this is where
    // "../../evil" would have landed.
    EXPECT_FALSE(fs::exists(storage.path + "/evil.jpg"));
    EXPECT_FALSE(c.getGameData(2).has("extra"));
    EXPECT_TRUE(c.getGameData(2).has("icon"));
    // Game 3 lost its one picture and with it its place in the list.
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{2});
    EXPECT_EQ(Traced("[AD] INFO: the cache takes"), 0u);  // refused, not over the caps
    // Only ids of letters, digits, "_" and "-" qualify.
    for (auto [id, ok] : std::vector<std::pair<std::string, bool>>{
             {"a-Z_09", true}, {"", false}, {".", false}, {"a/b", false}, {"a.jpg", false}, {"ü", false}})
        EXPECT_EQ(OAdController::ValidId(id), ok) << id;
}

TEST_F(AdControllerTest, LastUpdatedMustBeDigits) {
    // The value becomes the end of a request address, where slashes and a question mark would
    // change the path and add a query. It is replaced by 0.
    InstallList({G(1, 3101, "5")}, "12/../x?y");
    Start(service.offline());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] ERROR: last-updated is not a number"), 1u);
    EXPECT_EQ(Traced("[AD] Load more games: " + service.offline() + kAds + "0"), 1u);
}

// A broken package list leaves the controller with no games but running: the pickers answer with
// nothing, and the refresh asks with 0 and fills the gap.
TEST_F(AdControllerTest, AnUnreadableListGivesEmptyPicksAndAFirstRefresh) {
    package.write("ad/5/list.xml", "<games><game>");
    service.serve({G(2, 3102, "5")}, "2000", "0");
    auto& c = Start(service.base());
    // Stops between the arrival of the reply and the switch, the moment in which the controller
    // has no list in use. Settle would run past it.
    ASSERT_TRUE(Pump(hb, [&] { return c.moreGamesXML != nullptr; }));
    EXPECT_EQ(Traced("[AD] ERROR: list not loaded"), 1u);
    EXPECT_TRUE(c.getGameDataRandom().is_absent());
    EXPECT_EQ(c.getGameListRandom().size(), 0u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(service.count(kAds + "0"), 1u);  // the waiting refresh asks from the beginning
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{2});
}

// An error status, a body that does not parse and a proper list without games are all treated
// alike: the current list and folder stay.
TEST_F(AdControllerTest, RepliesThatCannotBeUsed) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {{"server error", "", 500}, {"not XML", "<<", 200}, {"no games", ListXml({}, "5"), 200}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        OAdController::Reset();
        traces.clear();
        InstallList({G(1, 3101, "5")}, "1000");
        service.reply(kAds + "1000", k.body, k.status);
        auto& c = Start(service.base());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Traced("[AD] ERROR: more games not available"), 1u);
        EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
        EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{1});
    }
}

// Time limits keep a silent service from blocking refreshes for good. The test holds back first a
// picture and then the list, and checks that each limit ends the refresh.
TEST_F(AdControllerTest, TimeLimitsATickDuringAWalkAndALateReply) {
    InstallList({G(1, 3101, "5")}, "1000");
    std::vector<Game> fresh{G(2, 3102, "5")};
    service.serve(fresh, "2000", "1000");
    service.hold(kImage + "i2");
    auto& c = Start(service.base());
    // Waits until the picture has been asked for, so the walk is surely under way when the next
    // tick comes.
    ASSERT_TRUE(Pump(hb, [&] { return service.count(kImage + "i2") == 1; }));
    EXPECT_TRUE(c.prRefreshing());
    c.UpdateCache();  // the timer's tick: skipped while the walk runs
    EXPECT_EQ(Traced("[AD] INFO: the previous refresh is still running"), 1u);
    // The skipped tick sent no second list request.
    EXPECT_EQ(service.count(kAds), 1u);
    // The picture's time limit ends the walk; its late reply changes nothing.
    hb.advance_clock(OAdController::kImageTimeoutMs);
    ASSERT_TRUE(Pump(hb, [&] { return !c.prRefreshing(); }));
    EXPECT_EQ(Traced("[AD] ERROR: image not loaded"), 1u);
    service.release();
    // The released reply needs some frames to arrive; without them the checks below would pass
    // before it was seen.
    hb.frames(30, 1);
    EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
    EXPECT_EQ(Traced("[AD] Cache updated"), 0u);

    // The list request has its limit too.
    service.hold(kAds + "1000");
    Tick();
    // The held request must have reached the service before the clock moves, or the limit would
    // not be running yet.
    ASSERT_TRUE(Pump(hb, [&] { return service.count(kAds) == 2; }));
    hb.advance_clock(OAdController::kListTimeoutMs);
    ASSERT_TRUE(Pump(hb, [&] { return !c.prRefreshing(); }));
    EXPECT_EQ(Traced("[AD] ERROR: more games not available"), 1u);
    service.release();
}

// The scheme decides, in any letter case. An address without a scheme is refused too, even if it
// looks like a web host.
TEST_F(AdControllerTest, LinksOpenOnlyForTheWebAndTheStore) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {{"http://example.org/a", true},  {"https://example.org/a", true},
                 {"market://details?id=x", true}, {"HTTPS://example.org/", true},
                 {"mailto:a@example.org", false}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},  {"", false},
                 {"example.org", false}};
    for (auto& k : cases) {
        links.clear();
        EXPECT_EQ(OAdController::OpenLink(k.url), k.opened) << k.url;
        // The returned value and the link actually handed over must agree, so a refused address
        // may not be opened on the side.
        EXPECT_EQ(links.size(), k.opened ? 1u : 0u) << k.url;
    }
}

// The name is searched without regard to case. iPad and iPhone win over linux when both occur, and
// a name that matches nothing, or an empty one, counts as iPad.
TEST_F(AdControllerTest, PlatformFromTheOsName) {
    // The device is shared by the whole process, so its real name is put back at the end for the
    // tests that follow.
    std::string saved = rt::Device::get().os_name;
    using P = ENGINE::AD::OAdPlatform;
    struct Case {
        const char* os;
        int id;
    } cases[] = {{"Linux 6.1.0", P::ANDROID}, {"LINUX", P::ANDROID},    {"Android (linux)", P::ANDROID},
                 {"iPad OS 17", P::IPAD},     {"iPhone OS", P::IPHONE}, {"linux on an iPad", P::IPAD},
                 {"iphone LINUX", P::IPHONE}, {"Windows 11", P::IPAD},  {"", P::IPAD}};
    for (auto& k : cases) {
        rt::Device::get().os_name = k.os;
        EXPECT_EQ(tarnwick_internal::definePlatform(), k.id) << k.os;
    }
    rt::Device::get().os_name = saved;
    // A platform id of 0 takes the engine configuration's.
    rt::Device::get().os_name = "Linux";
    InstallList({G(1, 3101, "5")});
    OAdController::init(3025, 0, "http://127.0.0.1:1");
    // The same number names the package folder ad/5/ that the other tests read.
    EXPECT_EQ(OAdController::instanse->gamePlatformId, 5);
    rt::Device::get().os_name = saved;
}

namespace {
// A folder outside storage with files that must survive whatever the cache does.
struct Outside {
    testing_support::TempStorage dir;  // only its temporary folder; storage stays where it is
    Outside(const std::string& storage) {
        // Storage must point at the test's own folder, not at this one, or the controller would
        // work directly in the files it has to leave alone.
        rt::storage::set_dir(storage);
        for (auto n : {"keep.txt", "new/keep.txt", "cache/keep.jpg"}) {
            fs::create_directories(fs::path(dir.file(n)).parent_path());
            std::ofstream(dir.file(n)) << "precious " << n;
        }
    }
    // Lists folders as well as files, with the first 40 characters of each file, so a file added,
    // removed or overwritten shows up when two listings are compared.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir.path))
            out.push_back(fs::relative(e.path(), dir.path).string() +
                          (e.is_regular_file() ? " " + ReadFile(e.path()).substr(0, 40) : ""));
        // Directory iteration has no fixed order, so the listings are sorted to be comparable.
        std::sort(out.begin(), out.end());
        return out;
    }
};
}  // namespace

// Clearing or filling a cache folder that is really a link would destroy files elsewhere.
// Whichever level is the link, the controller must do without a cache, and therefore without
// requests, and show the package's list.
TEST_F(AdControllerTest, AStorageFolderThatLeadsOutsideTurnsTheCacheOff) {
    struct Case {
        const char* link;  // the storage path made a link into the outside folder
        const char* to;
    } cases[] = {{"ad", ""}, {"ad/new", "new"}, {"ad/cache", "cache"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.link);
        OAdController::Reset();
        traces.clear();
        // Removes the link of the case before and not what it points to; remove_all does not
        // follow symbolic links.
        fs::remove_all(storage.file("ad"));
        Outside outside(storage.path);
        auto before = outside.Files();
        // Makes the real folder "ad" for the two deeper links; for "ad" itself the parent is the
        // storage folder.
        fs::create_directories(fs::path(storage.file(k.link)).parent_path());
        fs::create_directory_symlink(outside.dir.file(k.to), storage.file(k.link));
        InstallList({G(1, 3101, "5")}, "1000");
        service.serve({G(2, 3102, "5")}, "2000", "1000");
        size_t asked = service.count(kAds);
        auto& c = Start(service.base());
        ASSERT_TRUE(Settle());
        Tick();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(outside.Files(), before);
        // Still one message after a second tick: the cache stays off and is not tried again.
        EXPECT_EQ(Traced("[AD] ERROR: no cache directory in storage"), 1u);
        EXPECT_EQ(service.count(kAds), asked);  // the built-in list only
        EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
        EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{1});
    }
}

TEST_F(AdControllerTest, WithoutStorageThereIsNoCache) {
    // Joining "/ad" to an empty storage path would give a folder at the root of the file system. A
    // machine may have one already, so the check below runs only if there was none before.
    bool rootHadAd = fs::exists("/ad");
    rt::storage::set_dir("");
    InstallList({G(1, 3101, "5")}, "1000");
    service.serve({G(2, 3102, "5")}, "2000", "1000");
    auto& c = Start(service.base());
    ASSERT_TRUE(Settle());
    Tick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] ERROR: no cache directory in storage"), 1u);
    // With nowhere to put a new list, the service is not even asked.
    EXPECT_EQ(service.count(kAds), 0u);
    EXPECT_EQ(c.adDir, "");
    EXPECT_EQ(c.cacheDir, package.path + "/ad/5/");
    if (!rootHadAd) {
        EXPECT_FALSE(fs::exists("/ad"));
    }
    EXPECT_EQ(Ids(c.getGameListRandom()), std::vector<int>{1});
    EXPECT_EQ(c.getGameDataRandom()["id"].as_int(), 1);
    // The fixture's folder is set again, so storage is not left switched off for what runs
    // afterwards.
    rt::storage::set_dir(storage.path);
}

// Offers 40 games with four pictures each. The cache takes 32 games with two pictures each, which
// makes 64 requests and, with the list, 65 files.
TEST_F(AdControllerTest, TheCacheTakesTheFirstGamesAndTwoPicturesOfEach) {
    InstallList({G(1, 3101, "5")}, "1000");
    std::vector<Game> fresh;
    for (int id = 1; id <= 40; ++id) {
        Game g = G(id, 3100 + id, "1");
        g.images.push_back({"x" + std::to_string(id), "icon"});    // a second icon
        g.images.push_back({"b" + std::to_string(id), "banner"});  // a type of its own
        fresh.push_back(g);
    }
    service.serve(fresh, "2000", "1000");
    auto& c = Start(service.base());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] INFO: the cache takes"), 1u);
    EXPECT_EQ(Traced("[AD] Cache updated"), 1u);
    EXPECT_EQ(service.count(kImage), 64u);
    EXPECT_EQ(service.count(kImage + "i33"), 0u);
    // Counts by the start of the address, so this covers all the second icons, and the next line
    // all the banners.
    EXPECT_EQ(service.count(kImage + "x"), 0u);
    EXPECT_EQ(service.count(kImage + "b"), 0u);
    EXPECT_EQ(CacheFiles().size(), 65u);
    EXPECT_TRUE(fs::exists(Cache("i32.jpg")));
    EXPECT_TRUE(fs::exists(Cache("s32.jpg")));
    std::vector<int> ids = Ids(c.getGameListRandom());
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 32u);
    EXPECT_EQ(ids.back(), 32);
    // Of two pictures of the same type the first one stands.
    EXPECT_EQ(c.getGameData(5)["icon"].as_text(), rt::file_url(Cache("i5.jpg")));
    EXPECT_FALSE(c.getGameData(5).has("banner"));
    // The saved list is cut as well, so a later start from this folder does not name games whose
    // pictures were not fetched.
    EXPECT_EQ(ReadFile(Cache("list.xml")).find("<id>33</id>"), std::string::npos);
}

TEST_F(AdControllerTest, TheCacheStopsAtItsSizeInAll) {
    // Pictures of about 2 MB (noise does not compress): 32 MiB holds some 17 of them.
    rt::BitmapData noise(700, 700, true, 0);
    // A fixed seed gives the same picture, and so the same file size, on each run.
    uint32_t x = 12345;
    for (int py = 0; py < 700; ++py)
        for (int px = 0; px < 700; ++px) noise.set_pixel32(px, py, (x = x * 1103515245u + 12345u) | 0xFF000000u);
    std::string path = storage.file("noise.png");
    noise.write_png(path);
    std::string big = ReadFile(path);
    fs::remove(path);
    // Each picture must pass the limit for a single one, so that the total alone decides here.
    ASSERT_LE(big.size(), OAdController::kMaxImageBytes);
    size_t fit = OAdController::kMaxCacheBytes / big.size();
    // Twelve games with two pictures each make 24; if that many fitted, the limit would not be
    // reached.
    ASSERT_LT(fit, 24u);

    // A picture already cached counts too, and stays.
    std::vector<Game> old{G(1, 3101, "5")};
    fs::create_directories(Cache());
    std::ofstream(Cache("list.xml")) << ListXml(old, "1000");
    std::ofstream(Cache("i1.jpg")) << big;
    std::ofstream(Cache("s1.jpg")) << big;
    std::vector<Game> fresh;
    for (int id = 1; id <= 12; ++id) fresh.push_back(G(id, 3100 + id, "1"));
    for (auto& i : fresh[0].images) i.update = "0";
    // Games are kept whole: if 17 pictures fit, that is 8 games, and the ninth is left out.
    size_t games = fit / 2;
    fresh[games].images[0].id = "i1";  // the first game left out shares a picture with a kept one
    service.serve(fresh, "2000", "1000");
    for (auto& g : fresh)
        for (auto& i : g.images) service.reply(kImage + i.id, big);
    auto& c = Start(service.base());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Traced("[AD] INFO: the cache takes"), 1u);
    EXPECT_EQ(Traced("[AD] Cache updated"), 1u);
    // The picture that breaks the limit is fetched before its size can count, hence the 1 on top;
    // if 17 fit, 16 are requested.
    EXPECT_EQ(service.count(kImage), fit + 1 - 2);  // the two cached ones were not fetched
    EXPECT_EQ(Ids(c.getGameListRandom()).size(), games);
    EXPECT_EQ(CacheFiles().size(), 2 * games + 1);
    // Leaving out the game that shares i1 must not delete the picture, since the first game still
    // uses it.
    EXPECT_EQ(ReadFile(Cache("i1.jpg")), big);
    size_t total = 0;
    for (auto& f : fs::directory_iterator(Cache())) total += fs::file_size(f.path());
    // The limit covers the pictures; the list file comes on top.
    EXPECT_LE(total, OAdController::kMaxCacheBytes + ReadFile(Cache("list.xml")).size());
    EXPECT_TRUE(rt::storage::list(New()).empty());
}

// Texts and pictures are stored in a game's record under their type, so a list could otherwise
// overwrite its id, link or weight. The test adds such types and expects the record's own values
// to stand.
TEST_F(AdControllerTest, ATypeNeverReplacesARecordsOwnKeys) {
    std::string list = ListXml({G(1, 3101, "5")}, "1000");
    // Inserts before the first place where the marker occurs, as it replaces zero characters.
    auto put = [&](const std::string& at, const std::string& what) { list.replace(list.find(at), 0, what); };
    put("</texts>",
        "<text type=\"icon\">http://elsewhere.example/x.png</text><text type=\"URL\">javascript:x</text>"
        "<text type=\"id\">77</text><text type=\"weight\">1000</text><text type=\"screen\">s</text>"
        "<text type=\"gameId\">1</text><text type=\"Tagline\">More to find</text>");
    put("</images>", "<image update=\"1\" type=\"url\">u1</image><image update=\"1\" type=\"id\">d1</image>");
    package.write("ad/5/list.xml", list);
    package.write("ad/5/i1.jpg", Png(8, 8));
    package.write("ad/5/s1.jpg", Png(8, 8));
    auto& c = Start(service.offline());
    ASSERT_TRUE(Settle());
    rt::Value rec = c.getGameData(1);
    EXPECT_EQ(rec["id"].as_int(), 1);
    EXPECT_EQ(rec["icon"].as_text(), rt::file_url(package.path + "/ad/5/i1.jpg"));
    EXPECT_EQ(rec["screen"].as_text(), rt::file_url(package.path + "/ad/5/s1.jpg"));
    // Types are taken in lower case, as "Tagline" shows below, so the text "URL" aims at this very
    // key and must not replace it.
    EXPECT_EQ(rec["url"].as_text(), "https://example.org/g3101");
    EXPECT_EQ(rec["weight"].as_text(), "5");
    EXPECT_EQ(rec["gameId"].as_text(), "3101");
    EXPECT_EQ(rec["tagline"].as_text(), "More to find");  // a further type keeps its key
    EXPECT_EQ(rec["small_caption"].as_text(), "Game 1");
}
