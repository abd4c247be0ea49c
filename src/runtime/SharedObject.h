#pragma once
#include <memory>
#include <string>

#include "runtime/Value.h"

namespace rt {

// The local shared key-value object: a record of values kept across runs, one file per
// name (AMF3) in the application storage directory.
class SharedObject {
public:
    enum class Flush { Flushed, Pending, Failed };

    // The object of that name, read from storage (an empty record when there is none or
    // it cannot be read: an unreadable file is renamed aside with a trace line, and when
    // that fails the object cannot be flushed). An empty or absolute name, or one with
    // "..", gives an object that cannot be flushed.
    static std::shared_ptr<SharedObject> get_local(const std::string& name);

    Value data = Value::record();
    Flush flush();
    void close() {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string path_;
};

}  // namespace rt
