#pragma once
#include <unordered_set>
#include <vector>

#include "runtime/Event.h"

namespace rt {

class Node;

// Listener ids, and the listeners of the broadcast events (per-frame, activate, deactivate,
// focus-in), which reach every registered node on or off the display in registration order.
// One per process, below the main loop: nodes register here, the main loop dispatches.
class Broadcasts {
public:
    static Broadcasts& get();
    static bool is_broadcast(EventType type) {
        return type == EventType::EnterFrame || type == EventType::Activate || type == EventType::Deactivate ||
               type == EventType::WindowFocusIn;
    }

    ListenerId next_id() { return ++seq_; }
    void add(Node* node, ListenerId id, EventType type);
    void remove(ListenerId id);
    // A listener added or removed during a dispatch takes effect for the next one.
    void dispatch(EventType type);
    // Forgets every registration (ids keep counting).
    void clear();

private:
    struct Entry {
        ListenerId id;
        EventType type;
        Node* node;
    };
    std::vector<Entry> entries_;
    std::unordered_set<ListenerId> live_;
    std::vector<Entry> buffer_;  // the last dispatch's snapshot, kept for its capacity
    bool dispatching_ = false;
    uint64_t removals_ = 0;  // counts removals, so that a dispatch without any looks up none
    ListenerId seq_ = 0;
};

}  // namespace rt
