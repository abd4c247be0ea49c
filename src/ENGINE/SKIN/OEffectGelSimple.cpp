/*
 * Produces the gel look in two steps: Init resolves a colour and a filter into the tint, glows,
 * shadow and margin kept in the fields, and Apply renders a sprite with them, so Init has to run
 * first. A registered colour name wins over reading the text as a hue or an HSB triple. Apply
 * rasterises the sprite, tints its silhouette, filters it inside a margin and hands back a new OBM
 * placed so that the shape itself does not move.
 */
#include "ENGINE/SKIN/OEffectGelSimple.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "runtime/Trace.h"

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A whole text read as a number.
bool number(const std::string& s, double& out) {
    std::string t = trim(s);
    if (t.empty()) return false;
    const char* b = t.data();
    // from_chars refuses a leading plus, so it is skipped here. The end check below rejects
    // trailing text such as "45deg", and isfinite rejects "inf" and "nan", which from_chars
    // accepts.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

rt::Value color_record(double h, double s, double b, double ss, double sb) {
    return rt::Value::record({{"iCH", h}, {"iCS", s}, {"iCB", b}, {"iSS", ss}, {"iSB", sb}});
}

std::string describe(const rt::Value& v) {
    if (v.is_text()) return v.as_text();
    if (v.is_number()) {
        char buf[32];
        // Writes the shortest text that reads back as the same number, so Init can pass a numeric
        // hue through ColorFromName.
        auto r = std::to_chars(buf, buf + sizeof buf, v.as_real());
        return std::string(buf, r.ptr);
    }
    return v.is_absent() ? "null" : "[object]";
}

}  // namespace

OEffectGelSimple::OEffectGelSimple() {
    iF1G0.inner = true;
    iF0S.distance = 0;
}

rt::Value OEffectGelSimple::ColorFromName(const std::string& aName) {
    // Saturation in percent at every 30 degrees of hue, interpolated between neighbours and
    // wrapping from the last entry to the first. Hue 45 lies halfway between 50 and 60 and gives
    // 0.55.
    static const double T[12] = {50, 50, 60, 60, 50, 50, 40, 40, 30, 30, 40, 40};
    if (aName.find(',') == std::string::npos) {
        double hue;
        if (!number(aName, hue)) return {};
        double h = std::fmod(hue, 360.0);
        if (h < 0) h += 360;
        // A tiny negative hue can round to exactly 360 after the addition above; the remainder
        // keeps the index inside the table.
        int sector = static_cast<int>(std::floor(h / 30)) % 12, next = (sector + 1) % 12;
        double s = (T[sector] + (T[next] - T[sector]) * (h / 30 - sector)) / 100;
        return color_record(h, s, 1, 1, 0.3);
    }
    std::vector<double> parts;
    size_t start = 0;
    // The <= lets a trailing comma yield an empty last part, which number() refuses, so "10,0.5,"
    // is rejected as a whole.
    while (start <= aName.size()) {
        size_t comma = aName.find(',', start);
        std::string part = aName.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double d;
        if (!number(part, d)) return {};
        parts.push_back(d);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Parts after the third must be numbers too, but are otherwise ignored.
    if (parts.size() < 3) return {};
    return color_record(parts[0], parts[1], parts[2], 1, 0.3);
}

bool OEffectGelSimple::Init(const rt::Value& aColor, const rt::Value& aFilter, double aFScale) {
    bool sound = true;
    const double k = OGlobal::Scale * aFScale;

    rt::Value color;
    if (aColor.is_text()) color = iColors[aColor.as_text()];
    if (color.is_null()) {
        if (aColor.is_text())
            color = ColorFromName(aColor.as_text());
        else if (aColor.is_number())
            color = ColorFromName(describe(aColor));
    }
    if (!color.is_record()) {
        rt::trace("[OEffectGelSimple] unknown colour -> " + describe(aColor));
        color = color_record(0, 0, 0, 0, 0);
        sound = false;
    }
    double h = color["iCH"].as_real(), s = color["iCS"].as_real(), b = color["iCB"].as_real();
    double ss = color["iSS"].as_real(), sb = color["iSB"].as_real();
    iColor = ODisplay::HSBToRGB(h, s, b);

    rt::Value filter = aFilter.is_text() ? iFilters[aFilter.as_text()] : rt::Value();
    if (!filter.is_record()) {
        rt::trace("[OEffectGelSimple] unknown filter -> " + describe(aFilter));
        // Glows and shadow of an earlier Init stay in their fields; this flag keeps Apply from
        // using them.
        iHasFilters = false;
        iBorder = 0;
        return false;
    }
    iHasFilters = true;

    iF0S = rt::DropShadowFilter{};
    iF0S.distance = filter["iF0SD"].as_real() * k;
    iF0S.angle = filter["iAngle"].as_real();
    iF0S.color = ODisplay::HSBToRGB(h, s, b * 0.5);
    iF0S.alpha = 0.5;
    iF0S.blur_x = iF0S.blur_y = 2;
    iF0S.strength = 1;
    iF0S.quality = 2;

    iF1G0 = rt::GlowFilter{};
    iF1G0.color = ODisplay::HSBToRGB(h, ss, sb * 0.5);
    iF1G0.alpha = 0.7;
    iF1G0.blur_x = iF1G0.blur_y = 0.8;
    iF1G0.strength = 2;
    iF1G0.quality = 3;
    iF1G0.inner = true;

    iF1G1 = rt::GlowFilter{};
    iF1G1.color = ODisplay::HSBToRGB(h, ss, sb);
    iF1G1.alpha = 0.7;
    iF1G1.blur_x = iF1G1.blur_y = 4 * k;
    iF1G1.strength = 2;
    iF1G1.quality = 3;

    // Rounded up so that the margin is whole pixels: a border of 15 at k = 0.5 gives 8, not 7.5.
    iBorder = std::ceil(filter["iBorder"].as_real() * k);
    return sound;
}

std::shared_ptr<OBM> OEffectGelSimple::Apply(const rt::Value& aSprite, double aScale, double aX, double aY) {
    auto shape = OBM::Make(rt::Value::list({rt::fn_of(&OBM::Make), aSprite, aScale, aX, aY, 0})).as<OBM>();
    if (!shape || !shape->iBM) return nullptr;
    auto outer = std::make_shared<rt::Container>();
    auto inner = std::make_shared<rt::Container>();
    auto bmp = std::make_shared<rt::Bitmap>(shape->iBM);
    bmp->color_transform = rt::ColorTransform::tint(iColor);
    inner->add_child(bmp);
    // Leaves iBorder pixels on every side for the glows and the shadow to spread into.
    inner->x = inner->y = iBorder;
    if (iHasFilters) {
        inner->filters = {iF1G0, iF1G1};
        if (iF0S.distance > 0) inner->filters.edit().push_back(iF0S);
    }
    outer->add_child(inner);
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(shape->iBM->width() + 2 * iBorder),
                                                static_cast<int>(shape->iBM->height() + 2 * iBorder));
    out->draw(*outer);
    // The origin moves back by the margin while width and height stay those of the bare shape, so
    // layout does not see the margin.
    return std::make_shared<OBM>(out, shape->iX - iBorder, shape->iY - iBorder, shape->iWidth, shape->iHeight);
}
