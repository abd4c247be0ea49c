/*
 * Converts between JSON text and Value. For reading, parse runs nlohmann's SAX reader, which calls
 * Builder for each token; Builder keeps the unfinished containers on a stack and leaves the
 * finished value in result. For writing, stringify has ToJson copy the Value into an nlohmann tree
 * and dumps that as text.
 */
#include "runtime/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace rt::json {

namespace {

// Builds the value while the parser reads, without recursion: the open lists and records
// are a stack, so nesting costs no native stack and is capped before it is built.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(int max_depth) : max_depth_(max_depth) {}

    bool null() override { return put(Value()); }
    bool boolean(bool v) override { return put(Value(v)); }
    bool number_integer(number_integer_t v) override {
        // The reader sends negative integers here: -2147483648 still fits an int, -2147483649
        // becomes a real. Beyond 2^53 a double may lose the lowest digits.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return put(Value(static_cast<int>(v)));
        return put(Value(static_cast<double>(v)));
    }
    bool number_unsigned(number_unsigned_t v) override {
        // Integers without a minus sign arrive here: 2147483647 stays an int, 2147483648 becomes a
        // real. The limit is cast so that both sides compare as unsigned.
        if (v <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
            return put(Value(static_cast<int>(v)));
        return put(Value(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return put(Value(std::move(v))); }
    bool binary(binary_t&) override { return fail("binary data"); }
    bool start_object(std::size_t) override { return open(Value::record()); }
    bool key(string_t& k) override {
        // Held until the value arrives: put stores a scalar under it, and open saves it beside a
        // new container.
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::list()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return fail(ex.what());
    }

    Value result;
    std::string error;

private:
    struct Open {
        Value container;
        std::string key;  // the key this container is stored under in its parent record
    };
    bool fail(const std::string& why) {
        // Keeps the first reason only; the false that goes back to the reader stops the parse.
        if (error.empty()) error = why;
        return false;
    }
    bool put(Value v) {
        // With nothing open, the value is the whole text's result, either a lone scalar or the
        // outermost container that close has just popped.
        if (stack_.empty()) {
            result = std::move(v);
        } else if (stack_.back().container.is_list()) {
            stack_.back().container.push(std::move(v));
        } else {
            stack_.back().container.set(key_, std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        // The stack holds the containers already open. With max_depth 2, [[1]] passes, but the
        // third bracket of [[[1]]] finds two open and fails.
        if (static_cast<int>(stack_.size()) >= max_depth_) return fail("nested deeper than the limit");
        stack_.push_back({std::move(container), key_});
        return true;
    }
    bool close() {
        // Popped before put runs, so that put sees the parent on top. The saved key must come back
        // first, because inner members overwrite key_: in {"a":{"b":1}} it is "b" at the inner
        // closing brace and has to be "a" when the record is stored.
        Open done = std::move(stack_.back());
        stack_.pop_back();
        key_ = done.key;
        return put(std::move(done.container));
    }

    int max_depth_;
    std::vector<Open> stack_;
    std::string key_;
};

nlohmann::json ToJson(const Value& v, int depth) {
    // Bounds the recursion on the native stack; the outermost value has depth 0, and whatever lies
    // below depth 512 is written as null.
    if (depth > 512) return nullptr;
    switch (v.kind()) {
        case Value::Kind::Bool: return v.as_bool();
        case Value::Kind::Int: return v.as_int();
        case Value::Kind::Real: {
            double d = v.as_real();
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Value::Kind::Text: return v.as_text();
        case Value::Kind::ListRef: {
            auto out = nlohmann::json::array();
            if (auto l = v.as_list())
                for (const Value& item : *l) out.push_back(ToJson(item, depth + 1));
            return out;
        }
        case Value::Kind::RecordRef: {
            // nlohmann's default object sorts its keys, so the text lists them in that order,
            // however the record iterates.
            auto out = nlohmann::json::object();
            if (auto r = v.as_record())
                for (const auto& [k, item] : *r) out[k] = ToJson(item, depth + 1);
            return out;
        }
        default: return nullptr;
    }
}

}  // namespace

std::optional<Value> parse(const std::string& text, std::string* error, int max_depth) {
    Builder b(max_depth);
    // The final true asks for strict reading: anything but white space after the first value is an
    // error, so "1 2" is refused.
    bool ok = nlohmann::json::sax_parse(text, &b, nlohmann::json::input_format_t::json, true);
    if (!ok) {
        // Written on failure only; after a success *error still holds what the caller had there.
        if (error) *error = b.error.empty() ? "not JSON" : b.error;
        return std::nullopt;
    }
    return b.result;
}

std::string stringify(const Value& value) {
    // An indent of -1 puts everything on one line, and false leaves non-ASCII characters as UTF-8.
    // Without the replace handler, dump would throw on invalid UTF-8.
    return ToJson(value, 0).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rt::json
