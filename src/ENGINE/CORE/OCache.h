#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Amf3.h"
#include "runtime/Bytes.h"
#include "runtime/Value.h"

// The engine's store of named values. A value may itself be an OCache: a category of
// entries. Every entry is a dynamic member, so the store packs as an AMF3 object with
// dynamic members only (under the class alias the game data registers).
class OCache : public rt::AmfObject {
public:
    OCache() = default;

    void SetItem(const std::string& aName, rt::Value aItem);
    // Null (absent) when there is no such entry or its value is null; the stored value
    // itself otherwise (lists, records and stores are shared, not copied).
    rt::Value GetItem(const std::string& aName) const;
    // Removes the entry; an entry holding null stays.
    void DeleteItem(const std::string& aName);
    bool IsItem(const std::string& aName) const;

    // Makes the category (an empty OCache) first when it is missing or null.
    void SetCategoryItem(const std::string& aCategory, const std::string& aName, rt::Value aItem);
    rt::Value GetCategoryItem(const std::string& aCategory, const std::string& aName) const;
    void DeleteCategoryItem(const std::string& aCategory, const std::string& aName);
    bool IsCategoryItem(const std::string& aCategory, const std::string& aName) const;
    // The category's names sorted as text; null when the category is missing or empty.
    rt::Value GetCategoryNames(const std::string& aCategory) const;

    // The store's own names sorted as text; null when it is empty.
    rt::Value GetNames() const;
    void Clear();
    // A new empty category under the name, replacing any value.
    std::shared_ptr<OCache> AddCategory(const std::string& aCategory);

    // The AMF3 encoding of the store itself, uncompressed. Empty when the store cannot
    // be written whole (a trace line says why).
    rt::Bytes Pack() const;

    // Names compared as UTF-16 code units, ascending and case-sensitive.
    static bool NameLess(const std::string& a, const std::string& b);

    // AMF3 members.
    bool amf_dynamic() const override { return true; }
    std::vector<std::pair<std::string, rt::Value>> amf_dynamic_members() const override;
    void amf_set(const std::string& name, const rt::Value& value) override;
    void amf_set_dynamic(const std::string& name, const rt::Value& value) override;

private:
    std::shared_ptr<OCache> Category(const std::string& aCategory) const;
    static rt::Value SortedNames(const std::map<std::string, rt::Value>& items);

    std::map<std::string, rt::Value> iItems;
};
