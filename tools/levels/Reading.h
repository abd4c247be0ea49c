#pragma once
// What a number reads as: the strokes of the scene beside it that would read as one more digit,
// and how much of its object it fills. Plain rasters only, so the tests use it as it stands.
#include <vector>

namespace gen {

// A stroke reads as a digit beside a number: an upright line at least kLineLength digit heights
// long and kLineThinnest to kLineWidth wide (a hairline reads as a line, not a digit) within kStrokeTilt degrees of the
// number's upright, or a ring of digit size (a diameter of kRingSmallest to kRingLargest digit heights), standing in
// the band one digit height wide left or right of it on its line, with a lightness contrast to both its sides of at
// least kStrokeShare of the number's own contrast (and kStrokeFloor).
constexpr double kLineLength = 0.6;
constexpr double kLineThinnest = 0.07, kLineWidth = 0.3;
constexpr double kStrokeTilt = 20;
constexpr double kRingSmallest = 0.45, kRingLargest = 1.0;
constexpr double kStrokeShare = 0.9;
constexpr double kStrokeFloor = 8;

// A lightness raster (CIE L*, side x side) at `res` pixels per picture unit.
struct Plane {
    int side = 0;
    double res = 1;
    const std::vector<float>* v = nullptr;
    double at(double x, double y) const;  // picture units, bilinear, edges repeated
};

// A number's place in its own frame: the centre of its ink, the ink's width along the reading
// direction, its digit height and its turn (degrees).
struct Frame {
    double cx = 0, cy = 0, width = 0, height = 0, rotation = 0;
};

// The stroke found beside a number.
struct Beside {
    enum What { None, Line, Ring } what = None;
    double x = 0, y = 0;  // its centre, picture units
    double contrast = 0;  // its lightness contrast to what lies either side
};

// The strongest stroke beside the number that reads as a digit at its size, against the
// number's own contrast `contrast` (CIE76); what None when nothing does.
Beside digit_beside(const Plane& L, const Frame& f, double contrast);

// A number reads as a label put on its object when it sits in the middle of a small one (within
// kLabelCentre of the object's half extents from its centroid, the object under kLabelLargest of
// the picture) and fills it: its box takes more than kLabelShare of the object's area or spans
// more than kLabelSpan of the object's width (a tall cupboard door).
constexpr double kLabelShare = 0.3;
constexpr double kLabelSpan = 0.45;
constexpr double kLabelLargest = 0.04;
constexpr double kLabelCentre = 0.35;

struct Patch {  // an object of the scene: its area (square units), centroid and bounds (units)
    double area = 0, mx = 0, my = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// How much of its object a number fills, 0 when the object is large or the number lies away
// from its centre: `share` of its area, `span` of its width.
struct Label {
    double share = 0, span = 0;
    bool reads() const { return share > kLabelShare || span > kLabelSpan; }
};
Label label_of(const Patch& object, double box_width, double box_height, double cx, double cy, double picture_area);

}  // namespace gen
