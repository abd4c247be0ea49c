/*
 * Runs the program's main loop: a back-end feeds in input and calls frame(), which runs pumps,
 * tasks and due timers, broadcasts the frame event and redraws the stage into a cairo surface.
 * Pointer input is hit-tested against the stage and key input goes to the focus, and both then
 * bubble from the target up through its parents. The state sits in one Runtime object used from
 * the main thread; only the queue behind post_from_thread has a lock. Handlers may change nearly
 * anything while they run, so state is updated before they are called and nodes are held by shared
 * pointers meanwhile.
 */
#include "runtime/Runtime.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/Broadcasts.h"
#include "runtime/InputField.h"
#include "runtime/Key.h"
#include "runtime/Trace.h"

namespace rt {

// Follows the system clock, which jumps when the time is set, so spans are measured with the
// runtime's clock instead.
long long wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
// Counts from an arbitrary origin, so a reading means something only as a difference; start_ holds
// the reading to subtract.
double steady_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Runtime& Runtime::get() {
    static Runtime instance;
    return instance;
}

Runtime::Runtime() : clock_(steady_ms), start_(steady_ms()), stage_(std::make_shared<Stage>()) {
    const char* check = std::getenv("QV_CHECK_REDRAW");
    check_redraw_ = check && std::strcmp(check, "1") == 0;
}

Runtime::~Runtime() {
    if (frame_) cairo_surface_destroy(frame_);
}

// Keeps the pumps, the installed clock and timer_seq_. As ids go on counting, an id from before
// the reset cannot match a timer set after it.
void Runtime::reset() {
    // The new stage is in place before the old one is released, so code that runs while the old
    // nodes are destroyed still finds a valid stage().
    auto old = stage_;
    stage_ = std::make_shared<Stage>();
    old.reset();
    Broadcasts::get().clear();
    timers_.clear();
    tasks_.clear();
    {
        std::lock_guard<std::mutex> lock(thread_tasks_mutex_);
        thread_tasks_.clear();
    }
    hover_.clear();
    down_target_.reset();
    last_click_target_.reset();
    focus_.reset();
    keys_held_.clear();
    active_ = true;
    exit_requested_ = false;
    frames_ = 0;
    redraw_.reset();
    redraw_all_ = true;
    // Read from the clock now installed, so time starts again at 0 for a virtual clock too.
    start_ = clock_();
}

double Runtime::now_exact() const { return clock_() - start_; }
int64_t Runtime::now_ms64() const { return static_cast<int64_t>(std::floor(now_exact())); }
// Goes through uint32_t to keep the low 32 bits: 2147483648 ms reads as -2147483648.
int Runtime::now_ms() const { return static_cast<int>(static_cast<uint32_t>(now_ms64())); }

// ---- timers and tasks

TimerId Runtime::set_timeout(int ms, std::function<void()> fn) {
    // A negative delay counts as 0. Ids start at 1, which leaves 0 free to mean "no timer", as the
    // Timer class uses it.
    timers_.push_back({++timer_seq_, now_exact() + std::max(0, ms), 0, std::move(fn)});
    return timer_seq_;
}

TimerId Runtime::set_interval(int ms, std::function<void()> fn) {
    // At least 1, because an interval of 0 marks a one-shot timer and firing has to move the due
    // time forward.
    int interval = std::max(1, ms);
    timers_.push_back({++timer_seq_, now_exact() + interval, interval, std::move(fn)});
    return timer_seq_;
}

void Runtime::clear_timer(TimerId id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

bool Runtime::timer_active(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; });
}

void Runtime::post(std::function<void()> fn) { tasks_.push_back(std::move(fn)); }

void Runtime::post_from_thread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(thread_tasks_mutex_);
    thread_tasks_.push_back(std::move(fn));
}

void Runtime::add_pump(std::function<void()> fn) { pumps_.push_back(std::move(fn)); }

void Runtime::run_tasks_and_timers() {
    // A pump may add another; it runs from the next frame on.
    for (size_t i = 0, n = pumps_.size(); i < n; ++i) {
        // Called through a copy: a pump that adds another may make pumps_ reallocate under the
        // running one.
        auto pump = pumps_[i];
        pump();
    }
    // Tasks posted while these run wait for the next frame.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    {
        // The lock covers only the move into the local list. The tasks run after it is released,
        // so one of them may call post_from_thread without deadlock.
        std::lock_guard<std::mutex> lock(thread_tasks_mutex_);
        for (auto& t : thread_tasks_) tasks.push_back(std::move(t));
        thread_tasks_.clear();
    }
    for (auto& t : tasks) t();

    // Read once, after the tasks, so a zero timeout set by a task fires in this same frame. With
    // now at 35, a 10 ms interval due at 10 fires for 10, 20 and 30 and is left due at 40.
    double now = now_exact();
    // Fire due timers in due order; an interval fires once for each period that has passed.
    for (int guard = 0; guard < 100000; ++guard) {
        auto it = std::min_element(timers_.begin(), timers_.end(),
                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (it == timers_.end() || it->due > now) break;
        TimerId id = it->id;
        // The function is copied and the timer advanced or erased before the call, since the
        // handler may set or clear timers, itself included, and so invalidate the iterator.
        std::function<void()> fn = it->fn;
        if (it->interval > 0)
            it->due += it->interval;
        else
            timers_.erase(it);
        fn();
        (void)id;
    }
}

void Runtime::broadcast(EventType type) { Broadcasts::get().dispatch(type); }

// ---- pointer and keys

void Runtime::dispatch_pointer(EventType type, Node* target, double x, double y) {
    // The path is fixed before the first handler runs: a node taken off its parent meanwhile still
    // gets the event, and the shared pointers keep the target alive.
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = target; n; n = n->parent()) {
        auto s = n->weak_from_this().lock();
        if (s) chain.push_back(s);
    }
    Event e{type};
    e.target = target;
    e.stage_x = x;
    e.stage_y = y;
    for (auto& n : chain) {
        n->notify(e);
        if (e.propagation_stopped) break;
    }
}

// Compares the old and new paths from the innermost node to the root and notifies only where they
// differ. Moving from A to B, both inside P, gives A a roll-out and B a roll-over, and P nothing.
void Runtime::update_hover(Node* target, double x, double y) {
    std::vector<std::shared_ptr<Node>> now;
    for (Node* n = target; n; n = n->parent())
        if (auto s = n->weak_from_this().lock()) now.push_back(s);
    std::vector<std::shared_ptr<Node>> before;
    for (auto& w : hover_)
        if (auto s = w.lock()) before.push_back(s);
    auto in = [](const std::vector<std::shared_ptr<Node>>& v, const Node* n) {
        return std::any_of(v.begin(), v.end(), [&](auto& p) { return p.get() == n; });
    };
    // Replaced before any handler runs, so pointer_over_button() called from one already answers
    // for the new position.
    hover_.clear();
    for (auto& n : now) hover_.push_back(n);
    for (auto& n : before)  // innermost first
        if (!in(now, n.get())) {
            Event e{EventType::RollOut};
            e.target = n.get();
            e.stage_x = x;
            e.stage_y = y;
            n->notify(e);
        }
    for (size_t i = now.size(); i-- > 0;)  // outermost first
        if (!in(before, now[i].get())) {
            Event e{EventType::RollOver};
            e.target = now[i].get();
            e.stage_x = x;
            e.stage_y = y;
            now[i]->notify(e);
        }
}

bool Runtime::pointer_over_button() const {
    // An ancestor on the hovered path is enough: a plain child inside a button container still
    // counts as over the button.
    for (auto& w : hover_) {
        auto n = w.lock();
        if (!n || !n->is_container()) continue;
        const auto& c = static_cast<const Container&>(*n);
        if (c.button_mode && c.mouse_enabled) return true;
    }
    return false;
}

// The target is held for the whole dispatch: a roll-over or roll-out handler may take it
// off the display.
void Runtime::pointer_move(double x, double y) {
    Node* t = stage_->hit_target({x, y});
    auto keep = t->weak_from_this().lock();
    update_hover(t, x, y);
    dispatch_pointer(EventType::MouseMove, t, x, y);
}

void Runtime::pointer_down(double x, double y, int) {
    Node* t = stage_->hit_target({x, y});
    auto keep = t->weak_from_this().lock();
    update_hover(t, x, y);
    // Held weakly, so an element destroyed before the release gets no click.
    down_target_ = keep;
    dispatch_pointer(EventType::MouseDown, t, x, y);
}

// A click on the element that took the press. The second of two quick clicks on one
// element that is double-click enabled is a double click instead; a third starts again.
void Runtime::pointer_up(double x, double y, int clicks) {
    Node* t = stage_->hit_target({x, y});
    auto keep = t->weak_from_this().lock();
    update_hover(t, x, y);
    dispatch_pointer(EventType::MouseUp, t, x, y);
    auto down = down_target_.lock();
    down_target_.reset();
    if (!down || down.get() != t) return;
    double now = now_exact();
    // A count from the back-end decides alone; time and distance are used only when it is 0.
    // Releases at 0, 300 and 500 ms on one enabled element then give a click, a double click and a
    // click.
    bool quick = clicks > 0 ? clicks >= 2
                            : now - last_click_time_ <= kDoubleClickMs &&
                                  std::hypot(x - last_click_x_, y - last_click_y_) <= kDoubleClickRadius;
    auto* c = dynamic_cast<Container*>(t);
    if (c && c->double_click_enabled && quick && last_click_target_.lock().get() == t) {
        // Forgetting the target is what makes a third quick click an ordinary one.
        last_click_target_.reset();
        last_click_time_ = -1e9;
        dispatch_pointer(EventType::DoubleClick, t, x, y);
        return;
    }
    last_click_target_ = t->weak_from_this();
    last_click_time_ = now;
    last_click_x_ = x;
    last_click_y_ = y;
    dispatch_pointer(EventType::Click, t, x, y);
}

void Runtime::set_focus(Node* n) {
    auto old = focus_.lock();
    if (old.get() == n) return;
    // Set before the events go out, so a FocusOut handler that asks for focus() gets the new node.
    focus_ = n ? n->weak_from_this() : std::weak_ptr<Node>{};
    if (old) {
        Event e{EventType::FocusOut};
        e.target = old.get();
        old->notify(e);
    }
    if (n) {
        Event e{EventType::FocusIn};
        e.target = n;
        n->notify(e);
    }
}

Node* Runtime::focus() const {
    auto f = focus_.lock();
    // A node without a stage is not reported, yet focus_ still remembers it, so it has the focus
    // again once it is back on a stage.
    return f && f->stage() ? f.get() : nullptr;
}

void Runtime::dispatch_key(EventType type, int code, char32_t ch, const char* text, bool shift) {
    Node* t = focus();
    if (!t) t = stage_.get();
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = t; n; n = n->parent())
        if (auto s = n->weak_from_this().lock()) chain.push_back(s);
    Event e{type};
    e.target = t;
    e.key_code = code;
    e.shift_key = shift;
    e.char_code = ch;
    // Points into the caller's string and is valid only during the dispatch; a handler that keeps
    // the text must copy it.
    e.text = text;
    for (auto& n : chain) {
        n->notify(e);
        if (e.propagation_stopped) break;
    }
}

// An input field keeps Escape for itself; everywhere else it is the device's back key.
int Runtime::delivered_key(int code) const {
    if (code == Key::Escape && !dynamic_cast<InputField*>(focus())) return Key::Back;
    return code;
}

// A held key keeps the code of its press, through its repeats up to its release, wherever
// the focus has gone meanwhile.
void Runtime::key_down(int code, char32_t ch, bool shift) {
    // try_emplace leaves an existing entry alone, so repeats reuse the first code. If Escape went
    // out as Back and its handler focused an input field, the repeats and the release are still
    // Back.
    auto held = keys_held_.try_emplace(code, delivered_key(code)).first;
    dispatch_key(EventType::KeyDown, held->second, ch, nullptr, shift);
}
void Runtime::key_up(int code, char32_t ch, bool shift) {
    // Used only for a release whose press was not recorded, for example one from before reset().
    int delivered = delivered_key(code);
    if (auto held = keys_held_.find(code); held != keys_held_.end()) {
        delivered = held->second;
        keys_held_.erase(held);
    }
    dispatch_key(EventType::KeyUp, delivered, ch, nullptr, shift);
}
void Runtime::text_input(const std::string& utf8) { dispatch_key(EventType::TextInput, 0, 0, utf8.c_str()); }

void Runtime::resize(int w, int h) {
    if (w == stage_->stage_width() && h == stage_->stage_height()) return;
    stage_->set_size(w, h);
    Event e{EventType::Resize};
    e.target = stage_.get();
    stage_->notify(e);
}

void Runtime::activate() {
    if (active_) return;
    // Set before the broadcast so handlers read the new state; a repeated call sends nothing.
    active_ = true;
    broadcast(EventType::Activate);
}

void Runtime::deactivate() {
    if (!active_) return;
    active_ = false;
    broadcast(EventType::Deactivate);
}

// ---- frame

void Runtime::frame() {
    // Handlers run before the render, so what they change shows in this same frame. frames_ grows
    // only afterwards, which is why render() numbers the frame being drawn frames_ + 1.
    run_tasks_and_timers();
    broadcast(EventType::EnterFrame);
    render();
    ++frames_;
}

namespace {
void clear(cairo_t* cr, uint32_t c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
    // SOURCE replaces the old pixels instead of blending with them; OVER is put back for the
    // drawing that follows. The current clip still limits the fill.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
}  // namespace

void Runtime::render() {
    int w = std::max(1, stage_->stage_width()), h = std::max(1, stage_->stage_height());
    if (!frame_ || cairo_image_surface_get_width(frame_) != w || cairo_image_surface_get_height(frame_) != h) {
        if (frame_) cairo_surface_destroy(frame_);
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        // A new surface holds nothing of earlier frames, so a partial redraw would leave the rest
        // of it blank.
        redraw_all_ = true;
    }
    const Damage& d = redraw_.update(*stage_, redraw_all_, frames_ + 1, check_redraw_);
    redraw_all_ = false;
    if (d.none()) return;
    cairo_t* cr = cairo_create(frame_);
    if (!d.full) {
        for (const PixelRect& r : d.rects) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
    }
    const Cover& cover = redraw_.cover();
    // The save and restore confine the cut-out for covered areas to the background fill; the stage
    // is then drawn under the damage clip alone.
    cairo_save(cr);
    clip_out(cr, {0, 0, w, h}, cover.over_stage);
    clear(cr, stage_->color);
    cairo_restore(cr);
    stage_->render(RenderState{cr, 1.0, frames_ + 1, d.full ? nullptr : &d, &cover});
    cairo_destroy(cr);
    cairo_surface_flush(frame_);
    // A full redraw with nothing left out is drawn just as the reference would be, so there is
    // nothing to compare.
    if (check_redraw_ && (!d.full || cover.any())) check_redraw();
}

void Runtime::check_redraw() {
    int w = cairo_image_surface_get_width(frame_), h = cairo_image_surface_get_height(frame_);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(whole);
    clear(cr, stage_->color);
    stage_->render(RenderState{cr, 1.0, frames_ + 1});
    cairo_destroy(cr);
    cairo_surface_flush(whole);
    const unsigned char* a = cairo_image_surface_get_data(frame_);
    const unsigned char* b = cairo_image_surface_get_data(whole);
    // One stride serves both surfaces, as they share format and width. The loop goes byte by byte,
    // four to a pixel, so byte 10 of a row belongs to pixel 2.
    int stride = cairo_image_surface_get_stride(frame_);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) {
            int d = std::abs(a[y * stride + x] - b[y * stride + x]);
            if (d > 1) {
                trace("[redraw] the frame " + std::to_string(frames_ + 1) + " differs from all of it drawn at (" +
                      std::to_string(x / 4) + ", " + std::to_string(y) + ") by " + std::to_string(d));
                std::abort();
            }
        }
    cairo_surface_destroy(whole);
}

// ---- Timer

void Timer::start() {
    if (id_) return;
    id_ = Runtime::get().set_interval(delay_, [this] {
        ++count_;
        bool done = repeat_ > 0 && count_ >= repeat_;
        // Stopped before the handlers run, so on_timer may call start() again. The count is kept
        // until reset().
        if (done) stop();
        // Both handlers are copied first, because on_timer may delete this object; on the last
        // tick on_complete still runs from its copy.
        auto tick = on_timer;
        auto complete = done ? on_complete : nullptr;
        if (tick) tick();  // may delete this timer
        if (complete) complete();
    });
}

void Timer::stop() {
    if (!id_) return;
    Runtime::get().clear_timer(id_);
    id_ = 0;
}

void Timer::set_delay(int ms) {
    delay_ = ms;
    // A running timer starts its wait over with the new delay and keeps its count; a stopped one
    // stays stopped.
    if (id_) {
        stop();
        start();
    }
}

}  // namespace rt
