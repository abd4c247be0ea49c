/*
 * Runs the game in a desktop window: SDL events go into the runtime, and the runtime's composited
 * frame comes out through one texture. open() has to succeed first; run() then repeats poll(), the
 * on_frame hook and present_frame(), pacing them by the clock. poll() does not draw: when the
 * window needs repainting it sets force_present_, which the next present_frame() uses and clears.
 * Visibility changes pass through set_visible(), which holds them back until one frame has been
 * presented.
 */
#include "runtime/sdl/SdlBackend.h"

#include <SDL.h>
#include <cairo.h>

#include "runtime/Device.h"
#include "runtime/Key.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"
#include "runtime/sdl/SdlNativeAlert.h"

namespace rt {

SdlBackend::SdlBackend() = default;

// Goes from the dependent objects to their owners: the texture belongs to the renderer and the
// renderer to the window. The pointers are tested because open() may have stopped halfway.
SdlBackend::~SdlBackend() {
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::open(const Options& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        trace(std::string("[SDL] video init failed: ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        trace(std::string("[SDL] window failed: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
    // The software fallback is requested without the vsync flag, so there only the delay in run()
    // sets the pace.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        trace(std::string("[SDL] renderer failed: ") + SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode;
    // If a display query fails, the device keeps the values it had. The density is cut to a whole
    // number, so 96.6 becomes 96.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        Device::get().screen_width = mode.w;
        Device::get().screen_height = mode.h;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Device::get().dpi = static_cast<int>(ddpi);
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    install_sdl_native_alert(window_);
    SDL_StartTextInput();  // typed text arrives as SDL_TEXTINPUT for the focused input field
    // Needs both the window and the renderer, and gives the runtime its pixel size before the
    // first frame.
    sync_size();
    return true;
}

// The renderer measures in pixels, the window and the mouse in screen coordinates. A 1280 wide
// window with a 2560 wide output gives a scale of 2, so a click at x = 100 reaches the runtime as
// 200. A window of zero width or height keeps the scale at 1 instead of dividing by zero.
void SdlBackend::sync_size() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixel_scale_x_ = ww > 0 ? static_cast<double>(pw) / ww : 1;
    pixel_scale_y_ = wh > 0 ? static_cast<double>(ph) / wh : 1;
    Runtime::get().resize(pw, ph);
}

int SdlBackend::map_key(int k) const {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;  // the runtime makes it the back key outside input fields
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_MENU:
        case SDLK_F1:
        case SDLK_APPLICATION: return Key::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_UP: return Key::Up;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default:
            // SDL names letter keys by their lower-case character, while the runtime gets the
            // capital's code: 'q' (113) becomes 81. Other ASCII keys pass unchanged, and keys
            // beyond 127 without a case above become 0.
            if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
            return k < 128 ? k : 0;
    }
}

// Empties the whole queue before it answers, so events queued behind a close request are still
// delivered.
bool SdlBackend::poll() {
    Runtime& rt = Runtime::get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Updates the scale at once, so that mouse events later in the same queue
                        // are already converted with the new size.
                        sync_size();
                        force_present_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: force_present_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: set_visible(false); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        force_present_ = true;
                        set_visible(true);
                        break;
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: rt.broadcast(EventType::WindowFocusIn); break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: force_present_ = true; break;
            case SDL_MOUSEMOTION: rt.pointer_move(e.motion.x * pixel_scale_x_, e.motion.y * pixel_scale_y_); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    rt.pointer_down(e.button.x * pixel_scale_x_, e.button.y * pixel_scale_y_, e.button.clicks);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    rt.pointer_up(e.button.x * pixel_scale_x_, e.button.y * pixel_scale_y_, e.button.clicks);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    // The window's own flags decide the direction of the toggle, and the stage is
                    // then told the new state.
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    rt.stage().full_screen = !full;
                    break;
                }
                rt.key_down(map_key(e.key.keysym.sym), 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym != SDLK_F11)
                    rt.key_up(map_key(e.key.keysym.sym), 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            case SDL_TEXTINPUT: rt.text_input(e.text.text); break;
            default: break;
        }
    }
    bool over = rt.pointer_over_button();
    // The cursor is set only when the hover state changes, and not at all if either system cursor
    // could not be made.
    if (over != hand_shown_ && arrow_ && hand_) {
        SDL_SetCursor(over ? hand_ : arrow_);
        hand_shown_ = over;
    }
    return !quit_ && !rt.exit_requested();
}

void SdlBackend::present_frame() {
    Runtime& rt = Runtime::get();
    rt.frame();
    cairo_surface_t* s = rt.frame_surface();
    if (!s) return;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // A texture has a fixed size, so a frame of another size needs a new one. The new one holds no
    // picture yet, so a partial upload would leave the rest undefined; hence the forced full
    // upload.
    if (!texture_ || w != tex_w_ || h != tex_h_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        tex_w_ = w;
        tex_h_ = h;
        force_present_ = true;
    }
    // If creation failed, the null texture makes the next frame try again.
    if (!texture_) return;
    // Only what the frame redrew is uploaded; an unchanged frame is not presented again.
    const Damage& d = rt.frame_damage();
    if (d.none() && !force_present_) return;
    const unsigned char* src = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    if (force_present_ || d.full) {
        SDL_UpdateTexture(texture_, nullptr, src, stride);
    } else {
        for (const PixelRect& r : d.rects) {
            SDL_Rect sr{r.x, r.y, r.w, r.h};
            // Finds the rectangle's first pixel in the full frame, at 4 bytes a pixel. With a
            // stride of 5120, x = 10 and y = 2 start at 2 * 5120 + 10 * 4 = 10280. The stride
            // stays the full frame's, so that each row steps down correctly.
            SDL_UpdateTexture(texture_, &sr, src + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4,
                              stride);
        }
    }
    force_present_ = false;
    // SDL does not keep the back buffer's content after a present, so the whole texture is drawn
    // even when only a small part was uploaded.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // The count is raised before the call, so set_visible() gets past its own check and reports
    // the state reached during setup.
    if (presented_++ == 0) set_visible(visible_);
}

void SdlBackend::set_visible(bool visible) {
    visible_ = visible;
    // While the window is being set up it may be shown, hidden and shown again (X does so
    // when the renderer recreates it): only the state at the first present counts.
    if (presented_ == 0) return;
    if (visible)
        Runtime::get().activate();
    else
        Runtime::get().deactivate();
}

Rgba SdlBackend::read_window_pixel(int x, int y) {
    // Draw the last frame again and read the renderer's target before presenting.
    Uint32 p = 0;
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return {};
    // Splits the packed value from the top byte down: 0xFF336699 gives red 51, green 102, blue 153
    // and alpha 255.
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}

void SdlBackend::run() {
    const double period = 1000.0 / 60.0;
    double next = static_cast<double>(SDL_GetTicks64());
    while (poll()) {
        if (on_frame) on_frame();
        present_frame();
        // The deadline advances by exact periods and not from the current time, so
        // whole-millisecond delays do not add up to drift. Starting at 1000, the first deadline is
        // 1016.67; a frame done at 1005 waits 11 ms. Being late by up to 4 periods, about 67 ms,
        // is made up by skipping the wait.
        next += period;
        double now = static_cast<double>(SDL_GetTicks64());
        if (next > now)
            SDL_Delay(static_cast<Uint32>(next - now));
        else if (now - next > 4 * period)
            next = now;  // fell far behind: do not try to catch up with a burst
    }
}

}  // namespace rt
