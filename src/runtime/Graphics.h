#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/Node.h"
#include "runtime/Stamp.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class PixelCopy;

// Retained vector drawing: fills and strokes of paths, replayed through cairo.
// A fill covers the sub-paths drawn between begin_fill and end_fill (even-odd rule).
class Graphics {
public:
    struct SolidFill {
        uint32_t rgb = 0;
        double alpha = 1;
    };
    enum class LineCap { Butt, Round, Square };
    enum class LineJoin { Miter, Round, Bevel };
    struct LineStyle {
        double thickness = 1;
        uint32_t rgb = 0;
        double alpha = 1;
        LineCap cap = LineCap::Butt;
        LineJoin join = LineJoin::Miter;
        double miter_limit = 10;
    };
    struct GradientStop {
        double offset = 0;  // 0 to 1 along the gradient
        uint32_t rgb = 0;
        double alpha = 1;
    };
    // Gradient in its own space, mapped into the shape's by `matrix`: a linear gradient runs
    // along x from -1 (offset 0) to 1 (offset 1); a radial one fills the unit circle from its
    // focal point (focal, 0) (offset 0) to the rim (offset 1).
    struct GradientFill {
        enum class Type { Linear, Radial } type = Type::Linear;
        enum class Spread { Pad, Reflect, Repeat } spread = Spread::Pad;
        std::vector<GradientStop> stops;
        Matrix matrix;
        double focal = 0;  // -1 to 1
    };
    // The matrix that spreads a gradient over the box (x, y, w, h), turned by `radians`
    // about the box's centre: a linear one from its left to its right edge, a radial one as
    // the ellipse inscribed in it.
    static Matrix gradient_box(double w, double h, double radians = 0, double x = 0, double y = 0);
    // A linear gradient's matrix from (x1, y1) (offset 0) to (x2, y2) (offset 1).
    static Matrix gradient_line(double x1, double y1, double x2, double y2);

    Graphics() = default;
    // A copy takes the stamp along (declared, so that a move copies too).
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;

    void clear();
    void begin_fill(uint32_t rgb, double alpha = 1);
    void begin_gradient_fill(GradientFill g);
    void end_fill();
    // Fill rule of the fills begun from now on: even-odd (the default) or non-zero winding.
    void fill_even_odd(bool even_odd);
    void line_style(double thickness, uint32_t rgb = 0, double alpha = 1);
    void line_style(const LineStyle& style);
    void line_style_none();
    void move_to(double x, double y);
    void line_to(double x, double y);
    void curve_to(double cx, double cy, double x, double y);  // quadratic
    void cubic_curve_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
    // Closes the current sub-path back to its start.
    void close_path();
    void draw_rect(double x, double y, double w, double h);
    // Rounded rectangle with elliptical corners of ellipse width ew and height eh.
    void draw_round_rect(double x, double y, double w, double h, double ew, double eh = -1);
    void draw_circle(double x, double y, double r);
    void draw_ellipse(double x, double y, double w, double h);

    bool empty() const { return groups_.empty() && path_.empty(); }
    bool has_gradient() const;
    Rect bounds() const;      // in the shape's own coordinates, strokes included
    bool hit(Point p) const;  // inside a filled area
    void render(cairo_t* cr, double alpha) const;
    // Changes with every drawing call (see Stamp.h).
    uint64_t stamp() const { return stamp_; }

private:
    void touch() {
        stamp_ = new_stamp();
        bounds_cache_.reset();
    }
    struct Op {
        enum Kind { Move, Line, Quad, Cubic, Close } kind;
        double v[6];
    };
    struct Group {
        std::optional<SolidFill> fill;
        std::optional<LineStyle> line;
        std::vector<Op> path;
        std::optional<GradientFill> gradient;
        bool even_odd = true;
        bool filled() const { return fill || gradient; }
    };
    Group current() const { return Group{fill_, line_, path_, gradient_, even_odd_}; }
    bool pending() const { return !path_.empty() && (fill_ || gradient_ || line_); }
    void flush();
    void add_path(cairo_t* cr, const std::vector<Op>& path) const;
    void ensure_start();

    std::vector<Group> groups_;
    size_t gradient_groups_ = 0;  // groups with a gradient fill (asked every frame)
    std::optional<SolidFill> fill_;
    std::optional<LineStyle> line_;
    std::optional<GradientFill> gradient_;
    bool even_odd_ = true;
    std::vector<Op> path_;
    double px_ = 0, py_ = 0;  // pen
    bool has_pen_ = false;
    mutable std::optional<Rect> bounds_cache_;
    // Taking another drawing's stamp (an assigned copy) changes what is drawn without a new
    // stamp: counted as a change.
    Drawn<uint64_t> stamp_{new_stamp()};
};

// A display element that draws its Graphics.
class Shape : public Node {
public:
    Graphics graphics;
    Rect content_bounds(const Matrix& m) const override { return m.apply(graphics.bounds()); }
    bool hit_content(Point local) const override { return graphics.hit(local); }
    uint64_t content_stamp() const override { return graphics.stamp(); }
    // A shape of a size worth it that holds its matrix (but for whole pixels), drawing and
    // alpha for a few frames is drawn from a copy of its pixels.
    uint64_t draw_stamp(const Matrix& m, double alpha, const Rect& view, uint64_t frame) const override;
    // Gradients are computed along each row from where the drawing starts, so a part drawn
    // alone would differ slightly from the whole (not so its copy).
    bool draws_in_parts(const Matrix&) const override;
    Shape();
    ~Shape() override;

    // Shapes covering from kCopyMinArea to kCopyMaxArea stage pixels are drawn from copies.
    static constexpr long long kCopyMinArea = 32 * 32, kCopyMaxArea = 512 * 512;
    // The copy frames draw from, if made (for tests and tools).
    cairo_surface_t* pixel_copy() const;

protected:
    void render_content(const RenderState& rs) const override;

private:
    mutable std::unique_ptr<PixelCopy> copy_;
};

}  // namespace rt
