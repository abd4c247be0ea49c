/*
 * Maps extension ids to factories and wraps what a factory makes in a context that forwards calls
 * to it. Status events take another path: they are queued on the runtime and emitted from there.
 */
#include "runtime/Extension.h"

#include <map>
#include <stdexcept>

#include "runtime/Reset.h"
#include "runtime/Runtime.h"

namespace rt {

namespace {
std::map<std::string, ExtensionContext::Factory>& registry() {
    static std::map<std::string, ExtensionContext::Factory> r;
    return r;
}
const OnReset kReset([] { registry().clear(); });
}  // namespace

void ExtensionContext::register_extension(const std::string& id, Factory factory) {
    // Registering an id again replaces its factory; contexts already created keep their extension.
    registry()[id] = std::move(factory);
}

void ExtensionContext::unregister_extension(const std::string& id) { registry().erase(id); }

std::shared_ptr<ExtensionContext> ExtensionContext::create(const std::string& id, const std::string& type) {
    auto it = registry().find(id);
    if (it == registry().end()) return nullptr;
    auto ext = it->second(type);
    if (!ext) return nullptr;
    auto ctx = std::make_shared<ExtensionContext>();
    ctx->id_ = id;
    ctx->extension_ = std::move(ext);
    return ctx;
}

Value ExtensionContext::call(const std::string& function, const List& args) {
    if (!extension_) throw std::runtime_error("extension context " + id_ + " is disposed");
    // The extension may dispose this context during the call, so a second reference keeps it alive
    // until the call returns.
    auto keep = extension_;
    return keep->call(*this, function, args);
}

void ExtensionContext::dispose() { extension_.reset(); }

void ExtensionContext::post_status(const std::string& code, const std::string& level) {
    // A queued event does not keep its context alive; if the context is gone by then, the event is
    // dropped.
    std::weak_ptr<ExtensionContext> weak = weak_from_this();
    Runtime::get().post([weak, code, level] {
        if (auto ctx = weak.lock()) ctx->status.emit(code, level);
    });
}

}  // namespace rt
