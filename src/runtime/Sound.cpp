/*
 * Keeps the one service that sound() hands out and implements the silent device. Its clips and
 * channels share one counter whose first id is 1, leaving 0 for none. An asynchronous load waits
 * in pending_ until its posted task moves it to loaded_, the set play() checks.
 */
#include "runtime/Sound.h"

#include <algorithm>
#include <cmath>

#include "runtime/Reset.h"
#include "runtime/Runtime.h"

namespace rt {

namespace {
std::shared_ptr<SoundService>& installed() {
    static std::shared_ptr<SoundService> s = std::make_shared<SilentSound>();
    return s;
}
}  // namespace

SoundService& sound() { return *installed(); }

void install_sound(std::shared_ptr<SoundService> service) {
    // The old service is held until its replacement is in place, so a destructor run here finds
    // sound() usable.
    auto old = std::move(installed());
    installed() = service ? std::move(service) : std::make_shared<SilentSound>();
    old.reset();
}

namespace {
const OnReset kReset([] { install_sound(nullptr); });
}

double clamp_volume(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
double clamp_pan(double p) { return std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0); }

// ---- SilentSound

SoundId SilentSound::load(const std::string&) {
    loaded_.insert(++seq_);
    return seq_;
}

SoundId SilentSound::load_async(const std::string&, std::function<void(bool)> done) {
    SoundId id = ++seq_;
    pending_[id] = std::move(done);
    Runtime::get().post([this, id, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        auto it = pending_.find(id);
        if (it == pending_.end()) return;  // unloaded meanwhile
        // Taken out before the call, so the callback can unload or play this clip, already marked
        // loaded.
        auto fn = std::move(it->second);
        pending_.erase(it);
        loaded_.insert(id);
        if (fn) fn(true);
    });
    return id;
}

void SilentSound::unload(SoundId clip) {
    pending_.erase(clip);
    loaded_.erase(clip);
}

ChannelId SilentSound::play(SoundId clip, double, double, std::function<void()>) {
    if (!loaded_.count(clip)) return 0;
    channels_.insert(++seq_);
    return seq_;
}

}  // namespace rt
