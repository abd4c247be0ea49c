#pragma once
#include <string>

// One address of a network interface as the network-information extension reports it.
class InterfaceAddress {
public:
    InterfaceAddress(std::string aAddress = "", std::string aBroadcast = "", int aPrefixLength = -1,
                     std::string aIpVersion = "IPV4")
        : address(std::move(aAddress)),
          broadcast(std::move(aBroadcast)),
          prefixLength(aPrefixLength),
          ipVersion(std::move(aIpVersion)) {}
    const std::string address;
    const std::string broadcast;
    const int prefixLength;
    const std::string ipVersion;
};
