/*
 * Appends closed shapes to the current cairo path, and compresses an image surface to JPEG bytes
 * in memory.
 */
#include "CairoTools.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace gen {

void round_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corner arcs from overlapping: a box 10 high with r = 8 gets r = 5.
    r = std::min({r, w / 2, h / 2});
    // Without a new subpath, cairo would join the previous point to the arc's start with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

std::vector<unsigned char> encode_jpeg(cairo_surface_t* s, int quality) {
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(s);
    tjhandle tj = tjInitCompress();
    if (!tj) throw std::runtime_error("tjInitCompress failed");
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj, cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                         cairo_image_surface_get_stride(s), cairo_image_surface_get_height(s), TJPF_BGRX, &buf, &size,
                         TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    // Copied now, because the text belongs to the handle destroyed next.
    std::string msg = rc ? tjGetErrorStr2(tj) : "";
    tjDestroy(tj);
    if (rc) throw std::runtime_error("JPEG encoding failed: " + msg);
    std::vector<unsigned char> out(buf, buf + size);
    tjFree(buf);
    return out;
}

}  // namespace gen
