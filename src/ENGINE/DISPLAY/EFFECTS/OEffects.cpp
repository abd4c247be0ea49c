/*
 * Turns a render descriptor into a bitmap through a named effect and reuses earlier renders. Make
 * writes the descriptor out as a text key, looks it up in OGlobal's local cache and, on a miss,
 * runs the effect and stores the result if it may be shared. The same cache holds the numbers that
 * stand for factory functions inside the keys.
 */
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"

#include <charconv>
#include <cstdio>

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Library.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace {

constexpr const char* kFunctionsIndex = "functionsIndex";

// The cache entry that holds a factory function's number; it cannot be mistaken for a
// descriptor key, which starts with '['.
std::string function_entry(const rt::Function& f) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "#fn %p", f.identity());
    return buf;
}

// The first function seen gets 1, the next 2, and each keeps its number while its entry stays in
// the cache.
int function_number(const rt::Function& f) {
    auto& cache = OGlobal::LocalCache();
    std::string entry = function_entry(f);
    auto it = cache.find(entry);
    if (it != cache.end()) return it->second.as_int();
    int n = cache[kFunctionsIndex].as_int(0) + 1;
    cache[kFunctionsIndex] = n;
    cache[entry] = n;
    return n;
}

// The length prefix stops text from passing for structure: the single text "a,b" becomes s3:a,b,
// while the two texts "a" and "b" become s1:a,s1:b.
void text_item(std::string& out, char tag, const std::string& s) {
    out += tag;
    out += std::to_string(s.size());
    out += ':';
    out += s;
}

void key_of(const rt::Value& v, std::string& out, bool& cacheable) {
    using K = rt::Value::Kind;
    switch (v.kind()) {
        case K::Absent: out += 'z'; break;
        case K::Bool: out += v.as_bool() ? "b1" : "b0"; break;
        case K::Int:
        case K::Real: {
            // Both number kinds share one tag, so 1 and 1.0 give the same key, n1. to_chars writes
            // the shortest text that reads back exactly, so unequal numbers never share one.
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, v.as_real());
            out += 'n';
            out.append(buf, r.ptr);
            break;
        }
        case K::Text: text_item(out, 's', v.as_text()); break;
        case K::Fn: out += 'f' + std::to_string(function_number(v.as_fn())); break;
        case K::ListRef: {
            out += '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                key_of(v[i], out, cacheable);
            }
            out += ']';
            break;
        }
        case K::RecordRef: {
            out += '{';
            bool first = true;
            if (auto r = v.as_record())
                for (auto& [k, item] : *r) {
                    if (!first) out += ',';
                    first = false;
                    text_item(out, 'k', k);
                    out += '=';
                    key_of(item, out, cacheable);
                }
            out += '}';
            break;
        }
        case K::ObjectRef:
            // A symbol class is known by its name, so its renders can be shared; any other object
            // counts as an instance.
            if (auto cls = v.as<rt::SymbolClass>()) {
                text_item(out, 'c', cls->qualified_name());
                break;
            }
            [[fallthrough]];
        case K::NodeRef:
            // An instance: two instances must not share a render, nor one instance that changes.
            cacheable = false;
            out += 'o';
            break;
    }
}

}  // namespace

std::map<std::string, std::shared_ptr<OEffect>>& OEffects::Registry() {
    // A local static is built on first use, so effects can be registered from static initialisers
    // in any order.
    static std::map<std::string, std::shared_ptr<OEffect>> r;
    return r;
}

void OEffects::RegisterEffect(const std::string& aName, std::shared_ptr<OEffect> aEffect) {
    // A second effect under the same name replaces the first.
    Registry()[aName] = std::move(aEffect);
}

void OEffects::RegisterColor(const std::string& aEffect, const std::string& aName, const rt::Value& aRecord) {
    // The record is dropped when the effect is unknown, so an effect must be registered before its
    // colours and filters.
    if (auto e = GetEffect(aEffect)) e->RegisterColor(aName, aRecord);
}

void OEffects::RegisterFilter(const std::string& aEffect, const std::string& aName, const rt::Value& aRecord) {
    if (auto e = GetEffect(aEffect)) e->RegisterFilter(aName, aRecord);
}

std::shared_ptr<OEffect> OEffects::GetEffect(const std::string& aName) {
    // Uses find, because operator[] would add an empty entry for an unknown name.
    auto it = Registry().find(aName);
    return it == Registry().end() ? nullptr : it->second;
}

void OEffects::Reset() { Registry().clear(); }

namespace {
const rt::OnReset kReset([] { OEffects::Reset(); });
}  // namespace

std::string OEffects::Key(const rt::Value& aParams, bool& aCacheable) {
    std::string out;
    aCacheable = true;
    key_of(aParams, out, aCacheable);
    return out;
}

rt::Value OEffects::Make(const rt::Value& aParams) {
    const rt::Value& p = aParams;
    auto render = [&](bool& aSound) -> std::shared_ptr<OBM> {
        auto effect = GetEffect(p[3].as_text());
        if (!effect) return nullptr;
        // Init must run directly before Apply, since the effect keeps the chosen colour and
        // filters as state between the two.
        aSound = effect->Init(p[4], p[5], p[6].as_real(1));
        return effect->Apply(p[1], p[2].as_real(1), p[7].as_real(), p[8].as_real());
    };
    bool sound = true;
    if (!(OGlobal::LocalCacheEnabled && OGlobal::UseLocalCache)) {
        auto obm = render(sound);
        return obm ? rt::Value(obm) : rt::Value();
    }
    bool cacheable = true;
    // The key covers the whole descriptor, position included, so the same sprite at another x or y
    // is a separate entry.
    std::string key = Key(p, cacheable);
    auto& cache = OGlobal::LocalCache();
    if (cacheable) {
        // An entry that is not an OBM counts as a miss and is overwritten below.
        auto it = cache.find(key);
        if (it != cache.end())
            if (auto hit = it->second.as<OBM>()) return rt::Value(hit->Clone());
    }
    auto obm = render(sound);
    // A failed render is not stored, so an effect registered later still gets its turn.
    if (!obm) return rt::Value();
    if (!cacheable || !sound) return rt::Value(obm);  // not stored: the caller owns it
    // The stored original is never handed out: callers such as ODisplay's compose draw on what
    // they receive, which would spoil later hits.
    cache[key] = obm;
    return rt::Value(obm->Clone());
}
