#pragma once
#include <memory>
#include <vector>

#include "com/brenmoor/extension/NativeNetworkInterface.h"
#include "runtime/Extension.h"

// Answers whether any network interface is active: from the network-information
// extension on iOS, from the runtime's interface list everywhere else.
class KivNetworkInfo {
public:
    static inline const std::string EXTENSION_ID = "com.brenmoor.extension.NetworkInfo";
    static KivNetworkInfo& networkInfo();

    bool isConnected();
    std::vector<std::shared_ptr<NativeNetworkInterface>> findInterfaces();

    // Back to the state of a new process (tests): the extension is looked up again.
    static void Reset();

private:
    KivNetworkInfo();
    std::shared_ptr<rt::ExtensionContext> iContext;
};
