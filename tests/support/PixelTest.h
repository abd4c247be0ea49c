/*
 * Compares colours within a tolerance and saves drawn pictures as PNG files under the build
 * directory; the bitmap form of Save hands its surface to the other one.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/Image.h"

namespace qvtest {

// The tolerance applies to each channel by itself, alpha included, and its bound still passes:
// with 6, 249 matches 255 and 248 doesn't. A failure prints both colours in full.
inline ::testing::AssertionResult Near(const rt::Rgba& got, const rt::Rgba& want, int tol = 6) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                         << ") want (" << want.r << "," << want.g << "," << want.b << "," << want.a
                                         << ")";
}

// Where a picture a test draws goes, to look at: <build>/png/<name>.png, whatever the
// directory the test runs in.
inline std::string PicturePath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "png";
    // Does nothing when the folder is already there.
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}
inline void Save(cairo_surface_t* s, const std::string& name) { rt::write_png(s, PicturePath(name)); }
inline void Save(const rt::BitmapData& b, const std::string& name) { Save(b.surface(), name); }

inline std::string SourceDir() { return QV_SOURCE_DIR; }

}  // namespace qvtest
