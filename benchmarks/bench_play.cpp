// Frames of the play screen at 1920 x 1080, each as a ratio to one full-screen opaque blit
// measured alongside (counter "blits"): a level's field with the book, the side panel, the
// clock, the numbers panel and twenty flying numbers, unzoomed, zoomed and while panning.
// The play window itself, with a ghost's board and the info panel, unzoomed and zoomed.
// "Frame" benchmarks run frames as the program does (only what changed is redrawn);
// "Whole" ones redraw the whole frame each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OBackground.h"
#include "GL.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWInfoPanel.h"
#include "Timing.h"
#include "UI.h"
#include "runtime/Library.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/headless/HeadlessBackend.h"

using bench::Timed;
using rt::Value;

namespace {

// The hub with English installed on a headless stage.
void English(rt::HeadlessBackend& hb) {
    rt::set_trace_sink([](const std::string&) {});
    rt::Library::get().set_root(std::string(QV_SOURCE_DIR) + "/assets");
    rt::xml::set_ignore_whitespace(false);
    OGlobal::AppName("Quorvane2");
    OGlobal::prStage(&hb.stage());
    OGlobal::Rescale(nullptr, false);
    auto doc = std::make_shared<pugi::xml_document>();
    std::string texts = std::string(QV_SOURCE_DIR) + "/package_files/localized/en/text.xml";
    doc->load_file(texts.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    SConfigLoader::sFiles.push_back({"text_en", SLoadData::XML(doc), "xml"});
    SConfig::list_language.push_back({"en", "text_en", "English", "UI_EN"});
    SConfig::language = "en";
    UI::ReInit();
}

// Numbers in flight (twenty unless told), spread over the square; new ones replace those gone.
void TwentyNumbers(CParticleContainer& aLayer, int& aAdded, size_t aCount = 20) {
    while (aLayer.iParticles.size() < aCount) {
        int i = aAdded++;
        aLayer.addSimpleDigitParticle(1 + i % 40, i, 40 + (i * 97) % 470, 60 + (i * 53) % 430, i % 3 ? 1 : -1);
    }
}

struct Play {
    rt::HeadlessBackend hb{1920, 1080};
    std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
    std::unique_ptr<OGGame> game;
    std::shared_ptr<OGTimer> clock;
    std::shared_ptr<OGDigitsPanel> panel;
    std::shared_ptr<OIObject> hud;
    int added = 0;

    Play() {
        English(hb);
        hb.stage().add_child(root);
        OGlobal::Rescale(root.get(), true);
        root->add_child(std::make_shared<OBackground>(Value::list({UI::OBG01})));
        root->add_child(
            GL::MakeBitmapFromLib(Value::list({rt::fn_of(&GL::MakeBitmapFromLib), 800, 600, UI::OPlayBook, 0, 0}))
                .as_node());
        hud = rt::Create<OIObject>(UI::OWGame);
        for (size_t i = 0; i < hud->num_children(); ++i)
            if (auto o = std::dynamic_pointer_cast<OIObject>(hud->child_at(i)))
                o->SetVisible(i != 9 && i != 10);
            else
                hud->child_at(i)->set_visible(true);
        root->add_child(hud);

        const Value& level = OEmbedsLevels::LEVELS[2];
        clock = rt::Create<OGTimer>();
        clock->Pos(620, 70);
        clock->prVisible(true);
        root->add_child(clock);
        panel = std::make_shared<OGDigitsPanel>(level[2], false);
        panel->Pos(615, 310);
        root->add_child(panel);
        game = std::make_unique<OGGame>(level, 300, nullptr, 550);
        game->Field()->Pos(40, 15);
        root->add_child(game->Field());
        TopUp();
        hb.frames(10);
    }
    ~Play() {
        game->Free();
        clock->Free();
        panel->Free();
        hud->Free();
        rt::set_trace_sink(nullptr);
        rt::reset_all();
    }

    OGField& Field() { return *game->Field(); }
    void TopUp() { TwentyNumbers(*Field().iParticles, added); }
    // One frame as the program runs it: the clock ticks, the numbers fly.
    void Frame() {
        game->OnEnterFrame();
        TopUp();
        hb.frame();
    }
    void Whole() {
        game->OnEnterFrame();
        TopUp();
        hb.runtime().invalidate();
        hb.frame();
    }
    void Zoom() {
        Field().setMouse({275, 275});
        Field().OnZoom();
        hb.frames(2);
    }
};

void BM_FieldUnzoomedFrame(benchmark::State& state) {
    Play p;
    Timed(state, [&] { p.Frame(); });
}
BENCHMARK(BM_FieldUnzoomedFrame)->Unit(benchmark::kMillisecond);

void BM_FieldUnzoomedWhole(benchmark::State& state) {
    Play p;
    Timed(state, [&] { p.Whole(); });
}
BENCHMARK(BM_FieldUnzoomedWhole)->Unit(benchmark::kMillisecond);

void BM_FieldZoomedFrame(benchmark::State& state) {
    Play p;
    p.Zoom();
    Timed(state, [&] { p.Frame(); });
}
BENCHMARK(BM_FieldZoomedFrame)->Unit(benchmark::kMillisecond);

void BM_FieldZoomedWhole(benchmark::State& state) {
    Play p;
    p.Zoom();
    Timed(state, [&] { p.Whole(); });
}
BENCHMARK(BM_FieldZoomedWhole)->Unit(benchmark::kMillisecond);

// A pan of 7 pixels each frame, back and forth across the zoomed picture: the whole square
// changes.
void BM_FieldPanningFrame(benchmark::State& state) {
    Play p;
    p.Zoom();
    double step = 7;
    Timed(state, [&] {
        rt::Point at = p.Field().PicturePos();
        double low = -(p.Field()._sizeL - p.Field()._sizeS);
        if (at.x + step > 0 || at.x + step < low) step = -step;
        p.Field().offset(step, step / 2);
        p.Frame();
    });
}
BENCHMARK(BM_FieldPanningFrame)->Unit(benchmark::kMillisecond);

// Building a level's field: the picture decoded and copied at the two sides, the shapes, the
// number prototypes (once per level, not per frame).
void BM_FieldBuild(benchmark::State& state) {
    Play p;
    Timed(state, [&] {
        OGGame g(OEmbedsLevels::LEVELS[3], 300, nullptr, 550);
        g.Free();
    });
}
BENCHMARK(BM_FieldBuild)->Unit(benchmark::kMillisecond);

// The play window itself in play against a ghost: the picture, the side panel, the clock,
// the numbers panel, the ghost's board replaying, the info panel with the ghost's name and
// twenty flying numbers.
struct Window {
    rt::HeadlessBackend hb{1920, 1080};
    std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
    std::shared_ptr<OWGame> game;
    int added = 0;

    Window() {
        English(hb);
        hb.stage().add_child(root);
        OGlobal::Rescale(root.get(), true);
        root->add_child(std::make_shared<OBackground>(Value::list({UI::OBG01})));
        OGBitmapFactory::CreateBook();
        root->add_child(OGBitmapFactory::PlayBook());
        game = rt::Create<OWGame>();
        root->add_child(game);
        game->iLevelVal = 2;
        game->iLevelData = OEmbedsLevels::LEVELS[2];
        game->iMultiPlayer = true;
        game->iNameO = "RIVAL";
        std::string record;
        for (int i = 0; i < 40; ++i) record += "gCBA" + AIConvertChar::ToChar(i);  // a find every 4 s
        game->iRecordO = record;
        game->iInfoP->prOpponent("RIVAL");
        game->iInfoP->State(OWInfoPanel::stOpponent);
        game->State(OWGame::stShowGoal);
        game->AddInfo(nullptr);
        game->State(OWGame::stPlay);
        TopUp();
        hb.frames(60);
    }
    ~Window() {
        game->Free();
        rt::set_trace_sink(nullptr);
        rt::reset_all();
    }
    size_t numbers = 20;
    void TopUp() { TwentyNumbers(*game->iGame->Field()->iParticles, added, numbers); }
    void Frame(bool aWhole) {
        TopUp();
        if (aWhole) hb.runtime().invalidate();
        hb.frame();
    }
    void Zoom() {
        game->iGame->Field()->setMouse({275, 275});
        game->iGame->Field()->OnZoom();
        hb.frames(2);
    }
};

void BM_GameWindowFrame(benchmark::State& state) {
    Window w;
    if (state.range(0)) w.Zoom();
    Timed(state, [&] { w.Frame(false); });
}
BENCHMARK(BM_GameWindowFrame)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

void BM_GameWindowWhole(benchmark::State& state) {
    Window w;
    if (state.range(0)) w.Zoom();
    Timed(state, [&] { w.Frame(true); });
}
BENCHMARK(BM_GameWindowWhole)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

// A drag pan of the zoomed picture in the play window: 7 pixels a frame, back and forth.
void BM_GameWindowPanning(benchmark::State& state) {
    Window w;
    w.Zoom();
    OGField& f = *w.game->iGame->Field();
    double step = 7;
    Timed(state, [&] {
        rt::Point at = f.PicturePos();
        double low = -(f._sizeL - f._sizeS);
        if (at.x + step > 0 || at.x + step < low) step = -step;
        f.offset(step, step / 2);
        w.Frame(false);
    });
}
BENCHMARK(BM_GameWindowPanning)->Unit(benchmark::kMillisecond);

// Eighty numbers flying in the play window (a burst of finds and taps).
void BM_GameWindowNumbers80(benchmark::State& state) {
    Window w;
    w.numbers = 80;
    w.hb.frames(10);
    Timed(state, [&] { w.Frame(false); });
}
BENCHMARK(BM_GameWindowNumbers80)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed (the numbers gone, the clock between its steps).
void BM_GameWindowUnchanged(benchmark::State& state) {
    Window w;
    w.numbers = 0;
    w.hb.frames(300);
    CParticleContainer& layer = *w.game->iGame->Field()->iParticles;
    while (!layer.iParticles.empty()) layer.removeParticle(layer.iParticles.front().get());
    w.hb.frames(2);
    Timed(state, [&] { w.hb.frame(); });
    state.counters["redrawn"] = w.hb.runtime().frame_damage().none() ? 0 : 1;
}
BENCHMARK(BM_GameWindowUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
