/*
 * Drives rt::http against servers on the local machine, with the frames of a headless back-end
 * carrying each request forward. A test sends a request, pumps frames until the callback has
 * stored the outcome, then compares the Response with what the server was set to do.
 * LoopbackServer answers properly and records what reached it, while FaultServer breaks the
 * exchange in one chosen way. The tests at the end check the encoding of path segments directly,
 * with no server or frames.
 */
#include <gtest/gtest.h>

#include <optional>

#include "runtime/Http.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/LoopbackServer.h"

using rt::http::Error;
using rt::http::Request;
using rt::http::Response;
using testing_support::FaultServer;
using testing_support::LoopbackServer;
using testing_support::pump_until;

namespace {

class HttpTest : public testing_support::FreshState {
protected:
    // Sends one request and pumps until its outcome arrives.
    Response fetch(Request r) {
        // Empty until the callback runs, which tells "no outcome yet" apart from a default
        // Response.
        std::optional<Response> got;
        rt::http::send(std::move(r), [&](const Response& res) { got = res; });
        EXPECT_TRUE(pump_until(hb, [&] { return got.has_value(); }));
        // EXPECT_TRUE does not stop the test, so if the pump gives up, the caller gets a default
        // Response instead of reading an empty optional.
        return got.value_or(Response{});
    }
    static Request get(const std::string& url) {
        Request r;
        r.url = url;
        return r;
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own back-end and
    // clock.
    rt::HeadlessBackend hb;
};

TEST_F(HttpTest, GetAndPostCarryHeadersAndBodyAndGiveTheReply) {
    LoopbackServer server;
    // Echoes method, header and body, so the reply itself proves what arrived. Status 201 checks
    // that ok() accepts more than 200.
    server.handle([](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_content(req.method + " " + req.get_header_value("X-Test") + " " + req.body, "text/plain");
    });

    Request g = get(server.base() + "/a/b%20c?x=1");
    g.headers = {{"X-Test", "one"}};
    Response rg = fetch(g);
    EXPECT_TRUE(rg.ok());
    EXPECT_EQ(rg.status, 201);
    // The GET has no body, hence the trailing space.
    EXPECT_EQ(rg.body, "GET one ");

    Request p = get(server.base() + "/post");
    p.method = "POST";
    p.headers = {{"Content-Type", "application/json"}, {"X-Test", "two"}};
    p.body = std::string(5000, 'x');  // larger than curl's threshold for "Expect: 100-continue"
    Response rp = fetch(p);
    EXPECT_TRUE(rp.ok());
    EXPECT_EQ(rp.body, "POST two " + p.body);

    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The target arrives as written: %20 is neither decoded nor encoded again, and the query stays
    // attached.
    EXPECT_EQ(reqs[0].target, "/a/b%20c?x=1");
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].content_type, "application/json");
    EXPECT_EQ(reqs[1].body, p.body);
}

TEST_F(HttpTest, OutcomesArriveInALaterFrameNeverInsideTheCall) {
    LoopbackServer server;
    server.answer("hi");
    int calls = 0;
    rt::http::send(get(server.base() + "/"), [&](const Response&) { ++calls; });
    rt::http::send(get("ftp://127.0.0.1/"), [&](const Response&) { ++calls; });  // fails at once
    Request bad = get(server.base() + "/");
    bad.method = "DELETE";
    rt::http::send(bad, [&](const Response&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // The two requests that cannot succeed count as in flight too, since their failures also wait
    // for a frame.
    EXPECT_EQ(rt::http::in_flight(), 3u);
    ASSERT_TRUE(testing_support::pump_idle(hb));
    EXPECT_EQ(calls, 3);
    hb.frames(5);
    EXPECT_EQ(calls, 3);  // one outcome each
}

TEST_F(HttpTest, EveryFaultOfTheServerIsAFailedLoad) {
    LoopbackServer server;
    server.handle([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/500") {
            res.status = 500;
            res.set_content("oops", "text/plain");
        } else if (req.path == "/404") {
            res.status = 404;
        } else if (req.path == "/huge") {
            // One byte over the cap: 1048577 against 1048576.
            res.set_content(std::string((1 << 20) + 1, 'x'), "text/plain");
        } else if (req.path == "/huge-chunked") {
            // A chunked reply announces no length, so its size shows only as data arrives. Blocks
            // of 65536 bytes continue until the offset exceeds 2097152, which takes 33 blocks,
            // well past the cap.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > (2u << 20)) {
                    sink.done();
                    return true;
                }
                std::string block(64 * 1024, 'y');
                return sink.write(block.data(), block.size());
            });
        } else if (req.path == "/limit") {
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        }
    });
    FaultServer refused(FaultServer::Mode::Refuse), reset(FaultServer::Mode::Reset),
        truncated(FaultServer::Mode::Truncate);

    // The status is 0 where no status line was received, and 200 where the reply began well and
    // failed later, as with a body that is too large or cut short.
    struct Case {
        std::string url;
        Error error;
        int status;
    } cases[] = {
        {server.base() + "/500", Error::Status, 500},        {server.base() + "/404", Error::Status, 404},
        {server.base() + "/huge", Error::TooLarge, 200},     {server.base() + "/huge-chunked", Error::TooLarge, 200},
        {server.base() + "/limit", Error::None, 200},  // exactly the cap is allowed
        {refused.base() + "/", Error::Connect, 0},           {reset.base() + "/", Error::Transfer, 0},
        {truncated.base() + "/", Error::Truncated, 200},     {"file:///etc/passwd", Error::BadRequest, 0},
        {"http://no-such-host.invalid/", Error::Connect, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        Response r = fetch(get(c.url));
        EXPECT_EQ(r.error, c.error) << r.message;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok(), c.error == Error::None);
        if (c.error != Error::None) {
            EXPECT_FALSE(r.message.empty());
            // The message must not reveal the server's address.
            EXPECT_EQ(r.message.find("127.0.0.1"), std::string::npos);
        }
        // Holds for failures too: an oversized reply must not hand over more than the cap.
        EXPECT_LE(r.body.size(), size_t(1) << 20);
    }
    Response r500 = fetch(get(server.base() + "/500"));
    EXPECT_EQ(r500.body, "oops");  // an error status keeps its body
}

TEST_F(HttpTest, AConnectionDroppedWithoutAReplyIsOneFailedLoadNeverASecondSending) {
    // The server answers a first request and keeps its connection; the next request is read
    // and the connection closed unanswered. Reusing that connection must not lead to the
    // request being sent again on a fresh one.
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        FaultServer drop(FaultServer::Mode::Drop);
        Response first = fetch(get(drop.base() + "/count"));
        ASSERT_TRUE(first.ok()) << first.message;
        EXPECT_EQ(first.body, "ok");

        Request r = get(drop.base() + "/send-result");
        r.method = method;
        if (r.method == "POST") {
            r.headers = {{"Content-Type", "application/json"}};
            r.body = R"({"record":"abc"})";
        }
        Response second = fetch(r);
        EXPECT_FALSE(second.ok());
        EXPECT_EQ(second.error, Error::Transfer) << second.message;
        // Further frames give a wrongly repeated request time to reach the server before the count
        // is read.
        hb.frames(30);
        // The answered request and the dropped one; a resend would make it 3.
        EXPECT_EQ(drop.requests(), 2);
    }
}

TEST_F(HttpTest, AStalledRequestTimesOutOnTheRuntimeClock) {
    FaultServer stall(FaultServer::Mode::Stall);
    std::optional<Response> got;
    Request r = get(stall.base() + "/");
    r.timeout_ms = 15000;
    rt::http::send(r, [&](const Response& res) { got = res; });
    // Waits for the connection first, so the timeout falls while awaiting a reply, not while
    // connecting.
    ASSERT_TRUE(pump_until(hb, [&] { return stall.connections() == 1; }));
    hb.frames(20);
    // Moves the runtime clock without real waiting: 14000 ms stays under the 15000 limit, and the
    // further 1000 reaches it.
    hb.advance_clock(14000);
    hb.frames(3);
    EXPECT_FALSE(got.has_value());
    hb.advance_clock(1000);
    hb.frame(1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->error, Error::Timeout);
    EXPECT_EQ(rt::http::in_flight(), 0u);
}

TEST_F(HttpTest, CancelledRequestsNeverAnswerAndCallbacksMayStartMore) {
    LoopbackServer server;
    server.answer("x");
    int cancelled = 0;
    auto id = rt::http::send(get(server.base() + "/cancel"), [&](const Response&) { ++cancelled; });
    rt::http::cancel(id);
    rt::http::cancel(id);  // twice is harmless

    std::vector<std::string> chain;
    // Each reply starts the next request from inside its own callback. n is captured by value
    // because the step call that held it has returned by then; step and chain outlive the pumping,
    // so references do.
    std::function<void(int)> step = [&](int n) {
        rt::http::send(get(server.base() + "/" + std::to_string(n)), [&, n](const Response& res) {
            chain.push_back(res.body + std::to_string(n));
            if (n < 3) step(n + 1);
        });
    };
    step(1);
    ASSERT_TRUE(pump_until(hb, [&] { return chain.size() == 3; }));
    EXPECT_EQ(chain, (std::vector<std::string>{"x1", "x2", "x3"}));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(rt::http::in_flight(), 0u);
}

TEST_F(HttpTest, HttpsVerifiesThePeer) {
    LoopbackServer server(/*tls=*/true);
    server.answer("secure");
    Request trusted = get(server.base("localhost") + "/");
    trusted.ca_file = testing_support::tls_dir() + "/cert.pem";
    Response ok = fetch(trusted);
    EXPECT_TRUE(ok.ok()) << ok.message;
    EXPECT_EQ(ok.body, "secure");

    // The same server and host without ca_file, so the certificate accepted above must now be
    // refused.
    Response untrusted = fetch(get(server.base("localhost") + "/"));
    EXPECT_EQ(untrusted.error, Error::Tls) << untrusted.message;
    EXPECT_EQ(server.requests().size(), 1u);  // nothing was sent to an unverified peer
}

}  // namespace

namespace {

TEST(HttpPathSegment, OnlyWhatAPathSegmentMayHoldStaysAsItIs) {
    EXPECT_EQ(rt::http::encode_path_segment("a b"), "a%20b");
    EXPECT_EQ(rt::http::encode_path_segment("Az09-._~@:!$&'()*+,;="), "Az09-._~@:!$&'()*+,;=");
    // The percent sign is encoded too, so encoding a segment twice changes it: "%20" would become
    // "%2520".
    EXPECT_EQ(rt::http::encode_path_segment("a/b?c#d%e"), "a%2Fb%3Fc%23d%25e");
    // Works byte by byte: the two UTF-8 bytes of é give two escapes.
    EXPECT_EQ(rt::http::encode_path_segment("\xC3\xA9\n"), "%C3%A9%0A");
    // The explicit length keeps the zero byte, where a plain literal would end at it.
    EXPECT_EQ(rt::http::encode_path_segment(std::string("a\0b", 3)), "a%00b");
}

}  // namespace
