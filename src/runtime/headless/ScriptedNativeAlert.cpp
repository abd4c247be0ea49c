#include "runtime/headless/ScriptedNativeAlert.h"

#include <stdexcept>

namespace rt {

namespace {
const char* kId = "com.brenmoor.extension.NativeAlert";
}

std::shared_ptr<ScriptedNativeAlert> ScriptedNativeAlert::install() {
    auto ext = std::make_shared<ScriptedNativeAlert>();
    ExtensionContext::register_extension(kId, [ext](const std::string&) { return ext; });
    return ext;
}

void ScriptedNativeAlert::uninstall() { ExtensionContext::unregister_extension(kId); }

Value ScriptedNativeAlert::call(ExtensionContext& ctx, const std::string& fn, const List& a) {
    if (fn != "showAlertWithTitleAndMessage") throw std::runtime_error("NativeAlert: unknown function " + fn);
    if (fail) throw std::runtime_error("NativeAlert: the dialog cannot be shown");
    Shown s;
    if (a.size() > 0) s.title = a[0].as_text();
    if (a.size() > 1) s.message = a[1].as_text();
    if (a.size() > 2) s.close_label = a[2].as_text();
    if (a.size() > 3) s.other_labels = a[3].as_text();
    if (a.size() > 4) s.cancelable = a[4].as_bool();
    if (a.size() > 5) s.old_value = a[5].as_bool();
    shown.push_back(s);
    ctx_ = ctx.shared_from_this();
    return {};
}

void ScriptedNativeAlert::answer(int index) {
    if (auto c = ctx_.lock()) c->post_status("ALERT_CLOSED", std::to_string(index));
}

}  // namespace rt
