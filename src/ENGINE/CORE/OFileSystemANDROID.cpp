/*
 * Maps a name to a path in the storage directory and converts between values and raw bytes by data
 * type, before a write or after a read. The type is not stored with the bytes, so a reader must
 * pass the one used for saving. Refusals and errors end in false or an empty value.
 */
#include "ENGINE/CORE/OFileSystemANDROID.h"

#include "runtime/Amf3.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"

namespace amf3 = rt::amf3;

bool OFileSystemANDROID::_saveFile(const std::string& aName, const std::string& aDatatype, const rt::Value& aData) {
    // Traces the reason and returns false, so a refusal below is a single return statement.
    auto fail = [&](const std::string& why) {
        rt::trace("Error in save File: " + aName + " (" + why + ")");
        return false;
    };
    std::string path = rt::storage::resolve(aName);
    if (path.empty()) {
        if (!rt::storage::available()) return false;  // nothing is saved, as storage said once
        return fail("name outside the storage directory");
    }
    // The bytes are complete before storage is touched, so a value refused here leaves an earlier
    // file of that name as it was.
    rt::Bytes bytes;
    if (aDatatype == DATATYPE_BYTEARRAY) {
        auto b = aData.as<amf3::ByteArray>();
        if (!b) return fail("not a byte array");
        bytes = b->bytes;
    } else if (aDatatype == DATATYPE_STRING) {
        const std::string& t = aData.as_text();
        bytes.assign(t.begin(), t.end());
    } else if (aDatatype == DATATYPE_OBJECT) {
        if (!amf3::encode(aData, bytes)) return fail("value cannot be encoded");
    } else {
        return fail("unknown data type " + aDatatype);
    }
    std::string error;
    if (!rt::storage::write_atomic(path, bytes, &error)) return fail(error);
    return true;
}

rt::Value OFileSystemANDROID::_readFile(const std::string& aName, const std::string& aDatatype) {
    std::string path = rt::storage::resolve(aName);
    // An empty path has two causes, no storage or a refused name; only the second is traced here.
    if (path.empty()) {
        if (rt::storage::available())
            rt::trace("Error in read File: " + aName + " (name outside the storage directory)");
        return {};
    }
    std::string error;
    auto bytes = rt::storage::read(path, &error);
    if (!bytes) {
        if (error.empty()) return {};  // no such file
        // Moved out of the way, so that the next save does not take its place.
        std::string aside = rt::storage::keep_aside(path);
        rt::trace("Error in read File: " + aName + " (" + error + "; " +
                  (aside.empty() ? std::string("could not keep it aside") : "kept aside as " + aside) + ")");
        return {};
    }
    if (aDatatype == DATATYPE_BYTEARRAY) return std::make_shared<amf3::ByteArray>(std::move(*bytes));
    // The bytes become the text unchanged, with no check of their encoding; zero bytes inside are
    // kept, as the length comes from the range.
    if (aDatatype == DATATYPE_STRING) return std::string(bytes->begin(), bytes->end());
    if (aDatatype == DATATYPE_OBJECT) {
        auto d = amf3::decode(*bytes);
        if (!d.ok) {
            rt::trace("Error in read File: " + aName + " (" + d.error + ")");
            return {};
        }
        return d.value;
    }
    rt::trace("Error in read File: " + aName + " (unknown data type " + aDatatype + ")");
    return {};
}

std::optional<std::string> OFileSystemANDROID::_resolvePath(const std::string& aName) {
    std::string path = rt::storage::resolve(aName);
    // The empty text that marks a refusal becomes an absent value, so a caller cannot take it for
    // a path.
    if (path.empty()) return std::nullopt;
    return path;
}
