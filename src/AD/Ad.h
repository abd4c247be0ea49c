#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AD/IAdIn.h"
#include "runtime/Value.h"

namespace AD {

// The adapter base of one ad network: started or not, an ad loading, loaded or on screen,
// and the one open show request with its completion handler.
class Ad : public IAdIn, public std::enable_shared_from_this<Ad> {
public:
    static constexpr double ADS_IDLE = 0;          // built; the start is not reported yet
    static constexpr double ADS_INIT_FAIL = 1;     // the network failed to start
    static constexpr double ADS_INIT_SUCCESS = 2;  // started
    static constexpr double AD_LOAD = 3;           // an ad loads for the open request
    static constexpr double AD_LOADED = 4;         // an ad is loaded
    static constexpr double AD_FAILED = 5;         // ready to load
    static constexpr double AD_SHOW = 6;           // an ad is on screen

    explicit Ad(double aDelay = 0);

    // Drops the held handler, closes an open request without an answer, keeps the entry.
    void Init(const rt::Value& aParams) override;
    // Opens the request: keeps its parameters and handler.
    void ShowAd(const rt::Value& aPlacementParams, Finished cbfnAdFinished) override;
    void loadAd(const rt::Value& placementParams) override;
    // An open request finishes with AD_ERROR_SKIP.
    void KillAd() override;
    std::string GetName() const override { return ""; }
    void SetPlacements(const std::vector<rt::Value>& aPlacements) override { _placements = aPlacements; }
    // An event of the wrapper (an AdStates code); events of another provider are ignored.
    virtual double resultHandler(const std::string& providerName, double result, const rt::Value& providerParams = {});
    // Closes the open request and answers it once, when a handler is held.
    void AdFinished(double adErrorType);
    void setConsent(bool consent);

    // Entry values: present, not null and not empty (0 and false count as empty), else the
    // default; numbers read as text in their shortest form.
    static std::string ParamText(const rt::Value& aParams, const std::string& aKey, const std::string& aDefault);
    static double ParamNumber(const rt::Value& aParams, const std::string& aKey, double aDefault);
    static bool ParamBool(const rt::Value& aParams, const std::string& aKey, bool aDefault);

    double _state = ADS_IDLE;
    double _adInited = -1;  // 1 started, 0 failed, -1 not reported yet
    bool _showState = false;
    rt::Value _placementParams;
    Finished _cbfnAdFinished;
    bool _showAdAgain = false;
    bool _firstInit = true;
    rt::Value _params;
    std::vector<rt::Value> _placements;
    bool _init = false;
    double _delay = 0;  // milliseconds

protected:
    void Trace(const std::string& aLine) const;
};

}  // namespace AD
