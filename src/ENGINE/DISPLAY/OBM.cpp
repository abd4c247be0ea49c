/*
 * Draws a sprite into a bitmap with a margin and records where that bitmap lies relative to the
 * design point. The sprite is borrowed into a temporary container to be measured and drawn.
 */
#include "ENGINE/DISPLAY/OBM.h"

#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Trace.h"

std::shared_ptr<OBM> OBM::Clone() const {
    return std::make_shared<OBM>(iBM ? iBM->clone() : nullptr, iX, iY, iWidth, iHeight);
}

rt::Value OBM::Make(const rt::Value& aParams) {
    const double S = OGlobal::Scale;
    const rt::Value& sprite_desc = aParams[1];
    double scale = aParams[2].as_real(1);
    double X = aParams[3].as_real() * S, Y = aParams[4].as_real() * S;
    double border = aParams[5].as_real();

    rt::NodePtr sprite = sprite_desc[0](sprite_desc).as_node();
    auto holder = std::make_shared<rt::Container>();
    // The caller's instance goes back where it was once it is drawn.
    rt::Container* home = sprite ? sprite->parent() : nullptr;
    // Read before add_child below moves the sprite out of its parent.
    int home_index = home ? home->child_index(sprite.get()) : -1;
    if (sprite) {
        sprite->scale_x = sprite->scale_y = S * scale;
        sprite->x = sprite->x * S + X;
        sprite->y = sprite->y * S + Y;
        holder->add_child(sprite);
    } else {
        rt::trace("OBM.Make: the sprite descriptor built nothing");
    }
    rt::Rect b = holder->bounds(holder.get());
    double bx = b.empty() ? X : b.x, by = b.empty() ? Y : b.y;
    double bw = b.empty() ? 0 : b.width, bh = b.empty() ? 0 : b.height;
    // Leaves one pixel on each side plus room for fractions. Content 10.6 wide at 3.7 without
    // border gets 14 pixels and covers 1.7 to 12.3.
    int w = static_cast<int>(bw + 4 + 2 * border), h = static_cast<int>(bh + 4 + 2 * border);
    auto bmp = std::make_shared<rt::BitmapData>(w, h);
    double fx = std::floor(bx), fy = std::floor(by);
    bmp->draw(*holder, rt::Matrix::translate(1 + border - fx, 1 + border - fy));
    if (sprite) {
        holder->remove_child(sprite);
        if (home) home->add_child_at(sprite, static_cast<size_t>(home_index));
    }
    // The offsets undo the shift used for drawing: with X 100, content at 98.4 and no border, iX
    // is -3, so the bitmap starts at 97 and the content, 1.4 inside it, lands on 98.4.
    return std::make_shared<OBM>(bmp, fx - X - 1 - border, fy - Y - 1 - border, bw, bh);
}
