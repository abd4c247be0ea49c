// config.xml and the start parameters: the loader reads the configuration from the package,
// loads what it lists (built-in copies standing in for what fails) and calls back once; the
// language it leaves is "en" or one of the language list.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDir.h"
#include "runtime/Package.h"
#include "runtime/StartParameters.h"
#include "runtime/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {
struct Setup {
    rt::HeadlessBackend hb;
    FuzzDir tmp{"config"};
    const std::string& dir = tmp.path;
    Setup() {
        fs::create_directories(dir + "/global");
        rt::set_package_dir(dir);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    FuzzedDataProvider in(data, size);
    // The command line: up to four arguments, the program first.
    std::vector<std::string> args{"quorvane2"};
    for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) args.push_back(in.ConsumeRandomLengthString(40));
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    rt::set_start_parameters(rt::parse_start_arguments(static_cast<int>(argv.size()), argv.data()));
    std::ofstream(s.dir + "/global/config.xml", std::ios::binary) << in.ConsumeRemainingBytesAsString();

    SConfig::language = "en";
    int called = 0;
    auto loader = std::make_unique<SConfigLoader>([&] { ++called; }, nullptr);
    for (size_t i = 0; i < 200 + size && !called; ++i) s.hb.frame(1);
    QV_FUZZ_CHECK(called == 1);
    bool listed = SConfig::language == "en";
    for (const auto& row : SConfig::list_language) listed = listed || row[0] == SConfig::language;
    QV_FUZZ_CHECK(listed);
    loader->Free();
    return 0;
}
