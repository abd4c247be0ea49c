/*
 * Sends alert requests to the native extension and turns its status reply into an onClose event.
 * All instances share one static context, created by the first constructor that finds it null.
 * Each showAlert makes sure this instance listens to the context's status before calling it, and
 * OnStatus drops that listener on the first reply, so one request yields at most one close.
 */
#include "com/brenmoor/extension/NativeAlert.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "runtime/Device.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

namespace {
const rt::OnReset kReset([] { NativeAlert::context.reset(); });
}  // namespace

NativeAlert::NativeAlert() {
    if (context) return;
    try {
        context = rt::ExtensionContext::create(EXTENSION_ID);
        if (!context) throw std::runtime_error("extension " + EXTENSION_ID + " is not available");
    } catch (const std::exception& e) {
        rt::trace(e.what());
    }
}

NativeAlert::~NativeAlert() {
    // The listener captures this, so it must not outlive the object.
    if (iStatusId && context) context->status.remove(iStatusId);
}

bool NativeAlert::isSupported() {
    if (!context || context->disposed()) return false;
    std::string os = lower(rt::Device::get().os_name);
    return os.find("ip") != std::string::npos || os.find("win") != std::string::npos ||
           os.find("linux") != std::string::npos;
}

bool NativeAlert::showAlert(const std::string& aTitle, const std::string& aMessage, const std::string& aCloseLabel,
                            const std::string& aOtherLabels, bool aCancelable, bool aOldValue) {
    if (!aTitle.empty()) title = aTitle;
    if (!aMessage.empty()) message = aMessage;
    if (!aCloseLabel.empty()) closeLabel = aCloseLabel;
    if (!aOtherLabels.empty()) otherLabels = aOtherLabels;
    try {
        if (!context) throw std::runtime_error("native alert: no extension context");
        // An id the context no longer knows, for example after a reset, is replaced; a live one is
        // reused, so a reply is not handled twice.
        if (!iStatusId || !context->status.has(iStatusId))
            iStatusId = context->status.add([this](const std::string& c, const std::string& l) { OnStatus(c, l); });
        context->call(
            rt::native_alert::kShow,
            rt::native_alert::Request{title, message, closeLabel, otherLabels, aCancelable, aOldValue}.args());
        return true;
    } catch (const std::exception& e) {
        rt::trace(e.what());
        return false;
    }
}

void NativeAlert::OnStatus(const std::string& aCode, const std::string& aLevel) {
    // Unhooked before the event goes out, so a handler that calls showAlert again registers a new
    // listener that stays.
    if (context && iStatusId) context->status.remove(iStatusId);
    iStatusId = 0;
    if (aCode != NativeAlertEvent::CLOSE) {
        rt::trace("NativeAlert: unexpected status " + aCode);
        return;
    }
    int index = 0;
    try {
        index = std::stoi(aLevel);
    } catch (const std::exception&) {
        rt::trace("NativeAlert: bad button index " + aLevel);
    }
    // Windows counts one higher here: level "1" is reported as index "0".
    if (rt::Device::get().os_name.find("Win") != std::string::npos) --index;
    onClose.emit(NativeAlertEvent(NativeAlertEvent::CLOSE, std::to_string(index)));
}
