/*
 * Sends events and session commands to the analytics extension through Call, which creates the
 * extension context on first use and ends a standard exception in a trace line or in silence.
 */
#include "ENGINE/CORE/OStatisticFlurryANDROID.h"

#include <stdexcept>

#include "runtime/AnalyticsLog.h"
#include "runtime/Trace.h"

void OStatisticFlurryANDROID::Call(const std::string& aFunction, const rt::List& aArgs, bool aCatch) {
    // While creation fails the context stays null, so each later call tries again.
    if (!iContext) iContext = rt::ExtensionContext::create(rt::AnalyticsLog::ID);
    try {
        if (!iContext) throw std::runtime_error("the analytics extension is not available");
        iContext->call(aFunction, aArgs);
    } catch (const std::exception& e) {
        if (!aCatch) return;  // the session calls fail silently
        rt::trace(std::string("Error: ") + e.what());
    }
}

void OStatisticFlurryANDROID::logEvent(const std::string& aEventName, const Params& aParams) {
    rt::Value params = rt::Value::record();
    for (auto& [k, v] : aParams) params.set(k, v);
    Call("logEvent", {aEventName, params}, true);
}

void OStatisticFlurryANDROID::startSession(const std::string& aKey) {
    // The key goes first; resumeSession later starts a session without sending it again.
    Call("setAPIKey", {aKey}, true);
    Call("startSession", {}, true);
}

void OStatisticFlurryANDROID::pauseSession() { Call("stopSession", {}, false); }
void OStatisticFlurryANDROID::resumeSession() { Call("startSession", {}, false); }
