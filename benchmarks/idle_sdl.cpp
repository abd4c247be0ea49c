// The cost of the running program in an SDL window, as a share of one core of the process's
// own processor time (run under a virtual X server of 1920 x 1080):
//   idle_sdl [empty|play] [seconds]   an empty stage or the play-like scene, standing still,
//                                     with per-frame listeners running (1920 x 1080)
//   idle_sdl program [seconds]        the real program in a 1920 x 1080 window, driven as a
//                                     player drives it: the main menu standing, the play
//                                     window with only the clock moving, a burst of taps (5 a
//                                     second), a drag pan of the zoomed picture, each for a
//                                     quarter of the time; then the peak memory
// QV_PRESENT=renderer or surface chooses how frames reach the window; QV_STAGE=scaled opens
// the program's own 1280 x 720 window and makes it full screen with F11 (the stage shown
// scaled; needs xdotool).
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "PlayScene.h"
#include "Quorvane2.h"
#include "runtime/Key.h"
#include "runtime/Network.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/sdl/SdlBackend.h"
#include "runtime/sdl/SdlSound.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The process's peak resident memory in MB.
double PeakMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

int Scene(const std::string& what, double seconds) {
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

// The real program, driven as the window drives it.
class Driver {
public:
    Driver(rt::SdlBackend& b, Quorvane2& app, double phase_s) : b_(b), app_(app), phase_ms_(phase_s * 1000) {}

    // One step a frame; false once done.
    bool Step() {
        double now = rt::Runtime::get().now_exact();
        if (measuring_ && now - since_ >= phase_ms_) EndPhase(now);
        switch (step_) {
            case 0:  // the intro, then the name entry
                if (Settled<OWIntro>()) Click(Centre(*app_.iWindow));
                if (Settled<OWEnterName>()) {
                    rt::Runtime::get().text_input("anna");
                    rt::Runtime::get().key_down(rt::Key::Enter);
                    rt::Runtime::get().key_up(rt::Key::Enter);
                    step_ = 1;
                }
                break;
            case 1:
                if (Settled<OWMenu>()) Begin("main menu", now, 2);
                break;
            case 2:  // the main menu measured; then to play
                if (!measuring_) {
                    Click(Centre(*Current<OWMenu>()->iPlayOnlineStrategy));
                    step_ = 3;
                }
                break;
            case 3: {
                auto* game = Current<OWGame>();
                if (!game) break;
                if (game->State() == OWGame::stGoToPlay) {
                    auto* ins = dynamic_cast<OWInstruction*>(game->iInfo.get());
                    if (ins && !ins->prAnimation() && wait_++ % 30 == 0) Click(Centre(*ins->iClose));
                } else if (game->State() == OWGame::stShowGoal && wait_++ % 30 == 0) {
                    Click(Centre(*game->iGame->Field()));
                } else if (game->State() == OWGame::stPlay) {
                    Begin("play window, the clock moving", now, 4);
                }
                break;
            }
            case 4:
                if (!measuring_) Begin("a burst of taps, 5 a second", now, 5);
                break;
            case 5:
                if (measuring_ && now - last_tap_ >= 200) {
                    last_tap_ = now;
                    rt::Rect r = Bounds(*Current<OWGame>()->iGame->Field());
                    ++taps_;
                    Click({r.x + r.width * (0.2 + 0.6 * std::fmod(taps_ * 0.37, 1.0)),
                           r.y + r.height * (0.2 + 0.6 * std::fmod(taps_ * 0.61, 1.0))});
                }
                if (!measuring_) {
                    Click(Centre(*Current<OWGame>()->iLoop));  // zoom in
                    step_ = 6;
                    wait_ = 0;
                }
                break;
            case 6:
                if (++wait_ == 60) Begin("a drag pan, zoomed (4 swipes a second)", now, 7);
                break;
            case 7: {
                // A swipe of 64 pixels over 8 frames every 15 frames, back and forth: the
                // picture follows at the release.
                rt::Runtime& rt = rt::Runtime::get();
                int f = frame_++ % 15;
                if (f == 0) {
                    rt::Rect r = Bounds(*Current<OWGame>()->iGame->Field());
                    at_ = {r.x + r.width / 2, r.y + r.height / 2};
                    rt.pointer_move(at_.x, at_.y);
                    rt.pointer_down(at_.x, at_.y);
                } else if (f <= 8) {
                    at_.x += (frame_ / 60) % 2 ? -8 : 8;
                    at_.y += (frame_ / 60) % 2 ? -4 : 4;
                    rt.pointer_move(at_.x, at_.y);
                    if (f == 8) rt.pointer_up(at_.x, at_.y);
                }
                if (!measuring_) return false;
                break;
            }
            default: break;
        }
        return true;
    }

private:
    template <class T>
    T* Current() const {
        return dynamic_cast<T*>(app_.iWindow.get());
    }
    template <class T>
    bool Settled() const {
        return Current<T>() && app_.iWindow->prVisible() && !app_.iWindow->prAnimation();
    }
    rt::Rect Bounds(const rt::Node& n) const { return n.bounds(&rt::Runtime::get().stage()); }
    rt::Point Centre(const rt::Node& n) const {
        rt::Rect r = Bounds(n);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Input as the window delivers it, in stage pixels.
    void Click(rt::Point p) {
        rt::Runtime& rt = rt::Runtime::get();
        rt.pointer_move(p.x, p.y);
        rt.pointer_down(p.x, p.y);
        rt.pointer_up(p.x, p.y);
    }
    void Begin(const char* name, double now, int next) {
        name_ = name;
        measuring_ = true;
        since_ = now;
        cpu0_ = CpuSeconds();
        shown0_ = b_.presented();
        walks0_ = rt::Runtime::get().frame_walks();
        step_ = next;
    }
    void EndPhase(double now) {
        double wall = (now - since_) / 1000, cpu = CpuSeconds() - cpu0_;
        std::printf("  %-40s %6.2f %% of a core over %.1f s, %llu frames shown, %llu walked\n", name_, 100 * cpu / wall,
                    wall, static_cast<unsigned long long>(b_.presented() - shown0_),
                    static_cast<unsigned long long>(rt::Runtime::get().frame_walks() - walks0_));
        measuring_ = false;
    }

    rt::SdlBackend& b_;
    Quorvane2& app_;
    double phase_ms_;
    int step_ = 0, wait_ = 0, taps_ = 0, frame_ = 0;
    bool measuring_ = false;
    const char* name_ = "";
    double since_ = 0, cpu0_ = 0, last_tap_ = 0;
    uint64_t shown0_ = 0, walks0_ = 0;
    rt::Point at_;
};

int Program(double seconds) {
    const char* stage = std::getenv("QV_STAGE");
    bool scaled = stage && std::strcmp(stage, "scaled") == 0;
    // Without a network the level search ends at once, as on a machine offline.
    rt::set_network_interfaces_provider([] { return std::vector<rt::NetworkInterface>{}; });
    rt::SdlBackend backend;
    rt::SdlBackend::Options o;
    if (!scaled) {
        o.width = 1920;
        o.height = 1080;
    }
    if (!backend.open(o)) return 1;
    // F11 as a player presses it (the X server's test input, through xdotool).
    if (scaled &&
        std::system("xdotool search --sync --classname idle_sdl windowfocus --sync key F11 >/dev/null 2>&1") != 0)
        std::printf("xdotool could not press F11\n");
    rt::install_sound(rt::SdlSound::open());
    auto app = OApplication::Launch<Quorvane2>(&rt::Runtime::get().stage());
    Driver driver(backend, *app, seconds / 4);
    backend.on_frame = [&] {
        if (!driver.Step()) rt::Runtime::get().request_exit();
    };
    std::printf("the program, stage %dx%d, %s, frames through the %s:\n", rt::Runtime::get().stage().stage_width(),
                rt::Runtime::get().stage().stage_height(), scaled ? "shown full screen" : "in its window",
                backend.presentation() == rt::SdlBackend::Presentation::Surface ? "window surface" : "renderer");
    backend.run();
    std::printf("  peak memory %.0f MB\n", PeakMb());
    app->Free();
    rt::install_sound(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "play";
    double seconds = argc > 2 ? std::atof(argv[2]) : (what == "program" ? 20 : 10);
    return what == "program" ? Program(seconds) : Scene(what, seconds);
}
