// The scene map (which object shows where) and the material textures laid over the scene.
#include <algorithm>
#include <array>

#include "Gen.h"

namespace gen {

namespace {
// The map that the free mark function writes to, or null for none. It is only borrowed: whoever
// sets it must keep the map alive until it is replaced or cleared.
SceneMap* g_map = nullptr;
}

SceneMap::SceneMap(int pixels) : px_(pixels) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, px_, px_);
    cr_ = cairo_create(surface_);
    // Ids are stored as colours, so they must never blend. A smoothed edge between ids 1 and 5
    // could read as 3, which is a different object.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
    regions_.push_back({Kind::Plain, false});  // id 0: nothing marked
}

SceneMap::~SceneMap() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Records the path under the next id and leaves it in place on cr, so the caller can still fill
// it. A newer object simply overwrites the ids below it.
void SceneMap::mark(cairo_t* cr, Kind kind, bool numbers) {
    // Ids have to fit in 16 bits. Once the list is full, further objects are not recorded and
    // their pixels keep the earlier id.
    if (regions_.size() >= 65535) return;
    int id = static_cast<int>(regions_.size());
    regions_.push_back({kind, numbers});
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The copied path is in user coordinates, so the map needs the drawing's matrix to put it on
    // the same pixels. This relies on the map having the picture's pixel size.
    cairo_set_matrix(cr_, &m);
    // The high byte goes to red and the low byte to green: id 300 becomes 1 and 44.
    cairo_set_source_rgb(cr_, (id >> 8) / 255.0, (id & 255) / 255.0, 0);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Compares the clip's box with the whole map, with half a pixel of tolerance. The min and max
    // are needed because a mirrored matrix swaps the corners.
    if (std::min(x0, x1) > 0.5 || std::min(y0, y1) > 0.5 || std::max(x0, x1) < px_ - 0.5 ||
        std::max(y0, y1) < px_ - 0.5) {
        // A clip cuts what is drawn: the object is only what shows through it. The path is
        // filled through the drawing's own clip, without smoothing, and that coverage masks
        // the map.
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        cairo_new_path(cr);
        cairo_append_path(cr, p);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_pattern_t* shown = cairo_pop_group(cr);
        cairo_restore(cr);
        // The path is not part of what cairo_restore brings back, and the fill into the group
        // consumed it.
        cairo_new_path(cr);
        cairo_append_path(cr, p);  // the caller fills it next
        // Paints the id colour where the group has coverage. cr_ still carries the drawing's
        // matrix, so the group falls on the matching pixels.
        cairo_mask(cr_, shown);
        cairo_pattern_destroy(shown);
    } else {
        cairo_new_path(cr_);
        cairo_append_path(cr_, p);
        // Overlapping shapes must cover the same area here as in the picture, so the drawing's own
        // rule is used.
        cairo_set_fill_rule(cr_, cairo_get_fill_rule(cr));
        cairo_fill(cr_);
    }
    cairo_path_destroy(p);
    cairo_identity_matrix(cr_);
}

// ids_ is empty until this has run, so id_at may be asked about pixels of the picture only
// afterwards. Marks made later do not show until it runs again.
void SceneMap::finish() {
    cairo_surface_flush(surface_);
    const unsigned char* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    ids_.resize(static_cast<size_t>(px_) * px_);
    for (int y = 0; y < px_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride);
        for (int x = 0; x < px_; ++x) {
            // A clip's soft edge blends two ids' bytes into a number no object has: unmarked.
            uint16_t id = static_cast<uint16_t>(((row[x] >> 16) & 255) << 8 | ((row[x] >> 8) & 255));
            ids_[static_cast<size_t>(y) * px_ + x] = id < regions_.size() ? id : 0;
        }
    }
}

// Does nothing without an active map, so the same scene code can draw with or without recording.
void mark(cairo_t* cr, Kind kind, bool numbers) {
    if (g_map) g_map->mark(cr, kind, numbers);
}

void set_scene_map(SceneMap* map) { g_map = map; }

// ---- material textures ------------------------------------------------------------------

namespace {

// Gradient noise on a hashed lattice, about -1..1.
struct Noise {
    // The 256-entry permutation is stored twice, so that the nested lookup, whose index reaches
    // 255 + 255 + 1 = 511, needs no wrapping.
    std::array<uint8_t, 512> perm{};
    explicit Noise(uint64_t seed) {
        Rng rng(seed);
        for (int i = 0; i < 256; ++i) perm[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        for (int i = 255; i > 0; --i) std::swap(perm[static_cast<size_t>(i)], perm[rng.next() % (i + 1)]);
        for (int i = 0; i < 256; ++i) perm[static_cast<size_t>(i + 256)] = perm[static_cast<size_t>(i)];
    }
    // The low three bits choose one of eight directions. The factor 1.4 is close to the square
    // root of 2 and gives the axis directions about the length of the diagonals.
    static double grad(int h, double x, double y) {
        switch (h & 7) {
            case 0: return x + y;
            case 1: return x - y;
            case 2: return -x + y;
            case 3: return -x - y;
            case 4: return 1.4 * x;
            case 5: return -1.4 * x;
            case 6: return 1.4 * y;
            default: return -1.4 * y;
        }
    }
    double operator()(double x, double y) const {
        // floor, not truncation, because rotated coordinates can be negative: x = -0.3 gives cell
        // -1, which masks to 255, and u = 0.7. The pattern repeats every 256 cells.
        double fx = std::floor(x), fy = std::floor(y);
        int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
        double u = x - fx, v = y - fy;
        // This easing has zero slope at 0 and 1, so neighbouring cells meet without visible
        // creases.
        double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
        auto at = [&](int i, int j) { return perm[static_cast<size_t>(perm[static_cast<size_t>(xi + i)] + yi + j)]; };
        double n00 = grad(at(0, 0), u, v), n10 = grad(at(1, 0), u - 1, v);
        double n01 = grad(at(0, 1), u, v - 1), n11 = grad(at(1, 1), u - 1, v - 1);
        double a = n00 + (n10 - n00) * su, b = n01 + (n11 - n01) * su;
        return (a + (b - a) * sv) * 0.9;
    }
};

// How a material's texture looks: feature size (units) across and along, strength, and
// whether it is blotchy (folded noise: leaves, stones) or banded (grain, ripples).
struct Look {
    double sx, sy, amp;
    bool blotchy;
    double bands;  // > 0: stripes of that period (units) bent by the noise
};

// There is no default label: a kind without a case of its own gets the neutral look at the end, as
// Plain does.
Look look_of(Kind k) {
    switch (k) {
        case Kind::Sky:
        case Kind::Night: return {6, 2, 0.13, false, 0};
        case Kind::Planet: return {10, 1.5, 0.12, false, 0};
        case Kind::Foliage: return {2.2, 2.2, 0.2, true, 0};
        case Kind::Grass: return {1.2, 5, 0.17, false, 0};
        case Kind::Wood: return {14, 1.4, 0.1, false, 3.2};
        case Kind::Stone: return {3, 3, 0.13, true, 0};
        case Kind::Fabric:
        case Kind::Paper: return {8, 8, 0.11, false, 1.6};
        case Kind::Water:
        case Kind::Surface: return {7, 1.3, 0.13, false, 0};
        case Kind::Snow: return {3.5, 2.5, 0.1, false, 0};
        case Kind::Metal: return {8, 1.2, 0.1, false, 0};
        case Kind::Sand: return {1.1, 1.1, 0.14, false, 0};
        case Kind::Food: return {2.5, 2.5, 0.12, true, 0};
        case Kind::Plain: break;
    }
    return {3, 3, 0.1, false, 0};
}

}  // namespace

// Changes the pixels in place. The picture must be a square image surface with 32-bit pixels,
// since its width also serves as its height, and map must be finished. The same seed, map and
// density give the same texture.
void texture_materials(cairo_surface_t* pic, const SceneMap& map, uint64_t seed, double density) {
    cairo_surface_flush(pic);
    const int px = cairo_image_surface_get_width(pic), stride = cairo_image_surface_get_stride(pic);
    unsigned char* data = cairo_image_surface_get_data(pic);
    const double unit = px / kSide;  // pixels per picture unit
    Noise n1(seed), n2(seed ^ 0xA5A5A5A5ull), n3(seed ^ 0x5A5A5A5Aull);
    // Even a density of 0 keeps 85% of each material's strength; 1 raises it to 130%.
    const double gain = 0.85 + 0.45 * density;
    std::vector<Look> looks;
    std::vector<double> angle;  // each object's texture runs its own way a little
    Rng rng(seed ^ 0x77);
    // Both lists are filled in id order, so a pixel's id indexes them directly. The angle is in
    // radians, up to about 14 degrees either way.
    for (size_t i = 0; i < map.count(); ++i) {
        looks.push_back(look_of(map.region(static_cast<int>(i)).kind));
        angle.push_back(rng.uni(-0.25, 0.25));
    }
    for (int y = 0; y < px; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < px; ++x) {
            int id = map.id_at(x, y);
            const Look& lk = looks[static_cast<size_t>(id)];
            double ux = x / unit, uy = y / unit;
            double ca = std::cos(angle[static_cast<size_t>(id)]), sa = std::sin(angle[static_cast<size_t>(id)]);
            double rx = ux * ca + uy * sa, ry = -ux * sa + uy * ca;
            double ax = rx / lk.sx, ay = ry / lk.sy;
            double v;
            if (lk.bands > 0) {
                // The noise shifts the stripes by a multiple of their own period, which bends
                // them. For wood, one full stripe takes 3.2 units.
                double warp = n1(rx / (lk.sx * 2), ry / (lk.sy * 6)) * 4;
                v = std::sin((ry + warp * lk.bands) * 2 * M_PI / lk.bands) * 0.6 + n2(ax * 2, ay * 2) * 0.5;
            } else if (lk.blotchy) {
                // The absolute values fold the noise: v peaks where the noise crosses zero and
                // falls off on either side. With folded values of 0.5 and 0.4 it is 1.3 - 2.2 *
                // 0.7 = -0.24.
                v = 1.3 - 2.2 * (std::fabs(n1(ax, ay)) + 0.5 * std::fabs(n2(ax * 2.1, ay * 2.1)));
                v = std::clamp(v, -1.2, 1.0);
            } else {
                v = n1(ax, ay) + 0.5 * n2(ax * 2.1, ay * 2.1) + 0.25 * n3(ax * 4.3, ay * 4.3);
            }
            // A broad second layer (light and shade over a few tens of units).
            v += 0.35 * n3(ux / 22 + 17.3, uy / 22 + 5.1);
            double a = lk.amp * gain * v;
            uint32_t p = row[x];
            auto ch = [&](int shift) {
                double c = (p >> shift) & 255;
                // With c = 100 and a = 0.1 this gives 110 + 7.5 = 117.5, stored as 118. Clamping
                // to 255 before the 0.5 is added keeps a channel from spilling into the next one.
                c = c * (1 + a) + 75 * a;  // the additive part keeps dark areas textured
                return static_cast<uint32_t>(std::clamp(c, 0.0, 255.0) + 0.5) << shift;
            };
            row[x] = 0xFF000000u | ch(16) | ch(8) | ch(0);
        }
    }
    // Cairo must be told that the pixels were changed directly, or it may go on using what it had
    // cached.
    cairo_surface_mark_dirty(pic);
}

}  // namespace gen
