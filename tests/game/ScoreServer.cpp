/*
 * Answers score requests over loopback with fixed texts chosen by parts of the request path, and
 * lets a test set the record reply and read back what was asked. The state sits in Impl, which the
 * request handler reaches through a raw pointer.
 */
#include "game/ScoreServer.h"

#include <mutex>

#include "support/LoopbackServer.h"

namespace play_test {

struct ScoreServer::Impl {
    testing_support::LoopbackServer server;
    // Guards record, which a test may change while the server's thread is reading it.
    mutable std::mutex mutex;
    std::string record = "none,none";
};

ScoreServer::ScoreServer() : iImpl(std::make_unique<Impl>()) {
    Impl* impl = iImpl.get();
    impl->server.handle([impl](const httplib::Request& req, httplib::Response& res) {
        std::string reply = "OK";
        // The checks are not exclusive: if several parts match, the last one decides the reply.
        if (req.path.find("get-count-players") != std::string::npos) reply = "42";
        if (req.path.find("get-tops") != std::string::npos) reply = "<response><global-tops/></response>";
        if (req.path.find("get-random-reiting") != std::string::npos) reply = "2,BOB,5000";
        if (req.path.find("get-game-record") != std::string::npos) {
            std::lock_guard<std::mutex> lock(impl->mutex);
            reply = impl->record;
        }
        res.set_content(reply, "text/plain");
    });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ScoreServer::~ScoreServer() = default;

std::string ScoreServer::base() const { return iImpl->server.base(); }

void ScoreServer::record(const std::string& aReply) {
    std::lock_guard<std::mutex> lock(iImpl->mutex);
    iImpl->record = aReply;
}

std::vector<ScoreRequest> ScoreServer::requests(const std::string& aPart) const {
    std::vector<ScoreRequest> out;
    for (auto& r : iImpl->server.requests())
        if (r.target.find(aPart) != std::string::npos) out.push_back({r.target, r.body});
    return out;
}

bool pump_until(rt::HeadlessBackend& aBackend, const std::function<bool()>& aDone) {
    return testing_support::pump_until(aBackend, aDone);
}

}  // namespace play_test
