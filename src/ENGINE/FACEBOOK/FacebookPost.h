#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

// The record of a Facebook link post.
class FacebookPost {
public:
    FacebookPost(const std::optional<std::string>& aSubject, const std::optional<std::string>& aBody,
                 const std::optional<std::string>& aLink);

    // Each setter throws std::invalid_argument for a null value.
    void setField(const std::string& aName, const std::optional<std::string>& aValue);
    void setPicture(const std::optional<std::string>& aUrl) { setField("picture", aUrl); }
    void setIcon(const std::optional<std::string>& aUrl) { setField("icon", aUrl); }
    void setCaption(const std::optional<std::string>& aText) { setField("caption", aText); }
    void setUserMessage(const std::optional<std::string>& aText) { setField("message", aText); }

    void addAction(const std::optional<std::string>& aName, const std::optional<std::string>& aLink);
    void addProperty(const std::optional<std::string>& aName, const std::optional<std::string>& aText,
                     const std::optional<std::string>& aLink);

    // Every field set so far, "actions" = {"actions": [...]} and "properties" as JSON text.
    rt::Value getObject() const;

    std::map<std::string, std::string> fields;
    std::vector<std::pair<std::string, std::string>> actions;
    struct Property {
        std::string name, text, href;
    };
    std::vector<Property> properties;
};
