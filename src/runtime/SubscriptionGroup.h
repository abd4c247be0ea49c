#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Runtime.h"

namespace rt {

// Listener and timer ids owned together: whatever is added through the group is cancelled
// by cancel(), or when the group goes. An owner keeps one group where it would otherwise
// keep ids and remove them one by one.
//
// Listeners are held by node: weakly when the node is held by a shared pointer (a node
// that is gone took its listeners with it), else by address, so a node that is not shared
// yet (an owner listening to itself) must outlive the group, as its own member does.
// Timers are the runtime's one-shot timers; the group forgets one once it has fired.
class SubscriptionGroup {
public:
    SubscriptionGroup() = default;
    SubscriptionGroup(const SubscriptionGroup&) = delete;
    SubscriptionGroup& operator=(const SubscriptionGroup&) = delete;
    ~SubscriptionGroup() { cancel(); }

    ListenerId listen(Node& node, EventType type, Listener fn);
    // A listener on the runtime's stage as it is now.
    ListenerId listen_stage(EventType type, Listener fn);
    TimerId timeout(int ms, std::function<void()> fn);

    // Cancels one listener or timer of the group; 0 and ids the group does not hold are
    // ignored.
    void cancel_listener(ListenerId id);
    void cancel_timer(TimerId id);
    // Cancels everything the group holds.
    void cancel();

    bool empty() const { return listeners_.empty() && timers_.empty(); }
    bool holds_listener(ListenerId id) const;
    bool holds_timer(TimerId id) const;

private:
    struct Held {
        ListenerId id;
        std::weak_ptr<Node> shared;
        Node* raw;  // when the node was not held by a shared pointer
    };
    static void remove(const Held& h);
    std::vector<Held> listeners_;
    std::vector<TimerId> timers_;
};

}  // namespace rt
