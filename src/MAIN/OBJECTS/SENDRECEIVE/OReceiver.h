#pragma once
#include <functional>
#include <map>
#include <string>

#include "runtime/Value.h"

// The consumer's end of the command bus: one listener per command name.
class OReceiver {
public:
    // Takes the command's parameter list.
    using Listener = std::function<void(const rt::Value&)>;

    std::map<std::string, Listener> iListeners;

    // Sets the listener of that name, replacing an earlier one.
    void AddListener(const std::string& aCommand, Listener aListener);
    void RemoveListener(const std::string& aCommand);
    // Calls the listener of that name with the parameters; a name without one is ignored.
    void Reaction(const std::string& aCommand, const rt::Value& aParam);
};
