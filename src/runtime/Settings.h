#pragma once
#include <string>

// Settings of the program (server hosts, store and studio links, keys): the environment
// variable QUORVANE2_<NAME> (name upper-cased) wins, then the user's
// $XDG_CONFIG_HOME/Quorvane2/settings.json, then settings.json in the package, then the
// fallback. Secrets ship empty; a value never appears in a trace line.
namespace rt::settings {

std::string get(const std::string& name, const std::string& fallback = "");
// A host setting: a host name (letters, digits, '.', '-') or an IP address (IPv6 in
// brackets), followed by ':' and a port (1 to 65535) only where `with_port` allows it (the
// hosts of addresses that carry no port of their own). Anything else gives a trace line
// and the fallback.
enum class Port { none, allowed };
std::string host(const std::string& name, const std::string& fallback, Port with_port = Port::none);
// The check of host(), on a value.
bool valid_host(const std::string& value, Port with_port);
// Values that win over every source (tests); clear() drops them and rereads the files.
void set(const std::string& name, const std::string& value);
void clear();

}  // namespace rt::settings
