#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

// A list of callbacks: add and remove by id, safe to change while it emits (a callback
// added during an emit runs from the next one; one removed before its turn does not run).
template <class... Args>
class Signal {
public:
    using Id = uint64_t;
    Id add(std::function<void(Args...)> fn) {
        slots_.push_back({++seq_, std::move(fn)});
        return seq_;
    }
    void remove(Id id) {
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id; }),
                     slots_.end());
    }
    bool has(Id id) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id; });
    }
    size_t size() const { return slots_.size(); }
    void clear() { slots_.clear(); }
    void emit(Args... args) {
        std::vector<Id> ids;
        for (auto& s : slots_) ids.push_back(s.id);
        for (Id id : ids) {
            auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == id; });
            if (it == slots_.end()) continue;
            auto fn = it->fn;
            fn(args...);
        }
    }

private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    std::vector<Slot> slots_;
    Id seq_ = 0;
};

}  // namespace rt
