/*
 * Makes a uniquely named directory in the system's temporary folder, points the runtime's storage
 * at it and deletes it with the object.
 */
#pragma once
// A fresh application storage directory for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Storage.h"

namespace testing_support {

class TempStorage {
public:
    TempStorage() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-storage-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path = made ? made : tmpl;
        rt::storage::set_dir(path);
    }
    ~TempStorage() {
        // Takes the error of a failed removal, which would otherwise throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

}  // namespace testing_support
