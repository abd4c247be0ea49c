/*
 * Shows the runtime's frames in an SDL window and feeds the window's events back to the runtime.
 * Opening picks one of two ways to present: a texture drawn by an SDL renderer, or Cairo painting
 * straight into the window surface; a non-null renderer_ tells the other methods which one is in
 * use. The loop then polls events, runs a frame and sends the parts that changed. The stage is
 * scaled into the window with bars around it, and sync_size must run after a change of window or
 * stage size, since both drawing and the damage rectangles rely on fit_. force_present_ asks for a
 * complete redraw when the window's content can no longer be relied on.
 */
#include "runtime/sdl/SdlBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/Device.h"
#include "runtime/Key.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"
#include "runtime/sdl/SdlNativeAlert.h"

namespace rt {

namespace {

// The bar colour is packed as 0xRRGGBB; it is split here because SDL and Cairo both take separate
// channels.
constexpr uint8_t kBarR = (SdlBackend::kBarColor >> 16) & 255, kBarG = (SdlBackend::kBarColor >> 8) & 255,
                  kBarB = SdlBackend::kBarColor & 255;

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The OpenGL renderer string of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string gl_renderer_string() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // glGetString has an answer only while a context is current, so the caller must ask before it
    // destroys its renderer.
    if (!SDL_GL_GetCurrentContext()) return {};
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

// Scales by the smaller ratio, so the whole stage fits, and centres it. A stage of 800x600 in a
// window of 1920x1080 has the ratios 2.4 and 1.8: the scale is 1.8, the picture 1440x1080 at x =
// 240, y = 0. Equal sizes or an empty side give scale 1 at the origin.
Fit Fit::of(int sw, int sh, int ww, int wh) {
    if (sw <= 0 || sh <= 0 || ww <= 0 || wh <= 0 || (sw == ww && sh == wh))
        return {1, 0, 0, std::max(sw, 0), std::max(sh, 0)};
    Fit f;
    f.scale = std::min(static_cast<double>(ww) / sw, static_cast<double>(wh) / sh);
    // The lower bound keeps a very thin stage visible: 1000x1 in a window of 100x100 has scale
    // 0.1, and its height would round to 0.
    f.w = std::clamp(static_cast<int>(std::lround(sw * f.scale)), 1, ww);
    f.h = std::clamp(static_cast<int>(std::lround(sh * f.scale)), 1, wh);
    f.x = (ww - f.w) / 2;
    f.y = (wh - f.h) / 2;
    return f;
}

// Maps a damaged stage rectangle to the window pixels it can affect, cut to the picture so that
// the bars are never touched. At scale 1 it is a plain shift. Otherwise the rectangle grows by one
// stage pixel on each side before scaling, or filtered edges would keep old colours. With scale
// 1.8 and x = 240, a rectangle from 10 to 15 covers 16 to 29 after rounding outwards, so it starts
// at 256 and is 13 wide.
PixelRect Fit::window_rect(const PixelRect& r) const {
    if (scale == 1) return PixelRect{r.x + x, r.y + y, r.w, r.h}.intersected({x, y, w, h});
    // A window pixel samples the two stage pixels nearest its centre each way.
    int l = static_cast<int>(std::floor((r.x - 1) * scale)), t = static_cast<int>(std::floor((r.y - 1) * scale));
    int rr = static_cast<int>(std::ceil((r.right() + 1) * scale)),
        b = static_cast<int>(std::ceil((r.bottom() + 1) * scale));
    return PixelRect{l + x, t + y, rr - l, b - t}.intersected({x, y, w, h});
}

// True for SDL's own software renderer and for OpenGL drivers that draw on the processor. The
// driver names are searched for inside the string, since versions and other details surround them.
// An empty OpenGL string counts as hardware.
bool SdlBackend::renders_on_cpu(const std::string& renderer_name, const std::string& gl_renderer) {
    if (lower(renderer_name) == "software") return true;
    std::string gl = lower(gl_renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

SdlBackend::SdlBackend() = default;

// The texture belongs to the renderer and the renderer to the window, so they are destroyed in
// that order. surface_ is not freed, because SDL owns a window's surface.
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
    // The window surface is the window system's own image, not a texture of a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        trace(std::string("[SDL] window failed: ") + SDL_GetError());
        return false;
    }
    // QV_PRESENT forces a way to present; unset or empty leaves the choice to the probe below.
    const char* env = std::getenv("QV_PRESENT");
    std::string mode = env ? env : "";
    if (!mode.empty() && mode != "renderer" && mode != "surface") {
        trace("[SDL] QV_PRESENT=" + mode + " is neither renderer nor surface: chosen by the machine");
        mode.clear();
    }
    // Asked of a renderer on a small hidden window, so that the game's window never holds
    // an OpenGL stack it does not draw with.
    bool hardware = mode == "renderer" || (mode.empty() && hardware_renderer());
    hardware = hardware && mode != "surface" && open_renderer(o.vsync, true);
    // The first way that works wins. Without a forced mode that is the accelerated renderer if the
    // probe found hardware, then the window surface, then an accelerated renderer of any kind,
    // then the software one. With "renderer" the surface is left out; with "surface" the renderers
    // remain as a fallback.
    bool shown = hardware || (mode != "renderer" && open_surface()) || open_renderer(o.vsync, true) ||
                 open_renderer(o.vsync, false);
    if (!shown) {
        trace(std::string("[SDL] renderer failed: ") + SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode_of_display;
    // Screen size and density come from display 0; when a query fails, the Device keeps the values
    // it had.
    if (SDL_GetDesktopDisplayMode(0, &mode_of_display) == 0) {
        Device::get().screen_width = mode_of_display.w;
        Device::get().screen_height = mode_of_display.h;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Device::get().dpi = static_cast<int>(ddpi);
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    install_sdl_native_alert(window_);
    SDL_StartTextInput();  // typed text arrives as SDL_TEXTINPUT for the focused input field
    // The stage takes the drawable size once; later sizes show it scaled.
    sync_size();
    Runtime::get().resize(window_w_, window_h_);
    // The first call measured the window for the resize; this one computes the fit again for the
    // stage's new size.
    sync_size();
    return true;
}

// Creates a throwaway renderer and asks what it draws with. False when none can be created. The
// probe window's events can still be in the queue later, which is why poll compares window ids.
bool SdlBackend::hardware_renderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    bool hardware = false;
    if (r) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        std::string name = info.name ? info.name : "";
        // Matches "opengl" and the "opengles" names alike. Other back-ends have no OpenGL string
        // to read and are judged by name alone.
        std::string gl = name.rfind("opengl", 0) == 0 ? gl_renderer_string() : "";
        hardware = !renders_on_cpu(name, gl);
        if (!hardware)
            trace("[SDL] the renderer " + name + (gl.empty() ? "" : " (" + gl + ")") +
                  " draws on the processor: frames go through the window surface");
        SDL_DestroyRenderer(r);
    }
    if (probe) SDL_DestroyWindow(probe);
    return hardware;
}

// vsync has an effect only with an accelerated renderer. On failure renderer_ stays null, so the
// caller can try the next way.
bool SdlBackend::open_renderer(bool vsync, bool accelerated) {
    Uint32 flags =
        accelerated ? SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0) : SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    return renderer_ != nullptr;
}

bool SdlBackend::open_surface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        trace(std::string("[SDL] no window surface: ") + SDL_GetError());
        return false;
    }
    // Cairo's ARGB32 and RGB24 are these in memory; others take the renderer.
    Uint32 f = surface_->format->format;
    if (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) {
        trace(std::string("[SDL] the window surface is ") + SDL_GetPixelFormatName(f) +
              ": frames go through a renderer");
        // Forgotten but not freed, as it is SDL's.
        surface_ = nullptr;
        return false;
    }
    return true;
}

// Measures the output in real pixels and the window in SDL's units, which differ on a high-density
// display: 1600 pixels across 800 units give a pixel scale of 2. Without a surface the pixel size
// stays 0 and Fit::of falls back to scale 1.
void SdlBackend::sync_size() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    } else {
        // A new size leaves the old surface invalid.
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_) {
            pw = surface_->w;
            ph = surface_->h;
        }
    }
    SDL_GetWindowSize(window_, &ww, &wh);
    pixel_scale_x_ = ww > 0 ? static_cast<double>(pw) / ww : 1;
    pixel_scale_y_ = wh > 0 ? static_cast<double>(ph) / wh : 1;
    window_w_ = pw;
    window_h_ = ph;
    const Stage& stage = Runtime::get().stage();
    stage_w_ = std::max(1, stage.stage_width());  // the frame's size
    stage_h_ = std::max(1, stage.stage_height());
    fit_ = Fit::of(stage_w_, stage_h_, pw, ph);
}

// Turns an SDL key code into the runtime's. SDL reports letters in lower case whatever the shift
// state, so 'a' (97) becomes 'A' (65). Other codes below 128 pass unchanged, and the rest, such as
// F2, become 0.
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
            if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
            return k < 128 ? k : 0;
    }
}

// Empties the event queue before each frame. Returns false once the window was closed or the
// runtime asked to exit, which ends run().
bool SdlBackend::poll() {
    Runtime& rt = Runtime::get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != SDL_GetWindowID(window_)) break;  // the probe's
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Only the fit changes here; the stage keeps its own size and is shown
                        // scaled.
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
            // The renderer may have lost its texture contents, so the next present uploads the
            // whole frame.
            case SDL_RENDER_DEVICE_RESET: force_present_ = true; break;
            case SDL_MOUSEMOTION: rt.pointer_move(pointer_x(e.motion.x), pointer_y(e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    rt.pointer_down(pointer_x(e.button.x), pointer_y(e.button.y), e.button.clicks);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    rt.pointer_up(pointer_x(e.button.x), pointer_y(e.button.y), e.button.clicks);
                break;
            case SDL_KEYDOWN:
                // Without the repeat check, holding F11 would switch full screen on and off over
                // and over.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    rt.stage().full_screen = !full;
                    break;
                }
                // The character is passed as 0 because typed text arrives separately through
                // SDL_TEXTINPUT.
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
    // Looked at once after all events, and the cursor is set only when the state changes.
    if (over != hand_shown_ && arrow_ && hand_) {
        SDL_SetCursor(over ? hand_ : arrow_);
        hand_shown_ = over;
    }
    return !quit_ && !rt.exit_requested();
}

// Runs one frame and shows it if anything changed. The sizes are checked before the damage,
// because a new stage size or texture forces a full present even when the frame reports no damage.
void SdlBackend::present_frame() {
    Runtime& rt = Runtime::get();
    rt.frame();
    cairo_surface_t* s = rt.frame_surface();
    if (!s) return;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w != stage_w_ || h != stage_h_) {
        sync_size();
        force_present_ = true;
    }
    // The texture has to match the frame's size exactly. A new one starts without content, so a
    // partial update would leave the rest undefined.
    if (renderer_ && (!texture_ || w != tex_w_ || h != tex_h_)) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        tex_w_ = w;
        tex_h_ = h;
        force_present_ = true;
    }
    // Only what the frame redrew is sent; an unchanged frame is not presented again.
    const Damage& d = rt.frame_damage();
    if (d.none() && !force_present_) return;
    bool whole = force_present_ || d.full;
    // A present that fails returns before force_present_ is cleared, so a forced redraw is tried
    // again with the next frame.
    if (renderer_ ? !present_renderer(s, whole) : !present_surface(s, whole)) return;
    force_present_ = false;
    // The first successful present passes on the visibility that set_visible had only stored until
    // now.
    if (presented_++ == 0) set_visible(visible_);
}

// Damage limits only what is uploaded to the texture, not what is drawn.
bool SdlBackend::present_renderer(cairo_surface_t* frame, bool whole) {
    if (!texture_) return false;
    const unsigned char* src = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, src, stride);
    } else {
        for (const PixelRect& r : Runtime::get().frame_damage().rects) {
            SDL_Rect sr{r.x, r.y, r.w, r.h};
            // The source pointer is moved to the rectangle's first pixel, at four bytes a pixel:
            // with a stride of 3200, the rectangle at (10, 2) starts at byte 2 * 3200 + 10 * 4 =
            // 6440.
            SDL_UpdateTexture(texture_, &sr, src + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4,
                              stride);
        }
    }
    // The whole picture is drawn each time, since SDL does not keep the back buffer's content
    // after a present.
    draw_texture();
    SDL_RenderPresent(renderer_);
    return true;
}

// Clearing first paints the bars, and the texture then covers the fitted area.
void SdlBackend::draw_texture() {
    SDL_SetRenderDrawColor(renderer_, kBarR, kBarG, kBarB, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{fit_.x, fit_.y, fit_.w, fit_.h};
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

// Wraps the surface's memory in a Cairo surface, so the frame is scaled directly into the window's
// pixels with no buffer in between. The path collects the areas to redraw, and `sent` lists the
// same areas for SDL.
bool SdlBackend::present_surface(cairo_surface_t* frame, bool whole) {
    // surface_ is null after a failed update, so it is fetched again here.
    if (!surface_) surface_ = SDL_GetWindowSurface(window_);
    if (!surface_ || (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0)) return false;
    cairo_surface_t* dst = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface_->pixels), CAIRO_FORMAT_RGB24, surface_->w, surface_->h, surface_->pitch);
    cairo_t* cr = cairo_create(dst);
    std::vector<SDL_Rect> sent;
    PixelRect picture{fit_.x, fit_.y, fit_.w, fit_.h};
    if (whole) {
        // Bars need painting only when the picture leaves part of the window free. A partial
        // update can skip them, because window_rect stays inside the picture.
        if (picture != PixelRect{0, 0, surface_->w, surface_->h}) {
            cairo_set_source_rgb(cr, kBarR / 255.0, kBarG / 255.0, kBarB / 255.0);
            cairo_paint(cr);
        }
        sent.push_back({0, 0, surface_->w, surface_->h});
        cairo_rectangle(cr, picture.x, picture.y, picture.w, picture.h);
    } else {
        for (const PixelRect& r : Runtime::get().frame_damage().rects) {
            PixelRect wr = fit_.window_rect(r);
            if (wr.empty()) continue;
            sent.push_back({wr.x, wr.y, wr.w, wr.h});
            cairo_rectangle(cr, wr.x, wr.y, wr.w, wr.h);
        }
    }
    // The clip is set before the transform, as its rectangles are in window pixels. With no
    // rectangles the clip is empty and the paint below changes nothing.
    cairo_clip(cr);
    // Translating before scaling keeps the offset in window pixels rather than stage pixels.
    cairo_translate(cr, fit_.x, fit_.y);
    cairo_scale(cr, fit_.scale, fit_.scale);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr);
    // At scale 1 the pixels map one to one and need no filter. The bilinear filter reads
    // neighbouring pixels, which is what the margin in window_rect allows for.
    cairo_pattern_set_filter(p, fit_.scale == 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);  // the picture's edge stays sharp against the bars
    // Replaces the old pixels; the default operator would blend a translucent frame with what was
    // there before.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo must be done with the pixels before the surface is unlocked and handed to SDL.
    cairo_surface_finish(dst);
    cairo_surface_destroy(dst);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (sent.empty()) return true;
    if (SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) != 0) {
        surface_ = nullptr;  // taken again with the next size
        return false;
    }
    return true;
}

// The state is always stored, but the runtime hears of it only after the first present;
// present_frame then calls this again with the stored value.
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

// Returns a default Rgba when the pixel cannot be read. Coordinates are in output pixels, bars
// included.
Rgba SdlBackend::read_window_pixel(int x, int y) {
    Uint32 p = 0;
    if (renderer_) {
        // Draw the last frame again and read the renderer's target before presenting.
        draw_texture();
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return {};
    } else {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
        std::memcpy(&p,
                    static_cast<const unsigned char*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
                        static_cast<size_t>(x) * 4,
                    4);
        // The surface's top byte need not hold an alpha value, so the pixel is made opaque.
        p |= 0xFF000000u;
    }
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}

// Aims at 60 frames a second until poll returns false, calling on_frame after the events and
// before the frame.
void SdlBackend::run() {
    const double period = 1000.0 / 60.0;
    double next = static_cast<double>(SDL_GetTicks64());
    while (poll()) {
        if (on_frame) on_frame();
        present_frame();
        // The deadline moves by the exact period, so whole-millisecond waits do not add up to a
        // drift. With next at 1016.67 and now at 1010 it waits 6 ms. When late by no more than
        // four periods, about 67 ms, it skips the wait and catches up.
        next += period;
        double now = static_cast<double>(SDL_GetTicks64());
        if (next > now)
            SDL_Delay(static_cast<Uint32>(next - now));
        else if (now - next > 4 * period)
            next = now;  // fell far behind: do not try to catch up with a burst
    }
}

}  // namespace rt
