#pragma once
#include "ENGINE/CORE/OFileSystem.h"

// The default back-end: each file is the member "iData" of the local shared object of its
// name; the data kind plays no part.
class OFileSystemSharedObject : public OFileSystem {
protected:
    bool _saveFile(const std::string& aName, const std::string& aDatatype, const rt::Value& aData) override;
    rt::Value _readFile(const std::string& aName, const std::string& aDatatype) override;
};
