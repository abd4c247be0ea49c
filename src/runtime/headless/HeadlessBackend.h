#pragma once
#include <memory>
#include <string>

#include "runtime/Image.h"
#include "runtime/Runtime.h"
#include "runtime/headless/RecordingSound.h"

namespace rt {

// No window: time and frames advance when the caller says so, input comes from the
// caller, and the frame can be read as pixels or written as PNG.
class HeadlessBackend {
public:
    // Resets the runtime, installs the virtual clock at 0 and sizes the stage.
    explicit HeadlessBackend(int width = 800, int height = 600);
    ~HeadlessBackend();

    Runtime& runtime() { return Runtime::get(); }
    Stage& stage() { return Runtime::get().stage(); }

    double now() const { return time_; }
    // Moves the clock without running a frame (timers fire on the next frame).
    void advance_clock(double ms) { time_ += ms; }
    // Advances the clock by ms and runs one frame.
    void frame(double ms = 1000.0 / 60.0);
    // Runs n frames of ms each.
    void frames(int n, double ms = 1000.0 / 60.0);
    // Runs frames until the clock has moved by ms.
    void run_for(double ms, double frame_ms = 1000.0 / 60.0);

    void resize(int w, int h) { Runtime::get().resize(w, h); }
    void click(double x, double y);  // down and up at one point
    void pointer_down(double x, double y) { Runtime::get().pointer_down(x, y); }
    void pointer_up(double x, double y) { Runtime::get().pointer_up(x, y); }
    void pointer_move(double x, double y) { Runtime::get().pointer_move(x, y); }
    void key_down(int code, char32_t ch = 0, bool shift = false) { Runtime::get().key_down(code, ch, shift); }
    void key_up(int code, char32_t ch = 0, bool shift = false) { Runtime::get().key_up(code, ch, shift); }
    void type_text(const std::string& utf8) { Runtime::get().text_input(utf8); }

    // The sound service it installs: records what would have played.
    RecordingSound& sound() { return *sound_; }

    Rgba pixel(int x, int y) const;
    bool write_png(const std::string& path) const;

private:
    double time_ = 0;
    std::shared_ptr<RecordingSound> sound_;
};

}  // namespace rt
