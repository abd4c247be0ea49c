/*
 * Implements the line protocol over a non-blocking TCP socket that the runtime's frame drives.
 * connect() only starts the attempt; poll() later finds out how it ended, then sends what waits in
 * out_ and reads into in_. Complete lines are cut from in_, decoded and handed to
 * onExtensionResponse. Closed, Connecting and Connected are the states all of this turns on, and
 * since handlers may disconnect, the phase is checked again after they run. close_fd() is the one
 * way back to Closed and drops both buffers.
 */
#include "runtime/RoomSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace rt {

// Escaping leaves "%" only as a separator and removes raw line ends, so a message stays on one
// line: {"xt", "a%b"} becomes %xt%a\pb%.
std::string encode_room_line(const std::vector<std::string>& fields) {
    std::string out = "%";
    for (auto& f : fields) {
        for (char c : f) {
            switch (c) {
                case '\\': out += "\\\\"; break;
                case '%': out += "\\p"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += c;
            }
        }
        out += '%';
    }
    return out;
}

// Each "%" after the first closes a field, so "%a%%b%" gives "a", "" and "b". A line that does not
// both start and end with "%" gives an empty list.
std::vector<std::string> decode_room_line(const std::string& line) {
    std::vector<std::string> out;
    if (line.size() < 2 || line.front() != '%' || line.back() != '%') return out;
    std::string field;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '%') {
            out.push_back(field);
            field.clear();
        } else if (c == '\\' && i + 1 < line.size() - 1) {
            char e = line[++i];
            // Any other escaped character stands for itself, which is also how a doubled backslash
            // becomes a single one.
            field += e == 'p' ? '%' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            field += c;
        }
    }
    return out;
}

namespace {

constexpr size_t kMaxLine = 64 * 1024;

class TcpRoomSocket;

// The sockets alive, polled by one pump of the runtime's frame.
std::set<TcpRoomSocket*>& live() {
    static std::set<TcpRoomSocket*> sockets;
    return sockets;
}

class TcpRoomSocket : public RoomSocket {
public:
    explicit TcpRoomSocket(bool debug) : debug_(debug) {
        // One pump serves every socket and is registered once per process, by the first socket
        // created.
        static bool pumped = false;
        if (!pumped) {
            pumped = true;
            Runtime::get().add_pump([] {
                // The loop runs over a copy because handlers may create or destroy sockets
                // meanwhile; the lookup in live() skips those destroyed since the copy was made.
                auto sockets = live();
                for (auto* s : sockets)
                    if (live().count(s)) s->poll();
            });
        }
        live().insert(this);
    }
    ~TcpRoomSocket() override {
        live().erase(this);
        close_fd();
    }

    bool connect(const std::string& host, int port) override {
        close_fd();
        if (port <= 0 || port > 65535 || host.empty()) return false;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
        // Only the first address the resolver returned is tried.
        fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
        int r = fd_ < 0 ? -1 : ::connect(fd_, found->ai_addr, found->ai_addrlen);
        // EINPROGRESS is the normal answer of a non-blocking connect. errno is read here, before
        // the cleanup calls below can change it.
        bool started = fd_ >= 0 && (r == 0 || errno == EINPROGRESS);
        ::freeaddrinfo(found);
        if (!started) {
            close_fd();
            return false;
        }
        // Even a connection that succeeded at once passes through Connecting, so onConnection is
        // called from poll() and not from inside connect().
        phase_ = Phase::Connecting;
        if (debug_) trace("[RoomSocket] connecting to " + host + ":" + std::to_string(port));
        return true;
    }

    void login(const std::string& zone, const std::string& name, const std::string& password) override {
        queue({"login", zone, name, password});
    }

    void sendXtMessage(const std::string& xtName, const std::string& cmd, const std::vector<std::string>& params,
                       const std::string& format) override {
        if (format != "str") {
            trace("[RoomSocket] message format " + format + " is not supported; " + cmd + " not sent");
            return;
        }
        // The room is taken from activeRoomId at the moment of the call, and is -1 until the
        // client sets it.
        std::vector<std::string> fields = {"xt", xtName, cmd, std::to_string(activeRoomId)};
        fields.insert(fields.end(), params.begin(), params.end());
        if (debug_) trace("[RoomSocket] -> " + cmd);
        queue(fields);
    }

    void disconnect() override { close_fd(); }
    bool isConnected() const override { return phase_ == Phase::Connected; }

    void poll() {
        if (phase_ == Phase::Connecting) {
            pollfd p{fd_, POLLOUT, 0};
            // A zero timeout makes this a mere look. The socket turns writable when the attempt
            // ends either way, and SO_ERROR tells success from failure.
            if (::poll(&p, 1, 0) <= 0) return;
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) {
                close_fd();
                emit_connection(false, std::strerror(err));
                return;
            }
            phase_ = Phase::Connected;
            if (!emit_connection(true, "")) return;
        }
        if (phase_ != Phase::Connected) return;
        flush();
        // flush() may have found the connection broken and closed it, so the phase is tested
        // again.
        if (phase_ == Phase::Connected) read();
    }

private:
    enum class Phase { Closed, Connecting, Connected };

    // Messages queued while connecting wait in out_ and leave after onConnection has run; when
    // closed they are dropped.
    void queue(const std::vector<std::string>& fields) {
        if (phase_ == Phase::Closed) return;
        out_ += encode_room_line(fields) + "\n";
        if (phase_ == Phase::Connected) flush();
    }

    void flush() {
        while (!out_.empty()) {
            // MSG_NOSIGNAL turns a broken connection into an error result instead of a SIGPIPE
            // that would end the process.
            ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
            if (n > 0) {
                // send() may take only part of the data, so just the accepted bytes are removed.
                out_.erase(0, static_cast<size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                // The kernel takes no more for now; the rest stays in out_ for the next poll().
                return;
            } else {
                lost();
                return;
            }
        }
    }

    void read() {
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) {
                in_.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            // The messages that arrived before the end still count.
            deliver_lines();
            // If a handler disconnected during delivery, the close was wanted and no loss is
            // reported.
            if (phase_ == Phase::Connected) lost();
            return;
        }
        deliver_lines();
        // Complete lines are already gone from in_, so this bounds an unfinished line and keeps a
        // peer that never sends a line feed from filling memory.
        if (in_.size() > kMaxLine) {
            trace("[RoomSocket] a message longer than " + std::to_string(kMaxLine) + " bytes; connection closed");
            lost();
        }
    }

    void deliver_lines() {
        size_t end;
        // A handler may disconnect, which ends the loop before the next line.
        while (phase_ == Phase::Connected && (end = in_.find('\n')) != std::string::npos) {
            std::string line = in_.substr(0, end);
            in_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto fields = decode_room_line(line);
            // Only "xt" lines with a command pass. "%xt%move%5%x%" reaches the handler as "move",
            // "5", "x".
            if (fields.size() < 2 || fields[0] != "xt") continue;
            fields.erase(fields.begin());
            auto handler = onExtensionResponse;
            if (handler) handler("str", fields);
        }
    }

    void lost() {
        // Closing comes first so that the handler finds the socket closed and can call connect()
        // again.
        close_fd();
        if (debug_) trace("[RoomSocket] connection lost");
        auto handler = onConnectionLost;
        if (handler) handler();
    }

    // Answers whether the socket is still connected after the handler ran.
    bool emit_connection(bool success, const std::string& error) {
        if (debug_) trace(std::string("[RoomSocket] ") + (success ? "connected" : "connection failed: " + error));
        auto handler = onConnection;
        if (handler) handler(success, error);
        return phase_ == Phase::Connected;
    }

    // Clearing the buffers keeps half a line or unsent messages of one connection out of the next.
    void close_fd() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        phase_ = Phase::Closed;
        in_.clear();
        out_.clear();
    }

    bool debug_;
    int fd_ = -1;
    Phase phase_ = Phase::Closed;
    std::string in_, out_;
};

}  // namespace

std::unique_ptr<RoomSocket> make_tcp_room_socket(bool debug) { return std::make_unique<TcpRoomSocket>(debug); }

}  // namespace rt
