#pragma once
// The attribute and path parsers of the SVG loader (SvgParse.cpp), used by the builder of node
// trees (SvgBuild.cpp).
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/Graphics.h"
#include "runtime/Text.h"

namespace rt::svg {

struct Paint {
    enum Kind { None, Color, Url } kind = None;
    uint32_t rgb = 0;
    std::string url;
};

// Properties of an element: presentation attributes overridden by its style attribute.
using Props = std::map<std::string, std::string>;

struct Style {
    Paint fill{Paint::Color, 0x000000, {}};
    Paint stroke;
    double fill_opacity = 1, stroke_opacity = 1, stroke_width = 1, miter_limit = 4;
    bool even_odd = false;
    Graphics::LineCap cap = Graphics::LineCap::Butt;
    Graphics::LineJoin join = Graphics::LineJoin::Miter;
    std::string font_family = Fonts::kDefault;
    double font_size = 16, letter_spacing = 0;
    bool bold = false;
    TextAlign anchor = TextAlign::Left;
};

// Paths as absolute moves, lines, cubics and closes.
struct Seg {
    enum Kind { Move, Line, Cubic, Close } kind;
    Point p[3];
};
using Path = std::vector<Seg>;

std::string trim(const std::string& s);
std::vector<double> numbers(const std::string& s);
// A length in user units ("12", "12px", "50%" of `ref`); fallback when absent or bad.
double length(const char* text, double fallback, double ref = 1);
Matrix parse_transform(const std::string& s);
std::optional<uint32_t> parse_color(std::string s);
std::optional<Paint> parse_paint(const std::string& raw);
Props props_of(const pugi::xml_node& el);
const char* prop(const Props& p, const char* name);
double opacity_value(const char* v, double fallback);
Style inherit(const Style& parent, const Props& p);
Path parse_path(const std::string& d);
void ellipse_path(Path& p, double cx, double cy, double rx, double ry);
Path rect_path(double x, double y, double w, double h, double rx, double ry);
Path points_path(const std::string& pts, bool close);
Rect path_box(const Path& p);
// Splits m into translate * rotate * scale when it has no skew.
bool decompose(const Matrix& m, double& x, double& y, double& rot, double& sx, double& sy);
bool is_identity(const Matrix& m);

}  // namespace rt::svg
