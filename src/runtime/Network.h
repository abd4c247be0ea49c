#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

struct NetworkInterface {
    std::string name;
    bool active = false;  // up and running; the loopback interface never counts as active
    std::vector<std::string> addresses;
};

// The machine's network interfaces (getifaddrs), or what a test installed.
std::vector<NetworkInterface> network_interfaces();
void set_network_interfaces_provider(std::function<std::vector<NetworkInterface>()> provider);

}  // namespace rt
