/*
 * Keeps broadcast listeners in registration order in one list and their live ids in a set.
 * Dispatch walks a copy of the list and checks the set before each call.
 */
#include "runtime/Broadcasts.h"

#include <algorithm>

#include "runtime/Node.h"

namespace rt {

Broadcasts& Broadcasts::get() {
    // Never destroyed: nodes still alive at exit unregister from their destructors.
    static Broadcasts* instance = new Broadcasts();
    return *instance;
}

void Broadcasts::add(Node* node, ListenerId id, EventType type) {
    entries_.push_back({id, type, node});
    live_.insert(id);
}

void Broadcasts::remove(ListenerId id) {
    if (!live_.erase(id)) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void Broadcasts::dispatch(EventType type) {
    // Listeners may add or remove entries while they run, which would invalidate iterators into
    // entries_.
    std::vector<Entry> snapshot;
    for (auto& e : entries_)
        if (e.type == type) snapshot.push_back(e);
    for (auto& b : snapshot) {
        if (!live_.count(b.id)) continue;  // removed during this dispatch
        // Holds a shared node until its listener returns, even if that listener drops the last
        // other reference.
        auto keep = b.node->weak_from_this().lock();
        Event e{type};
        e.target = b.node;
        e.current_target = b.node;
        b.node->notify_one(b.id, e);
    }
}

void Broadcasts::clear() {
    entries_.clear();
    live_.clear();
}

}  // namespace rt
