/*
 * Turns SVG text into a kept XML document and builds display nodes from it on request. parse()
 * loads the XML, refuses deep nesting, and records the id index and reference sizes that later
 * steps read. Both instantiate() forms resolve styles, then descend through build_group() and
 * build_children(), which call each other and hand leaf elements to draw(), text_node() or
 * add_image(). A `bake` matrix travels down with them: it is identity while nodes can hold their
 * own transforms, and otherwise carries the part that must go into the coordinates. Building reads
 * the document without changing it, so one document can give many trees.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Svg.h"
#include "runtime/SvgParse.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"

namespace rt {

using namespace svg;

// ---- the document

struct SvgDocument::Impl {
    // Owns the XML tree. The handles in `ids` point into it, so they are valid only as long as
    // this document lives and is not reloaded.
    pugi::xml_document doc;
    // base_dir is put before relative image names; label only identifies the document in trace
    // lines.
    std::string base_dir, label;
    // Filled once by parse(). Gradient lookup, href chains and building by id all go through it,
    // which is how elements inside <defs> are reached although the tree walk skips them.
    std::unordered_map<std::string, pugi::xml_node> ids;

    // Looks for an attribute on a gradient, then along its href chain; the nearest element that
    // has it wins, even with an empty value. Only local "#id" references are followed. The depth
    // limit ends a chain that refers back to itself, after at most nine elements, and an empty
    // result makes the caller use its default.
    std::string attr_chain(pugi::xml_node g, const char* name, int depth = 0) const {
        if (!g || depth > 8) return {};
        if (auto a = g.attribute(name)) return a.value();
        std::string href = g.attribute("href").value();
        if (href.empty()) href = g.attribute("xlink:href").value();
        if (href.size() > 1 && href[0] == '#') {
            auto it = ids.find(href.substr(1));
            if (it != ids.end()) return attr_chain(it->second, name, depth + 1);
        }
        return {};
    }

    // Follows the same href chain for the stops, but takes them as a whole: the nearest gradient
    // with at least one <stop> supplies the full list, and lists of different gradients are never
    // merged. A null node means that none was found, and iterating its children yields nothing.
    pugi::xml_node stops_of(pugi::xml_node g, int depth = 0) const {
        if (!g || depth > 8) return {};
        if (g.child("stop")) return g;
        std::string href = g.attribute("href").value();
        if (href.empty()) href = g.attribute("xlink:href").value();
        if (href.size() > 1 && href[0] == '#') {
            auto it = ids.find(href.substr(1));
            if (it != ids.end()) return stops_of(it->second, depth + 1);
        }
        return {};
    }

    // The gradient of url(#id) for a path with box `box` (in its own units), mapped by `bake`.
    std::optional<Graphics::GradientFill> gradient(const std::string& id, const Rect& box, const Matrix& bake,
                                                   double opacity) const {
        auto it = ids.find(id);
        if (it == ids.end()) {
            trace("SVG: " + label + ": no gradient #" + id);
            return std::nullopt;
        }
        pugi::xml_node g = it->second;
        std::string kind = g.name();
        if (kind != "linearGradient" && kind != "radialGradient") return std::nullopt;
        Graphics::GradientFill f;
        // With userSpaceOnUse, coordinates are in the document's units and defaults scale with the
        // reference size. Otherwise they are fractions of the path's box, so the reference is 1.
        bool user = attr_chain(g, "gradientUnits") == "userSpaceOnUse";
        double ref_w = user ? width_ref : 1, ref_h = user ? height_ref : 1;
        auto len = [&](const char* name, double def, double ref) {
            std::string v = attr_chain(g, name);
            return length(v.empty() ? nullptr : v.c_str(), def, ref);
        };
        // Maps the unit square onto the box. For a box of 40 by 20 at (10, 5), the gradient point
        // (0.5, 0.5) lands on (30, 15).
        Matrix units = user ? Matrix{} : Matrix{box.width, 0, 0, box.height, box.x, box.y};
        Matrix gt = parse_transform(attr_chain(g, "gradientTransform"));
        Matrix canon;
        if (kind == "linearGradient") {
            f.type = Graphics::GradientFill::Type::Linear;
            // The defaults run from the left edge to the right at y = 0, which gives a horizontal
            // gradient when no end point is written.
            canon = Graphics::gradient_line(len("x1", 0, ref_w), len("y1", 0, ref_h), len("x2", ref_w, ref_w),
                                            len("y2", 0, ref_h));
        } else {
            f.type = Graphics::GradientFill::Type::Radial;
            double cx = len("cx", 0.5 * ref_w, ref_w), cy = len("cy", 0.5 * ref_h, ref_h);
            // The reference for r is the diagonal divided by the square root of 2. In box units
            // that is 1, so r defaults to 0.5; for a 200 by 100 reference it is about 158.1 and r
            // defaults to about 79.1.
            double r =
                len("r", 0.5 * std::hypot(ref_w, ref_h) / std::sqrt(2.0), std::hypot(ref_w, ref_h) / std::sqrt(2.0));
            double fx = len("fx", cx, ref_w), fy = len("fy", cy, ref_h);
            double dist = std::hypot(fx - cx, fy - cy), ang = std::atan2(fy - cy, fx - cx);
            // Keeps the division by r below, and the scale in the matrix, away from zero.
            r = std::max(r, 1e-9);
            // The focal point is described by a single distance along the x axis, so the circle is
            // rotated until that axis points from the centre to (fx, fy). With cx = 0.5, fx =
            // 0.75, r = 0.5 and equal y values, the angle is 0 and focal is 0.5. The cap of 0.99
            // keeps the focal point inside the circle.
            canon = Matrix::translate(cx, cy) * Matrix::rotate_degrees(ang * 180 / M_PI) * Matrix::scale(r, r);
            f.focal = std::min(dist / r, 0.99);
        }
        // Applied from right to left: canonical gradient space, the gradient's own transform, box
        // or user units, then the same bake that the path's points get. Changing the order would
        // detach the gradient from the shape.
        f.matrix = bake * units * gt * canon;
        std::string spread = attr_chain(g, "spreadMethod");
        f.spread = spread == "reflect"  ? Graphics::GradientFill::Spread::Reflect
                   : spread == "repeat" ? Graphics::GradientFill::Spread::Repeat
                                        : Graphics::GradientFill::Spread::Pad;
        double last = 0;
        for (auto s : stops_of(g).children("stop")) {
            Props p = props_of(s);
            Graphics::GradientStop st;
            // Offsets may not decrease. Each is raised to at least the one before, so 0.6 followed
            // by 0.3 becomes 0.6 and 0.6, a hard edge. `last` stays within 0 to 1, as clamp needs
            // its lower bound not to exceed the upper.
            st.offset = std::clamp(length(prop(p, "offset"), 0, 1), last, 1.0);
            last = st.offset;
            const char* c = prop(p, "stop-color");
            st.rgb = c ? parse_color(c).value_or(0) : 0;
            // The path's fill opacity is multiplied into each stop, since the gradient fill has no
            // overall alpha set here.
            st.alpha = opacity_value(prop(p, "stop-opacity"), 1) * opacity;
            f.stops.push_back(st);
        }
        // No stops counts as no gradient. draw() relies on this when it reads stops.front() for a
        // stroke.
        if (f.stops.empty()) return std::nullopt;
        return f;
    }

    // What gradient lengths in user space are measured against: the viewBox size when there is
    // one, otherwise the document's width and height. Set by parse().
    double width_ref = 1, height_ref = 1;

    // Emits a path into g with the element's style, its points mapped by `bake`.
    void draw(Graphics& gr, const Path& path, const Style& st, const Matrix& bake, double opacity) const {
        if (path.empty()) return;
        // Measured before `bake` is applied, because gradient() puts the box mapping inside the
        // bake; a box of mapped points would apply the bake twice.
        Rect box = path_box(path);
        bool filled = false;
        // Set for every path, since the shapes of a run share one Graphics and may differ in fill
        // rule.
        gr.fill_even_odd(st.even_odd);
        if (st.fill.kind == Paint::Color) {
            gr.begin_fill(st.fill.rgb, st.fill_opacity * opacity);
            filled = true;
        } else if (st.fill.kind == Paint::Url) {
            if (auto gf = gradient(st.fill.url, box, bake, st.fill_opacity * opacity)) {
                gr.begin_gradient_fill(*gf);
                filled = true;
            } else if (st.fill.rgb) {
                gr.begin_fill(st.fill.rgb, st.fill_opacity * opacity);
                filled = true;
            }
        }
        if (!filled) gr.end_fill();
        if (st.stroke.kind != Paint::None && st.stroke_width > 0) {
            uint32_t rgb = st.stroke.rgb;
            if (st.stroke.kind == Paint::Url) {
                // Strokes take the gradient's first colour.
                if (auto gf = gradient(st.stroke.url, box, bake, 1)) rgb = gf->stops.front().rgb;
            }
            Graphics::LineStyle ls;
            // The width is scaled by the square root of the matrix's area factor, one average for
            // both directions. A bake that scales by 2 and 8 has determinant 16, so a stroke of 3
            // becomes 12.
            ls.thickness = st.stroke_width * std::sqrt(std::abs(bake.a * bake.d - bake.b * bake.c));
            ls.rgb = rgb;
            ls.alpha = st.stroke_opacity * opacity;
            ls.cap = st.cap;
            ls.join = st.join;
            ls.miter_limit = st.miter_limit;
            gr.line_style(ls);
        } else {
            gr.line_style_none();
        }
        // Both control points and end points are mapped, which is enough to map the whole curve:
        // an affine matrix keeps a cubic a cubic.
        for (auto& s : path) {
            switch (s.kind) {
                case Seg::Move: {
                    Point p = bake.apply(s.p[0]);
                    gr.move_to(p.x, p.y);
                    break;
                }
                case Seg::Line: {
                    Point p = bake.apply(s.p[0]);
                    gr.line_to(p.x, p.y);
                    break;
                }
                case Seg::Cubic: {
                    Point a = bake.apply(s.p[0]), b = bake.apply(s.p[1]), c = bake.apply(s.p[2]);
                    gr.cubic_curve_to(a.x, a.y, b.x, b.y, c.x, c.y);
                    break;
                }
                case Seg::Close: gr.close_path(); break;
            }
        }
        // Closes the fill and stroke so that the next element drawn into the same Graphics starts
        // without them.
        gr.end_fill();
        gr.line_style_none();
    }

    // Looks only at the element's own display value. Descendants of a hidden element vanish too,
    // because build_children() does not go into it.
    static bool hidden(const Props& p) {
        const char* d = prop(p, "display");
        return d && trim(d) == "none";
    }

    // Sets a node's transform from m, or reports that it must be baked.
    static bool place(Node& n, const Matrix& m) {
        double x, y, r, sx, sy;
        // Nothing is written to the node until the matrix has been split, so on false it keeps its
        // former transform and the caller can choose another way.
        if (!decompose(m, x, y, r, sx, sy)) return false;
        n.x = x;
        n.y = y;
        n.rotation = r;
        n.scale_x = sx;
        n.scale_y = sy;
        return true;
    }

    // Gives the outline in the element's own units, without its transform. Unknown names and
    // circles or ellipses without a positive radius give an empty path, which draw() ignores.
    Path geometry(const pugi::xml_node& el, const Props& p) const {
        std::string n = el.name();
        auto L = [&](const char* a, double def = 0) { return length(prop(p, a), def); };
        if (n == "path") return parse_path(p.count("d") ? p.at("d") : "");
        if (n == "rect") {
            const char* rxs = prop(p, "rx");
            const char* rys = prop(p, "ry");
            // A radius given alone serves for both axes: rx = 5 without ry gives 5 and 5. When
            // both are missing the -1 defaults are raised to 0, which means square corners.
            double rx = L("rx", -1), ry = L("ry", -1);
            if (!rxs && rys) rx = ry;
            if (!rys && rxs) ry = rx;
            return rect_path(L("x"), L("y"), L("width"), L("height"), std::max(0.0, rx), std::max(0.0, ry));
        }
        Path path;
        if (n == "circle") {
            double r = L("r");
            if (r > 0) ellipse_path(path, L("cx"), L("cy"), r, r);
        } else if (n == "ellipse") {
            double rx = L("rx"), ry = L("ry");
            if (rx > 0 && ry > 0) ellipse_path(path, L("cx"), L("cy"), rx, ry);
        } else if (n == "line") {
            path = {{Seg::Move, {{L("x1"), L("y1")}}}, {Seg::Line, {{L("x2"), L("y2")}}}};
        } else if (n == "polyline" || n == "polygon") {
            path = points_path(p.count("points") ? p.at("points") : "", n == "polygon");
        }
        return path;
    }

    NodePtr text_node(const pugi::xml_node& el, const Props& p, const Style& st, const Matrix& m) const {
        auto tf = std::make_shared<TextField>();
        if (auto id = prop(p, "id")) tf->name = id;
        std::string s;
        // Gathers text at any depth, so the content of nested spans joins into one string; their
        // own styles and positions are not read.
        for (auto t : el.select_nodes(".//text()")) s += t.node().value();
        // Collapse the XML layout whitespace as SVG does.
        std::string out;
        bool space = false;
        for (char c : s) {
            // Line breaks and tabs count as spaces, and a space after a space is dropped: "a", a
            // newline, three spaces and "b" become "a b". The trim below removes what remains at
            // the ends.
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            if (c == ' ' && space) continue;
            space = c == ' ';
            out += c;
        }
        tf->set_text(trim(out));
        tf->format.font = st.font_family;
        tf->format.size = st.font_size;
        tf->format.bold = st.bold;
        tf->format.letter_spacing = st.letter_spacing;
        tf->format.align = st.anchor;
        tf->format.color = st.fill.kind == Paint::Color ? st.fill.rgb : 0x000000;
        if (st.fill_opacity < 1) tf->alpha = st.fill_opacity;
        tf->auto_size = true;
        tf->mouse_enabled = false;
        // The attributes may be lists of positions; only the first number of each is used, and 0
        // when there is none.
        std::vector<double> xs = numbers(prop(p, "x") ? prop(p, "x") : ""),
                            ys = numbers(prop(p, "y") ? prop(p, "y") : "");
        double x = xs.empty() ? 0 : xs[0], y = ys.empty() ? 0 : ys[0];
        // Measured only now, since the width depends on the text and format set above. With x =
        // 100 and a width of 60, centred text starts at 70 and right-aligned text at 40;
        // left-aligned text moves back by the gutter so that the letters, not the box, begin at x.
        double w = tf->box_width();
        double left = st.anchor == TextAlign::Center  ? x - w / 2
                      : st.anchor == TextAlign::Right ? x - w
                                                      : x - TextField::kGutter;
        Matrix local = m * Matrix::translate(left, y - tf->baseline());
        // A text field has no points to bake into, so a matrix that cannot be split leaves only
        // its translation: the text is in the right place but without scale or rotation.
        if (!place(*tf, local)) place(*tf, Matrix::translate(local.tx, local.ty));
        return tf;
    }

    void add_image(Container& parent, const Props& p, const Matrix& m) const {
        std::string href = prop(p, "href") ? prop(p, "href") : prop(p, "xlink:href") ? prop(p, "xlink:href") : "";
        // Accepts only relative names without "..", and no embedded data. With base_dir "ui",
        // "art/a.png" is read from "ui/art/a.png".
        if (href.empty() || href.rfind("data:", 0) == 0 || href.find("..") != std::string::npos || href[0] == '/') {
            trace("SVG: " + label + ": image reference not supported: " + trace_text(href, 40));
            return;
        }
        auto bmp = BitmapData::load_png(base_dir.empty() ? href : base_dir + "/" + href);
        if (!bmp) return;
        auto node = std::make_shared<Bitmap>(bmp, true);
        if (auto id = prop(p, "id")) node->name = id;
        // A missing size falls back to the bitmap's own, giving a scale of 1. A 64 pixel wide
        // bitmap with width 32 is scaled by 0.5; the zero checks below avoid dividing by an empty
        // bitmap's size.
        double w = length(prop(p, "width"), bmp->width()), h = length(prop(p, "height"), bmp->height());
        Matrix local = m * Matrix::translate(length(prop(p, "x"), 0), length(prop(p, "y"), 0)) *
                       Matrix::scale(bmp->width() ? w / bmp->width() : 1, bmp->height() ? h / bmp->height() : 1);
        if (!place(*node, local)) place(*node, Matrix::translate(local.tx, local.ty));
        parent.add_child(node);
    }

    // Builds the children of `el` into `parent`; `bake` maps their coordinates into the parent's.
    void build_children(const pugi::xml_node& el, Container& parent, const Style& st, const Matrix& bake) const {
        // Reset whenever another node is added, to keep the paint order of the file. Two paths, a
        // group and a path give a Shape, a Container and a second Shape; reusing the first would
        // draw the last path under the group. Skipped elements do not end a run.
        std::shared_ptr<Shape> run;  // the shape that consecutive unnamed shapes draw into
        for (auto c : el.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string n = c.name();
            if (n == "defs" || n == "title" || n == "desc" || n == "metadata" || n == "style" ||
                n == "linearGradient" || n == "radialGradient" || n == "clipPath" || n == "mask" || n == "symbol" ||
                n == "pattern")
                continue;
            Props p = props_of(c);
            if (hidden(p)) continue;
            // The style is resolved per child from the parent's, so siblings do not affect each
            // other.
            Style cs = inherit(st, p);
            Matrix own = parse_transform(prop(p, "transform") ? prop(p, "transform") : "");
            double opacity = opacity_value(prop(p, "opacity"), 1);
            const char* id = prop(p, "id");
            if (n == "g" || n == "svg" || n == "a") {
                run.reset();
                // `bake * own` applies the element's transform first and then what the parents
                // could not hold. Group opacity goes to the node's alpha and is not passed down,
                // or it would count twice.
                parent.add_child(build_group(c, p, cs, bake * own, opacity));
            } else if (n == "text") {
                run.reset();
                auto t = text_node(c, p, cs, bake * own);
                // Multiplied, as text_node() may already have put the fill opacity into alpha: 0.5
                // and 0.5 give 0.25.
                t->alpha *= opacity;
                parent.add_child(t);
            } else if (n == "image") {
                run.reset();
                add_image(parent, p, bake * own);
            } else if (n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" ||
                       n == "polyline" || n == "polygon") {
                Path path = geometry(c, p);
                if (id && *id) {
                    run.reset();
                    auto sh = std::make_shared<Shape>();
                    sh->name = id;
                    draw(sh->graphics, path, cs, bake * own, opacity);
                    parent.add_child(sh);
                } else {
                    if (!run) {
                        run = std::make_shared<Shape>();
                        parent.add_child(run);
                    }
                    // Opacity goes into the fill and stroke alphas rather than the node's, because
                    // one run can hold elements of different opacity.
                    draw(run->graphics, path, cs, bake * own, opacity);
                }
            } else if (n == "use") {
                trace("SVG: " + label + ": <use> is not supported");
            }
        }
    }

    std::shared_ptr<Container> build_group(const pugi::xml_node& el, const Props& p, const Style& st, const Matrix& m,
                                           double opacity) const {
        auto g = std::make_shared<Container>();
        if (auto id = prop(p, "id")) g->name = id;
        g->alpha = opacity;
        Matrix bake;
        // Either the node takes all of m and the content starts from identity, or the node stays
        // at identity and the content takes all of m. Doing both would apply the transform twice.
        if (!is_identity(m) && !place(*g, m)) bake = m;  // skewed: carried into the content
        build_children(el, *g, st, bake);
        return g;
    }
};

namespace {
// Elements nested at the deepest point under and with root, counted without recursion.
int depth_of(pugi::xml_node root) {
    // The root counts as one, so svg > g > path gives 3. Text and comments are visited but do not
    // raise the result.
    int depth = 1, deepest = 1;
    pugi::xml_node n = root.first_child();
    while (n && n != root) {
        if (n.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
        if (n.type() == pugi::node_element && n.first_child()) {
            ++depth;
            n = n.first_child();
            continue;
        }
        // Climbs until a node has a next sibling, lowering depth at each step; reaching root here
        // ends the outer loop.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n != root) n = n.next_sibling();
    }
    return deepest;
}
}  // namespace

SvgDocument::SvgDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, since unique_ptr needs the full type to delete it.
SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("SVG: cannot open " + path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The file's directory becomes base_dir, so "art/ui/a.svg" finds its images under "art/ui"; a
    // bare file name gives an empty one.
    size_t slash = path.find_last_of('/');
    return parse(ss.str(), slash == std::string::npos ? "" : path.substr(0, slash), path);
}

std::shared_ptr<SvgDocument> SvgDocument::parse(const std::string& text, const std::string& base_dir,
                                                const std::string& label) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<SvgDocument> d(new SvgDocument());
    pugi::xml_parse_result r =
        d->impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node root = d->impl_->doc.child("svg");
    if (!r || !root) {
        trace("SVG: cannot parse " + label + (r ? ": no <svg> root" : std::string(": ") + r.description()));
        return nullptr;
    }
    // Checked before any building, because build_group() and build_children() recurse once per
    // nested group and this bounds their stack use.
    if (depth_of(root) > kSvgMaxDepth) {
        trace("SVG: cannot parse " + label + ": nested deeper than " + std::to_string(kSvgMaxDepth) + " elements");
        return nullptr;
    }
    d->impl_->base_dir = base_dir;
    d->impl_->label = label;
    // emplace does not overwrite, so when an id occurs twice the first one met is kept.
    for (auto x : root.select_nodes("//*[@id]")) d->impl_->ids.emplace(x.node().attribute("id").value(), x.node());
    std::vector<double> vb = numbers(root.attribute("viewBox").value());
    // The viewBox size is the fallback for width and height when it has exactly four numbers;
    // otherwise the fallback is 0.
    d->width_ = length(root.attribute("width").value(), vb.size() == 4 ? vb[2] : 0);
    d->height_ = length(root.attribute("height").value(), vb.size() == 4 ? vb[3] : 0);
    d->impl_->width_ref = vb.size() == 4 ? vb[2] : d->width_;
    d->impl_->height_ref = vb.size() == 4 ? vb[3] : d->height_;
    return d;
}

std::shared_ptr<Container> SvgDocument::instantiate() const {
    auto root = std::make_shared<Container>();
    pugi::xml_node svg = impl_->doc.child("svg");
    Props p = props_of(svg);
    Style st = inherit(Style{}, p);
    std::vector<double> vb = numbers(svg.attribute("viewBox").value());
    Matrix m;
    // Moves the viewBox origin to zero, then scales to the document size. For viewBox "10 0 100
    // 50" at 200 by 100, the point (60, 25) becomes (100, 50). The size checks avoid a division by
    // zero and a scale that would collapse the tree; without them only the shift is made.
    if (vb.size() == 4 && vb[2] > 0 && vb[3] > 0 && width_ > 0 && height_ > 0)
        m = Matrix::scale(width_ / vb[2], height_ / vb[3]) * Matrix::translate(-vb[0], -vb[1]);
    else if (vb.size() == 4)
        m = Matrix::translate(-vb[0], -vb[1]);
    Matrix bake;
    if (!is_identity(m) && !Impl::place(*root, m)) bake = m;
    impl_->build_children(svg, *root, st, bake);
    return root;
}

NodePtr SvgDocument::instantiate(const std::string& id) const {
    auto it = impl_->ids.find(id);
    if (it == impl_->ids.end()) return nullptr;
    pugi::xml_node el = it->second;
    // Styles inherited from the element's ancestors.
    std::vector<pugi::xml_node> chain;
    // Collected from the inside out and applied in reverse, so that a nearer ancestor overrides a
    // farther one. The walk ends at the document node, which is not an element.
    for (auto a = el.parent(); a && a.type() == pugi::node_element; a = a.parent()) chain.push_back(a);
    Style st;
    for (auto a = chain.rbegin(); a != chain.rend(); ++a) st = inherit(st, props_of(*a));
    Props p = props_of(el);
    std::string n = el.name();
    Style cs = inherit(st, p);
    Matrix own = parse_transform(prop(p, "transform") ? prop(p, "transform") : "");
    double opacity = opacity_value(prop(p, "opacity"), 1);
    // A group puts its transform on the node when it can be split; a shape, further down, gets it
    // baked into its points.
    if (n == "g" || n == "svg" || n == "a") return impl_->build_group(el, p, cs, own, opacity);
    if (n == "text") return impl_->text_node(el, p, cs, own);
    auto sh = std::make_shared<Shape>();
    sh->name = id;
    impl_->draw(sh->graphics, impl_->geometry(el, p), cs, own, opacity);
    return sh;
}

// In file order, and only for direct children of <svg>; ids nested deeper are found by has_id()
// but not listed here.
std::vector<std::string> SvgDocument::top_level_ids() const {
    std::vector<std::string> out;
    for (auto c : impl_->doc.child("svg").children())
        if (c.type() == pugi::node_element && c.attribute("id")) out.push_back(c.attribute("id").value());
    return out;
}

bool SvgDocument::has_id(const std::string& id) const { return impl_->ids.count(id) > 0; }

}  // namespace rt
