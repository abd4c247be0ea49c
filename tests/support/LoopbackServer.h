#pragma once
// Loopback servers for the network tests: an HTTP (or HTTPS) server that records every
// request and answers through a handler of the test, and a raw TCP server that misbehaves
// on purpose (resets, truncates, stalls). Both run on threads of their own and stop in
// their destructors.
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Http.h"
#include "runtime/Runtime.h"
#include "runtime/headless/HeadlessBackend.h"

namespace testing_support {

// The certificate and key the build makes for "localhost" and 127.0.0.1.
inline std::string tls_dir() { return QV_TEST_TLS_DIR; }

struct RecordedRequest {
    std::string method;
    std::string target;  // the path and query as sent, still percent-encoded
    std::string body;
    std::string content_type;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(bool tls = false) {
        if (tls)
            server_ = std::make_unique<httplib::SSLServer>((tls_dir() + "/cert.pem").c_str(),
                                                           (tls_dir() + "/key.pem").c_str());
        else
            server_ = std::make_unique<httplib::Server>();
        scheme_ = tls ? "https" : "http";
        // One request per connection, so stopping never waits for an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back({req.method, req.target, req.body, req.get_header_value("Content-Type")});
                h = handler_;
            }
            if (h)
                h(req, res);
            else
                res.set_content("", "text/plain");
        };
        server_->Get(".*", record);
        server_->Post(".*", record);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base(const std::string& host = "127.0.0.1") const {
        return scheme_ + "://" + host + ":" + std::to_string(port_);
    }
    void handle(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(h);
    }
    // Answers every request with this body and status.
    void answer(const std::string& body, int status = 200) {
        handle([body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/plain");
        });
    }
    std::vector<RecordedRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (auto& r : requests()) out.push_back(r.target);
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.clear();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    Handler handler_;
};

// A TCP socket bound to a free port of 127.0.0.1 (not yet listening).
inline int bind_loopback(int* port, int flags = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM | flags, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// A TCP server on 127.0.0.1 that reads one request per connection and then misbehaves.
class FaultServer {
public:
    enum class Mode {
        Refuse,    // the port is bound but never listened on: connections are refused
        Reset,     // the connection is reset after the request
        Truncate,  // a reply that announces 1000 bytes and closes after 5
        Stall,     // the request is read and never answered
        Drop,      // the first request is answered and its connection kept alive; every later
                   // request is read and its connection closed without an answer
    };

    explicit FaultServer(Mode mode) : mode_(mode) {
        fd_ = bind_loopback(&port_);
        if (mode_ == Mode::Refuse) return;
        ::listen(fd_, 8);
        thread_ = std::thread([this] { run(); });
    }
    ~FaultServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : held_) ::close(c);
        for (int c : kept_) ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }
    // Requests read whole, on any connection.
    int requests() const { return requests_; }

private:
    void run() {
        while (!stop_) {
            std::vector<pollfd> ps{{fd_, POLLIN, 0}};
            for (int k : kept_) ps.push_back({k, POLLIN, 0});
            if (::poll(ps.data(), ps.size(), 20) <= 0) continue;
            for (size_t i = 1; i < ps.size(); ++i) {
                if (!ps[i].revents) continue;
                // A further request on the kept-alive connection, or its close.
                if (read_request(ps[i].fd)) ++requests_;
                ::close(ps[i].fd);
                kept_.erase(std::find(kept_.begin(), kept_.end(), ps[i].fd));
            }
            if (!(ps[0].revents & POLLIN)) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            bool whole = read_request(c);
            if (whole) ++requests_;
            if (mode_ == Mode::Drop) {
                if (whole && requests_ == 1) {
                    std::string r = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
                    (void)!::write(c, r.data(), r.size());
                    kept_.push_back(c);
                } else {
                    ::close(c);
                }
            } else if (mode_ == Mode::Reset) {
                linger l{1, 0};
                ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(c);
            } else if (mode_ == Mode::Truncate) {
                std::string r = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n17abc";
                (void)!::write(c, r.data(), r.size());
                ::close(c);
            } else {
                held_.push_back(c);
            }
        }
    }
    // Reads one request, its header block and the body its Content-Length announces;
    // answers whether it arrived whole.
    static bool read_request(int c) {
        std::string got;
        char buf[4096];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto more = [&] {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) return std::chrono::steady_clock::now() < until;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) return false;
            got.append(buf, static_cast<size_t>(n));
            return true;
        };
        while (got.find("\r\n\r\n") == std::string::npos)
            if (!more()) return false;
        size_t head = got.find("\r\n\r\n") + 4;
        std::string lower = got.substr(0, head);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        size_t at = lower.find("\r\ncontent-length:");
        size_t length = at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        while (got.size() < head + length)
            if (!more()) return false;
        return true;
    }

    Mode mode_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::vector<int> kept_;
};

// Runs frames of the headless back-end (1 ms each on the virtual clock, about as long in
// real time) until the predicate holds or 10 real seconds have passed. Answers whether it
// held; the longest frame in real milliseconds goes to *longest_frame_ms when given.
inline bool pump_until(rt::HeadlessBackend& hb, const std::function<bool()>& done, double* longest_frame_ms = nullptr) {
    using clock = std::chrono::steady_clock;
    auto until = clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (clock::now() > until) return false;
        auto start = clock::now();
        hb.frame(1);
        double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        if (longest_frame_ms && ms > *longest_frame_ms) *longest_frame_ms = ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Pumps until no request is in flight.
inline bool pump_idle(rt::HeadlessBackend& hb) {
    return pump_until(hb, [] { return rt::http::in_flight() == 0; });
}

}  // namespace testing_support
