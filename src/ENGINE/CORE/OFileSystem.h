#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/Value.h"

// Static facade for named private files over one back-end, installed once per process.
// This class is also the base back-end, which saves and reads nothing.
class OFileSystem {
public:
    static inline const std::string DATATYPE_STRING = "datatype_string";
    static inline const std::string DATATYPE_BYTEARRAY = "datatype_bytearray";
    static inline const std::string DATATYPE_OBJECT = "datatype_object";

    virtual ~OFileSystem() = default;

    // Installs a back-end of class T unless one is installed already.
    template <class T>
    static void init() {
        if (!sBackend) sBackend = std::make_shared<T>();
    }
    // Data: a text for DATATYPE_STRING, an rt::amf3::ByteArray for DATATYPE_BYTEARRAY, any
    // value for DATATYPE_OBJECT.
    static bool saveFile(const std::string& aName, const std::string& aDatatype, const rt::Value& aData);
    static rt::Value readFile(const std::string& aName, const std::string& aDatatype);
    // The absolute path of the name, whether the file exists or not; none when the back-end
    // has no paths.
    static std::optional<std::string> resolvePath(const std::string& aName);

    // Drops the back-end (tests).
    static void Reset() { sBackend.reset(); }
    static OFileSystem* Backend() { return sBackend.get(); }

protected:
    virtual bool _saveFile(const std::string&, const std::string&, const rt::Value&) { return false; }
    virtual rt::Value _readFile(const std::string&, const std::string&) { return {}; }
    virtual std::optional<std::string> _resolvePath(const std::string&) { return std::nullopt; }

private:
    static OFileSystem& backend();
    static inline std::shared_ptr<OFileSystem> sBackend;
};
