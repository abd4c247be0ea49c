#include "runtime/Stage.h"

namespace rt {

namespace {
struct Hit {
    bool hit = false;
    Node* target = nullptr;
};

// Content outside a node's clip rectangle is not drawn, and does not take the pointer.
bool clipped_out(const Node* n, Point global) {
    return n->clip_rect && !n->clip_rect->contains(n->global_to_local(global));
}

// Whether any content of the subtree lies under the point, visible or not.
bool hits_content(Node* n, Point global) {
    if (clipped_out(n, global)) return false;
    if (!n->is_container()) return n->hit_content(n->global_to_local(global));
    for (auto& child : static_cast<Container*>(n)->children())
        if (hits_content(child.get(), global)) return true;
    return false;
}

Hit find_target(Node* n, Point global) {
    if (!n->visible() || clipped_out(n, global)) return {};
    if (!n->is_container()) {
        bool hit = n->hit_content(n->global_to_local(global));
        // An interactive leaf (an input field) is a target of its own.
        if (hit && n->is_interactive() && n->mouse_enabled) return {true, n};
        return {hit, nullptr};
    }
    auto* c = static_cast<Container*>(n);
    if (c->hit_area) {
        if (!hits_content(c->hit_area.get(), global) || !c->mouse_enabled) return {};
        return {true, c};
    }
    const auto& kids = c->children();
    for (size_t i = kids.size(); i-- > 0;) {
        Hit h = find_target(kids[i].get(), global);
        if (h.target) {
            if (c->mouse_children) return h;
            if (c->mouse_enabled) return {true, c};
            continue;  // a disabled subtree lets the pointer through
        }
        if (h.hit && c->mouse_enabled) return {true, c};
    }
    return {};
}
}  // namespace

Node* Stage::hit_target(Point p) {
    Hit h = find_target(this, p);
    return h.target ? h.target : this;
}

}  // namespace rt
