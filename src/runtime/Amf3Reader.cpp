/*
 * Decodes one AMF3 value in a single forward pass over a byte buffer. decode() builds a Reader,
 * whose run() calls value(); that reads a marker and passes on to a method for the kind, and
 * arrays and objects call value() again one level deeper. The methods share a cursor, a size
 * budget and three tables of strings, objects and traits. Entries must be added in stream order,
 * because the input names them by index. The first failure records its text, and each caller then
 * returns false up to run().
 */
#include <cstring>

#include "runtime/Amf3.h"
#include "runtime/Amf3Format.h"

namespace rt {
namespace amf3 {

namespace {

using namespace format;

// What one decoded value or member costs against the size limit, beyond its texts.
constexpr size_t kValueCost = 32;

// The shape of an object. An empty class_name makes object() build a plain Record, any other name
// a typed object.
struct Traits {
    std::string class_name;
    std::vector<std::string> sealed;
    bool dynamic = false;
};

class Reader {
public:
    // The input is not copied, so the buffer must outlive the Reader.
    Reader(const std::uint8_t* data, size_t size, const Limits& limits) : p_(data), n_(size), limits_(limits) {}

    Decoded run() {
        Decoded d;
        d.ok = value(d.value, 0);
        // Set on failure too, where it tells how far the cursor got.
        d.consumed = pos_;
        if (!d.ok) {
            d.value = Value();
            d.error = error_;
        }
        return d;
    }

private:
    // A slot of the object table. While `done` is false the object's members are still being read,
    // which is how object_ref() recognises a cycle.
    struct Entry {
        Value v;
        bool done = false;
        size_t cost = 0;  // what the value cost against the budget, its references expanded
    };

    // Keeps only the first error and its position. Returning false lets callers write `return
    // fail(...)`.
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
        return false;
    }
    size_t left() const { return n_ - pos_; }

    bool charge(size_t bytes) {
        // spent_ never passes max_bytes, so the subtraction cannot wrap, whereas spent_ + bytes
        // could overflow for a huge request.
        if (bytes > limits_.max_bytes - spent_) return fail("value larger than the limit");
        spent_ += bytes;
        return true;
    }

    bool u8(std::uint8_t& b) {
        if (left() < 1) return fail("truncated");
        b = p_[pos_++];
        return true;
    }

    // Variable-length number: the first three bytes give 7 bits each and use the top bit for "more
    // follows"; a fourth gives all 8, for 29 in total. The bytes 81 00 read as (1 << 7) | 0 = 128.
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
        // The high byte comes first in the stream, so shifting builds the same bits on any host.
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | p_[pos_++];
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }

    // UTF-8-vr: an inline text (added to the string table unless empty) or a reference.
    bool text(std::string& out) {
        std::uint32_t h;
        if (!u29(h)) return false;
        // The low bit tells inline text (1) from a reference (0), and the rest is a length or an
        // index: 07 starts an inline text of 3 bytes, 02 names table entry 1.
        std::uint32_t n = h >> 1;
        if (!(h & 1)) {
            if (n >= strings_.size()) return fail("string reference past the table");
            auto [off, len] = strings_[n];
            // A reference makes a full copy, so it costs the full length although it takes only a
            // few bytes of input.
            if (!charge(len)) return false;
            out.assign(reinterpret_cast<const char*>(p_ + off), len);
            return true;
        }
        if (n > left()) return fail("string length past the end");
        if (!charge(n)) return false;
        out.assign(reinterpret_cast<const char*>(p_ + pos_), n);
        // An empty text gets no index; adding one would shift every later string reference.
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
        // An unfinished entry is an object enclosing the value being read, and its `v` is still
        // empty.
        if (!objects_[i].done) return fail("cyclic object reference");
        if (!charge(objects_[i].cost)) return false;
        out = objects_[i].v;
        return true;
    }

    // Takes the index before any member is read, so an outer object comes before the objects
    // inside it. Callers keep the index, not a reference, since nested objects may reallocate the
    // vector.
    size_t open_object() {
        objects_.push_back({});
        return objects_.size() - 1;
    }
    // `start`: the budget spent when the object's reading began, after its marker.
    void close_object(size_t i, Value v, size_t start) {
        objects_[i].v = std::move(v);
        objects_[i].done = true;
        // `start` was taken after value() had charged for this object, so that charge is added
        // back. Costs of references inside are included: a list naming the previous list twice at
        // least doubles the cost at each level.
        objects_[i].cost = spent_ - start + kValueCost;
    }

    bool value(Value& out, size_t depth) {
        // The top value has depth 0, so max_depth counts the levels allowed beneath it.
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
                // Bit 28 is the sign, so it is copied into the three bits above: 0x1FFFFFFF
                // becomes 0xFFFFFFFF, which is -1.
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
                // Markers 0x0D to 0x11 end up here, as every lower one has its own case.
                if (m <= kDictionary) return fail("vectors and dictionaries are not supported");
                return fail("unknown marker " + std::to_string(m));
        }
    }

    bool date(Value& out) {
        size_t start = spent_;
        std::uint32_t h;
        if (!u29(h)) return false;
        if (!(h & 1)) return object_ref(h, out);
        // The slot is taken only for an inline date; a reference must not add an entry.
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
        // Checked before the copy below, which would otherwise run past the input.
        if (n > left()) return fail("byte array length past the end");
        if (!charge(n)) return false;
        size_t slot = open_object();
        auto b = std::make_shared<ByteArray>(Bytes(p_ + pos_, p_ + pos_ + n));
        pos_ += n;
        out = Value(std::move(b));
        close_object(slot, out, start);
        return true;
    }

    // The header holds the dense count. Name-value pairs follow up to an empty name, then the
    // dense elements.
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
        // count is no larger than the bytes left, so the input size bounds this reservation.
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

    // `h` is the object header, whose bit 0 the caller has tested. Bit 1 marks inline traits, bit
    // 2 externalizable, bit 3 dynamic, and the rest is the sealed count: 0x0B is dynamic with no
    // sealed members, 0x23 is sealed with two. With bit 1 clear, the bits from 2 up are a table
    // index.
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
        // Each name takes at least one byte.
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
        // Traits hold only texts, so taking the slot after them but before the members still gives
        // the index the stream counts on.
        size_t slot = open_object();

        // traits_ may grow while members are read: it is indexed afresh each time.
        std::shared_ptr<AmfObject> typed;
        if (!traits_[ti].class_name.empty()) {
            if (Factory make = factory_of(traits_[ti].class_name)) typed = make();
        }
        // Reached both for an alias without a factory and for a factory that returns null.
        if (!typed && !traits_[ti].class_name.empty())
            typed = std::make_shared<ForeignObject>(traits_[ti].class_name, traits_[ti].sealed, traits_[ti].dynamic);
        // Exactly one of `typed` and `record` is set from here on.
        auto record = typed ? nullptr : std::make_shared<Record>();

        auto put = [&](std::string name, Value v, bool sealed) {
            if (typed) {
                if (sealed)
                    typed->amf_set(name, v);
                else
                    typed->amf_set_dynamic(name, v);
            } else {
                (*record)[std::move(name)] = std::move(v);
            }
        };
        size_t sealed = traits_[ti].sealed.size();
        for (size_t i = 0; i < sealed; ++i) {
            Value v;
            if (!value(v, depth + 1)) return false;
            std::string name = traits_[ti].sealed[i];
            // The names were charged once with the traits, but each object handles its own copy:
            // 100 objects sharing 10 bytes of names add 1000.
            if (!charge(name.size())) return false;
            put(std::move(name), std::move(v), true);
        }
        if (traits_[ti].dynamic) {
            for (;;) {
                std::string name;
                if (!text(name)) return false;
                // An empty name ends the dynamic members, so no member can carry one.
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
    // Only grows during a decode and stays within limits_.max_bytes.
    size_t spent_ = 0;
    std::string error_;
    std::vector<std::pair<size_t, size_t>> strings_;  // offset and length in the input
    std::vector<Entry> objects_;
    std::vector<Traits> traits_;
};

}  // namespace

Decoded decode(const std::uint8_t* data, size_t size, const Limits& limits) {
    // Null data is treated as empty input; `none` only gives the Reader a valid pointer and is not
    // read, as the size is 0.
    if (!data) size = 0;
    static const std::uint8_t none = 0;
    return Reader(data ? data : &none, size, limits).run();
}

}  // namespace amf3
}  // namespace rt
