#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Drawn.h"
#include "runtime/Event.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include "runtime/Redraw.h"
#include "runtime/Stamp.h"
#include "runtime/Value.h"

typedef struct _cairo cairo_t;

namespace rt {

class Container;
class Stage;

// Per-frame render state handed down the tree.
struct RenderState {
    cairo_t* cr = nullptr;
    double alpha = 1;
    // The stage's frame number (from 1) when drawing a frame; 0 for any other drawing.
    uint64_t frame = 0;
    // Set while a frame redraws part of the stage: subtrees that cover none of it are skipped.
    const Damage* damage = nullptr;
    // Set while a frame is drawn: what lies under opaque bitmaps drawn later is left out.
    const Cover* cover = nullptr;
};

// Keeps what is drawn on cr out of each rectangle (device pixels) where it meets box.
void clip_out(cairo_t* cr, const PixelRect& box, const std::vector<PixelRect>& rects);

// An element of the display list. Position is in its parent's pixels; rotation in degrees.
class Node : public Object, public std::enable_shared_from_this<Node> {
    // What each frame's walk and dispatch read of every node comes first, together (see
    // Redraw and Broadcasts).
    bool visible_ = true;
    // Its content's stamp may change with no counted write (see watch_content).
    bool watched_ = false;
    // The stage pixels the subtree covered when the frame was last tracked.
    mutable PixelRect drawn_;
    struct Entry {
        ListenerId id;
        EventType type;
        // Apart, so that the broadcast list can call it where it lies (see Broadcasts).
        std::unique_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;

public:
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // What the drawing reads is held in Drawn fields: assigning another value marks the
    // display changed (see Drawn.h).
    Drawn<double> x{0}, y{0};
    Drawn<double> scale_x{1}, scale_y{1};
    Drawn<double> rotation{0};
    Drawn<double> alpha{1};

    // Effects. A node with any of them is drawn into a layer of its own, which takes the
    // colour transform, then the filters in order, then the mask, and is composited with
    // the node's alpha. The mask is drawn in the coordinates of this node's parent (its own
    // transform included); only its alpha counts, and it is drawn nowhere else.
    Drawn<ColorTransform> color_transform;
    Drawn<std::vector<Filter>> filters;
    Drawn<std::shared_ptr<Node>> mask;
    // Content outside this rectangle (local coordinates) is not drawn.
    Drawn<std::optional<Rect>> clip_rect;
    bool has_effects() const { return !filters->empty() || !color_transform->identity() || mask; }

    std::string name;
    bool mouse_enabled = true;
    bool tab_enabled = true;

    // Raw visibility; overridable so that owners can track it.
    bool visible() const { return visible_; }
    virtual void set_visible(bool v) {
        if (v == visible_) return;
        visible_ = v;
        mark_display_changed();
    }

    Container* parent() const { return parent_; }
    Stage* stage() const;
    std::shared_ptr<Node> ptr() { return shared_from_this(); }

    Matrix local_matrix() const;
    Matrix concatenated_matrix() const;  // to stage pixels
    Point local_to_global(Point p) const { return concatenated_matrix().apply(p); }
    Point global_to_local(Point p) const { return concatenated_matrix().inverted().apply(p); }

    // Bounds of the whole subtree, hidden children included, in `space`'s coordinates
    // (null: this node's own coordinates).
    Rect bounds(const Node* space) const;
    // Bounds in the parent's coordinates: the node's own transform included.
    Rect bounds_in_parent() const { return content_bounds(local_matrix()); }
    double width() const { return bounds_in_parent().width; }
    double height() const { return bounds_in_parent().height; }

    // Bounds of this node's content mapped through m.
    virtual Rect content_bounds(const Matrix& m) const;
    // Whether a point in local coordinates lies on drawn content (shape fill or bitmap).
    virtual bool hit_content(Point local) const;
    virtual void render(const RenderState& rs) const;
    // A node that draws content of its own (render_content) answers a stamp that changes
    // whenever that content would draw differently (see Stamp.h); a frame in which no
    // stamp, transform, alpha, clip, effect or child order changed is not redrawn.
    virtual uint64_t content_stamp() const { return 0; }
    // The stamp of drawing the content in a frame under m (to stage pixels) at that alpha,
    // seen within `view` (the clips above it, in stage pixels): the content's stamp, unless
    // the drawing also depends on a state of its own (drawn from a copy of its pixels).
    virtual uint64_t draw_stamp(const Matrix& m, double alpha, const Rect& view, uint64_t frame) const;
    // Whether a frame may redraw part of the node's drawing under m (called after
    // draw_stamp): drawing a part gives the pixels that drawing it whole gives there.
    // Otherwise a frame redraws all of it or none.
    virtual bool draws_in_parts(const Matrix&) const { return true; }
    // Bounds of the pixels render_content may touch, mapped through m.
    virtual Rect ink_bounds(const Matrix& m) const { return content_bounds(m); }
    // Stage pixels that render_content surely paints opaque under m at full alpha (an
    // opaque bitmap that is not turned); empty for most content.
    virtual PixelRect opaque_pixels(const Matrix&) const { return {}; }
    // Draws the node under `m` in place of its own transform; with `own_effects` false its
    // own alpha, clip and effects are left out too (its children keep theirs).
    void render_as(const RenderState& rs, const Matrix& m, bool own_effects) const;

    virtual bool is_container() const { return false; }
    // A mark that the layers above give the nodes of a class of theirs (and its subclasses),
    // to tell them from others without a cast in work done every frame; 0 for none.
    uint8_t kind = 0;
    // Interactive elements (containers, input fields) can be pointer targets; plain shapes
    // cannot.
    virtual bool is_interactive() const { return false; }

    // Events. The per-frame and activation events reach every registered listener,
    // on or off the display, in registration order.
    ListenerId add_listener(EventType type, Listener fn);
    void remove_listener(ListenerId id);
    bool has_listener(EventType type) const;
    bool has_listener_id(ListenerId id) const;
    // Runs this node's own listeners of the event's type.
    void notify(Event& e);

protected:
    friend class Container;
    virtual void render_content(const RenderState& rs) const;
    // For content whose stamp follows fields that are not Drawn (or the clock): frames
    // that find nothing else changed still ask for its stamp, which must then be its
    // drawing's stamp (draw_stamp not overridden).
    void watch_content() { watched_ = true; }
    Container* parent_ = nullptr;

private:
    friend class Redraw;
    // For a node drawn into a layer, the clips above it when the frame was last tracked
    // (stage pixels).
    mutable Rect frame_clip_;
    // Its entry in the frame's Cover (valid for cover_frame_): hidden, or an index of parts.
    mutable uint64_t cover_frame_ = 0;
    mutable int cover_ = 0;
    struct Effects {
        ColorTransform color_transform;
        std::vector<Filter> filters;
        const Node* mask = nullptr;
        bool operator==(const Effects&) const = default;
    };
    // Made for the nodes that have had effects.
    mutable std::unique_ptr<StampOf<Effects>> effects_stamp_;
    uint64_t effects_stamp() const;
};

using NodePtr = std::shared_ptr<Node>;

class Container : public Node {
public:
    // Children that outlive their container are left without a parent.
    ~Container() override;

    bool mouse_children = true;
    // Shown as a button where the platform has a hand pointer.
    bool button_mode = false;
    // Two quick clicks on this element (it is the pointer target of both) report the
    // second as a double click instead of a click.
    bool double_click_enabled = false;
    // When set, the container takes the pointer where this node's content lies (whether
    // or not it is visible) and nowhere else; its children are then not pointer targets.
    NodePtr hit_area;

    void add_child(const NodePtr& child);
    void add_child_at(const NodePtr& child, size_t index);
    void remove_child(const NodePtr& child);
    void remove_child_at(size_t index);
    bool contains(const Node* n) const;  // this node or a descendant
    size_t num_children() const { return children_.size(); }
    NodePtr child_at(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    NodePtr child_by_name(const std::string& n) const;
    int child_index(const Node* n) const;
    void set_child_index(const NodePtr& child, size_t index);
    const std::vector<NodePtr>& children() const { return children_; }

    Rect content_bounds(const Matrix& m) const override;
    bool is_container() const override { return true; }
    bool is_interactive() const override { return true; }

protected:
    void render_content(const RenderState& rs) const override;

private:
    std::vector<NodePtr> children_;
};

}  // namespace rt
