/*
 * Links class aliases with C++ types in both directions through one process-wide registry:
 * factory_of finds the maker for an alias, alias_of the alias for an object. ForeignObject instead
 * carries its alias and its members by name. The AmfObject defaults read as empty and ignore
 * writes.
 */
#include "runtime/Amf3.h"

#include <unordered_map>

#include "runtime/Amf3Format.h"

namespace rt {

Value AmfObject::amf_get(const std::string&) const { return {}; }
void AmfObject::amf_set(const std::string&, const Value&) {}
void AmfObject::amf_set_dynamic(const std::string&, const Value&) {}

namespace amf3 {

namespace {

struct Registry {
    std::unordered_map<std::string, Factory> by_alias;
    std::unordered_map<std::type_index, std::string> by_type;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Factory format::factory_of(const std::string& alias) {
    auto& reg = registry().by_alias;
    auto it = reg.find(alias);
    // An unknown alias gives an empty Factory, which must be tested before it is called.
    return it == reg.end() ? Factory() : it->second;
}

void register_class_alias(const std::string& alias, std::type_index type, Factory make) {
    auto& r = registry();
    r.by_alias[alias] = std::move(make);
    // Registering a type again changes the alias it is written under, while the earlier alias
    // still finds its factory.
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
        // The values may be fewer than the names, so they are extended before indexing; an unknown
        // name is ignored.
        if (sealed_values.size() < sealed_names.size()) sealed_values.resize(sealed_names.size());
        sealed_values[i] = value;
        return;
    }
}

void ForeignObject::amf_set_dynamic(const std::string& name, const Value& value) {
    dynamic_members.emplace_back(name, value);
}

std::string alias_of(const Object& o) {
    // Checked first because the alias belongs to the object here, not to its C++ type.
    if (auto* f = dynamic_cast<const ForeignObject*>(&o)) return f->alias;
    auto& r = registry();
    auto it = r.by_type.find(std::type_index(typeid(o)));
    return it == r.by_type.end() ? std::string() : it->second;
}

}  // namespace amf3
}  // namespace rt
