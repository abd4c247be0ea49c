/*
 * Stands in for a sound device by keeping clips and channels in two maps and writing each request
 * to a text log. A load creates a clip, playing or looping a loaded clip creates a channel, and a
 * channel goes away when it is stopped or ends. Clip and channel ids come from one rising counter
 * that starts at 1, so 0 is free to mean failure. Delayed loads and clip ends run on the Runtime's
 * tasks and timers, which check alive_ first because they may fire after this object is gone.
 */
#include "runtime/headless/RecordingSound.h"

#include <cstdio>

#include "runtime/Package.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace rt {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 0.5 is logged as "0.5" and 1.0 as
// "1".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// Like the device's, a load takes only the package's path form.
bool RecordingSound::fails(const std::string& path) const { return failing_.count(path) || !package_relative(path); }

// The request is logged before the check, so a load that fails shows up too. A failed load uses up
// no id.
SoundId RecordingSound::load(const std::string& path) {
    log_.push_back("load " + path);
    if (fails(path)) {
        trace("[Sound] cannot read " + path);
        return 0;
    }
    SoundId id = ++seq_;
    clips_[id] = Clip{path, true, nullptr};
    return id;
}

// Returns a nonzero id even for a load that will fail; until finish marks the clip loaded, start
// refuses it. Success is decided here, so a later fail() for the path does not change a load under
// way.
SoundId RecordingSound::load_async(const std::string& path, std::function<void(bool)> done) {
    log_.push_back("load_async " + path);
    SoundId id = ++seq_;
    clips_[id] = Clip{path, false, std::move(done)};
    bool ok = !fails(path);
    // Clips live in this service; a task that outlives it finds nothing to do.
    auto deliver = [this, id, ok, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) finish(id, ok);
    };
    if (load_delay_ > 0)
        Runtime::get().set_timeout(load_delay_, deliver);
    else
        Runtime::get().post(deliver);
    return id;
}

void RecordingSound::finish(SoundId id, bool ok) {
    auto it = clips_.find(id);
    if (it == clips_.end() || it->second.loaded) return;  // unloaded meanwhile
    // Taken out first, since erasing the clip below would destroy the callback with it.
    auto done = std::move(it->second.done);
    if (ok) {
        it->second.loaded = true;
        log_.push_back("loaded " + it->second.path);
    } else {
        log_.push_back("failed " + it->second.path);
        trace("[Sound] cannot read " + it->second.path);
        clips_.erase(it);
    }
    // Called last: the callback may load or unload clips itself, and the iterator is not used
    // after it.
    if (done) done(ok);
}

// Channels already started play on, as they hold their own copy of the path. A clip unloaded while
// still loading never gets its callback.
void RecordingSound::unload(SoundId clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;
    log_.push_back("unload " + it->second.path);
    clips_.erase(it);
}

ChannelId RecordingSound::play(SoundId clip, double volume, double pan, std::function<void()> ended) {
    return start(clip, volume, pan, std::move(ended), false);
}

ChannelId RecordingSound::loop(SoundId clip, double volume, double pan) {
    return start(clip, volume, pan, nullptr, true);
}

// Returns 0 for an unknown or unfinished clip and then logs nothing. The duration is looked up
// once, here: with 500 set for the path, a plain channel ends after 500 ms and a looping one logs
// "again" every 500 ms.
ChannelId RecordingSound::start(SoundId clip, double volume, double pan, std::function<void()> ended, bool loop) {
    auto it = clips_.find(clip);
    if (it == clips_.end() || !it->second.loaded) return 0;
    volume = clamp_volume(volume);
    pan = clamp_pan(pan);
    ChannelId ch = ++seq_;
    const std::string& path = it->second.path;
    log_.push_back((loop ? "loop " : "play ") + path + " v=" + num(volume) + " pan=" + num(pan));
    plays_.push_back({ch, clip, path, volume, pan, loop});
    Channel c{clip, path, volume, std::move(ended), 0, loop};
    auto d = durations_.find(path);
    if (d != durations_.end() && d->second > 0) {
        auto fn = [this, ch, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock()) end(ch);
        };
        c.timer = loop ? Runtime::get().set_interval(d->second, fn) : Runtime::get().set_timeout(d->second, fn);
    }
    channels_[ch] = std::move(c);
    return ch;
}

// The ended callback is dropped uncalled; only end() delivers it.
void RecordingSound::stop(ChannelId channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    log_.push_back("stop " + it->second.path);
    if (it->second.timer) Runtime::get().clear_timer(it->second.timer);
    channels_.erase(it);
}

void RecordingSound::end(ChannelId channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    // The interval timer of a looping channel keeps running, so ending a round by hand does not
    // shift the next one.
    if (it->second.loop) {
        log_.push_back("again " + it->second.path);
        return;
    }
    log_.push_back("end " + it->second.path);
    if (it->second.timer) Runtime::get().clear_timer(it->second.timer);
    auto ended = std::move(it->second.ended);
    channels_.erase(it);
    // The end of a clip is a notification between frames, like the device's.
    if (ended) Runtime::get().post(std::move(ended));
}

// Changes the channel only; its entry in plays_ keeps the volume it started with.
void RecordingSound::set_volume(ChannelId channel, double volume) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    it->second.volume = clamp_volume(volume);
    log_.push_back("volume " + it->second.path + " " + num(it->second.volume));
}

bool RecordingSound::playing(ChannelId channel) const { return channels_.count(channel) > 0; }

void RecordingSound::set_master_volume(double volume) {
    master_ = clamp_volume(volume);
    log_.push_back("master " + num(master_));
}

std::vector<ChannelId> RecordingSound::sounding() const {
    std::vector<ChannelId> out;
    // The map is sorted by id and ids only rise, which gives the starting order.
    for (auto& [id, c] : channels_) out.push_back(id);
    return out;
}

double RecordingSound::volume_of(ChannelId channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.volume;
}

// The reference to a sounding channel's path is good only until that channel is removed.
const std::string& RecordingSound::path_of(ChannelId channel) const {
    static const std::string none;
    auto it = channels_.find(channel);
    return it == channels_.end() ? none : it->second.path;
}

}  // namespace rt
