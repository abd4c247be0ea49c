#pragma once
// Drawing helpers that the asset generators share (they build paths; the caller fills or
// strokes), and JPEG encoding of a cairo surface.
#include <cairo.h>

#include <vector>

namespace gen {

void round_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double x, double y, double r);
// The surface (ARGB32 or RGB24) as a JPEG of that quality; throws when encoding fails.
std::vector<unsigned char> encode_jpeg(cairo_surface_t* s, int quality);

}  // namespace gen
