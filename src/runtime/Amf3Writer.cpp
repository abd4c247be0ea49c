/*
 * Appends one value to a byte buffer in AMF3 form. encode() and encode_object() each set up a
 * Writer, which walks the value depth first through value() and a method for each compound kind.
 * Texts, objects and traits get indexes in the order they are first written, so that a reader
 * counting the same way can resolve the references. A failure may leave half a value behind, and
 * finish() then cuts the buffer back to its starting length.
 */
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Amf3.h"
#include "runtime/Amf3Format.h"
#include "runtime/Trace.h"

namespace rt {
namespace amf3 {

namespace {

using namespace format;

// Serves one top value: references count from the start of that value, so a second one needs a new
// Writer with empty tables.
class Writer {
public:
    Writer(Bytes& out, size_t max_depth) : out_(out), max_depth_(max_depth) {}

    bool top(const Value& v) { return value(v, 0); }
    bool top_object(const AmfObject& o) {
        // typed() expects the marker to be out already, as object() does for nested values.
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
        // Keeps the low 29 bits, which for a negative int is its two's complement form: -1 becomes
        // 0x1FFFFFFF and is written as FF FF FF FF. A value of 128 takes two bytes, 81 00.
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
            // The last of four bytes carries 8 bits instead of 7, so the shifts are 22, 15 and 8
            // rather than 21, 14 and 7.
            out_.push_back(static_cast<std::uint8_t>(0x80 | (v >> 22)));
            out_.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 15) & 0x7F)));
            out_.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 8) & 0x7F)));
            out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
    }

    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // High byte first, whatever the host's byte order.
        for (int i = 7; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    bool text(const std::string& s) {
        if (s.empty()) {
            // An inline text of length 0. It takes no index, which matches the reader's string
            // table.
            out_.push_back(0x01);
            return true;
        }
        auto it = strings_.find(s);
        if (it != strings_.end()) {
            u29(it->second << 1);
            return true;
        }
        // The length shares 29 bits with the inline flag, which leaves 28 for it.
        if (s.size() > kMaxLength) return fail("text longer than AMF3 can hold");
        // The low bit marks inline text: "abc" is written as 07 61 62 63, and later as a reference
        // with that bit clear.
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
            // An id still in open_ belongs to an object enclosing this one. One that is in
            // objects_ alone was finished, and may be named again.
            if (open_.count(id)) return -1;
            u29(it->second << 1);
            return 1;
        }
        std::uint32_t index = static_cast<std::uint32_t>(objects_.size());
        objects_.emplace(id, index);
        // The caller must erase the id once the object is complete, or a later, valid reference
        // would be taken for a cycle. Failing paths leave it, as the whole write is given up.
        open_.insert(id);
        return 0;
    }

    // Sets `done` when a reference was written and the caller has nothing to add. The caller
    // writes the type marker first, since a reference follows that marker too.
    bool inline_or_ref(const void* id, bool& done) {
        int r = reference(id);
        if (r < 0) return fail("cyclic value");
        done = r == 1;
        return true;
    }

    // Writes a whole value, so it must be called before any marker has gone out.
    void null_with_trace(const char* what) {
        trace(std::string("[AMF3] ") + what + " cannot be stored; written as null");
        out_.push_back(kNull);
    }

    bool member_name(const std::string& name) {
        // The format ends a member list with an empty name, so writing one would cut the list
        // short and make the reader take the value for something else.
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
                // Ints beyond 29 signed bits go out as doubles and read back as reals: 268435455
                // is still an integer, 268435456 is not.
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
                if (v.is_null())
                    out_.push_back(kNull);
                else
                    null_with_trace("a display node");
                return true;
            case Value::Kind::ListRef:
                if (v.is_null()) {
                    out_.push_back(kNull);
                    return true;
                }
                // The address of the list is its identity, so two values sharing one list give one
                // array and one reference.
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
        // The cast pointer serves as the id. An object takes the same branch each time, so it
        // keeps the same address.
        if (auto* d = dynamic_cast<const Date*>(o.get())) {
            out_.push_back(kDate);
            bool done;
            if (!inline_or_ref(d, done)) return false;
            if (done) return true;
            // Only the inline flag; the date's milliseconds follow as a double.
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

    // `assoc` is null for a plain list. The stream order is count, named members, an empty name,
    // then dense elements: the list [1, 2] becomes 09 05 01 04 01 04 02.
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
        // The empty name that ends the named members, needed even when there are none.
        out_.push_back(0x01);
        for (const auto& v : dense)
            if (!value(v, depth + 1)) return false;
        open_.erase(id);
        return true;
    }

    // Traits inline the first time, as a reference after.
    bool write_traits(const std::string& class_name, bool dynamic, const std::vector<std::string>& sealed) {
        // The key joins class name, dynamic flag and sealed names. Length prefixes keep different
        // shapes apart: names "ab", "c" give 2:ab1:c, while "a", "bc" give 1:a2:bc.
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
            // Bit 0 says the object is inline, and the clear bit 1 says its traits are a
            // reference.
            u29((it->second << 2) | 1);
            return true;
        }
        // Four flag bits leave 25 for the count.
        if (sealed.size() > (kU29Max >> 4)) return fail("too many sealed members");
        // A record gives 0 | 8 | 3 = 0x0B; a sealed class with two members gives 0x20 | 3 = 0x23.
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
        // Every record has the same shape, no class name and only dynamic members, so all after
        // the first refer to one traits entry. A first, empty record is 0A 0B 01 01.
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
        // Both ways in use the AmfObject address, so a member that leads back to the top object is
        // found as a cycle.
        if (!inline_or_ref(&o, done)) return false;
        if (done) return true;
        // One list serves both the traits and the loop below, so the values match the names in
        // count and order. The reader relies on this, as sealed values carry no names.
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
        // From here on the object can be written as a reference.
        open_.erase(&o);
        return true;
    }

    Bytes& out_;
    size_t max_depth_;
    std::string error_;
    std::unordered_map<std::string, std::uint32_t> strings_;
    std::unordered_map<const void*, std::uint32_t> objects_;
    // The objects begun but not finished; each is also in objects_.
    std::unordered_set<const void*> open_;
    std::unordered_map<std::string, std::uint32_t> traits_;
    std::vector<Value> keep_;
};

bool finish(Writer& w, bool ok, Bytes& out, size_t start) {
    if (ok) return true;
    // The Writer only appends, so this drops just its own bytes and keeps what the caller already
    // had in the buffer.
    out.resize(start);
    trace("[AMF3] cannot write the value: " + w.error());
    return false;
}

}  // namespace

bool encode(const Value& v, Bytes& out, size_t max_depth) {
    size_t start = out.size();
    Writer w(out, max_depth);
    // w.top(v) runs before the body of finish(), so w.error() is already set when it is read
    // there.
    return finish(w, w.top(v), out, start);
}

Bytes encode(const Value& v) {
    Bytes out;
    // The result can be ignored, as a failure leaves `out` empty.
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
