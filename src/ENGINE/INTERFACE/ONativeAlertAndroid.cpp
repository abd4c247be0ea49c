#include "ENGINE/INTERFACE/ONativeAlertAndroid.h"

#include <algorithm>
#include <vector>

#include "com/brenmoor/extension/NativeAlert.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"

bool ONativeAlertAndroid::DoIsSupported() {
    NativeAlert probe;  // opens the shared context on first use
    return NativeAlert::isSupported();
}

namespace {
// Dialogs shown and not yet closed; each lives from its request until its close.
std::vector<std::shared_ptr<NativeAlert>>& open_alerts() {
    static std::vector<std::shared_ptr<NativeAlert>> alerts;
    return alerts;
}
const rt::OnReset kReset([] { open_alerts().clear(); });
}  // namespace

void ONativeAlertAndroid::DoShowAlertOK(const std::string& aTitle, const std::string& aMessage,
                                        std::function<void()> aCallback) {
    auto alert = std::make_shared<NativeAlert>();
    open_alerts().push_back(alert);
    NativeAlert* raw = alert.get();
    alert->onClose.add([raw, aCallback](const NativeAlertEvent&) {
        auto& open = open_alerts();
        auto it = std::find_if(open.begin(), open.end(), [raw](auto& a) { return a.get() == raw; });
        if (it != open.end()) {
            // Released on the next frame: the alert is still dispatching this event.
            rt::Runtime::get().post([keep = *it] {});
            open.erase(it);
        }
        if (aCallback) aCallback();
    });
    if (alert->showAlert(aTitle, aMessage, "OK", "")) return;
    // Not shown, so no close will come: answered as dismissed on the main loop.
    auto& open = open_alerts();
    open.erase(std::find(open.begin(), open.end(), alert));
    alert->onClose.clear();
    if (aCallback) rt::Runtime::get().post(std::move(aCallback));
}
