#pragma once
// The loopback cross-promotion service of the tests. It lives in a file of its own: the
// HTTP server's TLS headers declare a global ENGINE, which the engine's namespace ENGINE
// cannot share a file with.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class HeadlessBackend;
}

namespace xpromo {

struct Game;

// Each target (path and query) gets the reply set for it, 404 otherwise.
class Service {
public:
    Service();
    ~Service();
    void reply(const std::string& target, const std::string& body, int status = 200);
    // Serves the list asked for with that last-updated value, and a small picture for each image id.
    void serve(const std::vector<Game>& games, const std::string& lastUpdated, const std::string& asked = "0");
    // A held target is answered only once released (or after 10 s).
    void hold(const std::string& target);
    void release();
    std::vector<std::string> targets() const;
    size_t count(const std::string& prefix) const;
    std::string base() const;
    // The address of a port that refuses connections: a service that is offline.
    std::string offline() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Frames (1 ms each) until done holds or 10 real seconds have passed.
bool Pump(rt::HeadlessBackend& hb, const std::function<bool()>& done);

}  // namespace xpromo
