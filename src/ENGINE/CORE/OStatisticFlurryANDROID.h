#pragma once
#include <memory>

#include "ENGINE/CORE/OStatisticFlurry.h"
#include "runtime/Extension.h"

// Hands the events and the session calls to the analytics extension.
class OStatisticFlurryANDROID : public OStatisticFlurry {
public:
    using OStatisticFlurry::OStatisticFlurry;

protected:
    void logEvent(const std::string& aEventName, const Params& aParams = {}) override;
    void startSession(const std::string& aKey) override;
    void pauseSession() override;
    void resumeSession() override;

private:
    // Calls the extension; failures are traced as "Error: " and the message when `aCatch`.
    void Call(const std::string& aFunction, const rt::List& aArgs, bool aCatch);
    std::shared_ptr<rt::ExtensionContext> iContext;
};
