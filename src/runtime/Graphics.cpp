/*
 * Records drawing calls as path operations and replays them through cairo to paint, measure and
 * hit-test. Calls collect in path_ under the current fill and line; a style change flushes that
 * path with its styles into groups_ and starts a fresh one. Painting, bounds and hit tests walk
 * the finished groups and then the path still being built, so a drawing shows without a closing
 * call. Drawing calls take a new stamp, which Shape passes to its pixel copy so that pixels can
 * stand in for a replay.
 */
#include "runtime/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/PixelCopy.h"

namespace rt {

namespace {
void set_rgb(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

// A 1x1 context for measuring and hit tests.
cairo_t* scratch() {
    // Built on the first call and then shared. Line settings and fill rule stay from the last
    // user, so bounds() and hit() set the ones they depend on.
    static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(s);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    return cr;
}
}  // namespace

void Graphics::clear() {
    touch();
    groups_.clear();
    gradient_groups_ = 0;
    path_.clear();
    fill_.reset();
    gradient_.reset();
    line_.reset();
    has_pen_ = false;
    bounds_cache_.reset();
}

// Files the path under the styles in force. A path with no fill, gradient or line is dropped.
// gradient_groups_ keeps step with groups_ so that has_gradient() need not search it.
void Graphics::flush() {
    if (pending()) {
        groups_.push_back(current());
        if (gradient_) ++gradient_groups_;
    }
    path_.clear();
    bounds_cache_.reset();
}

void Graphics::begin_fill(uint32_t rgb, double alpha) {
    touch();
    // Must come before the fill changes: current() copies the fields as they stand, so a later
    // flush would give the old path the new colour.
    flush();
    gradient_.reset();
    fill_ = SolidFill{rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)};
    if (has_pen_) path_.push_back({Op::Move, {px_, py_}});
}

void Graphics::begin_gradient_fill(GradientFill g) {
    touch();
    flush();
    fill_.reset();
    for (auto& s : g.stops) {
        s.offset = std::clamp(s.offset, 0.0, 1.0);
        s.alpha = std::clamp(s.alpha, 0.0, 1.0);
        s.rgb &= 0xFFFFFF;
    }
    g.focal = std::clamp(g.focal, -1.0, 1.0);
    gradient_ = std::move(g);
    if (has_pen_) path_.push_back({Op::Move, {px_, py_}});
}

void Graphics::end_fill() {
    touch();
    flush();
    fill_.reset();
    gradient_.reset();
}

void Graphics::fill_even_odd(bool even_odd) {
    touch();
    flush();
    even_odd_ = even_odd;
}

void Graphics::line_style(const LineStyle& style) {
    touch();
    flush();
    line_ = style;
    line_->rgb &= 0xFFFFFF;
    line_->alpha = std::clamp(line_->alpha, 0.0, 1.0);
    if (has_pen_) path_.push_back({Op::Move, {px_, py_}});
}

Matrix Graphics::gradient_box(double w, double h, double radians, double x, double y) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // Maps -1 to 1 on both axes onto the box. For w 100, h 50 at the origin and no turn, it scales
    // by 50 and 25 and moves by (50, 25), so (-1, 0) lands on (0, 25) and (1, 0) on (100, 25).
    return Matrix{cs * w / 2, sn * w / 2, -sn * h / 2, cs * h / 2, x + w / 2, y + h / 2};
}

Matrix Graphics::gradient_line(double x1, double y1, double x2, double y2) {
    double dx = (x2 - x1) / 2, dy = (y2 - y1) / 2;
    // x runs along the line; y perpendicular to it (any non-zero length keeps it invertible).
    double len = std::max(std::hypot(dx, dy), 1e-9);
    return Matrix{dx, dy, -dy / len, dx / len, (x1 + x2) / 2, (y1 + y2) / 2};
}

void Graphics::line_style(double thickness, uint32_t rgb, double alpha) {
    touch();
    flush();
    line_ = LineStyle{thickness, rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)};
    if (has_pen_) path_.push_back({Op::Move, {px_, py_}});
}

void Graphics::line_style_none() {
    touch();
    flush();
    line_.reset();
}

// cairo treats a line with no current point as a mere move, so without this Move the first line
// after a flush would vanish.
void Graphics::ensure_start() {
    if (path_.empty()) path_.push_back({Op::Move, {px_, py_}});
}

void Graphics::move_to(double x, double y) {
    touch();
    path_.push_back({Op::Move, {x, y}});
    px_ = x;
    py_ = y;
    has_pen_ = true;
    bounds_cache_.reset();
}

void Graphics::line_to(double x, double y) {
    touch();
    ensure_start();
    path_.push_back({Op::Line, {x, y}});
    px_ = x;
    py_ = y;
    has_pen_ = true;
    bounds_cache_.reset();
}

void Graphics::curve_to(double cx, double cy, double x, double y) {
    touch();
    ensure_start();
    path_.push_back({Op::Quad, {cx, cy, x, y}});
    px_ = x;
    py_ = y;
    has_pen_ = true;
    bounds_cache_.reset();
}

void Graphics::cubic_curve_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    touch();
    ensure_start();
    path_.push_back({Op::Cubic, {c1x, c1y, c2x, c2y, x, y}});
    px_ = x;
    py_ = y;
    has_pen_ = true;
    bounds_cache_.reset();
}

// After Move (10, 10), Line (50, 10), Line (50, 40), closing puts the pen back at (10, 10).
// cairo's current point goes there too, so a following line_to starts from the same place in both.
void Graphics::close_path() {
    touch();
    if (path_.empty()) return;
    path_.push_back({Op::Close, {}});
    // The pen returns to the sub-path's start.
    for (size_t i = path_.size(); i-- > 0;)
        if (path_[i].kind == Op::Move) {
            px_ = path_[i].v[0];
            py_ = path_[i].v[1];
            break;
        }
}

void Graphics::draw_rect(double x, double y, double w, double h) {
    touch();
    move_to(x, y);
    line_to(x + w, y);
    line_to(x + w, y + h);
    line_to(x, y + h);
    line_to(x, y);
    // Pushed directly because the pen is already back at (x, y). The Close joins the last corner
    // of a stroke instead of leaving two caps.
    path_.push_back({Op::Close, {}});
}

void Graphics::draw_round_rect(double x, double y, double w, double h, double ew, double eh) {
    touch();
    if (eh < 0) eh = ew;
    // Radii stop at half the side, so opposite corners meet but do not overlap: w 100 with ew 300
    // gives rx 50, not 150.
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        draw_rect(x, y, w, h);
        return;
    }
    const double k = 0.5522847498;  // cubic approximation of a quarter ellipse
    double kx = rx * k, ky = ry * k;
    move_to(x + rx, y);
    line_to(x + w - rx, y);
    cubic_curve_to(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
    line_to(x + w, y + h - ry);
    cubic_curve_to(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
    line_to(x + rx, y + h);
    cubic_curve_to(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
    line_to(x, y + ry);
    cubic_curve_to(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    path_.push_back({Op::Close, {}});
}

void Graphics::draw_ellipse(double x, double y, double w, double h) {
    touch();
    // k sets how far the control points lie: a radius of 50 puts them about 27.6 along. For
    // positive sizes the path turns the same way as draw_rect's, so overlapping shapes in one fill
    // unite under non-zero winding.
    const double k = 0.5522847498;
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * k, ky = ry * k;
    move_to(cx + rx, cy);
    cubic_curve_to(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubic_curve_to(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubic_curve_to(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubic_curve_to(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    path_.push_back({Op::Close, {}});
}

void Graphics::draw_circle(double x, double y, double r) { draw_ellipse(x - r, y - r, 2 * r, 2 * r); }

void Graphics::add_path(cairo_t* cr, const std::vector<Op>& path) const {
    double cx = 0, cy = 0;
    for (const Op& op : path) {
        switch (op.kind) {
            case Op::Move:
                cairo_move_to(cr, op.v[0], op.v[1]);
                cx = op.v[0];
                cy = op.v[1];
                break;
            case Op::Line:
                cairo_line_to(cr, op.v[0], op.v[1]);
                cx = op.v[0];
                cy = op.v[1];
                break;
            case Op::Quad: {
                // Quadratic to cubic: control points 2/3 of the way to the quadratic control.
                double x1 = cx + 2.0 / 3 * (op.v[0] - cx), y1 = cy + 2.0 / 3 * (op.v[1] - cy);
                // From (0, 0) with control (30, 60) and end (60, 0), the cubic's controls come out
                // at (20, 40) and (40, 40), which trace the same curve.
                double x2 = op.v[2] + 2.0 / 3 * (op.v[0] - op.v[2]), y2 = op.v[3] + 2.0 / 3 * (op.v[1] - op.v[3]);
                cairo_curve_to(cr, x1, y1, x2, y2, op.v[2], op.v[3]);
                cx = op.v[2];
                cy = op.v[3];
                break;
            }
            case Op::Cubic:
                cairo_curve_to(cr, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]);
                cx = op.v[4];
                cy = op.v[5];
                break;
            case Op::Close: cairo_close_path(cr); break;
        }
    }
}

Rect Graphics::bounds() const {
    if (bounds_cache_) return *bounds_cache_;
    cairo_t* cr = scratch();
    Rect r;
    auto measure = [&](const Group& g) {
        cairo_new_path(cr);
        add_path(cr, g.path);
        double x1, y1, x2, y2;
        // cairo gives an empty extent for a zero line width, so such a group is measured by its
        // path. A 100 by 50 rectangle at the origin with a mitred line of 4 gives (-2, -2, 104,
        // 54).
        if (g.line && g.line->thickness > 0) {
            cairo_set_line_width(cr, g.line->thickness);
            // The casts work because LineCap and LineJoin list their values in cairo's order;
            // reordering either enum would change the drawing.
            cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(g.line->cap));
            cairo_set_line_join(cr, static_cast<cairo_line_join_t>(g.line->join));
            cairo_set_miter_limit(cr, g.line->miter_limit);
            cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        } else {
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        }
        r = r.united({x1, y1, x2 - x1, y2 - y1});
    };
    for (auto& g : groups_) measure(g);
    if (pending()) measure(current());
    cairo_new_path(cr);
    bounds_cache_ = r;
    return r;
}

// Strokes do not count. cairo_in_fill ignores surface size and clip, so a 1x1 context will do.
// Groups are tested one by one, so overlapping groups do not cut holes in each other.
bool Graphics::hit(Point p) const {
    cairo_t* cr = scratch();
    auto test = [&](const Group& g) {
        cairo_set_fill_rule(cr, g.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        add_path(cr, g.path);
        bool in = cairo_in_fill(cr, p.x, p.y);
        cairo_new_path(cr);
        return in;
    };
    for (auto& g : groups_)
        if (g.filled() && test(g)) return true;
    return (fill_ || gradient_) && !path_.empty() && test(current());
}

namespace {
// The caller owns the pattern returned. The drawing's alpha is multiplied into the stops, so a
// gradient fades as a solid fill does.
cairo_pattern_t* make_gradient(const Graphics::GradientFill& g, double alpha) {
    using G = Graphics::GradientFill;
    cairo_pattern_t* p = g.type == G::Type::Linear ? cairo_pattern_create_linear(-1, 0, 1, 0)
                                                   : cairo_pattern_create_radial(g.focal, 0, 0, 0, 0, 1);
    for (auto& s : g.stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, ((s.rgb >> 16) & 255) / 255.0, ((s.rgb >> 8) & 255) / 255.0,
                                          (s.rgb & 255) / 255.0, s.alpha * alpha);
    cairo_pattern_set_extend(p, g.spread == G::Spread::Reflect  ? CAIRO_EXTEND_REFLECT
                                : g.spread == G::Spread::Repeat ? CAIRO_EXTEND_REPEAT
                                                                : CAIRO_EXTEND_PAD);
    // A cairo pattern matrix maps from the drawing to the pattern, the reverse of g.matrix. With a
    // 100 by 50 box at the origin, the point (75, 25) goes back to x 0.5, which is offset 0.75.
    Matrix inv = g.matrix.inverted();
    cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
    cairo_pattern_set_matrix(p, &cm);
    return p;
}
}  // namespace

bool Graphics::has_gradient() const { return gradient_ || gradient_groups_ > 0; }

void Graphics::render(cairo_t* cr, double alpha) const {
    auto draw = [&](const Group& g) {
        cairo_new_path(cr);
        add_path(cr, g.path);
        if (g.filled()) {
            cairo_set_fill_rule(cr, g.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (g.gradient) {
                cairo_pattern_t* p = make_gradient(*g.gradient, alpha);
                cairo_set_source(cr, p);
                // The context holds its own reference, so this gives up just ours.
                cairo_pattern_destroy(p);
            } else {
                set_rgb(cr, g.fill->rgb, g.fill->alpha * alpha);
            }
            // A plain fill would consume the path that the stroke below still needs.
            if (g.line)
                cairo_fill_preserve(cr);
            else
                cairo_fill(cr);
        }
        if (g.line) {
            set_rgb(cr, g.line->rgb, g.line->alpha * alpha);
            cairo_set_line_width(cr, std::max(g.line->thickness, 1e-3));
            cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(g.line->cap));
            cairo_set_line_join(cr, static_cast<cairo_line_join_t>(g.line->join));
            cairo_set_miter_limit(cr, g.line->miter_limit);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
    };
    for (auto& g : groups_) draw(g);
    if (pending()) draw(current());
}

// Defined here, where PixelCopy is a complete type, because destroying the unique_ptr needs it.
Shape::Shape() = default;
Shape::~Shape() = default;

uint64_t Shape::draw_stamp(const Matrix& m, double alpha, const Rect& view, uint64_t frame) const {
    uint64_t content = content_stamp();
    if (copy_) copy_->skip();
    // A pixel of margin for antialiased edges.
    auto box = [&](const Matrix& to) {
        PixelRect r = PixelRect::around(to.apply(graphics.bounds()));
        return r.empty() ? r : PixelRect{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
    };
    PixelRect whole = box(m);
    PixelRect seen = whole.intersected(PixelRect::around(view));
    // Size is judged on the whole shape, margin included, not the part in view: a 30 by 30 box
    // becomes 32 by 32, or 1024, and just qualifies. Failing here drops the copy.
    if (whole.area() < kCopyMinArea || whole.area() > kCopyMaxArea || seen.empty() || std::abs(m.tx) > 1e8 ||
        std::abs(m.ty) > 1e8) {
        copy_.reset();
        return content;
    }
    if (!copy_) copy_ = std::make_unique<PixelCopy>();
    return copy_->track(m, alpha, content, seen, frame, [&](const PixelCopy::Key& k) {
        return box(Matrix{k.a, k.b, k.c, k.d, k.fx, k.fy});
    });
}

cairo_surface_t* Shape::pixel_copy() const { return copy_ ? copy_->pixels() : nullptr; }

bool Shape::draws_in_parts(const Matrix&) const { return (copy_ && copy_->in_use()) || !graphics.has_gradient(); }

void Shape::render_content(const RenderState& rs) const {
    // The copy serves only when the frame number is not 0, it was drawn in that frame and its
    // alpha matches; otherwise the paths are replayed.
    if (copy_ && rs.frame && copy_->drawn_in(rs.frame) && copy_->key().alpha == rs.alpha) {
        // 1.0 because graphics.render already applies rs.alpha to the pixels; passing it again
        // would fade the shape twice.
        copy_->draw(rs.cr, 1.0, [&](cairo_t* pc) { graphics.render(pc, rs.alpha); });
        return;
    }
    graphics.render(rs.cr, rs.alpha);
}

}  // namespace rt
