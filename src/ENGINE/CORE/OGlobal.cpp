/*
 * Holds the engine's shared state in static members. Rescale derives the scale and viewport from
 * the stage size, and the coordinate helpers use that scale until the next call. The stage is held
 * weakly, so code here checks for null before using it. The input lock is a flag with an optional
 * dark cover on the stage.
 */
#include "ENGINE/CORE/OGlobal.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/Device.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

rt::Stage* OGlobal::prStage() { return sStage.lock().get(); }

void OGlobal::prStage(rt::Stage* aStage) {
    sStage = aStage ? std::static_pointer_cast<rt::Stage>(aStage->shared_from_this()) : nullptr;
    // The stage takes over a rate set before it existed, so FPS and prStage can be called in
    // either order.
    if (aStage) aStage->frame_rate = sFPS;
}

int OGlobal::FPS() { return sFPS; }

void OGlobal::FPS(int aFPS) {
    sFPS = aFPS;
    if (auto* s = prStage()) s->frame_rate = aFPS;
}

void OGlobal::Rescale(rt::Node* aSprite, bool aSetPos) {
    rt::Stage* stage = prStage();
    if (!stage) {
        rt::trace("OGlobal.Rescale: no stage");
        return;
    }
    int W = stage->stage_width(), H = stage->stage_height();
    if (W <= 0 || H <= 0) return;  // a minimised window keeps the last scale
    // Integer comparison W / H <= 800 / 600, exact at 4:3.
    double s = (static_cast<long long>(W) * 600 <= static_cast<long long>(H) * 800) ? W / 800.0 : H / 600.0;
    StageRect = {0, 0, static_cast<double>(W), static_cast<double>(H)};
    // Sizes are rounded to whole pixels. A 1280 x 720 stage is wider than 4:3, so s = 720 / 600 =
    // 1.2, and the 960 x 720 viewport starts at x = (1280 - 960) / 2 = 160, y = 0.
    double vw = std::floor(800 * s + 0.5), vh = std::floor(600 * s + 0.5);
    ViewporRect = {std::floor((W - vw) / 2), std::floor((H - vh) / 2), vw, vh};
    if (aSetPos && aSprite) {
        aSprite->x = ViewporRect.x;
        aSprite->y = ViewporRect.y;
    }
    Scale = s;
}

// Rounds down to a whole device pixel, in design units: at Scale 2, 5.3 becomes 10.6, then 10,
// then 5.
double OGlobal::ScaleFloor(double aNum) { return std::floor(aNum * Scale) / Scale; }

const std::string& OGlobal::AppName() { return sAppName; }
void OGlobal::AppName(const std::string& aName) { sAppName = "Tarnwick_" + aName; }

OGlobal::Cache& OGlobal::LocalCache() {
    if (!sCache) sCache = std::make_unique<Cache>();
    return *sCache;
}

void OGlobal::ClearLocalCache() {
    if (sCache) sCache->clear();
}

void OGlobal::Lock(bool showBlocker) {
    // Locks do not nest: a second call changes nothing, and one Unlock releases them all.
    if (sLock) return;
    sLock = true;
    rt::Stage* stage = prStage();
    if (showBlocker && stage) {
        sCover = std::make_shared<rt::Shape>();
        sCover->graphics.begin_fill(0x000000, 0.5);
        sCover->graphics.draw_rect(0, 0, stage->stage_width(), stage->stage_height());
        sCover->graphics.end_fill();
        stage->add_child(sCover);
    }
}

void OGlobal::Unlock() {
    if (!sLock) return;
    sLock = false;
    if (sCover) {
        if (auto* p = sCover->parent()) p->remove_child(sCover);
        sCover.reset();
    }
}

bool OGlobal::IsLock() { return sLock; }

int OGlobal::defineOS() {
    std::string os = rt::Device::get().os_name;
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return std::tolower(c); });
    if (os.find("ipad") != std::string::npos) return OS_iOS;
    if (os.find("iphone") != std::string::npos) return OS_iOS;
    if (os.find("linux") != std::string::npos) return OS_Android;
    return OS_unknown;
}

void OGlobal::Reset() {
    // Comes first so that a cover still on display is taken off its parent.
    Unlock();
    sStage.reset();
    sFPS = 60;
    Scale = 1;
    ViewporRect = {0, 0, 800, 600};
    StageRect = {0, 0, 0, 0};
    sAppName.clear();
    sCache.reset();
    LocalCacheEnabled = true;
    UseLocalCache = true;
}

namespace {
const rt::OnReset kReset([] { OGlobal::Reset(); });
}  // namespace
