/*
 * Parses SVG text once and builds display nodes from it on demand. parse() keeps the XML tree and
 * an index of ids; instantiate() walks the tree, merges each element's properties into the
 * inherited Style, and turns geometry into absolute segments that draw() sends to a Graphics. A
 * transform without skew is set on the node itself, while a group's skewed one travels down as
 * `bake` and is applied to the coordinates below it. The index holds handles into the XML tree, so
 * both live together in Impl.
 */
#include "runtime/Svg.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

// ---- small parsers

bool is_sep(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ','; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Reads one number at s[i], skipping separators first; false when none is there.
bool read_number(const std::string& s, size_t& i, double& out) {
    while (i < s.size() && is_sep(s[i])) ++i;
    if (i >= s.size()) return false;
    size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    bool digits = false, dot = false;
    // A second dot or a sign ends the number, as packed path data needs: "1.5.5" reads as 1.5 and
    // .5, "10-5" as 10 and -5.
    while (j < s.size()) {
        char c = s[j];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            ++j;
        } else if (c == '.' && !dot) {
            dot = true;
            ++j;
        } else {
            break;
        }
    }
    // A lone sign or dot is no number. i then stands on it, with the separators before it already
    // skipped.
    if (!digits) return false;
    // The exponent is taken only when a digit follows: "2e3" is 2000, while "2em" reads 2 and
    // leaves "em" as the unit.
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            j = k;
        }
    }
    out = std::strtod(s.substr(i, j - i).c_str(), nullptr);
    i = j;
    return true;
}

// An arc flag: a single 0 or 1, with or without separators.
bool read_flag(const std::string& s, size_t& i, bool& out) {
    while (i < s.size() && is_sep(s[i])) ++i;
    // Takes one character and no more: in "0110,5" two calls read 0 and 1 and leave "10,5" for the
    // end point.
    if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
    out = s[i] == '1';
    ++i;
    return true;
}

// Stops at the first text that is no number and keeps what came before: "1 2 x 3" gives 1 and 2.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> v;
    size_t i = 0;
    double d;
    while (read_number(s, i, d)) v.push_back(d);
    return v;
}

// A length in user units ("12", "12px", "50%" of `ref`); fallback when absent or bad.
double length(const char* text, double fallback, double ref = 1) {
    if (!text || !*text) return fallback;
    std::string s = trim(text);
    size_t i = 0;
    double d;
    if (!read_number(s, i, d)) return fallback;
    std::string unit = trim(s.substr(i));
    // "50%" with a ref of 200 gives 100.
    if (unit == "%") return d / 100 * ref;
    // A point is 4/3 of a user unit, so "12pt" gives 16. Text of another unit is dropped and the
    // number taken as it is.
    if (unit == "pt") return d * 4.0 / 3.0;
    return d;
}

// Multiplies the functions in the order written, so the last one acts on a point first:
// "translate(10,0) scale(2)" sends x = 3 to 6 and then to 16.
Matrix parse_transform(const std::string& s) {
    Matrix m;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (is_sep(s[i]))) ++i;
        size_t name_start = i;
        while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        std::string name = s.substr(name_start, i - name_start);
        size_t open = s.find('(', i), close = s.find(')', i);
        // Text that is not of the form name(...) ends the parse, and the functions read so far are
        // kept.
        if (name.empty() || open == std::string::npos || close == std::string::npos || close < open) break;
        std::vector<double> a = numbers(s.substr(open + 1, close - open - 1));
        // Moved on before the name is examined, so the `continue` for an unknown one cannot meet
        // the same text again.
        i = close + 1;
        Matrix t;
        auto arg = [&](size_t k, double def) { return k < a.size() ? a[k] : def; };
        // A matrix without exactly six numbers matches no branch, so it is traced and left out.
        if (name == "matrix" && a.size() == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate") {
            t = Matrix::translate(arg(0, 0), arg(1, 0));
        } else if (name == "scale") {
            // A single factor serves both axes: scale(2) takes 2 for y as well.
            t = Matrix::scale(arg(0, 1), arg(1, arg(0, 1)));
        } else if (name == "rotate") {
            double cx = arg(1, 0), cy = arg(2, 0);
            // Turns about (cx, cy): the centre is moved to the origin, the rotation is made and
            // the centre moved back. Without a centre both shifts are 0.
            t = Matrix::translate(cx, cy) * Matrix::rotate_degrees(arg(0, 0)) * Matrix::translate(-cx, -cy);
        } else if (name == "skewX") {
            // The third value is the share of y that is added to x: skewX(45) sends (0, 10) to
            // (10, 10).
            t = {1, 0, std::tan(arg(0, 0) * M_PI / 180), 1, 0, 0};
        } else if (name == "skewY") {
            t = {1, std::tan(arg(0, 0) * M_PI / 180), 0, 1, 0, 0};
        } else {
            trace("SVG: unknown transform " + name);
            continue;
        }
        m = m * t;
    }
    return m;
}

// For Url, `url` is the id behind the "#" and `rgb` the colour that may follow the reference.
struct Paint {
    enum Kind { None, Color, Url } kind = None;
    uint32_t rgb = 0;
    std::string url;
};

const std::map<std::string, uint32_t>& named_colors() {
    static const std::map<std::string, uint32_t> m = {
        {"black", 0x000000},  {"white", 0xFFFFFF},   {"red", 0xFF0000},    {"green", 0x008000},
        {"lime", 0x00FF00},   {"blue", 0x0000FF},    {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},
        {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080},
        {"grey", 0x808080},   {"silver", 0xC0C0C0},  {"maroon", 0x800000}, {"olive", 0x808000},
        {"navy", 0x000080},   {"purple", 0x800080},  {"teal", 0x008080},   {"orange", 0xFFA500},
        {"brown", 0xA52A2A},  {"pink", 0xFFC0CB},    {"gold", 0xFFD700},   {"darkgray", 0xA9A9A9},
        {"lightgray", 0xD3D3D3}};
    return m;
}

std::optional<uint32_t> parse_color(std::string s) {
    s = trim(s);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s.empty()) return std::nullopt;
    if (s[0] == '#') {
        std::string h = s.substr(1);
        // Doubles each digit: "f80" becomes "ff8800".
        if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
        if (h.size() != 6 || h.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        return static_cast<uint32_t>(std::strtoul(h.c_str(), nullptr, 16));
    }
    if (s.rfind("rgb(", 0) == 0) {
        // The text between the brackets, or all the rest when the closing one is missing.
        std::string inner = s.substr(4, s.find(')') == std::string::npos ? std::string::npos : s.find(')') - 4);
        std::vector<double> v;
        std::stringstream ss(inner);
        std::string part;
        while (std::getline(ss, part, ',')) {
            part = trim(part);
            double d = std::strtod(part.c_str(), nullptr);
            // 50% becomes 127.5, which the 0.5 added below rounds to 128.
            if (!part.empty() && part.back() == '%') d = d * 255 / 100;
            v.push_back(std::clamp(d, 0.0, 255.0));
        }
        if (v.size() != 3) return std::nullopt;
        return (static_cast<uint32_t>(v[0] + 0.5) << 16) | (static_cast<uint32_t>(v[1] + 0.5) << 8) |
               static_cast<uint32_t>(v[2] + 0.5);
    }
    // Style carries no current colour, so the word stands for black.
    if (s == "currentcolor") return 0x000000;
    auto it = named_colors().find(s);
    if (it != named_colors().end()) return it->second;
    return std::nullopt;
}

// Returning nothing tells inherit() to keep the parent's paint, while "none" returns a Paint of
// kind None that switches painting off. The two must stay distinct, or a shape could not drop an
// inherited fill.
std::optional<Paint> parse_paint(const std::string& raw) {
    std::string s = trim(raw);
    if (s.empty() || s == "inherit") return std::nullopt;
    Paint p;
    if (s == "none" || s == "transparent") return p;
    if (s.rfind("url(", 0) == 0) {
        // "url(#g1) #f00" gives the id g1 and red as the fallback.
        size_t a = s.find('#'), b = s.find(')');
        if (a == std::string::npos || b == std::string::npos || b < a) return std::nullopt;
        p.kind = Paint::Url;
        p.url = s.substr(a + 1, b - a - 1);
        // A fallback colour may follow the url.
        if (auto c = parse_color(s.substr(b + 1))) p.rgb = *c;
        return p;
    }
    if (auto c = parse_color(s)) {
        p.kind = Paint::Color;
        p.rgb = *c;
        return p;
    }
    trace("SVG: unknown paint \"" + s + "\"");
    return std::nullopt;
}

// Properties of an element: presentation attributes overridden by its style attribute.
using Props = std::map<std::string, std::string>;

Props props_of(const pugi::xml_node& el) {
    Props p;
    for (auto a : el.attributes()) p[a.name()] = a.value();
    std::string style = el.attribute("style").value();
    std::stringstream ss(style);
    std::string decl;
    while (std::getline(ss, decl, ';')) {
        // The first colon splits, so a value may hold further ones. A piece without a colon, such
        // as blanks after the last semicolon, is skipped.
        size_t c = decl.find(':');
        if (c == std::string::npos) continue;
        p[trim(decl.substr(0, c))] = trim(decl.substr(c + 1));
    }
    return p;
}

// Null when absent, which callers tell apart from an empty text. The pointer leads into the map,
// so it holds only as long as the map lives and the entry is unchanged.
const char* prop(const Props& p, const char* name) {
    auto it = p.find(name);
    return it == p.end() ? nullptr : it->second.c_str();
}

// What children take over from their parent; the initial values serve an element whose ancestors
// set nothing. The element's own `opacity` and `transform` are left out on purpose: they apply
// once, to the element that names them, and would count again at each level if they were
// inherited.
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

double opacity_value(const char* v, double fallback) {
    if (!v) return fallback;
    std::string s = trim(v);
    double d = std::strtod(s.c_str(), nullptr);
    // "40%" gives 0.4; the clamp below keeps the result within 0 to 1.
    if (!s.empty() && s.back() == '%') d /= 100;
    return std::clamp(d, 0.0, 1.0);
}

// Starts from the parent's values and replaces those that p names. A paint or length that cannot
// be read leaves the inherited value, while an unknown keyword for the fill rule, cap, join or
// anchor selects the default of that property.
Style inherit(const Style& parent, const Props& p) {
    Style s = parent;
    if (auto v = prop(p, "fill")) if (auto paint = parse_paint(v)) s.fill = *paint;
    if (auto v = prop(p, "stroke")) if (auto paint = parse_paint(v)) s.stroke = *paint;
    s.fill_opacity = opacity_value(prop(p, "fill-opacity"), s.fill_opacity);
    s.stroke_opacity = opacity_value(prop(p, "stroke-opacity"), s.stroke_opacity);
    s.stroke_width = std::max(0.0, length(prop(p, "stroke-width"), s.stroke_width));
    s.miter_limit = std::max(1.0, length(prop(p, "stroke-miterlimit"), s.miter_limit));
    if (auto v = prop(p, "fill-rule")) s.even_odd = trim(v) == "evenodd";
    if (auto v = prop(p, "stroke-linecap")) {
        std::string c = trim(v);
        s.cap = c == "round" ? Graphics::LineCap::Round : c == "square" ? Graphics::LineCap::Square : Graphics::LineCap::Butt;
    }
    if (auto v = prop(p, "stroke-linejoin")) {
        std::string j = trim(v);
        s.join = j == "round" ? Graphics::LineJoin::Round : j == "bevel" ? Graphics::LineJoin::Bevel : Graphics::LineJoin::Miter;
    }
    if (auto v = prop(p, "font-family")) {
        std::string f = trim(v);
        // Uses the first family of the list, without its quotes: "'My Font', serif" gives My Font.
        f = f.substr(0, f.find(','));
        f.erase(std::remove(f.begin(), f.end(), '\''), f.end());
        f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
        if (!trim(f).empty()) s.font_family = trim(f);
    }
    s.font_size = std::max(0.0, length(prop(p, "font-size"), s.font_size));
    if (auto v = prop(p, "letter-spacing")) s.letter_spacing = trim(v) == "normal" ? 0 : length(v, s.letter_spacing);
    if (auto v = prop(p, "font-weight")) {
        std::string w = trim(v);
        // Numeric weights count as bold from 600 up; atoi gives 0 for a word such as "normal".
        s.bold = w == "bold" || w == "bolder" || std::atoi(w.c_str()) >= 600;
    }
    if (auto v = prop(p, "text-anchor")) {
        std::string a = trim(v);
        s.anchor = a == "middle" ? TextAlign::Center : a == "end" ? TextAlign::Right : TextAlign::Left;
    }
    return s;
}

// ---- paths as absolute moves, lines, cubics and closes

struct Seg {
    enum Kind { Move, Line, Cubic, Close } kind;
    // Move and Line use p[0], Cubic holds two control points and then the end point, and Close
    // uses none.
    Point p[3];
};
using Path = std::vector<Seg>;

// Turns an arc given by its end points into cubics. It works in the ellipse's own axes, with the
// origin midway between the ends: there it finds the centre (cxp, cyp), then the start angle t1
// and the signed turn dt, and cuts the turn into pieces of a quarter at most.
void arc_to(Path& out, Point p0, double rx, double ry, double phi_deg, bool large, bool sweep, Point p1) {
    // Equal ends do not determine an arc, so nothing is added.
    if (p0.x == p1.x && p0.y == p1.y) return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back({Seg::Line, {p1}});
        return;
    }
    double phi = phi_deg * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
    double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    // Above 1 the radii are too small to reach both ends, and both grow by its root until the ends
    // lie on a diameter. For a half distance of 5 along x and radii of 2.5, lambda is 4 and the
    // radii become 5.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // When the ends lie on a diameter, rounding can bring num just below 0; the max keeps the root
    // from giving NaN.
    double co = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two such ellipses pass through both ends, with centres on opposite sides of the line between
    // them; comparing the flags picks one.
    if (large == sweep) co = -co;
    double cxp = co * rx * y1 / ry, cyp = -co * ry * x1 / rx;
    double cx = cp * cxp - sp * cyp + (p0.x + p1.x) / 2, cy = sp * cxp + cp * cyp + (p0.y + p1.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // atan2 gives the short way round, between minus and plus half a turn. When its sign disagrees
    // with the sweep direction, a full turn is added or taken off: -90 degrees with sweep set
    // becomes 270.
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (sweep && dt < 0) dt += 2 * M_PI;
    // The 1e-9 stops an exact quarter turn that rounding made a trifle longer from being cut in
    // two. A half turn gives n = 2.
    int n = std::max(1, static_cast<int>(std::ceil(std::abs(dt) / (M_PI / 2) - 1e-9)));
    // Control points lie on the tangents at k times the radius: for a quarter turn k = 4/3 *
    // tan(22.5 degrees), about 0.552. A negative step makes k negative and so reverses the
    // tangents.
    double step = dt / n, k = 4.0 / 3.0 * std::tan(step / 4);
    auto pt = [&](double t, double ox, double oy) {
        double x = rx * (std::cos(t) + ox), y = ry * (std::sin(t) + oy);
        return Point{cx + cp * x - sp * y, cy + sp * x + cp * y};
    };
    for (int i = 0; i < n; ++i) {
        double a = t1 + step * i, b = a + step;
        Point c1 = pt(a, -k * std::sin(a), k * std::cos(a));
        Point c2 = pt(b, k * std::sin(b), -k * std::cos(b));
        // The last piece ends on the given point itself, so no rounding gap opens before the next
        // segment.
        Point e = i == n - 1 ? p1 : pt(b, 0, 0);
        out.push_back({Seg::Cubic, {c1, c2, e}});
    }
}

// cur is the pen, start the first point of the current sub-path and last_ctrl the control point
// that S and T mirror. On bad data the segments read so far are returned, so a damaged path is
// drawn up to the error.
Path parse_path(const std::string& d) {
    Path out;
    size_t i = 0;
    char cmd = 0;
    Point cur{}, start{}, last_ctrl{};
    char prev = 0;
    while (true) {
        while (i < d.size() && is_sep(d[i])) ++i;
        if (i >= d.size()) break;
        // Without a letter the last command repeats, so "L1 1 2 2" gives two lines. cmd is 0 at
        // the start and after Z, where a bare number ends the parse.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            cmd = d[i++];
        } else if (!cmd) {
            trace("SVG: bad path data");
            break;
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char C = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        auto num = [&](double& v) { return read_number(d, i, v); };
        // Relative points count from cur, which the curve commands move only after their last
        // point is read; thus all three points of a "c" share one origin.
        auto pt = [&](Point& p) {
            if (!num(p.x) || !num(p.y)) return false;
            if (rel) { p.x += cur.x; p.y += cur.y; }
            return true;
        };
        bool ok = true;
        switch (C) {
            case 'Z':
                out.push_back({Seg::Close, {}});
                // Closing takes the pen back to the start of the sub-path, and a relative command
                // that follows counts from there.
                cur = start;
                break;
            case 'M': {
                Point p;
                if (!(ok = pt(p))) break;
                out.push_back({Seg::Move, {p}});
                cur = start = p;
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            }
            case 'L': {
                Point p;
                if (!(ok = pt(p))) break;
                out.push_back({Seg::Line, {p}});
                cur = p;
                break;
            }
            case 'H': {
                double x;
                if (!(ok = num(x))) break;
                cur.x = rel ? cur.x + x : x;
                out.push_back({Seg::Line, {cur}});
                break;
            }
            case 'V': {
                double y;
                if (!(ok = num(y))) break;
                cur.y = rel ? cur.y + y : y;
                out.push_back({Seg::Line, {cur}});
                break;
            }
            case 'C': {
                Point a, b, e;
                if (!(ok = pt(a) && pt(b) && pt(e))) break;
                out.push_back({Seg::Cubic, {a, b, e}});
                last_ctrl = b;
                cur = e;
                break;
            }
            case 'S': {
                Point b, e;
                if (!(ok = pt(b) && pt(e))) break;
                // Mirrors the previous control point about the pen, so the curves join smoothly:
                // pen (10, 0) and last_ctrl (8, 3) give (12, -3). After anything but C or S there
                // is nothing to mirror, and the pen position itself is used.
                Point a = (prev == 'C' || prev == 'S') ? Point{2 * cur.x - last_ctrl.x, 2 * cur.y - last_ctrl.y} : cur;
                out.push_back({Seg::Cubic, {a, b, e}});
                last_ctrl = b;
                cur = e;
                break;
            }
            case 'Q':
            case 'T': {
                Point q, e;
                if (C == 'Q') {
                    if (!(ok = pt(q) && pt(e))) break;
                } else {
                    if (!(ok = pt(e))) break;
                    q = (prev == 'Q' || prev == 'T') ? Point{2 * cur.x - last_ctrl.x, 2 * cur.y - last_ctrl.y} : cur;
                }
                // Raises the quadratic to a cubic of the same shape: each control point lies two
                // thirds of the way from its end to q. From (0, 0) over (3, 3) to (6, 0) this
                // gives (2, 2) and (4, 2).
                Point a{cur.x + 2.0 / 3 * (q.x - cur.x), cur.y + 2.0 / 3 * (q.y - cur.y)};
                Point b{e.x + 2.0 / 3 * (q.x - e.x), e.y + 2.0 / 3 * (q.y - e.y)};
                out.push_back({Seg::Cubic, {a, b, e}});
                // Keeps q and not the cubic's points, since a following T mirrors the quadratic
                // control point.
                last_ctrl = q;
                cur = e;
                break;
            }
            case 'A': {
                double rx, ry, rot;
                bool large, sweep;
                Point e;
                // && reads the values strictly in order and stops at the first missing one. The
                // flags need read_flag(), as read_number() would take "01" as one number.
                if (!(ok = num(rx) && num(ry) && num(rot) && read_flag(d, i, large) && read_flag(d, i, sweep) && pt(e)))
                    break;
                arc_to(out, cur, rx, ry, rot, large, sweep, e);
                cur = e;
                break;
            }
            // How many values belong to an unknown command is not known, so there is no place to
            // resume and the path ends here.
            default:
                trace(std::string("SVG: unknown path command ") + cmd);
                return out;
        }
        if (!ok) {
            trace("SVG: bad path data near offset " + std::to_string(i));
            break;
        }
        // Holds the upper-case letter, so S and T recognise relative and absolute predecessors
        // alike.
        prev = C;
        if (C == 'Z') cmd = 0;  // a number after Z has no command
    }
    return out;
}

// Runs from the right-hand end through the left-hand one in two half turns, because arc_to() adds
// nothing for a single arc back to its start.
void ellipse_path(Path& p, double cx, double cy, double rx, double ry) {
    Point s{cx + rx, cy};
    p.push_back({Seg::Move, {s}});
    arc_to(p, s, rx, ry, 0, false, true, {cx - rx, cy});
    arc_to(p, {cx - rx, cy}, rx, ry, 0, false, true, s);
    p.push_back({Seg::Close, {}});
}

Path rect_path(double x, double y, double w, double h, double rx, double ry) {
    Path p;
    // A rectangle without area gives an empty path, for which draw() does nothing.
    if (w <= 0 || h <= 0) return p;
    // Two corners can at most meet in the middle of a side: a width of 10 turns an rx of 8 into 5.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    // Rounding needs both radii; with either at 0 the corners are square.
    if (rx <= 0 || ry <= 0) {
        p = {{Seg::Move, {{x, y}}}, {Seg::Line, {{x + w, y}}}, {Seg::Line, {{x + w, y + h}}},
             {Seg::Line, {{x, y + h}}}, {Seg::Close, {}}};
        return p;
    }
    p.push_back({Seg::Move, {{x + rx, y}}});
    p.push_back({Seg::Line, {{x + w - rx, y}}});
    arc_to(p, {x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
    p.push_back({Seg::Line, {{x + w, y + h - ry}}});
    arc_to(p, {x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
    p.push_back({Seg::Line, {{x + rx, y + h}}});
    arc_to(p, {x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
    p.push_back({Seg::Line, {{x, y + ry}}});
    arc_to(p, {x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
    p.push_back({Seg::Close, {}});
    return p;
}

Path points_path(const std::string& pts, bool close) {
    std::vector<double> v = numbers(pts);
    Path p;
    // A last number without a partner is dropped: five numbers give two points, a move and a line.
    for (size_t k = 0; k + 1 < v.size(); k += 2) p.push_back({k == 0 ? Seg::Move : Seg::Line, {{v[k], v[k + 1]}}});
    if (close && !p.empty()) p.push_back({Seg::Close, {}});
    return p;
}

// Encloses end points and control points. A cubic stays within the hull of its four points, so the
// box holds the whole curve but can be larger than it. An empty path gives a box of zeros.
Rect path_box(const Path& p) {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (auto& s : p) {
        int n = s.kind == Seg::Cubic ? 3 : s.kind == Seg::Close ? 0 : 1;
        for (int k = 0; k < n; ++k) {
            const Point& q = s.p[k];
            // The first point sets all four edges; otherwise the zeros they start with would pull
            // the box to the origin.
            if (!any) { l = r = q.x; t = b = q.y; any = true; }
            l = std::min(l, q.x); r = std::max(r, q.x); t = std::min(t, q.y); b = std::max(b, q.y);
        }
    }
    return {l, t, r - l, b - t};
}

// Splits m into translate * rotate * scale when it has no skew.
bool decompose(const Matrix& m, double& x, double& y, double& rot, double& sx, double& sy) {
    // sx is a length and so never negative; a mirroring goes into the sign of sy through the
    // determinant. scale(-1, 1) comes out as sx = 1, sy = -1 and a rotation of 180 degrees.
    sx = std::hypot(m.a, m.b);
    if (sx == 0) return false;
    double det = m.a * m.d - m.b * m.c;
    sy = det / sx;
    double r = std::atan2(m.b, m.a);
    double c = -sy * std::sin(r), d = sy * std::cos(r);
    // Rounding errors grow with the values, so the tolerance does too.
    double tol = 1e-9 * std::max({1.0, std::abs(m.c), std::abs(m.d)});
    // Rebuilds c and d from the angle and sy; a skew shows as a difference. skewX(45) has c = 1
    // where the rebuilt value is 0, so it is turned down.
    if (std::abs(c - m.c) > tol || std::abs(d - m.d) > tol) return false;
    x = m.tx;
    y = m.ty;
    rot = r * 180 / M_PI;
    return true;
}

bool is_identity(const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0; }

}  // namespace

// ---- the document

struct SvgDocument::Impl {
    pugi::xml_document doc;
    std::string base_dir, label;
    std::unordered_map<std::string, pugi::xml_node> ids;

    // A gradient may take settings from another through href, and its own attribute wins over the
    // one referred to. The depth limit ends chains that lead back to themselves. The result is
    // empty when no element of the chain has the attribute.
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

    // Finds the first gradient along the href chain that has stops. They come from that one
    // element whole and are not merged with those of others.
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
        bool user = attr_chain(g, "gradientUnits") == "userSpaceOnUse";
        // What 100% stands for: the document's reference size in user space, or 1 when coordinates
        // are parts of the box.
        double ref_w = user ? width_ref : 1, ref_h = user ? height_ref : 1;
        auto len = [&](const char* name, double def, double ref) {
            std::string v = attr_chain(g, name);
            return length(v.empty() ? nullptr : v.c_str(), def, ref);
        };
        // Stretches the range 0 to 1 over the box: with a box at (10, 20) of 100 by 50, the point
        // (0.5, 0.5) lands on (60, 45).
        Matrix units = user ? Matrix{} : Matrix{box.width, 0, 0, box.height, box.x, box.y};
        Matrix gt = parse_transform(attr_chain(g, "gradientTransform"));
        Matrix canon;
        if (kind == "linearGradient") {
            f.type = Graphics::GradientFill::Type::Linear;
            canon = Graphics::gradient_line(len("x1", 0, ref_w), len("y1", 0, ref_h), len("x2", ref_w, ref_w),
                                            len("y2", 0, ref_h));
        } else {
            f.type = Graphics::GradientFill::Type::Radial;
            double cx = len("cx", 0.5 * ref_w, ref_w), cy = len("cy", 0.5 * ref_h, ref_h);
            // A radius has no axis of its own, so its reference is the diagonal divided by the
            // root of 2: 300 by 400 gives about 353.6. In box units that is 1, and the default
            // radius 0.5.
            double r = len("r", 0.5 * std::hypot(ref_w, ref_h) / std::sqrt(2.0), std::hypot(ref_w, ref_h) / std::sqrt(2.0));
            double fx = len("fx", cx, ref_w), fy = len("fy", cy, ref_h);
            double dist = std::hypot(fx - cx, fy - cy), ang = std::atan2(fy - cy, fx - cx);
            // Keeps the scale and the division by r below from meeting a zero.
            r = std::max(r, 1e-9);
            // Turned so that the x axis points from the centre to the focus; f.focal then needs
            // only the distance, as a part of the radius.
            canon = Matrix::translate(cx, cy) * Matrix::rotate_degrees(ang * 180 / M_PI) * Matrix::scale(r, r);
            // Stays under 1, so the focus remains within the circle.
            f.focal = std::min(dist / r, 0.99);
        }
        // Read from the right: the basic gradient, its own transform, the box units, then the same
        // bake that draw() applies to the points, so that fill and outline stay together.
        f.matrix = bake * units * gt * canon;
        std::string spread = attr_chain(g, "spreadMethod");
        f.spread = spread == "reflect"  ? Graphics::GradientFill::Spread::Reflect
                   : spread == "repeat" ? Graphics::GradientFill::Spread::Repeat
                                        : Graphics::GradientFill::Spread::Pad;
        double last = 0;
        for (auto s : stops_of(g).children("stop")) {
            Props p = props_of(s);
            Graphics::GradientStop st;
            // An offset cannot go back behind the one before it: 0.6 followed by 0.4 gives 0.6
            // twice.
            st.offset = std::clamp(length(prop(p, "offset"), 0, 1), last, 1.0);
            last = st.offset;
            const char* c = prop(p, "stop-color");
            st.rgb = c ? parse_color(c).value_or(0) : 0;
            st.alpha = opacity_value(prop(p, "stop-opacity"), 1) * opacity;
            f.stops.push_back(st);
        }
        // A gradient that is returned has at least one stop, which draw() relies on when it takes
        // the first one for a stroke.
        if (f.stops.empty()) return std::nullopt;
        return f;
    }

    // Reference size for percentages in user-space gradients. parse() takes it from the viewBox,
    // or from the document size when there is none.
    double width_ref = 1, height_ref = 1;

    // Emits a path into g with the element's style, its points mapped by `bake`.
    void draw(Graphics& gr, const Path& path, const Style& st, const Matrix& bake, double opacity) const {
        if (path.empty()) return;
        Rect box = path_box(path);
        bool filled = false;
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
            // The points go through bake but the thickness is a single number, so it grows by the
            // root of the area factor: a bake that scales by 2 and 8 gives 4.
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
        for (auto& s : path) {
            switch (s.kind) {
                case Seg::Move: { Point p = bake.apply(s.p[0]); gr.move_to(p.x, p.y); break; }
                case Seg::Line: { Point p = bake.apply(s.p[0]); gr.line_to(p.x, p.y); break; }
                case Seg::Cubic: {
                    Point a = bake.apply(s.p[0]), b = bake.apply(s.p[1]), c = bake.apply(s.p[2]);
                    gr.cubic_curve_to(a.x, a.y, b.x, b.y, c.x, c.y);
                    break;
                }
                case Seg::Close: gr.close_path(); break;
            }
        }
        // Ends fill and line here, because the next unnamed shape may draw into the same Graphics
        // with another style.
        gr.end_fill();
        gr.line_style_none();
    }

    static bool hidden(const Props& p) {
        const char* d = prop(p, "display");
        return d && trim(d) == "none";
    }

    // Sets a node's transform from m, or reports that it must be baked.
    static bool place(Node& n, const Matrix& m) {
        double x, y, r, sx, sy;
        // n is untouched on failure, so the caller can still give it another transform.
        if (!decompose(m, x, y, r, sx, sy)) return false;
        n.x = x; n.y = y; n.rotation = r; n.scale_x = sx; n.scale_y = sy;
        return true;
    }

    // The outline in the element's own units, before its transform. A circle or ellipse without a
    // positive radius, and an element not listed here, give an empty path.
    Path geometry(const pugi::xml_node& el, const Props& p) const {
        std::string n = el.name();
        auto L = [&](const char* a, double def = 0) { return length(prop(p, a), def); };
        if (n == "path") return parse_path(p.count("d") ? p.at("d") : "");
        if (n == "rect") {
            const char* rxs = prop(p, "rx");
            const char* rys = prop(p, "ry");
            // -1 marks an absent radius. When one of the two is given it serves for both; when
            // neither is, the max below makes both 0 and the corners square.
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
        // Joins the text of nested elements into one field, which has the style of the outer
        // element.
        for (auto t : el.select_nodes(".//text()")) s += t.node().value();
        // Collapse the XML layout whitespace as SVG does.
        std::string out;
        bool space = false;
        for (char c : s) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            // A run of blanks and line breaks shrinks to its first blank: "a", a line break, two
            // blanks and "b" become "a b".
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
        std::vector<double> xs = numbers(prop(p, "x") ? prop(p, "x") : ""), ys = numbers(prop(p, "y") ? prop(p, "y") : "");
        double x = xs.empty() ? 0 : xs[0], y = ys.empty() ? 0 : ys[0];
        // Measured after the text and the format are set, since the width follows from them.
        double w = tf->box_width();
        // x is where the text starts, is centred or ends. With x = 100 and w = 40 the left edge is
        // 80 for a middle anchor and 60 for an end one; a start anchor moves it left by kGutter.
        double left = st.anchor == TextAlign::Center ? x - w / 2 : st.anchor == TextAlign::Right ? x - w : x - TextField::kGutter;
        // y names the baseline in SVG but the node is placed by its top, hence the shift up by
        // baseline().
        Matrix local = m * Matrix::translate(left, y - tf->baseline());
        // A text field has no points to bake, so under a skew it keeps just the mapped position.
        if (!place(*tf, local)) place(*tf, Matrix::translate(local.tx, local.ty));
        return tf;
    }


    void add_image(Container& parent, const Props& p, const Matrix& m) const {
        std::string href = prop(p, "href") ? prop(p, "href") : prop(p, "xlink:href") ? prop(p, "xlink:href") : "";
        // Loads file references relative to base_dir; embedded data, absolute paths and names with
        // ".." are traced and left out. The trace is cut to 40 characters, as embedded data can be
        // very long.
        if (href.empty() || href.rfind("data:", 0) == 0 || href.find("..") != std::string::npos || href[0] == '/') {
            trace("SVG: " + label + ": image reference not supported: " + href.substr(0, 40));
            return;
        }
        auto bmp = BitmapData::load_png(base_dir.empty() ? href : base_dir + "/" + href);
        if (!bmp) return;
        auto node = std::make_shared<Bitmap>(bmp, true);
        if (auto id = prop(p, "id")) node->name = id;
        double w = length(prop(p, "width"), bmp->width()), h = length(prop(p, "height"), bmp->height());
        // Scales pixels to the size asked for: 200 pixels with a width of 50 give 0.25. An image
        // without pixels gets a factor of 1 to avoid dividing by zero.
        Matrix local = m * Matrix::translate(length(prop(p, "x"), 0), length(prop(p, "y"), 0)) *
                       Matrix::scale(bmp->width() ? w / bmp->width() : 1, bmp->height() ? h / bmp->height() : 1);
        if (!place(*node, local)) place(*node, Matrix::translate(local.tx, local.ty));
        parent.add_child(node);
    }

    // Builds the children of `el` into `parent`; `bake` maps their coordinates into the parent's.
    void build_children(const pugi::xml_node& el, Container& parent, const Style& st, const Matrix& bake) const {
        std::shared_ptr<Shape> run;  // the shape that consecutive unnamed shapes draw into
        for (auto c : el.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string n = c.name();
            // Definitions and descriptions are not drawn in place; gradients are reached through
            // the id index instead.
            if (n == "defs" || n == "title" || n == "desc" || n == "metadata" || n == "style" || n == "linearGradient" ||
                n == "radialGradient" || n == "clipPath" || n == "mask" || n == "symbol" || n == "pattern")
                continue;
            Props p = props_of(c);
            // Leaves out the element with all its descendants, since the walk goes no deeper here.
            if (hidden(p)) continue;
            Style cs = inherit(st, p);
            Matrix own = parse_transform(prop(p, "transform") ? prop(p, "transform") : "");
            double opacity = opacity_value(prop(p, "opacity"), 1);
            const char* id = prop(p, "id");
            if (n == "g" || n == "svg" || n == "a") {
                // A node of its own ends the run. Later shapes must go into a new Shape behind it,
                // or they would be drawn with the earlier ones and out of document order.
                run.reset();
                parent.add_child(build_group(c, p, cs, bake * own, opacity));
            } else if (n == "text") {
                run.reset();
                auto t = text_node(c, p, cs, bake * own);
                // Multiplied and not assigned, because text_node() may already have put the fill
                // opacity there.
                t->alpha *= opacity;
                parent.add_child(t);
            } else if (n == "image") {
                run.reset();
                add_image(parent, p, bake * own);
            } else if (n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" || n == "polyline" ||
                       n == "polygon") {
                Path path = geometry(c, p);
                // A shape with an id gets a node that carries this name; shapes without one share
                // a Shape to keep the tree small.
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
                    // Opacity goes into the colours and not the node, since the shapes of one run
                    // may differ in it.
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
        // Stays the identity when m could be set on the group, whose children are then in its own
        // coordinates. m must take effect in one of the two places; in both it would count twice.
        Matrix bake;
        if (!is_identity(m) && !place(*g, m)) bake = m;  // skewed: carried into the content
        build_children(el, *g, st, bake);
        return g;
    }
};

SvgDocument::SvgDocument() : impl_(std::make_unique<Impl>()) {}
SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("SVG: cannot open " + path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    size_t slash = path.find_last_of('/');
    // The file's directory becomes the base for image references; a path without a slash gives an
    // empty base, and the references are used as they are.
    return parse(ss.str(), slash == std::string::npos ? "" : path.substr(0, slash), path);
}

std::shared_ptr<SvgDocument> SvgDocument::parse(const std::string& text, const std::string& base_dir,
                                                const std::string& label) {
    std::shared_ptr<SvgDocument> d(new SvgDocument());
    pugi::xml_parse_result r = d->impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node root = d->impl_->doc.child("svg");
    if (!r || !root) {
        trace("SVG: cannot parse " + label + (r ? ": no <svg> root" : std::string(": ") + r.description()));
        return nullptr;
    }
    d->impl_->base_dir = base_dir;
    d->impl_->label = label;
    // emplace keeps an existing entry, so of several elements with the same id the first in the
    // document wins.
    for (auto x : root.select_nodes("//*[@id]")) d->impl_->ids.emplace(x.node().attribute("id").value(), x.node());
    std::vector<double> vb = numbers(root.attribute("viewBox").value());
    // A missing width or height is taken from the viewBox, and is 0 when there is none.
    d->width_ = length(root.attribute("width").value(), vb.size() == 4 ? vb[2] : 0);
    d->height_ = length(root.attribute("height").value(), vb.size() == 4 ? vb[3] : 0);
    d->impl_->width_ref = vb.size() == 4 ? vb[2] : d->width_;
    d->impl_->height_ref = vb.size() == 4 ? vb[3] : d->height_;
    return d;
}

// Each call makes new nodes from the XML tree, so callers can change one copy without touching
// another.
std::shared_ptr<Container> SvgDocument::instantiate() const {
    auto root = std::make_shared<Container>();
    pugi::xml_node svg = impl_->doc.child("svg");
    Props p = props_of(svg);
    Style st = inherit(Style{}, p);
    std::vector<double> vb = numbers(svg.attribute("viewBox").value());
    Matrix m;
    // Moves the viewBox corner to the origin and stretches the box to the document size: for "10
    // 10 100 100" at 200 by 200, (60, 60) lands on (100, 100). Without positive sizes only the
    // corner is moved.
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
    for (auto a = el.parent(); a && a.type() == pugi::node_element; a = a.parent()) chain.push_back(a);
    Style st;
    // Goes from the root inwards, so a nearer ancestor overrides a farther one. Only styles are
    // collected: the transforms and opacity of the ancestors are left out, so the node stands in
    // the element's own surroundings.
    for (auto a = chain.rbegin(); a != chain.rend(); ++a) st = inherit(st, props_of(*a));
    Props p = props_of(el);
    std::string n = el.name();
    Style cs = inherit(st, p);
    Matrix own = parse_transform(prop(p, "transform") ? prop(p, "transform") : "");
    double opacity = opacity_value(prop(p, "opacity"), 1);
    if (n == "g" || n == "svg" || n == "a") return impl_->build_group(el, p, cs, own, opacity);
    if (n == "text") return impl_->text_node(el, p, cs, own);
    // Anything else is taken for a shape. An element that geometry() does not know gives a Shape
    // with nothing drawn; null is kept for an unknown id.
    auto sh = std::make_shared<Shape>();
    sh->name = id;
    impl_->draw(sh->graphics, impl_->geometry(el, p), cs, own, opacity);
    return sh;
}

// Lists direct children of the root in document order. Ids deeper in the tree are not listed,
// though has_id() and instantiate() find them.
std::vector<std::string> SvgDocument::top_level_ids() const {
    std::vector<std::string> out;
    for (auto c : impl_->doc.child("svg").children())
        if (c.type() == pugi::node_element && c.attribute("id")) out.push_back(c.attribute("id").value());
    return out;
}

bool SvgDocument::has_id(const std::string& id) const { return impl_->ids.count(id) > 0; }

}  // namespace rt
