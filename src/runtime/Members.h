#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Node.h"

namespace rt {

// Two-phase construction: the constructor only stores arguments (a subclass's own
// first), then the most-derived Init runs once.
template <class T, class... Args>
std::shared_ptr<T> Create(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    p->Init();
    return p;
}

// A list member that descriptors fill by index: absent until its owner creates it.
template <class T>
using SlotList = std::optional<std::vector<std::shared_ptr<T>>>;

// Per-class table from member names to the members that receive built elements:
// single slots (a shared_ptr member) and list slots (a SlotList member). Tables chain to
// the base class's table, so a subclass sees its base's members too.
template <class Owner>
class MemberTable {
public:
    explicit MemberTable(const MemberTable* base = nullptr) : base_(base) {}

    template <class C, class T>
    MemberTable& single(const std::string& name, std::shared_ptr<T> C::*member) {
        slots_[name] = Slot{[member](Owner& o, const NodePtr& n, int) {
                                auto v = std::dynamic_pointer_cast<T>(n);
                                if (n && !v) return false;
                                static_cast<C&>(o).*member = std::move(v);
                                return true;
                            },
                            nullptr};
        return *this;
    }

    template <class C, class T>
    MemberTable& list(const std::string& name, SlotList<T> C::*member) {
        slots_[name] = Slot{[member](Owner& o, const NodePtr& n, int index) {
                                auto v = std::dynamic_pointer_cast<T>(n);
                                if (n && !v) return false;
                                auto& l = static_cast<C&>(o).*member;
                                if (!l) l.emplace();  // a list member not yet created
                                size_t i = index < 0 ? 0 : static_cast<size_t>(index);
                                if (l->size() <= i) l->resize(i + 1);
                                (*l)[i] = std::move(v);
                                return true;
                            },
                            [member](Owner& o) { return (static_cast<C&>(o).*member).has_value(); }};
        return *this;
    }

    enum class Assigned { Done, NoMember, WrongType };

    // Stores n in the member `name` (at `index` when it is a list). NoMember when no class
    // in the chain has such a member, WrongType (member unchanged) when the member cannot
    // hold n.
    Assigned assign(Owner& o, const std::string& name, int index, const NodePtr& n) const {
        for (const MemberTable* t = this; t; t = t->base_) {
            auto it = t->slots_.find(name);
            if (it == t->slots_.end()) continue;
            return it->second.set(o, n, index) ? Assigned::Done : Assigned::WrongType;
        }
        return Assigned::NoMember;
    }

    bool is_list(Owner& o, const std::string& name) const {
        for (const MemberTable* t = this; t; t = t->base_) {
            auto it = t->slots_.find(name);
            if (it != t->slots_.end()) return it->second.holds_list && it->second.holds_list(o);
        }
        return false;
    }

private:
    struct Slot {
        std::function<bool(Owner&, const NodePtr&, int)> set;
        std::function<bool(Owner&)> holds_list;
    };
    const MemberTable* base_;
    std::unordered_map<std::string, Slot> slots_;
};

}  // namespace rt
