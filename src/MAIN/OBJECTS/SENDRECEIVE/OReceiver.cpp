/*
 * Keeps callbacks in a map by command name and runs the matching one directly, so its work is done
 * when Reaction returns.
 */
#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"

void OReceiver::AddListener(const std::string& aCommand, Listener aListener) {
    iListeners[aCommand] = std::move(aListener);
}

void OReceiver::RemoveListener(const std::string& aCommand) { iListeners.erase(aCommand); }

void OReceiver::Reaction(const std::string& aCommand, const rt::Value& aParam) {
    auto it = iListeners.find(aCommand);
    // An empty function counts as no listener, since calling it would throw.
    if (it == iListeners.end() || !it->second) return;
    // A copy: the listener may replace or remove itself.
    Listener listener = it->second;
    listener(aParam);
}
