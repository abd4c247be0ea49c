#include "runtime/Redraw.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "runtime/PixelCopy.h"
#include "runtime/Stage.h"
#include "runtime/Trace.h"

namespace rt {

namespace {
std::atomic<uint64_t> next_stamp{0};
}

uint64_t new_stamp() { return next_stamp.fetch_add(1, std::memory_order_relaxed) + 1; }
uint64_t stamps_made() { return next_stamp.load(std::memory_order_relaxed); }

// ---- PixelRect

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty side must be skipped: a default rectangle sits at 0,0 and would stretch the union
    // to the stage's corner.
    if (o.empty()) return *this;
    if (empty()) return o;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

// Left and top round down, right and bottom round up: x 1.2 with width 2.5 ends at 3.7 and becomes
// x 1, w 3. Empty or non-finite input gives an empty rectangle.
PixelRect PixelRect::around(const Rect& r) {
    if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return {};
    // Far outside any stage: keep the numbers in range of int.
    constexpr double kFar = 1 << 28;
    // Both edges stay within 2^28 of zero, so their difference is at most 2^29 and still fits an
    // int.
    double l = std::clamp(std::floor(r.x), -kFar, kFar), t = std::clamp(std::floor(r.y), -kFar, kFar);
    double rr = std::clamp(std::ceil(r.right()), -kFar, kFar), b = std::clamp(std::ceil(r.bottom()), -kFar, kFar);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
}

PixelRect PixelRect::inside(const Rect& r) {
    if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return {};
    constexpr double kFar = 1 << 28;
    double l = std::clamp(std::ceil(r.x), -kFar, kFar), t = std::clamp(std::ceil(r.y), -kFar, kFar);
    double rr = std::clamp(std::floor(r.right()), -kFar, kFar), b = std::clamp(std::floor(r.bottom()), -kFar, kFar);
    if (rr <= l || b <= t) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
}

bool Damage::contains(const PixelRect& r) const {
    if (full) return true;
    // The whole of r must lie in a single rectangle; one that spans two neighbouring rectangles
    // does not count as contained.
    return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& d) { return d.intersected(r) == r; });
}

bool Damage::touches(const PixelRect& r) const {
    if (full) return true;
    return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& d) { return d.intersects(r); });
}

// ---- Redraw

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

Rect grow(const Rect& r, double left, double top, double right, double bottom) {
    if (r.empty()) return {};
    return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
}

// Asks for the memory of a node that the walk reads (the node's own fields and those of a
// leaf class just after them).
void prefetch(const Node& n) {
    const char* p = reinterpret_cast<const char*>(&n);
    for (size_t at = 0; at < sizeof(Node) + 64; at += 64) __builtin_prefetch(p + at);
}

void add_matrix(Hash& h, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h.add_real(v);
}

}  // namespace

// Everything in a subtree that its drawing depends on, relative to its root. True when a
// node in it has watched content.
bool Redraw::hash_subtree(const Node& n, Hash& h) {
    h.add(n.visible());
    if (!n.visible()) return false;
    bool watched = n.watched_;
    for (double v :
         {n.x.value(), n.y.value(), n.scale_x.value(), n.scale_y.value(), n.rotation.value(), n.alpha.value()})
        h.add_real(v);
    h.add(n.clip_rect.has_value());
    if (n.clip_rect)
        for (double v : {n.clip_rect->x, n.clip_rect->y, n.clip_rect->width, n.clip_rect->height}) h.add_real(v);
    h.add(n.content_stamp());
    if (n.has_effects()) {
        h.add(n.effects_stamp());
        if (n.mask) watched |= hash_subtree(*n.mask, h);
    }
    if (n.is_container()) {
        const auto& kids = static_cast<const Container&>(n).children();
        h.add(static_cast<uint64_t>(kids.size()));
        for (auto& c : kids) watched |= hash_subtree(*c, h);
    }
    return watched;
}

namespace {

// Which elements of seq (distinct values) lie on one longest increasing run.
std::vector<bool> longest_increasing(const std::vector<size_t>& seq) {
    std::vector<size_t> tails, tail_at;  // tail values' positions by run length
    std::vector<long> back(seq.size(), -1);
    for (size_t i = 0; i < seq.size(); ++i) {
        size_t k = static_cast<size_t>(std::lower_bound(tails.begin(), tails.end(), seq[i]) - tails.begin());
        if (k == tails.size()) {
            tails.push_back(seq[i]);
            tail_at.push_back(i);
        } else {
            tails[k] = seq[i];
            tail_at[k] = i;
        }
        back[i] = k > 0 ? static_cast<long>(tail_at[k - 1]) : -1;
    }
    std::vector<bool> on(seq.size(), false);
    for (long i = tail_at.empty() ? -1 : static_cast<long>(tail_at.back()); i >= 0; i = back[static_cast<size_t>(i)])
        on[static_cast<size_t>(i)] = true;
    return on;
}

}  // namespace

void Redraw::reset() {
    records_.clear();
    previous_.clear();
    watched_.clear();
    quiet_walks_ = 0;
    damage_ = {};
    cover_ = {};
    stage_rect_ = {};
    color_ = 0;
}

void Redraw::walk(const Node& n, const Matrix& parent, double alpha, Clip clip) {
    if (!n.visible() || n.alpha <= 0) {
        n.drawn_ = {};
        return;
    }
    Matrix m = parent * n.local_matrix();
    double a = alpha * std::min(1.0, n.alpha.value());
    if (n.clip_rect) {
        Hash h{clip.hash};
        add_matrix(h, m);
        for (double v : {n.clip_rect->x, n.clip_rect->y, n.clip_rect->width, n.clip_rect->height}) h.add_real(v);
        clip.hash = h.h;
        clip.box = intersect(clip.box, m.apply(*n.clip_rect));
        clip.exact = clip.exact && m.b == 0 && m.c == 0;
    }
    auto covered = [&](const Rect& r) { return PixelRect::around(intersect(r, clip.box)); };
    if (n.has_effects()) {
        // Drawn into a layer: one record for the whole subtree.
        Hash h;
        if (hash_subtree(n, h)) watched_.push_back(records_.size());
        Padding p = filter_padding(n.filters);
        n.drawn_ = covered(grow(n.content_bounds(m), p.left, p.top, p.right, p.bottom));
        n.frame_clip_ = clip.box;
        records_.push_back({&n, h.h, m, a, clip.hash, n.drawn_, true, {}});
        return;
    }
    if (n.is_container()) {
        PixelRect u;
        const auto& kids = static_cast<const Container&>(n).children();
        for (size_t i = 0; i < kids.size(); ++i) {
            // Nodes lie apart in memory, out of the cache by the next frame: the next one is
            // fetched while this one is walked (and the list a few ahead of it).
            if (i + 4 < kids.size()) __builtin_prefetch(&kids[i + 4]);
            if (i + 1 < kids.size()) prefetch(*kids[i + 1]);
            walk(*kids[i], m, a, clip);
            u = u.united(kids[i]->drawn_);
        }
        n.drawn_ = u;
        return;
    }
    // A pixel of margin: antialiased edges and sampling stay inside it.
    n.drawn_ = covered(grow(n.ink_bounds(m), 1, 1, 1, 1));
    uint64_t stamp = n.draw_stamp(m, a, clip.box, frame_);
    PixelRect opaque = a >= 1 && clip.exact ? n.opaque_pixels(m) : PixelRect{};
    if (!opaque.empty()) opaque = opaque.intersected(PixelRect::inside(clip.box));
    if (opaque.area() < kMinCoverArea) opaque = {};
    if (n.watched_) watched_.push_back(records_.size());
    records_.push_back({&n, stamp, m, a, clip.hash, n.drawn_, n.draws_in_parts(m), opaque});
}

const Cover& Redraw::cover() {
    cover_.frame = frame_;
    cover_.parts.clear();
    cover_.hidden = 0;
    // From the top of the drawing order down: the opaque rectangles met so far lie over
    // the record at hand.
    std::vector<PixelRect> above;
    for (size_t i = records_.size(); i-- > 0;) {
        const Record& r = records_[i];
        r.node->cover_frame_ = 0;
        std::vector<PixelRect> over;
        bool hidden = false;
        for (const PixelRect& o : above) {
            if (!o.intersects(r.box)) continue;
            if (o.intersected(r.box) == r.box) {
                hidden = true;
                break;
            }
            over.push_back(o);
        }
        if (hidden) {
            r.node->cover_frame_ = frame_;
            r.node->cover_ = Cover::kHidden;
            ++cover_.hidden;
            continue;
        }
        // What is drawn whole or not at all, or into a layer, keeps all of its area.
        if (!over.empty() && r.parts && !r.node->has_effects()) {
            r.node->cover_frame_ = frame_;
            r.node->cover_ = static_cast<int>(cover_.parts.size());
            cover_.parts.push_back(std::move(over));
        }
        if (r.opaque.empty()) continue;
        if (above.size() < kMaxCovers) {
            above.push_back(r.opaque);
            continue;
        }
        // Full: the largest ones stay.
        auto least = std::min_element(above.begin(), above.end(),
                                      [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
        if (least->area() < r.opaque.area()) *least = r.opaque;
    }
    cover_.over_stage = std::move(above);
    return cover_;
}

const Damage& Redraw::update(const Stage& stage, bool all, uint64_t frame, bool verify) {
    frame_ = frame;
    PixelRect rect{0, 0, std::max(1, stage.stage_width()), std::max(1, stage.stage_height())};
    all = all || rect != stage_rect_ || stage.color != color_;
    stage_rect_ = rect;
    color_ = stage.color;
    damage_ = {};
    bool skip = !all && unchanged();
    if (skip && !verify) return damage_;
    std::swap(records_, previous_);
    records_.clear();
    watched_.clear();
    ++walks_;
    walk(stage, Matrix{}, 1.0, Clip{0, Rect{0, 0, static_cast<double>(rect.w), static_cast<double>(rect.h)}});
    if (all) {
        damage_.full = true;
        damage_.rects = {rect};
    } else if (records_ != previous_) {
        diff();
    }
    if (skip && !damage_.none()) {
        trace("[redraw] the frame " + std::to_string(frame) +
              " found a change where nothing counted had changed since the last walk");
        std::abort();
    }
    quiet_walks_ = damage_.none() ? quiet_walks_ + 1 : 0;
    changes_ = display_changes();
    stamps_ = stamps_made();
    return damage_;
}

bool Redraw::unchanged() const {
    // A copy of pixels settles within its frames of a change, which shows as damage.
    static_assert(kQuietWalks > PixelCopy::kSettleFrames);
    if (quiet_walks_ < kQuietWalks || display_changes() != changes_ || stamps_made() != stamps_) return false;
    for (size_t i : watched_) {
        const Record& r = records_[i];
        uint64_t stamp = 0;
        if (r.node->has_effects()) {
            Hash h;
            hash_subtree(*r.node, h);
            stamp = h.h;
        } else {
            stamp = r.node->content_stamp();
        }
        if (stamp != r.stamp) return false;
    }
    return true;
}

void Redraw::diff() {
    std::unordered_map<const Node*, size_t> old_at;
    old_at.reserve(previous_.size());
    for (size_t i = 0; i < previous_.size(); ++i) old_at.emplace(previous_[i].node, i);
    std::vector<bool> matched(previous_.size(), false);
    std::vector<size_t> kept;  // old positions of unchanged records, in the new order
    for (const Record& r : records_) {
        auto it = old_at.find(r.node);
        if (it == old_at.end()) {
            add(r.box);
            continue;
        }
        matched[it->second] = true;
        const Record& o = previous_[it->second];
        if (o == r) {
            // Old positions are collected, not boxes: going from A B C to C A B gives {2, 0, 1},
            // where A and B keep their order and only C is redrawn.
            kept.push_back(it->second);
        } else {
            // The old place must show what lay behind the node and the new place must show the
            // node, so both are damaged.
            add(o.box);
            add(r.box);
        }
    }
    // Old records without a partner vanished from the drawing; their pixels have to be repainted
    // with what remains.
    for (size_t i = 0; i < previous_.size(); ++i)
        if (!matched[i]) add(previous_[i].box);
    // Unchanged records that moved in the drawing order: all but one longest run that kept
    // its order are redrawn where they lie.
    std::vector<bool> in_order = longest_increasing(kept);
    for (size_t k = 0; k < kept.size(); ++k)
        if (!in_order[k]) add(previous_[kept[k]].box);
    merge();
    // Records drawn whole or not at all: where the damage reaches one, it takes all of it
    // (which may reach others).
    for (bool grown = true; grown && !damage_.full;) {
        grown = false;
        for (const Record& r : records_) {
            // The comparison uses the part on the stage because add() cuts damage to it; a box
            // reaching outside could otherwise never be contained and the loop would not end.
            PixelRect box = r.box.intersected(stage_rect_);
            if (r.parts || !damage_.touches(box) || damage_.contains(box)) continue;
            add(box);
            grown = true;
        }
        merge();
    }
}

void Redraw::add(const PixelRect& r) {
    PixelRect c = r.intersected(stage_rect_);
    if (c.empty()) return;
    // Overlapping rectangles become one, so the list stays disjoint.
    for (size_t i = 0; i < damage_.rects.size();) {
        if (damage_.rects[i].intersects(c)) {
            c = c.united(damage_.rects[i]);
            damage_.rects.erase(damage_.rects.begin() + static_cast<long>(i));
            // The grown rectangle may now meet one already passed, so the scan restarts. With 10
            // by 10 squares at x 0 and x 20, adding x 5 to 25 first joins the left one into 0 to
            // 25, which then takes in the right one, giving 0 to 30.
            i = 0;
        } else {
            ++i;
        }
    }
    damage_.rects.push_back(c);
}

void Redraw::merge() {
    auto& rs = damage_.rects;
    // Join the pair whose union adds the fewest pixels until few enough remain.
    while (rs.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                // For two 10 by 10 squares at x 0 and x 12 the union is 22 by 10, so the cost is
                // 220 - 200 = 20 needlessly redrawn pixels.
                long long cost = rs[i].united(rs[j]).area() - rs[i].area() - rs[j].area();
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        PixelRect u = rs[bi].united(rs[bj]);
        // bj is larger than bi, so erasing it first leaves bi pointing at the right element.
        rs.erase(rs.begin() + static_cast<long>(bj));
        rs.erase(rs.begin() + static_cast<long>(bi));
        // The union may overlap further rectangles, and add() absorbs those too. Two leave and at
        // most one returns, so the loop ends.
        add(u);
    }
    // The plain sum is the covered area because the rectangles are disjoint. On a 100 by 100
    // stage, 5000 pixels still count as partial and 5001 become a full redraw.
    long long area = 0;
    for (auto& r : rs) area += r.area();
    // Most of the stage: one full redraw costs less than many pieces.
    if (area * 2 > stage_rect_.area()) {
        damage_.full = true;
        rs = {stage_rect_};
    }
}

}  // namespace rt
