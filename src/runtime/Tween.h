#pragma once
#include <functional>
#include <memory>

#include "runtime/Node.h"

namespace rt {

// Moves one numeric property from a start value to an end value over a duration on the
// runtime clock, stepped on every frame's per-frame event, through an easing function.
// The first step comes with the next frame; the last one sets the end value exactly.
class Tween {
public:
    // The progress (0 to 1) at an elapsed share u of the duration (0 to 1).
    using Easing = double (*)(double u);
    static double linear(double u) { return u; }
    // Quadratic ease-out: fast at first, slowing to a stop (2u - u²).
    static double ease_out_quad(double u) { return u * (2 - u); }

    // The setter receives each new value of the property.
    Tween(std::function<void(double)> setter, double from, double to, double duration_ms,
          Easing easing = ease_out_quad);
    // A property of a node, held weakly: a node that goes away stops the tween.
    static std::unique_ptr<Tween> of(const NodePtr& node, Drawn<double> Node::*property, double from, double to,
                                     double duration_ms, Easing easing = ease_out_quad);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Sets the start value and starts the clock (again, when it was running).
    void start();
    // Leaves the property where it is.
    void stop();
    bool running() const { return id_ != 0; }
    double value() const { return value_; }
    double from() const { return from_; }
    double to() const { return to_; }

    // Called once, after the end value was set (not after stop).
    std::function<void()> on_finish;

private:
    void step();
    std::function<void(double)> setter_;
    double from_, to_, duration_, value_;
    Easing easing_;
    double started_ = 0;
    std::shared_ptr<Node> ticker_;  // receives the per-frame event
    ListenerId id_ = 0;
};

}  // namespace rt
