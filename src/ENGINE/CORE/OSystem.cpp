/*
 * Rebuilds one line of text on each frame event from memory use, average frame time, frame rate
 * and three static texts that any code can set.
 */
#include "ENGINE/CORE/OSystem.h"

#include <cmath>
#include <cstdio>

#include "runtime/Device.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {
const rt::OnReset kReset([] {
    OSystem::iUserText.clear();
    OSystem::iUserText1.clear();
    OSystem::iUserText2.clear();
});
}  // namespace

OSystem::OSystem() : iField(std::make_shared<rt::TextField>()) {
    iField->auto_size = true;
    iField->format.align = rt::TextAlign::Left;
    iField->mouse_enabled = false;
    mouse_enabled = false;
    mouse_children = false;
    add_child(iField);
    iSpanStart = rt::getTimer();
    add_listener(rt::EventType::EnterFrame, [this](rt::Event&) { OnFrame(); });
}

void OSystem::OnFrame() {
    int now = rt::getTimer();
    ++iFrames;
    // The average is renewed after at least a second and stays empty until then. 60 frames in 1000
    // ms show 16.67.
    if (rt::timer_diff(now, iSpanStart) >= 1000) {
        double avg = std::round(static_cast<double>(rt::timer_diff(now, iSpanStart)) / iFrames * 100) / 100;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", avg);
        iAverage = buf;
        iSpanStart = now;
        iFrames = 0;
    }
    rt::Stage* s = stage();
    // While the overlay is on no stage, the rate comes from the runtime's own stage.
    int rate = s ? s->frame_rate : rt::Runtime::get().stage().frame_rate;
    iField->set_text(std::to_string(rt::Device::memory_in_use()) + " " + iAverage + " " + std::to_string(rate) + " | " +
                     iUserText + " " + iUserText1 + " " + iUserText2);
}
