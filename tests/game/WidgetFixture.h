#pragma once
// A headless stage at a chosen scale with the game's assets, fresh effect and render-cache
// state, a window that records the presses reaching it, and the trace lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "GL.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/PixelTest.h"

namespace widgets_test {

using rt::Value;

inline Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
inline Value L(std::initializer_list<Value> items) { return Value::list(items); }

// Records the presses that reach it.
class Recorder : public OWindow {
public:
    using OWindow::OWindow;
    struct Press {
        bool with_event;
        rt::NodePtr object;
    };
    std::vector<Press> presses;
    std::function<void(const Press&)> on_press;
    void OnPress(rt::Event* e, const Value& o) override {
        presses.push_back({e != nullptr, o.as_node()});
        if (on_press) on_press(presses.back());
    }
};

struct Stage {
    std::unique_ptr<rt::HeadlessBackend> hb;
    std::shared_ptr<Recorder> window;
    std::vector<std::string> traces;

    // A stage of 800 x 600 design units at the scale (1.8: 1440 x 1080 pixels).
    explicit Stage(double aScale = 1) {
        hb = std::make_unique<rt::HeadlessBackend>(static_cast<int>(800 * aScale + 0.5),
                                                   static_cast<int>(600 * aScale + 0.5));
        OGlobal::Reset();
        OEffects::Reset();
        GL::Reset();
        rt::Library::get().set_root(qvtest::SourceDir() + "/assets");
        OGlobal::prStage(&hb->stage());
        OGlobal::Rescale(nullptr, false);
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
        window = rt::Create<Recorder>();
        hb->stage().add_child(window);
    }
    ~Stage() {
        rt::set_trace_sink(nullptr);
        window->Free();
        OEffects::Reset();
        GL::Reset();
        OGlobal::Reset();
    }

    // Builds a descriptor with its own factory and adds the result to the window.
    rt::NodePtr Add(const Value& aDesc) {
        rt::NodePtr n = aDesc[0](aDesc).as_node();
        if (n) window->add_child(n);
        return n;
    }
    template <class T>
    std::shared_ptr<T> Add(const Value& aDesc) {
        return std::dynamic_pointer_cast<T>(Add(aDesc));
    }

    // The stage as drawn now.
    std::shared_ptr<rt::BitmapData> Snapshot(uint32_t aBackground = 0xFFFFFFFF) const {
        auto& s = hb->stage();
        auto b = std::make_shared<rt::BitmapData>(s.stage_width(), s.stage_height(), true, aBackground);
        b->draw(s);
        return b;
    }
    double S() const { return OGlobal::Scale; }
};

// The smallest rectangle of pixels whose alpha is above a threshold (none: empty).
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
    double cx() const { return (left + right + 1) / 2.0; }
    double cy() const { return (top + bottom + 1) / 2.0; }
};
inline Ink InkOf(const rt::BitmapData& b, int aMinAlpha = 128, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    Ink ink;
    if (x1 < 0) x1 = b.width();
    if (y1 < 0) y1 = b.height();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (b.pixel(x, y).a > aMinAlpha) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace widgets_test
