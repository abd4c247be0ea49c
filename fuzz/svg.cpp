// The SVG loader: any text gives a document or null, never a crash, a hang or undefined
// behaviour; a document builds its whole tree and every top-level symbol, and they draw.
#include "runtime/Svg.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "runtime/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Image references resolve under a folder that does not exist.
    auto doc = rt::SvgDocument::parse(text, "/nonexistent", "fuzz");
    if (!doc) return 0;
    rt::BitmapData canvas(32, 32);
    auto tree = doc->instantiate();
    canvas.draw(*tree);
    for (const std::string& id : doc->top_level_ids()) {
        rt::NodePtr node = doc->instantiate(id);
        QV_FUZZ_CHECK(node);
        rt::Rect b = node->bounds(nullptr);
        (void)b;
        canvas.draw(*node);
    }
    return 0;
}
