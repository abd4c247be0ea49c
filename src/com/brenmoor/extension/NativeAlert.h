#pragma once
#include <memory>
#include <string>

#include "com/brenmoor/extension/NativeAlertEvent.h"
#include "runtime/Extension.h"
#include "runtime/Signal.h"

// Wrapper of the native alert extension: shows a dialog with a title, a message, a close
// button and further buttons, and reports the pressed button as a CLOSE event.
class NativeAlert {
public:
    static inline const std::string EXTENSION_ID = rt::native_alert::kExtensionId;
    static inline std::shared_ptr<rt::ExtensionContext> context;

    std::string title;
    std::string message;
    std::string closeLabel;
    std::string otherLabels;

    NativeAlert();
    ~NativeAlert();

    // True on systems with native dialogs, once the extension context has loaded.
    static bool isSupported();

    // otherLabels: the further buttons' labels separated by commas. Empty texts keep the
    // previous request's. False (traced) when the request did not reach the extension: no
    // close will come for it.
    bool showAlert(const std::string& aTitle = "", const std::string& aMessage = "",
                   const std::string& aCloseLabel = "OK", const std::string& aOtherLabels = "", bool aCancelable = true,
                   bool aOldValue = true);

    rt::Signal<const NativeAlertEvent&> onClose;

private:
    void OnStatus(const std::string& aCode, const std::string& aLevel);
    rt::Signal<const std::string&, const std::string&>::Id iStatusId = 0;
};
