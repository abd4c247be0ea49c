/*
 * Answers HTTP requests from inside the process, so client code can be run without a real server.
 * The constructor binds, listens and only then starts the serving thread, so base() is usable at
 * once. Set() swaps the answer function, which that thread shares under the mutex. Connections are
 * served one after another.
 */
#pragma once
// A loopback HTTP server for the fuzz targets: one request per connection, each answered
// 200 with the body that the answer function gives for its request line. It runs on a
// thread of its own for the life of the process.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz/FuzzCheck.h"

class LoopbackReply {
public:
    using Answer = std::function<std::string(const std::string& aRequestLine)>;

    LoopbackReply() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QV_FUZZ_CHECK(fd_ >= 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0, left by the zeroed address, lets the kernel pick a free port; getsockname reads
        // it back.
        QV_FUZZ_CHECK(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
        socklen_t len = sizeof a;
        QV_FUZZ_CHECK(::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0);
        port_ = ntohs(a.sin_port);
        QV_FUZZ_CHECK(::listen(fd_, 16) == 0);
        // The detached thread keeps using this object, which must therefore live as long as the
        // process.
        std::thread([this] { Run(); }).detach();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Set(Answer aAnswer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(aAnswer);
    }

private:
    void Run() {
        for (;;) {
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string head;
            char buf[4096];
            // The head may arrive in several pieces, so reading goes on until its blank line.
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            std::string body;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The lock is held while the answer runs, so an answer must not call Set().
                if (answer_) body = answer_(head.substr(0, head.find('\r')));
            }
            std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body;
            // send may take only part of the reply; MSG_NOSIGNAL turns a closed peer into an error
            // instead of SIGPIPE.
            for (size_t done = 0; done < reply.size();) {
                ssize_t n = ::send(c, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    int fd_ = -1, port_ = 0;
    std::mutex mutex_;
    Answer answer_;
};
