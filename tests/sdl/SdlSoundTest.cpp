/*
 * Drives the SDL sound back-end through real files and a real clock, with SDL's dummy and disk
 * drivers in place of a sound card. The driver is picked through environment variables, so each
 * test sets them before SdlSound::open(). Completion callbacks arrive while Runtime frames run,
 * which is why the tests wait through FramesUntil instead of plain sleeping. The disk-driver tests
 * then check the mixed output itself, and the last test covers the service that open() hands out
 * when no device can be had. Environment, package directory and trace sink are process-wide, so
 * tests set them up and put some of them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "MAIN/UTIL/SConfigLoader.h"
#include "runtime/Package.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Trace.h"
#include "runtime/sdl/SdlSound.h"
#include "support/EnvVar.h"
#include "support/FreshState.h"
#include "support/TempPackage.h"

namespace {

// Runs frames on the real clock until done() holds or the time is up.
template <class F>
bool FramesUntil(F done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // The frame comes before the check, so a callback delivered in it is seen at once. A
        // predicate that stays false turns the call into a timed run of frames.
        rt::Runtime::get().frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class SdlSoundTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt::set_package_dir(QV_PACKAGE_DIR);
        service = rt::SdlSound::open();
        // open() answers with the general interface and may fall back to a silent service, so a
        // null cast here means the driver did not open. The failed assertion then keeps the test
        // body from running.
        sdl = std::dynamic_pointer_cast<rt::SdlSound>(service);
        ASSERT_TRUE(sdl) << "the dummy audio driver should open";
    }
    void TearDown() override {
        // Both pointers own the same object, so it can go only once both are dropped. That happens
        // here, ahead of the reset in the FreshState destructor.
        sdl.reset();
        service.reset();
    }
    std::shared_ptr<rt::SoundService> service;
    std::shared_ptr<rt::SdlSound> sdl;
};

TEST_F(SdlSoundTest, AClipThatEndsReportsItOnTheMainLoop) {
    rt::SoundId clip = sdl->load("RES/SOUND/s05.wav");
    ASSERT_NE(clip, 0u);
    int ended = 0;
    // A default-constructed id matches no running thread, so the comparison below also fails if
    // the callback never ran.
    std::thread::id where;
    rt::ChannelId ch = sdl->play(clip, 0.5, 0, [&] {
        ++ended;
        where = std::this_thread::get_id();
    });
    ASSERT_NE(ch, 0u);
    EXPECT_TRUE(sdl->playing(ch));
    EXPECT_TRUE(FramesUntil([&] { return ended > 0; }, 3000));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(sdl->playing(ch));
    EXPECT_EQ(ended, 1);

    // A stopped channel says nothing, and its mixer channel serves the next play.
    int stopped_end = 0;
    ch = sdl->play(clip, 0.5, 0, [&] { ++stopped_end; });
    sdl->stop(ch);
    FramesUntil([] { return false; }, 400);
    EXPECT_EQ(stopped_end, 0);
    // Taking all kChannels channels in a row works only if the finished play and the stopped one
    // have both given theirs back.
    for (int i = 0; i < rt::SdlSound::kChannels; ++i) EXPECT_NE(sdl->play(clip, 0.1, 0), 0u) << i;
}

TEST_F(SdlSoundTest, VolumesAndTheMasterVolumeReachTheMixerAtOnce) {
    rt::SoundId clip = sdl->load("RES/SOUND/eee.wav");
    rt::ChannelId ch = sdl->play(clip, 0.5, -1);
    ASSERT_NE(ch, 0u);
    // Full volume is 128 in the mixer, so 0.5 gives 64.
    EXPECT_EQ(sdl->mixer_volume(ch), 64);
    sdl->set_volume(ch, 1.0);
    EXPECT_EQ(sdl->mixer_volume(ch), 128);
    sdl->set_master_volume(0);
    EXPECT_EQ(sdl->mixer_volume(ch), 0);
    rt::ChannelId second = sdl->play(clip, 0.8, 0);
    EXPECT_EQ(sdl->mixer_volume(second), 0);  // muted from its start
    sdl->set_master_volume(0.5);
    EXPECT_EQ(sdl->mixer_volume(ch), 64);
    // The channel kept its own 0.8 while muted: 0.8 * 0.5 * 128 = 51.2, cut to 51.
    EXPECT_EQ(sdl->mixer_volume(second), 51);
}

TEST_F(SdlSoundTest, TheMusicLoadsInTheBackgroundAndAnUnloadedLoadDeliversNothing) {
    // Three states in one int: -1 is no answer yet, 0 a failed load, 1 a good one.
    int outcome = -1;
    rt::SoundId music = sdl->load_async("music.mp3", [&](bool ok) { outcome = ok; });
    EXPECT_EQ(outcome, -1);  // never inside the call
    ASSERT_TRUE(FramesUntil([&] { return outcome != -1; }, 20000));
    EXPECT_EQ(outcome, 1);
    rt::ChannelId ch = sdl->play(music, 0.3, 0);
    EXPECT_NE(ch, 0u);
    sdl->stop(ch);

    int late = -1;
    rt::SoundId dropped = sdl->load_async("music.mp3", [&](bool ok) { late = ok; });
    sdl->unload(dropped);
    int missing = -1;
    sdl->load_async("no/such.mp3", [&](bool ok) { missing = ok; });
    // This load was asked for after the dropped one, and its answer ends the wait; by then the
    // dropped load must still have said nothing.
    ASSERT_TRUE(FramesUntil([&] { return missing != -1; }, 20000));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(late, -1);
    EXPECT_EQ(sdl->play(dropped, 1, 0), 0u);
}

TEST_F(SdlSoundTest, AnUnloadedClipPlaysOnUntilItsEnd) {
    rt::SoundId clip = sdl->load("RES/SOUND/ss03.wav");
    int ended = 0;
    rt::ChannelId ch = sdl->play(clip, 0.5, 0, [&] { ++ended; });
    // Unloading retires the id at once, so a new play answers 0, but the sound data has to last
    // until the running channel ends and reports it.
    sdl->unload(clip);
    EXPECT_TRUE(sdl->playing(ch));
    EXPECT_EQ(sdl->play(clip, 0.5, 0), 0u);
    EXPECT_TRUE(FramesUntil([&] { return ended > 0; }, 4000));
}

// A sound named in the configuration goes from the loader to the device in the package's
// path form and plays: here on SDL's disk audio driver, which writes what it mixes to a file.
struct SdlSoundFromTheConfiguration : testing_support::FreshState {};

TEST_F(SdlSoundFromTheConfiguration, ASoundNamedInTheConfigurationLoadsAndPlays) {
    // Declared first and so destroyed last: the folder holding mixed.raw outlives the device that
    // writes to it.
    testing_support::TempPackage package;
    testing_support::EnvVar driver("SDL_AUDIODRIVER", "disk");
    testing_support::EnvVar out("SDL_DISKAUDIOFILE", package.file("mixed.raw"));
    package.write("global/config.xml",
                  "<?xml version=\"1.0\"?>\n<root>\n"
                  "  <file id=\"blip\" path=\"RES/SOUND/s05.wav\" type=\"sound\"/>\n</root>\n");
    package.copy(std::string(QV_PACKAGE_DIR) + "/RES/SOUND/s05.wav", "RES/SOUND/s05.wav");
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    auto sdl = std::dynamic_pointer_cast<rt::SdlSound>(rt::SdlSound::open());
    ASSERT_TRUE(sdl) << "the disk audio driver should open";
    rt::install_sound(sdl);

    int done = 0;
    SConfigLoader loader([&] { ++done; }, nullptr);
    EXPECT_TRUE(FramesUntil([&] { return done > 0; }, 10000));
    rt::set_trace_sink(nullptr);
    const SConfigLoader::File* blip = nullptr;
    for (const auto& f : SConfigLoader::sFiles)
        if (f.id == "blip") blip = &f;
    ASSERT_TRUE(blip);
    // get_if gives null when the entry holds another kind of data, hence the check of clip before
    // iClip.
    const auto* clip = std::get_if<SLoadData::Sound>(&blip->data);
    ASSERT_TRUE(clip && clip->iClip) << "the sound loaded";
    for (const auto& l : lines) EXPECT_EQ(l.find("refused"), std::string::npos) << l;
    int ended = 0;
    ASSERT_NE(sdl->play(clip->iClip, 0.5, 0, [&] { ++ended; }), 0u);
    EXPECT_TRUE(FramesUntil([&] { return ended > 0; }, 5000));

    loader.Free();
    // The loader, the installed service and the test's own pointer are released in turn before the
    // output file is measured.
    rt::install_sound(nullptr);
    sdl.reset();
    EXPECT_GT(std::filesystem::file_size(package.file("mixed.raw")), 0u);
}

TEST(SdlSoundLoop, TheMusicLoopsWithoutAGapOrAStepAsTheSoundCardGetsIt) {
    // SDL's disk driver writes what the mixer sends to the card (44.1 kHz, 16-bit stereo),
    // with no delay between its buffers: a round of the tune takes a second or two.
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side from sharing one output file.
    const fs::path file = fs::temp_directory_path() / ("qv_loop_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    rt::set_package_dir(QV_PACKAGE_DIR);
    auto sdl = std::dynamic_pointer_cast<rt::SdlSound>(rt::SdlSound::open());
    ASSERT_TRUE(sdl) << "the disk audio driver should open";
    int outcome = -1;
    rt::SoundId music = sdl->load_async("music.mp3", [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(FramesUntil([&] { return outcome != -1; }, 20000));
    ASSERT_EQ(outcome, 1);
    rt::ChannelId ch = sdl->loop(music, 1, 0);
    ASSERT_NE(ch, 0u);
    // A frame is 4 bytes (two 16-bit samples), so 180 seconds alone are 31,752,000 bytes, more
    // than the round of about 144 seconds expected below.
    const uintmax_t wanted = (static_cast<uintmax_t>(180) * 44100 + fs::file_size(file)) * 4;
    EXPECT_TRUE(FramesUntil(
        [&] {
            // On an error file_size returns the largest uintmax_t, which would pass the size test;
            // !ec rules that out.
            std::error_code ec;
            return fs::file_size(file, ec) >= wanted && !ec;
        },
        60000));
    EXPECT_TRUE(sdl->playing(ch));
    sdl.reset();
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s(fs::file_size(file) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    fs::remove(file);
    const size_t frames = s.size() / 2;
    // Samples are interleaved, so frame n has its left sample at 2n and its right one at 2n + 1.
    auto frame_is = [&](size_t a, size_t b) { return s[2 * a] == s[2 * b] && s[2 * a + 1] == s[2 * b + 1]; };
    size_t start = 0;
    while (start < frames && s[2 * start] == 0 && s[2 * start + 1] == 0) ++start;
    // The search starts one second in, so the opening cannot match itself.
    ASSERT_LT(start + 44100, frames);
    // The second round: where the opening's first 64 frames come again, sample for sample.
    size_t round = 0;
    // The bound keeps all 64 compared frames inside the recording, and round stays 0 when nothing
    // matches.
    for (size_t k = start + 44100; k + 64 < frames && !round; ++k) {
        bool same = true;
        for (size_t i = 0; i < 64 && same; ++i) same = frame_is(start + i, k + i);
        if (same) round = k;
    }
    ASSERT_NE(round, 0u) << "the tune never started again";
    EXPECT_NEAR(static_cast<double>(round - start) / 44100, 144, 1.5);
    // Around the seam: no run of silent frames, and no step larger than the tune's own.
    std::vector<int> steps;
    // Stops short of the last frame of the round, so the step across the seam does not count
    // towards its own limit.
    for (size_t i = start + 1; i < round - 1; ++i)
        for (int c = 0; c < 2; ++c) steps.push_back(std::abs(s[2 * i + c] - s[2 * (i - 1) + c]));
    // Puts the 99th percentile in its place without a full sort: of 1000 steps, the one at index
    // 990.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    const int usual = steps[steps.size() * 99 / 100];  // 99 of 100 steps are no larger
    size_t silent = 0, longest = 0;
    // Looks 0.1 seconds to each side. The subtraction cannot wrap, since round is at least 44100.
    for (size_t i = round - 4410; i < round + 4410 && i < frames; ++i) {
        silent = s[2 * i] == 0 && s[2 * i + 1] == 0 ? silent + 1 : 0;
        longest = std::max(longest, silent);
    }
    EXPECT_LT(longest, 4u) << "silence at the loop point";
    for (int c = 0; c < 2; ++c) {
        int step = std::abs(s[2 * round + c] - s[2 * (round - 1) + c]);
        EXPECT_LE(step, usual) << "channel " << c << ": a click at the loop point";
    }
}

TEST(SdlSoundNoDevice, WithoutAnAudioDeviceTheGameGoesOnSilentlyWithOneTraceLine) {
    // SDL knows no driver of this name, so opening the device fails and open() must fall back.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    auto service = rt::SdlSound::open();
    // The sink refers to the local lines; removing it here also limits the count to what open()
    // wrote.
    rt::set_trace_sink(nullptr);
    ASSERT_TRUE(service);
    EXPECT_FALSE(std::dynamic_pointer_cast<rt::SdlSound>(service));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
    // The silent service accepts everything the engine asks of it.
    rt::SoundId clip = service->load("RES/SOUND/eee.wav");
    EXPECT_NE(service->play(clip, 0.5, 0), 0u);
    service->set_master_volume(0);
    EXPECT_EQ(service->master_volume(), 0);
}

}  // namespace
