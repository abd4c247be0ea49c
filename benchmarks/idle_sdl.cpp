// The idle cost of the running program on a static screen: an SDL window of 1920 x 1080
// (run under a virtual X server of that size) shows an empty stage or the play-like scene,
// with per-frame listeners running, and the process's own processor time is measured over
// some seconds as a share of one core.
//   idle_sdl [empty|play] [seconds]
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "PlayScene.h"
#include "runtime/Runtime.h"
#include "runtime/sdl/SdlBackend.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "play";
    double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    rt::SdlBackend backend;
    rt::SdlBackend::Options o;
    o.width = 1920;
    o.height = 1080;
    if (!backend.open(o)) return 1;
    rt::Stage& stage = rt::Runtime::get().stage();
    std::unique_ptr<bench::PlayScene> scene;
    if (what == "play") scene = std::make_unique<bench::PlayScene>(stage);
    int ticks = 0;
    for (int i = 0; i < 50; ++i) stage.add_listener(rt::EventType::EnterFrame, [&](rt::Event&) { ++ticks; });
    // One second to settle (the first frames, the scaled copy), then the measured span.
    double start = rt::Runtime::get().now_exact(), cpu0 = 0;
    uint64_t presented0 = 0;
    bool measuring = false;
    backend.on_frame = [&] {
        double t = rt::Runtime::get().now_exact() - start;
        if (!measuring && t >= 1000) {
            measuring = true;
            cpu0 = CpuSeconds();
            presented0 = backend.presented();
            start = rt::Runtime::get().now_exact();
            ticks = 0;
        } else if (measuring && t >= seconds * 1000) {
            rt::Runtime::get().request_exit();
        }
    };
    backend.run();
    double wall = (rt::Runtime::get().now_exact() - start) / 1000, cpu = CpuSeconds() - cpu0;
    std::printf("%s screen %dx%d: %.2f %% of a core over %.1f s (%.0f frame events a second, %llu frames shown)\n",
                what.c_str(), stage.stage_width(), stage.stage_height(), 100 * cpu / wall, wall, ticks / 50.0 / wall,
                static_cast<unsigned long long>(backend.presented() - presented0));
    return 0;
}
