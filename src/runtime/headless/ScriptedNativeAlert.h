#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Extension.h"
#include "runtime/NativeAlertProtocol.h"

namespace rt {

// A native alert extension for tests: records each dialog it is asked to show and closes
// it when the test answers.
class ScriptedNativeAlert : public Extension {
public:
    using Shown = native_alert::Request;
    std::vector<Shown> shown;
    // When set, a request fails as a native side that cannot show the dialog does.
    bool fail = false;

    // Registers a fresh instance under the native alert's id and returns it.
    static std::shared_ptr<ScriptedNativeAlert> install();
    static void uninstall();

    // Closes the last dialog with the given button index (0 = the close button).
    void answer(int index);

    Value call(ExtensionContext& ctx, const std::string& fn, const List& args) override;

private:
    std::weak_ptr<ExtensionContext> ctx_;
};

}  // namespace rt
