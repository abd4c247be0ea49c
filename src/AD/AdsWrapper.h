#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/Extension.h"
#include "runtime/Value.h"

namespace AD {

// What the two extension wrappers share: the extension context, the one handler that gets
// (provider name, AdStates code) for every event, and a debug line for every operation
// and event. Credentials never reach a trace line.
class AdsWrapper {
public:
    using Callback = std::function<void(const std::string& aName, double aCode)>;

    virtual ~AdsWrapper();

    std::string name;
    Callback _callback;
    bool _testmode = false;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // Takes the start parameters and starts the extension; the start is reported before it
    // returns. An error the extension throws while starting goes to the caller.
    virtual void configure(const rt::Value& params) = 0;
    // Caches an interstitial, or a rewarded video, at a location.
    virtual void loadInterstitialAd(const std::string& placementName) = 0;
    virtual void loadAd(const std::string& placementName) = 0;
    // Shows the cached interstitial, or rewarded video.
    virtual void showInterstitialAd(const std::string& placementName) = 0;
    virtual void showAd(const std::string& placementName) = 0;
    void stopAd() { Trace("stopAd"); }
    void setTestmode(bool testmode) { _testmode = testmode; }
    static double checkParam(double param, double defaulf);

protected:
    // aEvents maps the extension's event names to AdStates codes (-1: logged only).
    AdsWrapper(std::string aName, std::string aExtensionId, std::map<std::string, double> aEvents);

    // A new context to the extension, listening to its events; false when none is present.
    bool OpenContext();
    // A call on the extension; throws what the extension throws.
    rt::Value Call(const std::string& aFunction, const rt::List& aArgs = {});
    // A load or show call: an error reports aFailCode instead.
    void Request(const std::string& aFunction, const rt::List& aArgs, double aFailCode);
    void Report(double aCode);
    void Trace(const std::string& aLine) const;

private:
    void OnStatus(const std::string& aCode, const std::string& aLevel);
    void CloseContext();

    std::string iExtensionId;
    std::map<std::string, double> iEvents;
    std::shared_ptr<rt::ExtensionContext> iContext;
    uint64_t iStatusListener = 0;
};

}  // namespace AD
