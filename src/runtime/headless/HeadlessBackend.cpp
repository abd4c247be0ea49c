/*
 * Drives the process-wide Runtime by hand: time_ is its clock, and frames run only on request.
 * Construction and destruction both reset that shared Runtime and swap the sound service.
 */
#include "runtime/headless/HeadlessBackend.h"

namespace rt {

HeadlessBackend::HeadlessBackend(int width, int height) {
    Runtime& r = Runtime::get();
    r.set_clock([this] { return time_; });
    r.reset();
    r.stage().set_size(width, height);
    sound_ = std::make_shared<RecordingSound>();
    install_sound(sound_);
}

HeadlessBackend::~HeadlessBackend() {
    Runtime& r = Runtime::get();
    r.reset();
    install_sound(nullptr);
    // The installed clock captures this, so it is replaced by one holding a copy of the last time.
    double frozen = time_;
    r.set_clock([frozen] { return frozen; });
}

void HeadlessBackend::frame(double ms) {
    time_ += ms;
    Runtime::get().frame();
}

void HeadlessBackend::frames(int n, double ms) {
    for (int i = 0; i < n; ++i) frame(ms);
}

void HeadlessBackend::run_for(double ms, double frame_ms) {
    // Only whole frames run; the tiny tolerance below keeps summed rounding errors from losing the
    // last one.
    double end = time_ + ms;
    while (time_ + frame_ms <= end + 1e-9) frame(frame_ms);
}

void HeadlessBackend::click(double x, double y) {
    pointer_down(x, y);
    pointer_up(x, y);
}

Rgba HeadlessBackend::pixel(int x, int y) const { return read_pixel(Runtime::get().frame_surface(), x, y); }

bool HeadlessBackend::write_png(const std::string& path) const {
    return rt::write_png(Runtime::get().frame_surface(), path);
}

}  // namespace rt
