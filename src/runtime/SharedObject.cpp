#include "runtime/SharedObject.h"

#include "runtime/Amf3.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"

namespace rt {

std::shared_ptr<SharedObject> SharedObject::get_local(const std::string& name) {
    auto so = std::make_shared<SharedObject>();
    so->name_ = name;
    // resolve() refuses names that are absolute or climb out of storage.
    so->path_ = name.empty() || name[0] == '/' ? std::string() : storage::resolve("#SharedObjects/" + name + ".sol");
    if (so->path_.empty()) {
        if (storage::available()) trace("[SharedObject] refused name \"" + trace_text(name) + "\"");
        return so;
    }
    std::string error;
    if (auto bytes = storage::read(so->path_, &error)) {
        auto d = amf3::decode(*bytes);
        if (d.ok && d.value.is_record()) {
            so->data = d.value;
            return so;
        }
        error = d.ok ? "not a record" : d.error;
    }
    if (error.empty()) return so;  // no file yet
    // Moved out of the way, so that the next flush does not take its place.
    std::string aside = storage::keep_aside(so->path_);
    if (aside.empty()) so->path_.clear();  // nor may a flush replace it
    trace("[SharedObject] " + name + " cannot be read (" + error + "); " +
          (aside.empty() ? std::string("could not keep it aside") : "kept aside as " + aside) + "; starting empty");
    return so;
}

SharedObject::Flush SharedObject::flush() {
    if (path_.empty()) return Flush::Failed;
    Bytes out;
    if (!amf3::encode(data, out)) return Flush::Failed;
    std::string error;
    if (!storage::write_atomic(path_, out, &error)) {
        trace("[SharedObject] " + name_ + " not written: " + error);
        return Flush::Failed;
    }
    return Flush::Flushed;
}

}  // namespace rt
