#pragma once
#include <string>
#include <vector>

#include "runtime/Value.h"

// The native alert extension's protocol, as the wrapper (com/brenmoor/extension/NativeAlert)
// speaks it and its stand-ins (the SDL message box, the scripted alert of the tests) answer it.
namespace rt::native_alert {

inline const std::string kExtensionId = "com.brenmoor.extension.NativeAlert";
// The one call: shows a dialog; its arguments are a Request's fields in order.
inline const std::string kShow = "showAlertWithTitleAndMessage";
// The one status event: the dialog closed; its level is the pressed button's index as
// text, "0" for the close button, 1 and on for the other labels in order.
inline const std::string kClosed = "ALERT_CLOSED";

struct Request {
    std::string title, message;
    std::string close_label;   // the close button, index 0
    std::string other_labels;  // the further buttons' labels, separated by commas
    bool cancelable = true, old_value = true;

    // The call's arguments.
    List args() const;
    // The request a call's arguments make; missing ones keep their defaults.
    static Request from(const List& args);
    // The buttons' labels by index: the close label ("OK" when empty), then the others.
    std::vector<std::string> buttons() const;
};

}  // namespace rt::native_alert
