/*
 * Turns JPEG bytes into a cairo image surface through TurboJPEG. load_jpeg reads a whole file into
 * memory and passes it to decode_jpeg, which checks the header's dimensions, allocates a surface
 * and decodes straight into its pixels. A failure ends in a trace line and null, except for damage
 * that the decoder reports as a warning.
 */
#include "runtime/Jpeg.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/Trace.h"

namespace rt {

namespace {
// Releases the decompressor on every return path of decode_jpeg; h is null when tjInitDecompress
// fails.
struct TjHandle {
    tjhandle h = tjInitDecompress();
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
};
}  // namespace

SurfacePtr decode_jpeg(const unsigned char* data, size_t size, const std::string& what, int max_side) {
    TjHandle tj;
    int w = 0, h = 0, subsamp = 0, colourspace = 0;
    if (!tj.h || !data || size == 0 ||
        tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &w, &h, &subsamp, &colourspace) != 0) {
        trace("Jpeg: cannot read " + what + (tj.h ? std::string(": ") + tjGetErrorStr2(tj.h) : std::string()));
        return nullptr;
    }
    // Tested before the allocation: a header claiming 20000 x 100 is refused under the default
    // limit of 8192 without reserving any pixels.
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) {
        trace("Jpeg: " + what + " is " + std::to_string(w) + " x " + std::to_string(h) + ", larger than allowed");
        return nullptr;
    }
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        trace("Jpeg: no memory for " + what);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards.
    // Rows are stride bytes apart, as cairo laid them out.
    cairo_surface_flush(s.get());
    // BGRA in memory is cairo's ARGB32 on little-endian machines; decoding fills alpha with 255.
    int rc = tjDecompress2(tj.h, data, static_cast<unsigned long>(size), cairo_image_surface_get_data(s.get()), w,
                           cairo_image_surface_get_stride(s.get()), h, TJPF_BGRA, TJFLAG_ACCURATEDCT);
    if (rc != 0) {
        if (tjGetErrorCode(tj.h) != TJERR_WARNING) {
            trace("Jpeg: cannot decode " + what + ": " + tjGetErrorStr2(tj.h));
            return nullptr;
        }
        // A damaged stream still gives what could be decoded.
        trace("Jpeg: " + what + ": " + tjGetErrorStr2(tj.h));
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

SurfacePtr load_jpeg(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("Jpeg: cannot open " + path);
        return nullptr;
    }
    // An empty file gives size 0, which decode_jpeg refuses.
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decode_jpeg(bytes.data(), bytes.size(), path);
}

}  // namespace rt
