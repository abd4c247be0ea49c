#pragma once
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace rt {

// A count that moves whenever a field the drawing reads takes another value (a node's
// transform, alpha, visibility, clip or effects, a child list, a bitmap's data): while it
// stands, and no new stamp was made, the display list draws as it did.
namespace detail {
inline std::atomic<uint64_t> display_changes{0};
}
inline uint64_t display_changes() { return detail::display_changes.load(std::memory_order_relaxed); }
// Any change moves the count; a plain load and store is enough for that and costs no lock.
inline void mark_display_changed() { detail::display_changes.store(display_changes() + 1, std::memory_order_relaxed); }

template <class T>
concept PointerLike = requires(const T& t) {
    t.operator->();
};

// A field the drawing reads: assigning it another value marks the display changed. It reads
// as its value; class values are read through `->` (and `*` where the value is a pointer or
// an optional), changed in place through `edit()`.
template <class T>
class Drawn {
public:
    Drawn() = default;
    explicit Drawn(T v) : v_(std::move(v)) {}
    // A copy is a new field: it changes nothing drawn until it is assigned.
    Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& o) { return *this = o.v_; }

    Drawn& operator=(T v) {
        if constexpr (std::equality_comparable<T>) {
            if (v == v_) return *this;
        }
        v_ = std::move(v);
        mark_display_changed();
        return *this;
    }

    operator const T&() const { return v_; }
    const T& value() const { return v_; }
    // A pointer or an optional: `->` reaches what it holds.
    decltype(auto) operator->() const {
        if constexpr (PointerLike<T>)
            return (v_);
        else
            return &v_;
    }
    decltype(auto) operator*() const requires PointerLike<T> { return *v_; }
    explicit operator bool() const requires std::is_class_v<T> && std::is_constructible_v<bool, const T&> {
        return static_cast<bool>(v_);
    }
    bool has_value() const requires requires(const T& t) { t.has_value(); }
    { return v_.has_value(); }
    void reset() requires std::is_class_v<T> { *this = T{}; }
    auto get() const requires requires(const T& t) { t.get(); }
    { return v_.get(); }
    // A list reads as one.
    auto begin() const requires requires(const T& t) { t.begin(); }
    { return v_.begin(); }
    auto end() const requires requires(const T& t) { t.end(); }
    { return v_.end(); }
    bool empty() const requires requires(const T& t) { t.empty(); }
    { return v_.empty(); }
    auto size() const requires requires(const T& t) { t.size(); }
    { return v_.size(); }
    decltype(auto) operator[](size_t i) const requires requires(const T& t) { t[i]; }
    { return v_[i]; }
    // Numbers compare as numbers (through the conversion); a held class compares here.
    friend bool operator==(const Drawn& a, const T& b) requires std::is_class_v<T> && std::equality_comparable<T> {
        return a.v_ == b;
    }
    // Changed in place: counted as a change whatever is done with it.
    T& edit() {
        mark_display_changed();
        return v_;
    }

    template <class U>
    Drawn& operator+=(const U& d) requires std::is_arithmetic_v<T> {
        return *this = static_cast<T>(v_ + d);
    }
    template <class U>
    Drawn& operator-=(const U& d) requires std::is_arithmetic_v<T> {
        return *this = static_cast<T>(v_ - d);
    }
    template <class U>
    Drawn& operator*=(const U& d) requires std::is_arithmetic_v<T> {
        return *this = static_cast<T>(v_ * d);
    }
    template <class U>
    Drawn& operator/=(const U& d) requires std::is_arithmetic_v<T> {
        return *this = static_cast<T>(v_ / d);
    }

private:
    T v_{};
};

}  // namespace rt
