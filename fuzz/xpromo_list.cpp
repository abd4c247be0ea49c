// list.xml of the cross-promotion list, as the package holds it and as the service sends
// it: the built-in list loads, the refresh walks the reply (a loopback service answers every
// picture with a small PNG) and switches within the cache's caps, and both pickers and
// every record work on the list then current; a record's pictures are files of the current
// cache directory or nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OConfiguration.h"
#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDir.h"
#include "fuzz/LoopbackReply.h"
#include "runtime/Bitmap.h"
#include "runtime/Http.h"
#include "runtime/Package.h"
#include "runtime/PictureLoader.h"
#include "runtime/Storage.h"
#include "runtime/headless/HeadlessBackend.h"

namespace fs = std::filesystem;
using ENGINE::AD::OAdController;

namespace {
struct Setup {
    rt::HeadlessBackend hb;
    LoopbackReply service;
    FuzzDir tmp{"xpromo"};
    const std::string& dir = tmp.path;
    std::string png;
    // Built once, as the static in the fuzz entry, and shared by all inputs. The folders must
    // exist before the package and storage directories are set to them and before the singletons
    // start.
    Setup() {
        fs::create_directories(dir + "/package/ad/5");
        fs::create_directories(dir + "/storage");
        rt::set_package_dir(dir + "/package");
        rt::storage::set_dir(dir + "/storage");
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
        // A real 4 by 3 picture is written and read back, so the service has valid PNG bytes to
        // answer picture requests with.
        rt::BitmapData(4, 3, true, 0xFF2E7D5B).write_png(dir + "/picture.png");
        std::ifstream in(dir + "/picture.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Checks one game record: each picture address is empty or starts with the given prefix. rfind
// with position 0 compares the start only, so a prefix found further inside the text does not
// count.
void CheckRecord(const rt::Value& rec, const std::string& prefix) {
    QV_FUZZ_CHECK(rec.is_record());
    for (const char* key : {"icon", "screen"}) {
        const std::string& at = rec[key].as_text();
        QV_FUZZ_CHECK(at.empty() || at.rfind(prefix, 0) == 0);
    }
}
}  // namespace

// The input serves both as the package's list and as the service's reply, so the first load and
// the refresh parse the same text. The cache is removed and the controller reset first, so that
// pictures and state of an earlier input cannot affect this one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(s.dir + "/package/ad/5/list.xml", std::ios::binary) << text;
    s.service.Set([&](const std::string& line) { return line.find("get-image") != std::string::npos ? s.png : text; });
    std::error_code ec;
    fs::remove_all(s.dir + "/storage/ad", ec);
    OAdController::Reset();
    uint32_t draw = 0;
    // Draws repeat for a given input: 0/97, 1/97 and so on up to 96/97, then 0 again, always below
    // 1.
    OAdController::sRandom = [&draw] { return (draw++ % 97) / 97.0; };
    OAdController::init(3025, 5, s.service.base());
    OAdController& c = *OAdController::instanse;
    // Frames run until a list is loaded, the refresh has ended and no request is open; the bound
    // stops an input that never settles.
    for (int i = 0; i < 100000 && (!c.moreGamesXML || c.prRefreshing() || rt::http::in_flight()); ++i) s.hb.frame(1);
    QV_FUZZ_CHECK(c.moreGamesXML);
    std::string prefix = rt::file_url(c.cacheDir);
    size_t pictures = 0, bytes = 0;
    for (const auto& name : rt::storage::list(s.dir + "/storage/ad/cache/"))
        if (name != OAdController::sXMLName) {
            ++pictures;
            bytes += fs::file_size(s.dir + "/storage/ad/cache/" + name, ec);
        }
    // A game has at most two pictures, icon and screen, hence twice the game cap. The list file
    // itself is left out of both totals.
    QV_FUZZ_CHECK(pictures <= 2 * OAdController::kMaxGames && bytes <= OAdController::kMaxCacheBytes);

    rt::Value pick = c.getGameDataRandom();
    if (!pick.is_absent()) CheckRecord(pick, prefix);
    rt::Value list = c.getGameListRandom();
    QV_FUZZ_CHECK(list.is_list());
    size_t games = 0;
    for (auto game : c.moreGamesXML->document_element().child("games").children("game")) {
        (void)game;
        ++games;
    }
    QV_FUZZ_CHECK(list.size() == games);
    // The game cap holds for a list taken from the cache; the built-in list in appAdDir may be
    // longer.
    if (c.cacheDir != c.appAdDir) QV_FUZZ_CHECK(games <= OAdController::kMaxGames);
    for (size_t i = 0; i < list.size(); ++i) {
        CheckRecord(list[i], prefix);
        if (int id = list[i]["id"].as_int(); id >= 0) CheckRecord(c.getGameData(id), prefix);
    }
    if (auto icon = c.getMyGameIconURL()) QV_FUZZ_CHECK(icon->rfind(s.service.base() + "/", 0) == 0 || icon->empty());
    OAdController::Reset();
    // The service's handler refers to the local text, so no request may outlast this call.
    rt::http::cancel_all();
    return 0;
}
