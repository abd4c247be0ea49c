/*
 * Carries calls from a network's wrapper to its extension and brings events back as codes for a
 * single handler. The handler has to be set before configure, since a report made without one is
 * dropped. Errors take two ways: Call lets them through, Request turns them into a code.
 */
#include "AD/AdsWrapper.h"

#include <algorithm>
#include <exception>

#include "runtime/Trace.h"

namespace AD {

AdsWrapper::AdsWrapper(std::string aName, std::string aExtensionId, std::map<std::string, double> aEvents)
    : name(std::move(aName)), iExtensionId(std::move(aExtensionId)), iEvents(std::move(aEvents)) {}

AdsWrapper::~AdsWrapper() { CloseContext(); }

// The result is at least 100: (250, 30) gives 250, (50, 200) gives 200 and (50, 30) gives 100.
double AdsWrapper::checkParam(double param, double defaulf) { return std::max(param >= 100 ? param : defaulf, 100.0); }

void AdsWrapper::Trace(const std::string& aLine) const { rt::trace("[" + name + "] " + aLine); }

void AdsWrapper::CloseContext() {
    if (!iContext) return;
    // The listener captures this, so it is removed before the context is let go.
    iContext->status.remove(iStatusListener);
    iContext->dispose();
    iContext.reset();
}

bool AdsWrapper::OpenContext() {
    // Starting again replaces the old context, so events are not handled twice.
    CloseContext();
    iContext = rt::ExtensionContext::create(iExtensionId);
    if (!iContext) {
        Trace("the extension " + iExtensionId + " is not present");
        return false;
    }
    iStatusListener =
        iContext->status.add([this](const std::string& aCode, const std::string& aLevel) { OnStatus(aCode, aLevel); });
    return true;
}

rt::Value AdsWrapper::Call(const std::string& aFunction, const rt::List& aArgs) {
    if (!iContext) throw std::runtime_error("the extension " + iExtensionId + " is not started");
    return iContext->call(aFunction, aArgs);
}

void AdsWrapper::Request(const std::string& aFunction, const rt::List& aArgs, double aFailCode) {
    Trace(aFunction + (aArgs.empty() ? std::string() : " " + aArgs[0].as_text()));
    try {
        Call(aFunction, aArgs);
    } catch (const std::exception& e) {
        Trace(aFunction + " failed: " + e.what());
        Report(aFailCode);
    }
}

void AdsWrapper::Report(double aCode) {
    if (_callback) {
        // Runs a copy, so a handler that calls setCallback does not destroy itself while running.
        Callback handler = _callback;
        handler(name, aCode);
    }
}

void AdsWrapper::OnStatus(const std::string& aCode, const std::string& aLevel) {
    auto it = iEvents.find(aCode);
    Trace("event " + aCode + " " + aLevel);
    // Unknown events and those mapped to -1 end here, already traced.
    if (it == iEvents.end() || it->second < 0) return;
    Report(it->second);
}

}  // namespace AD
