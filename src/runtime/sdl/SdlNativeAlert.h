#pragma once

struct SDL_Window;

namespace rt {

// Registers the desktop stand-in of the native alert extension: a real message box
// (SDL's) over the given window, answering with the pressed button's index.
void install_sdl_native_alert(SDL_Window* parent);

}  // namespace rt
