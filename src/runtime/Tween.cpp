/*
 * Runs a tween by listening for the per-frame event on a node of its own, where step() turns the
 * time since start() into a value for the setter. The listener id doubles as the running flag.
 * Progress comes from the clock, not a frame count, so uneven frames don't stretch the duration.
 */
#include "runtime/Tween.h"

#include <algorithm>

#include "runtime/Runtime.h"

namespace rt {

// A null easing means linear, not the declared default.
Tween::Tween(std::function<void(double)> setter, double from, double to, double duration_ms, Easing easing)
    : setter_(std::move(setter)),
      from_(from),
      to_(to),
      duration_(duration_ms),
      value_(from),
      easing_(easing ? easing : linear),
      ticker_(std::make_shared<Node>()) {}

std::unique_ptr<Tween> Tween::of(const NodePtr& node, Drawn<double> Node::*property, double from, double to,
                                 double duration_ms, Easing easing) {
    std::weak_ptr<Node> weak = node;
    auto t = std::make_unique<Tween>(nullptr, from, to, duration_ms, easing);
    Tween* self = t.get();
    // The raw self stays valid because the tween owns this setter and cannot be copied.
    t->setter_ = [weak, property, self](double v) {
        if (auto n = weak.lock())
            (*n).*property = v;
        else
            self->stop();
    };
    return t;
}

Tween::~Tween() { stop(); }

void Tween::start() {
    stop();
    started_ = Runtime::get().now_exact();
    value_ = from_;
    if (setter_) setter_(value_);
    id_ = ticker_->add_listener(EventType::EnterFrame, [this](Event&) { step(); });
}

void Tween::stop() {
    if (id_) ticker_->remove_listener(id_);
    id_ = 0;
}

void Tween::step() {
    // A duration of zero or less finishes on the first step, without dividing.
    double u = duration_ > 0 ? std::clamp((Runtime::get().now_exact() - started_) / duration_, 0.0, 1.0) : 1.0;
    // From 10 to 20 over 400 ms, 100 ms in: u = 0.25, ease_out_quad gives 0.4375, value 14.375.
    value_ = u >= 1 ? to_ : from_ + (to_ - from_) * easing_(u);
    if (setter_) setter_(value_);
    if (!running()) return;  // the setter stopped it
    if (u >= 1) {
        // Stopping before the handler runs lets it call start() again without that run being
        // cancelled here.
        stop();
        if (auto done = on_finish) done();  // a copy: the handler may destroy the tween
    }
}

}  // namespace rt
