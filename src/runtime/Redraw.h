#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/Stamp.h"

namespace rt {

class Node;
class Stage;

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    // The whole pixels a rectangle touches.
    static PixelRect around(const Rect& r);
    // The whole pixels that lie within r.
    static PixelRect inside(const Rect& r);
    bool operator==(const PixelRect&) const = default;
};

// What a frame redraws: the whole stage, some rectangles of it (disjoint), or nothing.
struct Damage {
    bool full = false;
    std::vector<PixelRect> rects;  // the whole stage when full
    bool none() const { return !full && rects.empty(); }
    // Whether drawing within r could change a redrawn pixel.
    bool touches(const PixelRect& r) const;
    // Whether r lies within one redrawn rectangle.
    bool contains(const PixelRect& r) const;
};

// What a frame need not draw: where an opaque bitmap lies over what is drawn before it.
// Each drawing record under one has an entry: hidden whole, or the opaque rectangles over
// part of it (stage pixels), which its drawing keeps out of.
struct Cover {
    uint64_t frame = 0;  // the frame the entries are for
    std::vector<std::vector<PixelRect>> parts;
    std::vector<PixelRect> over_stage;  // over everything: the stage's clear is kept out of them
    size_t hidden = 0;                  // records left out whole
    bool any() const { return hidden > 0 || !parts.empty(); }
    static constexpr int kHidden = -1;
};

// Decides what a frame must redraw. Each frame it walks the visible display list into a
// list of drawing records: one per leaf (its content's stamp, its matrix to the stage, its
// alpha, the clips above it, the pixels it covers), and one per node with effects, which
// is drawn into a layer (a hash of its whole subtree in place of the content's stamp). The
// list is compared with the last frame's: pixels outside every record that appeared,
// vanished, changed or moved in the drawing order are as they were. A record that must be
// drawn whole (a resampled bitmap) is redrawn whole where the redrawn part reaches it.
class Redraw {
public:
    // Compares the stage with the last call, for the frame of that number; `all` (or a new
    // size or stage colour) redraws everything. Marks each node with the pixels its subtree
    // covers, for culling. With `verify`, a frame that would skip the walk walks anyway and
    // stops the program when the walk finds a change (a write the change count missed).
    const Damage& update(const Stage& stage, bool all, uint64_t frame, bool verify = false);
    const Damage& damage() const { return damage_; }
    // How many updates walked the display list.
    uint64_t walks() const { return walks_; }
    // Marks the drawing records of the last update that lie under opaque bitmaps drawn
    // after them (Node::cover_); call once the update's damage is to be drawn.
    const Cover& cover();
    const Cover& last_cover() const { return cover_; }
    void reset();

    // Opaque bitmaps smaller than this many pixels cover nothing; of those above a record
    // the largest this many count (the others only leave more to draw).
    static constexpr long long kMinCoverArea = 64 * 64;
    static constexpr size_t kMaxCovers = 8;

    // Walks in a row that must find nothing changed before frames trust the display's
    // change count (and the watched content) to skip the walk.
    static constexpr int kQuietWalks = 3;

    // Rectangles merge while more than this many remain.
    static constexpr size_t kMaxRects = 16;

private:
    struct Clip {
        uint64_t hash = 0;
        Rect box;
        bool exact = true;  // box is the clip itself (no clip above was turned)
    };
    struct Record {
        const Node* node;
        uint64_t stamp;
        Matrix m;
        double alpha;
        uint64_t clip;
        PixelRect box;
        bool parts;        // may be redrawn in part
        PixelRect opaque;  // the pixels it surely paints opaque
        bool operator==(const Record&) const = default;
    };
    static bool hash_subtree(const Node& n, Hash& h);
    // Nothing the last walk read has changed since, and it found nothing changed the last
    // few times: the walk would find the same records.
    bool unchanged() const;
    void walk(const Node& n, const Matrix& parent, double alpha, Clip clip);
    void diff();
    void add(const PixelRect& r);
    void merge();

    std::vector<Record> records_, previous_;
    std::vector<size_t> watched_;  // records whose stamps follow watched content
    int quiet_walks_ = 0;          // walks in a row that found nothing changed
    uint64_t walks_ = 0;
    uint64_t changes_ = 0, stamps_ = 0;  // the display's changes and the stamps made at the last walk
    Damage damage_;
    Cover cover_;
    PixelRect stage_rect_;
    uint32_t color_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace rt
