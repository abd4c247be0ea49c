#include "runtime/Runtime.h"
#include "runtime/sdl/SdlBackend.h"

int main() {
    rt::SdlBackend backend;
    if (!backend.open({})) return 1;
    backend.run();
    return 0;
}
