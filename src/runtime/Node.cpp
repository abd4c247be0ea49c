/*
 * Places nodes in a tree, draws that tree through cairo and runs each node's listeners. Drawing
 * enters at render, which decides whether a node can be skipped; render_as then sets up transform,
 * clip, alpha and effects, and render_content draws, which for a container means calling render on
 * its children. Geometry follows the same path, with matrices composed from the root down. Parent
 * links are raw pointers while children are shared, so the container code keeps the two in step
 * and marks the display changed after each edit. Broadcast listeners are also registered with
 * Broadcasts by address, which ties their removal to it.
 */
#include "runtime/Node.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/Broadcasts.h"
#include "runtime/Stage.h"

namespace rt {

Node::Node() = default;

// Broadcasts holds the address of each broadcast listener, so the entry is taken out there before
// ownership of the function is handed over. Other listeners are simply destroyed with the list.
Node::~Node() {
    for (auto& e : listeners_)
        if (Broadcasts::is_broadcast(e.type)) {
            Broadcasts::get().remove(e.id);
            Broadcasts::get().retire(std::move(e.fn));
        }
}

Stage* Node::stage() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor may be a plain node when the tree is not on display; the cast then
    // gives null.
    return dynamic_cast<Stage*>(const_cast<Node*>(n));
}

Matrix Node::local_matrix() const {
    // Unturned (most nodes): the product below without its sine and cosine.
    if (rotation == 0 && std::isfinite(scale_x) && std::isfinite(scale_y)) return {scale_x, 0, 0, scale_y, x, y};
    return Matrix::translate(x, y) * Matrix::rotate_degrees(rotation) * Matrix::scale(scale_x, scale_y);
}

Matrix Node::concatenated_matrix() const {
    Matrix m = local_matrix();
    // Each ancestor multiplies from the left, so the innermost transform applies first. A node at
    // x 5 in a parent at x 10 with scale 2 has its origin at 10 + 2 * 5 = 20.
    for (const Node* p = parent_; p; p = p->parent_) m = p->local_matrix() * m;
    return m;
}

Rect Node::bounds(const Node* space) const {
    if (!space || space == this) return content_bounds(Matrix{});
    // Goes up to the root and back down into space, so the result is meaningful only when both
    // nodes share a root.
    return content_bounds(space->concatenated_matrix().inverted() * concatenated_matrix());
}

uint64_t Node::effects_stamp() const {
    if (!effects_stamp_) effects_stamp_ = std::make_unique<StampOf<Effects>>();
    // The mask counts by identity only: a change inside the mask node does not alter this stamp.
    return (*effects_stamp_)(Effects{color_transform, filters, mask.get()});
}

Rect Node::content_bounds(const Matrix&) const { return {}; }
uint64_t Node::draw_stamp(const Matrix&, double, const Rect&, uint64_t) const { return content_stamp(); }
bool Node::hit_content(Point) const { return false; }

// Under the even-odd rule the area inside both rectangles counts twice and drops out of the clip:
// box 0,0,10,10 with 2,2,4,4 leaves a frame around the hole. The clips accumulate, and the caller
// needs cairo_save and cairo_restore around the call to undo them.
void clip_out(cairo_t* cr, const PixelRect& box, const std::vector<PixelRect>& rects) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const PixelRect& r : rects) {
        // A part outside the box would be counted once and so be let into the clip; hence the
        // intersection.
        PixelRect o = r.intersected(box);
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_rectangle(cr, o.x, o.y, o.w, o.h);
        cairo_clip(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_matrix(cr, &m);
}

void Node::render(const RenderState& rs) const {
    if (!visible_ || alpha <= 0) return;
    if (rs.damage && !rs.damage->touches(drawn_)) return;
    if (rs.cover && drawn_.empty()) return;  // nothing of it within the clips of the frame
    // A cover entry left from an earlier frame fails this test and the node is drawn normally.
    if (rs.cover && cover_frame_ == rs.cover->frame) {
        if (cover_ == Cover::kHidden) return;
        if (cover_ >= 0 && static_cast<size_t>(cover_) < rs.cover->parts.size()) {
            cairo_save(rs.cr);
            clip_out(rs.cr, drawn_, rs.cover->parts[static_cast<size_t>(cover_)]);
            render_as(rs, local_matrix(), true);
            cairo_restore(rs.cr);
            return;
        }
    }
    render_as(rs, local_matrix(), true);
}

namespace {
Matrix to_matrix(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }
cairo_matrix_t to_cairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// The clip of cr in device pixels.
Rect device_clip(cairo_t* cr) {
    // cairo reports clip extents in user space, so the identity matrix is what makes them device
    // pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return {x1, y1, x2 - x1, y2 - y1};
}

Rect intersect(const Rect& a, const Rect& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    // Rectangles that do not meet give zero width or height, never a negative one.
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

Rect pad(const Rect& r, const Padding& p) {
    return {r.x - p.left, r.y - p.top, r.width + p.left + p.right, r.height + p.top + p.bottom};
}
}  // namespace

void Node::render_as(const RenderState& rs, const Matrix& m, bool own_effects) const {
    cairo_t* cr = rs.cr;
    cairo_save(cr);
    cairo_matrix_t parent_cm;
    // Taken before the node's own transform is applied, because the mask is drawn in the parent's
    // coordinates.
    cairo_get_matrix(cr, &parent_cm);
    cairo_matrix_t cm = to_cairo(m);
    cairo_transform(cr, &cm);
    double a = own_effects ? rs.alpha * std::min(1.0, alpha.value()) : rs.alpha;
    if (own_effects && clip_rect) {
        cairo_rectangle(cr, clip_rect->x, clip_rect->y, clip_rect->width, clip_rect->height);
        cairo_clip(cr);
    }
    if (!own_effects || !has_effects()) {
        // Without a layer the alpha is passed down and each piece of content applies it itself, so
        // overlapping children show through one another.
        render_content(RenderState{cr, a, rs.frame, rs.damage, rs.cover});
        cairo_restore(cr);
        return;
    }
    // A layer in device pixels over the content's bounds, grown by the filters' reach, and
    // kept to the clip (grown likewise, so that blur near its edge sees what lies beyond).
    cairo_matrix_t dev;
    cairo_get_matrix(cr, &dev);
    Padding p = filter_padding(filters);
    // While part of a frame is redrawn the layer still covers what it covers in a whole
    // redraw, so that its content draws the same.
    Rect clip = rs.damage ? frame_clip_ : device_clip(cr);
    Rect area = intersect(pad(content_bounds(to_matrix(dev)), p), pad(clip, p));
    // Rounded outwards to whole pixels: an area from 2.3 to 7.1 starts at 2 and is 8 - 2 = 6 wide.
    int ox = static_cast<int>(std::floor(area.x)), oy = static_cast<int>(std::floor(area.y));
    int w = static_cast<int>(std::ceil(area.right())) - ox, h = static_cast<int>(std::ceil(area.bottom())) - oy;
    // Also caps the layer at 64 Mi pixels, 256 MiB at four bytes each; a larger one is not drawn
    // at all.
    if (area.empty() || w <= 0 || h <= 0 || static_cast<long long>(w) * h > 64LL * 1024 * 1024) {
        cairo_restore(cr);
        return;
    }
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t shift = to_cairo(Matrix::translate(-ox, -oy) * to_matrix(dev));
    cairo_set_matrix(lc, &shift);
    // Alpha is 1 here because the finished layer is composited with it once, below. Damage and
    // cover stay null, so nothing inside the layer is skipped.
    render_content(RenderState{lc, 1.0});
    cairo_destroy(lc);
    apply_color_transform(layer, color_transform);
    for (auto& f : filters) apply_filter(layer, f);
    if (mask) {
        cairo_surface_t* ms = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* mc = cairo_create(ms);
        cairo_matrix_t mshift = to_cairo(Matrix::translate(-ox, -oy) * to_matrix(parent_cm));
        cairo_set_matrix(mc, &mshift);
        // Calling render_as directly passes over the visibility test in render, so a hidden mask
        // still masks.
        mask->render_as(RenderState{mc, 1.0}, mask->local_matrix(), true);
        cairo_destroy(mc);
        cairo_t* lc2 = cairo_create(layer);
        // DEST_IN multiplies the layer by the mask's alpha and ignores its colours.
        cairo_set_operator(lc2, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(lc2, ms, 0, 0);
        cairo_paint(lc2);
        cairo_destroy(lc2);
        cairo_surface_destroy(ms);
    }
    // The layer already holds device pixels, so it must not be transformed again.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, ox, oy);
    cairo_paint_with_alpha(cr, a);
    cairo_surface_destroy(layer);
    cairo_restore(cr);
}

void Node::render_content(const RenderState&) const {}

ListenerId Node::add_listener(EventType type, Listener fn) {
    ListenerId id = Broadcasts::get().next_id();
    // The function has its own allocation, so the address given to Broadcasts stays valid when the
    // vector grows or shifts.
    listeners_.push_back({id, type, std::make_unique<Listener>(std::move(fn))});
    if (Broadcasts::is_broadcast(type)) Broadcasts::get().add(this, id, type, listeners_.back().fn.get());
    return id;
}

void Node::remove_listener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) return;
    std::unique_ptr<Listener> fn = std::move(it->fn);
    EventType type = it->type;
    listeners_.erase(it);
    if (Broadcasts::is_broadcast(type)) {
        Broadcasts::get().remove(id);
        Broadcasts::get().retire(std::move(fn));
    }
}

bool Node::has_listener(EventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; });
}

bool Node::has_listener_id(ListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == id; });
}

void Node::notify(Event& e) {
    // Listeners may add or remove listeners while they run: call a snapshot of the ids
    // and skip those removed meanwhile.
    std::vector<ListenerId> ids;
    for (auto& l : listeners_)
        if (l.type == e.type) ids.push_back(l.id);
    // Holds the node until the loop ends, in case a listener drops the last reference to it.
    auto keep = weak_from_this().lock();
    for (ListenerId id : ids) {
        // Looked up afresh by id each time, since an earlier listener may have moved or erased
        // entries. Listeners added during the run are not in the snapshot and wait for the next
        // event.
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.id == id; });
        if (it == listeners_.end()) continue;
        Listener fn = *it->fn;  // the listener may remove itself while it runs
        e.current_target = this;
        fn(e);
    }
}

// ---- Container

Container::~Container() {
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

void Container::add_child(const NodePtr& child) { add_child_at(child, children_.size()); }

void Container::add_child_at(const NodePtr& child, size_t index) {
    if (!child || child.get() == this) return;
    NodePtr keep = child;
    if (child->parent_) child->parent_->remove_child(child);
    // Clamped after the removal, so within the same parent the index counts the list without the
    // child: A moved to 2 in A, B, C gives B, C, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->parent_ = this;
    mark_display_changed();
}

void Container::remove_child(const NodePtr& child) {
    int i = child_index(child.get());
    if (i >= 0) remove_child_at(static_cast<size_t>(i));
}

void Container::remove_child_at(size_t index) {
    if (index >= children_.size()) return;
    // Keeps the child alive past the erase, so that if this was the last reference it is destroyed
    // only after the list is consistent again.
    NodePtr keep = children_[index];
    keep->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    mark_display_changed();
}

bool Container::contains(const Node* n) const {
    for (; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// Searches direct children only and returns the first match when names repeat.
NodePtr Container::child_by_name(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int Container::child_index(const Node* n) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == n) return static_cast<int>(i);
    return -1;
}

void Container::set_child_index(const NodePtr& child, size_t index) {
    int i = child_index(child.get());
    if (i < 0) return;
    // The argument may refer to the very list element erased next, so the insertion uses this
    // copy.
    NodePtr keep = child;
    children_.erase(children_.begin() + i);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
    mark_display_changed();
}

Rect Container::content_bounds(const Matrix& m) const {
    Rect r;
    // Transforms are composed before measuring, so each leaf is measured under its full matrix
    // instead of by boxing an already boxed, turned rectangle.
    for (auto& c : children_) r = r.united(c->content_bounds(m * c->local_matrix()));
    return r;
}

// Children draw in list order, so later ones lie on top.
void Container::render_content(const RenderState& rs) const {
    // Copy: a child's render never changes the tree, but stay safe against it.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->render(rs);
}

}  // namespace rt
