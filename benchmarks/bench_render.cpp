// Pre-rendered art: a gel button rendered cold and from the render cache, a glow on a
// 256 x 256 text, and the composite of a full-HD frame of 300 cached bitmaps.
#include <benchmark/benchmark.h>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "runtime/Bitmap.h"
#include "runtime/Library.h"
#include "runtime/Text.h"
#include "runtime/headless/HeadlessBackend.h"

using rt::Value;

namespace {

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
Value L(std::initializer_list<Value> items) { return Value::list(items); }

// Full HD: 1920 x 1080 gives a design scale of 1080 / 600.
constexpr double kScale = 1.8;

void SetUpSkin() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::Library::get().set_root(std::string(QV_SOURCE_DIR) + "/assets");
    OEffects::RegisterEffect("GEL", std::make_shared<OEffectGelSimple>());
    const char* names[] = {"red", "yellow", "green", "aqua", "blue", "magenta"};
    for (int i = 0; i < 6; ++i)
        OEffects::RegisterColor(
            "GEL", names[i], Value::record({{"iCH", i * 60}, {"iCS", 0.5}, {"iCB", 0.99}, {"iSS", 0.9}, {"iSB", 0.6}}));
    auto filter = [](double b, double a, double d) {
        return Value::record({{"iBorder", b}, {"iAngle", a}, {"iF0SD", d}});
    };
    OEffects::RegisterFilter("GEL", "border", filter(8, 60, 3));
    OEffects::RegisterFilter("GEL", "spanel ns", filter(16, 90, 0));
    OEffects::RegisterFilter("GEL", "text 30", filter(8, 90, 3));
}

Value ButtonDesc(const char* color, const std::string& text, double w = 200, double h = 60) {
    Value font = rt::Library::get().symbol("library", "OFont");
    return L({F(&ODisplay::OBitmapRoundFrameText),
              w,
              h,
              24,
              5,
              "GEL",
              color,
              "border",
              1,
              color,
              "spanel ns",
              1,
              font,
              30,
              1,
              text,
              "GEL",
              color,
              "text 30",
              1,
              0,
              0});
}

void BM_GelButtonCold(benchmark::State& state) {
    SetUpSkin();
    OGlobal::Scale = kScale;
    Value d = ButtonDesc("green", "Play");
    for (auto _ : state) {
        OGlobal::ClearLocalCache();
        benchmark::DoNotOptimize(ODisplay::OBitmapRoundFrameText(d));
    }
}
BENCHMARK(BM_GelButtonCold)->Unit(benchmark::kMillisecond);

void BM_GelButtonCached(benchmark::State& state) {
    SetUpSkin();
    OGlobal::Scale = kScale;
    OGlobal::ClearLocalCache();
    Value d = ButtonDesc("green", "Play");
    ODisplay::OBitmapRoundFrameText(d);
    for (auto _ : state) benchmark::DoNotOptimize(ODisplay::OBitmapRoundFrameText(d));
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
    for (auto _ : state) {
        auto b = text.clone();
        b->apply(glow);
        benchmark::DoNotOptimize(b);
    }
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
    for (auto _ : state) backend.runtime().render();
    OGlobal::ClearLocalCache();
}
BENCHMARK(BM_CompositeFullHd300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
