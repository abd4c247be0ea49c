/*
 * Keeps named values in one map, where a value that is itself an OCache acts as a category. The
 * category methods look the inner store up through Category and then use its ordinary entry
 * methods, so both levels share one rule: an entry holding null stays in the map but reads as
 * missing. SortedNames builds the name lists, and the AMF3 hooks at the end read and write the
 * same map.
 */
#include "ENGINE/CORE/OCache.h"

#include <algorithm>

#include "runtime/Trace.h"
#include "runtime/Utf8.h"

void OCache::SetItem(const std::string& aName, rt::Value aItem) { iItems[aName] = std::move(aItem); }

rt::Value OCache::GetItem(const std::string& aName) const {
    auto it = iItems.find(aName);
    if (it == iItems.end() || it->second.is_null()) return {};
    return it->second;
}

void OCache::DeleteItem(const std::string& aName) {
    auto it = iItems.find(aName);
    if (it != iItems.end() && !it->second.is_null()) iItems.erase(it);
}

bool OCache::IsItem(const std::string& aName) const {
    auto it = iItems.find(aName);
    return it != iItems.end() && !it->second.is_null();
}

// A null result means there is no category to use under the name, and each caller tests for it
// before going on.
std::shared_ptr<OCache> OCache::Category(const std::string& aCategory) const {
    auto it = iItems.find(aCategory);
    return it == iItems.end() ? nullptr : it->second.as<OCache>();
}

void OCache::SetCategoryItem(const std::string& aCategory, const std::string& aName, rt::Value aItem) {
    auto cat = Category(aCategory);
    if (!cat) {
        if (IsItem(aCategory)) {
            // Another kind of value holds the name: keep it rather than lose it.
            rt::trace("[OCache] " + aCategory + " is not a category; " + aName + " not stored");
            return;
        }
        cat = std::make_shared<OCache>();
        // The map and the local pointer share one store, so the SetItem below fills the category
        // just added.
        iItems[aCategory] = rt::Value(cat);
    }
    cat->SetItem(aName, std::move(aItem));
}

rt::Value OCache::GetCategoryItem(const std::string& aCategory, const std::string& aName) const {
    auto cat = Category(aCategory);
    return cat ? cat->GetItem(aName) : rt::Value();
}

void OCache::DeleteCategoryItem(const std::string& aCategory, const std::string& aName) {
    if (auto cat = Category(aCategory)) cat->DeleteItem(aName);
}

bool OCache::IsCategoryItem(const std::string& aCategory, const std::string& aName) const {
    auto cat = Category(aCategory);
    return cat && cat->IsItem(aName);
}

rt::Value OCache::GetCategoryNames(const std::string& aCategory) const {
    auto cat = Category(aCategory);
    return cat ? SortedNames(cat->iItems) : rt::Value();
}

// Names whose value is null are listed too, although IsItem answers false for them.
rt::Value OCache::GetNames() const { return SortedNames(iItems); }

void OCache::Clear() { iItems.clear(); }

// Code still holding a category replaced here keeps a working store, but one this map no longer
// reaches.
std::shared_ptr<OCache> OCache::AddCategory(const std::string& aCategory) {
    auto cat = std::make_shared<OCache>();
    iItems[aCategory] = rt::Value(cat);
    return cat;
}

rt::Bytes OCache::Pack() const { return rt::amf3::encode_object(*this); }

bool OCache::NameLess(const std::string& a, const std::string& b) {
    // UTF-16 order differs from code point order only above U+FFFF: a surrogate pair
    // (D800..DFFF) sorts below the code points E000..FFFF.
    auto unit = [](char32_t cp) -> std::uint32_t { return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp; };
    auto ua = rt::utf8::decode(a), ub = rt::utf8::decode(b);
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end(), [&](char32_t x, char32_t y) {
        // For example, U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, so it sorts before U+FF5E
        // despite its larger code point.
        std::uint32_t hx = unit(x), hy = unit(y);
        if (hx != hy) return hx < hy;
        // Same lead unit: the trail units (or equal BMP code points) decide.
        return x < y;
    });
}

rt::Value OCache::SortedNames(const std::map<std::string, rt::Value>& items) {
    if (items.empty()) return {};
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& [name, v] : items) names.push_back(name);
    // The map iterates in byte order, which can differ from UTF-16 order once a name goes above
    // U+FFFF, hence this second sort.
    std::stable_sort(names.begin(), names.end(), NameLess);
    rt::List list;
    list.reserve(names.size());
    for (auto& n : names) list.emplace_back(std::move(n));
    return rt::Value::list_of(std::move(list));
}

// Members are handed out in the map's byte order, not in NameLess order, and include entries
// holding null.
std::vector<std::pair<std::string, rt::Value>> OCache::amf_dynamic_members() const {
    return {iItems.begin(), iItems.end()};
}

// A store has no declared fields: a member a foreign writer sealed is an entry too.
void OCache::amf_set(const std::string& name, const rt::Value& value) { iItems[name] = value; }

void OCache::amf_set_dynamic(const std::string& name, const rt::Value& value) { iItems[name] = value; }
