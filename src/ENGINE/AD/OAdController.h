#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "runtime/Http.h"
#include "runtime/Runtime.h"
#include "runtime/Signal.h"
#include "runtime/Value.h"

namespace ENGINE::AD {

// The publisher's cross-promotion list: list.xml and one file per picture, kept in
// storage under ad/cache/ (the package's ad/<platform>/ until the first refresh has
// switched), refreshed from the cross-promotion service at start and every 30 minutes
// through ad/new/, and weighted random picks of its games. Failures are trace lines only.
// When storage has no place for ad/ (no storage, or a link that leads outside it) there is
// no cache: the built-in list only, and no refresh. The cache takes at most kMaxGames
// games, the first icon and screen picture of each, and kMaxCacheBytes of pictures.
//
// A game record (rt::Value record): "id" (-1 when not found), "icon", "screen",
// "small_caption", "big_caption", "body_caption", "url" (texts, empty by default),
// "gameId" and "weight" (texts, absent by default), and one key per further image or
// text type, lower-cased. Picture locations are file URLs of the current cache directory.
class OAdController {
public:
    static inline const std::string sXMLName = "list.xml";
    static inline const std::string sFileType = ".jpg";
    static inline const std::string sAdPath = "ad/";
    static inline const std::string sCachePath = "cache/";
    static inline const std::string sNewPath = "new/";
    static constexpr int sAutoUpdateInterval = 30 * 60 * 1000;

    // Limits of the service's replies.
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kListTimeoutMs = 15000;
    static constexpr int kImageTimeoutMs = 30000;
    static constexpr size_t kMaxListBytes = size_t(1) << 20;
    static constexpr size_t kMaxImageBytes = size_t(2) << 20;
    static constexpr int kMaxImageSide = 2048;
    // What the cache takes of a list: its first games, of each its first "icon" and first
    // "screen" picture, within this many bytes of pictures in all.
    static constexpr unsigned kMaxGames = 32;
    static constexpr size_t kMaxCacheBytes = size_t(32) << 20;

    // Creates the single instance unless there is one. A platform id of 0 takes the engine
    // configuration's. aServerUrl is the service's base address, without a path.
    static void init(int gameId, int platformId, const std::string& serverUrl, const std::string& adLang = "");
    // The single instance, null before init. It lives as long as the process.
    static inline OAdController* instanse = nullptr;
    // Drops the instance with its timer and requests (tests).
    static void Reset();

    // Uniform random numbers in [0, 1) for the pickers (tests replace it).
    static inline std::function<double()> sRandom;

    // One weighted random game that has a "screen" picture, absent when none.
    rt::Value getGameDataRandom();
    // The whole list in weighted random order, absent before the first list has loaded.
    rt::Value getGameListRandom();
    // The service's location of this game's icon when a loaded list held this game.
    std::optional<std::string> getMyGameIconURL() const;
    // The record of a game by its id; picture locations in the cache's form or the service's.
    rt::Value getGameData(int id, bool localFiles = true) const;

    // A refresh from the service (the timer's tick).
    void UpdateCache();
    // Loads the current cache directory's list.xml.
    void loadListXML();

    // Emitted after each switch of the cache.
    rt::Signal<> onCacheUpdated;

    // A text that may become part of a file name: letters, digits, "_" and "-" only.
    static bool ValidId(const std::string& aId);
    // A weight's text as a number: a whole number of digits, else 0.
    static long long Weight(const std::string& aText);
    // Opens a link of the list in the browser or the store: http, https and market only.
    static bool OpenLink(const std::string& aUrl);

    int gameId = 0;
    int gamePlatformId = 0;
    std::string serverUrl;
    std::string iAdLang;
    std::string appAdDir;  // the package's built-in directory (absolute, with a trailing "/")
    std::string adDir;     // storage root ad/
    std::string cacheDir;  // the current cache directory: appAdDir or ad/cache/
    std::string newDir;    // ad/new/
    std::shared_ptr<pugi::xml_document> moreGamesXML;
    std::shared_ptr<pugi::xml_document> tempXML;
    unsigned currentGameNo = 0, currentImageNo = 0;
    std::set<std::string> mastHave;
    bool needUpdateCache = false;
    rt::Value myGameData;
    // A refresh (request, walk, switch and the reload that ends it) is under way.
    bool prRefreshing() const { return iRefreshing; }

    OAdController(const OAdController&) = delete;
    OAdController& operator=(const OAdController&) = delete;

private:
    OAdController(int aGameId, int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang);
    ~OAdController();

    void listCompleteHandler(const std::string& aText);
    void listLoadErrorHandler();
    void moreGamesCompleteHandler(const std::string& aText);
    void moreGamesLoadErrorHandler();
    void loadNextImage();
    void imageCompleteHandler(const std::string& aBytes, const std::string& aId);
    void imageLoadErrorHandler();
    void loadingComplete();
    void EndRefresh();
    bool InCache(const std::string& aName) const;
    // The path of a name under the storage root, checked by storage (links followed); ""
    // when storage refuses it or there is no storage root.
    std::string InStorage(const std::string& aName) const;
    // Writes the reply being walked to new/list.xml.
    bool SaveReply();
    // Adds a kept picture's bytes to the walk's total; past the cap the current game and
    // the ones after it leave the reply, and false.
    bool CountBytes(size_t aBytes);
    void CapReached();
    void EndAtCap();
    std::string ImageLocation(const std::string& aId, bool aLocalFiles) const;
    double Random() const;

    bool iRefreshing = false;
    bool iCapTraced = false;
    size_t iWalkBytes = 0;
    uint64_t iRefreshNo = 0;  // outcomes of an older refresh are dropped
    uint64_t iListNo = 0;     // likewise for list loads
    rt::TimerId iTimer = 0;
    rt::http::RequestId iListRequest = 0, iImageRequest = 0;
};

}  // namespace ENGINE::AD
