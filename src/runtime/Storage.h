#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/Bytes.h"

// Files of the application storage directory: $XDG_DATA_HOME/Quorvane2, by default
// ~/.local/share/Quorvane2. It is made on first use, private to the user, and temporary
// files that a killed write left there are removed then.
namespace rt::storage {

// The storage directory the environment names; "" when the user has no usable home.
std::string default_dir();
// The storage directory in use, "" when there is none: then nothing is saved, which the
// first use reports in one trace line.
const std::string& dir();
bool available();
// Points storage elsewhere (tests use a temporary directory; "" for none); the next use
// prepares it as at a start.
void set_dir(const std::string& path);

// The absolute path of a relative name inside storage; "" with a trace line for an empty
// name, an absolute one, one that climbs out of the directory ("..") or one whose real
// location (links followed) lies outside it; "" without one when there is no storage.
std::string resolve(const std::string& name);

// Writes the whole file atomically: a new temporary file of this process is made beside
// it (never through a link), written, flushed to disk and renamed over the old one, and
// the directory is synced, so a failure leaves the old file whole. Missing parent
// directories are made. On failure returns false and the reason in `error`.
bool write_atomic(const std::string& path, const Bytes& data, std::string* error = nullptr);
// The whole file, or nothing (with the reason in `error`; empty reason when it is absent).
// Something else in its place (a directory) is an error, not an absent file.
std::optional<Bytes> read(const std::string& path, std::string* error = nullptr);
// Renames what stands at the path (a file or a directory) to the path followed by
// ".damaged-" and the time in milliseconds, never over an existing name. The new path,
// or "" when it could not be moved.
std::string keep_aside(const std::string& path);
bool exists(const std::string& path);
bool remove(const std::string& path);
bool rename(const std::string& from, const std::string& to);
// Makes the missing directories of the path, private to the user.
bool make_dirs(const std::string& path);
// Names of the entries of a directory, sorted; empty when it does not exist.
std::vector<std::string> list(const std::string& path);

}  // namespace rt::storage
