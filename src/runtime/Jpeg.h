#pragma once
#include <cstddef>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// A cairo image surface owned by reference count (cairo_surface_destroy on release).
using SurfacePtr = std::shared_ptr<cairo_surface_t>;

constexpr int kMaxJpegSide = 8192;

// Decodes a JPEG into an opaque ARGB32 image surface. Bytes that are no readable JPEG,
// or a picture larger than max_side on a side, give a trace line and null.
SurfacePtr decode_jpeg(const unsigned char* data, size_t size, const std::string& what = "JPEG data",
                       int max_side = kMaxJpegSide);
// Reads and decodes a JPEG file; a missing or unreadable file gives a trace line and null.
SurfacePtr load_jpeg(const std::string& path);

}  // namespace rt
