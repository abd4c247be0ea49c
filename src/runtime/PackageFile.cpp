/*
 * Reads files of the package and decodes PNG and JPEG pictures from memory. read_now does the
 * reading for three entry points: read_package_picture calls it at once, while the other two post
 * a task that reads and then calls done. Both picture readers pass the bytes to decode_picture,
 * which picks the decoder by signature and enforces the size limit.
 */
#include "runtime/PackageFile.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/Jpeg.h"
#include "runtime/Package.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

// status starts as IoError, so a failing return needs to set only the error text, except for a
// refused path.
PackageRead read_now(const std::string& relative) {
    PackageRead r;
    std::string full = package_path(relative);
    if (full.empty()) {
        // package_path answers "" both for a bad path and when there is no package directory;
        // asking for the directory tells the two apart.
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
    // Saved before fclose, which may overwrite errno.
    int err = errno;
    std::fclose(f);
    if (failed) {
        // A failed read may have left part of the file here.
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
    // A request beyond the end fails as a whole, so at never passes the size and the subtraction
    // cannot wrap.
    if (src->bytes.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, src->bytes.data() + src->at, length);
    src->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

BitmapDataPtr read_package_picture(const std::string& relative) {
    PackageRead r = read_now(relative);
    std::string error = r.error;
    BitmapDataPtr picture = r.status == PackageRead::Status::Ok ? decode_picture(r.data, relative, &error) : nullptr;
    if (!picture) trace("[Package] picture " + relative + ": " + error);
    return picture;
}

BitmapDataPtr decode_picture(const std::string& bytes, const std::string& what, std::string* error, int max_side) {
    std::string ignored;
    // From here on error can be written without a null test.
    if (!error) error = &ignored;
    auto too_large = [&] {
        *error = what + " is larger than " + std::to_string(max_side) + " pixels on a side";
        return nullptr;
    };
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal also ends in a NUL. Input shorter than 8 bytes
    // simply compares unequal.
    if (bytes.compare(0, 8, kPng, 8) == 0) {
        // The header chunk comes first: width and height, big-endian, at bytes 16 and 20.
        auto be32 = [&](size_t at) {
            // Builds the number from the high byte down: 00 00 08 00 gives 8 * 256 = 2048.
            uint32_t v = 0;
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        // Turns an oversized picture away before cairo allocates its pixels.
        if (bytes.size() >= 24 && (be32(16) > uint32_t(max_side) || be32(20) > uint32_t(max_side))) return too_large();
        PngSource src{bytes};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png_bytes, &src);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            *error = what + " is no readable PNG (" + cairo_status_to_string(cairo_surface_status(s)) + ")";
            // Cairo returns a surface object even on failure, and it still has to be destroyed.
            cairo_surface_destroy(s);
            return nullptr;
        }
        // Tests the decoded surface as well, so that what is adopted fits max_side whatever the
        // header test saw.
        if (cairo_image_surface_get_width(s) > max_side || cairo_image_surface_get_height(s) > max_side) {
            cairo_surface_destroy(s);
            return too_large();
        }
        return BitmapData::adopt(s);
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        SurfacePtr s = decode_jpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), what, max_side);
        // s drops its own reference on leaving this scope, so adopt is given an extra one; the PNG
        // branch hands over the one it holds.
        if (s) return BitmapData::adopt(cairo_surface_reference(s.get()));
        *error = what + " is no readable JPEG";
        return nullptr;
    }
    *error = what + " is neither PNG nor JPEG";
    return nullptr;
}

void read_package_file(const std::string& relative, std::function<void(const PackageRead&)> done) {
    // Captured by value, because the task runs after the caller's string may be gone.
    Runtime::get().post([relative, done = std::move(done)] { done(read_now(relative)); });
}

void load_package_picture(const std::string& relative,
                          std::function<void(const PackageRead&, BitmapDataPtr picture)> done) {
    Runtime::get().post([relative, done = std::move(done)] {
        PackageRead r = read_now(relative);
        BitmapDataPtr picture;
        if (r.status == PackageRead::Status::Ok) {
            picture = decode_picture(r.data, relative, &r.error);
            // The file was read but did not decode; changing the status keeps Ok and a non-null
            // picture together.
            if (!picture) r.status = PackageRead::Status::IoError;
        }
        done(r, picture);
    });
}

}  // namespace rt
