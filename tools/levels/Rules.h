#pragma once
// Measures of how well a number is hidden and how busy a picture is, on the grey levels of
// the picture at 1200 pixels (2 pixels per picture unit).
#include <cairo.h>

#include <cstddef>
#include <vector>

namespace gen {

struct PathOp;
using Path = std::vector<PathOp>;

constexpr int kGreyRes = 2;  // pixels per picture unit of the measuring picture

struct Grey {
    int side = 0;
    std::vector<float> v;  // 0..255, row by row
    float at(int x, int y) const { return v[static_cast<size_t>(y) * side + x]; }
};

// Grey levels (Rec. 601 weights on the stored 8-bit values) of a square picture whose side
// is a multiple of 1200, averaged down to 1200 pixels.
Grey grey_of(cairo_surface_t* picture);

// Share of the 8 x 8-pixel blocks whose grey-level standard deviation is below `limit`.
double flat_share(const Grey& g, double limit = 4);

// A coverage mask at kGreyRes pixels per unit over the whole picture (0..255), drawn into.
class Mask {
public:
    Mask();
    ~Mask();
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;
    void add(const Path& p, double line = 0);  // filled (even-odd), or stroked with `line` units
    int side() const { return side_; }
    unsigned char at(int x, int y) const {
        return x < 0 || y < 0 || x >= side_ || y >= side_ ? 0 : data_[static_cast<size_t>(y) * stride_ + x];
    }

private:
    int side_, stride_;
    cairo_surface_t* s_;
    cairo_t* cr_;
    const unsigned char* data_;
};

// Grey-level standard deviation in the ring `width` units wide around the outline, leaving
// out every pixel that any number (`numbers`) touches.
double ring_stddev(const Grey& g, const Path& outline, const Mask& numbers, double width);

// Sobel gradient magnitude of the grey levels: the strength of the picture's edges.
Grey edges_of(const Grey& g);
// A raster of w x h values blurred by a Gaussian of `sigma` pixels (edges repeated).
std::vector<float> gaussian(const std::vector<float>& v, int w, int h, double sigma);
// The grey levels blurred by a Gaussian of `sigma` units.
Grey blurred(const Grey& g, double sigma);

// How a number stands out of what surrounds it, other numbers (`numbers`, filled and widened)
// left out: `visibility`, the mean edge strength along the outline (1 unit either side) over
// the mean in the ring 1.5 to 12 units outside it (1: the outline is no stronger than the
// texture); `blurred_std`, the deviation of the blurred grey levels in the ring 3 to 12 units
// outside it (small: the surroundings are uniform).
struct Surround {
    double visibility = 0, blurred_std = 0;
    double around = 0;  // the mean edge strength in the ring
};
Surround surround(const Grey& edges, const Grey& blur, const Path& outline, const Mask& numbers);

// The outline flattened into closed polygons, for distances.
struct Poly {
    std::vector<std::vector<double>> rings;  // x0 y0 x1 y1 ... per closed contour
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // bounds
};
Poly poly_of(const Path& p);

// Shortest distance between two outlines; 0 when they touch, cross or one lies in the other.
double outline_gap(const Poly& a, const Poly& b);

}  // namespace gen
