#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>

// Copies of the configuration and of the English, Russian, German and French text files,
// compiled into the program, for when the package's file fails to load. The configuration
// copy lists those four languages only; the text copies lack the texts of the store, share
// and online extras. Each copy is parsed at its first lookup and then shared.
class SDefaultXML {
public:
    SDefaultXML() = delete;

    // The copy whose relative path equals aPath exactly ("localized/de/text.xml"); null
    // when there is none.
    static std::shared_ptr<const pugi::xml_document> getXMLFile(const std::string& aPath);
};
