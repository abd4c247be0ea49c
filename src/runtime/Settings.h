#pragma once
#include <string>

// Settings of the program (server hosts, store and studio links, keys): the environment
// variable QUORVANE2_<NAME> (name upper-cased) wins, then the user's
// $XDG_CONFIG_HOME/Quorvane2/settings.json, then settings.json in the package, then the
// fallback. Secrets ship empty; a value never appears in a trace line.
namespace rt::settings {

std::string get(const std::string& name, const std::string& fallback = "");
// Values that win over every source (tests); clear() drops them and rereads the files.
void set(const std::string& name, const std::string& value);
void clear();

}  // namespace rt::settings
