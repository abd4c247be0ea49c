/*
 * Plays scripted sessions between OMultiplayer and a small room server over real loopback TCP. The
 * client's socket is wrapped so that its fixed port leads to the test's server; everything else
 * passes through to the real transport. Messages are lines of fields enclosed by "%", and each
 * reply the test sends moves the client to its next state. Both ends share one thread, so the
 * server has to be stepped between frames for anything to arrive.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ENGINE/CORE/OSystem.h"
#include "ENGINE/MULTIPLEER/ROOM/OMultiplayer.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/LoopbackServer.h"

using testing_support::pump_until;

namespace {

// An in-process room server on a loopback port, stepped by the test between frames.
class FakeRoomServer {
public:
    // The listening socket doesn't block, so step can look for a client in every frame without
    // stopping the test's only thread.
    FakeRoomServer() {
        listen_ = testing_support::bind_loopback(&port_, SOCK_NONBLOCK);
        ::listen(listen_, 4);
    }
    ~FakeRoomServer() {
        drop();
        ::close(listen_);
    }
    int port() const { return port_; }

    // Accepts a waiting client and reads what it sent.
    void step() {
        // Serves one client at a time: the next is accepted only after drop has reset client_ to
        // -1. With nobody waiting, accept4 also gives -1 and the next step tries again.
        if (client_ < 0) client_ = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK);
        if (client_ < 0) return;
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(client_, buf, sizeof buf, 0)) > 0) in_.append(buf, static_cast<size_t>(n));
        size_t end;
        // TCP may split or join lines. From "a\nb" this takes "a" and leaves "b" in in_ until its
        // line break arrives.
        while ((end = in_.find('\n')) != std::string::npos) {
            lines_.push_back(in_.substr(0, end));
            in_.erase(0, end + 1);
        }
    }
    bool connected() const { return client_ >= 0; }
    // Needs an accepted client. MSG_NOSIGNAL turns a write to a closed connection into a failed
    // assertion instead of a signal that ends the process.
    void send(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(::send(client_, l.data(), l.size(), MSG_NOSIGNAL), static_cast<ssize_t>(l.size()));
    }
    // Closing the socket is how a test makes the client lose its connection. Calling it again, as
    // the destructor may, does nothing.
    void drop() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }
    // The lines received since the last call.
    std::vector<std::string> take() {
        auto out = std::move(lines_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        lines_.clear();
        return out;
    }

private:
    int listen_ = -1, client_ = -1, port_ = 0;
    std::string in_;
    std::vector<std::string> lines_;
};

// The TCP transport, with the client's fixed port sent to the fake server's instead.
class RedirectedSocket : public rt::RoomSocket {
public:
    // The forwarding lambdas look up the outer callbacks when an event comes, so the owner may set
    // them after construction. They hold this, so the object must stay at its address, and asked
    // must outlive it.
    RedirectedSocket(int port, std::vector<std::string>* asked) : port_(port), asked_(asked) {
        inner_ = rt::make_tcp_room_socket();
        inner_->onConnection = [this](bool ok, const std::string& e) {
            if (onConnection) onConnection(ok, e);
        };
        inner_->onConnectionLost = [this] {
            if (onConnectionLost) onConnectionLost();
        };
        inner_->onExtensionResponse = [this](const std::string& t, const std::vector<std::string>& d) {
            if (onExtensionResponse) onExtensionResponse(t, d);
        };
    }
    bool connect(const std::string& host, int port) override {
        // Records the address that the client asked for, before the port is swapped, so tests can
        // check the original port.
        asked_->push_back(host + ":" + std::to_string(port));
        return inner_->connect(host, port_);
    }
    void login(const std::string& z, const std::string& n, const std::string& p) override { inner_->login(z, n, p); }
    void sendXtMessage(const std::string& x, const std::string& c, const std::vector<std::string>& p,
                       const std::string& f) override {
        // The room id is set on the wrapper, while inner_ writes it into the line from its own
        // field, so it is copied before each message.
        inner_->activeRoomId = activeRoomId;
        inner_->sendXtMessage(x, c, p, f);
    }
    void disconnect() override { inner_->disconnect(); }
    bool isConnected() const override { return inner_->isConnected(); }

private:
    int port_;
    std::vector<std::string>* asked_;
    std::unique_ptr<rt::RoomSocket> inner_;
};

class OMultiplayerTest : public ::testing::Test {
protected:
    // Uses server and asked, which are declared before mp and so exist by now; on destruction mp
    // goes first, while both are still there.
    OMultiplayerTest() : mp(false, std::make_unique<RedirectedSocket>(server.port(), &asked)) {}

    // Runs frames (and the client's frame work) until the state is reached.
    void Reach(int state) {
        // The server is stepped before the client's frame work, then the state is checked. A
        // timeout ends only Reach, and the test goes on with the failure recorded.
        ASSERT_TRUE(pump_until(hb,
                               [&] {
                                   server.step();
                                   mp.OnEnterFrame();
                                   return mp.State() == state;
                               }))
            << "state " << mp.State() << " instead of " << state;
    }
    // Runs frames until the server has received n more lines, and gives them.
    std::vector<std::string> Received(size_t n) {
        std::vector<std::string> got;
        EXPECT_TRUE(pump_until(hb, [&] {
            server.step();
            for (auto& l : server.take()) got.push_back(l);
            return got.size() >= n;
        }));
        return got;
    }

    rt::HeadlessBackend hb;
    FakeRoomServer server;
    std::vector<std::string> asked;
    OMultiplayer mp;
};

// Walks through every step from connection to game, checking the line sent at each. The field
// after the command is the active room: -1 before any room, 7 in the main room, 12 in the game
// room.
TEST_F(OMultiplayerTest, AScriptedSessionFromConnectionToAGame) {
    mp.Init("127.0.0.1", "Quorvane2", "q2", "Ann", "pw");
    EXPECT_EQ(mp.State(), OMultiplayer::stConnection);
    EXPECT_THAT(asked, ::testing::ElementsAre("127.0.0.1:9339"));
    Reach(OMultiplayer::stLogin);
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%login%Quorvane2%Ann%pw%"));

    server.send("%xt%logOK%-1%42%Ann%1%");
    Reach(OMultiplayer::stJoinMainRoom);
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%xt%q2%jmr%-1%"));

    server.send("%xt%jmr%-1%true%7%");
    Reach(OMultiplayer::stInZone);
    EXPECT_EQ(mp.prActiveRoomID(), 7);
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%xt%q2%zuc%7%"));
    server.send("%xt%zuc%7%25%");
    ASSERT_TRUE(pump_until(hb, [&] { return mp.prUsersCount() == 25; }));

    // The users count is asked again after 180 s in the zone.
    hb.advance_clock(OMultiplayer::kUsersCountRefreshMs + 1);
    hb.frame(1);
    // Received doesn't run the client's frame work, so the refresh has to be triggered by hand
    // once the clock is past the limit.
    mp.OnEnterFrame();
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%xt%q2%zuc%7%"));

    mp.prGRoomParams(rt::Value::list({1, "x"}));
    mp.State(OMultiplayer::stJoinGameRoom);
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%xt%q2%jgr%7%1%x%"));
    // A room number of -1 in the reply means that the join failed. The client can ask again
    // straight from the error state.
    server.send("%xt%jgr%7%-1%");
    Reach(OMultiplayer::stGameRoomError);
    EXPECT_EQ(mp.prActiveRoomID(), -1);
    mp.State(OMultiplayer::stJoinGameRoom);
    // Takes the repeated jgr line off the server, so that the next call sees the jgm line alone.
    Received(1);
    server.send("%xt%jgr%-1%12%");
    Reach(OMultiplayer::stInGameRoom);
    EXPECT_EQ(mp.prActiveRoomID(), 12);

    mp.prGameParams(rt::Value::list({"a"}));
    mp.State(OMultiplayer::stJoinGame);
    EXPECT_THAT(Received(1), ::testing::ElementsAre("%xt%q2%jgm%12%a%"));
    // Placeholder shown until the jgm reply names the opponent.
    EXPECT_EQ(mp.prOpponentName(), "...");
    server.send("%xt%jgm%12%12%2%99%Bob123%");
    Reach(OMultiplayer::stInGame);
    EXPECT_EQ(mp.prPlayerID(), 2);
    EXPECT_EQ(mp.iOpponentID, 99);
    // The short name drops the trailing digits of "Bob123"; the full name keeps them.
    EXPECT_EQ(mp.prOpponentName(), "Bob");
    EXPECT_EQ(mp.prFullOpponentName(), "Bob123");

    // Moves, chat lines and commands both ways; "%" and line breaks survive the line format.
    mp.Turn(rt::Value::list({3, 4}));
    // A turn without a list is sent as "0". Both turns end with the opponent's id 99, which chat
    // lines and commands don't carry.
    mp.Turn();
    mp.ChatMessage(rt::Value::list({"50% off\nnow"}));
    mp.cmdSend("x");
    EXPECT_THAT(Received(4), ::testing::ElementsAre("%xt%q2%m%12%3,4%99%", "%xt%q2%m%12%0%99%",
                                                    "%xt%q2%c%12%50\\p off\\nnow%", "%xt%q2%x%12%"));
    server.send("%xt%m%12%5,6%");
    server.send("%xt%c%12%hello \\p%");
    server.send("%xt%cmd%12%pause%");
    server.send("not a message");
    // Lines arrive in the order sent, so once the command is there, the turn and the chat line
    // before it have been handled too.
    ASSERT_TRUE(pump_until(hb, [&] { return mp.prCmd().has_value(); }));
    EXPECT_EQ(mp.prOpponentTurn(), "5,6");
    EXPECT_EQ(mp.prChatMessage(), "hello %");
    // Reading a chat message removes it, unlike a command, which stays until ClearCmd.
    EXPECT_FALSE(mp.prChatMessage().has_value());
    EXPECT_EQ(mp.prCmd(), "pause");
    mp.ClearCmd();
    EXPECT_FALSE(mp.prCmd().has_value());
}

// A lost connection resets state, users count and room. Until a new connection exists, states
// above 2 are refused and turns, commands and chat lines send nothing.
TEST_F(OMultiplayerTest, ALostConnectionGivesStateZeroAndLaterStatesWaitForAConnection) {
    mp.Init("127.0.0.1", "Quorvane2", "q2", "Ann");
    Reach(OMultiplayer::stLogin);
    server.send("%xt%logOK%-1%42%Ann%0%");
    Reach(OMultiplayer::stJoinMainRoom);
    server.send("%xt%jmr%-1%true%7%");
    Reach(OMultiplayer::stInZone);
    server.send("%xt%zuc%7%25%");
    ASSERT_TRUE(pump_until(hb, [&] { return mp.prUsersCount() == 25; }));

    server.drop();
    // Discards the lines of the first session, which this test never read, so the check for
    // silence below sees only what follows the loss.
    server.take();
    Reach(OMultiplayer::stNone);
    EXPECT_FALSE(mp.isConnected());
    EXPECT_EQ(mp.prUsersCount(), 0);
    EXPECT_EQ(mp.prActiveRoomID(), -1);

    for (int s : {OMultiplayer::stLogin, OMultiplayer::stJoinMainRoom, OMultiplayer::stInZone, OMultiplayer::stJoinGame,
                  OMultiplayer::stInGame}) {
        mp.State(s);
        EXPECT_EQ(mp.State(), OMultiplayer::stNone) << s;
    }
    mp.State(OMultiplayer::stConnectionError);  // 2 and below are taken
    EXPECT_EQ(mp.State(), OMultiplayer::stConnectionError);
    mp.Turn(rt::Value::list({1}));
    mp.cmdSend("x");
    mp.ChatMessage();
    hb.frames(5);
    server.step();
    EXPECT_TRUE(server.take().empty());

    // A new session after the loss.
    mp.State(OMultiplayer::stNone);
    mp.Init("127.0.0.1", "Quorvane2", "q2", "Ann");
    Reach(OMultiplayer::stLogin);
    server.send("%xt%logKO%-1%bad name%");
    Reach(OMultiplayer::stLoginError);
    EXPECT_EQ(mp.prError(), "bad name");
    EXPECT_EQ(mp.prErrorsCount(), 1);
}

// Covers a connect that fails within Init itself and one that fails frames later through the
// callback; both end in stConnectionError.
TEST_F(OMultiplayerTest, ConnectionFailures) {
    // At once: no host to connect to.
    mp.Init("", "Quorvane2", "q2", "Ann");
    EXPECT_EQ(mp.State(), OMultiplayer::stConnectionError);
    EXPECT_EQ(OSystem::iUserText2, "connect error");
    mp.Init("127.0.0.1", "Quorvane2", "q2", "Ann");  // only in state 0
    // The one entry is from the empty host. The second Init came in state 2 and never reached the
    // socket.
    EXPECT_EQ(asked.size(), 1u);

    // Later: the server refuses the connection.
    testing_support::FaultServer closed(testing_support::FaultServer::Mode::Refuse);
    std::vector<std::string> asked2;
    OMultiplayer refused(false, std::make_unique<RedirectedSocket>(closed.port(), &asked2));
    refused.Init("127.0.0.1", "Quorvane2", "q2", "Ann");
    ASSERT_TRUE(pump_until(hb, [&] { return refused.State() != OMultiplayer::stConnection; }));
    EXPECT_EQ(refused.State(), OMultiplayer::stConnectionError);
    EXPECT_EQ(refused.prErrorsCount(), 1);
    EXPECT_TRUE(refused.prError().has_value());
}

// Encoding and decoding must give back the same fields, empty ones included. A field that is
// literally a backslash and "p" is in the list because it looks like the escape for "%": its
// backslash has to be escaped too, or it would come back as "%".
TEST(RoomLine, EncodesAndDecodesFields) {
    std::vector<std::string> fields = {"xt", "", "a%b", "back\\slash", "two\nlines\r", "\\p"};
    std::string line = rt::encode_room_line(fields);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(rt::decode_room_line(line), fields);
    EXPECT_TRUE(rt::decode_room_line("").empty());
    // Without a closing "%" a line is no message, and it gives no fields rather than a partial
    // list.
    EXPECT_TRUE(rt::decode_room_line("%open").empty());
    EXPECT_EQ(rt::decode_room_line("%a\\%"), (std::vector<std::string>{"a\\"}));  // a lone escape at the end
}

}  // namespace
