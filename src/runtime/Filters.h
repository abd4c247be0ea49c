#pragma once
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

// Per-channel colour transform: c' = c * multiplier + offset (offsets in 0..255), applied to
// un-premultiplied colour. The default is the identity.
struct ColorTransform {
    double red_multiplier = 1, green_multiplier = 1, blue_multiplier = 1, alpha_multiplier = 1;
    double red_offset = 0, green_offset = 0, blue_offset = 0, alpha_offset = 0;

    bool identity() const {
        return red_multiplier == 1 && green_multiplier == 1 && blue_multiplier == 1 && alpha_multiplier == 1 &&
               red_offset == 0 && green_offset == 0 && blue_offset == 0 && alpha_offset == 0;
    }
    // Every pixel takes this colour and keeps its opacity.
    static ColorTransform tint(uint32_t rgb) {
        ColorTransform c;
        c.red_multiplier = c.green_multiplier = c.blue_multiplier = 0;
        c.red_offset = (rgb >> 16) & 255;
        c.green_offset = (rgb >> 8) & 255;
        c.blue_offset = rgb & 255;
        return c;
    }
    // this applied after inner.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.red_multiplier = red_multiplier * inner.red_multiplier;
        r.green_multiplier = green_multiplier * inner.green_multiplier;
        r.blue_multiplier = blue_multiplier * inner.blue_multiplier;
        r.alpha_multiplier = alpha_multiplier * inner.alpha_multiplier;
        r.red_offset = red_offset + red_multiplier * inner.red_offset;
        r.green_offset = green_offset + green_multiplier * inner.green_offset;
        r.blue_offset = blue_offset + blue_multiplier * inner.blue_offset;
        r.alpha_offset = alpha_offset + alpha_multiplier * inner.alpha_offset;
        return r;
    }
    bool operator==(const ColorTransform&) const = default;
};

// Blur as box passes (quality = number of passes) over each channel.
struct BlurFilter {
    double blur_x = 4, blur_y = 4;
    int quality = 1;
    bool operator==(const BlurFilter&) const = default;
};

// Glow of the alpha mask: outer (below the shape) or inner (inside its edges).
struct GlowFilter {
    uint32_t color = 0xFF0000;
    double alpha = 1;
    double blur_x = 6, blur_y = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

// The alpha mask offset by distance along angle (degrees, 0 = right, 90 = down), blurred and tinted.
struct DropShadowFilter {
    double distance = 4, angle = 45;
    uint32_t color = 0x000000;
    double alpha = 1;
    double blur_x = 4, blur_y = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hide_object = false;
    bool operator==(const DropShadowFilter&) const = default;
};

// Highlight on the edges facing the light (angle points away from it) and shadow on the others.
struct BevelFilter {
    enum class Type { Inner, Outer, Full };
    double distance = 4, angle = 45;
    uint32_t highlight_color = 0xFFFFFF;
    double highlight_alpha = 1;
    uint32_t shadow_color = 0x000000;
    double shadow_alpha = 1;
    double blur_x = 4, blur_y = 4;
    double strength = 1;
    int quality = 1;
    Type type = Type::Inner;
    bool knockout = false;
    bool operator==(const BevelFilter&) const = default;
};

// 4 x 5 matrix over un-premultiplied (r, g, b, a, 1); offsets in 0..255.
struct ColorMatrixFilter {
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrixFilter&) const = default;
};

using Filter = std::variant<BlurFilter, GlowFilter, DropShadowFilter, BevelFilter, ColorMatrixFilter>;

// Pixels a filter may reach beyond the content's bounds on each side.
struct Padding {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Padding filter_padding(const Filter& f);
Padding filter_padding(const std::vector<Filter>& fs);

// Applies a filter in place to a premultiplied ARGB32 image surface; what falls outside the
// surface is lost, pixels outside it count as transparent.
void apply_filter(cairo_surface_t* s, const Filter& f);
void apply_color_transform(cairo_surface_t* s, const ColorTransform& ct);

}  // namespace rt
