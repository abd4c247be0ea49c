// A damaged save file through the game data: the game starts on it (repairing or keeping
// it aside), and the file it then saves must reload and save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/GAME/OGame.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDir.h"
#include "runtime/Members.h"
#include "runtime/Storage.h"
#include "runtime/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {
struct Setup {
    rt::HeadlessBackend hb;
    FuzzDir tmp{"save"};
    const std::string& dir = tmp.path;
    std::string save;
    Setup() {
        rt::storage::set_dir(dir);
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        save = rt::storage::resolve(OGlobal::AppName());
    }
    // Starts the game on what is saved and saves again; false when nothing was saved.
    bool StartAndSave() { return rt::Create<OGame>(2, 5)->SaveCache(); }
    rt::Bytes Saved() { return rt::storage::read(save).value_or(rt::Bytes{}); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(s.dir, ec)) fs::remove_all(e.path(), ec);  // files kept aside
    std::ofstream(s.save, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    if (!s.StartAndSave()) return 0;
    rt::Bytes first = s.Saved();
    QV_FUZZ_CHECK(!first.empty());
    QV_FUZZ_CHECK(s.StartAndSave());
    QV_FUZZ_CHECK(s.Saved() == first);
    return 0;
}
