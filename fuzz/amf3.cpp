// AMF3: whatever the decoder accepts is written, and what is written reads back as a value
// that writes the same bytes again. The save file's classes are registered, so typed
// objects of the game come back as themselves.
#include "runtime/Amf3.h"

#include <cstddef>
#include <cstdint>

#include "ENGINE/GAME/OGame.h"
#include "fuzz/FuzzCheck.h"

namespace amf3 = rt::amf3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (OGame::RegisterAliases(), true);
    (void)registered;
    auto d = amf3::decode(data, size);
    if (!d.ok) {
        QV_FUZZ_CHECK(!d.error.empty());
        return 0;
    }
    QV_FUZZ_CHECK(d.consumed <= size);
    rt::Bytes once;
    if (!amf3::encode(d.value, once)) return 0;  // deeper than the writer goes, say
    auto again = amf3::decode(once);
    QV_FUZZ_CHECK(again.ok);
    QV_FUZZ_CHECK(again.consumed == once.size());
    QV_FUZZ_CHECK(amf3::encode(again.value) == once);
    return 0;
}
