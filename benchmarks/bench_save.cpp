// Save and load of a large save file: many players with full score tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/GAME/OGame.h"
#include "runtime/Members.h"
#include "runtime/Storage.h"
#include "runtime/headless/HeadlessBackend.h"

namespace {

struct Setup {
    rt::HeadlessBackend hb;
    std::string dir;
    Setup() {
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        rt::storage::set_dir(dir);
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        auto g = rt::Create<OGame>(2, 5);
        // 200 players with 8 levels each make 1600 AddScoreInTable calls. No score repeats: player
        // 3 adds 1030 to 1037, player 4 starts at 1040.
        for (int p = 0; p < 200; ++p) {
            g->prPlayerName("Player " + std::to_string(p));
            g->prMode(1);
            for (int l = 0; l < 8; ++l) {
                g->NextLevel();
                g->AddScoreInTable(static_cast<uint32_t>(1000 + p * 10 + l));
            }
        }
        g->SaveCache();
    }
    ~Setup() { std::filesystem::remove_all(dir); }
};

// Built on the first call and shared by both benchmarks; calling it before the timed loop keeps
// the filling out of the measurement. Its destructor removes the directory at program exit.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_SaveLargeFile(benchmark::State& state) {
    setup();
    auto g = rt::Create<OGame>(2, 5);
    for (auto _ : state) benchmark::DoNotOptimize(g->SaveCache());
    state.counters["bytes"] = static_cast<double>(rt::storage::read(setup().dir + "/Tarnwick_Quorvane2")->size());
}
BENCHMARK(BM_SaveLargeFile)->Unit(benchmark::kMillisecond);

// A new OGame on each pass reads the saved file again; its destruction is timed too.
void BM_LoadLargeFile(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        auto g = rt::Create<OGame>(2, 5);
        benchmark::DoNotOptimize(g->prPlayerNames().size());
    }
}
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
