#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Sound.h"

namespace rt {

// Plays nothing and records what would have played. The headless back-end installs one,
// so tests read what the game asked of the sound device. Loads succeed unless a path was
// made to fail or is not of the package's form (package_relative); a channel ends by itself after its clip's duration
// (when one was set) on the runtime's clock.
class RecordingSound : public SoundService {
public:
    struct Play {
        ChannelId channel;
        SoundId clip;
        std::string path;
        double volume;
        double pan;
        bool loop = false;
    };

    SoundId load(const std::string& path) override;
    SoundId load_async(const std::string& path, std::function<void(bool ok)> done) override;
    void unload(SoundId clip) override;
    ChannelId play(SoundId clip, double volume, double pan, std::function<void()> ended = nullptr) override;
    ChannelId loop(SoundId clip, double volume, double pan) override;
    void stop(ChannelId channel) override;
    void set_volume(ChannelId channel, double volume) override;
    bool playing(ChannelId channel) const override;
    void set_master_volume(double volume) override;
    double master_volume() const override { return master_; }

    // ---- controls for tests
    // Loads of this path fail (at once for load, on the main loop for load_async).
    void fail(const std::string& path) { failing_.insert(path); }
    // Channels of this path end by themselves after ms on the runtime's clock (0: never).
    void set_duration(const std::string& path, int ms) { durations_[path] = ms; }
    // Asynchronous loads finish after ms (0: with the next frame's tasks).
    void set_load_delay(int ms) { load_delay_ = ms; }
    // Ends a sounding channel now, as if its clip had reached its end (a looping one starts
    // its next round).
    void end(ChannelId channel);

    // ---- what was asked
    const std::vector<Play>& plays() const { return plays_; }
    // Every call in order, as text: "load P", "load_async P", "loaded P", "failed P",
    // "unload P", "play P v=0.5 pan=0", "loop P v=0.3 pan=0", "again P" (a looping channel's
    // next round), "stop P", "end P", "volume P 0.3", "master 0".
    const std::vector<std::string>& log() const { return log_; }
    void clear_log() {
        log_.clear();
        plays_.clear();
    }
    // Channels that sound now, in the order they started.
    std::vector<ChannelId> sounding() const;
    double volume_of(ChannelId channel) const;
    const std::string& path_of(ChannelId channel) const;
    // The channel's volume under the master volume: what a listener would hear.
    double audible_volume(ChannelId channel) const { return volume_of(channel) * master_; }

private:
    struct Clip {
        std::string path;
        bool loaded = false;
        std::function<void(bool)> done;
    };
    struct Channel {
        SoundId clip;
        std::string path;
        double volume;
        std::function<void()> ended;
        uint64_t timer = 0;
        bool loop = false;
    };
    ChannelId start(SoundId clip, double volume, double pan, std::function<void()> ended, bool loop);
    void finish(SoundId id, bool ok);
    bool fails(const std::string& path) const;

    std::map<SoundId, Clip> clips_;
    std::map<ChannelId, Channel> channels_;
    std::set<std::string> failing_;
    std::map<std::string, int> durations_;
    std::vector<Play> plays_;
    std::vector<std::string> log_;
    double master_ = 1;
    int load_delay_ = 0;
    uint64_t seq_ = 0;
    // Tasks and timers of this service check it before they touch it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rt
