/*
 * Keeps every listener and the timer in one group, so cancelling that group ends the whole watch.
 * Handlers are copied to locals before they run, because a handler may destroy the object that
 * holds them.
 */
#include "runtime/ReturnWatch.h"

namespace rt {

void ReturnWatch::start(const Plan& plan) {
    stop();
    plan_ = plan;
    if (plan_.time_limit_ms >= 0) limit(plan_.time_limit_ms);
    leave_ = group_.listen_stage(EventType::Deactivate, [this](Event&) { left(); });
    if (!plan_.return_after_leave) watch_return();
}

void ReturnWatch::limit(int ms) {
    group_.cancel_timer(limit_);
    limit_ = group_.timeout(ms, [this] {
        stop();
        auto fn = on_time_limit;
        if (fn) fn();
    });
}

void ReturnWatch::watch_return() {
    activate_ = group_.listen_stage(EventType::Activate, [this](Event&) { came_back(); });
    if (plan_.focus_is_return) focus_ = group_.listen_stage(EventType::WindowFocusIn, [this](Event&) { came_back(); });
}

void ReturnWatch::left() {
    group_.cancel_listener(leave_);
    if (plan_.leave_cancels_limit) group_.cancel_timer(limit_);
    // In this mode an activation before the leave has no listener and so goes unreported.
    if (plan_.return_after_leave) watch_return();
    auto fn = on_leave;
    if (fn) fn();
}

void ReturnWatch::came_back() {
    // Both go together, so an activation followed by a focus event reports one return.
    group_.cancel_listener(activate_);
    group_.cancel_listener(focus_);
    auto fn = on_return;
    if (fn) fn();
}

}  // namespace rt
