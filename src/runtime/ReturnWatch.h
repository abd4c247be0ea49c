#pragma once
#include <functional>

#include "runtime/SubscriptionGroup.h"

namespace rt {

// Watches for the player leaving the game for another application and coming back, under
// a time limit: what a service does while it has handed the screen to another program (a
// mail composer, a share sheet, the store page). Leaving is the runtime's deactivation,
// coming back its activation, and, when the plan says so, the window getting the keyboard
// focus back (a desktop browser may never deactivate the game).
//
// Each of the three is reported at most once per start. The time limit ends the whole
// watch before on_time_limit runs; a leave or a return stops watching that one event
// only. stop(), a new start() and the watch's destruction cancel everything. Handlers may
// stop or restart the watch and may destroy its owner.
class ReturnWatch {
public:
    struct Plan {
        int time_limit_ms = -1;            // on_time_limit after this long; negative: no limit
        bool leave_cancels_limit = false;  // leaving cancels the time limit
        bool return_after_leave = false;   // only a return after a leave counts
        bool focus_is_return = false;      // the window's focus coming back counts as a return
    };

    std::function<void()> on_leave, on_return, on_time_limit;

    void start(const Plan& plan);
    // Arms the time limit anew (replacing a running one), leaving the rest as it is.
    void limit(int ms);
    void stop() { group_.cancel(); }
    bool watching() const { return !group_.empty(); }

private:
    void watch_return();
    void left();
    void came_back();

    Plan plan_;
    SubscriptionGroup group_;
    ListenerId leave_ = 0, activate_ = 0, focus_ = 0;
    TimerId limit_ = 0;
};

}  // namespace rt
