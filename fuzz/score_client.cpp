// The score server's replies through the online client: players online, the global top
// list, a rating line and a play record, each answered from the input by a loopback server.
// The state ends online or in error; the top list is absent or a list of rows of texts; a line
// queued is the reply as it came.
#include <fuzzer/FuzzedDataProvider.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "ENGINE/MULTIPLEER/OMultiplayerConst.h"
#include "ENGINE/MULTIPLEER/OMultiplayerGlobal.h"
#include "fuzz/FuzzCheck.h"
#include "runtime/Http.h"
#include "runtime/headless/HeadlessBackend.h"

namespace {
// Answers each request, one per connection, with the body set for the request's name.
class Server {
public:
    Server() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QV_FUZZ_CHECK(fd_ >= 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QV_FUZZ_CHECK(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
        socklen_t len = sizeof a;
        QV_FUZZ_CHECK(::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0);
        port_ = ntohs(a.sin_port);
        QV_FUZZ_CHECK(::listen(fd_, 16) == 0);
        thread_ = std::thread([this] { Run(); });
        thread_.detach();  // lives as long as the process
    }
    int port() const { return port_; }
    void Set(std::string count, std::string tops, std::string rating, std::string record) {
        std::lock_guard<std::mutex> lock(mutex_);
        count_ = std::move(count);
        tops_ = std::move(tops);
        rating_ = std::move(rating);
        record_ = std::move(record);
    }

private:
    void Run() {
        for (;;) {
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string head;
            char buf[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            std::string body;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                std::string line = head.substr(0, head.find('\r'));
                body = line.find("get-count-players") != std::string::npos    ? count_
                       : line.find("get-tops") != std::string::npos           ? tops_
                       : line.find("get-random-reiting") != std::string::npos ? rating_
                                                                              : record_;
            }
            std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body;
            for (size_t done = 0; done < reply.size();) {
                ssize_t n = ::send(c, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    int fd_ = -1, port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string count_, tops_, rating_, record_;
};

struct Setup {
    rt::HeadlessBackend hb;
    Server server;
};

void Settle(rt::HeadlessBackend& hb) {
    for (int i = 0; i < 20000 && rt::http::in_flight() > 0; ++i) hb.frame(1);
    QV_FUZZ_CHECK(rt::http::in_flight() == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    FuzzedDataProvider in(data, size);
    std::string count = in.ConsumeRandomLengthString(64);
    std::string rating = in.ConsumeRandomLengthString(128);
    std::string record = in.ConsumeRandomLengthString(512);
    std::string tops = in.ConsumeRemainingBytesAsString();
    s.server.Set(count, tops, rating, record);

    OMultiplayerGlobal mp("http://127.0.0.1:" + std::to_string(s.server.port()), 3025, "", 0, true);
    mp.Init("Fuzz", "Fuzz1700000000000");  // asks for the count, then the top list
    Settle(s.hb);
    int state = mp.State();
    QV_FUZZ_CHECK(state == OMultiplayerConst::stInZone || state == OMultiplayerConst::stConnectionError);
    rt::Value top = mp.GetGlobalTop();
    QV_FUZZ_CHECK(top.is_absent() || top.is_list());
    for (size_t i = 0; i < top.size(); ++i)
        for (const char* key : {"iName", "iScore", "iMe"}) QV_FUZZ_CHECK(top[i][key].is_text());

    mp.Turn(rt::Value::list({"rdr"}));
    mp.Turn(rt::Value::list({"rdl", 3, 1}));
    Settle(s.hb);
    for (int i = 0; i < 2; ++i) {
        auto line = mp.prOpponentTurn();
        if (!line) break;
        QV_FUZZ_CHECK(*line == rating || *line == record);
        mp.ClearOpponentTurn();
    }
    return 0;
}
