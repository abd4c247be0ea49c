/*
 * Holds one interface's description as an rt::Object, which lets it travel inside an rt::Value and
 * be taken out again with as<NativeNetworkInterface>(). The fields are const, so a changed state
 * needs a new object; an mtu of -1 is the default when none is given.
 */
#pragma once
#include <string>
#include <vector>

#include "com/brenmoor/extension/InterfaceAddress.h"
#include "runtime/Value.h"

// A network interface as the network-information extension reports it.
class NativeNetworkInterface : public rt::Object {
public:
    NativeNetworkInterface(std::string aName = "", std::string aDisplayName = "", int aMtu = -1, bool aActive = false,
                           std::string aHardwareAddress = "", std::vector<InterfaceAddress> aAddresses = {})
        : name(std::move(aName)),
          displayName(std::move(aDisplayName)),
          mtu(aMtu),
          hardwareAddress(std::move(aHardwareAddress)),
          active(aActive),
          addresses(std::move(aAddresses)) {}
    const std::string name;
    const std::string displayName;
    const int mtu;
    const std::string hardwareAddress;
    const bool active;
    const std::vector<InterfaceAddress> addresses;
};
