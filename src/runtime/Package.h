#pragma once
#include <string>

namespace rt {

// The package directory, which holds the program's assets. It lies beside the program: the
// first directory named "package" in the program's directory or one or two levels above it
// (the build tree keeps the programs in subdirectories). Empty, with a trace line, when none exists.
const std::string& package_dir();
// Points the package elsewhere (tests, tools).
void set_package_dir(const std::string& dir);

// Whether a path has the one form that names a file of the package: relative to the package
// directory ("levels/picture1.jpg"), not empty, not absolute, never climbing out ("..").
bool package_relative(const std::string& path);

// The path of a file of the package given by its relative path ("levels/picture1.jpg").
// Paths of any other form give a trace line and "".
std::string package_path(const std::string& relative);

}  // namespace rt
