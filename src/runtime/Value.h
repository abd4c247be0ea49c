#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace rt {

class Node;
class Value;

// Base of non-display objects that dynamic values can refer to (animators and the like).
class Object {
public:
    virtual ~Object() = default;
};

using List = std::vector<Value>;
using Record = std::map<std::string, Value>;

// A callable value with a stable identity: two copies of one Function compare equal,
// two Functions made apart never do, whatever they wrap.
class Function {
public:
    using Fn = std::function<Value(const Value&)>;
    Function() = default;
    // A template, so that copying a Function never weighs a conversion to Fn (which needs
    // the complete Value).
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Function>, int> = 0>
    explicit Function(F fn) : impl_(std::make_shared<Fn>(std::move(fn))) {}
    Value operator()(const Value& arg) const;
    explicit operator bool() const { return impl_ && *impl_; }
    const void* identity() const { return impl_.get(); }
    bool operator==(const Function& o) const { return impl_ == o.impl_; }
    bool operator<(const Function& o) const { return impl_.get() < o.impl_.get(); }

private:
    std::shared_ptr<Fn> impl_;
};

// The one dynamic value of layout descriptors, animator records, tables and parsed
// configuration. Lists and records are shared: copies of a Value name the same table.
// Reading past the end of a list, a missing key, or the wrong kind gives absent.
class Value {
public:
    enum class Kind { Absent, Bool, Int, Real, Text, Fn, NodeRef, ListRef, RecordRef, ObjectRef };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) {
        if (s) v_ = std::string(s);
    }
    Value(std::string s) : v_(std::move(s)) {}
    Value(Function f) : v_(std::move(f)) {}
    Value(std::shared_ptr<Node> n) : v_(std::move(n)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Node, T>, int> = 0>
    Value(std::shared_ptr<T> n) : v_(std::static_pointer_cast<Node>(std::move(n))) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_base_of_v<Node, T>, int> = 0>
    Value(std::shared_ptr<T> o) : v_(std::static_pointer_cast<Object>(std::move(o))) {}
    Value(std::shared_ptr<List> l) : v_(std::move(l)) {}
    Value(std::shared_ptr<Record> r) : v_(std::move(r)) {}

    static Value list(std::initializer_list<Value> items = {}) { return Value(std::make_shared<List>(items)); }
    static Value list_of(List items) { return Value(std::make_shared<List>(std::move(items))); }
    static Value record(std::initializer_list<std::pair<const std::string, Value>> items = {}) {
        return Value(std::make_shared<Record>(items));
    }
    static Value fn(Function::Fn f) { return Value(Function(std::move(f))); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool is_absent() const { return kind() == Kind::Absent; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_int() const { return kind() == Kind::Int; }
    bool is_real() const { return kind() == Kind::Real; }
    bool is_number() const { return is_int() || is_real(); }
    bool is_text() const { return kind() == Kind::Text; }
    bool is_fn() const { return kind() == Kind::Fn; }
    bool is_node() const { return kind() == Kind::NodeRef && std::get<std::shared_ptr<Node>>(v_); }
    bool is_list() const { return kind() == Kind::ListRef && std::get<std::shared_ptr<List>>(v_); }
    bool is_record() const { return kind() == Kind::RecordRef && std::get<std::shared_ptr<Record>>(v_); }
    bool is_object() const { return kind() == Kind::ObjectRef && std::get<std::shared_ptr<Object>>(v_); }
    // A null reference of any kind.
    bool is_null() const;

    // Conversions give the fallback for a value of another kind.
    bool as_bool(bool fallback = false) const;
    int as_int(int fallback = 0) const;
    double as_real(double fallback = 0) const;
    const std::string& as_text() const;  // "" for a non-text
    const Function& as_fn() const;       // an empty Function for a non-function
    std::shared_ptr<Node> as_node() const;
    std::shared_ptr<Object> as_object() const;
    // A node or object of type T, or null.
    template <class T>
    std::shared_ptr<T> as() const {
        if constexpr (std::is_base_of_v<Node, T>)
            return std::dynamic_pointer_cast<T>(as_node());
        else
            return std::dynamic_pointer_cast<T>(as_object());
    }
    std::shared_ptr<List> as_list() const;
    std::shared_ptr<Record> as_record() const;

    // List access: past the end (or not a list) reads as absent.
    size_t size() const;
    const Value& operator[](size_t i) const;
    const Value& operator[](int i) const { return i < 0 ? absent() : (*this)[static_cast<size_t>(i)]; }
    // Record access: a missing key (or not a record) reads as absent.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    bool has(const std::string& key) const;
    // Writes into the shared list (growing it with absents) or record.
    void set(size_t i, Value v) const;
    void set(const std::string& key, Value v) const;
    void push(Value v) const;

    Value operator()(const Value& arg) const { return as_fn()(arg); }

    bool operator==(const Value& o) const;
    static const Value& absent();

private:
    std::variant<std::monostate, bool, int, double, std::string, Function, std::shared_ptr<Node>, std::shared_ptr<List>,
                 std::shared_ptr<Record>, std::shared_ptr<Object>>
        v_;
};

// The Function for a plain factory function: the same Function (same identity) for the
// same function every time, so descriptors that name it compare equal.
Function fn_of(Value (*f)(const Value&));

}  // namespace rt
