#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/Sound.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace rt {

// Sound through SDL2_mixer: every clip is decoded whole into a chunk (WAV, MP3 and the
// other formats the mixer reads) and plays on one of a fixed set of channels with its
// volume and pan under the master volume. Channel ends arrive on the audio thread and
// are handed to the main loop; clips load in the background on one worker thread.
class SdlSound : public SoundService, public std::enable_shared_from_this<SdlSound> {
public:
    static constexpr int kChannels = 16;

    // Opens the audio device. Without one it writes one trace line and returns a silent
    // service, so the game goes on without sound. One device is open at a time: while an
    // SdlSound lives, open() returns it again.
    static std::shared_ptr<SoundService> open();

    ~SdlSound() override;

    SoundId load(const std::string& path) override;
    SoundId load_async(const std::string& path, std::function<void(bool ok)> done) override;
    void unload(SoundId clip) override;
    ChannelId play(SoundId clip, double volume, double pan, std::function<void()> ended = nullptr) override;
    // The mixer itself starts each round: not one sample between them.
    ChannelId loop(SoundId clip, double volume, double pan) override;
    void stop(ChannelId channel) override;
    void set_volume(ChannelId channel, double volume) override;
    bool playing(ChannelId channel) const override;
    void set_master_volume(double volume) override;
    double master_volume() const override { return master_; }

    // The mixer's channel volume (0..128) of a sounding channel, -1 when it does not sound.
    int mixer_volume(ChannelId channel) const;

    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

private:
    SdlSound() = default;
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        bool dropped = false;  // unloaded while channels still play it
        std::function<void(bool)> done;
    };
    struct Voice {
        int channel;
        SoundId clip;
        double volume;
        std::function<void()> ended;
    };
    struct Job {
        SoundId id;
        std::string path;
    };

    void worker();
    static int worker_main(void* self);
    void on_loaded(SoundId id, Mix_Chunk* chunk);
    void on_finished(ChannelId id);
    ChannelId start(SoundId clip, double volume, double pan, std::function<void()> ended, bool loop);
    void release_if_unused(SoundId clip);
    void apply_volume(const Voice& v) const;
    static void channel_finished(int channel);

    std::map<SoundId, Clip> clips_;
    std::map<ChannelId, Voice> voices_;
    double master_ = 1;
    uint64_t seq_ = 0;

    // An SDL thread, so that SDL's per-thread state (its error text) is freed at its end.
    SDL_Thread* worker_ = nullptr;
    std::mutex jobs_mutex_;
    std::condition_variable jobs_cv_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
};

}  // namespace rt
