/*
 * Answers loopback requests from a table that tests fill while server threads read it, so one
 * mutex guards both the replies and the held targets. The handler waits out a hold before it looks
 * up the reply, so a reply set during the hold is the one sent.
 */
#include "engine/CrossPromoService.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "engine/CrossPromoData.h"
#include "support/LoopbackServer.h"

namespace xpromo {

struct Service::Impl {
    struct Reply {
        std::string body;
        int status;
    };
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::string> held;
    std::map<std::string, Reply> replies;
    // Last, so that they stop (and a late request's handler ends) before what it reads goes.
    testing_support::LoopbackServer server;
    testing_support::FaultServer refusing{testing_support::FaultServer::Mode::Refuse};
};

Service::Service() : impl_(std::make_unique<Impl>()) {
    Impl* d = impl_.get();
    d->server.handle([d](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(d->mutex);
        // The wait gives up the mutex, so reply, hold and release can run meanwhile; the predicate
        // is checked again after each wake-up.
        if (d->held.count(req.target))
            d->released.wait_for(lock, std::chrono::seconds(10), [&] { return !d->held.count(req.target); });
        auto it = d->replies.find(req.target);
        if (it == d->replies.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.status;
        res.set_content(it->second.body, "application/octet-stream");
    });
}

// Wakes handlers that still wait, so that stopping the server need not sit out their 10 s.
Service::~Service() { release(); }

void Service::reply(const std::string& target, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->replies[target] = {body, status};
}

// The value in asked ends the list's target, so lists for several values can stand side by side;
// serving a value again replaces its list, while pictures set earlier stay.
void Service::serve(const std::vector<Game>& games, const std::string& lastUpdated, const std::string& asked) {
    reply(kAds + asked, ListXml(games, lastUpdated));
    for (auto& g : games)
        for (auto& i : g.images) reply(kImage + i.id, Png(8, 8));
}

void Service::hold(const std::string& target) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->held.insert(target);
}

void Service::release() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->held.clear();
    }
    // Notified after the lock is dropped, so a woken handler can take the mutex at once.
    impl_->released.notify_all();
}

std::vector<std::string> Service::targets() const { return impl_->server.targets(); }

size_t Service::count(const std::string& prefix) const {
    size_t n = 0;
    for (auto& t : targets()) n += t.rfind(prefix, 0) == 0;
    return n;
}

std::string Service::base() const { return impl_->server.base(); }
std::string Service::offline() const { return impl_->refusing.base(); }

bool Pump(rt::HeadlessBackend& hb, const std::function<bool()>& done) { return testing_support::pump_until(hb, done); }

}  // namespace xpromo
