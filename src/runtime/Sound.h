#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt {

using SoundId = uint64_t;    // a loaded (or loading) clip; 0 is none
using ChannelId = uint64_t;  // one play of a clip; 0 is none

// The sound device as the engine sees it: clips of the package, played on channels with
// a volume and a pan, under one master volume. A clip's path is relative to the package
// directory ("RES/SOUND/s05.wav", package_relative); a path of any other form does not
// load. Every outcome that comes later (an asynchronous load, the end
// of a channel) is delivered on the main loop, never inside the call that started it.
class SoundService {
public:
    virtual ~SoundService() = default;

    // Reads a clip at once (the embedded effects). 0, with a trace line, when it cannot be read.
    virtual SoundId load(const std::string& path) = 0;
    // Reads a whole clip in the background; done(ok) comes once on the main loop, unless
    // the clip is unloaded first.
    virtual SoundId load_async(const std::string& path, std::function<void(bool ok)> done) = 0;
    // Forgets a clip: a pending load delivers nothing; channels already sounding play on.
    virtual void unload(SoundId clip) = 0;

    // Plays a loaded clip once from its start at volume (0..1) and pan (-1 left .. 1 right);
    // ended comes on the main loop when it reaches its end (not when stopped). 0 when it
    // cannot play.
    virtual ChannelId play(SoundId clip, double volume, double pan, std::function<void()> ended = nullptr) = 0;
    // Plays a loaded clip from its start and again from its start each time it reaches its
    // end, with no gap between the rounds, until it is stopped. 0 when it cannot play.
    virtual ChannelId loop(SoundId clip, double volume, double pan) = 0;
    virtual void stop(ChannelId channel) = 0;
    // Changes a sounding channel's volume at once.
    virtual void set_volume(ChannelId channel, double volume) = 0;
    virtual bool playing(ChannelId channel) const = 0;

    // The overall volume over every channel, applied at once; 0 silences everything.
    virtual void set_master_volume(double volume) = 0;
    virtual double master_volume() const = 0;
};

// The installed service: a SilentSound until a back-end installs its own.
SoundService& sound();
// Installs a service (null: a fresh SilentSound). The old service is released.
void install_sound(std::shared_ptr<SoundService> service);

// Volumes and pans as the services apply them: clamped, NaN as 0.
double clamp_volume(double v);
double clamp_pan(double p);

// Plays nothing: the silent device the program goes on with when there is no audio device,
// and the service installed until a back-end installs its own. Every load succeeds (an
// asynchronous one with the next frame's tasks); a channel sounds until it is stopped.
class SilentSound : public SoundService {
public:
    SoundId load(const std::string& path) override;
    SoundId load_async(const std::string& path, std::function<void(bool ok)> done) override;
    void unload(SoundId clip) override;
    ChannelId play(SoundId clip, double volume, double pan, std::function<void()> ended = nullptr) override;
    ChannelId loop(SoundId clip, double volume, double pan) override { return play(clip, volume, pan); }
    void stop(ChannelId channel) override { channels_.erase(channel); }
    void set_volume(ChannelId, double) override {}
    bool playing(ChannelId channel) const override { return channels_.count(channel) > 0; }
    void set_master_volume(double volume) override { master_ = clamp_volume(volume); }
    double master_volume() const override { return master_; }

private:
    std::map<SoundId, std::function<void(bool)>> pending_;
    std::set<SoundId> loaded_;
    std::set<ChannelId> channels_;
    double master_ = 1;
    uint64_t seq_ = 0;
    // Tasks of this service check it before they touch it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rt
