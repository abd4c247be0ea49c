/*
 * Runs the game's ads from a remote configuration and answers show requests through a callback. A
 * start goes from initializeAsync through Unscramble, parseConfig and initAd to Resolve; a failed
 * load ends there too, with an empty configuration. ShowAd checks the placement, draws a channel
 * by weight and asks its adapter; some failure codes move on to the remaining channels before
 * EndRequest calls the game. One request is open at a time: iRequest and iRequestOpen tell its
 * answers from late ones, and iAlive keeps callbacks off a destroyed manager. Run number, play
 * time and show counters live in _adConfig.
 */
#include "AD/AdManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <random>

#include "AD/AdErrorCode.h"
#include "AD/AdMobAd.h"
#include "AD/AdValues.h"
#include "AD/ChartBoostAd.h"
#include "AD/Constants.h"
#include "AD/DateTimeText.h"
#include "AD/PlacementTypeConverter.h"
#include "runtime/Http.h"
#include "runtime/Json.h"
#include "runtime/Settings.h"
#include "runtime/Trace.h"
#include "runtime/Zlib.h"

namespace AD {

namespace {

// What this runtime reports as the application's domain for local connections.
constexpr const char* kDomain = "localhost";
// The longest configuration text a trace line shows.
constexpr size_t kTraceTextLimit = 4000;

void Trace(const std::string& aLine) { rt::trace("[AdManager] -> " + aLine); }

// Keys whose values are credentials: they never reach a trace line.
bool IsCredential(const std::string& aKey) {
    // The name is lowered first and the words match anywhere in it, so "AppID" and "gameApiKey"
    // are both caught. A harmless name such as "keyword" is hidden as well, which costs only a
    // less detailed trace.
    std::string k = aKey;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"secret", "appid", "key", "token", "password", "signature", "credential"})
        if (k.find(word) != std::string::npos) return true;
    return false;
}

// A copy of a configuration value with every credential replaced.
rt::Value Redacted(const rt::Value& aValue) {
    // Lists and records are rebuilt rather than edited, since parseConfig goes on to read the real
    // values after tracing. A credential entry is replaced whole, whatever is nested in it.
    if (auto list = aValue.as_list()) {
        rt::Value out = rt::Value::list();
        for (const rt::Value& item : *list) out.push(Redacted(item));
        return out;
    }
    if (auto record = aValue.as_record()) {
        rt::Value out = rt::Value::record();
        for (const auto& [key, item] : *record)
            out.set(key, IsCredential(key) ? rt::Value("<redacted>") : Redacted(item));
        return out;
    }
    return aValue;
}

// Whether a value counts as 1: 1, "1" and true.
bool IsOne(const rt::Value& aValue) {
    if (aValue.is_absent() || aValue.is_list() || aValue.is_record()) return false;
    return NumberOf(aValue, 0) == 1;
}

// The name of an entry, when it has a usable one.
std::optional<std::string> NameOf(const rt::Value& aEntry) {
    // An empty name counts as none, and parseConfig skips such entries.
    auto name = TextOf(aEntry["name"]);
    if (!name || name->empty()) return std::nullopt;
    return name;
}

// Days since 1970 rounded to the nearest whole, so the number steps at 12:00 UTC: 1767225600000 ms
// gives 20454, and so do the twelve hours after it.
int DayNumber(double aWallMs) { return ToInt32(std::floor(aWallMs / 86400000.0 + 0.5)); }

// Codes 2, 6 and 7 let the next channel try. The others, such as a closed ad (0) or a killed show
// (1), end the request at once.
bool FailoverCode(double aCode) {
    return aCode == AdErrorCode::AD_ERROR_NOT_FOUND || aCode == AdErrorCode::AD_ERROR_INIT_FAILED ||
           aCode == AdErrorCode::AD_ERROR_UNKNOWN;
}

}  // namespace

// The clocks and the random source are replaceable functions, so a caller can fix time and draws
// before parsing. The engine sits behind a shared_ptr because std::function copies its target, and
// copies must advance one common sequence.
AdManager::AdManager(const std::string& app_ID, const std::string& app_version)
    : _appid(app_ID), _version(app_version), _adConfig(app_ID) {
    _url = "https://" + rt::settings::host("ad_config_host", "localhost") + ":8443/acfg/android/";
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    iClock.wall_ms = [] { return static_cast<double>(rt::wall_clock_ms()); };
    iClock.process_ms = [] { return rt::Runtime::get().now_exact(); };
    iClock.random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// Callbacks hold a weak_ptr to iAlive and do nothing once it has expired, which happens when the
// manager's members are destroyed. The answer timer is also cleared, so it does not stay queued.
AdManager::~AdManager() {
    *iAlive = false;
    if (iAnswerTimer) rt::Runtime::get().clear_timer(iAnswerTimer);
}

double AdManager::ProcessSeconds() const { return iClock.process_ms() / 1000.0; }

double AdManager::NowSeconds() const { return std::floor(iClock.wall_ms() / 1000.0); }

std::string AdManager::CounterKey(const std::string& P, const std::string& aCounter) {
    return "ad_" + P + "_" + aCounter;
}

// ---- Start ----

void AdManager::initializeAsync(Callback resolve, Callback reject) {
    if (iStarted) {
        Trace("initializeAsync: the start has ended already");
        if (resolve) resolve();
        return;
    }
    // Callers that arrive during a start are queued here and share its outcome; only the first one
    // goes on to create the loader.
    iResolves.push_back(resolve);
    _callbackInitSucces = std::move(resolve);
    _callbackInitError = std::move(reject);
    if (iStarting) return;
    iStarting = true;

    _adSetupLoader = std::make_unique<LoadAdData>();
    _adSetupLoader->iConnectTimeoutMs = kConnectLimitMs;
    _adSetupLoader->iTimeoutMs = kRequestLimitMs;
    _adSetupLoader->iMaxBytes = kConfigLimitBytes;
    _adSetupLoader->iCaFile = rt::settings::get("ad_config_ca_file");
    std::weak_ptr<bool> alive = iAlive;
    _adSetupLoader->addEventListener(LoadAdData::EVENT_COMPLETE, [this, alive] {
        if (!alive.expired()) OnLoadData();
    });
    _adSetupLoader->addEventListener(LoadAdData::EVENT_ERROR, [this, alive] {
        if (!alive.expired()) OnLoadDataError();
    });
    if (_appid.empty()) {
        Trace("no application id");
        // Without an id no request is sent. The start ends at once with the empty configuration,
        // so the callbacks run before this method returns.
        OnLoadDataError();
        return;
    }
    // A number from 10000 to 20000 that varies the address from one request to the next; a draw of
    // 0.5 gives 15000.
    int rnd = static_cast<int>(std::floor(iClock.random() * 10000 + 10000 + 0.5));
    std::string path = _url + rt::http::encode_path_segment(_appid) + "/" + rt::http::encode_path_segment(_version) +
                       ".sj?rnd=" + std::to_string(rnd);
    _adSetupLoader->Load(path, _appid, LoadAdData::FILE_DATA, true, rt::Value::record({{"domain", kDomain}}));
}

void AdManager::OnLoadData() {
    LoadAdData::Data data = _adSetupLoader->getData();
    rt::Bytes bytes;
    // Any other kind of loaded data leaves the bytes empty.
    if (auto* b = std::get_if<rt::Bytes>(&data)) bytes = std::move(*b);
    rt::trace("  Loaded File -> " + _adSetupLoader->getPath() + " (" + std::to_string(bytes.size()) + " bytes)");
    auto text = Unscramble(std::move(bytes));
    if (!text) {
        Trace("the reply is not a scrambled zlib stream, or it inflates to more than 1 MiB");
        OnLoadDataError();
        return;
    }
    Apply(*text);
}

std::optional<std::string> AdManager::Unscramble(rt::Bytes aReply) {
    // The reply is scrambled with the decimal digits of its own length.
    std::string key = std::to_string(aReply.size());
    // XOR with the repeated key undoes itself. A reply of 120 bytes has the key "120": bytes 0, 3,
    // 6 are combined with the character '1', bytes 1, 4, 7 with '2' and bytes 2, 5, 8 with '0'.
    // The digits are used as characters (0x31 for '1'), and the key depends on the exact length,
    // so a truncated reply decodes to different bytes.
    for (size_t i = 0; i < aReply.size(); ++i) aReply[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    auto text = rt::zlib::inflate(aReply, kConfigLimitBytes);
    if (!text) return std::nullopt;
    return std::string(text->begin(), text->end());
}

// A failed start still ends as a start: "{}" parses to no providers and no placements, initAd
// still counts the run, and the waiting callers are resolved. Later show requests then end with
// code 3. The loader may be null here, hence the guard.
void AdManager::OnLoadDataError() {
    std::string why = _adSetupLoader ? _adSetupLoader->ErrorMessage() : std::string();
    rt::trace("Error" + (why.empty() ? std::string() : " -> " + why));
    parseConfig("{}");
    initAd();
    Resolve();
}

// Either failure falls back to the empty configuration, and each path reaches Resolve once.
void AdManager::Apply(const std::string& aText) {
    if (!parseConfig(aText) || !initAd()) {
        OnLoadDataError();
        return;
    }
    Resolve();
}

void AdManager::Resolve() {
    // Set before the callbacks run, so one that calls initializeAsync again is answered
    // immediately and does not begin a second start. The queue is moved to a local for the same
    // reason, and iAlive is tested before each call because a callback may destroy the manager.
    iStarted = true;
    iStarting = false;
    std::vector<Callback> waiting = std::move(iResolves);
    iResolves.clear();
    std::weak_ptr<bool> alive = iAlive;
    for (auto& resolve : waiting) {
        if (alive.expired()) return;
        if (resolve) resolve();
    }
}

bool AdManager::parseConfig(const std::string& aText) {
    std::string error;
    auto config = rt::json::parse(aText, &error);
    std::string shown = config ? rt::json::stringify(Redacted(*config)) : "(not JSON: " + error + ")";
    if (shown.size() > kTraceTextLimit) shown = shown.substr(0, kTraceTextLimit) + "...";
    rt::trace("__parseConfig " + shown);
    // Cleared before any check, so a rejected text leaves nothing of the previous configuration
    // behind.
    _providers.clear();
    _placements.clear();
    if (!config || !config->is_record()) {
        Trace("the configuration is not a JSON object");
        return false;
    }

    const rt::Value& providers = (*config)["providers"];
    if (!providers.is_absent()) {
        if (!providers.is_list()) {
            Trace("providers cannot be read");
            return false;
        }
        for (const rt::Value& entry : *providers.as_list()) {
            if (!entry.is_record()) {
                Trace("a provider entry cannot be read");
                // Stricter than for placements: one unreadable provider entry rejects the whole
                // configuration, and the providers read before it are dropped.
                _providers.clear();
                return false;
            }
            auto name = NameOf(entry);
            // An inactive provider is not kept. Its channels can still be drawn, and are then
            // treated as having no adapter.
            if (!name || !IsOne(entry["active"])) continue;
            auto p = std::make_shared<Provider>();
            p->name = *name;
            p->params = entry;
            _providers.push_back(std::move(p));
        }
    }

    // An entry that cannot be read ends the placements there; those before it stay.
    const rt::Value& placements = (*config)["placements"];
    // Unlike an unreadable provider list, this is only traced; the parse succeeds without
    // placements.
    if (!placements.is_absent() && !placements.is_list()) Trace("placements cannot be read");
    if (auto list = placements.as_list()) {
        for (const rt::Value& entry : *list) {
            if (!entry.is_record()) {
                Trace("placements read up to an entry that cannot be read");
                break;
            }
            auto name = NameOf(entry);
            const rt::Value& channels = entry["channels"];
            if (!name || !channels.is_list()) continue;
            auto pl = std::make_shared<Placement>();
            pl->name = *name;
            pl->type = PlacementTypeConverter::byName(TextOf(entry["type"]).value_or("interstitial"));
            pl->startSession = NumberOf(entry["startSession"], 0);
            pl->startGameplayTime = NumberOf(entry["startGameplayTime"], 0);
            pl->startGameplayTimeInSession = NumberOf(entry["startGameplayTimeInSession"], 0);
            pl->showInterval = NumberOf(entry["showInterval"], 0);
            pl->startTime = TextOf(entry["startTime"]).value_or("");
            pl->endTime = TextOf(entry["endTime"]).value_or("");
            // -1, the default, means no daily limit, while 0 lets the placement never show.
            pl->showNumsPerDay = NumberOf(entry["showNumsPerDay"], -1);
            pl->state = IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME;
            pl->tm = 0;
            bool readable = true;
            for (const rt::Value& c : *channels.as_list()) {
                if (!c.is_record()) {
                    // The placement being read is dropped together with everything after it,
                    // because it is added only once its channels are all read. A channel that
                    // merely lacks a name is skipped alone.
                    readable = false;
                    break;
                }
                auto channelName = NameOf(c);
                if (!channelName) continue;
                auto ch = std::make_shared<IAdChannel>();
                ch->name = *channelName;
                // The counter is not reset by a new parse, so ids are not handed out twice by this
                // manager.
                ch->id = _maxCahnnelID++;
                ch->configProb = NumberOf(c["prob"], 0);
                ch->loadDelay = NumberOf(c["start_show_delay"], 0);
                // The adapter receives only the channel's entry, through SetPlacements and ShowAd,
                // so the id, placement name and type are written into it before it is kept as
                // params.
                c.set("gamePlacementChannelID", static_cast<int>(ch->id));
                c.set("gamePlacementName", pl->name);
                c.set("gamePlacementType", static_cast<int>(pl->type));
                ch->params = c;
                ch->state = IAdChannelState::IAD_CHANNEL_STATE_IDLE;
                pl->channels.push_back(std::move(ch));
            }
            if (!readable) {
                Trace("placements read up to a channel entry of \"" + pl->name + "\" that cannot be read");
                break;
            }
            _placements.push_back(std::move(pl));
        }
    }
    return true;
}

bool AdManager::initAd() {
    // The stored value is the number of the present run, 1 when nothing is stored, and the next
    // run's number is written back at once. The first run sees 1 and leaves 2. The start time is
    // recorded on run 1 only.
    _numSessions = ToInt32(_adConfig.getObjectData("_numSessions", 1));
    _adConfig.setObjectData("_numSessions", _numSessions + 1.0);
    if (_numSessions == 1) _adConfig.setObjectData("_startTime", iClock.wall_ms());
    _prevPlayTime = _adConfig.getObjectData("ad_prevPlayTime", 0);
    _adConfig.SaveCache();

    for (auto& pl : _placements)
        for (auto& ch : pl->channels)
            if (ch->configProb > 0)
                if (auto p = ProviderNamed(ch->name)) p->need = true;
    // An adapter is built only for a provider that some channel with a positive weight names.
    // Names other than these two keep a null obj, which the request code answers with code 2.
    for (auto& p : _providers) {
        if (!p->need || p->obj) continue;
        if (p->name == Constants::ADMOB)
            p->obj = std::make_shared<AdMobAd>();
        else if (p->name == Constants::CHARTBOOST)
            p->obj = std::make_shared<ChartBoostAd>();
    }
    try {
        Init();
    } catch (const std::exception& e) {
        Trace(std::string("an adapter failed to start: ") + e.what());
        return false;
    }
    return true;
}

void AdManager::Init() {
    // Copied: a provider's start may not change the list under the loop.
    auto providers = _providers;
    for (auto& p : providers)
        if (p->need && p->obj) ProviderInit(*p);
}

// Hands the adapter its channels before Init, so they are already there when the network starts.
// Channels with a weight of 0 are left out, just as they are never drawn.
bool AdManager::ProviderInit(Provider& provider) {
    rt::trace("toProviderInit " + provider.name);
    std::vector<rt::Value> channels;
    for (auto& pl : _placements)
        for (auto& ch : pl->channels)
            if (ch->name == provider.name && ch->configProb > 0) channels.push_back(ch->params);
    provider.state = IAdProviderState::IAD_PROVIDER_STATE_INIT_SUCCESS;
    auto adapter = provider.obj;
    adapter->SetPlacements(channels);
    adapter->Init(provider.params);
    return true;
}

std::shared_ptr<Provider> AdManager::ProviderNamed(const std::string& aName) const {
    for (auto& p : _providers)
        if (p->name == aName) return p;
    return nullptr;
}

std::shared_ptr<Placement> AdManager::PlacementNamed(const std::string& aName) const {
    for (auto& pl : _placements)
        if (pl->name == aName) return pl;
    return nullptr;
}

// ---- Show requests ----

void AdManager::ShowPreGameAd(Callback cbfnAdFinished) { ShowAd("start", std::move(cbfnAdFinished)); }

void AdManager::ShowAdInMianMenu(Callback cbfnAdFinished) { ShowAd("main_menu", std::move(cbfnAdFinished)); }

void AdManager::ShowInterLevelAd(Callback cbfnAdFinished) { ShowAd("interstitial", std::move(cbfnAdFinished)); }

// The local copy keeps the adapter alive through KillAd, whose answer may run the game's callback
// and replace _curAd. A killed show answers with code 1, which is no failover code, so the request
// ends.
void AdManager::Kill() {
    if (auto ad = _curAd) ad->KillAd();
}

void AdManager::KillPreGameAd() { Kill(); }

void AdManager::KillInterLevelAd() { Kill(); }

void AdManager::KillEndGameAd() { Kill(); }

std::string AdManager::GetNameInterLevelAD() const { return _curAd ? _curAd->GetName() : ""; }

bool AdManager::isPlacementExist(const std::string& plName) const { return PlacementNamed(plName) != nullptr; }

// Recomputes the shares and makes a draw of its own; time limits are not looked at, and a later
// ShowAd draws again and may pick another channel.
bool AdManager::isPlacementInteractive(const std::string& plName) {
    auto pl = PlacementNamed(plName);
    if (!pl) return false;
    updateChannelAvailabilities(*pl);
    return selectChannelForShowAd(*pl, static_cast<int>(iClock.random() * 100)) != nullptr;
}

// Tests the limits now without moving the placement to the show state; that is left to
// updateLoading.
bool AdManager::checkIsPlaysmentReady(const std::string& placementName) {
    auto pl = PlacementNamed(placementName);
    return pl && checkTimeForPlacement(*pl);
}

// Opens a new request. The raised number makes answers to an earlier one stale, and a handler
// still held from it is replaced without being called. Each early return goes through
// providerAdFinishedCallback, so the game is called back even when no adapter was asked.
void AdManager::ShowAd(const std::string& P, Callback cbfnAdFinished) {
    _adFinished = std::move(cbfnAdFinished);
    ++iRequest;
    iRequestOpen = true;
    if (iAnswerTimer) rt::Runtime::get().clear_timer(iAnswerTimer);
    iAnswerTimer = 0;

    updateLoading();
    auto pl = PlacementNamed(P);
    if (!pl) {
        Trace("no placement \"" + P + "\"");
        return providerAdFinishedCallback(AdErrorCode::AD_ERROR_PLACEMENT_NOT_FOUND);
    }
    if (pl->state != IAdPlacementlState::IAD_PLACEMENT_STATE_SHOW) {
        Trace("placement \"" + P + "\" is not ready");
        return providerAdFinishedCallback(AdErrorCode::AD_ERROR_NOT_READY);
    }
    updateChannelAvailabilities(*pl);
    auto channel = selectChannelForShowAd(*pl, static_cast<int>(iClock.random() * 100));
    if (!channel) {
        Trace("placement \"" + P + "\": no channel drawn");
        return providerAdFinishedCallback(AdErrorCode::AD_ERROR_PLACEMENT_NOT_FOUND);
    }
    auto provider = ProviderNamed(channel->name);
    if (!provider || !provider->obj) {
        Trace("placement \"" + P + "\": no adapter for \"" + channel->name + "\"");
        return providerAdFinishedCallback(AdErrorCode::AD_ERROR_NOT_FOUND);
    }
    // The other channels with a positive share become the fallbacks, in configuration order. The
    // list must be filled before the adapter is asked, because an adapter may answer inside
    // ShowAd.
    _preselectChannels.clear();
    for (auto& ch : pl->channels)
        if (ch != channel && ch->curProb > 0) _preselectChannels.push_back(ch);
    AskAdapter(provider->obj, *channel);
    // The show is counted once an adapter has been asked, whatever it answers. Returning to the
    // waiting state makes the next request check the limits again.
    saveLastShowParams(*pl);
    pl->state = IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME;
}

void AdManager::AskAdapter(const std::shared_ptr<IAdIn>& aAdapter, const IAdChannel& aChannel) {
    _curAd = aAdapter;
    _lastUpdate = NowSeconds();
    // Captured by value so that the timer and the answer can be matched to the request that was
    // open when the adapter was asked.
    const int request = iRequest;
    std::weak_ptr<bool> alive = iAlive;
    // Set only when no timer runs, so one limit covers the whole request including its fallbacks.
    // It is set before the adapter is asked, so that an immediate answer finds it and clears it.
    if (!iAnswerTimer)
        iAnswerTimer = rt::Runtime::get().set_timeout(kAnswerLimitMs, [this, alive, request] {
            if (!alive.expired()) OnAnswerLimit(request);
        });
    rt::Value params = aChannel.params;
    std::shared_ptr<IAdIn> adapter = aAdapter;
    adapter->ShowAd(params, [this, alive, request](double aCode) {
        if (alive.expired()) return;
        if (request != iRequest || !iRequestOpen) {
            Trace("an answer (" + NumberText(aCode) + ") after its request had ended is ignored");
            return;
        }
        providerAdFinishedCallback(aCode);
    });
}

void AdManager::providerAdFinishedCallback(double adError) {
    Trace("request answered with code " + NumberText(adError));
    if (FailoverCode(adError)) {
        double now = NowSeconds();
        // Zero stands for no time noted; taking the present second makes the gap 0, so a fallback
        // may still be tried.
        if (_lastUpdate == 0) _lastUpdate = now;
        double gap = now - _lastUpdate;
        // Both times are whole seconds. Asked at 100.9 and answered at 103.0 gives 103 - 100 = 3,
        // too long; asked at 100.0 and answered at 102.9 gives 2, and the next channel is tried.
        if (gap > 2) {
            rt::trace("[AdManager] ->The wait was too long! Finishing Ads. Time passed : " + NumberText(gap));
        } else if (!_preselectChannels.empty()) {
            auto channel = _preselectChannels.front();
            _preselectChannels.erase(_preselectChannels.begin());
            auto provider = ProviderNamed(channel->name);
            // A fallback without an adapter counts as one more failure. The recursion ends because
            // each round has already removed a channel from the list.
            if (!provider || !provider->obj) return providerAdFinishedCallback(AdErrorCode::AD_ERROR_NOT_FOUND);
            AskAdapter(provider->obj, *channel);
            return;
        }
    }
    EndRequest();
}

void AdManager::EndRequest() {
    iRequestOpen = false;
    if (iAnswerTimer) rt::Runtime::get().clear_timer(iAnswerTimer);
    iAnswerTimer = 0;
    if (!_adFinished) return;
    // Cleared first: the callback may ask for the next ad.
    Callback game = std::move(_adFinished);
    _adFinished = nullptr;
    // After this call no member is touched, since the callback may start another request or
    // destroy the manager.
    game();
    rt::trace("[AdManager] -> dispatched unmute evenet");
}

void AdManager::OnAnswerLimit(int aRequest) {
    iAnswerTimer = 0;
    if (aRequest != iRequest || !iRequestOpen) return;
    Trace("no answer within " + std::to_string(kAnswerLimitMs / 1000) + " s: the request ends with code 7");
    // Taken before EndRequest, whose callback may ask for another ad and replace _curAd.
    auto adapter = _curAd;
    EndRequest();
    // The adapter's open request is closed too, so that it can load again; its answer
    // comes after the end and is ignored.
    if (adapter) adapter->KillAd();
}

// Moves waiting placements to the show state when their limits pass. Those already in it are not
// tested again until a show returns them to waiting.
void AdManager::updateLoading() {
    for (auto& pl : _placements)
        if (pl->state == IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME && checkTimeForPlacement(*pl))
            pl->state = IAdPlacementlState::IAD_PLACEMENT_STATE_SHOW;
}

// The tests run in a fixed order and the first failure ends them, so the trace stops at the limit
// that holds the placement back.
bool AdManager::checkTimeForPlacement(Placement& P) {
    auto check = [&P](const char* aWhat, double aHave, double aNeed, bool aPass) {
        rt::trace("[AdManager] -> " + P.name + " " + aWhat + ": " + NumberText(aHave) + " / " + NumberText(aNeed) +
                  (aPass ? " passes" : " fails"));
        return aPass;
    };
    if (!check("run number", _numSessions, P.startSession, _numSessions >= P.startSession)) {
        // The run number cannot change during a run, so the placement leaves the waiting state and
        // updateLoading no longer tests it.
        P.state = IAdPlacementlState::IAD_PLACEMENT_STATE_NOT_SHOW;
        return false;
    }
    const double seconds = ProcessSeconds();
    const double total = seconds + _prevPlayTime;
    // Computed from the total read at start, not added to the stored one, so repeated checks do
    // not count the same seconds twice: 500 stored and 60 s running gives 560, ten seconds later
    // 570.
    _adConfig.setObjectData("ad_prevPlayTime", total);
    if (!check("total running time", total, P.startGameplayTime, total >= P.startGameplayTime)) return false;
    const double inRun = std::floor(seconds + 0.5);
    if (!check("running time of this run", inRun, P.startGameplayTimeInSession, inRun >= P.startGameplayTimeInSession))
        return false;
    const int last = ToInt32(_adConfig.getObjectData(CounterKey(P.name, "lastShowTime"), 0));
    const double gap = std::floor(seconds) - last;
    // No interval set and no show recorded both pass. So does a negative gap, which arises when
    // the stored second comes from a longer earlier run: 60 now against 900 stored gives -840.
    if (!check("interval", gap, P.showInterval, P.showInterval == 0 || last == 0 || gap < 0 || gap >= P.showInterval))
        return false;
    const double now = iClock.wall_ms();
    if (!P.startTime.empty()) {
        auto start = DateTimeText::Parse(P.startTime);
        // A time that cannot be parsed fails the check instead of lifting the limit; NAN appears
        // only in the trace. An empty text means no limit.
        if (!check("start time", now, start.value_or(NAN), start && now >= *start)) return false;
    }
    if (!P.endTime.empty()) {
        auto end = DateTimeText::Parse(P.endTime);
        if (!check("end time", now, end.value_or(NAN), end && now <= *end)) return false;
    }
    const int today = TodayCount(P);
    return check("shows today", today, P.showNumsPerDay, P.showNumsPerDay == -1 || today < P.showNumsPerDay);
}

int AdManager::TodayCount(const Placement& P) {
    int lastDay = ToInt32(_adConfig.getObjectData(CounterKey(P.name, "lastShowDay"), 0));
    // A count from another day reads as 0, so nothing has to reset the stored counter when the day
    // changes.
    if (lastDay != DayNumber(iClock.wall_ms())) return 0;
    return ToInt32(_adConfig.getObjectData(CounterKey(P.name, "showNumsPerDay"), 0));
}

void AdManager::saveLastShowParams(Placement& P) {
    // Read before the new day is written: with 4 shows stored from yesterday this gives 1, whereas
    // after the write it would give 5.
    int count = TodayCount(P) + 1;
    _adConfig.setObjectData(CounterKey(P.name, "lastShowDay"), DayNumber(iClock.wall_ms()));
    _adConfig.setObjectData(CounterKey(P.name, "showNumsPerDay"), count);
    _adConfig.setObjectData(CounterKey(P.name, "lastShowTime"), std::floor(ProcessSeconds() + 0.5));
    _adConfig.SaveCache();
}

// Turns the configured weights into shares of 100 for the draw. Weights 30 and 10 give a factor of
// 100 / 40 = 2.5 and shares 75 and 25. False means no channel can be drawn.
bool AdManager::updateChannelAvailabilities(Placement& P) {
    int sum = 0;
    bool positive = false;
    for (auto& ch : P.channels) {
        ch->curProb = ch->configProb;
        if (ch->curProb > 0) {
            positive = true;
            sum = ToInt32(sum + ch->curProb);
        }
    }
    if (!positive) return false;
    if (sum <= 0) {
        // Positive weights that add up to less than one whole: no share is positive.
        Trace("placement \"" + P.name + "\": the weights add up to less than 1");
        // A lone weight of 0.5 is cut to a sum of 0, which would make the factor below a division
        // by zero. The shares are cleared so that a draw afterwards finds nothing.
        for (auto& ch : P.channels)
            if (ch->curProb > 0) ch->curProb = 0;
        return false;
    }
    const double f = 100.0 / sum;
    int total = 0;
    std::shared_ptr<IAdChannel> mark = P.channels.front();
    int markValue = 0;
    for (auto& ch : P.channels) {
        if (ch->curProb <= 0) continue;
        ch->curProb = f * ch->curProb;
        total = ToInt32(total + ch->curProb);
        if (ch->curProb > markValue) {
            markValue = ToInt32(ch->curProb);
            mark = ch;
        }
    }
    // Truncation can leave the running total short of 100, and the marked channel takes the rest.
    // Weights 1, 1, 1 give 33.33 each and totals 33, 66, 99. As 33.33 exceeds the truncated mark
    // of 33, the mark moves on to the third channel, which ends at 34.33.
    mark->curProb += 100 - total;
    return true;
}

// Walks the shares as adjoining ranges, with r from 0 to 99. Shares 75 and 25 give the first
// channel 0 to 74 and the second 75 to 99. A share of 0 has an empty range and is never picked;
// null means no range held r.
std::shared_ptr<IAdChannel> AdManager::selectChannelForShowAd(const Placement& P, int r) {
    int start = 0;
    for (auto& ch : P.channels) {
        if (r >= start && r < start + ch->curProb) return ch;
        start = ToInt32(start + ch->curProb);
    }
    return nullptr;
}

}  // namespace AD
