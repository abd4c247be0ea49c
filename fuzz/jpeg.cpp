// The JPEG decoder: a picture comes back only decoded whole and within the size limit.
#include "runtime/Jpeg.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SurfacePtr s = rt::decode_jpeg(data, size, "fuzz");
    if (!s) return 0;
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    QV_FUZZ_CHECK(w > 0 && h > 0 && w <= rt::kMaxJpegSide && h <= rt::kMaxJpegSide);
    // Every pixel is opaque: decoded, not left as the empty surface.
    const unsigned char* px = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; y += 1 + h / 8)
        for (int x = 0; x < w; x += 1 + w / 8) QV_FUZZ_CHECK(px[y * stride + x * 4 + 3] == 255);
    return 0;
}
