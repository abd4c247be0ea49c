#include "INTERFACE/ONativeAlertAndroid.h"

#include "com/brenmoor/extension/NativeAlert.h"

bool ONativeAlertAndroid::DoIsSupported() {
    NativeAlert probe;  // opens the shared context on first use
    return NativeAlert::isSupported();
}

void ONativeAlertAndroid::DoShowAlertOK(const std::string& aTitle, const std::string& aMessage,
                                        std::function<void()> aCallback) {
    auto alert = std::make_shared<NativeAlert>();
    // The alert lives until its close; the listener's own copy keeps it.
    auto holder = std::make_shared<std::shared_ptr<NativeAlert>>(alert);
    auto id = std::make_shared<rt::Signal<const NativeAlertEvent&>::Id>(0);
    *id = alert->onClose.add([holder, id, aCallback](const NativeAlertEvent&) {
        auto keep = *holder;
        keep->onClose.remove(*id);
        holder->reset();
        if (aCallback) aCallback();
    });
    alert->showAlert(aTitle, aMessage, "OK", "");
}
