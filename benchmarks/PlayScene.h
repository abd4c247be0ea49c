// A play-like scene at 1920 x 1080 for the benchmarks: a 2400-pixel picture scaled into a
// 1500 x 1080 clip, a panel of 51 cached gel bitmaps and 40 small rotated, scaled particles.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/EFFECTS/OEffects.h"
#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/SKIN/OEffectGelSimple.h"
#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Library.h"
#include "runtime/Stage.h"

namespace bench {

using rt::Value;

// Full HD: 1920 x 1080 gives a design scale of 1080 / 600.
constexpr double kScale = 1.8;

// The static flag lets the registrations run once per process, so a benchmark may call this again
// at no cost. It has to come before the first ButtonDesc, which takes its font from the library
// rooted here and names the GEL colors and filters.
inline void SetUpSkin() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::Library::get().set_root(std::string(QV_SOURCE_DIR) + "/assets");
    OEffects::RegisterEffect("GEL", std::make_shared<OEffectGelSimple>());
    const char* names[] = {"red", "yellow", "green", "aqua", "blue", "magenta"};
    // iCH goes up by 60 with the place in names: red 0, green 120, blue 240, magenta 300.
    // Reordering the names changes what each one looks like.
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

// The entries carry no keys, so each counts by its place: the drawing function first, then its
// arguments in order. The color goes in at three places, which have to agree for a button of one
// color.
inline Value ButtonDesc(const char* color, const std::string& text, double w = 200, double h = 60) {
    Value font = rt::Library::get().symbol("library", "OFont");
    return Value::list({rt::fn_of(&ODisplay::OBitmapRoundFrameText),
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

// An opaque picture with some detail, so that nothing in it is uniform.
inline std::shared_ptr<rt::BitmapData> Picture(int side) {
    auto b = std::make_shared<rt::BitmapData>(side, side, false, 0xFF808080u);
    // Multiplying i by constants and wrapping at side scatters the rectangles the same way on
    // every run. With side 2400, i = 1 gives a rectangle of about 480 x 343 at (613, 389) in color
    // 0xFF255B35.
    for (int i = 0; i < 64; ++i) {
        uint32_t c = 0xFF000000u | ((i * 37u & 255) << 16) | ((i * 91u & 255) << 8) | (i * 53u & 255);
        b->fill_rect({(i * 613) % side * 1.0, (i * 389) % side * 1.0, side / 5.0, side / 7.0}, c);
    }
    return b;
}

// A soft 40 x 40 star.
inline std::shared_ptr<rt::BitmapData> Particle() {
    auto holder = std::make_shared<rt::Container>();
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0xFFE070, 0.9);
    // Ten corners 36 degrees apart, alternately 18 and 8 from the center (20, 20), make five
    // points. The first corner lies at x = 38, still inside the 40-pixel bitmap.
    for (int k = 0; k < 10; ++k) {
        double r = k % 2 ? 8 : 18, a = k * M_PI / 5;
        if (k == 0)
            s->graphics.move_to(20 + r * std::cos(a), 20 + r * std::sin(a));
        else
            s->graphics.line_to(20 + r * std::cos(a), 20 + r * std::sin(a));
    }
    s->graphics.end_fill();
    holder->add_child(s);
    auto b = std::make_shared<rt::BitmapData>(40, 40);
    b->draw(*holder);
    return b;
}

struct PlayScene {
    std::shared_ptr<rt::Container> field;
    std::shared_ptr<rt::Bitmap> picture;
    std::vector<std::shared_ptr<rt::Bitmap>> particles;
    int step = 0;

    // Builds the scene on the stage (the caller sets the stage to 1920 x 1080).
    explicit PlayScene(rt::Stage& stage) {
        SetUpSkin();
        OGlobal::Scale = kScale;
        stage.color = 0x202020;
        field = std::make_shared<rt::Container>();
        field->x = 420;
        field->clip_rect = rt::Rect{0, 0, 1500, 1080};
        picture = std::make_shared<rt::Bitmap>(Picture(2400), true);
        // 2400 * 0.625 gives a 1500-pixel square, as wide as the clip. It is 420 taller than the
        // clip, so y = -210 hides 210 pixels at the top and as many at the bottom.
        picture->scale_x = picture->scale_y = 1500.0 / 2400.0;
        picture->y = -210;
        field->add_child(picture);
        stage.add_child(field);
        const char* colors[] = {"red", "yellow", "green", "aqua", "blue", "magenta"};
        // Three columns by 17 rows; the last row starts at 4 + 16 * 34.5 = 556. Color and digit
        // repeat together after 30 buttons, so the last 21 ask for pictures already made.
        for (int i = 0; i < 51; ++i) {
            Value d = ButtonDesc(colors[i % 6], std::to_string(i % 10), 60, 40);
            auto b = ODisplay::OBitmapRoundFrameText(d).as<OBitmap>();
            b->Pos(4 + (i % 3) * 74.0, 4 + (i / 3) * 34.5);
            stage.add_child(b);
        }
        auto star = Particle();
        for (int i = 0; i < 40; ++i) {
            auto p = std::make_shared<rt::Bitmap>(star, true);
            particles.push_back(p);
            stage.add_child(p);
        }
        Move();
    }

    // The particles' next step: each moves, turns and changes its size.
    void Move() {
        // Everything below follows from step and the index, not from the last position, so the
        // same number of calls gives the same frame in each run.
        ++step;
        for (size_t i = 0; i < particles.size(); ++i) {
            auto& p = particles[i];
            double t = step * 0.05 + static_cast<double>(i);
            p->x = 500 + std::fmod(i * 151.0 + step * 3.0, 1350);
            // fmod keeps the sign of its first argument: for particle 0 a negative sine gives a y
            // below 60, down to 20.
            p->y = 60 + std::fmod(i * 97.0 + 40 * std::sin(t), 960);
            p->rotation = std::fmod(i * 23.0 + step * 7.0, 360);
            p->scale_x = p->scale_y = 0.7 + 0.5 * std::fabs(std::sin(t));
        }
    }
};

}  // namespace bench
