#pragma once
// Points of a picture field's targets, found from the pixels of their filled outlines.
#include <algorithm>
#include <cmath>
#include <memory>

#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "runtime/Bitmap.h"
#include "runtime/Geometry.h"
#include "runtime/Node.h"

namespace play_test {

// Pixels of a node drawn alone into a bitmap over a rectangle of field pixels, opaque
// where it has content.
struct Coverage {
    std::shared_ptr<rt::BitmapData> bitmap;
    int x0 = 0, y0 = 0;
    Coverage(const OGField& aField, const rt::Node& aNode, const rt::Rect& aRect) {
        x0 = static_cast<int>(std::floor(aRect.x));
        y0 = static_cast<int>(std::floor(aRect.y));
        int w = static_cast<int>(std::ceil(aRect.right())) - x0 + 1;
        int h = static_cast<int>(std::ceil(aRect.bottom())) - y0 + 1;
        bitmap = std::make_shared<rt::BitmapData>(w, h, true, 0);
        rt::Matrix toField = aField.concatenated_matrix().inverted() * aNode.concatenated_matrix();
        bitmap->draw(aNode, rt::Matrix::translate(-x0, -y0) * toField);
    }
    bool Filled(int x, int y) const {
        x -= x0;
        y -= y0;
        return x >= 0 && y >= 0 && x < bitmap->width() && y < bitmap->height() && bitmap->pixel(x, y).a == 255;
    }
};

// The point of a target most inside its filled outline (the pixel with the widest filled
// square around it, nearest the middle of the fill on a tie).
inline rt::Point Inside(const OGField& aField, const rt::Node& aTarget) {
    rt::Rect b = aTarget.bounds(&aField);
    Coverage c(aField, aTarget, b);
    double sx = 0, sy = 0, n = 0;
    for (int y = c.y0; y < c.y0 + c.bitmap->height(); ++y)
        for (int x = c.x0; x < c.x0 + c.bitmap->width(); ++x)
            if (c.Filled(x, y)) sx += x, sy += y, n += 1;
    rt::Point mid{sx / std::max(n, 1.0), sy / std::max(n, 1.0)};
    rt::Point best{-1, -1};
    int bestDepth = -1;
    double bestDist = 1e18;
    for (int y = c.y0; y < c.y0 + c.bitmap->height(); ++y)
        for (int x = c.x0; x < c.x0 + c.bitmap->width(); ++x) {
            int depth = 0;
            while (depth < 4) {
                int r = depth + 1;
                bool full = true;
                for (int dy = -r; dy <= r && full; ++dy)
                    for (int dx = -r; dx <= r && full; ++dx) full = c.Filled(x + dx, y + dy);
                if (!full) break;
                ++depth;
            }
            if (!c.Filled(x, y)) continue;
            double dist = std::hypot(x - mid.x, y - mid.y);
            if (depth > bestDepth || (depth == bestDepth && dist < bestDist)) {
                best = {x + 0.5, y + 0.5};
                bestDepth = depth;
                bestDist = dist;
            }
        }
    return best;
}

}  // namespace play_test
