#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// HTTP and HTTPS requests on libcurl's multi interface, polled by the runtime's frame.
// Every request ends with exactly one outcome (unless cancelled), always delivered on the
// main loop inside a later frame, never inside the call that started it. A request is sent
// at most once: each goes on a connection of its own (HTTP/1.1), so a connection that
// closes without a reply is one failed load, never a second sending.
namespace rt::http {

struct Request {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http:// or https:// only; redirects are not followed
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with POST
    // Limits: the connection must be made within connect_timeout_ms (curl's own timer);
    // the whole request must end within timeout_ms on the runtime clock, so a test's
    // virtual clock drives it.
    int connect_timeout_ms = 5000;
    int timeout_ms = 15000;
    size_t max_reply_bytes = size_t(1) << 20;
    // Certificates are always verified: against this CA bundle when set (tests), else
    // against the system's.
    std::string ca_file;
};

enum class Error {
    None,        // a whole reply with a 2xx status
    Status,      // a whole reply with any other status (body and status kept)
    Connect,     // the host could not be resolved or the connection was refused
    Timeout,     // a limit passed
    TooLarge,    // the reply is larger than max_reply_bytes
    Truncated,   // the connection closed before the announced length arrived
    Tls,         // the certificate or the TLS handshake failed
    Transfer,    // reset, nothing received, or another transfer error
    BadRequest,  // a method, scheme or address that cannot be sent
};

struct Response {
    Error error = Error::None;
    int status = 0;       // the HTTP status, 0 when none arrived
    std::string body;     // the reply's bytes (what arrived, within the cap)
    std::string message;  // why it failed, for trace lines (never the address)
    bool ok() const { return error == Error::None; }
};

using RequestId = uint64_t;
using Done = std::function<void(const Response&)>;

// Starts a request; done is called once, later, on the main loop.
RequestId send(Request request, Done done);
// Drops a request that has not been delivered yet; its done is never called.
void cancel(RequestId id);
void cancel_all();
// Requests started and not yet delivered.
size_t in_flight();

// A text as one path segment of an address (RFC 3986): unreserved characters, sub-delims,
// ":" and "@" stay, every other byte of its UTF-8 becomes %XX.
std::string encode_path_segment(const std::string& text);

// Runs transfers and delivers finished outcomes; the runtime's frame calls it.
void poll();

}  // namespace rt::http
