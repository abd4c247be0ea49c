#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/Node.h"

namespace rt {

// Retained vector drawing: fills and strokes of paths, replayed through cairo.
// A fill covers the sub-paths drawn between begin_fill and end_fill (even-odd rule).
class Graphics {
public:
    struct SolidFill {
        uint32_t rgb = 0;
        double alpha = 1;
    };
    struct LineStyle {
        double thickness = 1;
        uint32_t rgb = 0;
        double alpha = 1;
    };

    void clear();
    void begin_fill(uint32_t rgb, double alpha = 1);
    void end_fill();
    void line_style(double thickness, uint32_t rgb = 0, double alpha = 1);
    void line_style_none();
    void move_to(double x, double y);
    void line_to(double x, double y);
    void curve_to(double cx, double cy, double x, double y);  // quadratic
    void cubic_curve_to(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void draw_rect(double x, double y, double w, double h);
    // Rounded rectangle with elliptical corners of ellipse width ew and height eh.
    void draw_round_rect(double x, double y, double w, double h, double ew, double eh = -1);
    void draw_circle(double x, double y, double r);
    void draw_ellipse(double x, double y, double w, double h);

    bool empty() const { return groups_.empty() && path_.empty(); }
    Rect bounds() const;  // in the shape's own coordinates, strokes included
    bool hit(Point p) const;  // inside a filled area
    void render(cairo_t* cr, double alpha) const;

private:
    struct Op {
        enum Kind { Move, Line, Quad, Cubic, Close } kind;
        double v[6];
    };
    struct Group {
        std::optional<SolidFill> fill;
        std::optional<LineStyle> line;
        std::vector<Op> path;
    };
    void flush();
    void add_path(cairo_t* cr, const std::vector<Op>& path) const;
    void ensure_start();

    std::vector<Group> groups_;
    std::optional<SolidFill> fill_;
    std::optional<LineStyle> line_;
    std::vector<Op> path_;
    double px_ = 0, py_ = 0;  // pen
    bool has_pen_ = false;
    mutable std::optional<Rect> bounds_cache_;
};

// A display element that draws its Graphics.
class Shape : public Node {
public:
    Graphics graphics;
    Rect content_bounds(const Matrix& m) const override { return m.apply(graphics.bounds()); }
    bool hit_content(Point local) const override { return graphics.hit(local); }

protected:
    void render_content(const RenderState& rs) const override;
};

}  // namespace rt
