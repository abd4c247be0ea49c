#include "runtime/Broadcasts.h"

#include <algorithm>

#include "runtime/Node.h"

namespace rt {

Broadcasts& Broadcasts::get() {
    // Never destroyed: nodes still alive at exit unregister from their destructors.
    static Broadcasts* instance = new Broadcasts();
    return *instance;
}

void Broadcasts::add(Node* node, ListenerId id, EventType type, const Listener* fn) {
    entries_.push_back({id, type, node, fn});
    live_.insert(id);
}

void Broadcasts::retire(std::unique_ptr<Listener> fn) {
    if (dispatching_) retired_.push_back(std::move(fn));
}

void Broadcasts::remove(ListenerId id) {
    if (!live_.erase(id)) return;
    ++removals_;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void Broadcasts::dispatch(EventType type) {
    // The outermost dispatch reuses one buffer; one from inside a listener takes its own.
    bool outer = !dispatching_;
    std::vector<Entry> snapshot;
    if (outer) snapshot.swap(buffer_);
    snapshot.clear();
    for (auto& e : entries_)
        if (e.type == type) snapshot.push_back(e);
    dispatching_ = true;
    uint64_t removals = removals_;
    for (auto& b : snapshot) {
        if (removals_ != removals && !live_.count(b.id)) continue;  // removed during this dispatch
        auto keep = b.node->weak_from_this().lock();
        Event e{type};
        e.target = b.node;
        e.current_target = b.node;
        (*b.fn)(e);  // still registered, so still its node's (or retired, if it removes itself now)
    }
    if (outer) {
        dispatching_ = false;
        buffer_.swap(snapshot);
        // Dropped once nothing runs them; dropping one may remove other listeners.
        auto retired = std::move(retired_);
        retired_.clear();
    }
}

void Broadcasts::clear() {
    entries_.clear();
    live_.clear();
    ++removals_;
}

}  // namespace rt
