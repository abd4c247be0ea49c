/*
 * Registers listeners and timers and records their ids, so that they can be cancelled singly or
 * together. A record leaves the group before the node or the runtime is called to cancel it, and a
 * firing timer drops its own id before its callback runs.
 */
#include "runtime/SubscriptionGroup.h"

#include <algorithm>

#include "runtime/Node.h"

namespace rt {

ListenerId SubscriptionGroup::listen(Node& node, EventType type, Listener fn) {
    // Expired at once for a node that no shared pointer owns; then its address is kept.
    std::weak_ptr<Node> shared = node.weak_from_this();
    Node* raw = shared.expired() ? &node : nullptr;
    ListenerId id = node.add_listener(type, std::move(fn));
    listeners_.push_back({id, std::move(shared), raw});
    return id;
}

ListenerId SubscriptionGroup::listen_stage(EventType type, Listener fn) {
    return listen(Runtime::get().stage(), type, std::move(fn));
}

TimerId SubscriptionGroup::timeout(int ms, std::function<void()> fn) {
    // The timer is forgotten before fn runs: fn may cancel the group or destroy its owner.
    auto id = std::make_shared<TimerId>(0);
    *id = Runtime::get().set_timeout(ms, [this, id, fn = std::move(fn)] {
        // The id is shared because its number is known only after set_timeout has returned, when
        // this lambda already exists.
        timers_.erase(std::remove(timers_.begin(), timers_.end(), *id), timers_.end());
        // The local copy outlives the closure if fn destroys it; the group is not touched
        // afterwards.
        auto run = fn;
        run();
    });
    timers_.push_back(*id);
    return *id;
}

void SubscriptionGroup::remove(const Held& h) {
    if (h.raw) {
        h.raw->remove_listener(h.id);
    } else if (auto n = h.shared.lock()) {
        n->remove_listener(h.id);
    }
}

void SubscriptionGroup::cancel_listener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Held& h) { return h.id == id; });
    if (it == listeners_.end()) return;
    Held h = *it;
    listeners_.erase(it);
    remove(h);
}

void SubscriptionGroup::cancel_timer(TimerId id) {
    auto it = std::find(timers_.begin(), timers_.end(), id);
    if (it == timers_.end()) return;
    timers_.erase(it);
    Runtime::get().clear_timer(id);
}

void SubscriptionGroup::cancel() {
    // Moved out first, so a call back into the group during the removal finds it empty.
    auto listeners = std::move(listeners_);
    auto timers = std::move(timers_);
    listeners_.clear();
    timers_.clear();
    for (const Held& h : listeners) remove(h);
    for (TimerId t : timers) Runtime::get().clear_timer(t);
}

bool SubscriptionGroup::holds_listener(ListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Held& h) { return h.id == id; });
}

bool SubscriptionGroup::holds_timer(TimerId id) const {
    return std::find(timers_.begin(), timers_.end(), id) != timers_.end();
}

}  // namespace rt
