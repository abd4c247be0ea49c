/*
 * Copies the root window into a client-side image and runs the caller's test over a sparse grid of
 * it; without a display or an image the count is 0.
 */
#include "sdl/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

int XScreen::count(const std::function<bool(int, int, int)>& aTest) const {
    auto* display = static_cast<Display*>(display_);
    if (!display) return 0;
    Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    XGetWindowAttributes(display, root, &a);
    XImage* image = XGetImage(display, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    int n = 0;
    // Steps of 2 each way test a quarter of the pixels: 1280x720 makes 640 * 360 = 230400 calls.
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            unsigned long p = XGetPixel(image, x, y);
            if (aTest(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF))) ++n;
        }
    XDestroyImage(image);
    return n;
}

}  // namespace testing_support
