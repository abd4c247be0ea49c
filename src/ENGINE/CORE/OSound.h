#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/Sound.h"

// An embedded sound effect: one effect class, naming the clip of the package it plays.
// Classes are told apart by identity (their address), like the classes of a registry.
struct OEmbedSound {
    std::string iPath;  // package-relative clip file
};

// The engine's static sound service: effects from a registry of embedded clips, one
// music track at a time from a play list (looped), the effect and music volumes, and the
// global mute with its automatic mutes for advertisements and for the lost focus.
class OSound {
public:
    OSound() = delete;

    // Effects
    static bool RegisterEmbedSounds(const std::vector<const OEmbedSound*>& aP);
    static bool PlaySound(const OEmbedSound* aSound, double aPanning = 0);
    static bool PlaySoundInd(int aInd, double aPanning = 0);
    static double SoundVolume() { return sSoundVolume; }
    static void SoundVolume(double aVolume);

    // Music
    static void PlayListAdd(const std::string& aURL);
    static void PlayMusic();
    static void StopMusic();
    static double MusicVolume() { return sMusicVolume; }
    static void MusicVolume(double aVolume);

    // Mute
    static bool Mute();
    static void Mute(bool aMute);
    static void AdShowMute(bool aIsAd);
    static void SoundOffFocus(bool aMuteFocus);

    // Back to the state of a new process (tests).
    static void Reset();

    // For tests and diagnostics.
    static const std::vector<std::string>& PlayList() { return sPlayList; }
    static int PlayIndex() { return sPlayIndex; }
    static bool MusicPlaying() { return sMusicChannel != 0; }
    static bool MusicLoading() { return sMusicLoading; }

private:
    static void OnMusicLoaded(unsigned aGeneration, bool aOk);
    static void StartTrack();
    static void DropMusicClip();

    static inline std::vector<const OEmbedSound*> sEffects;
    static inline std::map<const OEmbedSound*, rt::SoundId> sClips;
    static inline double sSoundVolume = 0.5;
    static inline double sMusicVolume = 0.3;

    static inline std::vector<std::string> sPlayList;
    static inline int sPlayIndex = 0;
    static inline rt::SoundId sMusicClip = 0;
    static inline int sMusicClipIndex = -1;  // play-list position the clip was loaded from
    static inline bool sMusicLoading = false;
    static inline rt::ChannelId sMusicChannel = 0;
    static inline unsigned sMusicGeneration = 0;  // a newer clip makes older outcomes stale

    static inline bool sUserMute = false;
    static inline bool sFocusMute = false;
    static inline bool sAdMute = false;
};
