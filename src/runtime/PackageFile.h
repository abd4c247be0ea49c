#pragma once
#include <functional>
#include <string>

#include "runtime/Bitmap.h"

namespace rt {

// The outcome of reading one file of the package.
struct PackageRead {
    enum class Status {
        Ok,
        IoError,  // missing or unreadable, or (for a picture) not a picture that decodes
        Refused,  // the path leaves the package directory (absolute, "..", empty)
    };
    Status status = Status::IoError;
    std::string data;   // the whole file (Ok)
    std::string error;  // why it failed, for the trace log
};

// Reads a whole file of the package, given by its path relative to the package directory.
// done comes once, on the main loop with the next frame's tasks, never inside this call.
void read_package_file(const std::string& relative, std::function<void(const PackageRead&)> done);

// Reads and decodes a picture of the package (PNG or JPEG), like read_package_file; the
// picture is null unless the status is Ok.
void load_package_picture(const std::string& relative,
                          std::function<void(const PackageRead&, BitmapDataPtr picture)> done);

// Reads and decodes a picture of the package at once (the program's embedded pictures, such
// as the levels'); null with a trace line when it cannot be read or decoded.
BitmapDataPtr read_package_picture(const std::string& relative);

// Decodes a picture held in memory (PNG or JPEG, told apart by their signatures). Null, with
// the reason in `error`, for anything else, for bytes that do not decode and for a picture
// larger than max_side on a side (checked before the pixels are decoded).
BitmapDataPtr decode_picture(const std::string& bytes, const std::string& what, std::string* error,
                             int max_side = BitmapData::kMaxSide);

}  // namespace rt
