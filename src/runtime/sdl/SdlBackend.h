#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Image.h"
#include "runtime/Redraw.h"

typedef struct _cairo_surface cairo_surface_t;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Cursor;

namespace rt {

// Where a stage of fixed size lies in a window of some pixel size: scaled uniformly to
// fit and centred; at the stage's own size the identity.
struct Fit {
    double scale = 1;
    int x = 0, y = 0, w = 0, h = 0;  // the picture in window pixels
    static Fit of(int stage_w, int stage_h, int window_w, int window_h);
    bool identity() const { return scale == 1 && x == 0 && y == 0; }
    // The window pixels whose (bilinear) samples read stage pixels of r, kept to the picture.
    PixelRect window_rect(const PixelRect& r) const;
    double stage_x(double window_x) const { return (window_x - x) / scale; }
    double stage_y(double window_y) const { return (window_y - y) / scale; }
};

// A resizable HiDPI-aware window: input mapped to the runtime's events (pointer through
// the window's pixel scale and the fit of the stage; keys to rt::Key codes, Menu and F1 as
// the menu key, the runtime decides what Escape is). The stage keeps the drawable size the
// window had when it opened; a window of another size shows it scaled to fit, centred, on
// bars of walnut. Frames go out one of two ways, by what the machine has: a hardware
// renderer gets each frame as one streaming texture; without one (SDL's software renderer,
// or OpenGL drawn on the processor) frames are copied into the window surface, only the
// changed rectangles. QV_PRESENT=renderer or surface forces either way.
class SdlBackend {
public:
    struct Options {
        std::string title = "Quorvane2";
        int width = 1280, height = 720;  // window size in screen coordinates
        bool vsync = true;
    };
    enum class Presentation { Renderer, Surface };
    static constexpr uint32_t kBarColor = 0x2B2119;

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
    // A pixel of the window (in window pixels) as last shown.
    Rgba read_window_pixel(int x, int y);

    // How many frames were actually presented (unchanged frames are skipped).
    uint64_t presented() const { return presented_; }
    Presentation presentation() const { return renderer_ ? Presentation::Renderer : Presentation::Surface; }
    const Fit& fit() const { return fit_; }
    SDL_Window* window() const { return window_; }

    // Whether a renderer of that name (SDL's) and OpenGL renderer string draws on the processor.
    static bool renders_on_cpu(const std::string& renderer_name, const std::string& gl_renderer);

    // Called once per loop iteration before the frame (the program's own hooks).
    std::function<void()> on_frame;

private:
    // Whether an accelerated renderer draws on a GPU.
    static bool hardware_renderer();
    bool open_renderer(bool vsync, bool accelerated);
    bool open_surface();
    void sync_size();
    // Send the frame (whole, or the runtime's damage); false when it could not be shown.
    bool present_renderer(cairo_surface_t* frame, bool whole);
    bool present_surface(cairo_surface_t* frame, bool whole);
    void draw_texture();
    // Hidden or minimised is the background, shown again the return; see the definition.
    void set_visible(bool visible);
    int map_key(int sdl_key) const;
    double pointer_x(int window_x) const { return fit_.stage_x(window_x * pixel_scale_x_); }
    double pointer_y(int window_y) const { return fit_.stage_y(window_y * pixel_scale_y_); }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's, while presenting through it
    int tex_w_ = 0, tex_h_ = 0;
    int stage_w_ = 0, stage_h_ = 0;    // the stage the fit was made for
    int window_w_ = 0, window_h_ = 0;  // the drawable, in pixels
    Fit fit_;
    double pixel_scale_x_ = 1, pixel_scale_y_ = 1;
    bool quit_ = false;
    bool visible_ = true;
    // A frame sends only what it redrew (the runtime's damage); an unchanged one is not
    // presented. Exposure, resizes and a new texture or surface send it whole.
    bool force_present_ = true;
    uint64_t presented_ = 0;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool hand_shown_ = false;
};

}  // namespace rt
