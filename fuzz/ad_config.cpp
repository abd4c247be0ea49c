// The remote ad configuration: a reply (scrambled zlib) or its JSON text is applied, the
// adapters it names are started, and every placement is asked whether it would show and
// which channel each draw picks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "AD/AdManager.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDir.h"
#include "runtime/AdStandIn.h"
#include "runtime/Storage.h"
#include "runtime/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {
struct Setup {
    rt::HeadlessBackend hb;
    FuzzDir tmp{"ad"};
    const std::string& dir = tmp.path;
    Setup() {
        rt::storage::set_dir(dir);
        rt::AdStandIn::install_all();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        auto unscrambled = AD::AdManager::Unscramble(rt::Bytes(data + 1, data + size));
        if (!unscrambled) return 0;
        QV_FUZZ_CHECK(unscrambled->size() <= AD::AdManager::kConfigLimitBytes);
        text = *unscrambled;
    }
    AD::AdManager m("fuzz", "1.8.5");
    m.iClock.wall_ms = [] { return 1767225600000.0; };
    m.iClock.process_ms = [] { return 60000.0; };
    m.iClock.random = [] { return 0.5; };
    if (!m.parseConfig(text)) return 0;
    m.initAd();
    for (auto& p : m._placements) {
        m.isPlacementInteractive(p->name);
        m.checkIsPlaysmentReady(p->name);
        if (m.updateChannelAvailabilities(*p))
            for (int r = 0; r < 100; r += 7) AD::AdManager::selectChannelForShowAd(*p, r);
    }
    s.hb.frames(2);
    return 0;
}
