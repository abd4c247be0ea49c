#include "ENGINE/CORE/OSound.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "runtime/AdStandIn.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/StartParameters.h"
#include "runtime/sdl/SdlBackend.h"
#include "runtime/sdl/SdlSound.h"

int main(int argc, char** argv) {
    rt::set_start_parameters(rt::parse_start_arguments(argc, argv));
    rt::SdlBackend backend;
    if (!backend.open({})) return 1;
    rt::install_sound(rt::SdlSound::open());
    rt::AdStandIn::install_all();  // the advertising SDKs of the desktop
    auto app = OApplication::Launch<OApplication>(&rt::Runtime::get().stage(), "Quorvane2");
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    backend.run();
    app->Free();
    rt::AdStandIn::uninstall_all();
    rt::install_sound(nullptr);  // closes the device while the main loop still exists
    return 0;
}
