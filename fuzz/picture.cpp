// The picture loader's decoders (PNG and JPEG, told apart by their signatures): a picture
// comes back only within the side limit asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "runtime/Bitmap.h"
#include "runtime/PackageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    int max_side = in.ConsumeIntegralInRange<int>(1, 2048);
    std::string bytes = in.ConsumeRemainingBytesAsString();
    std::string error;
    rt::BitmapDataPtr picture = rt::decode_picture(bytes, "fuzz", &error, max_side);
    if (!picture) {
        QV_FUZZ_CHECK(!error.empty());
        return 0;
    }
    QV_FUZZ_CHECK(picture->width() > 0 && picture->height() > 0);
    QV_FUZZ_CHECK(picture->width() <= max_side && picture->height() <= max_side);
    return 0;
}
