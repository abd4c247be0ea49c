#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Signal.h"
#include "runtime/Value.h"

namespace rt {

class ExtensionContext;

// A native extension: answers synchronous calls and reports status events through its
// context. Implementations are registered by extension id.
class Extension {
public:
    virtual ~Extension() = default;
    // The result of a call; throws std::runtime_error for an unknown function.
    virtual Value call(ExtensionContext& ctx, const std::string& function, const List& args) = 0;
};

// The link between the game and one extension. Status events always reach the listeners
// on the main loop, never inside the call that caused them.
class ExtensionContext : public std::enable_shared_from_this<ExtensionContext> {
public:
    using Factory = std::function<std::shared_ptr<Extension>(const std::string& context_type)>;
    static void register_extension(const std::string& id, Factory factory);
    static void unregister_extension(const std::string& id);
    // Null when no extension of that id is present.
    static std::shared_ptr<ExtensionContext> create(const std::string& id, const std::string& context_type = "");

    const std::string& id() const { return id_; }
    // Throws std::runtime_error when the context is disposed or the function unknown.
    Value call(const std::string& function, const List& args = {});
    void dispose();
    bool disposed() const { return !extension_; }

    Signal<const std::string&, const std::string&> status;  // (code, level)
    // For implementations: queues a status event for the main loop.
    void post_status(const std::string& code, const std::string& level);

private:
    std::string id_;
    std::shared_ptr<Extension> extension_;
};

}  // namespace rt
