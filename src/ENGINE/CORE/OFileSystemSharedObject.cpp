/*
 * Keeps a file as one member of a local shared object: saving sets the member, flushes and closes;
 * reading takes the member and closes.
 */
#include "ENGINE/CORE/OFileSystemSharedObject.h"

#include "runtime/SharedObject.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"

bool OFileSystemSharedObject::_saveFile(const std::string& aName, const std::string&, const rt::Value& aData) {
    auto so = rt::SharedObject::get_local(aName);
    so->data.set("iData", aData);
    // Any result other than Flushed counts as a failed save, even though the member was already
    // set.
    bool ok = so->flush() == rt::SharedObject::Flush::Flushed;
    so->close();
    // Without storage nothing is saved, which storage has said once.
    if (!ok && rt::storage::available())
        rt::trace("OFileSystemSharedObject._saveFile -> Error -> flush of " + aName + " did not complete");
    return ok;
}

rt::Value OFileSystemSharedObject::_readFile(const std::string& aName, const std::string&) {
    auto so = rt::SharedObject::get_local(aName);
    rt::Value v = so->data["iData"];
    so->close();
    return v;
}
