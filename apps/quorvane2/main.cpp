#include "Quorvane2.h"
#include "runtime/AdStandIn.h"
#include "runtime/AnalyticsLog.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/StartParameters.h"
#include "runtime/Storage.h"
#include "runtime/sdl/SdlBackend.h"
#include "runtime/sdl/SdlSound.h"

int main(int argc, char** argv) {
    rt::set_start_parameters(rt::parse_start_arguments(argc, argv));
    rt::SdlBackend backend;
    if (!backend.open({})) return 1;
    rt::install_sound(rt::SdlSound::open());
    // The desktop stand-ins of the advertising SDKs and of the analytics service, which
    // writes what it would have sent into the storage directory.
    rt::AdStandIn::install_all();
    rt::AnalyticsLog::install(rt::storage::resolve("analytics.jsonl"));
    auto app = OApplication::Launch<Quorvane2>(&rt::Runtime::get().stage());
    backend.run();
    app->Exit();  // closing the window leaves as the game's own exit does: saved first
    app->Free();
    rt::AnalyticsLog::uninstall();
    rt::AdStandIn::uninstall_all();
    rt::install_sound(nullptr);  // closes the device while the main loop still exists
    return 0;
}
