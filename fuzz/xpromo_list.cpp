// list.xml of the cross-promotion list, as the package (or the cache) holds it: the list
// loads, both pickers and every record work on it, and a record's pictures are files of
// the list's own directory or nothing.
#include <stdlib.h>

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
    std::string dir;
    Setup() {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "qv-fuzz-xpromo-XXXXXX").string();
        QV_FUZZ_CHECK(mkdtemp(tmpl.data()));
        dir = tmpl;
        fs::create_directories(dir + "/package/ad/5");
        fs::create_directories(dir + "/storage");
        rt::set_package_dir(dir + "/package");
        rt::storage::set_dir(dir + "/storage");
        OFileSystem::init<OFileSystemANDROID>();
        OConfiguration::init(nullptr, nullptr);
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void CheckRecord(const rt::Value& rec, const std::string& prefix) {
    QV_FUZZ_CHECK(rec.is_record());
    for (const char* key : {"icon", "screen"}) {
        const std::string& at = rec[key].as_text();
        QV_FUZZ_CHECK(at.empty() || at.rfind(prefix, 0) == 0);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    std::ofstream(s.dir + "/package/ad/5/list.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    OAdController::Reset();
    uint32_t draw = 0;
    OAdController::sRandom = [&draw] { return (draw++ % 97) / 97.0; };
    OAdController::init(3025, 5, "http://127.0.0.1:1");  // no service: the refresh fails
    OAdController& c = *OAdController::instanse;
    for (int i = 0; i < 5000 && (!c.moreGamesXML || c.prRefreshing() || rt::http::in_flight()); ++i) s.hb.frame(1);
    QV_FUZZ_CHECK(c.moreGamesXML);
    std::string prefix = rt::file_url(c.cacheDir);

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
    for (size_t i = 0; i < list.size(); ++i) {
        CheckRecord(list[i], prefix);
        if (int id = list[i]["id"].as_int(); id >= 0) CheckRecord(c.getGameData(id), prefix);
    }
    if (auto icon = c.getMyGameIconURL()) QV_FUZZ_CHECK(icon->rfind("http://127.0.0.1:1/", 0) == 0 || icon->empty());
    OAdController::Reset();
    rt::http::cancel_all();
    return 0;
}
