#pragma once
// A loopback score server for the program's own client, kept behind this interface because
// the TLS headers of the server library clash with names of the game (UI, ENGINE).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/headless/HeadlessBackend.h"

namespace play_test {

struct ScoreRequest {
    std::string target;  // path and query as sent
    std::string body;
};

// Answers the players count (42), the tops (empty), random rating lines, the record request
// (what record() set, "none,none" at first) and everything else with "OK".
class ScoreServer {
public:
    ScoreServer();
    ~ScoreServer();
    std::string base() const;
    void record(const std::string& aReply);
    // The requests whose target contains aPart, in order.
    std::vector<ScoreRequest> requests(const std::string& aPart) const;

private:
    struct Impl;
    std::unique_ptr<Impl> iImpl;
};

// Frames of 1 ms (as long in real time) until the condition holds or 10 s have passed.
bool pump_until(rt::HeadlessBackend& aBackend, const std::function<bool()>& aDone);

}  // namespace play_test
