#include "runtime/Amf3.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Trace.h"

namespace rt {

Value AmfObject::amf_get(const std::string&) const { return {}; }
void AmfObject::amf_set(const std::string&, const Value&) {}
void AmfObject::amf_set_dynamic(const std::string&, const Value&) {}

namespace amf3 {

namespace {

enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kDictionary = 0x11,
};

constexpr std::uint32_t kU29Max = 0x1FFFFFFF;
constexpr std::uint32_t kMaxLength = 0x0FFFFFFF;  // lengths and indices carry 28 bits
constexpr int kIntMin = -(1 << 28);
constexpr int kIntMax = (1 << 28) - 1;
// What one decoded value or member costs against the size limit, beyond its texts.
constexpr size_t kValueCost = 32;

struct Registry {
    std::unordered_map<std::string, Factory> by_alias;
    std::unordered_map<std::type_index, std::string> by_type;
};

Registry& registry() {
    static Registry r;
    return r;
}

struct Traits {
    std::string class_name;
    std::vector<std::string> sealed;
    bool dynamic = false;
};

class Reader {
public:
    Reader(const std::uint8_t* data, size_t size, const Limits& limits)
        : p_(data), n_(size), limits_(limits) {}

    Decoded run() {
        Decoded d;
        d.ok = value(d.value, 0);
        d.consumed = pos_;
        if (!d.ok) {
            d.value = Value();
            d.error = error_;
        }
        return d;
    }

private:
    struct Entry {
        Value v;
        bool done = false;
        size_t cost = 0;  // what the value cost against the budget, its references expanded
    };

    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
        return false;
    }
    size_t left() const { return n_ - pos_; }

    bool charge(size_t bytes) {
        if (bytes > limits_.max_bytes - spent_) return fail("value larger than the limit");
        spent_ += bytes;
        return true;
    }

    bool u8(std::uint8_t& b) {
        if (left() < 1) return fail("truncated");
        b = p_[pos_++];
        return true;
    }

    bool u29(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!u8(b)) return false;
            if (i == 3) {
                v = (v << 8) | b;
                return true;
            }
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return true;
    }

    bool f64(double& d) {
        if (left() < 8) return fail("truncated");
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | p_[pos_++];
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }

    // UTF-8-vr: an inline text (added to the string table unless empty) or a reference.
    bool text(std::string& out) {
        std::uint32_t h;
        if (!u29(h)) return false;
        std::uint32_t n = h >> 1;
        if (!(h & 1)) {
            if (n >= strings_.size()) return fail("string reference past the table");
            auto [off, len] = strings_[n];
            if (!charge(len)) return false;
            out.assign(reinterpret_cast<const char*>(p_ + off), len);
            return true;
        }
        if (n > left()) return fail("string length past the end");
        if (!charge(n)) return false;
        out.assign(reinterpret_cast<const char*>(p_ + pos_), n);
        if (n > 0) strings_.emplace_back(pos_, n);
        pos_ += n;
        return true;
    }

    // A value read by reference: only objects read to their end may be named again. A
    // reference costs what the object cost, so a reader that copies what references name
    // stays within the budget however often the input names one object.
    bool object_ref(std::uint32_t h, Value& out) {
        std::uint32_t i = h >> 1;
        if (i >= objects_.size()) return fail("object reference past the table");
        if (!objects_[i].done) return fail("cyclic object reference");
        if (!charge(objects_[i].cost)) return false;
        out = objects_[i].v;
        return true;
    }

    size_t open_object() {
        objects_.push_back({});
        return objects_.size() - 1;
    }
    // `start`: the budget spent when the object's reading began, after its marker.
    void close_object(size_t i, Value v, size_t start) {
        objects_[i].v = std::move(v);
        objects_[i].done = true;
        objects_[i].cost = spent_ - start + kValueCost;
    }

    bool value(Value& out, size_t depth) {
        if (depth > limits_.max_depth) return fail("nested too deeply");
        if (!charge(kValueCost)) return false;
        std::uint8_t m;
        if (!u8(m)) return false;
        switch (m) {
            case kUndefined:
            case kNull: out = Value(); return true;
            case kFalse: out = Value(false); return true;
            case kTrue: out = Value(true); return true;
            case kInteger: {
                std::uint32_t u;
                if (!u29(u)) return false;
                std::int32_t i = static_cast<std::int32_t>(u);
                if (u & 0x10000000) i = static_cast<std::int32_t>(u | 0xE0000000u);
                out = Value(static_cast<int>(i));
                return true;
            }
            case kDouble: {
                double d;
                if (!f64(d)) return false;
                out = Value(d);
                return true;
            }
            case kString: {
                std::string s;
                if (!text(s)) return false;
                out = Value(std::move(s));
                return true;
            }
            case kDate: return date(out);
            case kArray: return array(out, depth);
            case kObject: return object(out, depth);
            case kByteArray: return byte_array(out);
            case kXmlDoc:
            case kXml: return fail("XML values are not supported");
            default:
                if (m <= kDictionary) return fail("vectors and dictionaries are not supported");
                return fail("unknown marker " + std::to_string(m));
        }
    }

    bool date(Value& out) {
        size_t start = spent_;
        std::uint32_t h;
        if (!u29(h)) return false;
        if (!(h & 1)) return object_ref(h, out);
        size_t slot = open_object();
        double ms;
        if (!f64(ms)) return false;
        out = Value(std::make_shared<Date>(ms));
        close_object(slot, out, start);
        return true;
    }

    bool byte_array(Value& out) {
        size_t start = spent_;
        std::uint32_t h;
        if (!u29(h)) return false;
        if (!(h & 1)) return object_ref(h, out);
        std::uint32_t n = h >> 1;
        if (n > left()) return fail("byte array length past the end");
        if (!charge(n)) return false;
        size_t slot = open_object();
        auto b = std::make_shared<ByteArray>(Bytes(p_ + pos_, p_ + pos_ + n));
        pos_ += n;
        out = Value(std::move(b));
        close_object(slot, out, start);
        return true;
    }

    bool array(Value& out, size_t depth) {
        size_t start = spent_;
        std::uint32_t h;
        if (!u29(h)) return false;
        if (!(h & 1)) return object_ref(h, out);
        std::uint32_t count = h >> 1;
        // Every element takes at least one byte.
        if (count > left()) return fail("array length past the end");
        size_t slot = open_object();
        std::vector<std::pair<std::string, Value>> assoc;
        for (;;) {
            std::string name;
            if (!text(name)) return false;
            if (name.empty()) break;
            Value v;
            if (!value(v, depth + 1)) return false;
            assoc.emplace_back(std::move(name), std::move(v));
        }
        List dense;
        dense.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Value v;
            if (!value(v, depth + 1)) return false;
            dense.push_back(std::move(v));
        }
        if (assoc.empty()) {
            out = Value::list_of(std::move(dense));
        } else {
            auto mixed = std::make_shared<MixedArray>();
            mixed->assoc = std::move(assoc);
            mixed->dense = std::move(dense);
            out = Value(std::move(mixed));
        }
        close_object(slot, out, start);
        return true;
    }

    bool traits(std::uint32_t h, size_t& out) {
        if (!(h & 2)) {
            std::uint32_t i = h >> 2;
            if (i >= traits_.size()) return fail("traits reference past the table");
            out = i;
            return true;
        }
        if (h & 4) return fail("externalizable objects are not supported");
        Traits t;
        t.dynamic = (h & 8) != 0;
        std::uint32_t count = h >> 4;
        if (count > left()) return fail("member count past the end");
        if (!text(t.class_name)) return false;
        t.sealed.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name;
            if (!text(name)) return false;
            t.sealed.push_back(std::move(name));
        }
        traits_.push_back(std::move(t));
        out = traits_.size() - 1;
        return true;
    }

    bool object(Value& out, size_t depth) {
        size_t start = spent_;
        std::uint32_t h;
        if (!u29(h)) return false;
        if (!(h & 1)) return object_ref(h, out);
        size_t ti = 0;
        if (!traits(h, ti)) return false;
        size_t slot = open_object();

        // traits_ may grow while members are read: it is indexed afresh each time.
        std::shared_ptr<AmfObject> typed;
        if (!traits_[ti].class_name.empty()) {
            auto& reg = registry().by_alias;
            auto it = reg.find(traits_[ti].class_name);
            if (it != reg.end() && it->second) typed = it->second();
        }
        if (!typed && !traits_[ti].class_name.empty())
            typed = std::make_shared<ForeignObject>(traits_[ti].class_name, traits_[ti].sealed, traits_[ti].dynamic);
        auto record = typed ? nullptr : std::make_shared<Record>();

        auto put = [&](std::string name, Value v, bool sealed) {
            if (typed) {
                if (sealed) typed->amf_set(name, v);
                else typed->amf_set_dynamic(name, v);
            } else {
                (*record)[std::move(name)] = std::move(v);
            }
        };
        size_t sealed = traits_[ti].sealed.size();
        for (size_t i = 0; i < sealed; ++i) {
            Value v;
            if (!value(v, depth + 1)) return false;
            std::string name = traits_[ti].sealed[i];
            if (!charge(name.size())) return false;
            put(std::move(name), std::move(v), true);
        }
        if (traits_[ti].dynamic) {
            for (;;) {
                std::string name;
                if (!text(name)) return false;
                if (name.empty()) break;
                Value v;
                if (!value(v, depth + 1)) return false;
                put(std::move(name), std::move(v), false);
            }
        }
        out = typed ? Value(std::move(typed)) : Value(std::move(record));
        close_object(slot, out, start);
        return true;
    }

    const std::uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    Limits limits_;
    size_t spent_ = 0;
    std::string error_;
    std::vector<std::pair<size_t, size_t>> strings_;  // offset and length in the input
    std::vector<Entry> objects_;
    std::vector<Traits> traits_;
};

class Writer {
public:
    Writer(Bytes& out, size_t max_depth) : out_(out), max_depth_(max_depth) {}

    bool top(const Value& v) { return value(v, 0); }
    bool top_object(const AmfObject& o) {
        out_.push_back(kObject);
        return typed(o, 0);
    }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }

    void u29(std::uint32_t v) {
        v &= kU29Max;
        if (v < 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            out_.push_back(static_cast<std::uint8_t>(0x80 | (v >> 7)));
            out_.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            out_.push_back(static_cast<std::uint8_t>(0x80 | (v >> 14)));
            out_.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 7) & 0x7F)));
            out_.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            out_.push_back(static_cast<std::uint8_t>(0x80 | (v >> 22)));
            out_.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 15) & 0x7F)));
            out_.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 8) & 0x7F)));
            out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
    }

    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 7; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    bool text(const std::string& s) {
        if (s.empty()) {
            out_.push_back(0x01);
            return true;
        }
        auto it = strings_.find(s);
        if (it != strings_.end()) {
            u29(it->second << 1);
            return true;
        }
        if (s.size() > kMaxLength) return fail("text longer than AMF3 can hold");
        u29((static_cast<std::uint32_t>(s.size()) << 1) | 1);
        out_.insert(out_.end(), s.begin(), s.end());
        std::uint32_t index = static_cast<std::uint32_t>(strings_.size());
        strings_.emplace(s, index);
        return true;
    }

    // Writes a reference when the object was written before; else reserves its index.
    // Returns 1 when done (reference written), 0 to write it inline, -1 on a cycle.
    int reference(const void* id) {
        auto it = objects_.find(id);
        if (it != objects_.end()) {
            if (open_.count(id)) return -1;
            u29(it->second << 1);
            return 1;
        }
        std::uint32_t index = static_cast<std::uint32_t>(objects_.size());
        objects_.emplace(id, index);
        open_.insert(id);
        return 0;
    }

    bool inline_or_ref(const void* id, bool& done) {
        int r = reference(id);
        if (r < 0) return fail("cyclic value");
        done = r == 1;
        return true;
    }

    void null_with_trace(const char* what) {
        trace(std::string("[AMF3] ") + what + " cannot be stored; written as null");
        out_.push_back(kNull);
    }

    bool member_name(const std::string& name) {
        if (name.empty()) {
            trace("[AMF3] a member with an empty name cannot be stored; left out");
            return false;
        }
        return true;
    }

    bool value(const Value& v, size_t depth) {
        if (depth > max_depth_) return fail("value nested too deeply");
        // Objects are known by address: each one stays alive until the end, so that a
        // member computed afresh cannot take the address of one written before.
        if (!v.is_null() && (v.is_list() || v.is_record() || v.is_object())) keep_.push_back(v);
        switch (v.kind()) {
            case Value::Kind::Absent: out_.push_back(kNull); return true;
            case Value::Kind::Bool: out_.push_back(v.as_bool() ? kTrue : kFalse); return true;
            case Value::Kind::Int: {
                int i = v.as_int();
                if (i >= kIntMin && i <= kIntMax) {
                    out_.push_back(kInteger);
                    u29(static_cast<std::uint32_t>(i));
                } else {
                    out_.push_back(kDouble);
                    f64(i);
                }
                return true;
            }
            case Value::Kind::Real:
                out_.push_back(kDouble);
                f64(v.as_real());
                return true;
            case Value::Kind::Text: out_.push_back(kString); return text(v.as_text());
            case Value::Kind::Fn: null_with_trace("a function"); return true;
            case Value::Kind::NodeRef:
                if (v.is_null()) out_.push_back(kNull);
                else null_with_trace("a display node");
                return true;
            case Value::Kind::ListRef:
                if (v.is_null()) {
                    out_.push_back(kNull);
                    return true;
                }
                return array(v.as_list().get(), *v.as_list(), nullptr, depth);
            case Value::Kind::RecordRef:
                if (v.is_null()) {
                    out_.push_back(kNull);
                    return true;
                }
                return record(*v.as_record(), depth);
            case Value::Kind::ObjectRef: return object(v.as_object(), depth);
        }
        return true;
    }

    bool object(const std::shared_ptr<Object>& o, size_t depth) {
        if (!o) {
            out_.push_back(kNull);
            return true;
        }
        if (auto* d = dynamic_cast<const Date*>(o.get())) {
            out_.push_back(kDate);
            bool done;
            if (!inline_or_ref(d, done)) return false;
            if (done) return true;
            u29(1);
            f64(d->ms);
            open_.erase(d);
            return true;
        }
        if (auto* b = dynamic_cast<const ByteArray*>(o.get())) {
            out_.push_back(kByteArray);
            bool done;
            if (!inline_or_ref(b, done)) return false;
            if (done) return true;
            if (b->bytes.size() > kMaxLength) return fail("byte array longer than AMF3 can hold");
            u29((static_cast<std::uint32_t>(b->bytes.size()) << 1) | 1);
            out_.insert(out_.end(), b->bytes.begin(), b->bytes.end());
            open_.erase(b);
            return true;
        }
        if (auto* m = dynamic_cast<const MixedArray*>(o.get())) return array(m, m->dense, &m->assoc, depth);
        if (auto* a = dynamic_cast<const AmfObject*>(o.get())) {
            out_.push_back(kObject);
            return typed(*a, depth);
        }
        null_with_trace("an object of an unknown class");
        return true;
    }

    bool array(const void* id, const List& dense, const std::vector<std::pair<std::string, Value>>* assoc,
               size_t depth) {
        out_.push_back(kArray);
        bool done;
        if (!inline_or_ref(id, done)) return false;
        if (done) return true;
        if (dense.size() > kMaxLength) return fail("array longer than AMF3 can hold");
        u29((static_cast<std::uint32_t>(dense.size()) << 1) | 1);
        if (assoc) {
            for (const auto& [name, v] : *assoc) {
                if (!member_name(name)) continue;
                if (!text(name) || !value(v, depth + 1)) return false;
            }
        }
        out_.push_back(0x01);
        for (const auto& v : dense)
            if (!value(v, depth + 1)) return false;
        open_.erase(id);
        return true;
    }

    // Traits inline the first time, as a reference after.
    bool write_traits(const std::string& class_name, bool dynamic, const std::vector<std::string>& sealed) {
        std::string key;
        auto add = [&key](const std::string& s) {
            key += std::to_string(s.size());
            key += ':';
            key += s;
        };
        add(class_name);
        key += dynamic ? 'd' : 's';
        for (const auto& s : sealed) add(s);
        auto it = traits_.find(key);
        if (it != traits_.end()) {
            u29((it->second << 2) | 1);
            return true;
        }
        if (sealed.size() > (kU29Max >> 4)) return fail("too many sealed members");
        u29((static_cast<std::uint32_t>(sealed.size()) << 4) | (dynamic ? 8u : 0u) | 3u);
        if (!text(class_name)) return false;
        for (const auto& s : sealed)
            if (!text(s)) return false;
        std::uint32_t index = static_cast<std::uint32_t>(traits_.size());
        traits_.emplace(std::move(key), index);
        return true;
    }

    bool record(const Record& r, size_t depth) {
        out_.push_back(kObject);
        bool done;
        if (!inline_or_ref(&r, done)) return false;
        if (done) return true;
        if (!write_traits("", true, {})) return false;
        for (const auto& [name, v] : r) {
            if (!member_name(name)) continue;
            if (!text(name) || !value(v, depth + 1)) return false;
        }
        out_.push_back(0x01);
        open_.erase(&r);
        return true;
    }

    bool typed(const AmfObject& o, size_t depth) {
        bool done;
        if (!inline_or_ref(&o, done)) return false;
        if (done) return true;
        std::vector<std::string> sealed = o.amf_sealed_names();
        bool dynamic = o.amf_dynamic();
        if (!write_traits(alias_of(o), dynamic, sealed)) return false;
        for (const auto& name : sealed)
            if (!value(o.amf_get(name), depth + 1)) return false;
        if (dynamic) {
            for (const auto& [name, v] : o.amf_dynamic_members()) {
                if (!member_name(name)) continue;
                if (!text(name) || !value(v, depth + 1)) return false;
            }
            out_.push_back(0x01);
        }
        open_.erase(&o);
        return true;
    }

    Bytes& out_;
    size_t max_depth_;
    std::string error_;
    std::unordered_map<std::string, std::uint32_t> strings_;
    std::unordered_map<const void*, std::uint32_t> objects_;
    std::unordered_set<const void*> open_;
    std::unordered_map<std::string, std::uint32_t> traits_;
    std::vector<Value> keep_;
};

bool finish(Writer& w, bool ok, Bytes& out, size_t start) {
    if (ok) return true;
    out.resize(start);
    trace("[AMF3] cannot write the value: " + w.error());
    return false;
}

}  // namespace

void register_class_alias(const std::string& alias, std::type_index type, Factory make) {
    auto& r = registry();
    r.by_alias[alias] = std::move(make);
    r.by_type.insert_or_assign(type, alias);
}

Value ForeignObject::amf_get(const std::string& name) const {
    for (size_t i = 0; i < sealed_names.size() && i < sealed_values.size(); ++i)
        if (sealed_names[i] == name) return sealed_values[i];
    return {};
}

void ForeignObject::amf_set(const std::string& name, const Value& value) {
    for (size_t i = 0; i < sealed_names.size(); ++i) {
        if (sealed_names[i] != name) continue;
        if (sealed_values.size() < sealed_names.size()) sealed_values.resize(sealed_names.size());
        sealed_values[i] = value;
        return;
    }
}

void ForeignObject::amf_set_dynamic(const std::string& name, const Value& value) {
    dynamic_members.emplace_back(name, value);
}

std::string alias_of(const Object& o) {
    if (auto* f = dynamic_cast<const ForeignObject*>(&o)) return f->alias;
    auto& r = registry();
    auto it = r.by_type.find(std::type_index(typeid(o)));
    return it == r.by_type.end() ? std::string() : it->second;
}

Decoded decode(const std::uint8_t* data, size_t size, const Limits& limits) {
    if (!data) size = 0;
    static const std::uint8_t none = 0;
    return Reader(data ? data : &none, size, limits).run();
}

bool encode(const Value& v, Bytes& out, size_t max_depth) {
    size_t start = out.size();
    Writer w(out, max_depth);
    return finish(w, w.top(v), out, start);
}

Bytes encode(const Value& v) {
    Bytes out;
    encode(v, out);
    return out;
}

Bytes encode_object(const AmfObject& o) {
    Bytes out;
    Writer w(out, Limits{}.max_depth);
    finish(w, w.top_object(o), out, 0);
    return out;
}

}  // namespace amf3
}  // namespace rt
