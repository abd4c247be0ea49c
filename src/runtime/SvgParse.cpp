/*
 * Turns the text found in SVG attributes into numbers, colours, paints, matrices, styles and
 * drawable paths. Most numeric parsing rests on one scanner that moves a shared cursor through the
 * string, so lists, transforms and path data accept the same number syntax. props_of merges an
 * element's attributes with its style text, and inherit lays the result over the parent's Style,
 * so styles must be resolved from the parent down. Path data and basic shapes end up as the same
 * absolute segments, with arcs and quadratics turned into cubics. Bad input yields a fallback, an
 * empty optional or whatever was read before the error.
 */
#include "runtime/SvgParse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "runtime/Trace.h"

namespace rt::svg {

// ---- small parsers

static bool is_sep(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ','; }

// An all-blank string makes the two ends meet, which gives an empty result.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Reads one number at s[i], skipping separators first; false when none is there.
static bool read_number(const std::string& s, size_t& i, double& out) {
    while (i < s.size() && is_sep(s[i])) ++i;
    // Separators stay consumed even on failure, while out is written only on success, so a
    // caller's earlier value survives a miss.
    if (i >= s.size()) return false;
    size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    bool digits = false, dot = false;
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
    if (!digits) return false;
    // The exponent is taken only when a digit follows it. In "2em" the scan stops after the 2 and
    // leaves "em" to be read as a unit.
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            j = k;
        }
    }
    // Too large for a double: no number (an infinity would spoil every sum it meets).
    double d = std::strtod(s.substr(i, j - i).c_str(), nullptr);
    if (!std::isfinite(d)) return false;
    out = d;
    i = j;
    return true;
}

// The whole text is one number, with the suffix when one is given (blanks around it).
static bool whole_number(const std::string& text, double& out, const char* suffix, bool& had_suffix) {
    // Unlike length, this rejects trailing text other than the suffix, so "5x" is an error here.
    // had_suffix is set only once a number has been read.
    std::string s = trim(text);
    size_t i = 0;
    if (!read_number(s, i, out)) return false;
    std::string rest = trim(s.substr(i));
    had_suffix = !rest.empty() && rest == suffix;
    return rest.empty() || had_suffix;
}

// An arc flag: a single 0 or 1, with or without separators.
static bool read_flag(const std::string& s, size_t& i, bool& out) {
    while (i < s.size() && is_sep(s[i])) ++i;
    // Exactly one character is consumed. Compact data such as "0110" holds two flags and then the
    // number 10, which read_number would swallow as 110.
    if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
    out = s[i] == '1';
    ++i;
    return true;
}

// Stops quietly at the first thing that is not a number and returns what came before it, so
// callers have to check the count.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> v;
    size_t i = 0;
    double d;
    while (read_number(s, i, d)) v.push_back(d);
    return v;
}

// A length in user units ("12", "12px", "50%" of `ref`); fallback when absent or bad.
double length(const char* text, double fallback, double ref) {
    if (!text || !*text) return fallback;
    std::string s = trim(text);
    size_t i = 0;
    double d;
    if (!read_number(s, i, d)) return fallback;
    // Only "%" and "pt" change the value; other units, "px" included, leave the number as it is.
    // With "pt", 12 becomes 12 * 4 / 3 = 16.
    std::string unit = trim(s.substr(i));
    if (unit == "%") d = d / 100 * ref;
    if (unit == "pt") d = d * 4.0 / 3.0;
    // Scaling can overflow even though the number read was finite, hence the second check.
    return std::isfinite(d) ? d : fallback;
}

// Multiplies the listed transforms from left to right, so the rightmost acts on a point first. A
// malformed entry ends the loop and keeps the product so far, while an unknown name is traced and
// skipped.
Matrix parse_transform(const std::string& s) {
    Matrix m;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (is_sep(s[i]))) ++i;
        size_t name_start = i;
        while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        std::string name = s.substr(name_start, i - name_start);
        size_t open = s.find('(', i), close = s.find(')', i);
        // Trailing blanks also end here, because they leave an empty name.
        if (name.empty() || open == std::string::npos || close == std::string::npos || close < open) break;
        std::vector<double> a = numbers(s.substr(open + 1, close - open - 1));
        // Moving past the bracket before the name is examined lets the continue below make
        // progress instead of reading the same entry again.
        i = close + 1;
        Matrix t;
        auto arg = [&](size_t k, double def) { return k < a.size() ? a[k] : def; };
        // A matrix without exactly six numbers falls through to the unknown branch, so the
        // indexing here stays in range.
        if (name == "matrix" && a.size() == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate") {
            t = Matrix::translate(arg(0, 0), arg(1, 0));
        } else if (name == "scale") {
            // A missing second factor copies the first, so scale(2) means 2 in both directions.
            t = Matrix::scale(arg(0, 1), arg(1, arg(0, 1)));
        } else if (name == "rotate") {
            double cx = arg(1, 0), cy = arg(2, 0);
            // Moves the centre to the origin, turns, and moves it back; without a centre both
            // shifts are zero.
            t = Matrix::translate(cx, cy) * Matrix::rotate_degrees(arg(0, 0)) * Matrix::translate(-cx, -cy);
        } else if (name == "skewX") {
            t = {1, 0, std::tan(arg(0, 0) * M_PI / 180), 1, 0, 0};
        } else if (name == "skewY") {
            t = {1, std::tan(arg(0, 0) * M_PI / 180), 0, 1, 0, 0};
        } else {
            trace("SVG: unknown transform " + name);
            continue;
        }
        m = m * t;
    }
    // Finite arguments can still multiply past the range of a double, and one bad entry would
    // spread to every point transformed, so the whole list is dropped.
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        trace("SVG: transform out of range: " + trace_text(s, 40));
        return {};
    }
    return m;
}

// Built once, on first use. Keys must be lower case because parse_color lowers its input before
// looking them up.
static const std::map<std::string, uint32_t>& named_colors() {
    static const std::map<std::string, uint32_t> m = {
        {"black", 0x000000},    {"white", 0xFFFFFF},   {"red", 0xFF0000},     {"green", 0x008000},
        {"lime", 0x00FF00},     {"blue", 0x0000FF},    {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},
        {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080},
        {"grey", 0x808080},     {"silver", 0xC0C0C0},  {"maroon", 0x800000},  {"olive", 0x808000},
        {"navy", 0x000080},     {"purple", 0x800080},  {"teal", 0x008080},    {"orange", 0xFFA500},
        {"brown", 0xA52A2A},    {"pink", 0xFFC0CB},    {"gold", 0xFFD700},    {"darkgray", 0xA9A9A9},
        {"lightgray", 0xD3D3D3}};
    return m;
}

// Returns 0xRRGGBB, or nothing when the text is not understood, which lets parse_paint tell a bad
// colour from black.
std::optional<uint32_t> parse_color(std::string s) {
    s = trim(s);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s.empty()) return std::nullopt;
    if (s[0] == '#') {
        std::string h = s.substr(1);
        // Each digit of the short form is doubled, so "#1af" becomes "11aaff".
        if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
        if (h.size() != 6 || h.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        return static_cast<uint32_t>(std::strtoul(h.c_str(), nullptr, 16));
    }
    if (s.rfind("rgb(", 0) == 0) {
        // The 4 is the length of "rgb(", which turns the bracket's position into a length; with no
        // closing bracket the rest of the text is used.
        std::string inner = s.substr(4, s.find(')') == std::string::npos ? std::string::npos : s.find(')') - 4);
        std::vector<double> v;
        std::stringstream ss(inner);
        std::string part;
        while (std::getline(ss, part, ',')) {
            double d;
            bool percent;
            if (!whole_number(part, d, "%", percent)) return std::nullopt;
            if (percent) d = d * 255 / 100;
            // Clamping comes before the conversion to an unsigned integer, which needs a value in
            // range. In "rgb(10%, 0, 300)", 10% gives 25.5, rounded to 26 below, and 300 becomes
            // 255.
            v.push_back(std::clamp(d, 0.0, 255.0));
        }
        if (v.size() != 3) return std::nullopt;
        return (static_cast<uint32_t>(v[0] + 0.5) << 16) | (static_cast<uint32_t>(v[1] + 0.5) << 8) |
               static_cast<uint32_t>(v[2] + 0.5);
    }
    // No current colour is tracked here, so the keyword resolves to black.
    if (s == "currentcolor") return 0x000000;
    auto it = named_colors().find(s);
    if (it != named_colors().end()) return it->second;
    return std::nullopt;
}

// An empty optional means "keep the parent's paint", whereas "none" returns a default Paint that
// replaces it. inherit depends on that difference.
std::optional<Paint> parse_paint(const std::string& raw) {
    std::string s = trim(raw);
    if (s.empty() || s == "inherit") return std::nullopt;
    Paint p;
    if (s == "none" || s == "transparent") return p;
    if (s.rfind("url(", 0) == 0) {
        size_t a = s.find('#'), b = s.find(')');
        if (a == std::string::npos || b == std::string::npos || b < a) return std::nullopt;
        p.kind = Paint::Url;
        // Only the id between '#' and ')' is kept; looking it up is left to the caller.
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

// Attributes go in first and style declarations overwrite them, so fill="red" with
// style="fill:blue" gives blue.
Props props_of(const pugi::xml_node& el) {
    Props p;
    for (auto a : el.attributes()) p[a.name()] = a.value();
    std::string style = el.attribute("style").value();
    std::stringstream ss(style);
    std::string decl;
    while (std::getline(ss, decl, ';')) {
        // Splitting at the first colon keeps later colons in the value; a piece without a colon,
        // such as the blank after a final semicolon, is skipped.
        size_t c = decl.find(':');
        if (c == std::string::npos) continue;
        p[trim(decl.substr(0, c))] = trim(decl.substr(c + 1));
    }
    return p;
}

// The pointer refers to text inside the map, so it is valid only while p lives and that entry is
// unchanged. Null means the property is absent.
const char* prop(const Props& p, const char* name) {
    auto it = p.find(name);
    return it == p.end() ? nullptr : it->second.c_str();
}

// A null or malformed value gives the fallback, which is how inherit passes the parent's opacity
// on. "50%" becomes 0.5.
double opacity_value(const char* v, double fallback) {
    double d;
    bool percent;
    if (!v || !whole_number(v, d, "%", percent)) return fallback;
    if (percent) d /= 100;
    return std::clamp(d, 0.0, 1.0);
}

// Starts from a copy of the parent, so an absent property keeps the inherited value. Numbers and
// paints that fail to parse keep it as well, but the keyword properties fall to a default when the
// word is not recognised.
Style inherit(const Style& parent, const Props& p) {
    Style s = parent;
    if (auto v = prop(p, "fill"))
        if (auto paint = parse_paint(v)) s.fill = *paint;
    if (auto v = prop(p, "stroke"))
        if (auto paint = parse_paint(v)) s.stroke = *paint;
    s.fill_opacity = opacity_value(prop(p, "fill-opacity"), s.fill_opacity);
    s.stroke_opacity = opacity_value(prop(p, "stroke-opacity"), s.stroke_opacity);
    // Negative widths become 0, and the miter limit below is held to at least 1.
    s.stroke_width = std::max(0.0, length(prop(p, "stroke-width"), s.stroke_width));
    s.miter_limit = std::max(1.0, length(prop(p, "stroke-miterlimit"), s.miter_limit));
    if (auto v = prop(p, "fill-rule")) s.even_odd = trim(v) == "evenodd";
    if (auto v = prop(p, "stroke-linecap")) {
        std::string c = trim(v);
        s.cap = c == "round"    ? Graphics::LineCap::Round
                : c == "square" ? Graphics::LineCap::Square
                                : Graphics::LineCap::Butt;
    }
    if (auto v = prop(p, "stroke-linejoin")) {
        std::string j = trim(v);
        s.join = j == "round"   ? Graphics::LineJoin::Round
                 : j == "bevel" ? Graphics::LineJoin::Bevel
                                : Graphics::LineJoin::Miter;
    }
    if (auto v = prop(p, "font-family")) {
        std::string f = trim(v);
        // Only the first family of the list is used: "'Open Sans', serif" gives Open Sans. If
        // nothing is left once quotes and blanks are gone, the parent's family stays.
        f = f.substr(0, f.find(','));
        f.erase(std::remove(f.begin(), f.end(), '\''), f.end());
        f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
        if (!trim(f).empty()) s.font_family = trim(f);
    }
    s.font_size = std::max(0.0, length(prop(p, "font-size"), s.font_size));
    if (auto v = prop(p, "letter-spacing")) s.letter_spacing = trim(v) == "normal" ? 0 : length(v, s.letter_spacing);
    if (auto v = prop(p, "font-weight")) {
        std::string w = trim(v);
        // atoi returns 0 for words, so "normal" comes out as not bold, while numeric weights count
        // as bold from 600 up.
        s.bold = w == "bold" || w == "bolder" || std::atoi(w.c_str()) >= 600;
    }
    if (auto v = prop(p, "text-anchor")) {
        std::string a = trim(v);
        s.anchor = a == "middle" ? TextAlign::Center : a == "end" ? TextAlign::Right : TextAlign::Left;
    }
    return s;
}

// ---- paths as absolute moves, lines, cubics and closes

static void arc_to(Path& out, Point p0, double rx, double ry, double phi_deg, bool large, bool sweep, Point p1) {
    if (p0.x == p1.x && p0.y == p1.y) return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back({Seg::Line, {p1}});
        return;
    }
    double phi = phi_deg * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
    double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    // Half the chord, turned into the ellipse's own axes, where the centre can be solved for
    // without the rotation.
    double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1 the radii cannot span the chord, so both grow by the same factor until they just do.
    // From (0,0) to (4,0) with radii 1, lambda is 4 and the radii become 2.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii have grown, num should be zero but rounding can make it slightly negative;
    // the max keeps the square root from giving NaN.
    double co = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both points; the sign picks the centre that fits the two flags.
    if (large == sweep) co = -co;
    double cxp = co * rx * y1 / ry, cyp = -co * ry * x1 / rx;
    double cx = cp * cxp - sp * cyp + (p0.x + p1.x) / 2, cy = sp * cxp + cp * cyp + (p0.y + p1.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // This has to come before the piece count, since converting a NaN or infinity to int is
    // undefined.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(t1) || !std::isfinite(dt) ||
        !std::isfinite(rx * ry)) {
        out.push_back({Seg::Line, {p1}});  // too large to bend: the chord
        return;
    }
    // atan2 gives the shorter way round, so a full turn is added or removed when its sign
    // disagrees with the sweep flag.
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (sweep && dt < 0) dt += 2 * M_PI;
    // Each piece covers at most a quarter turn, where a cubic follows an ellipse closely. The
    // small subtraction stops rounding from splitting an exact quarter in two; a half turn gives 2
    // pieces.
    int n = std::max(1, static_cast<int>(std::ceil(std::abs(dt) / (M_PI / 2) - 1e-9)));
    // k is the handle length on a unit circle, about 0.5523 for a quarter turn.
    double step = dt / n, k = 4.0 / 3.0 * std::tan(step / 4);
    // Takes a unit-circle point plus a tangent offset, scales it by the radii, rotates it and
    // moves it to the centre.
    auto pt = [&](double t, double ox, double oy) {
        double x = rx * (std::cos(t) + ox), y = ry * (std::sin(t) + oy);
        return Point{cx + cp * x - sp * y, cy + sp * x + cp * y};
    };
    for (int i = 0; i < n; ++i) {
        double a = t1 + step * i, b = a + step;
        Point c1 = pt(a, -k * std::sin(a), k * std::cos(a));
        Point c2 = pt(b, k * std::sin(b), -k * std::cos(b));
        // The last piece ends on p1 itself, so rounding cannot open a gap before the next segment.
        Point e = i == n - 1 ? p1 : pt(b, 0, 0);
        out.push_back({Seg::Cubic, {c1, c2, e}});
    }
}

// Each pass handles one command with one set of arguments. On bad data it returns the segments
// completed before the error.
Path parse_path(const std::string& d) {
    Path out;
    size_t i = 0;
    char cmd = 0;
    Point cur{}, start{}, last_ctrl{};
    char prev = 0;
    while (true) {
        while (i < d.size() && is_sep(d[i])) ++i;
        if (i >= d.size()) break;
        // Without a new letter cmd keeps its value, so "L 1 1 2 2" draws two lines.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            cmd = d[i++];
        } else if (!cmd) {
            trace("SVG: bad path data");
            break;
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char C = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        auto num = [&](double& v) { return read_number(d, i, v); };
        // A relative coordinate can sum past the largest double: that is bad data too.
        auto finite = [](double v) { return std::isfinite(v); };
        // Relative points are measured from cur, which changes only after the whole command is
        // read, so all three points of a "c" share the same origin.
        auto pt = [&](Point& p) {
            if (!num(p.x) || !num(p.y)) return false;
            if (rel) {
                p.x += cur.x;
                p.y += cur.y;
            }
            return finite(p.x) && finite(p.y);
        };
        bool ok = true;
        switch (C) {
            case 'Z':
                out.push_back({Seg::Close, {}});
                // The next relative command starts from the beginning of the closed subpath, not
                // from the last point drawn.
                cur = start;
                break;
            case 'M': {
                Point p;
                // This break leaves only the switch; the test of ok after it ends the loop.
                // Nothing has been pushed yet, so a half-read command leaves no segment.
                if (!(ok = pt(p))) break;
                out.push_back({Seg::Move, {p}});
                cur = start = p;
                // The case is kept: "m 10 10 5 5" moves to (10,10) and draws a line to (15,15).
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
                if (!(ok = num(x) && finite(rel ? cur.x + x : x))) break;
                cur.x = rel ? cur.x + x : x;
                out.push_back({Seg::Line, {cur}});
                break;
            }
            case 'V': {
                double y;
                if (!(ok = num(y) && finite(rel ? cur.y + y : y))) break;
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
                // The first control point mirrors the previous one through cur, so the curves join
                // smoothly: cur (10,0) and last_ctrl (8,3) give (12,-3). After a command other
                // than C or S, last_ctrl does not belong to a cubic, so cur is used.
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
                // A quadratic becomes an equal cubic by placing each control point two thirds of
                // the way from its end to q. From (0,0) through (3,3) to (6,0), they are (2,2) and
                // (4,2).
                Point a{cur.x + 2.0 / 3 * (q.x - cur.x), cur.y + 2.0 / 3 * (q.y - cur.y)};
                Point b{e.x + 2.0 / 3 * (q.x - e.x), e.y + 2.0 / 3 * (q.y - e.y)};
                out.push_back({Seg::Cubic, {a, b, e}});
                // Stores the quadratic's own control point, not a cubic one, because a following T
                // mirrors q.
                last_ctrl = q;
                cur = e;
                break;
            }
            case 'A': {
                double rx, ry, rot;
                bool large, sweep;
                Point e;
                // The order of the reads matters, since each one moves the shared cursor; && stops
                // at the first failure.
                if (!(ok = num(rx) && num(ry) && num(rot) && read_flag(d, i, large) && read_flag(d, i, sweep) && pt(e)))
                    break;
                arc_to(out, cur, rx, ry, rot, large, sweep, e);
                cur = e;
                break;
            }
            default: trace(std::string("SVG: unknown path command ") + cmd); return out;
        }
        if (!ok) {
            trace("SVG: bad path data near offset " + std::to_string(i));
            break;
        }
        prev = C;
        if (C == 'Z') cmd = 0;  // a number after Z has no command
    }
    return out;
}

// Appends two half arcs, because arc_to draws nothing when its start and end are the same point.
void ellipse_path(Path& p, double cx, double cy, double rx, double ry) {
    Point s{cx + rx, cy};
    p.push_back({Seg::Move, {s}});
    arc_to(p, s, rx, ry, 0, false, true, {cx - rx, cy});
    arc_to(p, {cx - rx, cy}, rx, ry, 0, false, true, s);
    p.push_back({Seg::Close, {}});
}

Path rect_path(double x, double y, double w, double h, double rx, double ry) {
    Path p;
    if (w <= 0 || h <= 0) return p;
    // Radii are capped at half the side so that opposite corners cannot overlap: width 10 with rx
    // 8 uses 5, and the straight top edge shrinks to zero length.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    // Corners are rounded only when both radii are positive.
    if (rx <= 0 || ry <= 0) {
        p = {{Seg::Move, {{x, y}}},
             {Seg::Line, {{x + w, y}}},
             {Seg::Line, {{x + w, y + h}}},
             {Seg::Line, {{x, y + h}}},
             {Seg::Close, {}}};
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
    // Writing k + 1 < size avoids unsigned wraparound on an empty list and drops an unpaired last
    // number.
    for (size_t k = 0; k + 1 < v.size(); k += 2) p.push_back({k == 0 ? Seg::Move : Seg::Line, {{v[k], v[k + 1]}}});
    if (close && !p.empty()) p.push_back({Seg::Close, {}});
    return p;
}

// Covers control points as well as end points, so the box holds each curve but can be larger than
// it. A path with no points gives a zero-sized box at the origin.
Rect path_box(const Path& p) {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (auto& s : p) {
        int n = s.kind == Seg::Cubic ? 3 : s.kind == Seg::Close ? 0 : 1;
        for (int k = 0; k < n; ++k) {
            const Point& q = s.p[k];
            if (!any) {
                l = r = q.x;
                t = b = q.y;
                any = true;
            }
            l = std::min(l, q.x);
            r = std::max(r, q.x);
            t = std::min(t, q.y);
            b = std::max(b, q.y);
        }
    }
    return {l, t, r - l, b - t};
}

// Splits m into translate * rotate * scale when it has no skew.
bool decompose(const Matrix& m, double& x, double& y, double& rot, double& sx, double& sy) {
    // The length of the transformed x axis, so sx is never negative and a mirroring ends up in sy.
    // A horizontal flip, a = -1 and d = 1, comes out as a 180 degree turn with sy = -1.
    sx = std::hypot(m.a, m.b);
    // With the x axis collapsed there is no direction to take an angle from.
    if (sx == 0) return false;
    double det = m.a * m.d - m.b * m.c;
    sy = det / sx;
    double r = std::atan2(m.b, m.a);
    // Rebuilds the second column from the angle and sy; a mismatch means skew. The tolerance grows
    // with the entries, so large scales are not rejected for rounding alone. On failure sx and sy
    // may already be overwritten, but x, y and rot are not.
    double c = -sy * std::sin(r), d = sy * std::cos(r);
    double tol = 1e-9 * std::max({1.0, std::abs(m.c), std::abs(m.d)});
    if (std::abs(c - m.c) > tol || std::abs(d - m.d) > tol) return false;
    x = m.tx;
    y = m.ty;
    rot = r * 180 / M_PI;
    return true;
}

// Compares exactly, so a matrix that is off by rounding does not count as the identity.
bool is_identity(const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0; }

}  // namespace rt::svg
