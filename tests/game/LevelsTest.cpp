/*
 * Checks the level records and their asset files against each other: number lists, SVG hit shapes,
 * glyph outlines and JPEG pictures. A record is read by position: 0 describes the masks, 1 the
 * picture, 2 the list of number and name pairs. SVG outlines pass through load_clip_file and
 * parse_d into Shape values, which replay turns into cairo paths for bounds, coverage, polygons
 * and hit tests. Outlines use picture units, 600 to a side, while grey levels and coverage use
 * 1200 pixels, so two pixels make one unit. The tests change no shared state, but the ink outlines
 * must already be in the build folder.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/OLEVELS/OLLevels.h"
#include "runtime/Image.h"
#include "runtime/Jpeg.h"
#include "runtime/Package.h"
#include "runtime/Svg.h"

namespace {

// The table of the ten target lists: entries, second shapes, name of number 4.
struct ListShape {
    // Equals 40 plus the size of seconds, since the numbers 1 to 40 have one first shape apiece; a
    // row with two seconds therefore holds 42.
    int entries;
    // A second shape is named after its first with "a" added, and its entry comes directly after
    // that first shape.
    std::vector<std::string> seconds;
    std::string four;
};
const ListShape kTable[10] = {
    {41, {"n8a"}, "n4"},   {41, {"n14a"}, "n4"},           {42, {"n1a", "n5a"}, "n4"},
    {40, {}, "n4b"},       {42, {"n18a", "n39a"}, "n4bv"}, {40, {}, "n4bv"},
    {41, {"n2a"}, "n4bv"}, {42, {"n13a", "n35a"}, "n4bv"}, {41, {"n31a"}, "n4bv"},
    {40, {}, "n4bv"},
};

// The eleven records with their display names: the ten pictures, then the demonstration.
std::vector<std::pair<std::string, rt::Value>> all_records() {
    std::vector<std::pair<std::string, rt::Value>> out;
    for (int i = 0; i < 10; ++i) out.push_back({"level index " + std::to_string(i), OEmbedsLevels::LEVELS[i]});
    // The pictures test compares this label to choose the expected picture size, so the two
    // strings must change together.
    out.push_back({"demonstration", OEmbedsLevels::iDataDemo});
    return out;
}

// Entry i is a pair: [0] is the number shown, [1] the shape name. The order is kept, because
// callers compare the result with the order of the SVG children.
std::vector<std::string> names_of(const rt::Value& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i][1].as_text());
    return out;
}

// A parsed target shape: its name, fill colour, and its outline replayed into cairo.
struct Shape {
    std::string name, element, fill;
    // One command letter with its absolute coordinates, in drawing order. The vector's length is 2
    // for M and L, 6 for C, 4 for Q and 0 for Z.
    std::vector<std::pair<char, std::vector<double>>> ops;
    std::string error;  // why the outline could not be read
};

// Reads the path data the level files use: absolute M, L, C, Q and Z.
void parse_d(const std::string& d, Shape& s) {
    const std::map<char, size_t> arity = {{'M', 2}, {'L', 2}, {'C', 6}, {'Q', 4}, {'Z', 0}};
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    skip();
    // A missing d attribute arrives here as an empty string, so it is reported instead of passing
    // as a shape without ink.
    if (d.empty()) s.error = "empty outline";
    while (i < d.size() && s.error.empty()) {
        char c = d[i++];
        auto it = arity.find(c);
        if (it == arity.end()) {
            s.error = std::string("command '") + c + "'";
            break;
        }
        std::vector<double> v;
        for (size_t k = 0; k < it->second; ++k) {
            skip();
            const char* start = d.c_str() + i;
            char* end = nullptr;
            // strtod reports where the number ended, so no separator is needed before a sign:
            // "10-5" gives 10 and then -5. If end has not moved, nothing was read.
            double x = std::strtod(start, &end);
            if (end == start) {
                s.error = "number expected";
                break;
            }
            i += static_cast<size_t>(end - start);
            v.push_back(x);
        }
        s.ops.push_back({c, v});
        // Moves past trailing blanks so that the loop ends cleanly at the end of the text;
        // otherwise a final space would be looked up as a command.
        skip();
    }
}

// Appends the outline to the current path of cr without filling or clearing it, so the caller
// picks the transform, fill rule and drawing call. Expects a shape whose error is empty, since it
// indexes the coordinates by command without checking their count.
void replay(cairo_t* cr, const Shape& s) {
    // The pen position is tracked here because a Q command needs its start point to be converted.
    double cx = 0, cy = 0;
    for (const auto& [c, v] : s.ops) {
        switch (c) {
            case 'M':
                cairo_move_to(cr, v[0], v[1]);
                cx = v[0];
                cy = v[1];
                break;
            case 'L':
                cairo_line_to(cr, v[0], v[1]);
                cx = v[0];
                cy = v[1];
                break;
            case 'C':
                cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
                cx = v[4];
                cy = v[5];
                break;
            case 'Q':
                // Cairo draws cubic curves, so the quadratic is raised by a degree: each control
                // point lies two thirds of the way from an end point to the quadratic's control
                // point. From (0,0) with control (3,3) to (6,0), the cubic controls are (2,2) and
                // (4,2).
                cairo_curve_to(cr, cx + 2.0 / 3 * (v[0] - cx), cy + 2.0 / 3 * (v[1] - cy),
                               v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
                cx = v[2];
                cy = v[3];
                break;
            case 'Z': cairo_close_path(cr); break;
        }
    }
}

struct Box {
    double x0, y0, x1, y1;
};

// Bounding box of the filled outline in picture units. A 1 x 1 surface is enough, because cairo
// computes fill extents from the path alone, ignoring surface size and clipping.
Box extents(const Shape& s) {
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    replay(cr, s);
    Box b{};
    cairo_fill_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return b;
}

struct Clip {
    // While this is false, problem holds the reason and children stays empty; the tests assert it
    // before using the shapes.
    bool loaded = false;
    std::string view_box, problem;
    // In document order, which the list comparison relies on.
    std::vector<Shape> children;
};

// The group "Masks" of an SVG file.
Clip load_clip_file(const std::string& path, const std::string& symbol = "Masks") {
    Clip clip;
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) {
        clip.problem = "cannot read " + path + ": " + r.description();
        return clip;
    }
    pugi::xml_node svg = doc.child("svg");
    clip.view_box = svg.attribute("viewBox").value();
    pugi::xml_node group = svg.find_child_by_attribute("g", "id", symbol.c_str());
    if (!group) {
        clip.problem = "no group " + symbol + " in " + path;
        return clip;
    }
    clip.loaded = true;
    for (pugi::xml_node n : group.children()) {
        // Comments and text between the elements are nodes too and would otherwise count as
        // nameless shapes.
        if (n.type() != pugi::node_element) continue;
        Shape s;
        s.element = n.name();
        s.name = n.attribute("id").value();
        s.fill = n.attribute("fill").value();
        parse_d(n.attribute("d").value(), s);
        clip.children.push_back(std::move(s));
    }
    return clip;
}

// The symbol "Masks" of a level's vector asset: the numbers' hit shapes.
Clip load_clip(const rt::Value& masks) {
    return load_clip_file(rt::package_path(masks["path"].as_text()), masks["symbol"].as_text());
}

// The outlines of the numbers' glyphs, which the generator writes beside its figures.
Clip load_ink(const rt::Value& masks) {
    // The file name comes from the asset name, not from the package path: asset "Level_1_QV2"
    // leads to level_figures/Level_1_QV2_ink.svg under the build folder. The group looked for is
    // the default, "Masks".
    return load_clip_file(std::string(QV_BUILD_DIR) + "/level_figures/" + masks["asset"].as_text() + "_ink.svg");
}

// Grey levels of a picture averaged down to 1200 pixels (2 per picture unit).
struct Grey {
    int side = 0;
    // Row by row, side values to a row; at() does no range check.
    std::vector<double> v;
    double at(int x, int y) const { return v[static_cast<size_t>(y) * side + x]; }
};

// Each output value is the mean of an f x f block of source pixels: a 2400-pixel picture gives f =
// 2 and averages four pixels, a 1200-pixel one gives f = 1 and is taken as it is. Expects a square
// picture whose side is a multiple of 1200. The channel weights add up to 1, so grey keeps the
// range of the channels.
Grey grey_of(cairo_surface_t* pic) {
    int w = cairo_image_surface_get_width(pic), f = w / 1200;
    Grey g;
    g.side = 1200;
    g.v.assign(1200u * 1200u, 0);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x) {
            double s = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    rt::Rgba p = rt::read_pixel(pic, x * f + i, y * f + j);
                    s += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
                }
            g.v[static_cast<size_t>(y) * 1200 + x] = s / (f * f);
        }
    return g;
}

// Coverage of some outlines (filled, and optionally widened by `grow` units) at 2 px per unit.
std::vector<unsigned char> coverage(const std::vector<const Shape*>& shapes, double grow, int& stride) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1200, 1200);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    // With even-odd filling, an inner contour cuts a hole whichever way it was drawn, so the holes
    // of digits count as uncovered.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Shape* sh : shapes) {
        replay(cr, *sh);
        if (grow > 0) {
            // Keeps the path for the stroke below; cairo_fill would discard it.
            cairo_fill_preserve(cr);
            // A stroke is centred on the outline and half of it falls outside, so twice grow
            // widens the shape by grow. With grow 8 the line is 16 units wide and reaches 8 units,
            // or 16 pixels, beyond the ink.
            cairo_set_line_width(cr, 2 * grow);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(d, d + static_cast<size_t>(stride) * 1200);
    cairo_surface_destroy(s);
    return out;
}

// An outline as closed polygons, for the distance between two outlines.
std::vector<std::vector<std::pair<double, double>>> polygons(const Shape& s) {
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    cairo_set_tolerance(cr, 0.05);
    replay(cr, s);
    cairo_path_t* p = cairo_copy_path_flat(cr);
    std::vector<std::vector<std::pair<double, double>>> out;
    // header.length counts the header itself as well as its points, so adding it lands on the next
    // header; the points start at d[1].
    for (int i = 0; i < p->num_data; i += p->data[i].header.length) {
        const cairo_path_data_t* d = &p->data[i];
        if (d->header.type == CAIRO_PATH_MOVE_TO) out.emplace_back();
        if ((d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO) && !out.empty())
            out.back().push_back({d[1].point.x, d[1].point.y});
    }
    cairo_path_destroy(p);
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return out;
}

// Smallest distance between two outlines, found by measuring each vertex of one against each edge
// of the other, both ways round. Two straight edges that do not cross are closest at an end point
// of one of them, so this is enough for separate outlines. With no points in either shape the
// result stays 1e9.
double outline_distance(const Shape& a, const Shape& b) {
    auto pa = polygons(a), pb = polygons(b);
    auto seg = [](std::pair<double, double> p, std::pair<double, double> u, std::pair<double, double> v) {
        double dx = v.first - u.first, dy = v.second - u.second, l2 = dx * dx + dy * dy;
        // t is the place of the nearest point along the edge, clamped to its two ends. A polygon
        // of one point has an edge of zero length, and the test on l2 avoids dividing by zero
        // there.
        double t = l2 > 0 ? std::clamp(((p.first - u.first) * dx + (p.second - u.second) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(p.first - u.first - t * dx, p.second - u.second - t * dy);
    };
    double best = 1e9;
    for (auto& ra : pa)
        for (auto& rb : pb)
            for (size_t i = 0; i < ra.size(); ++i)
                for (size_t k = 0; k < rb.size(); ++k) {
                    best = std::min(best, seg(ra[i], rb[k], rb[(k + 1) % rb.size()]));
                    best = std::min(best, seg(rb[k], ra[i], ra[(i + 1) % ra.size()]));
                }
    return best;
}

}  // namespace

// Builds the expected names from kTable and compares them in order, then checks the numbers
// separately. The third picture, with seconds n1a and n5a, must begin n1, n1a, n2, n3, n4, n5, n5a
// and hold 42 entries.
TEST(OEmbedsLevels, ListsFollowTheTable) {
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        const ListShape& want = kTable[i];
        rt::Value list = OEmbedsLevels::LEVELS[i][2];
        ASSERT_EQ(static_cast<size_t>(want.entries), list.size());
        std::vector<std::string> expected;
        for (int n = 1; n <= 40; ++n) {
            std::string first = n == 4 ? want.four : "n" + std::to_string(n);
            expected.push_back(first);
            if (std::find(want.seconds.begin(), want.seconds.end(), first + "a") != want.seconds.end())
                expected.push_back(first + "a");
        }
        EXPECT_EQ(expected, names_of(list));
        // Starts at 0 so that the first entry must carry number 1. After that a first shape raises
        // the number by one and a second repeats it; the names "n4b" and "n4bv" do not end in "a"
        // and count as firsts.
        int last = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            int number = list[k][0].as_int();
            EXPECT_GE(number, last);
            std::string name = list[k][1].as_text();
            bool second = name.back() == 'a';
            if (second) {
                EXPECT_EQ(number, last) << name << " must follow its first shape";
            } else {
                EXPECT_EQ(number, last + 1) << name;
            }
            last = number;
        }
        EXPECT_EQ(40, last);
    }
    rt::Value demo = OEmbedsLevels::iPicturesListDemo;
    EXPECT_EQ((std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"}), names_of(demo));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(k + 1, demo[k][0].as_int());
}

TEST(OEmbedsLevels, RecordsNameTheirAssets) {
    ASSERT_EQ(10u, OEmbedsLevels::LEVELS.size());
    const rt::Value* masks[10] = {&OEmbedsLevels::MasksLevel1, &OEmbedsLevels::MasksLevel2, &OEmbedsLevels::MasksLevel3,
                                  &OEmbedsLevels::MasksLevel4, &OEmbedsLevels::MasksLevel5, &OEmbedsLevels::MasksLevel6,
                                  &OEmbedsLevels::MasksLevel7, &OEmbedsLevels::MasksLevel8, &OEmbedsLevels::MasksLevel9,
                                  &OEmbedsLevels::MasksLevel10};
    const rt::Value* pictures[10] = {&OEmbedsLevels::PictureLevel1, &OEmbedsLevels::PictureLevel2,
                                     &OEmbedsLevels::PictureLevel3, &OEmbedsLevels::PictureLevel4,
                                     &OEmbedsLevels::PictureLevel5, &OEmbedsLevels::PictureLevel6,
                                     &OEmbedsLevels::PictureLevel7, &OEmbedsLevels::PictureLevel8,
                                     &OEmbedsLevels::PictureLevel9, &OEmbedsLevels::PictureLevel10};
    const rt::Value* lists[10] = {&OEmbedsLevels::iPicturesListLevel1, &OEmbedsLevels::iPicturesListLevel2,
                                  &OEmbedsLevels::iPicturesListLevel3, &OEmbedsLevels::iPicturesListLevel4,
                                  &OEmbedsLevels::iPicturesListLevel5, &OEmbedsLevels::iPicturesListLevel6,
                                  &OEmbedsLevels::iPicturesListLevel7, &OEmbedsLevels::iPicturesListLevel8,
                                  &OEmbedsLevels::iPicturesListLevel9, &OEmbedsLevels::iPicturesListLevel10};
    for (int i = 0; i < 10; ++i) {
        rt::Value rec = OEmbedsLevels::LEVELS[i];
        std::string n = std::to_string(i + 1);
        EXPECT_EQ("Level_" + n + "_QV2", rec[0]["asset"].as_text());
        EXPECT_EQ("Masks", rec[0]["symbol"].as_text());
        EXPECT_EQ("picture" + n + ".jpg", rec[1]["asset"].as_text());
        // The record holds the named members themselves, not copies.
        EXPECT_EQ(masks[i]->as_record(), rec[0].as_record());
        EXPECT_EQ(pictures[i]->as_record(), rec[1].as_record());
        EXPECT_EQ(lists[i]->as_list(), rec[2].as_list());
    }
    rt::Value demo = OEmbedsLevels::iDataDemo;
    EXPECT_EQ("Level_0", demo[0]["asset"].as_text());
    EXPECT_EQ("Masks", demo[0]["symbol"].as_text());
    EXPECT_EQ("intro1200.jpg", demo[1]["asset"].as_text());
    EXPECT_EQ(OEmbedsLevels::iPicturesListDemo.as_list(), demo[2].as_list());
}

TEST(OEmbedsLevels, TheCycleOfTen) {
    // Level 0 and level 10 share a record; level 47 (shown as 48) uses index 7.
    EXPECT_EQ(OEmbedsLevels::LEVELS[0 % 10].as_list(), OEmbedsLevels::LEVELS[10 % 10].as_list());
    rt::Value rec47 = OEmbedsLevels::LEVELS[47 % 10];
    EXPECT_EQ(42u, rec47[2].size());
    // Index 7 has the seconds n13a and n35a, which explains both the 42 entries above and the 2
    // expected here.
    int seconds = 0;
    for (const std::string& n : names_of(rec47[2])) seconds += n.back() == 'a';
    EXPECT_EQ(2, seconds);
    // In the third picture "n1a" has index 1; both it and index 0 show 1.
    rt::Value third = OEmbedsLevels::LEVELS[2][2];
    EXPECT_EQ("n1", third[0][1].as_text());
    EXPECT_EQ("n1a", third[1][1].as_text());
    EXPECT_EQ(1, third[0][0].as_int());
    EXPECT_EQ(1, third[1][0].as_int());
    EXPECT_EQ("n2", third[2][1].as_text());
}

TEST(OLLevels, LevelListAndLevelTime) {
    EXPECT_EQ(10, OLLevels::LevelCount());
    EXPECT_EQ(60, OLLevels::iTimeLevelDecrement);
    for (int level : {0, 3, 9, 10, 47, 123456}) EXPECT_EQ(300, OLLevels::_LevelList(level)[1].as_int()) << level;
    EXPECT_EQ(OLLevels::_LevelList(7).as_list(), OLLevels::_LevelList(47).as_list());
    // In C++ -1 % 10 is -1, not 9, so this pins down that a negative level wraps round to the last
    // record.
    EXPECT_EQ(OLLevels::_LevelList(9).as_list(), OLLevels::_LevelList(-1).as_list());
    // The cases sit on both sides of each step: 300 seconds, less 60 for every ten levels, and no
    // lower than 60. Level 29 gives 300 - 2 * 60 = 180, and level 47 reaches the floor of 60. For
    // INT_MAX the product of level / 10 and 60 exceeds int, so the last case covers overflow as
    // well.
    struct Case {
        int level, seconds;
    } cases[] = {{0, 300},  {9, 300},  {10, 240}, {19, 240}, {20, 180},     {29, 180},
                 {30, 120}, {39, 120}, {40, 60},  {47, 60},  {1000000, 60}, {INT_MAX, 60}};
    for (const Case& c : cases) EXPECT_EQ(c.seconds, OLLevels::LevelTime(c.level)) << "level " << c.level;
}

// The other asset tests build their paths through the same lookup, so when this one fails, look
// here first.
TEST(LevelAssets, ThePackageIsFoundBesideTheProgram) {
    ASSERT_FALSE(rt::package_dir().empty());
    EXPECT_TRUE(std::filesystem::is_directory(rt::package_dir()));
    std::string p = rt::package_path("levels/picture1.jpg");
    EXPECT_TRUE(std::filesystem::is_regular_file(p)) << p;
}

TEST(LevelAssets, EveryListMatchesItsClip) {
    for (const auto& [what, rec] : all_records()) {
        SCOPED_TRACE(what);
        Clip clip = load_clip(rec[0]);
        ASSERT_TRUE(clip.loaded) << clip.problem;
        EXPECT_EQ("0 0 600 600", clip.view_box);
        std::vector<std::string> children;
        for (const Shape& s : clip.children) children.push_back(s.name);
        // Every listed name present, in list order, and no other children.
        EXPECT_EQ(names_of(rec[2]), children);
        // The comparison above would still pass if the list and the file repeated the same name;
        // the set exposes such a duplicate.
        std::set<std::string> unique(children.begin(), children.end());
        EXPECT_EQ(children.size(), unique.size());
        for (const Shape& s : clip.children) {
            EXPECT_EQ("path", s.element) << s.name;
            EXPECT_EQ("", s.error) << s.name;
            // A fill must be "#" and six hex digits, the form the picture test parses. Indexing
            // [0] below is valid even for an empty string, where it yields the null character.
            EXPECT_EQ(7u, s.fill.size()) << s.name;
            EXPECT_EQ('#', s.fill[0]) << s.name;
        }
    }
}

TEST(LevelAssets, TargetsLieInsideThePictureAndApart) {
    for (const auto& [what, rec] : all_records()) {
        SCOPED_TRACE(what);
        Clip clip = load_clip(rec[0]);
        ASSERT_TRUE(clip.loaded) << clip.problem;
        std::vector<Box> boxes;
        for (const Shape& s : clip.children) {
            Box b = extents(s);
            EXPECT_GE(b.x0, 0) << s.name;
            EXPECT_GE(b.y0, 0) << s.name;
            EXPECT_LE(b.x1, 600) << s.name;
            EXPECT_LE(b.y1, 600) << s.name;
            // Large enough to tap on the 550-unit play field.
            EXPECT_GE(std::max(b.x1 - b.x0, b.y1 - b.y0), 14) << s.name;
            // boxes[j] belongs to clip.children[j], because a box is added for each child in turn;
            // comparing with the earlier ones covers each pair once.
            for (size_t j = 0; j < boxes.size(); ++j) {
                const Box& o = boxes[j];
                // Boxes that merely share an edge count as apart. The test is on bounding boxes,
                // so it is stricter than asking whether the outlines themselves overlap.
                bool apart = b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0;
                EXPECT_TRUE(apart) << s.name << " overlaps " << clip.children[j].name;
            }
            boxes.push_back(b);
        }
    }
}

// For each hit shape, draws a mask at the picture's own resolution, collects the picture pixels
// wholly inside it, and compares their median colour with the shape's fill. A shape that has
// shifted away from its number, or a picture that no longer fits its SVG, shows up as a colour
// mismatch.
TEST(LevelAssets, PicturesAreLargeEnoughAndShowEachNumberUnderItsShape) {
    for (const auto& [what, rec] : all_records()) {
        SCOPED_TRACE(what);
        bool demo = what == "demonstration";
        rt::SurfacePtr pic = rt::load_jpeg(rt::package_path(rec[1]["path"].as_text()));
        ASSERT_TRUE(pic);
        int side = cairo_image_surface_get_width(pic.get());
        EXPECT_EQ(side, cairo_image_surface_get_height(pic.get()));
        // The field zooms a 550-unit square up to 4 times: 2400 pixels keep it sharp. The
        // demonstration's 300-unit field zooms 2 times.
        EXPECT_EQ(demo ? 1200 : 2400, side);

        Clip clip = load_clip(rec[0]);
        ASSERT_TRUE(clip.loaded) << clip.problem;
        cairo_surface_flush(pic.get());
        for (const Shape& s : clip.children) {
            // Pixels fully inside the outline, at the picture's resolution.
            double k = side / 600.0;
            Box b = extents(s);
            // The mask covers just the shape's box, with ox, oy as its corner in the picture.
            // Starts are rounded down and ends up by one, then clamped to the picture: at k = 4, a
            // left edge of 100.3 units starts at pixel 401.
            int ox = std::max(0, int(b.x0 * k)), oy = std::max(0, int(b.y0 * k));
            int w = std::min(side, int(b.x1 * k) + 1) - ox, h = std::min(side, int(b.y1 * k) + 1) - oy;
            ASSERT_GT(w, 0) << s.name;
            ASSERT_GT(h, 0) << s.name;
            cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_t* cr = cairo_create(mask);
            // The translation is set before the scale and so is in pixels: a point x in picture
            // units lands at x * k - ox in the mask. Swapping the two calls would multiply the
            // offset by k.
            cairo_translate(cr, -ox, -oy);
            cairo_scale(cr, k, k);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            replay(cr, s);
            cairo_fill(cr);
            cairo_destroy(cr);
            cairo_surface_flush(mask);
            const unsigned char* m = cairo_image_surface_get_data(mask);
            int stride = cairo_image_surface_get_stride(mask);
            std::vector<int> rs, gs, bs;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (m[y * stride + x] == 255) {
                        rt::Rgba p = rt::read_pixel(pic.get(), ox + x, oy + y);
                        rs.push_back(p.r);
                        gs.push_back(p.g);
                        bs.push_back(p.b);
                    }
            cairo_surface_destroy(mask);
            ASSERT_GT(rs.size(), 50u) << s.name;
            // Takes its vector by value because nth_element reorders it. A median shrugs off stray
            // pixels from JPEG noise, which would pull a mean away from the fill colour.
            auto median = [](std::vector<int> v) {
                std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
                return v[v.size() / 2];
            };
            // Drops the "#" and reads the rest as one number: "#1a2b3c" becomes 0x1a2b3c, and the
            // shifts below split it into 26, 43 and 60.
            unsigned fill = std::stoul(s.fill.substr(1), nullptr, 16);
            EXPECT_NEAR(int((fill >> 16) & 255), median(rs), 10) << s.name;
            EXPECT_NEAR(int((fill >> 8) & 255), median(gs), 10) << s.name;
            EXPECT_NEAR(int(fill & 255), median(bs), 10) << s.name;
        }
    }
}

// Works on the glyph outlines, not on the larger hit shapes. It measures how textured the picture
// is, first as a whole and then round each number, and finally how far apart the numbers stand.
TEST(LevelAssets, NumbersHideInBusyPlacesAndNeverReadTogether) {
    for (const auto& [what, rec] : all_records()) {
        SCOPED_TRACE(what);
        rt::SurfacePtr pic = rt::load_jpeg(rt::package_path(rec[1]["path"].as_text()));
        ASSERT_TRUE(pic);
        Clip clip = load_ink(rec[0]);
        ASSERT_TRUE(clip.loaded) << clip.problem;
        cairo_surface_flush(pic.get());
        Grey g = grey_of(pic.get());

        // Under a fifth of the picture is flat: 8 x 8 blocks whose grey levels barely vary.
        int blocks = 0, flat = 0;
        for (int by = 0; by < 1200; by += 8)
            for (int bx = 0; bx < 1200; bx += 8) {
                double s = 0, s2 = 0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) s += g.at(x, y), s2 += g.at(x, y) * g.at(x, y);
                double m = s / 64;
                ++blocks;
                // The spread is the square root of the mean of squares less the square of the
                // mean. In an even block rounding can make that difference slightly negative, and
                // max keeps sqrt from returning NaN. The 1200-pixel square has 22500 blocks, so
                // fewer than 4500 may be flat.
                flat += std::sqrt(std::max(0.0, s2 / 64 - m * m)) < 4;
            }
        EXPECT_LT(static_cast<double>(flat) / blocks, 0.2);

        // Around every number (8 units, other numbers left out) the picture is textured.
        std::vector<const Shape*> all;
        for (const Shape& s : clip.children) all.push_back(&s);
        int stride = 0;
        std::vector<unsigned char> numbers = coverage(all, 0, stride);
        for (const Shape& s : clip.children) {
            int rs = 0;
            // Widened coverage includes the number's own ink as well as the band round it.
            // Requiring numbers to be 0 below removes that ink and any neighbour's, which leaves
            // background alone.
            std::vector<unsigned char> ring = coverage({&s}, 8, rs);
            double sum = 0, sum2 = 0;
            int n = 0;
            for (int y = 0; y < 1200; ++y)
                for (int x = 0; x < 1200; ++x)
                    if (ring[static_cast<size_t>(y) * rs + x] == 255 &&
                        numbers[static_cast<size_t>(y) * stride + x] == 0) {
                        sum += g.at(x, y), sum2 += g.at(x, y) * g.at(x, y);
                        ++n;
                    }
            ASSERT_GT(n, 100) << s.name;
            double m = sum / n;
            EXPECT_GE(std::sqrt(std::max(0.0, sum2 / n - m * m)), 5.5) << s.name << " lies on a flat area";
        }

        // Outlines of two numbers keep well apart, so that none reads as part of another: at
        // least 0.6 of the smallest digit height (15 units), and 0.4 of the smaller outline's
        // height (a turned number's box is taller than its digits).
        std::vector<Box> boxes;
        for (const Shape& s : clip.children) boxes.push_back(extents(s));
        for (size_t i = 0; i < clip.children.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                double smaller = std::min(boxes[i].y1 - boxes[i].y0, boxes[j].y1 - boxes[j].y0);
                // The larger share takes over above a height of 22.5 units: for 15 units 0.4 gives
                // 6, so 9 applies, while for 30 units it gives 12.
                double need = std::max(9.0, 0.4 * smaller);
                // A gap between the boxes wider than need already proves that the outlines are far
                // enough apart, so the slow point by point distance can be skipped for these
                // pairs.
                bool far = boxes[i].x0 > boxes[j].x1 + need || boxes[j].x0 > boxes[i].x1 + need ||
                           boxes[i].y0 > boxes[j].y1 + need || boxes[j].y0 > boxes[i].y1 + need;
                // Side by side on one line, a digit height apart at least, so as not to read
                // as one number.
                double shared = std::min(boxes[i].y1, boxes[j].y1) - std::max(boxes[i].y0, boxes[j].y0);
                // Horizontal gap between the boxes, negative when they overlap sideways. Two
                // numbers 20 units tall on one line share 20 units of height, so their gap must be
                // at least 18. This runs before the far test is used, since a gap of 15 already
                // counts as far when need is 9.
                double beside = std::max(boxes[i].x0, boxes[j].x0) - std::min(boxes[i].x1, boxes[j].x1);
                if (shared > 0.5 * smaller) {
                    EXPECT_GE(beside, 0.9 * smaller) << clip.children[i].name << " and " << clip.children[j].name;
                }
                if (far) continue;
                EXPECT_GE(outline_distance(clip.children[i], clip.children[j]), need)
                    << clip.children[i].name << " and " << clip.children[j].name;
            }
    }
}

// Points of a number's glyphs to tap: the centre of their box, a point in each hole of a
// digit, points just beside the ink (1 unit out along rays from the centre) and points 5
// units beyond the box.
struct Taps {
    // on holds points that must hit this number and no other; off holds points that must miss this
    // number but may hit a neighbour.
    std::vector<std::pair<double, double>> on, off;
    int holes = 0;
};

// Samples the glyphs on a fine grid to find the holes, then walks 16 rays out from the centre for
// the points beside and beyond the ink. The cairo context keeps the path loaded throughout,
// because cairo_in_fill tests against the current path.
Taps taps_of(const Shape& ink) {
    Taps t;
    Box b = extents(ink);
    double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    t.on.push_back({cx, cy});
    cairo_surface_t* su = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(su);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    replay(cr, ink);
    // Holes: pixels (4 per unit) off the ink that the box's border cannot reach.
    const int res = 4, ox = int(std::floor(b.x0)) - 1, oy = int(std::floor(b.y0)) - 1;
    const int w = (int(std::ceil(b.x1)) + 1 - ox) * res, h = (int(std::ceil(b.y1)) + 1 - oy) * res;
    auto centre = [&](int i) { return std::make_pair(ox + (i % w + 0.5) / res, oy + (i / w + 0.5) / res); };
    std::vector<int> state(static_cast<size_t>(w) * h, 0);  // 1 ink, 2 reached from outside, 3+ holes
    for (int i = 0; i < w * h; ++i) state[i] = cairo_in_fill(cr, centre(i).first, centre(i).second) ? 1 : 0;
    // Marks a pixel when it is pushed, not when it is popped, so none enters the stack twice.
    // Spreading to the four direct neighbours keeps the fill from slipping diagonally through a
    // thin stroke. An explicit stack avoids deep recursion.
    auto flood = [&](int start, int mark, std::vector<int>& members) {
        std::vector<int> stack{start};
        state[start] = mark;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            members.push_back(i);
            int x = i % w, y = i / w;
            const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : nb) {
                int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || state[ny * w + nx] != 0) continue;
                state[ny * w + nx] = mark;
                stack.push_back(ny * w + nx);
            }
        }
    };
    std::vector<int> outside;
    // Pixel 0 is a corner of the clear margin, so this reaches all the background joined to the
    // outside. It has to run before the scan below, which takes each pixel still at 0 as part of a
    // hole.
    flood(0, 2, outside);
    for (int i = 0; i < w * h; ++i) {
        if (state[i] != 0) continue;
        std::vector<int> hole;
        flood(i, 3 + t.holes, hole);
        // At 16 pixels to a square unit this drops holes under a quarter of a square unit. Their
        // pixels stay marked, so the scan does not meet them again.
        if (hole.size() < 4) continue;  // a speck between two touching strokes
        ++t.holes;
        // The hole's pixel nearest to its centroid.
        double mx = 0, my = 0;
        // The centroid of a curved hole can lie on the ink, so the tap uses the hole's own pixel
        // nearest to it.
        for (int k : hole) mx += centre(k).first / hole.size(), my += centre(k).second / hole.size();
        int best = hole[0];
        for (int k : hole)
            if (std::hypot(centre(k).first - mx, centre(k).second - my) <
                std::hypot(centre(best).first - mx, centre(best).second - my))
                best = k;
        t.on.push_back(centre(best));
    }
    // Sixteen directions, 22.5 degrees apart. Stepping outward by 0.1 units, last remembers the
    // farthest ink met, and the first sample more than 5 units outside the box becomes the off
    // point and ends the ray.
    for (int k = 0; k < 16; ++k) {
        double a = k * M_PI / 8, dx = std::cos(a), dy = std::sin(a);
        double last = -1;
        for (double r = 0; r < 200; r += 0.1) {
            double x = cx + dx * r, y = cy + dy * r;
            if (x < b.x0 - 5 || x > b.x1 + 5 || y < b.y0 - 5 || y > b.y1 + 5) {
                t.off.push_back({x, y});
                break;
            }
            if (cairo_in_fill(cr, x, y)) last = r;
        }
        // One unit past the outermost ink: with last at 12.3 the tap is at 13.3. A ray that met no
        // ink, such as one passing between two digits, still has last at -1 and adds nothing.
        if (last >= 0) t.on.push_back({cx + dx * (last + 1), cy + dy * (last + 1)});
    }
    cairo_destroy(cr);
    cairo_surface_destroy(su);
    return t;
}

// Takes tap points from the glyph outlines and tries them on the node tree built from the level's
// SVG, so both files must agree on names and positions.
TEST(LevelAssets, ATapOnANumberFindsIt) {
    for (const auto& [what, rec] : all_records()) {
        SCOPED_TRACE(what);
        Clip ink = load_ink(rec[0]);
        ASSERT_TRUE(ink.loaded) << ink.problem;
        // The hit shapes as the game builds them from the level's file.
        auto doc = rt::SvgDocument::load_file(rt::package_path(rec[0]["path"].as_text()));
        ASSERT_TRUE(doc);
        rt::NodePtr masks = doc->instantiate(rec[0]["symbol"].as_text());
        ASSERT_TRUE(masks);
        // A plain pointer into the tree that masks owns, so masks has to stay alive as long as
        // clip is used. The cast gives null if the symbol is not a container.
        auto* clip = dynamic_cast<rt::Container*>(masks.get());
        ASSERT_TRUE(clip);
        ASSERT_EQ(ink.children.size(), clip->num_children());
        // Collects the names of all children hit, not just the first, so an on point that also
        // strikes a neighbouring shape fails the comparison.
        auto found = [&](std::pair<double, double> p) {
            std::vector<std::string> names;
            for (const rt::NodePtr& c : clip->children())
                if (c->hit_content({p.first, p.second})) names.push_back(c->name);
            return names;
        };
        int holes = 0;
        for (const Shape& s : ink.children) {
            Taps t = taps_of(s);
            holes += t.holes;
            for (auto p : t.on)
                EXPECT_EQ(std::vector<std::string>{s.name}, found(p))
                    << s.name << " at " << p.first << ", " << p.second;
            for (auto p : t.off) {
                std::vector<std::string> names = found(p);
                EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), s.name))
                    << s.name << " at " << p.first << ", " << p.second;
            }
        }
        // Keeps the hole search honest: if it found none in a whole record, the hole taps would
        // vanish without any other failure.
        EXPECT_GT(holes, 0) << "the digits' holes were not found";
    }
}

// The field shows the 600-unit picture at half size. Undoing the zoom and drag for number 4: 75 =
// 200 + 2 * (x - 200) + 195 gives x = 40, and 250 = 30 + 2 * (y - 30) - 50 gives y = 165; doubled,
// that is (80, 330). If the demonstration's taps move, these points must be worked out again.
TEST(LevelAssets, DemonstrationNumbersLieWhereItsProgramsTap) {
    // The demonstration field is 300 units wide: its cursor targets, doubled, in picture units.
    // Number 4 is tapped at (75, 250) after a 2x zoom around (200, 30) and a drag of (195, -50).
    const std::map<std::string, std::pair<double, double>> taps = {
        {"n1", {340, 300}}, {"n2", {300, 460}}, {"n3", {400, 60}}, {"n4", {80, 330}}};
    Clip clip = load_clip(OEmbedsLevels::MasksDemo);
    ASSERT_TRUE(clip.loaded) << clip.problem;
    for (const Shape& s : clip.children) {
        auto it = taps.find(s.name);
        // Number 5 has no entry in the table and is passed over.
        if (it == taps.end()) continue;
        Box b = extents(s);
        auto [x, y] = it->second;
        // Twelve picture units are six units of the demonstration field.
        EXPECT_NEAR(x, (b.x0 + b.x1) / 2, 12) << s.name;
        EXPECT_NEAR(y, (b.y0 + b.y1) / 2, 12) << s.name;
    }
}
