#include "runtime/PackageFile.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/Jpeg.h"
#include "runtime/Package.h"
#include "runtime/Runtime.h"

namespace rt {

namespace {

PackageRead read_now(const std::string& relative) {
    PackageRead r;
    std::string full = package_path(relative);
    if (full.empty()) {
        r.status = package_dir().empty() ? PackageRead::Status::IoError : PackageRead::Status::Refused;
        r.error = (package_dir().empty() ? "no package directory for " : "path outside the package: ") + relative;
        return r;
    }
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) {
        r.error = "cannot open " + relative + " (" + std::strerror(errno) + ")";
        return r;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.data.append(buf, n);
    // A directory opens but does not read.
    bool failed = std::ferror(f);
    int err = errno;
    std::fclose(f);
    if (failed) {
        r.data.clear();
        r.error = "cannot read " + relative + " (" + std::strerror(err) + ")";
        return r;
    }
    r.status = PackageRead::Status::Ok;
    return r;
}

struct PngSource {
    const std::string& bytes;
    size_t at = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* out, unsigned int length) {
    auto* src = static_cast<PngSource*>(closure);
    if (src->bytes.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, src->bytes.data() + src->at, length);
    src->at += length;
    return CAIRO_STATUS_SUCCESS;
}

BitmapDataPtr decode_picture(const std::string& bytes, const std::string& what, std::string* error) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kPng, 8) == 0) {
        PngSource src{bytes};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png_bytes, &src);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            *error = what + " is no readable PNG (" + cairo_status_to_string(cairo_surface_status(s)) + ")";
            cairo_surface_destroy(s);
            return nullptr;
        }
        if (cairo_image_surface_get_width(s) > BitmapData::kMaxSide ||
            cairo_image_surface_get_height(s) > BitmapData::kMaxSide) {
            *error = what + " is larger than " + std::to_string(BitmapData::kMaxSide) + " pixels on a side";
            cairo_surface_destroy(s);
            return nullptr;
        }
        return BitmapData::adopt(s);
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        SurfacePtr s = decode_jpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), what);
        if (s) return BitmapData::adopt(cairo_surface_reference(s.get()));
        *error = what + " is no readable JPEG";
        return nullptr;
    }
    *error = what + " is neither PNG nor JPEG";
    return nullptr;
}

}  // namespace

void read_package_file(const std::string& relative, std::function<void(const PackageRead&)> done) {
    Runtime::get().post([relative, done = std::move(done)] { done(read_now(relative)); });
}

void load_package_picture(const std::string& relative,
                          std::function<void(const PackageRead&, BitmapDataPtr picture)> done) {
    Runtime::get().post([relative, done = std::move(done)] {
        PackageRead r = read_now(relative);
        BitmapDataPtr picture;
        if (r.status == PackageRead::Status::Ok) {
            picture = decode_picture(r.data, relative, &r.error);
            if (!picture) r.status = PackageRead::Status::IoError;
        }
        done(r, picture);
    });
}

}  // namespace rt
