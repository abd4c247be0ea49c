/*
 * Serves tests as the native dialog: the instance that install() registers is the same one the
 * test keeps, so requests made through a context land in the list the test reads.
 */
#include "runtime/headless/ScriptedNativeAlert.h"

#include <stdexcept>

namespace rt {

std::shared_ptr<ScriptedNativeAlert> ScriptedNativeAlert::install() {
    auto ext = std::make_shared<ScriptedNativeAlert>();
    ExtensionContext::register_extension(native_alert::kExtensionId, [ext](const std::string&) { return ext; });
    return ext;
}

void ScriptedNativeAlert::uninstall() { ExtensionContext::unregister_extension(native_alert::kExtensionId); }

Value ScriptedNativeAlert::call(ExtensionContext& ctx, const std::string& fn, const List& a) {
    if (fn != native_alert::kShow) throw std::runtime_error("NativeAlert: unknown function " + fn);
    if (fail) throw std::runtime_error("NativeAlert: the dialog cannot be shown");
    shown.push_back(Shown::from(a));
    // Held weakly, so answer() does nothing before the first dialog or after the context is gone.
    ctx_ = ctx.shared_from_this();
    return {};
}

void ScriptedNativeAlert::answer(int index) {
    if (auto c = ctx_.lock()) c->post_status(native_alert::kClosed, std::to_string(index));
}

}  // namespace rt
