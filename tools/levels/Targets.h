#pragma once
// The hidden numbers: level lists, glyph outlines, placement and the findability rules.
#include <string>
#include <utility>
#include <vector>

#include "Gen.h"

namespace gen {

// Findability rules, in picture units of the 600-unit field.
constexpr double kMinHeight = 15;       // digit height of the smallest number
constexpr double kMaxHeight = 46;
constexpr double kEdgeMargin = 3;       // every outline this far inside the picture
constexpr double kGap = 8;              // bounding boxes of two numbers this far apart, so
                                        // that neighbours do not read as one number
constexpr double kMinDeltaE = 12;       // CIE76 difference that counts as visible
constexpr double kMinVisibleShare = 0.8;  // share of the surrounding ring that must reach it

struct PathOp {
    enum Kind { Move, Line, Curve, Close } kind;
    double v[6];
};
using Path = std::vector<PathOp>;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

struct Target {
    int number = 0;
    std::string name;
    Path path;        // picture units
    Box box;          // bounds of the outline
    double height = 0;  // digit height before rotation
    Col colour;
};

struct Spot {  // a fixed place for a number (the demonstration)
    double x, y, height, rotation;
};

struct LevelDef {
    int level = 0;              // 0: demonstration, 1..10: the pictures
    std::string asset;          // name of the target file without extension
    std::string picture;        // file name of the picture
    int pixels = 2400;          // side of the picture
    uint64_t seed = 0;
    std::vector<std::pair<int, std::string>> list;  // [number, child name] in list order
    std::vector<Spot> spots;    // fixed places by list index, when given
};

LevelDef level_def(int level);

// Lab colour of a picture at 2 pixels per unit, for the contrast rules.
struct LabImage {
    static constexpr int kRes = 2;
    int side = 0;
    std::vector<float> L, A, B;
    void from_surface(cairo_surface_t* s);
};

void lab_of(Col c, double& L, double& a, double& b);
Col col_of_lab(double L, double a, double b);

void append_path(cairo_t* cr, const Path& p);

// Places every number of the list on the picture drawn so far, choosing places and colours
// that keep the rules. Returns false (with a reason) when a number finds no place.
bool place_targets(const LevelDef& def, const LabImage& background, std::vector<Target>& out, std::string& why);

// Checks every rule on the finished picture; each broken rule adds a line to `errors`.
void check_targets(const LevelDef& def, const std::vector<Target>& targets, const LabImage& finished,
                   std::vector<std::string>& errors);

}  // namespace gen
