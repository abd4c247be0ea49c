/*
 * Reads single pixels back from a cairo image surface and saves surfaces as PNG; a null surface or
 * a point outside gives a zeroed colour or false.
 */
#include "runtime/Image.h"

#include <cairo.h>

namespace rt {

Rgba read_pixel(cairo_surface_t* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return {};
    // Drawing still pending must reach memory before it is read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    // Undoes the premultiplication, rounded to nearest: red 64 at alpha 128 gives (64 * 255 + 64)
    // / 128 = 128. Alpha 0 is left out to avoid dividing by zero.
    if (a > 0 && a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return {r, g, b, a};
}

bool write_png(cairo_surface_t* s, const std::string& path) {
    return s && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace rt
