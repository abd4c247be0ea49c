/*
 * Keeps a list of games to advertise, refreshes it from a server into a cache in storage, and
 * draws weighted random games from it. A refresh requests the list, trims it, fetches the pictures
 * one after another into a staging folder, and only then copies them over the cache and loads the
 * new list. List loads and refreshes are numbered, and their callbacks compare the number, so late
 * answers are dropped. Those callbacks reach the controller through the single instance, which
 * must therefore be set before the first load starts.
 */
#include "ENGINE/AD/OAdController.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/tarnwick_internal.h"
#include "runtime/Browser.h"
#include "runtime/Device.h"
#include "runtime/Package.h"
#include "runtime/PackageFile.h"
#include "runtime/PictureLoader.h"
#include "runtime/Reset.h"
#include "runtime/Storage.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace ENGINE::AD {

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    // Text made of blanks alone has no first character to keep and gives the empty string.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string TextOf(const pugi::xml_node& n) { return Trim(rt::xml::text_of(n)); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Copies the node handles out first, so that callers can remove children from the document while
// they loop over the result.
std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> out;
    for (auto c : parent.children(name)) out.push_back(c);
    return out;
}

pugi::xml_node GamesOf(const pugi::xml_document& doc) { return doc.document_element().child("games"); }
std::vector<pugi::xml_node> Games(const pugi::xml_document& doc) { return Children(GamesOf(doc), "game"); }
std::vector<pugi::xml_node> Images(const pugi::xml_node& game) { return Children(game.child("images"), "image"); }

// A picture whose id cannot name a file leaves the document: true, with a trace line.
bool DropRefused(pugi::xml_node image) {
    if (OAdController::ValidId(TextOf(image))) return false;
    rt::trace("[AD] ERROR: image id refused: " + TextOf(image).substr(0, 60));
    image.parent().remove_child(image);
    return true;
}

void DropRefusedImages(pugi::xml_document& doc) {
    for (auto game : Games(doc))
        for (auto image : Images(game)) DropRefused(image);
}

// What the cache takes of a reply: its first kMaxGames games and, of each, the first "icon"
// and the first "screen" picture whose ids can name files; a game that had pictures but
// keeps neither goes too. True when anything but refused ids was left out.
bool TrimReply(pugi::xml_document& doc) {
    bool trimmed = false;
    unsigned kept = 0;
    for (auto game : Games(doc)) {
        // Taken before anything is dropped, so the test further down can still tell a game that
        // lost its pictures from one that never had one. The latter stays in the reply, and
        // loadNextImage ends the refresh when it meets it.
        auto images = Images(game);
        bool icon = false, screen = false;
        if (kept < OAdController::kMaxGames)
            for (auto image : images) {
                if (DropRefused(image)) continue;
                std::string type = Lower(image.attribute("type").value());
                // For a type that is neither of the two this refers to the screen flag, but the
                // next test looks at the type first, so the flag stays untouched.
                bool& seen = type == "icon" ? icon : screen;
                if ((type == "icon" || type == "screen") && !seen) {
                    seen = true;
                    continue;
                }
                image.parent().remove_child(image);
                trimmed = true;
            }
        if (kept >= OAdController::kMaxGames || (!images.empty() && !icon && !screen)) {
            // Only the game limit counts as trimming here; a game that goes because its ids were
            // refused does not, and pictures left out were already noted in the loop above.
            trimmed = trimmed || kept >= OAdController::kMaxGames;
            game.parent().remove_child(game);
            continue;
        }
        ++kept;
    }
    return trimmed;
}

// Keys of a game record that no image or text type may replace.
bool OwnKey(const std::string& aType, bool aImage) {
    if (aType == "id" || aType == "url" || aType == "gameid" || aType == "weight") return true;
    // Pictures may fill "icon" and "screen", while a text of that type may not, or a caption would
    // take the place of a picture address.
    return !aImage && (aType == "icon" || aType == "screen");
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string StringOf(const rt::Bytes& b) { return std::string(b.begin(), b.end()); }
rt::Bytes BytesOf(const std::string& s) { return rt::Bytes(s.begin(), s.end()); }

// Copies one file, replacing the target; the error number when it fails, else 0.
int CopyFile(const std::string& from, const std::string& to) {
    // Cleared before each storage call, so that a number found afterwards comes from that call and
    // not from an older failure. When the call sets none, a general one stands in, because 0 would
    // read as success.
    errno = 0;
    std::string why;
    auto data = rt::storage::read(from, &why);
    if (!data) return errno ? errno : ENOENT;
    errno = 0;
    if (!rt::storage::write_atomic(to, *data, &why)) return errno ? errno : EIO;
    return 0;
}

void CopyError(int aErrno, const std::string& aLocation) {
    rt::trace("[AD] ERROR " + std::to_string(aErrno) + ": " + aLocation);
}

}  // namespace

// ---- the instance

void OAdController::init(int aGameId, int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang) {
    // The first call wins: until Reset, further calls change nothing, even with other arguments.
    if (instanse) return;
    instanse = new OAdController(aGameId, aPlatformId, aServerUrl, aAdLang);
    instanse->loadListXML();
    // While the list is still loading this only sets needUpdateCache, and the list handlers start
    // the refresh once they are done.
    instanse->UpdateCache();
}

namespace {
const rt::OnReset kReset([] { OAdController::Reset(); });
}  // namespace

void OAdController::Reset() {
    delete instanse;
    instanse = nullptr;
    // A replaced random source goes as well, so the next instance draws from the built-in
    // generator again.
    sRandom = nullptr;
}

OAdController::OAdController(int aGameId, int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang)
    : gameId(aGameId), serverUrl(aServerUrl), iAdLang(aAdLang) {
    while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
    // The timer goes through the instance pointer instead of capturing this; the destructor clears
    // it.
    iTimer = rt::Runtime::get().set_interval(sAutoUpdateInterval, [] {
        if (instanse) instanse->UpdateCache();
    });
    gamePlatformId = aPlatformId == 0 ? OConfiguration::prPlatformId() : aPlatformId;

    std::string builtIn = rt::package_path(sAdPath + std::to_string(gamePlatformId));
    appAdDir = WithSlash(builtIn);
    // The storage root and both folders must lie inside storage; else there is no cache and
    // nothing is written or removed.
    auto resolved = OFileSystem::resolvePath(sAdPath);
    // The fallback covers both a failed lookup and an empty answer.
    std::string root = resolved && !resolved->empty() ? *resolved : rt::storage::resolve(sAdPath);
    if (!root.empty()) {
        // Must be set before the two checks, because InStorage answers with an empty path as long
        // as adDir is empty. An empty adDir is also the mark of "no cache" that UpdateCache tests
        // later.
        adDir = WithSlash(root);
        if (InStorage(sCachePath).empty() || InStorage(sNewPath).empty()) adDir.clear();
    }
    if (adDir.empty()) {
        rt::trace("[AD] ERROR: no cache directory in storage; the built-in list only");
        cacheDir = appAdDir;
        return;
    }
    if (!rt::storage::exists(adDir)) {
        rt::storage::make_dirs(adDir + sCachePath);
        rt::storage::make_dirs(adDir + sNewPath);
    }
    std::string cache = adDir + sCachePath;
    // One entry is not enough, since a list file alone has no pictures beside it; the package's
    // folder then stays in use until a refresh completes.
    cacheDir = rt::storage::exists(cache) && rt::storage::list(cache).size() > 1 ? cache : appAdDir;
    newDir = adDir + sNewPath;
}

std::string OAdController::InStorage(const std::string& aName) const {
    // Resolves the name anew at each call. Callers take an empty result as a refusal and leave the
    // file alone.
    return adDir.empty() ? std::string() : rt::storage::resolve(sAdPath + aName);
}

OAdController::~OAdController() {
    rt::Runtime::get().clear_timer(iTimer);
    if (iListRequest) rt::http::cancel(iListRequest);
    if (iImageRequest) rt::http::cancel(iImageRequest);
}

// Uses sRandom when one is set. The built-in generator gives values from 0 up to but not including
// 1, and the picks count on that range to keep their position below the total weight.
double OAdController::Random() const {
    if (sRandom) return sRandom();
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// An id becomes a file name and part of a request address just as it stands. Without dots, slashes
// or spaces it stays a single name in its folder and needs no escaping in the query.
bool OAdController::ValidId(const std::string& aId) {
    return !aId.empty() &&
           std::all_of(aId.begin(), aId.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Anything but plain digits weighs 0: "12" gives 12, while "-3", "1.5" and the empty text give 0.
// Ten digits or more give 999999999 without being converted, so stoll cannot overflow.
long long OAdController::Weight(const std::string& aText) {
    std::string t = Trim(aText);
    if (!AllDigits(t)) return 0;
    // Far above any real weight; keeps the sums exact in doubles.
    if (t.size() > 9) return 999999999;
    return std::stoll(t);
}

bool OAdController::OpenLink(const std::string& aUrl) {
    std::string scheme = Lower(aUrl.substr(0, aUrl.find(':')));
    if (aUrl.find(':') == std::string::npos || (scheme != "http" && scheme != "https" && scheme != "market")) {
        rt::trace("[AD] ERROR: link refused: " + aUrl.substr(0, 80));
        return false;
    }
    return rt::open_url(aUrl);
}

// ---- the current list

void OAdController::loadListXML() {
    std::string path = cacheDir + sXMLName;
    rt::trace("[AD] Load list: " + rt::file_url(path));
    // The number is captured by the posted task. If loadListXML runs again before the task does,
    // the older task sees a higher number and leaves the list to the newer one.
    uint64_t no = ++iListNo;
    rt::Runtime::get().post([no, path] {
        if (!instanse || instanse->iListNo != no) return;  // a later load replaced this one
        std::string why;
        // Only an absolute path is read; any other one ends in the error handler, like a file that
        // is missing or too large.
        auto data = path.front() == '/' ? rt::storage::read(path, &why) : std::optional<rt::Bytes>();
        if (data && data->size() <= kMaxListBytes)
            instanse->listCompleteHandler(StringOf(*data));
        else
            instanse->listLoadErrorHandler();
    });
}

// Puts the new list in place, takes this game's own entry out of it, and then closes or starts a
// refresh. A text that does not parse goes the way of a failed load.
void OAdController::listCompleteHandler(const std::string& aText) {
    auto doc = rt::xml::parse(aText);
    if (!doc) {
        listLoadErrorHandler();
        return;
    }
    rt::trace("[AD] MoreGamesXML updated");
    moreGamesXML = doc;
    DropRefusedImages(*moreGamesXML);  // left out of the list in memory
    for (auto game : Games(*moreGamesXML)) {
        if (TextOf(game.child("game-id")) != std::to_string(gameId)) continue;
        rt::trace("[AD] INFO: Was found advertising of this game, and it has been deleted");
        std::string id = TextOf(game.child("id"));
        // Read before the entry is removed, because getGameData searches this same document. With
        // false the record holds the server's picture addresses, not those of cached files. Fewer
        // than ten digits always fit an int.
        myGameData = AllDigits(id) && id.size() < 10 ? getGameData(std::stoi(id), false) : rt::Value();
        game.parent().remove_child(game);
        break;
    }
    // The running refresh has to end first, since UpdateCache skips its work while iRefreshing is
    // set.
    if (iRefreshing) EndRefresh();
    if (needUpdateCache) UpdateCache();
}

void OAdController::listLoadErrorHandler() {
    rt::trace("[AD] ERROR: list not loaded");
    // An empty document instead of null: the picks find no games, and UpdateCache can go on,
    // asking the server with 0 as the last update. With null it would only postpone itself again.
    moreGamesXML = std::make_shared<pugi::xml_document>();
    if (iRefreshing) EndRefresh();
    if (needUpdateCache) UpdateCache();
}

// ---- the refresh

void OAdController::UpdateCache() {
    if (adDir.empty()) return;  // no cache: the built-in list only
    if (!moreGamesXML) {
        needUpdateCache = true;
        return;
    }
    if (iRefreshing) {
        rt::trace("[AD] INFO: the previous refresh is still running; this one is skipped");
        return;
    }
    needUpdateCache = false;
    // Collects the names of the files that survive the clean-up in loadingComplete. It starts over
    // with the list file alone, and loadNextImage adds a name for each picture it reaches.
    mastHave = {sXMLName};
    std::string lastUpdated = TextOf(moreGamesXML->document_element().child("last-updated"));
    if (lastUpdated.empty()) lastUpdated = "0";
    if (!AllDigits(lastUpdated)) {
        rt::trace("[AD] ERROR: last-updated is not a number: " + lastUpdated.substr(0, 40));
        lastUpdated = "0";
    }
    std::string lang = iAdLang.empty() ? rt::Device::get().language : iAdLang;
    if (lang.empty()) lang = "en";
    // The language fills both halves, so "en" is sent as "en-en".
    std::string locale = rt::http::encode_path_segment(lang + "-" + lang);
    std::string url = serverUrl + "/game-server/ad-system/get-ads/" + std::to_string(gameId) + "/" +
                      std::to_string(gamePlatformId) + "/" + locale + "/" + lastUpdated;
    rt::trace("[AD] Load more games: " + url);
    iRefreshing = true;
    uint64_t no = ++iRefreshNo;
    rt::http::Request r;
    r.url = url;
    r.connect_timeout_ms = kConnectTimeoutMs;
    r.timeout_ms = kListTimeoutMs;
    r.max_reply_bytes = kMaxListBytes;
    iListRequest = rt::http::send(std::move(r), [no](const rt::http::Response& res) {
        if (!instanse || instanse->iRefreshNo != no) return;
        // The request is over, so its id is cleared and the destructor has nothing to cancel.
        instanse->iListRequest = 0;
        if (res.ok())
            instanse->moreGamesCompleteHandler(res.body);
        else
            instanse->moreGamesLoadErrorHandler();
    });
}

void OAdController::moreGamesLoadErrorHandler() {
    rt::trace("[AD] ERROR: more games not available");
    EndRefresh();
}

void OAdController::EndRefresh() {
    iRefreshing = false;
    // Raising the number makes the callbacks of this refresh stale, so an answer that still
    // arrives is ignored.
    ++iRefreshNo;
}

void OAdController::moreGamesCompleteHandler(const std::string& aText) {
    tempXML = rt::xml::parse(aText);
    // A reply without a single game counts as a failure, which leaves the cache and the list in
    // memory as they are.
    if (!tempXML || Games(*tempXML).empty()) {
        tempXML.reset();
        moreGamesLoadErrorHandler();
        return;
    }
    iCapTraced = false;
    // Trimming comes before SaveReply, so the stored list names just the games and pictures that
    // the walk will visit.
    if (TrimReply(*tempXML)) CapReached();
    // What an earlier walk left in new/ goes; then the reply is kept there.
    std::string dir = InStorage(sNewPath);
    // Files left from an aborted walk would otherwise be copied into the cache by loadingComplete,
    // which takes whatever the folder holds.
    if (!dir.empty()) rt::storage::remove(dir);
    if (dir.empty() || !SaveReply()) {
        moreGamesLoadErrorHandler();
        return;
    }
    rt::trace("[AD] More games list is loaded");
    currentGameNo = 0;
    currentImageNo = 0;
    iWalkBytes = 0;
    loadNextImage();
}

bool OAdController::SaveReply() {
    std::ostringstream out;
    tempXML->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string path = InStorage(sNewPath + sXMLName), why;
    return !path.empty() && rt::storage::write_atomic(path, BytesOf(out.str()), &why);
}

void OAdController::CapReached() {
    // One trace line for each refresh, though both the game limit and the byte limit can lead
    // here; moreGamesCompleteHandler resets the flag.
    if (iCapTraced) return;
    iCapTraced = true;
    rt::trace("[AD] INFO: the cache takes " + std::to_string(kMaxGames) +
              " games, an icon and a screen picture of each, " + std::to_string(kMaxCacheBytes >> 20) +
              " MiB in all; the rest of the list is skipped");
}

// CountBytes has just cut games from the document, so the list stored at the start of the walk is
// out of date. It is written again before the switch, or the cache would list games whose pictures
// were never collected.
void OAdController::EndAtCap() {
    if (!SaveReply()) {
        moreGamesLoadErrorHandler();
        return;
    }
    loadingComplete();
}

// Adds a picture to the total of this walk, or cuts the list at the current game when the total
// would pass the limit. The caller must stop walking on false, because the game at currentGameNo
// no longer exists.
bool OAdController::CountBytes(size_t aBytes) {
    if (iWalkBytes + aBytes <= kMaxCacheBytes) {
        iWalkBytes += aBytes;
        return true;
    }
    // This game and the ones after it are left out; what only this game put into new/ goes.
    auto games = Games(*tempXML);
    // Games may share a picture. If an earlier game uses ids 1 and 2 and the current one uses 2
    // and 3, file 2 stays, while file 3 leaves both mastHave and the staging folder.
    std::set<std::string> kept;
    for (size_t i = 0; i < currentGameNo; ++i)
        for (auto image : Images(games[i])) kept.insert(TextOf(image) + sFileType);
    for (auto image : Images(games[currentGameNo])) {
        std::string file = TextOf(image) + sFileType;
        if (kept.count(file)) continue;
        mastHave.erase(file);
        std::string path = InStorage(sNewPath + file);
        if (!path.empty()) rt::storage::remove(path);
    }
    for (size_t i = currentGameNo; i < games.size(); ++i) games[i].parent().remove_child(games[i]);
    CapReached();
    return false;
}

// Goes on from currentGameNo and currentImageNo, so it serves both to start the walk and to resume
// it after a download. At most one picture request is open at a time.
void OAdController::loadNextImage() {
    auto games = Games(*tempXML);
    // Pictures that need no download are passed over in this loop; a download ends it.
    while (currentGameNo < games.size()) {
        auto images = Images(games[currentGameNo]);
        if (images.empty()) {
            // Ending here leaves the cache untouched, since files are copied into it only by
            // loadingComplete.
            rt::trace("[AD] ERROR: a game without images; nothing is switched");
            EndRefresh();
            return;
        }
        if (currentImageNo < images.size()) {
            pugi::xml_node image = images[currentImageNo];
            std::string id = TextOf(image);
            std::string file = id + sFileType;
            // Noted whether the picture is downloaded or kept, since the clean-up removes every
            // cached file that is not named here.
            mastHave.insert(file);
            // The mark "1" asks for a fresh download even when a file of that name is already
            // cached.
            if (std::string(image.attribute("update").value()) == "1" || !InCache(file)) {
                std::string url = ImageLocation(id, false);
                rt::trace("[AD] Load image: " + url);
                uint64_t no = iRefreshNo;
                rt::http::Request r;
                r.url = url;
                r.connect_timeout_ms = kConnectTimeoutMs;
                r.timeout_ms = kImageTimeoutMs;
                r.max_reply_bytes = kMaxImageBytes;
                iImageRequest = rt::http::send(std::move(r), [no, id](const rt::http::Response& res) {
                    if (!instanse || instanse->iRefreshNo != no) return;
                    instanse->iImageRequest = 0;
                    if (res.ok())
                        instanse->imageCompleteHandler(res.body, id);
                    else
                        instanse->imageLoadErrorHandler();
                });
                return;
            }
            // Kept from the current cache directory: it counts as it stands.
            std::error_code ec;
            auto size = std::filesystem::file_size(cacheDir + file, ec);
            // Kept pictures use up the same limit as downloaded ones. A size that cannot be read
            // counts as 0.
            if (!CountBytes(ec ? 0 : static_cast<size_t>(size))) {
                EndAtCap();
                return;
            }
        }
        if (++currentImageNo >= images.size()) {
            currentImageNo = 0;
            ++currentGameNo;
        }
    }
    loadingComplete();
}

void OAdController::imageCompleteHandler(const std::string& aBytes, const std::string& aId) {
    std::string why;
    // The bytes must decode as a picture within the side limit before they are stored. One that
    // does not ends the whole refresh, so the cache never switches to a list with a picture
    // missing for that reason.
    if (!rt::decode_picture(aBytes, aId + sFileType, &why, kMaxImageSide)) {
        rt::trace("[AD] ERROR: image not loaded " + why);
        EndRefresh();
        return;
    }
    // Counted before writing, so the picture that would pass the limit never reaches the disk.
    if (!CountBytes(aBytes.size())) {
        EndAtCap();
        return;
    }
    std::string path = InStorage(sNewPath + aId + sFileType);
    if (path.empty() || !rt::storage::write_atomic(path, BytesOf(aBytes), &why)) {
        rt::trace("[AD] ERROR: image not saved: " + newDir + aId + sFileType + " (" + why + ")");
        EndRefresh();
        return;
    }
    auto images = Images(Games(*tempXML)[currentGameNo]);
    // The position moves only after the file is written. Past the last picture of a game it goes
    // to the first one of the next.
    if (++currentImageNo >= images.size()) {
        currentImageNo = 0;
        ++currentGameNo;
    }
    loadNextImage();
}

void OAdController::imageLoadErrorHandler() {
    rt::trace("[AD] ERROR: image not loaded");
    EndRefresh();
}

void OAdController::loadingComplete() {
    // fromTempDirToMain: the first switch moves the cache from the package into storage.
    // Every file written or removed is checked by storage again: a link may have appeared.
    auto copy = [this](const std::string& from, const std::string& name) {
        std::string to = InStorage(sCachePath + name);
        int err = to.empty() ? EACCES : CopyFile(from, to);
        // A failed copy is traced and the remaining files are still copied.
        if (err) CopyError(err, cacheDir + name);
    };
    if (cacheDir == appAdDir) {
        // Changed before the copies below. Pictures the walk found in the package were not
        // downloaded, so they have to be brought over here or the new folder would lack them.
        cacheDir = adDir + sCachePath;
        std::string dir = InStorage(sCachePath);
        if (!dir.empty()) rt::storage::make_dirs(dir);
        for (const auto& name : mastHave)  // addUsedFiles
            if (!appAdDir.empty() && rt::storage::exists(appAdDir + name)) copy(appAdDir + name, name);
    }
    auto received = rt::storage::list(newDir);
    // Runs after the package's files were copied, so a received file replaces the package's one of
    // the same name, the list included.
    for (const auto& name : received) copy(newDir + name, name);
    errno = 0;
    std::string renew = InStorage(sNewPath);
    if (renew.empty() || !rt::storage::remove(renew) || !rt::storage::make_dirs(renew))
        CopyError(errno ? errno : EIO, newDir);
    // The list file itself is always among the received names after a walk, so only a count above
    // 1 means that a picture came too.
    rt::trace(received.size() > 1 ? "[AD] Cache updated" : "[AD] INFO: nothing to update");
    // Sent while moreGamesXML is still the old list and before unused files are removed, so
    // listeners find the old list's files in place but do not yet see the new list.
    onCacheUpdated.emit();
    // removeUnusedFiles
    for (const auto& name : rt::storage::list(cacheDir))
        if (!mastHave.count(name)) {
            std::string path = InStorage(sCachePath + name);
            if (!path.empty()) rt::storage::remove(path);
        }
    // iRefreshing stays set until the reload reports success or failure, and a timer tick in
    // between is skipped.
    tempXML.reset();
    loadListXML();  // the refresh ends when it has loaded
}

// ---- records and picks

bool OAdController::InCache(const std::string& aName) const {
    // Looks in the folder in use, which is the package's own until the first switch.
    return !cacheDir.empty() && rt::storage::exists(cacheDir + aName);
}

std::string OAdController::ImageLocation(const std::string& aId, bool aLocalFiles) const {
    if (aLocalFiles) return rt::file_url(cacheDir + aId + sFileType);
    return serverUrl + "/game-server/ad-system/get-image?id=" + aId;
}

// The record for an unknown id, or before a list has loaded, has id -1 and empty texts, so callers
// can read these keys without a check. Types become lower-case keys: an image of type "Icon" with
// id abc fills "icon" with the location of abc.
rt::Value OAdController::getGameData(int id, bool localFiles) const {
    rt::Value rec = rt::Value::record({{"id", -1},
                                       {"icon", ""},
                                       {"screen", ""},
                                       {"small_caption", ""},
                                       {"big_caption", ""},
                                       {"body_caption", ""},
                                       {"url", ""}});
    if (!moreGamesXML) return rec;
    for (auto game : Games(*moreGamesXML)) {
        if (TextOf(game.child("id")) != std::to_string(id)) continue;
        rec.set("id", id);
        rec.set("gameId", TextOf(game.child("game-id")));
        rec.set("url", TextOf(game.child("url")));
        rec.set("weight", TextOf(game.child("weight")));
        for (auto image : Images(game)) {
            std::string imageId = TextOf(image), type = Lower(image.attribute("type").value());
            if (ValidId(imageId) && !OwnKey(type, true)) rec.set(type, ImageLocation(imageId, localFiles));
        }
        for (auto text : Children(game.child("texts"), "text")) {
            std::string type = Lower(text.attribute("type").value());
            if (!OwnKey(type, false)) rec.set(type, TextOf(text));
        }
        break;
    }
    return rec;
}

namespace {
int IdOf(const pugi::xml_node& game) {
    std::string id = TextOf(game.child("id"));
    // At most nine digits keeps stoi within an int; other texts give -1.
    return AllDigits(id) && id.size() < 10 ? std::stoi(id) : -1;
}
}  // namespace

// Only games with a "screen" picture take part. Without a list, or when no game has one, the
// result is an empty value and not the record with id -1.
rt::Value OAdController::getGameDataRandom() {
    if (!moreGamesXML) return {};
    std::vector<pugi::xml_node> candidates;
    long long total = 0;
    for (auto game : Games(*moreGamesXML)) {
        auto images = Images(game);
        if (std::none_of(images.begin(), images.end(),
                         [](const pugi::xml_node& i) { return std::string(i.attribute("type").value()) == "screen"; }))
            continue;
        candidates.push_back(game);
        total += Weight(rt::xml::text_of(game.child("weight")));
    }
    long long r = static_cast<long long>(std::floor(Random() * static_cast<double>(total)));
    for (auto& game : candidates) {
        r -= Weight(rt::xml::text_of(game.child("weight")));
        if (r <= 0) return getGameData(IdOf(game));
    }
    return {};
}

// Draws games one by one without putting them back, so heavier ones tend to come first. With
// weights A 2, B 0, C 3 and a random value of 0.5, the position is 2, and the running sums 2, 2, 5
// pick C. The total falls to 2, and 0.5 then gives position 1, which picks A.
rt::Value OAdController::getGameListRandom() {
    if (!moreGamesXML) return {};
    struct Entry {
        int id;
        long long weight;
    };
    std::vector<Entry> pool;
    long long total = 0;
    for (auto game : Games(*moreGamesXML)) {
        pool.push_back({IdOf(game), Weight(rt::xml::text_of(game.child("weight")))});
        total += pool.back().weight;
    }
    size_t count = pool.size();
    rt::Value result = rt::Value::list();
    // Both branches push one record, so the loop ends with as many records as the list has games.
    while (result.size() < count) {
        long long r = static_cast<long long>(std::floor(Random() * static_cast<double>(total)));
        // The game at position r when each id is written out as often as its weight.
        auto it = pool.begin();
        for (long long seen = 0; it != pool.end(); ++it) {
            seen += it->weight;
            if (r < seen) break;
        }
        if (it == pool.end()) {  // only games of weight 0 are left
            // A game of weight 0 never raises the sum above the position, so it cannot be drawn; a
            // record with id -1 takes its place in the result.
            result.push(getGameData(-1));
            continue;
        }
        result.push(getGameData(it->id));
        // The total must shrink together with the pool, or later positions would fall beyond the
        // games that are left.
        total -= it->weight;
        pool.erase(it);
    }
    return result;
}

std::optional<std::string> OAdController::getMyGameIconURL() const {
    // There is a record only after a loaded list contained this game. A later list without it
    // leaves the earlier record in place.
    if (!myGameData.is_record()) return std::nullopt;
    return myGameData["icon"].as_text();
}

}  // namespace ENGINE::AD

// ---- the support system's set-up reaches the controller here

namespace tarnwick_internal {
void AdAccess::controllerInit(int aGameId, int aPlatformId, const std::string& aServerUrl, const std::string& aAdLang) {
    // Goes through init, so a repeated set-up keeps the existing instance.
    ENGINE::AD::OAdController::init(aGameId, aPlatformId, aServerUrl, aAdLang);
}
}  // namespace tarnwick_internal
