#pragma once
#include <memory>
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
    // `fn` is the node's own, which stays where it is until the node removes it.
    void add(Node* node, ListenerId id, EventType type, const Listener* fn);
    void remove(ListenerId id);
    // A removed listener of a broadcast event: kept until the dispatch under way (which
    // may be running it) has ended.
    void retire(std::unique_ptr<Listener> fn);
    // A listener added or removed during a dispatch takes effect for the next one.
    void dispatch(EventType type);
    // Forgets every registration (ids keep counting).
    void clear();

private:
    struct Entry {
        ListenerId id;
        EventType type;
        Node* node;
        const Listener* fn;
    };
    std::vector<Entry> entries_;
    std::unordered_set<ListenerId> live_;
    std::vector<Entry> buffer_;  // the last dispatch's snapshot, kept for its capacity
    std::vector<std::unique_ptr<Listener>> retired_;
    bool dispatching_ = false;
    uint64_t removals_ = 0;  // counts removals, so that a dispatch without any looks up none
    ListenerId seq_ = 0;
};

}  // namespace rt
