#include "ENGINE/INTERFACE/ONativeAlert.h"

#include "ENGINE/tarnwick_internal.h"

ONativeAlert& ONativeAlert::backend() {
    if (!sBackend) sBackend = std::make_shared<ONativeAlert>();
    return *sBackend;
}

namespace tarnwick_internal {
bool AlertAccess::isSupported() { return ONativeAlert::isSupported(); }
void AlertAccess::showAlertOK(const std::string& aTitle, const std::string& aMessage, std::function<void()> aCallback) {
    ONativeAlert::showAlertOK(aTitle, aMessage, std::move(aCallback));
}
}  // namespace tarnwick_internal
