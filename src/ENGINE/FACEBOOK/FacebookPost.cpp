/*
 * Collects the fields, actions and properties of a link post and combines them in one record on
 * request. The constructor goes through setField, so a null subject, body or link throws during
 * construction, whereas an incomplete action or property is dropped without an error.
 */
#include "ENGINE/FACEBOOK/FacebookPost.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

FacebookPost::FacebookPost(const std::optional<std::string>& aSubject, const std::optional<std::string>& aBody,
                           const std::optional<std::string>& aLink) {
    setField("type", std::string("link"));
    setField("name", aSubject);
    setField("description", aBody);
    setField("link", aLink);
}

// The upper-cased name serves only the error message; the key is stored as given, and setting it
// again replaces the earlier value.
void FacebookPost::setField(const std::string& aName, const std::optional<std::string>& aValue) {
    if (!aValue) {
        std::string upper = aName;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        throw std::invalid_argument("[Facebook] Параметр " + upper + " не может быть равен null");
    }
    fields[aName] = *aValue;
}

void FacebookPost::addAction(const std::optional<std::string>& aName, const std::optional<std::string>& aLink) {
    if (aName && aLink) actions.emplace_back(*aName, *aLink);
}

void FacebookPost::addProperty(const std::optional<std::string>& aName, const std::optional<std::string>& aText,
                               const std::optional<std::string>& aLink) {
    if (aName && aText && aLink) properties.push_back({*aName, *aText, *aLink});
}

rt::Value FacebookPost::getObject() const {
    rt::Value out = rt::Value::record();
    for (auto& [k, v] : fields) out.set(k, v);
    rt::Value list = rt::Value::list();
    for (auto& [name, link] : actions) list.push(rt::Value::record({{"name", name}, {"link", link}}));
    out.set("actions", rt::Value::record({{"actions", list}}));
    // Started as an explicit array so that a post without properties yields "[]"; a default json
    // value would dump as "null".
    nlohmann::json props = nlohmann::json::array();
    for (auto& p : properties) props.push_back({{"name", p.name}, {"text", p.text}, {"href", p.href}});
    out.set("properties", props.dump());
    return out;
}
