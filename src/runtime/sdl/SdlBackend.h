#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace rt {

// A resizable HiDPI-aware window: input mapped to the runtime's events (pointer through
// the window's pixel scale; keys to rt::Key codes, Menu and F1 as the menu key, the
// runtime decides what Escape is), each composited frame uploaded as one streaming texture.
class SdlBackend {
public:
    struct Options {
        std::string title = "Quorvane2";
        int width = 1280, height = 720;  // window size in screen coordinates
        bool vsync = true;
    };

    SdlBackend();
    ~SdlBackend();
    bool open(const Options& options);
    bool is_open() const { return window_ != nullptr; }

    // Handles pending window events; false once the window was closed or exit requested.
    bool poll();
    // Runs one frame of the runtime and shows it.
    void present_frame();
    // The main loop at 60 frames a second until the window closes or the game exits.
    void run();
    // The window's pixels as last shown (read back from the renderer).
    Rgba read_window_pixel(int x, int y);

    // How many frames were actually uploaded and presented (unchanged frames are skipped).
    uint64_t presented() const { return presented_; }

    // Called once per loop iteration before the frame (the program's own hooks).
    std::function<void()> on_frame;

private:
    void sync_size();
    // Hidden or minimised is the background, shown again the return; see the definition.
    void set_visible(bool visible);
    int map_key(int sdl_key) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0, tex_h_ = 0;
    double pixel_scale_x_ = 1, pixel_scale_y_ = 1;
    bool quit_ = false;
    bool visible_ = true;
    // A frame uploads only what it redrew (the runtime's damage); an unchanged one is
    // neither uploaded nor presented. Exposure, resizes and a new texture upload it whole.
    bool force_present_ = true;
    uint64_t presented_ = 0;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool hand_shown_ = false;
};

}  // namespace rt
