/*
 * Runs OMultiplayerGlobal against real HTTP servers on loopback and checks what it sends, which
 * replies it accepts and the state it ends in. A test sets a canned reply, calls Init or Turn,
 * pumps frames until the traffic is over, then reads the client's getters and the targets the
 * server recorded. Init asks for the players count and, when that succeeds, for the top list; Turn
 * codes send the other requests, and opponent data lands in a queue. The fixture also gathers all
 * traces to check that the signing key is not in them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "ENGINE/MULTIPLEER/OMultiplayerConst.h"
#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/LoopbackServer.h"

using testing_support::FaultServer;
using testing_support::LoopbackServer;
using testing_support::pump_idle;
using testing_support::pump_until;
using C = OMultiplayerConst;

namespace {

// The fixture's destructor and the wire test search for this text, so it must not occur in any
// name, address or reply used here.
const std::string kSecret = "abcdefghijklmnopqr";
// The closing slash matters: cutting off this many characters leaves a path that begins with the
// request name.
const std::string kBase = "/game-server/global/";

// A score server on loopback: each request, by its first path segment, gets the reply set
// for it (or a status of its own).
class ScoreServer {
public:
    ScoreServer() {
        // httplib calls the handler on its own threads while the test thread changes replies,
        // hence the lock around replies_.
        server.handle([this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.path.substr(kBase.size());
            // "get-tops/3025/0/1" becomes "get-tops". A name without a slash, such as
            // "send-result", stays whole, because find gives npos.
            name = name.substr(0, name.find('/'));
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = replies_.find(name);
            if (it == replies_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.second;
            res.set_content(it->second.first, "text/plain");
        });
        // Defaults with which each request succeeds; a test overrides just the ones it is about.
        reply("get-count-players", "17");
        reply("get-tops", "<r><global-tops><player name=\"Ann\" me=\"1\">900</player></global-tops></r>");
        reply("get-random-reiting", "2,Bob,300");
        reply("get-game-record", "Ann,4TAAFAAAB");
        reply("send-score", "OK");
        reply("send-result", "OK");
    }
    void reply(const std::string& request, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces body and status together, and both last until the next call for the same name.
        // A case that sets a failing status therefore has to be followed by a new reply before
        // success can return.
        replies_[request] = {body, status};
    }
    std::string base() const { return server.base(); }
    // The targets of the requests named so, in order.
    std::vector<std::string> of(const std::string& request) const {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start of the target. A caller may pass more
        // than the name, as in "get-tops/3025/0/1/Cy3", to narrow the match.
        for (auto& t : server.targets())
            if (t.rfind(kBase + request, 0) == 0) out.push_back(t);
        return out;
    }

    LoopbackServer server;

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<std::string, int>> replies_;
};

class OMultiplayerGlobalTest : public ::testing::Test {
protected:
    OMultiplayerGlobalTest() {
        rt::set_trace_sink([this](const std::string& line) { traces.push_back(line); });
    }
    // The sink holds this, so it is detached first. The gathered lines are then searched for the
    // key, which makes this check part of each test in the fixture; lines a test removed with
    // traces.clear() are not covered. Cancelling last keeps a request of one test from reaching
    // into the next.
    ~OMultiplayerGlobalTest() override {
        rt::set_trace_sink(nullptr);
        for (auto& line : traces) EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        rt::http::cancel_all();
    }
    // The game id 3025, the 0 and the false passed here are the values seen in the expected
    // targets. With an empty who the client keeps the identity given to Init; a callable makes it
    // compare that identity with the current player.
    std::unique_ptr<OMultiplayerGlobal> Client(const std::string& base, OMultiplayerGlobal::CurrentPlayer who = {},
                                               const std::string& secret = kSecret) {
        return std::make_unique<OMultiplayerGlobal>(base, 3025, secret, 0, false, std::move(who));
    }
    // The ASSERT leaves only this helper when it fails. The test is marked as failed but goes on
    // with its next line.
    void Settle() { ASSERT_TRUE(pump_idle(hb)); }

    rt::HeadlessBackend hb;
    ScoreServer server;
    std::vector<std::string> traces;
};

// Five calls make seven requests: Init sends the count and then the top list, and "wrr" sends the
// score and then asks for the top list again. Settling after each call keeps the order on the
// server fixed. The name "someone else" in the arguments must be ignored in favour of the one
// given to Init.
TEST_F(OMultiplayerGlobalTest, TheSixRequestsOnTheWire) {
    auto mp = Client(server.base());
    mp->Init("a b", "a b1700000000000");
    Settle();
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    mp->Turn(rt::Value::list({"rdl", 5, 1, "someone else"}));
    Settle();
    mp->Turn(rt::Value::list({"wrl", 5, 1, "someone else", "4TAAFAAAB"}));
    Settle();
    mp->Turn(rt::Value::list({"wrr", "someone else", 1234}));
    Settle();

    // The signed text is "abcdefghijklmnopqr" "a b1700000000000" "a b" "1234" "1", blanks kept.
    EXPECT_THAT(
        server.server.targets(),
        ::testing::ElementsAre(kBase + "get-count-players/3025/0/1/false",
                               kBase + "get-tops/3025/0/1/a%20b1700000000000/5/0/false",
                               kBase + "get-random-reiting/3025/0/1/a%20b1700000000000/false",
                               kBase + "get-game-record/3025/0/1/5/1/a%20b/false", kBase + "send-result",
                               kBase + "send-score/3025/0/1/a%20b1700000000000/a%20b/1234/-1818154620/From_KIV/false",
                               kBase + "get-tops/3025/0/1/a%20b1700000000000/5/0/false"));
    auto reqs = server.server.requests();
    ASSERT_EQ(reqs.size(), 7u);
    EXPECT_EQ(reqs[4].method, "POST");
    EXPECT_EQ(reqs[4].content_type, "application/json");
    // Both sides are parsed, so key order and blanks in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(reqs[4].body), nlohmann::json::parse(R"({"gameId": 3025, "platformId": 0,
        "gameTypeId": 1, "gameLevel": 5, "playerSeed": 1, "playerName": "a b", "record": "4TAAFAAAB",
        "test": false})"));
    // Request 4 is the only POST. The key may shape the signature but must never appear in a
    // target itself.
    for (size_t i = 0; i < reqs.size(); ++i) {
        EXPECT_EQ(reqs[i].method, i == 4 ? "POST" : "GET");
        EXPECT_EQ(reqs[i].target.find("someone"), std::string::npos);
        EXPECT_EQ(reqs[i].target.find(kSecret), std::string::npos);
    }
    // The queue gives its oldest entry, so this is the "rdr" reply, although the "rdl" reply came
    // in later.
    EXPECT_EQ(mp->prOpponentTurn(), "2,Bob,300");
}

// The expected values fit an FNV-1 hash over UTF-16 units that multiplies in double. For "a" the
// product is about 3.63e16, where doubles are 8 apart, so the low 32 bits 0x050C5D1F become
// 0x050C5D20; xor with 0x61 gives 0x050C5D41, which is 84696385. The empty text gives the FNV
// start value 2166136261 read as a signed 32-bit number. An exact integer product would change the
// signatures.
TEST_F(OMultiplayerGlobalTest, ScoreSignature) {
    struct {
        std::string text;
        int signature;
    } cases[] = {
        {"", -2128831035},
        {"a", 84696385},  // integer FNV-1 would give 84696446
        {"abc", 889521223},
        {kSecret + "a b1700000000000" + "a b" + "0" + "1", -664771903},  // a score of 0
        {"\xC3\xA9", 84696521},                                          // one UTF-16 unit
        {"x\xF0\x9F\x98\x80y", 209253545},                               // a surrogate pair
    };
    for (auto& c : cases) EXPECT_EQ(OMultiplayerGlobal::Signature(c.text), c.signature) << c.text;

    // The same signature once more through a real request: a score of 0 is sent as "0" and not
    // taken for a missing one.
    auto mp = Client(server.base());
    mp->Init("a b", "a b1700000000000");
    mp->Turn(rt::Value::list({"wrr", "a b", 0}));
    Settle();
    EXPECT_THAT(
        server.of("send-score"),
        ::testing::ElementsAre(kBase + "send-score/3025/0/1/a%20b1700000000000/a%20b/0/-664771903/From_KIV/false"));
}

// The service path is added only if the given address does not contain it already, wherever it
// stands, so an address with more text behind it is kept unchanged. Each new client must also
// start without a count, list or queued reply.
TEST_F(OMultiplayerGlobalTest, BaseAddress) {
    struct {
        std::string given, used;
    } cases[] = {
        {"http://h:8080", "http://h:8080/game-server/global"},
        {"http://h:8080/game-server/global", "http://h:8080/game-server/global"},
        {"http://h/x/game-server/global/y", "http://h/x/game-server/global/y"},
        {"", "/game-server/global"},
    };
    for (auto& c : cases) {
        OMultiplayerGlobal mp(c.given, 3025, kSecret);
        EXPECT_EQ(mp.iServerUrl, c.used);
        EXPECT_EQ(mp.State(), C::stNone);
        EXPECT_EQ(mp.prUsersCount(), 0);
        EXPECT_TRUE(mp.GetGlobalTop().is_absent());
        EXPECT_FALSE(mp.prOpponentTurn().has_value());
        EXPECT_TRUE(mp.iTest);  // the constructor's default; the game passes false
    }
}

// Two kinds of bad reply are kept apart. "ERROR" or a failing status is a connection error: the
// old count stays and no top list is asked for. Any other text is a valid reply, read as a leading
// integer with blanks before it and text after it allowed, and gives 0 if there is no such 32-bit
// integer.
TEST_F(OMultiplayerGlobalTest, PlayersCountReplies) {
    struct {
        std::string reply;
        int status;
        int count, state;
        size_t tops;  // top-list requests that follow
    } cases[] = {
        {"17", 200, 17, C::stInZone, 1},
        {"ERROR", 200, 5, C::stConnectionError, 0},
        {"abc", 200, 0, C::stInZone, 1},
        {" \n 42 players", 200, 42, C::stInZone, 1},
        {"2147483647", 200, 2147483647, C::stInZone, 1},
        {"-2147483648", 200, -2147483647 - 1, C::stInZone, 1},
        // Beyond 32 bits a count is garbage: no integer, 0.
        {"2147483648", 200, 0, C::stInZone, 1},
        {"99999999999", 200, 0, C::stInZone, 1},
        {"-2147483649", 200, 0, C::stInZone, 1},
        {std::string(1000000, '9'), 200, 0, C::stInZone, 1},
        {"17", 500, 5, C::stConnectionError, 0},  // a failed load
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reply + " " + std::to_string(c.status));
        server.server.clear();
        auto mp = Client(server.base());
        // A first round sets the count to 5, so that a kept count can be told from one that was
        // read as 0.
        server.reply("get-count-players", "5");
        mp->Init("Ann", "Ann1");
        Settle();
        ASSERT_EQ(mp->prUsersCount(), 5);
        server.server.clear();
        server.reply("get-count-players", c.reply, c.status);
        mp->State(C::stNone);
        mp->Init("Ann", "Ann1");
        // Checked before any pumping: Init switches the state at once, and the reply changes it
        // later.
        EXPECT_EQ(mp->State(), C::stConnection);
        Settle();
        EXPECT_EQ(mp->prUsersCount(), c.count);
        EXPECT_EQ(mp->State(), c.state);
        EXPECT_EQ(server.of("get-tops").size(), c.tops);
    }
}

TEST_F(OMultiplayerGlobalTest, TopList) {
    auto mp = Client(server.base());
    // All cases share one client, so a list from an earlier case would still be there if a reply
    // failed to replace it.
    auto tops_after = [&](const std::string& reply, int status = 200) {
        server.reply("get-tops", reply, status);
        mp->Init("Ann", "Ann1");
        Settle();
        return mp->GetGlobalTop();
    };

    rt::Value list = tops_after(
        "<any><other/><global-tops><player name=\"Ann\" me=\"1\">900</player><player>12</player>"
        "<x:player name=\"ns\">1</x:player><more><player name=\"deep\">1</player></more>"
        "<player name=\"Bo&lt;b&gt; with a long name\" me=\"0\">7</player></global-tops>"
        "<global-tops><player name=\"second\">1</player></global-tops></any>");
    // Out of this reply only the direct player children of the first global-tops element count.
    // The prefixed x:player, the nested one and the second block are left out.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["iName"].as_text(), "Ann");
    EXPECT_EQ(list[0]["iScore"].as_text(), "900");
    EXPECT_EQ(list[0]["iMe"].as_text(), "1");
    EXPECT_EQ(list[1]["iName"].as_text(), "");  // absent attributes give empty texts
    EXPECT_EQ(list[1]["iMe"].as_text(), "");
    EXPECT_EQ(list[1]["iScore"].as_text(), "12");
    // The angle brackets go first, giving "Bob with a long name", and then the text is cut to 11
    // characters. Cutting first would give "Bob with " instead.
    EXPECT_EQ(list[2]["iName"].as_text(), "Bob with a ");  // through the name rule
    EXPECT_EQ(mp->State(), C::stInZone);

    EXPECT_EQ(tops_after("<r><global-tops/></r>").size(), 0u);
    EXPECT_TRUE(tops_after("<r><global-tops/></r>").is_list());  // empty, not none
    // A reply that arrives but holds no readable list replaces the old list with none.
    EXPECT_TRUE(tops_after("<r><tops/></r>").is_absent());
    EXPECT_TRUE(tops_after("ERROR").is_absent());
    EXPECT_TRUE(tops_after("").is_absent());
    EXPECT_TRUE(tops_after("<r><global-tops><player").is_absent());

    // A score that does not fit 32 bits makes the reply no top list.
    auto one = [&](const std::string& score) {
        // The first row is always valid, so an absent result shows that one bad score rejects the
        // whole list and not just its row.
        return tops_after("<r><global-tops><player name=\"Ann\">900</player><player name=\"Bo\">" + score +
                          "</player></global-tops></r>");
    };
    // The two ends of the accepted range, from the signed minimum to the unsigned maximum of 32
    // bits, plus an empty and a fractional text. The score is kept as text, unchanged.
    for (std::string score : {"4294967295", "-2147483648", "", "12.5"}) {
        SCOPED_TRACE(score);
        rt::Value kept = one(score);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[1]["iScore"].as_text(), score);
    }
    // One step beyond each end is refused, and so is "000000000012", although its value is just
    // 12.
    for (std::string score : std::vector<std::string>{"4294967296", "-2147483649", "000000000012", "1e300", "lots",
                                                      std::string(1000000, '7')}) {
        SCOPED_TRACE(score.substr(0, 20));
        EXPECT_TRUE(one(score).is_absent());
        EXPECT_EQ(mp->State(), C::stInZone);  // silently: a reply, only no list
    }

    // Entities declared by the reply are not expanded.
    rt::Value entity = tops_after(
        "<!DOCTYPE r [<!ENTITY e \"boom\">]><r><global-tops><player name=\"&e;\">1</player></global-tops></r>");
    // The loop also passes when the reply yields no rows; what counts is that no name holds the
    // declared text.
    for (size_t i = 0; i < entity.size(); ++i) EXPECT_EQ(entity[i]["iName"].as_text().find("boom"), std::string::npos);

    // A failed top-list load in state 7 gives state 2 and keeps the list.
    tops_after("<r><global-tops><player name=\"Kept\">1</player></global-tops></r>");
    // The body is empty as in an earlier case, but there the status was 200 and the list was
    // dropped. Here the load itself fails, so the list is kept.
    list = tops_after("", 503);
    EXPECT_EQ(mp->State(), C::stConnectionError);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["iName"].as_text(), "Kept");
}

// "ERROR" and failed loads add nothing to the queue. Every other reply is queued as it came, even
// an unusable or empty one, because judging its content is left to the reader of the queue.
TEST_F(OMultiplayerGlobalTest, ReplyQueue) {
    auto mp = Client(server.base());
    mp->Init("Ann", "Ann1");
    Settle();
    server.reply("get-random-reiting", "ERROR");
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    EXPECT_FALSE(mp->prOpponentTurn().has_value());
    server.reply("get-random-reiting", "2,Bob,300", 500);
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    EXPECT_FALSE(mp->prOpponentTurn().has_value());

    server.reply("get-random-reiting", "not, a rating");
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    server.reply("get-game-record", "none,none");
    mp->Turn(rt::Value::list({"rdl", 0, 0}));
    Settle();
    server.reply("get-game-record", "");
    mp->Turn(rt::Value::list({"rdl", 0, 0}));
    Settle();
    EXPECT_EQ(mp->iTurn.Size(), 3u);
    EXPECT_EQ(mp->prOpponentTurn(), "not, a rating");  // left in the queue
    mp->ClearOpponentTurn();
    EXPECT_EQ(mp->prOpponentTurn(), "none,none");
    mp->ClearOpponentTurn();
    EXPECT_EQ(mp->prOpponentTurn(), "");
    mp->ClearOpponentTurn();  // an empty reply stays until the queue is emptied
    EXPECT_EQ(mp->prOpponentTurn(), "");
    mp->ClearOpponentTurn(true);
    EXPECT_FALSE(mp->prOpponentTurn().has_value());

    // Unknown or absent codes send nothing; Init empties the queue.
    server.server.clear();
    mp->Turn();
    mp->Turn(rt::Value::list({"xyz"}));
    mp->Turn(rt::Value::list({7}));
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    // Of the four calls only the last has a known code, so one request is expected.
    EXPECT_EQ(server.server.targets().size(), 1u);
    mp->Init("Ann", "Ann1");
    // Read without settling: Init empties the queue right away and does not wait for a reply.
    EXPECT_FALSE(mp->prOpponentTurn().has_value());
}

TEST_F(OMultiplayerGlobalTest, StateZeroForgetsOnlyTheNameAndInitsBothTakeEffect) {
    auto mp = Client(server.base());
    mp->Init("Ann", "Ann1");
    Settle();
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    mp->State(C::stNone);
    EXPECT_FALSE(mp->iName.has_value());
    EXPECT_EQ(mp->iUniqueCode, "Ann1");
    EXPECT_EQ(mp->prUsersCount(), 17);
    EXPECT_EQ(mp->iTurn.Size(), 1u);
    EXPECT_EQ(mp->GetGlobalTop().size(), 1u);
    mp->State(C::stLogin);  // stored only
    EXPECT_EQ(mp->State(), C::stLogin);

    server.server.clear();
    mp->Init("Ann", "Ann1");
    mp->Init("Ann", "Ann1");
    Settle();
    // The second Init neither cancels nor absorbs the first. Each gets its own count reply, and
    // each of those asks for a top list.
    EXPECT_EQ(server.of("get-count-players").size(), 2u);
    EXPECT_EQ(server.of("get-tops").size(), 2u);
    EXPECT_TRUE(mp->isConnected());
    // After disconnect and Free the client still reports stInZone and no errors.
    mp->disconnect();
    mp->Free();
    EXPECT_EQ(mp->State(), C::stInZone);
    EXPECT_EQ(mp->prErrorsCount(), 0);
    EXPECT_FALSE(mp->prError().has_value());
}

TEST_F(OMultiplayerGlobalTest, EveryFaultOfTheServerLeavesStateTwoAndTheGameRunning) {
    LoopbackServer faulty;
    faulty.handle([](const httplib::Request& req, httplib::Response& res) {
        // The base ends in "/500" and the client adds its service path, so the request path
        // contains "/500/". Requests under "/huge" take the other branch.
        if (req.path.find("/500/") != std::string::npos) {
            res.status = 500;
        } else {
            // 1048586 digits. A reply of 1000000 digits is still accepted in the players count
            // test and gives 0, while this one must count as a failed load.
            res.set_content(std::string((1 << 20) + 10, '7'), "text/plain");
        }
    });
    FaultServer refused(FaultServer::Mode::Refuse), reset(FaultServer::Mode::Reset),
        truncated(FaultServer::Mode::Truncate), stalled(FaultServer::Mode::Stall);
    struct {
        const char* what;
        std::string base;
    } cases[] = {
        {"refused", refused.base()},     {"reset", reset.base()},         {"stalled", stalled.base()},
        {"500", faulty.base() + "/500"}, {"truncated", truncated.base()}, {"huge", faulty.base() + "/huge"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mp = Client(c.base);
        int ticks = 0;
        rt::Timer timer(10);
        timer.on_timer = [&] { ++ticks; };
        timer.start();
        mp->Init("Ann", "Ann1");
        double longest = 0;
        if (std::string(c.what) == "stalled") {
            // Waits until the server has the connection, so that the time moved below passes while
            // the request is really pending.
            ASSERT_TRUE(pump_until(
                hb, [&] { return stalled.connections() > 0; }, &longest));
            hb.frames(10, 100);
            EXPECT_EQ(mp->State(), C::stConnection);  // still waiting
            // The frames before this line used up one second. Moving the clock by the full limit
            // ends the request without waiting in real time.
            hb.advance_clock(OMultiplayerGlobal::kRequestLimitMs);
        }
        ASSERT_TRUE(pump_until(
            hb, [&] { return mp->State() != C::stConnection; }, &longest));
        EXPECT_EQ(mp->State(), C::stConnectionError);
        EXPECT_EQ(mp->prUsersCount(), 0);
        EXPECT_LT(longest, 1000.0);  // no frame waited for the server
        hb.frames(3, 20);
        EXPECT_GT(ticks, 0);  // timers still run
        EXPECT_EQ(rt::http::in_flight(), 0u);
    }
}

TEST_F(OMultiplayerGlobalTest, NoRequestGoesOutUnderAnotherPlayersIdentity) {
    // The client's callable refers to this variable, so it must outlive mp. Assigning to it is how
    // the test switches players.
    OMultiplayerGlobal::Player now{"Ann", "Ann1"};
    auto mp = Client(server.base(), [&] { return now; });
    mp->Init("Ann", "Ann1");
    Settle();
    mp->Turn(rt::Value::list({"rdr"}));
    Settle();
    ASSERT_EQ(mp->iTurn.Size(), 1u);

    // The player changes without the callers starting the client again.
    now = {"Bob", "Bob2"};
    server.server.clear();
    // Turn notices the new player, runs Init again and only then sends. The score is therefore
    // signed for Bob, although the argument still says "Ann".
    mp->Turn(rt::Value::list({"wrr", "Ann", 100}));
    EXPECT_EQ(mp->iUniqueCode, "Bob2");
    EXPECT_EQ(mp->iName, "Bob");
    EXPECT_EQ(mp->iTurn.Size(), 0u);  // initialised again
    Settle();
    EXPECT_EQ(server.of("get-count-players").size(), 1u);
    EXPECT_THAT(server.of("send-score"),
                ::testing::ElementsAre(kBase + "send-score/3025/0/1/Bob2/Bob/100/" +
                                       std::to_string(OMultiplayerGlobal::Signature(kSecret + "Bob2Bob1001")) +
                                       "/From_KIV/false"));

    // A change while the players count is under way: the top list that follows it goes
    // under the new identity.
    now = {"Ann", "Ann1"};
    mp->Init("Ann", "Ann1");
    Settle();
    server.server.clear();
    mp->Init("Ann", "Ann1");
    // The count request is already on its way, but its target carries no identity. The player must
    // be looked up again when the reply leads to the top list request.
    now = {"Cy", "Cy3"};
    Settle();
    for (auto& t : server.server.targets()) {
        EXPECT_EQ(t.find("Ann"), std::string::npos) << t;
        EXPECT_EQ(t.find("/Bob2/"), std::string::npos) << t;
    }
    EXPECT_EQ(mp->iUniqueCode, "Cy3");
    EXPECT_FALSE(server.of("get-tops/3025/0/1/Cy3").empty());

    // Without a current player nothing that carries an identity is sent.
    now = {"", ""};
    server.server.clear();
    traces.clear();
    for (const char* code : {"rdr", "rdl", "wrl", "wrr"}) mp->Turn(rt::Value::list({code, 1, 2, "x", "AAAB"}));
    Settle();
    EXPECT_TRUE(server.server.targets().empty());
    // One trace for each refused call. The client keeps its last identity instead of taking over
    // the empty one.
    EXPECT_EQ(traces.size(), 4u);
    EXPECT_EQ(mp->iUniqueCode, "Cy3");
}

TEST_F(OMultiplayerGlobalTest, AnEmptySecureCodeSendsNoScore) {
    auto mp = Client(server.base(), {}, "");
    mp->Init("Ann", "Ann1");
    Settle();
    // Leaves out what Init may have traced, so that the count below is that of the refused score.
    traces.clear();
    mp->Turn(rt::Value::list({"wrr", "Ann", 100}));
    Settle();
    EXPECT_TRUE(server.of("send-score").empty());
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_THAT(traces[0], ::testing::HasSubstr("send-score not sent"));
    EXPECT_THAT(traces[0], ::testing::HasSubstr("secure code"));
    mp->Turn(rt::Value::list({"rdr"}));  // the other requests still go
    Settle();
    EXPECT_EQ(server.of("get-random-reiting").size(), 1u);
}

TEST_F(OMultiplayerGlobalTest, RepliesAfterTheClientIsGoneAreDropped) {
    server.reply("get-count-players", "3");
    auto mp = Client(server.base());
    mp->Init("Ann", "Ann1");
    mp->Turn(rt::Value::list({"rdr"}));
    // Two requests are open because Turn does not wait for the players count that Init asked for.
    EXPECT_EQ(rt::http::in_flight(), 2u);
    mp.reset();
    EXPECT_EQ(rt::http::in_flight(), 0u);
    // Gives a late reply twenty frames to arrive; it would call into a destroyed client if the
    // destructor had not cancelled its requests.
    hb.frames(20);
}

// Letters, digits, blanks and the signs . _ - @ stay, anything else is dropped, and what remains
// is cut to 11 characters. Characters are counted, not bytes: eleven Cyrillic letters take 22
// bytes and still fit. The multiplication sign is dropped even though its code lies among the
// accented Latin letters.
TEST(OPlayerName, TheOneRuleForNamesFromAServer) {
    struct {
        std::string given, kept;
    } cases[] = {
        {"Ann", "Ann"},
        {"a.b_c-d@e f", "a.b_c-d@e f"},
        {"Twelve chars", "Twelve char"},
        {"<b>Bob</b>", "bBobb"},
        {"a,b;c/d%20", "abcd20"},
        {std::string("nu\0l", 4), "nul"},
        {"", ""},
        // accented Latin and Cyrillic letters are kept, other signs dropped
        {"\xC3\x89lo\xC3\xAFse", "\xC3\x89lo\xC3\xAFse"},                          // Éloïse
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},  // Иван
        {"\xD2\x90\xD0\xB0\xD0\xB1\xD1\x96\xD1\x97\xD1\x94",
         "\xD2\x90\xD0\xB0\xD0\xB1\xD1\x96\xD1\x97\xD1\x94"},  // Ґабіїє
        {"2\xC3\x97"
         "3\xE2\x80\x94\xE2\x98\x85",
         "23"},  // ×, dash and star
        {"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A\xD0\x9B",
         "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A"},  // twelve
                                                                                                       // letters:
                                                                                                       // eleven kept
    };
    for (auto& c : cases) EXPECT_EQ(OPlayerName::FromServer(c.given), c.kept) << c.given;
}

}  // namespace
