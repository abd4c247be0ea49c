// The JSON reader: a text it accepts is written out again, and what it writes reads back to
// the same text.
#include "runtime/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto value = rt::json::parse(text, &error);
    if (!value) {
        QV_FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string once = rt::json::stringify(*value);
    auto again = rt::json::parse(once, &error);
    QV_FUZZ_CHECK(again);
    QV_FUZZ_CHECK(rt::json::stringify(*again) == once);
    return 0;
}
