#pragma once
// Shared pieces of the level generator: random numbers, colours and drawing helpers.
// Every scene draws in the picture's own 600 x 600 unit space.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CairoTools.h"

namespace gen {

constexpr double kSide = 600;  // picture units

// splitmix64: the same sequence on every machine and compiler (std distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double uni(double a, double b) { return a + (b - a) * unit(); }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return unit() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[next() % v.size()];
    }

private:
    uint64_t s_;
};

struct Col {
    double r = 0, g = 0, b = 0;
};
Col hex(uint32_t rgb);
Col mix(Col a, Col b, double t);
Col shade(Col c, double f);  // f < 0 darker, f > 0 lighter (towards white)
Col jitter(Rng& rng, Col c, double amount);
Col hsv(double h, double s, double v);  // h in degrees

void set(cairo_t* cr, Col c, double alpha = 1);

// Paths (they only build the path; the caller fills or strokes).
void rect(cairo_t* cr, double x, double y, double w, double h);
// round_rect and circle come from the generators' shared CairoTools.h.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0);
void polygon(cairo_t* cr, const std::vector<double>& xy);
void star(cairo_t* cr, double cx, double cy, int points, double r1, double r2, double rot = 0);
// A smooth closed blob around (cx, cy) with radii wobbling by `wobble` (0..1).
void blob(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, double wobble, int n = 9);

// Fills.
void fill(cairo_t* cr, Col c, double alpha = 1);
void fill_linear(cairo_t* cr, double x0, double y0, double x1, double y1, Col a, Col b);
void fill_linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Col a, Col m, Col b);
void fill_radial(cairo_t* cr, double cx, double cy, double r, Col inner, Col outer, double outer_alpha = 1);
void stroke(cairo_t* cr, Col c, double width, double alpha = 1);

// Whole-area backgrounds and patterns (clipped to the current clip).
void sky(cairo_t* cr, Col top, Col bottom, double y0 = 0, double y1 = kSide);
void stripes(cairo_t* cr, double x, double y, double w, double h, double period, double angle_deg, Col a, Col b);
void dots(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double spacing, double r, Col c,
          double alpha = 1);
void checker(cairo_t* cr, double x, double y, double w, double h, double cell, Col a, Col b);
void noise_specks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double rmax, Col c,
                  double alpha);

// Common scenery.
void cloud(cairo_t* cr, double cx, double cy, double s, Col c, double alpha = 1);
enum class Kind;
void hills(cairo_t* cr, Rng& rng, double base, double amp, Col top, Col bottom, int bumps, Kind kind);
void tree_round(cairo_t* cr, Rng& rng, double x, double ground, double h, Col leaf, Col trunk);
void tree_pine(cairo_t* cr, double x, double ground, double h, Col leaf, Col trunk, bool snow);
void flower(cairo_t* cr, double x, double y, double r, int petals, Col petal, Col centre, double rot = 0);
void house(cairo_t* cr, Rng& rng, double x, double ground, double w, double h, Col wall, Col roof, bool snow = false,
           bool lit = false);
void fish(cairo_t* cr, double x, double y, double len, Col body, Col fin, bool left, Rng& rng);
void bird(cairo_t* cr, double x, double y, double s, Col c);
// A stone (rock, boulder, asteroid) with cracks and an ink outline; weed: strands on its top.
void boulder(cairo_t* cr, Rng& rng, double x, double y, double rx, double ry, Col c, bool weed);
// A wooden hull of planks with an ink outline, its deck at y, `len` long; ports: a row of gun ports.
void hull(cairo_t* cr, Rng& rng, double x, double y, double len, double depth, Col c, bool ports = false);

// ---- the scene's objects, for placing numbers within them

// What an object is made of: its texture, and what may cover a number hidden on it.
// Night: a dark sky or space (stars, not clouds); Planet: a planet or moon (bands, craters);
// Water is seen under its surface (weed, bubbles), Surface from above (ripples); Paper:
// wallpaper (pins and stickers).
enum class Kind {
    Plain,
    Sky,
    Night,
    Foliage,
    Grass,
    Wood,
    Stone,
    Fabric,
    Paper,
    Water,
    Surface,
    Snow,
    Metal,
    Sand,
    Food,
    Planet
};

struct Region {
    Kind kind = Kind::Plain;
    bool numbers = true;  // a number may be hidden on it
};

// Which object shows at each pixel of the picture, as the scene draws them: every `mark`
// paints the current path (the object about to be filled) over the objects before it.
class SceneMap {
public:
    SceneMap(int pixels);
    ~SceneMap();
    SceneMap(const SceneMap&) = delete;
    SceneMap& operator=(const SceneMap&) = delete;
    void mark(cairo_t* cr, Kind kind, bool numbers);
    void finish();  // the scene is drawn: reads the map back
    int pixels() const { return px_; }
    int id_at(int x, int y) const {  // picture pixel; 0 is the unmarked background
        return x < 0 || y < 0 || x >= px_ || y >= px_ ? 0 : ids_[static_cast<size_t>(y) * px_ + x];
    }
    const Region& region(int id) const { return regions_[static_cast<size_t>(id)]; }
    size_t count() const { return regions_.size(); }

private:
    int px_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<uint16_t> ids_;
    std::vector<Region> regions_;
};

// The current path is an object of kind `kind` (recorded while a scene map is active).
void mark(cairo_t* cr, Kind kind, bool numbers = true);
void set_scene_map(SceneMap* map);

// Mid-scale texture over the drawn picture, by the material of the object at each pixel:
// foliage clusters, grain, weave, ripples. `density` 0..1 grows with the level.
void texture_materials(cairo_surface_t* picture, const SceneMap& map, uint64_t seed, double density);

// One scene per level: index 0 is the demonstration, 1 to 10 the ten pictures.
void draw_scene(int level, cairo_t* cr, Rng& rng);
const char* scene_name(int level);

}  // namespace gen
