/*
 * Loads one picture at a time into a container, from the network or from a local file, and
 * converts between paths and file URLs. load starts by unloading, then sends a request or posts a
 * file read; both report through deliver to finish, which decodes the bytes, adds the bitmap as a
 * child and calls back. A generation number, raised by each unload, ties an outcome to its load,
 * so a late one is ignored.
 */
#include "runtime/PictureLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/Browser.h"
#include "runtime/Package.h"
#include "runtime/PackageFile.h"
#include "runtime/Runtime.h"
#include "runtime/Storage.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Whether the normalised path lies inside the directory.
bool inside(const fs::path& path, const std::string& dir) {
    // With no directory set, nothing counts as inside.
    if (dir.empty()) return false;
    fs::path base = fs::path(dir).lexically_normal();
    auto rel = path.lexically_relative(base);
    // Compares path parts, not text: /p/package2/a relative to /p/package is ../package2/a and
    // fails, though a plain prefix test would accept it.
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

// Reads a local file of at most max bytes; the reason in error when it cannot.
std::string read_capped(const std::string& path, size_t max, std::string* error) {
    std::error_code ec;
    // Folds "a/../b" into "b", so a ".." that is left really leads upwards.
    fs::path p = fs::path(path).lexically_normal();
    for (const auto& part : p)
        if (part == "..") {
            *error = "path climbs out: " + path;
            return {};
        }
    if (!inside(p, package_dir()) && !inside(p, storage::dir())) {
        *error = "outside the package and the storage directory: " + path;
        return {};
    }
    // Directories and other special files stop here too.
    if (!fs::is_regular_file(p, ec)) {
        *error = "no such file: " + path;
        return {};
    }
    // The size is checked first, so an oversized file is not read into memory.
    auto size = fs::file_size(p, ec);
    if (ec || size > max) {
        *error = ec ? "cannot read " + path : path + " is larger than " + std::to_string(max) + " bytes";
        return {};
    }
    std::ifstream in(p, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Catches a file that would not open. An empty file gives no error here; decode_picture
    // rejects it later.
    if (!in.good() && !in.eof()) *error = "cannot read " + path;
    return bytes;
}

}  // namespace

std::string file_url(const std::string& absolute_path) { return "file://" + percent_encode(absolute_path, "/"); }

std::string path_of_file_url(const std::string& url) {
    if (!starts_with(url, "file://")) return {};
    std::string rest = url.substr(7), out;
    if (rest.empty() || rest[0] != '/') return {};
    for (size_t i = 0; i < rest.size(); ++i) {
        // Needs two hex digits after the sign: "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (rest[i] == '%' && i + 2 < rest.size() && hex_digit(rest[i + 1]) >= 0 && hex_digit(rest[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(rest[i + 1]) * 16 + hex_digit(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '%' || rest[i] == '\0') {
            // A stray "%" or a raw NUL spoils the whole URL.
            return {};
        } else {
            out += rest[i];
        }
    }
    // "%00" decodes to a NUL, at which C file functions would cut the path short.
    if (out.find('\0') != std::string::npos) return {};
    return out;
}

PictureLoader::~PictureLoader() {
    if (request_) http::cancel(request_);
}

void PictureLoader::unload() {
    if (request_) http::cancel(request_);
    request_ = 0;
    pending_ = 0;
    // A posted file read cannot be cancelled the way a request can; the new generation makes its
    // outcome stale.
    ++generation_;
    if (content_) remove_child(content_);
    content_.reset();
}

void PictureLoader::load(const std::string& location) {
    unload();
    location_ = location;
    // unload has just raised the generation, so it is at least 1 here and pending_ cannot be
    // mistaken for 0, "none".
    uint64_t gen = generation_;
    pending_ = gen;
    // A weak pointer, so a pending load does not keep the loader alive. The loader must be owned
    // by a shared_ptr, or its outcome is dropped.
    std::weak_ptr<Node> weak = weak_from_this();
    auto deliver = [weak, gen](const std::string& bytes, const std::string& error) {
        if (auto self = std::static_pointer_cast<PictureLoader>(weak.lock())) self->finish(gen, bytes, error);
    };
    if (starts_with(location, "http://") || starts_with(location, "https://")) {
        http::Request r;
        r.url = location;
        r.timeout_ms = limits.timeout_ms;
        r.connect_timeout_ms = limits.connect_timeout_ms;
        r.max_reply_bytes = limits.max_bytes;
        request_ = http::send(std::move(r), [deliver](const http::Response& res) {
            deliver(res.ok() ? res.body : std::string(), res.ok() ? std::string() : "request failed: " + res.message);
        });
        return;
    }
    // Stays empty for other schemes and refused paths; the task reports that, so that on_error
    // does not run inside load.
    std::string path;
    if (starts_with(location, "file:")) {
        path = path_of_file_url(location);
    } else if (location.find("://") == std::string::npos) {
        path = package_path(location);
    }
    // Copied, because the loader may be gone when the task runs.
    size_t max = limits.max_bytes;
    Runtime::get().post([deliver, path, location, max] {
        std::string error;
        std::string bytes = path.empty() ? std::string() : read_capped(path, max, &error);
        if (path.empty()) error = "not a location that can be loaded: " + location.substr(0, 80);
        deliver(bytes, error);
    });
}

void PictureLoader::finish(uint64_t generation, const std::string& bytes, const std::string& error) {
    if (generation != generation_ || pending_ != generation) return;  // dropped by a later load or unload
    // Cleared before the callbacks, which may start another load; a reset after them would wipe
    // out its state.
    pending_ = 0;
    request_ = 0;
    std::string why = error;
    BitmapDataPtr data;
    if (why.empty()) data = decode_picture(bytes, location_.substr(0, 120), &why, limits.max_side);
    if (!data) {
        if (on_error) {
            // Runs a copy, since the callback may replace on_error while it runs.
            auto fail = on_error;
            fail(why);
        }
        return;
    }
    // load removed the previous picture, so this is the loader's one picture. It is in place
    // before on_complete, which can therefore use content().
    content_ = std::make_shared<Bitmap>(data);
    add_child(content_);
    if (on_complete) {
        auto done = on_complete;
        done();
    }
}

}  // namespace rt
