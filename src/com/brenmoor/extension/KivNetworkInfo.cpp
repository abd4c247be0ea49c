/*
 * Decides whether the device is connected by looking for one active network interface. On iOS the
 * list comes from findInterfaces, which asks the extension context; elsewhere the runtime's own
 * list is read. The context is held by the single instance, and a reset drops it so that the next
 * findInterfaces call creates it again.
 */
#include "com/brenmoor/extension/KivNetworkInfo.h"

#include <stdexcept>

#include "runtime/Device.h"
#include "runtime/Network.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

KivNetworkInfo& KivNetworkInfo::networkInfo() {
    static KivNetworkInfo instance;
    return instance;
}

KivNetworkInfo::KivNetworkInfo() : iContext(rt::ExtensionContext::create(EXTENSION_ID, "net")) {}

void KivNetworkInfo::Reset() { networkInfo().iContext.reset(); }

namespace {
const rt::OnReset kReset([] { KivNetworkInfo::Reset(); });
}  // namespace

std::vector<std::shared_ptr<NativeNetworkInterface>> KivNetworkInfo::findInterfaces() {
    std::vector<std::shared_ptr<NativeNetworkInterface>> out;
    if (!iContext) iContext = rt::ExtensionContext::create(EXTENSION_ID, "net");
    if (!iContext) {
        rt::trace("KivNetworkInfo: extension " + EXTENSION_ID + " is not available");
        return out;
    }
    rt::Value list = iContext->call("getInterfaces");
    // Entries that are not NativeNetworkInterface objects are skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (auto ni = list[i].as<NativeNetworkInterface>()) out.push_back(ni);
    return out;
}

bool KivNetworkInfo::isConnected() {
    if (rt::Device::get().manufacturer.find("iOS") != std::string::npos) {
        auto list = findInterfaces();
        // An empty list, which a missing extension also gives, counts as connected on iOS.
        if (list.empty()) return true;
        for (auto& ni : list)
            if (ni->active) return true;
        return false;
    }
    for (auto& ni : rt::network_interfaces())
        if (ni.active) return true;
    return false;
}
