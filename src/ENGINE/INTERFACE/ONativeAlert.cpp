/*
 * Creates the dialog back-end on first use and lets the engine's internal access class reach the
 * same front.
 */
#include "ENGINE/INTERFACE/ONativeAlert.h"

#include "ENGINE/tarnwick_internal.h"
#include "runtime/Reset.h"

ONativeAlert& ONativeAlert::backend() {
    if (!sBackend) sBackend = std::make_shared<ONativeAlert>();
    return *sBackend;
}

namespace {
// A reset puts the base back-end in place again, so a platform one needs init afterwards.
const rt::OnReset kReset([] { ONativeAlert::init<ONativeAlert>(); });
}  // namespace

namespace tarnwick_internal {
bool AlertAccess::isSupported() { return ONativeAlert::isSupported(); }
void AlertAccess::showAlertOK(const std::string& aTitle, const std::string& aMessage, std::function<void()> aCallback) {
    ONativeAlert::showAlertOK(aTitle, aMessage, std::move(aCallback));
}
}  // namespace tarnwick_internal
