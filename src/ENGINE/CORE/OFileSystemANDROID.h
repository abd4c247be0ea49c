#pragma once
#include "ENGINE/CORE/OFileSystem.h"

// Real files in the application storage directory. Names that are absolute or climb out
// of the directory are refused.
class OFileSystemANDROID : public OFileSystem {
protected:
    bool _saveFile(const std::string& aName, const std::string& aDatatype, const rt::Value& aData) override;
    rt::Value _readFile(const std::string& aName, const std::string& aDatatype) override;
    std::optional<std::string> _resolvePath(const std::string& aName) override;
};
