#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Node.h"

namespace rt {

// Elements nested deeper than this (the root counts as one) make a file unreadable.
constexpr int kSvgMaxDepth = 256;

// An SVG file read by our own loader, for the subset the game's art uses: groups (`id` =
// the node's name), paths (every command, arcs included), rect (rounded), circle, ellipse,
// line, polyline, polygon, text, PNG images; transforms; solid and gradient fills (linear
// and radial, with their units, transforms, spread and href inheritance); strokes; fill
// rule; opacity, fill-opacity, stroke-opacity; presentation attributes and `style`.
// The document is kept, so that each instance is a new node tree.
//
// Nodes: the document and every <g> become Containers; a group's transform becomes the
// node's position, rotation and scale (a skewed one is baked into what the group holds).
// Consecutive unnamed shapes of a group draw into one Shape; a shape with an id gets a
// Shape of its own under that name. <text> becomes a TextField placed so that its
// baseline lies at (x, y), aligned by text-anchor.
class SvgDocument {
public:
    ~SvgDocument();
    // Null with a trace line when the file cannot be read or parsed, or nests too deep.
    static std::shared_ptr<SvgDocument> load_file(const std::string& path);
    // base_dir resolves relative image references.
    static std::shared_ptr<SvgDocument> parse(const std::string& text, const std::string& base_dir = "",
                                              const std::string& label = "svg");

    // A new tree of the whole document.
    std::shared_ptr<Container> instantiate() const;
    // A new tree of the element with this id, or null. The element's own transform is kept
    // on the node; the transforms of the groups around it are not.
    NodePtr instantiate(const std::string& id) const;
    // Ids of the root's element children that have one (the symbols of a library file).
    std::vector<std::string> top_level_ids() const;
    bool has_id(const std::string& id) const;

    double width() const { return width_; }
    double height() const { return height_; }

private:
    SvgDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double width_ = 0, height_ = 0;
};

}  // namespace rt
