/*
 * Plays clips on a fixed set of mixer channels and keeps three threads apart while doing so. Clips
 * and voices belong to the main loop; the audio thread sees just the owner table in shared(), and
 * the loader thread just the job queue. Both report back by posting to the Runtime: an ended
 * channel arrives in on_finished, a decoded chunk in on_loaded. A chunk is freed once its clip is
 * unloaded and no voice refers to it, or when the service is destroyed.
 */
#include "runtime/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>

#include "runtime/Package.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

// What the audio thread may touch: which play owns each mixer channel.
struct Shared {
    std::mutex mutex;
    // Id 0 marks a free channel. Real ids come from ++seq_ and so start at 1.
    std::array<ChannelId, SdlSound::kChannels> owner{};
    // Weak, so that this table does not keep the service alive; open() uses it to find the running
    // one.
    std::weak_ptr<SdlSound> live;
};

Shared& shared() {
    static Shared s;
    return s;
}

std::string mixer_error() { return Mix_GetError(); }

}  // namespace

std::shared_ptr<SoundService> SdlSound::open() {
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        if (auto live = shared().live.lock()) return live;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace(std::string("[Sound] no audio device (") + SDL_GetError() + "): the game goes on without sound");
        return std::make_shared<SilentSound>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        trace("[Sound] no audio device (" + mixer_error() + "): the game goes on without sound");
        // SDL counts subsystem starts, so the successful one above is undone before falling back
        // to silence.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_shared<SilentSound>();
    }
    // Not fatal: without the MP3 decoder the other formats still load, and an MP3 clip fails on
    // its own.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) trace("[Sound] no MP3 decoder: " + mixer_error());
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);

    std::shared_ptr<SdlSound> s(new SdlSound());
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        shared().owner.fill(0);
        shared().live = s;
    }
    // Hooked in after the owner table is cleared and live is set, so the first report already
    // finds both in order.
    Mix_ChannelFinished(&SdlSound::channel_finished);
    // The thread gets a bare pointer, which holds because the destructor waits for the thread
    // before any member goes away. It starts once a shared_ptr owns the object, since worker()
    // calls weak_from_this().
    s->worker_ = SDL_CreateThread(&SdlSound::worker_main, "sound-loader", s.get());
    if (!s->worker_) trace(std::string("[Sound] no loader thread: ") + SDL_GetError());
    return s;
}

// The order matters: first the loader thread ends, then channel reports are cut off, then the
// channels halt, and only then are the chunks they were reading freed and the device closed.
SdlSound::~SdlSound() {
    {
        std::lock_guard<std::mutex> lock(jobs_mutex_);
        // Set under the mutex, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notification.
        stopping_ = true;
        jobs_.clear();
    }
    jobs_cv_.notify_all();
    // A decode in progress is waited for; the worker then sees stopping_ and frees that chunk
    // itself.
    if (worker_) SDL_WaitThread(worker_, nullptr);
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        shared().owner.fill(0);  // halting reports nothing now
        shared().live.reset();
    }
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- the audio thread

void SdlSound::channel_finished(int channel) {
    // Runs inside the mixer's own lock, so it makes no mixer call; it just takes the owner out of
    // the table and posts.
    ChannelId id = 0;
    std::weak_ptr<SdlSound> live;
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        if (channel < 0 || channel >= kChannels) return;
        id = shared().owner[static_cast<size_t>(channel)];
        // From here start() may claim the channel, even before on_finished has run for the old
        // play. Two voices can then name the same channel for a moment, which is why the other
        // methods compare ids and not channel numbers.
        shared().owner[static_cast<size_t>(channel)] = 0;
        live = shared().live;
    }
    if (!id) return;  // stopped by us
    Runtime::get().post_from_thread([live, id] {
        if (auto s = live.lock()) s->on_finished(id);
    });
}

// ---- loading

SoundId SdlSound::load(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(package_path(path).c_str());
    if (!chunk) {
        trace("[Sound] cannot read " + path + ": " + mixer_error());
        return 0;
    }
    SoundId id = ++seq_;
    clips_[id] = Clip{path, chunk, false, nullptr};
    return id;
}

SoundId SdlSound::load_async(const std::string& path, std::function<void(bool)> done) {
    SoundId id = ++seq_;
    // Entered before the job is queued, so on_loaded finds it. Until the chunk arrives, start()
    // answers 0 for this id.
    clips_[id] = Clip{path, nullptr, false, std::move(done)};
    if (!worker_) {  // no loader thread: load on the main loop, between frames
        Runtime::get().post([self = weak_from_this(), id, full = package_path(path)] {
            if (auto s = self.lock()) s->on_loaded(id, Mix_LoadWAV(full.c_str()));
        });
        return id;
    }
    {
        std::lock_guard<std::mutex> lock(jobs_mutex_);
        jobs_.push_back({id, package_path(path)});
    }
    jobs_cv_.notify_one();
    return id;
}

int SdlSound::worker_main(void* self) {
    static_cast<SdlSound*>(self)->worker();
    return 0;
}

void SdlSound::worker() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(jobs_mutex_);
            jobs_cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Decoded without the lock, so load_async() can queue more clips meanwhile.
        Mix_Chunk* chunk = Mix_LoadWAV(job.path.c_str());
        // The error text is kept per thread, so it is read here and carried along with the result.
        std::string error = chunk ? std::string() : mixer_error();
        // Held until the result is posted, so the destructor cannot begin stopping between the
        // check and the post.
        std::lock_guard<std::mutex> lock(jobs_mutex_);
        if (stopping_) {
            if (chunk) Mix_FreeChunk(chunk);
            return;
        }
        std::weak_ptr<SdlSound> self = weak_from_this();
        // The posted function now owns the chunk: it hands it to on_loaded, or frees it if the
        // service is gone by then.
        Runtime::get().post_from_thread([self, id = job.id, chunk, error, path = job.path] {
            auto s = self.lock();
            if (!s) {
                if (chunk) Mix_FreeChunk(chunk);
                return;
            }
            if (!chunk) trace("[Sound] cannot read " + path + ": " + error);
            s->on_loaded(id, chunk);
        });
    }
}

void SdlSound::on_loaded(SoundId id, Mix_Chunk* chunk) {
    auto it = clips_.find(id);
    if (it == clips_.end() || it->second.dropped) {  // unloaded while it loaded
        if (chunk) Mix_FreeChunk(chunk);
        if (it != clips_.end()) clips_.erase(it);
        return;
    }
    // Moved out first, because a failed load erases the entry that holds it. It is called last,
    // since it may load or play clips itself.
    auto done = std::move(it->second.done);
    if (chunk)
        it->second.chunk = chunk;
    else
        clips_.erase(it);
    if (done) done(chunk != nullptr);
}

void SdlSound::unload(SoundId clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;
    it->second.dropped = true;
    // A clip unloaded while loading never calls back.
    it->second.done = nullptr;
    release_if_unused(clip);
}

void SdlSound::release_if_unused(SoundId clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end() || !it->second.dropped) return;
    for (auto& [id, v] : voices_)
        if (v.clip == clip) return;  // freed when its last channel ends
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    // A chunk still loading is freed when its load arrives and finds no clip.
    if (it->second.chunk) clips_.erase(it);
}

// ---- channels

void SdlSound::apply_volume(const Voice& v) const {
    // Example: volume 0.5 under master 0.5 gives 0.25 * 128 = 32.
    Mix_Volume(v.channel, static_cast<int>(std::lround(clamp_volume(v.volume * master_) * MIX_MAX_VOLUME)));
}

ChannelId SdlSound::play(SoundId clip, double volume, double pan, std::function<void()> ended) {
    return start(clip, volume, pan, std::move(ended), false);
}

ChannelId SdlSound::loop(SoundId clip, double volume, double pan) { return start(clip, volume, pan, nullptr, true); }

ChannelId SdlSound::start(SoundId clip, double volume, double pan, std::function<void()> ended, bool loop) {
    auto it = clips_.find(clip);
    if (it == clips_.end() || !it->second.chunk || it->second.dropped) return 0;
    ChannelId id = ++seq_;
    int channel = -1;
    {
        // A channel is free once its last play has reported its end (the mixer reports
        // it inside its own lock, after the channel went quiet) or was stopped. Owning it
        // before the play starts lets even a very short clip report its end. No mixer
        // call under this lock: the audio thread takes the two locks the other way round.
        std::lock_guard<std::mutex> lock(shared().mutex);
        for (int c = 0; c < kChannels; ++c)
            if (shared().owner[static_cast<size_t>(c)] == 0) {
                channel = c;
                shared().owner[static_cast<size_t>(c)] = id;
                break;
            }
    }
    if (channel < 0) {
        trace("[Sound] every channel is busy: " + it->second.path + " not played");
        return 0;
    }
    Voice v{channel, clip, clamp_volume(volume), std::move(ended)};
    // Set before the play starts, so the first samples already have their level.
    apply_volume(v);
    double p = clamp_pan(pan);
    // Panning weakens the far side and leaves the near one full: p = 0.5 gives left 128 and right
    // 255, p = 0 gives 255 on both.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, it->second.chunk, loop ? -1 : 0) < 0) {
        trace("[Sound] cannot play " + it->second.path + ": " + mixer_error());
        std::lock_guard<std::mutex> lock(shared().mutex);
        // Nothing started, so no end will be reported; the claim is given back here.
        shared().owner[static_cast<size_t>(channel)] = 0;
        return 0;
    }
    voices_.emplace(id, std::move(v));
    return id;
}

void SdlSound::on_finished(ChannelId id) {
    auto it = voices_.find(id);
    // Stopped after its end was posted: ended is not called.
    if (it == voices_.end()) return;
    auto ended = std::move(it->second.ended);
    SoundId clip = it->second.clip;
    voices_.erase(it);
    release_if_unused(clip);
    if (ended) ended();
}

void SdlSound::stop(ChannelId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    bool owned = false;
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        auto& owner = shared().owner[static_cast<size_t>(it->second.channel)];
        // If the id differs, the play has already ended and the channel may carry a newer one,
        // which a halt would cut off.
        if (owner == id) {
            owner = 0;
            owned = true;
        }
    }
    // Outside the lock, because halting runs channel_finished, which takes it. The owner is 0 by
    // now, so no end is posted.
    if (owned) Mix_HaltChannel(it->second.channel);
    SoundId clip = it->second.clip;
    voices_.erase(it);
    release_if_unused(clip);
}

void SdlSound::set_volume(ChannelId id, double volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = clamp_volume(volume);
    // The level is stored either way, but the channel is touched only while this play still owns
    // it.
    if (playing(id)) apply_volume(it->second);
}

bool SdlSound::playing(ChannelId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().owner[static_cast<size_t>(it->second.channel)] == id;
}

int SdlSound::mixer_volume(ChannelId id) const {
    if (!playing(id)) return -1;
    // A volume of -1 asks the mixer for the current level and changes nothing.
    return Mix_Volume(voices_.at(id).channel, -1);
}

void SdlSound::set_master_volume(double volume) {
    master_ = clamp_volume(volume);
    for (auto& [id, v] : voices_)
        if (playing(id)) apply_volume(v);
}

}  // namespace rt
