#pragma once
#include <string>

#include "runtime/Node.h"

namespace rt {

// Root of the display list; its size is the window's pixel size.
class Stage : public Container {
public:
    int stage_width() const { return width_; }
    int stage_height() const { return height_; }
    void set_size(int w, int h) {
        width_ = w;
        height_ = h;
    }
    int frame_rate = 60;
    uint32_t color = 0x000000;  // cleared to before each frame
    bool full_screen = false;
    // The aspect ratio the application asked for ("landscape"); empty for none. A window
    // of the desktop is landscape already and leaves it as it is.
    std::string requested_aspect_ratio;

    // The innermost pointer-enabled element under a stage point, or the stage itself.
    Node* hit_target(Point p);

private:
    int width_ = 0, height_ = 0;
};

}  // namespace rt
