#pragma once
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// A colour read from a premultiplied ARGB32 surface, un-premultiplied.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

Rgba read_pixel(cairo_surface_t* s, int x, int y);
bool write_png(cairo_surface_t* s, const std::string& path);

}  // namespace rt
