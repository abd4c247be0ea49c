#pragma once
// A package directory of one test's own, removed afterwards; the previous one comes back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Package.h"

namespace testing_support {

class TempPackage {
public:
    TempPackage() : previous_(rt::package_dir()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-package-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path = made ? made : tmpl;
        rt::set_package_dir(path);
    }
    ~TempPackage() {
        rt::set_package_dir(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Writes a file of the package, making its folders.
    void write(const std::string& relative, const std::string& content) const {
        std::filesystem::path p = std::filesystem::path(path) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Copies a file into the package.
    void copy(const std::string& from, const std::string& relative) const {
        std::filesystem::path p = std::filesystem::path(path) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(from, p, std::filesystem::copy_options::overwrite_existing);
    }
    void mkdir(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(path) / relative);
    }
    std::string file(const std::string& relative) const { return path + "/" + relative; }
    std::string path;

private:
    std::string previous_;
};

}  // namespace testing_support
