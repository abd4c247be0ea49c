// Pre-rendered art and frames, each also as a ratio to one full-screen opaque blit measured
// alongside (counter "blits"; "ms" the median time): a gel button rendered cold and from the render cache,
// a glow on a 256 x 256 text, a full-HD composite of 300 cached bitmaps, the play-like
// scene redrawn whole, with its particles moving, and unchanged.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "PlayScene.h"
#include "Timing.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"
#include "runtime/headless/HeadlessBackend.h"

using bench::Blit;
using bench::ButtonDesc;
using bench::kScale;
using bench::SetUpSkin;
using bench::Timed;
using rt::Value;

namespace {

void BM_Blit(benchmark::State& state) {
    Blit blit;
    Timed(state, blit);
}
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond);

void BM_GelButtonCold(benchmark::State& state) {
    SetUpSkin();
    OGlobal::Scale = kScale;
    Value d = ButtonDesc("green", "Play");
    Timed(state, [&] {
        OGlobal::ClearLocalCache();
        benchmark::DoNotOptimize(ODisplay::OBitmapRoundFrameText(d));
    });
}
BENCHMARK(BM_GelButtonCold)->Unit(benchmark::kMillisecond);

void BM_GelButtonCached(benchmark::State& state) {
    SetUpSkin();
    OGlobal::Scale = kScale;
    OGlobal::ClearLocalCache();
    Value d = ButtonDesc("green", "Play");
    ODisplay::OBitmapRoundFrameText(d);
    Timed(state, [&] { benchmark::DoNotOptimize(ODisplay::OBitmapRoundFrameText(d)); });
}
BENCHMARK(BM_GelButtonCached)->Unit(benchmark::kMillisecond);

void BM_Glow256Text(benchmark::State& state) {
    SetUpSkin();
    auto holder = std::make_shared<rt::Container>();
    auto tf = std::make_shared<rt::TextField>();
    tf->format.font = "Bankir-Retro";
    tf->format.size = 90;
    tf->set_text("40");
    holder->add_child(tf);
    rt::BitmapData text(256, 256);
    text.draw(*holder, rt::Matrix::translate(40, 40));
    rt::GlowFilter glow;
    glow.color = 0x33FF33;
    glow.alpha = 0.7;
    glow.blur_x = glow.blur_y = 4 * kScale;
    glow.strength = 2;
    glow.quality = 3;
    Timed(state, [&] {
        auto b = text.clone();
        b->apply(glow);
        benchmark::DoNotOptimize(b);
    });
}
BENCHMARK(BM_Glow256Text)->Unit(benchmark::kMillisecond);

void BM_CompositeFullHd300(benchmark::State& state) {
    SetUpSkin();
    rt::HeadlessBackend backend(1920, 1080);
    OGlobal::Scale = kScale;
    OGlobal::ClearLocalCache();
    const char* colors[] = {"red", "yellow", "green", "aqua", "blue", "magenta"};
    // 20 x 15 digit tiles of 50 x 36 design units (about 90 x 65 pixels with their glow
    // margins) cover the frame once; 60 distinct renders, the rest from the cache.
    for (int i = 0; i < 300; ++i) {
        Value d = ButtonDesc(colors[i % 6], std::to_string(i % 10), 50, 36);
        auto b = ODisplay::OBitmapRoundFrameText(d).as<OBitmap>();
        b->Pos((i % 20) * 53.3 - 66.7 + 0.3 * (i % 7), (i / 20) * 40.0);
        backend.stage().add_child(b);
    }
    Timed(state, [&] {
        backend.runtime().invalidate();
        backend.runtime().render();
    });
    OGlobal::ClearLocalCache();
}
BENCHMARK(BM_CompositeFullHd300)->Unit(benchmark::kMillisecond);

// The play-like scene on a full-HD stage, from a fresh render cache.
struct Play {
    rt::HeadlessBackend backend{1920, 1080};
    bench::PlayScene scene{(OGlobal::ClearLocalCache(), backend.stage())};
    ~Play() { OGlobal::ClearLocalCache(); }
};

// The play-like scene redrawn whole each frame while its particles move.
void BM_PlayFrameFull(benchmark::State& state) {
    Play p;
    p.backend.frames(4);
    Timed(state, [&] {
        p.scene.Move();
        p.backend.runtime().invalidate();
        p.backend.runtime().render();
    });
}
BENCHMARK(BM_PlayFrameFull)->Unit(benchmark::kMillisecond);

// The play-like scene as frames run: the particles move, the rest stands.
void BM_PlayFrameParticlesMove(benchmark::State& state) {
    Play p;
    p.backend.frames(4);
    Timed(state, [&] {
        p.scene.Move();
        p.backend.frame();
    });
}
BENCHMARK(BM_PlayFrameParticlesMove)->Unit(benchmark::kMillisecond);

// A frame of the play-like scene in which nothing changed (50 per-frame listeners run).
void BM_PlayFrameUnchanged(benchmark::State& state) {
    Play p;
    int ticks = 0;
    for (int i = 0; i < 50; ++i)
        p.scene.particles[static_cast<size_t>(i) % p.scene.particles.size()]->add_listener(
            rt::EventType::EnterFrame, [&](rt::Event&) { ++ticks; });
    p.backend.frames(4);
    Timed(state, [&] { p.backend.frame(); });
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_PlayFrameUnchanged)->Unit(benchmark::kMillisecond);

// The 40 particles alone (turning, moving and changing size), without clearing the frame.
void BM_Particles40(benchmark::State& state) {
    Play p;
    auto holder = std::make_shared<rt::Container>();
    for (auto& particle : p.scene.particles) holder->add_child(particle);
    p.backend.frame();
    cairo_t* cr = cairo_create(p.backend.runtime().frame_surface());
    Timed(state, [&] {
        p.scene.Move();
        holder->render(rt::RenderState{cr, 1.0});
    });
    cairo_destroy(cr);
}
BENCHMARK(BM_Particles40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
