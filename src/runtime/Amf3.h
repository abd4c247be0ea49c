#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "runtime/Bytes.h"
#include "runtime/Value.h"

namespace rt {

// An object that AMF3 writes as a typed object: its sealed members, listed by name in
// its traits, then (for a dynamic class) its dynamic members. A class registered under
// an alias is written with that alias and rebuilt from it when read back.
class AmfObject : public Object {
public:
    // Sealed members in the order they are written.
    virtual std::vector<std::string> amf_sealed_names() const { return {}; }
    virtual Value amf_get(const std::string& name) const;
    // A sealed member read back, matched by name; a name the class lacks is ignored.
    virtual void amf_set(const std::string& name, const Value& value);
    virtual bool amf_dynamic() const { return false; }
    virtual std::vector<std::pair<std::string, Value>> amf_dynamic_members() const { return {}; }
    // A dynamic member read back; ignored by a sealed class.
    virtual void amf_set_dynamic(const std::string& name, const Value& value);
};

// AMF3: the values of the save file and of stored objects.
//
// Value mapping: absent <-> null (undefined reads as absent too); bool; int <-> integer
// (an int outside the 29-bit range is written as a double); real <-> double; text <->
// string; list <-> dense array; record <-> anonymous dynamic object; AmfObject <-> typed
// object (an unregistered alias reads as a ForeignObject); Date, ByteArray
// and MixedArray below. Repeated texts, objects and traits are written as references.
namespace amf3 {

// Milliseconds since 1970-01-01 UTC.
class Date : public Object {
public:
    explicit Date(double ms_since_epoch = 0) : ms(ms_since_epoch) {}
    double ms;
};

class ByteArray : public Object {
public:
    ByteArray() = default;
    explicit ByteArray(Bytes b) : bytes(std::move(b)) {}
    Bytes bytes;
};

// An array with an associative part (name-value pairs, in stream order) beside its
// dense part. Arrays without associative members read as plain lists.
class MixedArray : public Object {
public:
    std::vector<std::pair<std::string, Value>> assoc;
    List dense;
};

// A typed object whose alias no class is registered under: kept with its alias, its
// sealed members in stream order and its dynamic members, and written back as it came.
class ForeignObject : public AmfObject {
public:
    ForeignObject(std::string alias, std::vector<std::string> sealed, bool dynamic)
        : alias(std::move(alias)), sealed_names(std::move(sealed)), is_dynamic(dynamic) {}
    std::string alias;
    std::vector<std::string> sealed_names;
    std::vector<Value> sealed_values;
    bool is_dynamic;
    std::vector<std::pair<std::string, Value>> dynamic_members;

    std::vector<std::string> amf_sealed_names() const override { return sealed_names; }
    Value amf_get(const std::string& name) const override;
    void amf_set(const std::string& name, const Value& value) override;
    bool amf_dynamic() const override { return is_dynamic; }
    std::vector<std::pair<std::string, Value>> amf_dynamic_members() const override { return dynamic_members; }
    void amf_set_dynamic(const std::string& name, const Value& value) override;
};

// Class aliases: one process-wide registry. Registering an alias again replaces it.
using Factory = std::function<std::shared_ptr<AmfObject>()>;
void register_class_alias(const std::string& alias, std::type_index type, Factory make);
template <class T>
void register_class_alias(const std::string& alias) {
    register_class_alias(alias, typeid(T), [] { return std::make_shared<T>(); });
}
// The alias the object's exact class is registered under, "" when none.
std::string alias_of(const Object& o);

struct Limits {
    size_t max_depth = 512;  // nested arrays and objects
    // Rough size of everything the decoded value holds, each reference counted at the
    // size of what it names: a value over it is refused, however small the input.
    size_t max_bytes = 64u << 20;
};

struct Decoded {
    bool ok = false;
    Value value;
    size_t consumed = 0;  // bytes of the input that the value took
    std::string error;    // why decoding failed
    explicit operator bool() const { return ok; }
};

// Reads one value from the start of the input. Every length and reference is checked
// against the input: damaged input gives ok = false, never a crash. References to an
// object that is still being read (cycles) are refused. Bytes after the value are left.
Decoded decode(const std::uint8_t* data, size_t size, const Limits& limits = {});
inline Decoded decode(const Bytes& b, const Limits& limits = {}) { return decode(b.data(), b.size(), limits); }

// Appends one value. Values AMF3 cannot hold (functions, display nodes, other objects)
// are written as null with a trace line. Returns false with a trace line, leaving `out`
// as it was, when the value cannot be written whole: nested deeper than max_depth, a
// cycle, or a length beyond AMF3's 28 bits.
bool encode(const Value& v, Bytes& out, size_t max_depth = Limits{}.max_depth);
// One value as a fresh buffer; empty when it cannot be written.
Bytes encode(const Value& v);
// An object written as the top value (it need not be held by a shared_ptr).
Bytes encode_object(const AmfObject& o);

}  // namespace amf3
}  // namespace rt
