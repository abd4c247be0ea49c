/*
 * Lists the machine's network interfaces, or calls a replacement function when one is installed.
 * system_interfaces walks the getifaddrs list, where an interface can appear once per address, and
 * merges entries of the same name. A runtime reset removes the replacement.
 */
#include "runtime/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

#include "runtime/Reset.h"

namespace rt {

namespace {
// Built on first use, so it is ready even for static initialisers in other files.
std::function<std::vector<NetworkInterface>()>& provider() {
    static std::function<std::vector<NetworkInterface>()> p;
    return p;
}
const OnReset kReset([] { provider() = nullptr; });

std::vector<NetworkInterface> system_interfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    std::map<std::string, size_t> index;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // Maps a name to its position in out; emplace leaves a known name alone. For lo, eth0,
        // eth0 the positions are 0, 1 and 1 again.
        auto [it, fresh] = index.emplace(a->ifa_name, out.size());
        if (fresh) out.push_back({a->ifa_name, false, {}});
        NetworkInterface& ni = out[it->second];
        bool loopback = a->ifa_flags & IFF_LOOPBACK;
        if (!loopback && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING)) ni.active = true;
        // ifa_addr can be null, and entries of other address families still count for the name and
        // the active flag.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            char buf[INET6_ADDRSTRLEN] = {0};
            const void* src = a->ifa_addr->sa_family == AF_INET
                                  ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
            if (inet_ntop(a->ifa_addr->sa_family, src, buf, sizeof buf)) ni.addresses.push_back(buf);
        }
    }
    freeifaddrs(list);
    return out;
}
}  // namespace

std::vector<NetworkInterface> network_interfaces() { return provider() ? provider()() : system_interfaces(); }

void set_network_interfaces_provider(std::function<std::vector<NetworkInterface>()> p) { provider() = std::move(p); }

}  // namespace rt
