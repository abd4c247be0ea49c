#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/Http.h"
#include "runtime/Node.h"

namespace rt {

// A display container that loads one picture (PNG or JPEG) and shows it as its child.
// Locations: "file://" URLs of files inside the package or the storage directory, "http://"
// and "https://" addresses, or a path relative to the package. Every load ends with exactly
// one on_complete or on_error, on the main loop, never inside load(); a later load() or
// unload() drops the outcome of the earlier one.
class PictureLoader : public Container {
public:
    struct Limits {
        size_t max_bytes = size_t(2) << 20;  // the file or the reply
        int max_side = 2048;                 // pixels, either side
        int timeout_ms = 15000;              // a network load, whole request
        int connect_timeout_ms = 5000;
    };
    Limits limits;

    void load(const std::string& location);
    // Removes the picture and drops a load in progress.
    void unload();

    // The picture once loaded (a child of the loader), null before.
    std::shared_ptr<Bitmap> content() const { return content_; }
    const std::string& location() const { return location_; }
    bool loading() const { return pending_ != 0; }

    std::function<void()> on_complete;
    std::function<void(const std::string& why)> on_error;

    ~PictureLoader() override;

private:
    void finish(uint64_t generation, const std::string& bytes, const std::string& error);
    std::shared_ptr<Bitmap> content_;
    std::string location_;
    uint64_t generation_ = 0;
    uint64_t pending_ = 0;  // generation of the load in progress, 0 when none
    http::RequestId request_ = 0;
};

// The file URL of an absolute path (its bytes percent-encoded, "/" kept).
std::string file_url(const std::string& absolute_path);
// The path a file URL names; "" when it is not a file URL of an absolute path.
std::string path_of_file_url(const std::string& url);

}  // namespace rt
