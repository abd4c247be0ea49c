/*
 * Carries HTTP requests on one curl multi handle without blocking the frame. send() sets up a
 * Transfer and files it in live_; poll() lets curl work, records outcomes, checks deadlines and
 * queues finished ids in order_, and deliver() hands them to their callbacks. A request that fails
 * in setup joins the same queue, so its caller hears of it from a later poll. The one Transfers
 * object is made on first use and adds poll() to the runtime's pumps.
 */
#include "runtime/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <memory>

#include "runtime/Browser.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"

namespace rt::http {

namespace {

// Lives on the heap behind a unique_ptr because curl keeps its address, both as the private
// pointer and for on_write.
struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    size_t cap = 0;
    bool over_cap = false;
    bool finished = false;
    double deadline = 0;
    Response response;
    Done done;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        // curl does not copy the header list, so it is freed after the handle that uses it.
        if (headers) curl_slist_free_all(headers);
    }
};

size_t on_write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A chunk that would pass the cap is dropped whole: with a cap of 1000, 900 bytes held and 200
    // arriving, the body stays at 900. A reply of exactly 1000 is accepted.
    if (t->response.body.size() + n > t->cap) {
        t->over_cap = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

Error error_of(CURLcode code, bool over_cap) {
    switch (code) {
        case CURLE_OK: return Error::None;
        case CURLE_WRITE_ERROR: return over_cap ? Error::TooLarge : Error::Transfer;
        case CURLE_FILESIZE_EXCEEDED: return Error::TooLarge;
        case CURLE_PARTIAL_FILE: return Error::Truncated;
        case CURLE_OPERATION_TIMEDOUT: return Error::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return Error::Connect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return Error::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return Error::BadRequest;
        default: return Error::Transfer;
    }
}

// Between calls, an entry in live_ is either unfinished, with its handle in multi_, or finished,
// with the handle out and its id queued. Ids are not reused, so one left in order_ after a cancel
// matches nothing.
class Transfers {
public:
    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        Runtime::get().add_pump([] { rt::http::poll(); });
    }
    ~Transfers() {
        // Handles must leave the multi before live_.clear() frees them. Callbacks still waiting
        // are not run.
        for (auto& [id, t] : live_)
            if (!t->finished) curl_multi_remove_handle(multi_, t->easy);
        live_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    RequestId send(Request r, Done done) {
        auto t = std::make_unique<Transfer>();
        t->id = ++seq_;
        t->cap = r.max_reply_bytes;
        t->done = std::move(done);
        // A negative limit counts as 0, so the request times out at the next poll unless it has
        // ended by then.
        t->deadline = Runtime::get().now_exact() + std::max(0, r.timeout_ms);
        RequestId id = t->id;
        std::string why = setup(*t, r);
        if (why.empty() && curl_multi_add_handle(multi_, t->easy) != CURLM_OK) why = "the transfer could not start";
        if (!why.empty()) {
            // finish() is not used because this handle never joined the multi and may be null.
            t->finished = true;
            t->response.error = Error::BadRequest;
            t->response.message = why;
            order_.push_back(id);
        }
        live_[id] = std::move(t);
        return id;
    }

    void cancel(RequestId id) {
        auto it = live_.find(id);
        if (it == live_.end()) return;
        if (!it->second->finished) curl_multi_remove_handle(multi_, it->second->easy);
        live_.erase(it);
    }

    void cancel_all() {
        while (!live_.empty()) cancel(live_.begin()->first);
        order_.clear();
    }

    size_t in_flight() const { return live_.size(); }

    void poll() {
        if (live_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Copied out now, because the message is no longer valid once finish() removes the
            // handle.
            CURLcode code = m->data.result;
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            t->response.error = error_of(code, t->over_cap);
            // A curl error outranks the status: a 200 cut short is reported as Truncated. A whole
            // 302 or 404 becomes Status, with its body kept.
            if (code != CURLE_OK) {
                t->response.message = curl_easy_strerror(code);
            } else if (status < 200 || status > 299) {
                t->response.error = Error::Status;
                t->response.message = "HTTP status " + std::to_string(status);
            }
            finish(*t);
        }
        double now = Runtime::get().now_exact();
        // Runs after curl's results are read, so a reply that ended in this poll beats its
        // deadline. finish() leaves live_ alone, which keeps the loop valid.
        for (auto& [id, t] : live_)
            if (!t->finished && now >= t->deadline) {
                t->response.error = Error::Timeout;
                t->response.message = "the request took longer than its time limit";
                finish(*t);
            }
        deliver();
    }

private:
    std::string setup(Transfer& t, const Request& r) {
        if (r.method != "GET" && r.method != "POST") return "unsupported method";
        t.easy = curl_easy_init();
        if (!t.easy) return "no transfer handle";
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Each request on a connection of its own, closed after it: libcurl sends a request
        // again on a fresh connection when a reused one dies unanswered, and a request must
        // never reach the server twice. HTTP/1.1 keeps HTTP/2's retry of refused streams out.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // 0 would select curl's own default, so the least is 1 ms.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, r.connect_timeout_ms)));
        // Stops a reply whose announced length is too large; on_write covers those that announce
        // none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.max_reply_bytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.ca_file.c_str());
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Set before the body is copied: without a size curl would use strlen and cut the body
            // at its first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            // No "Expect: 100-continue" wait before a larger body.
            t.headers = curl_slist_append(t.headers, "Expect:");
        }
        for (auto& [name, value] : r.headers) {
            if (name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
                return "a header holds a line break or a colon in its name";
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        }
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return "";
    }

    void finish(Transfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        t.finished = true;
        order_.push_back(t.id);
    }

    void deliver() {
        // Outcomes in the order their transfers ended; a callback may start or cancel others.
        auto order = std::move(order_);
        // The queue is taken out first, so a request that fails in setup during a callback waits
        // for the next poll.
        order_.clear();
        for (RequestId id : order) {
            auto it = live_.find(id);
            if (it == live_.end()) continue;  // cancelled meanwhile
            // Leaves live_ before the callback runs, so that cancel() or cancel_all() called there
            // cannot destroy the response being read.
            std::unique_ptr<Transfer> t = std::move(it->second);
            live_.erase(it);
            if (t->done) t->done(t->response);
        }
    }

    CURLM* multi_ = nullptr;
    RequestId seq_ = 0;
    std::map<RequestId, std::unique_ptr<Transfer>> live_;
    std::vector<RequestId> order_;
};

Transfers& transfers() {
    static Transfers t;
    return t;
}

}  // namespace

// The slash is not in the list, so it is encoded and cannot split the segment.
std::string encode_path_segment(const std::string& text) { return percent_encode(text, "!$&'()*+,;=:@"); }

RequestId send(Request request, Done done) { return transfers().send(std::move(request), std::move(done)); }
void cancel(RequestId id) { transfers().cancel(id); }
void cancel_all() { transfers().cancel_all(); }

namespace {
// A reset drops waiting requests without calling their callbacks.
const OnReset kReset([] { cancel_all(); });
}

size_t in_flight() { return transfers().in_flight(); }
void poll() { transfers().poll(); }

}  // namespace rt::http
