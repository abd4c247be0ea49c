// The unit of the rendering benchmarks: one opaque full-screen blit, measured beside each
// body under the same load of the machine.
#pragma once
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "runtime/Bitmap.h"

namespace bench {

inline double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One opaque 1920 x 1080 bitmap painted over a frame of that size: the unit of the ratios.
struct Blit {
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    rt::BitmapData src{1920, 1080, false, 0xFF336699u};
    ~Blit() { cairo_surface_destroy(dst); }
    void operator()() {
        cairo_t* cr = cairo_create(dst);
        cairo_set_source_surface(cr, src.surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
    }
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs body once per iteration and, outside the timing, one blit after it: the counter
// "blits" is the median body time over the median blit time, both measured under the same
// load of the machine.
template <class Body>
void Timed(benchmark::State& state, Body&& body) {
    static Blit blit;
    std::vector<double> times, blits;
    for (auto _ : state) {
        double t0 = NowMs();
        body();
        times.push_back(NowMs() - t0);
        state.PauseTiming();
        double t1 = NowMs();
        blit();
        blits.push_back(NowMs() - t1);
        state.ResumeTiming();
    }
    state.counters["blits"] = Median(times) / Median(blits);
    state.counters["blit_ms"] = Median(blits);
    state.counters["ms"] = Median(times);
}

}  // namespace bench
