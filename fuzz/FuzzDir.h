#pragma once
// A directory of one fuzz run's own, memory-backed where there is one (the targets write
// files for every input), removed at the end of the run.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/FuzzCheck.h"

struct FuzzDir {
    std::string path;
    explicit FuzzDir(const std::string& aName) {
        namespace fs = std::filesystem;
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / ("qv-fuzz-" + aName + "-XXXXXX")).string();
        QV_FUZZ_CHECK(mkdtemp(tmpl.data()));
        path = tmpl;
    }
    ~FuzzDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    FuzzDir(const FuzzDir&) = delete;
    FuzzDir& operator=(const FuzzDir&) = delete;
};
