#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AD/AdParamsSaveSystem.h"
#include "AD/IAdChannel.h"
#include "AD/IAdIn.h"
#include "AD/LoadAdData.h"
#include "AD/Placement.h"
#include "AD/Provider.h"
#include "runtime/Bytes.h"
#include "runtime/Runtime.h"

namespace AD {

// The mediation layer of full-screen ads. A remote configuration names the providers (ad
// networks), the placements (where the game asks, with conditions on when an ad may show)
// and their channels (which provider serves a placement, with a weight).
//
// Start: initializeAsync downloads the configuration once and calls resolve exactly once,
// with or without it. Show requests: each call of ShowPreGameAd, ShowAdInMianMenu or
// ShowInterLevelAd ends with at most one call of its callback, which may come before the
// call returns; a newer request replaces a callback still pending, which is then never
// called. A request that reached an adapter and gets no answer within kAnswerLimitMs ends
// with AD_ERROR_UNKNOWN, and answers that come after their request has ended are ignored.
class AdManager {
public:
    using Callback = std::function<void()>;

    // The configuration request's limits, the reply's cap after inflation, and how long a
    // show request may wait for its adapters.
    static constexpr int kConnectLimitMs = 5000;
    static constexpr int kRequestLimitMs = 10000;
    static constexpr size_t kConfigLimitBytes = size_t(1) << 20;
    static constexpr int kAnswerLimitMs = 10000;

    static inline bool enableAdvertisement = true;

    // Opens the counters store at once; starts no request. The configuration server is
    // the setting "ad_config_host" (HTTPS, port 8443); the setting "ad_config_ca_file"
    // names the certificate authorities to trust in place of the system's.
    AdManager(const std::string& app_ID, const std::string& app_version);
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Downloads and applies the configuration (the empty one on any failure), starts the
    // adapters and calls resolve once; reject is kept and never called.
    void initializeAsync(Callback resolve, Callback reject = {});
    // Starts every provider that is needed and has an adapter, in provider order.
    void Init();
    bool ProviderInit(Provider& provider);

    // Show requests of the placements "start", "main_menu" and "interstitial".
    void ShowPreGameAd(Callback cbfnAdFinished = {});
    void ShowAdInMianMenu(Callback cbfnAdFinished = {});
    void ShowInterLevelAd(Callback cbfnAdFinished = {});
    // End a running show of the adapter last asked (it answers AD_ERROR_SKIP).
    void KillPreGameAd();
    void KillInterLevelAd();
    void KillEndGameAd();
    std::string GetNameInterLevelAD() const;
    bool isPlacementExist(const std::string& plName) const;
    // Whether a show request would draw a channel now.
    bool isPlacementInteractive(const std::string& plName);
    // Runs the show conditions of an existing placement, with their effects.
    bool checkIsPlaysmentReady(const std::string& placementName);

    // The steps of the start and of a show request, open to the tests.
    // The configuration text of a reply: unscrambled and inflated; none when it is no
    // scrambled zlib stream or inflates to more than kConfigLimitBytes.
    static std::optional<std::string> Unscramble(rt::Bytes aReply);
    // Rebuilds providers and placements from a configuration text; false when the text is
    // not a JSON object or a provider entry cannot be read.
    bool parseConfig(const std::string& aText);
    // Counts the run, flushes the store, marks needed providers, makes and starts adapters;
    // false when an adapter failed to start.
    bool initAd();
    // Whether placement P may show now; fails the run number for good.
    bool checkTimeForPlacement(Placement& P);
    // Turns the weights into percent shares; false when no share is positive.
    bool updateChannelAvailabilities(Placement& P);
    // The channel a draw of r (0 to 99) picks, or null.
    static std::shared_ptr<IAdChannel> selectChannelForShowAd(const Placement& P, int r);
    // The handler every adapter answers a show request with.
    void providerAdFinishedCallback(double adError);
    // The store's key of a counter of placement P.
    static std::string CounterKey(const std::string& P, const std::string& aCounter);

    // Clocks and the random source (tests replace them): milliseconds since 1970,
    // milliseconds since the process started, uniform in [0, 1).
    struct Clock {
        std::function<double()> wall_ms;
        std::function<double()> process_ms;
        std::function<double()> random;
    };
    Clock iClock;

    std::vector<std::shared_ptr<Provider>> _providers;
    std::vector<std::shared_ptr<Placement>> _placements;
    int _maxCahnnelID = 0;
    int _numSessions = 0;
    double _prevPlayTime = 0;
    std::string _appid;
    std::string _version;
    std::string _url;  // the configuration base address, ending in "/acfg/android/"
    Callback _callbackInitSucces, _callbackInitError;
    AdParamsSaveSystem _adConfig;
    std::unique_ptr<LoadAdData> _adSetupLoader;

    Callback _adFinished;  // the pending game callback
    std::shared_ptr<IAdIn> _curAd;
    double _lastUpdate = 0;  // whole seconds since 1970 of the last adapter start
    std::vector<std::shared_ptr<IAdChannel>> _preselectChannels;

private:
    void OnLoadData();
    void OnLoadDataError();
    // Applies a configuration text, or the empty one when it cannot be applied.
    void Apply(const std::string& aText);
    void Resolve();
    void ShowAd(const std::string& P, Callback cbfnAdFinished);
    void updateLoading();
    void saveLastShowParams(Placement& P);
    int TodayCount(const Placement& P);
    std::shared_ptr<Provider> ProviderNamed(const std::string& aName) const;
    std::shared_ptr<Placement> PlacementNamed(const std::string& aName) const;
    // Asks an adapter to show the channel for the current request.
    void AskAdapter(const std::shared_ptr<IAdIn>& aAdapter, const IAdChannel& aChannel);
    // Ends the current request: the pending game callback, once.
    void EndRequest();
    void OnAnswerLimit(int aRequest);
    double ProcessSeconds() const;
    double NowSeconds() const;
    void Kill();

    std::vector<Callback> iResolves;  // initializeAsync calls waiting for the start
    bool iStarted = false;            // the start has ended
    bool iStarting = false;
    int iRequest = 0;           // number of the current show request
    bool iRequestOpen = false;  // it has not ended yet
    rt::TimerId iAnswerTimer = 0;
    std::shared_ptr<bool> iAlive = std::make_shared<bool>(true);
};

}  // namespace AD
