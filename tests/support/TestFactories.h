#pragma once
// Small factories for building interface trees in tests.
#include <memory>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "runtime/Graphics.h"
#include "runtime/Members.h"

namespace testing_support {

// [RectMake, x, y, w, h, rgb, alpha]: a filled rectangle in design units (drawn in pixels).
inline rt::Value RectMake(const rt::Value& d) {
    auto s = std::make_shared<rt::Shape>();
    double k = OGlobal::Scale;
    s->graphics.begin_fill(static_cast<uint32_t>(d[5].as_int()), d[6].as_real(1));
    s->graphics.draw_rect(d[1].as_real() * k, d[2].as_real() * k, d[3].as_real() * k, d[4].as_real() * k);
    s->graphics.end_fill();
    return s;
}

// [ObjMake, layout table, animator table]: a plain interface object.
inline rt::Value ObjMake(const rt::Value& d) { return rt::Create<OIObject>(d[1], d[2]); }

inline rt::Value Rect(double x, double y, double w, double h, int rgb = 0xFF0000, double alpha = 1) {
    return rt::Value::list({rt::fn_of(&RectMake), x, y, w, h, rgb, alpha});
}

// Appends the tail (member name, index, visibility) to a descriptor.
inline rt::Value Tail(rt::Value d, rt::Value name = nullptr, int index = 0, bool visible = true) {
    d.push(name);
    d.push(index);
    d.push(visible);
    return d;
}

}  // namespace testing_support
