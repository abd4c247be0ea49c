#include "ENGINE/CORE/OSound.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"

namespace {

// Volumes live in 0..1; anything else (a damaged save file, say) is brought into range.
double CheckedVolume(double aVolume, const char* aWhat) {
    double v = rt::clamp_volume(aVolume);
    if (v != aVolume) rt::trace(std::string("[OSound] ") + aWhat + " out of range, using " + std::to_string(v));
    return v;
}

}  // namespace

// ---- effects

bool OSound::RegisterEmbedSounds(const std::vector<const OEmbedSound*>& aP) {
    // Null entries stay in the list, so positions for PlaySoundInd match the caller's; PlaySound
    // finds no clip for them.
    sEffects = aP;
    for (const OEmbedSound* cls : aP) {
        if (!cls) continue;
        rt::SoundId clip = rt::sound().load(cls->iPath);
        if (!clip) continue;  // the service has traced it; an earlier clip stays
        auto it = sClips.find(cls);
        if (it != sClips.end()) {
            rt::sound().unload(it->second);
            it->second = clip;
        } else {
            sClips.emplace(cls, clip);
        }
    }
    return true;
}

bool OSound::PlaySound(const OEmbedSound* aSound, double aPanning) {
    if (sSoundVolume == 0) return false;
    auto it = sClips.find(aSound);
    if (it == sClips.end()) return false;
    rt::sound().play(it->second, sSoundVolume, aPanning);
    return true;
}

bool OSound::PlaySoundInd(int aInd, double aPanning) {
    if (sSoundVolume == 0) return false;
    if (sEffects.empty()) return false;
    int last = static_cast<int>(sEffects.size()) - 1;
    // With five effects, index 9 plays the last one (4) and -1 the first.
    return PlaySound(sEffects[static_cast<size_t>(std::clamp(aInd, 0, last))], aPanning);
}

void OSound::SoundVolume(double aVolume) { sSoundVolume = CheckedVolume(aVolume, "SoundVolume"); }

// ---- music

void OSound::PlayListAdd(const std::string& aURL) {
    sPlayList.push_back(aURL);
    // The index points at the new last entry because PlayMusic advances before it plays: after two
    // additions it is 1, and (1 + 1) % 2 starts at entry 0.
    sPlayIndex = static_cast<int>(sPlayList.size()) - 1;
}

void OSound::DropMusicClip() {
    // Callbacks of the dropped clip still hold the old number, so a late load or end can't act on
    // its successor.
    ++sMusicGeneration;
    if (sMusicClip) rt::sound().unload(sMusicClip);
    sMusicClip = 0;
    sMusicClipIndex = -1;
    sMusicLoading = false;
}

void OSound::PlayMusic() {
    if (sMusicVolume == 0 || sPlayList.empty()) return;
    if (sMusicChannel) {
        rt::sound().stop(sMusicChannel);
        sMusicChannel = 0;
    }
    int n = static_cast<int>(sPlayList.size());
    sPlayIndex = (std::max(sPlayIndex, -1) + 1) % n;
    DropMusicClip();
    // Read after the drop, which has just raised it; the earlier number would make this load's own
    // callback stale.
    unsigned generation = sMusicGeneration;
    sMusicClipIndex = sPlayIndex;
    sMusicLoading = true;
    sMusicClip = rt::sound().load_async(sPlayList[static_cast<size_t>(sPlayIndex)],
                                        [generation](bool aOk) { OnMusicLoaded(generation, aOk); });
}

void OSound::OnMusicLoaded(unsigned aGeneration, bool aOk) {
    if (aGeneration != sMusicGeneration) return;  // a clip that has since been replaced
    sMusicLoading = false;
    // A failed entry leaves the play list and another is tried, so repeated failures end when the
    // list is empty. If entry 2 of 0..2 fails, the index falls back to 1 and PlayMusic goes on
    // with entry 0.
    if (!aOk) {
        sMusicClip = 0;
        if (sMusicClipIndex >= 0 && sMusicClipIndex < static_cast<int>(sPlayList.size()))
            sPlayList.erase(sPlayList.begin() + sMusicClipIndex);
        sMusicClipIndex = -1;
        int last = static_cast<int>(sPlayList.size()) - 1;
        if (sPlayIndex > last) sPlayIndex = last;
        PlayMusic();
        return;
    }
    // The volume may have gone to 0 during the load; the clip is then kept but not started.
    if (sMusicVolume == 0) return;
    StartTrack();
}

// The track plays again from its start at each end: the device starts each round itself, so
// that not one sample lies between them.
void OSound::StartTrack() { sMusicChannel = rt::sound().loop(sMusicClip, sMusicVolume, 0); }

void OSound::StopMusic() {
    if (sMusicChannel) {
        rt::sound().stop(sMusicChannel);
        sMusicChannel = 0;
    }
    // A track still loading would start by itself when its load ends: it must not.
    if (sMusicLoading) DropMusicClip();
}

void OSound::MusicVolume(double aVolume) {
    sMusicVolume = CheckedVolume(aVolume, "MusicVolume");
    if (sMusicChannel) {
        if (sMusicVolume == 0)
            StopMusic();
        else
            rt::sound().set_volume(sMusicChannel, sMusicVolume);
    } else if (sMusicVolume > 0) {
        PlayMusic();
    }
}

// ---- mute

bool OSound::Mute() { return rt::sound().master_volume() == 0; }

void OSound::Mute(bool aMute) { rt::sound().set_master_volume(aMute ? 0 : 1); }

void OSound::AdShowMute(bool aIsAd) {
    if (aIsAd) {
        // Only the first of several ad mutes remembers the player's own state: a second
        // one would find the sound muted by the first.
        if (!sAdMute && !sFocusMute) sUserMute = Mute();
        sAdMute = true;
        Mute(true);
    } else {
        sAdMute = false;
        // A player who was muted before the ad stays muted; with the focus still lost,
        // SoundOffFocus restores the sound later.
        if (!sUserMute && !sFocusMute) Mute(false);
    }
}

void OSound::SoundOffFocus(bool aMuteFocus) {
    if (aMuteFocus) {
        if (sFocusMute) return;
        sFocusMute = true;
        // During an ad the sound is already muted, and sUserMute holds the state from before it.
        if (!sAdMute) sUserMute = Mute();
        Mute(true);
    } else {
        if (!sFocusMute) return;
        sFocusMute = false;
        if (!sAdMute) Mute(sUserMute);
    }
}

void OSound::Reset() {
    sEffects.clear();
    sClips.clear();
    sSoundVolume = 0.5;
    sMusicVolume = 0.3;
    sPlayList.clear();
    sPlayIndex = 0;
    sMusicClip = 0;
    sMusicClipIndex = -1;
    sMusicLoading = false;
    sMusicChannel = 0;
    // Raised, not zeroed: a callback from before the reset could match a reused number.
    ++sMusicGeneration;
    sUserMute = false;
    sFocusMute = false;
    sAdMute = false;
    rt::sound().set_master_volume(1);
}

namespace {
const rt::OnReset kReset([] { OSound::Reset(); });
}  // namespace
