#pragma once
// The hidden numbers: level lists, glyph outlines, placement, drawing and the hiding rules.
#include <string>
#include <utility>
#include <vector>

#include "Gen.h"
#include "Reading.h"
#include "Rules.h"

namespace gen {

// Rules, in picture units of the 600-unit field.
constexpr double kMinHeight = 15;  // digit height of the smallest number
constexpr double kMaxHeight = 46;
constexpr double kEdgeMargin = 3;         // every outline this far inside the picture
constexpr double kRegionMargin = 1.5;     // and this far inside the object it lies on
constexpr double kGapShare = 0.6;         // outlines of two numbers apart by this share of the
                                          // larger digit height, so none read together
constexpr double kRingWidth = 8;          // ring around the outline for the texture rule
constexpr double kMinRingStd = 6;         // grey-level deviation there: no number on a flat area
constexpr double kMaxFlatShare = 0.2;     // share of flat 8 x 8 blocks of the 1200-pixel picture
constexpr double kMaxTiltPlain = 35;      // rotation of a number, degrees
constexpr double kMaxTiltAmbiguous = 15;  // of one with a 1, 6, 7 or 9 in it
constexpr double kContrastRing = 2.5;     // rings inside and outside the outline, compared
constexpr double kMinContrast = 9;        // CIE76 difference of their medians: findable,
constexpr double kMaxContrast = 34;       // and still hidden
constexpr double kMinUncovered = 0.6;     // share of a number not covered by things in front
constexpr double kMinBlurredStd = 4;      // grey deviation around a number with the grain blurred
constexpr double kLineGapShare = 1;       // two numbers on one line: this many digit heights apart
constexpr double kDecoyGap = 12;          // decoys keep this far from every number
constexpr double kMaxVisibility = 3;      // no number stands out more after the second level
constexpr double kHitGrow = 2;            // the hit shape reaches this far beyond the silhouette
constexpr double kMinLegibility = 0.5;    // contrast over the clutter of colours around a number
constexpr double kOpenShare = 1.0 / 6;    // at most this share of a list on open sky or water
// Median visibility of a level: at most kFirstCap in level 1 falling to kLastCap in level 10,
// never more than kMaxRise above the level before, level 10 kMinFall below level 1.
constexpr double kFirstCap = 2.2, kLastCap = 1.4, kMaxRise = 0.1, kMinFall = 0.8;

struct PathOp {
    enum Kind { Move, Line, Curve, Close } kind;
    double v[6];
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

// How a number is painted: its texture shifted over the whole glyph, mostly along a rim, with
// a bevel, or with a soft shadow.
enum class Stroke { Solid, Rim, Bevel, Shadow };

// Something in front of a number that hides part of it.
struct Cover {
    enum What { None, Twig, Tuft, Weed, Ripple, Puff, Star, Knot, Ball };
    What what = None;
    struct Piece {
        Path path;
        Col colour;
        double shade = 0;  // lighter at the top, darker at the bottom by this much
        double line = 0;   // > 0: stroked with this width, else filled
    };
    std::vector<Piece> pieces;
};

struct Target {
    int number = 0;
    std::string name;
    Path path;                         // the glyphs' outline, picture units
    Path hit;                          // the hit shape: the filled silhouette, grown
    Box box;                           // bounds of the outline
    double height = 0;                 // digit height before rotation
    double cx = 0, cy = 0, width = 0;  // the ink's centre and its width along the reading direction
    double rotation = 0;
    int font = 0;
    Stroke stroke = Stroke::Solid;
    int region = 0;                 // object of the scene map it lies on
    double lightness = 0, hue = 0;  // the shift of the texture inside (CIE L*, degrees)
    double feather = 0;             // the shift fades in over this many units at the outline
    double contrast = 0;            // the contrast aimed at on the softened paint (CIE76)
    double short_by = 1;            // after the checks: the least contrast it needs over the one shown (> 1: too faint)
    Cover cover;
    Col colour;  // median colour of the finished picture under the outline
};

struct Spot {  // a fixed place for a number (the demonstration)
    double x, y, height, rotation;
};

struct LevelDef {
    int level = 0;        // 0: demonstration, 1..10: the pictures
    std::string asset;    // name of the target file without extension
    std::string picture;  // file name of the picture
    int pixels = 2400;    // side of the picture
    uint64_t seed = 0;
    std::vector<std::pair<int, std::string>> list;  // [number, child name] in list order
    std::vector<Spot> spots;                        // fixed places by list index, when given
    double boost = 0;  // > 0: placed harder than the level's difficulty (a round after one too easy)
};

LevelDef level_def(int level);

// How hard a level is: smaller numbers, closer colours, more covered, more typefaces.
struct Difficulty {
    double min_height, max_height;
    double min_contrast, max_contrast;  // aimed at when placing
    double hue;                         // largest hue turn, degrees
    double cover_chance;
    int fonts;          // the first n typefaces of the list
    double texture;     // density of the scene's material texture, 0..1
    double feather;     // softness of a number's edge, units
    int choices;        // places that keep the rules compared for each number: the busiest wins
    double visibility;  // the median visibility aimed at (see Surround)
};
Difficulty difficulty(int level, double boost = 0);
double visibility_cap(int level);
// The rise of difficulty over the ten levels' median visibilities (level 1 first): one line
// per broken goal.
std::vector<std::string> progression_errors(const std::vector<double>& medians);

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
// The box a path fills.
Box extents_of(const Path& p);
// The glyphs' filled silhouette (holes filled, digits bridged) grown by kHitGrow, one closed
// polygon holding the box's centre; empty when no bridge up to half the height joins them.
Path hit_shape(const Path& ink, const Box& box, double height);
const char* font_name(int font);
int font_count();

// The number's frame, for what reads beside it.
Frame frame_of(const Target& t);
// Every object of the scene map by id: its area, centroid and bounds.
std::vector<Patch> patches_of(const SceneMap& map);
// How much of its object a number fills when it sits in the middle of a small one (see label_of).
Label label_of(const Target& t, const std::vector<Patch>& patches);

// Places that placing refused because a number would read as another.
struct Refused {
    int beside = 0;  // a stroke beside it reads as a digit
    int label = 0;   // it would read as a label on its object
};

// Places every number of the list on the drawn scene, keeping the rules. Returns false
// (with a reason) when a number finds no place.
// Also scatters the decoys: things like those that cover numbers, away from every number.
bool place_targets(const LevelDef& def, const LabImage& lab, const Grey& grey, const SceneMap& map,
                   std::vector<Target>& out, std::vector<Cover>& decoys, std::string& why, Refused& refused);

// Paints the numbers into the picture (its own texture, shifted), then what covers them and
// the decoys.
void draw_targets(cairo_surface_t* picture, const std::vector<Target>& targets, const std::vector<Cover>& decoys);

// What the checks found, for the contact sheet.
struct Figures {
    double flat_share = 0;
    double min_gap = 0;  // smallest outline gap over the larger digit height
    double min_contrast = 0, max_contrast = 0;
    double min_height = 0, max_height = 0, median_height = 0;
    double min_ring_std = 0;
    int flat_numbers = 0;                              // numbers whose surroundings are flat
    int covered = 0;                                   // numbers partly covered
    int fonts = 0;                                     // typefaces used
    double median_visibility = 0, max_visibility = 0;  // see Surround
    int uniform = 0;                                   // numbers whose blurred surroundings are uniform
    int open = 0;                                      // numbers on sky or open water
    int decoys = 0;                                    // things like the covers, away from the numbers
    Refused refused;                                   // places refused while placing
    Label max_label;  // the most of its object a number in the middle of one fills (area, width)
};

// Checks every rule on the finished picture (and on `before`, the picture as drawn before the
// numbers, what reads beside them); each broken rule adds a line to `errors`. Also sets each
// target's colour to the median colour under it.
Figures check_targets(const LevelDef& def, std::vector<Target>& targets, const std::vector<Cover>& decoys,
                      cairo_surface_t* finished, const LabImage& before, const SceneMap& map,
                      std::vector<std::string>& errors);

}  // namespace gen
