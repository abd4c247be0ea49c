#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Redraw.h"
#include "runtime/Stage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

using TimerId = uint64_t;

// Milliseconds since 1970 by the wall clock (not the runtime's clock).
long long wall_clock_ms();

// The main loop's state: stage, clock, timers, queued tasks, the broadcast dispatch and
// pointer routing. One per process.
//
// What a back-end does (src/runtime/sdl: the window; src/runtime/headless: tests and tools):
// - Clock: the steady clock unless the back-end installs its own (set_clock; the headless
//   back-end's is virtual and moves only when told).
// - Size: resize() gives the stage its size in pixels (SDL: the drawable size the window
//   opens with; the window shows it scaled to fit at other sizes).
// - Input, between frames, on the main thread: pointer_move/down/up in stage pixels (left
//   button only), key_down/key_up with rt::Key codes (letters as capitals; Escape as Escape,
//   which the runtime turns into the back key outside input fields), text_input with UTF-8
//   text, activate/deactivate when the program goes to the background and comes back, and a
//   WindowFocusIn broadcast when the window gets the keyboard focus back. Each is dispatched
//   at once.
// - Frame: frame() once per display frame (60 a second): pumps, tasks and due timers, the
//   per-frame broadcast, then the composite of the stage into frame_surface(), a
//   premultiplied ARGB32 cairo surface of the stage's size. The back-end shows that surface
//   (SDL: a streaming texture or the window surface) or keeps it for reads (headless:
//   pixels and PNG).
// - Exit: stop the loop once exit_requested().
// Every back-end delivers the same events for the same input; policy such as what Escape
// means lives here, not in a back-end.
class Runtime {
public:
    static Runtime& get();
    // Drops the stage, listeners, timers and tasks and starts a new stage (tests).
    void reset();

    // Milliseconds since start, whole, 64-bit: it never wraps.
    int64_t now_ms64() const;
    // The same as the platform's timer, a 32-bit counter: after 2^31 - 1 ms (24.8 days) it
    // wraps to INT_MIN and counts on. Compare two readings by their difference (timer_diff).
    int now_ms() const;
    // Milliseconds since start with their fraction.
    double now_exact() const;
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stage_ptr() { return stage_; }

    // Timers and tasks: all fire on the main loop inside frame(), never inside the call.
    TimerId set_timeout(int ms, std::function<void()> fn);
    TimerId set_interval(int ms, std::function<void()> fn);
    void clear_timer(TimerId id);
    bool timer_active(TimerId id) const;
    void post(std::function<void()> fn);
    // Queues fn from any thread (audio callbacks, background loads); it runs on the main
    // loop with the next frame's tasks.
    void post_from_thread(std::function<void()> fn);
    // Work polled at the start of every frame, before the tasks (network transfers and
    // sockets deliver their outcomes from it). Pumps are kept across reset().
    void add_pump(std::function<void()> fn);

    // Input from the back-end, in stage pixels. `clicks` is the back-end's count of quick
    // presses at one place (SDL's, with its double-click time and radius); 0 lets the
    // runtime count them itself with the same defaults (kDoubleClickMs, kDoubleClickRadius).
    void pointer_move(double x, double y);
    void pointer_down(double x, double y, int clicks = 0);
    void pointer_up(double x, double y, int clicks = 0);
    static constexpr double kDoubleClickMs = 500;
    static constexpr double kDoubleClickRadius = 32;
    // Keys by the codes of rt::Key. Escape reaches the focus as Escape while an input field
    // holds the focus and as the back key otherwise, whichever back-end delivered it; its
    // repeats and its release keep the code its press was delivered with.
    void key_down(int key_code, char32_t char_code = 0, bool shift = false);
    void key_up(int key_code, char32_t char_code = 0, bool shift = false);
    void text_input(const std::string& utf8);
    void resize(int w, int h);
    void activate();
    void deactivate();
    bool active() const { return active_; }

    // Whether the pointer is over a container shown as a button (a hand pointer there).
    bool pointer_over_button() const;

    // Keyboard focus: key events go to it (bubbling to the stage), else to the stage.
    void set_focus(Node* n);
    Node* focus() const;

    // One frame: due tasks and timers, the per-frame event, then the composite.
    void frame();
    void run_tasks_and_timers();
    void broadcast(EventType type);
    // Composites what changed since the last composite into the frame surface.
    void render();
    // The next render redraws the whole stage.
    void invalidate() { redraw_all_ = true; }
    // What the last render redrew (none: the frame surface is as it was).
    const Damage& frame_damage() const { return redraw_.damage(); }
    // What the last render left out under opaque bitmaps.
    const Cover& frame_cover() const { return redraw_.last_cover(); }
    // With QV_CHECK_REDRAW=1 in the environment every partial redraw, and every frame that
    // left out what lay under opaque bitmaps, is compared with the whole stage drawn in
    // full; a difference of more than 1 in a channel is a trace line and an abort. Frames
    // that find nothing changed walk the display list all the same, and a change the walk
    // finds there is an abort too (see Redraw::update).
    void set_check_redraw(bool on) { check_redraw_ = on; }
    // How many renders walked the display list.
    uint64_t frame_walks() const { return redraw_.walks(); }
    cairo_surface_t* frame_surface() const { return frame_; }
    uint64_t frame_count() const { return frames_; }

    void request_exit() { exit_requested_ = true; }
    bool exit_requested() const { return exit_requested_; }

    ~Runtime();

private:
    Runtime();
    void dispatch_pointer(EventType type, Node* target, double x, double y);
    void update_hover(Node* target, double x, double y);
    void dispatch_key(EventType type, int code, char32_t ch, const char* text, bool shift = false);
    int delivered_key(int code) const;

    std::function<double()> clock_;
    double start_ = 0;
    std::shared_ptr<Stage> stage_;

    struct Timer {
        TimerId id;
        double due;
        int interval;  // 0 for one-shot
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    TimerId timer_seq_ = 0;
    std::vector<std::function<void()>> tasks_;
    std::mutex thread_tasks_mutex_;
    std::vector<std::function<void()>> thread_tasks_;
    std::vector<std::function<void()>> pumps_;

    std::vector<std::weak_ptr<Node>> hover_;
    std::weak_ptr<Node> down_target_;
    std::weak_ptr<Node> last_click_target_;
    double last_click_time_ = -1e9;
    double last_click_x_ = 0, last_click_y_ = 0;
    std::weak_ptr<Node> focus_;
    std::map<int, int> keys_held_;  // code as the back-end sent it -> code as delivered
    bool active_ = true;
    bool exit_requested_ = false;

    void check_redraw();

    cairo_surface_t* frame_ = nullptr;
    uint64_t frames_ = 0;
    Redraw redraw_;
    bool redraw_all_ = true;
    bool check_redraw_ = false;
};

// Shorthand for the runtime's millisecond clock (the wrapping 32-bit counter).
inline int getTimer() { return Runtime::get().now_ms(); }
// Milliseconds from an earlier reading of getTimer to a later one, right across the wrap
// (for spans under 24.8 days; the difference taken modulo 2^32).
inline int timer_diff(int later, int earlier) {
    return static_cast<int>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}
// Milliseconds since an earlier reading of getTimer.
inline int timer_since(int earlier) { return timer_diff(getTimer(), earlier); }

// A repeating timer object on top of the runtime's intervals.
class Timer {
public:
    Timer(int delay_ms, int repeat_count = 0) : delay_(delay_ms), repeat_(repeat_count) {}
    ~Timer() { stop(); }
    std::function<void()> on_timer;
    std::function<void()> on_complete;
    void start();
    void stop();
    void reset() {
        stop();
        count_ = 0;
    }
    bool running() const { return id_ != 0; }
    int current_count() const { return count_; }
    int delay() const { return delay_; }
    void set_delay(int ms);

private:
    int delay_, repeat_, count_ = 0;
    TimerId id_ = 0;
};

}  // namespace rt
