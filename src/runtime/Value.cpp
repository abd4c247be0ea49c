/*
 * Reads and writes the dynamic value kept in a variant. Readers check the kind first and give a
 * fallback, null or a shared empty object on a mismatch, so lookups can be chained without checks
 * between them. Writes go through as_list or as_record into the shared table, so other copies of
 * the Value see them.
 */
#include "runtime/Value.h"

namespace rt {

Value Function::operator()(const Value& arg) const {
    // Calling an empty std::function would throw, so both empty forms give absent instead.
    if (!impl_ || !*impl_) return {};
    return (*impl_)(arg);
}

const Value& Value::absent() {
    // A single static object lets the lookups return a reference even when they find nothing.
    static const Value a;
    return a;
}

bool Value::as_bool(bool fallback) const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Int: return std::get<int>(v_) != 0;
        case Kind::Real: return std::get<double>(v_) != 0;
        default: return fallback;
    }
}

int Value::as_int(int fallback) const {
    switch (kind()) {
        case Kind::Int: return std::get<int>(v_);
        case Kind::Real: {
            double d = std::get<double>(v_);
            // Only NaN differs from itself. The range is tested before the cast because converting
            // an out-of-range double to int is undefined; in range, 3.9 gives 3 and -3.9 gives -3.
            if (!(d == d) || d > 2147483647.0 || d < -2147483648.0) return fallback;
            return static_cast<int>(d);
        }
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        default: return fallback;
    }
}

double Value::as_real(double fallback) const {
    switch (kind()) {
        case Kind::Int: return std::get<int>(v_);
        case Kind::Real: return std::get<double>(v_);
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        default: return fallback;
    }
}

const std::string& Value::as_text() const {
    static const std::string empty;
    return is_text() ? std::get<std::string>(v_) : empty;
}

const Function& Value::as_fn() const {
    static const Function none;
    return is_fn() ? std::get<Function>(v_) : none;
}

std::shared_ptr<Node> Value::as_node() const {
    return kind() == Kind::NodeRef ? std::get<std::shared_ptr<Node>>(v_) : nullptr;
}

std::shared_ptr<List> Value::as_list() const {
    return kind() == Kind::ListRef ? std::get<std::shared_ptr<List>>(v_) : nullptr;
}

std::shared_ptr<Record> Value::as_record() const {
    return kind() == Kind::RecordRef ? std::get<std::shared_ptr<Record>>(v_) : nullptr;
}

std::shared_ptr<Object> Value::as_object() const {
    return kind() == Kind::ObjectRef ? std::get<std::shared_ptr<Object>>(v_) : nullptr;
}

// A reference kind holding a null pointer counts as null too, but empty text or an empty Function
// does not.
bool Value::is_null() const {
    switch (kind()) {
        case Kind::Absent: return true;
        case Kind::NodeRef: return !std::get<std::shared_ptr<Node>>(v_);
        case Kind::ListRef: return !std::get<std::shared_ptr<List>>(v_);
        case Kind::RecordRef: return !std::get<std::shared_ptr<Record>>(v_);
        case Kind::ObjectRef: return !std::get<std::shared_ptr<Object>>(v_);
        default: return false;
    }
}

Function fn_of(Value (*f)(const Value&)) {
    // Equality of Functions is by shared impl_, so a new one per call would never equal the last;
    // the map keeps the first made for each address.
    static std::map<Value (*)(const Value&), Function> known;
    auto it = known.find(f);
    if (it == known.end()) it = known.emplace(f, Function(f)).first;
    return it->second;
}

size_t Value::size() const {
    auto l = as_list();
    return l ? l->size() : 0;
}

const Value& Value::operator[](size_t i) const {
    auto l = as_list();
    if (!l || i >= l->size()) return absent();
    // The reference points into the shared list, so growing that list can invalidate it.
    return (*l)[i];
}

const Value& Value::operator[](const std::string& key) const {
    auto r = as_record();
    if (!r) return absent();
    // find, unlike the map's own operator[], does not insert a missing key on reading.
    auto it = r->find(key);
    return it == r->end() ? absent() : it->second;
}

bool Value::has(const std::string& key) const {
    auto r = as_record();
    return r && r->count(key);
}

void Value::set(size_t i, Value v) const {
    auto l = as_list();
    if (!l) return;
    // Setting index 5 in a list of 2 grows it to 6 and leaves 2 to 4 absent.
    if (i >= l->size()) l->resize(i + 1);
    (*l)[i] = std::move(v);
}

void Value::set(const std::string& key, Value v) const {
    if (auto r = as_record()) (*r)[key] = std::move(v);
}

void Value::push(Value v) const {
    if (auto l = as_list()) l->push_back(std::move(v));
}

bool Value::operator==(const Value& o) const {
    // Numbers compare across kinds, so Int 1 equals Real 1.0. Otherwise the kinds must match, and
    // lists and records compare by pointer, not by contents.
    if (is_number() && o.is_number()) return as_real() == o.as_real();
    return v_ == o.v_;
}

}  // namespace rt
