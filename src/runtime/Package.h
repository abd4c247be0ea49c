#pragma once
#include <string>

namespace rt {

// The package (install) directory: the program's assets, found beside the program.
const std::string& package_dir();
// Points the package elsewhere (tests, tools).
void set_package_dir(const std::string& dir);
// A path of the package: a relative path is taken from the package directory, an absolute
// one stays as it is.
std::string package_path(const std::string& path);

}  // namespace rt
