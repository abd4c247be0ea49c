/*
 * Checks that outcomes reach the program only through a frame of the headless back-end: tasks
 * posted by another thread, load results and channel ends all wait for hb.frame(). The back-end
 * provides the recording sound service while it lives, and a silent service answers once it is
 * gone. Resolving paths against the package directory is tested on its own fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/Package.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"

namespace {

TEST(RuntimeThreadPost, TasksFromOtherThreadsRunOnTheMainLoopInTheNextFrame) {
    rt::HeadlessBackend hb;
    std::atomic<int> ran{0};
    std::thread::id where;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            rt::Runtime::get().post_from_thread([&] {
                ++ran;
                where = std::this_thread::get_id();
            });
    });
    // After the join all 100 posts have been made, so the count of 0 means they are queued, not
    // late.
    t.join();
    EXPECT_EQ(ran, 0);  // nothing runs outside a frame
    hb.frame();
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(where, std::this_thread::get_id());
}

using PackagePath = testing_support::FreshState;

TEST_F(PackagePath, RelativePathsAreTakenFromThePackageDirectory) {
    EXPECT_FALSE(rt::package_dir().empty());
    rt::set_package_dir("/opt/q2");
    EXPECT_EQ(rt::package_path("music.mp3"), "/opt/q2/music.mp3");
    EXPECT_EQ(rt::package_path("RES/SOUND/eee.wav"), "/opt/q2/RES/SOUND/eee.wav");
    EXPECT_EQ(rt::package_path("/tmp/x.wav"), "");  // outside the package: refused
    // A trailing slash must not double the separator: both spellings of the directory give the
    // same path.
    rt::set_package_dir("/opt/q2/");
    EXPECT_EQ(rt::package_path("music.mp3"), "/opt/q2/music.mp3");
}

TEST(RecordingSound, OutcomesComeOnTheMainLoopNeverInsideTheCall) {
    rt::HeadlessBackend hb;
    rt::RecordingSound& s = hb.sound();
    EXPECT_EQ(&rt::sound(), &s);
    int loaded = 0, ended = 0;
    // Adding ok counts only successful loads, so the 1 after the frame shows both delivery and
    // success.
    rt::SoundId clip = s.load_async("music.mp3", [&](bool ok) { loaded += ok; });
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(s.play(clip, 1, 0), 0u);  // not loaded yet
    hb.frame();
    EXPECT_EQ(loaded, 1);
    rt::ChannelId ch = s.play(clip, 0.4, 2.0, [&] { ++ended; });
    EXPECT_DOUBLE_EQ(s.plays().back().pan, 1);  // pans are clamped
    // Ending the channel only queues the callback; ended stays 0 until the next frame runs it.
    s.end(ch);
    EXPECT_EQ(ended, 0);
    hb.frame();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s.playing(ch));

    // A stopped channel reports no end; an unloaded clip's load delivers nothing.
    ch = s.play(clip, 0.4, 0, [&] { ++ended; });
    s.stop(ch);
    rt::SoundId late = s.load_async("late.mp3", [&](bool) { ++loaded; });
    s.unload(late);
    hb.frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(loaded, 1);
}

// The program's service without an audio device: nothing sounds, but loads, plays and
// stops answer as a device's would, so music and effects run their course.
TEST(SilentSound, LoadsOnTheMainLoopAndChannelsSoundUntilStopped) {
    rt::HeadlessBackend hb;
    rt::SilentSound s;
    int loaded = 0;
    rt::SoundId clip = s.load_async("music.mp3", [&](bool ok) { loaded += ok; });
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(s.play(clip, 1, 0), 0u);  // not loaded yet
    // The weights tell the callbacks apart in one counter: 1 for the clip, 10 for the unloaded
    // sound, 100 for a channel end. The final total of 1 rules out the other two.
    rt::SoundId dropped = s.load_async("late.mp3", [&](bool) { loaded += 10; });
    s.unload(dropped);
    hb.frame();
    EXPECT_EQ(loaded, 1);
    rt::ChannelId ch = s.play(clip, 0.5, 0, [&] { loaded += 100; });
    EXPECT_NE(ch, 0u);
    hb.run_for(60000, 1000);
    EXPECT_TRUE(s.playing(ch));  // no end comes by itself
    s.stop(ch);
    EXPECT_FALSE(s.playing(ch));
    // load() returns a clip that can be played at once, unlike load_async(), which needs a frame
    // first.
    EXPECT_NE(s.play(s.load("effect.wav"), 1, 0), 0u);
    // The volume is clamped, so 2 reads back as 1.
    s.set_master_volume(2);
    EXPECT_DOUBLE_EQ(s.master_volume(), 1);
    s.unload(clip);
    EXPECT_EQ(s.play(clip, 1, 0), 0u);
    hb.frame();
    EXPECT_EQ(loaded, 1);
}

TEST(RecordingSound, ABackendLeavingRestoresASilentService) {
    rt::SoundService* during = nullptr;
    {
        rt::HeadlessBackend hb;
        // Only the address outlives the back-end; it is compared below, never dereferenced.
        during = &rt::sound();
    }
    EXPECT_NE(&rt::sound(), during);
    EXPECT_NE(dynamic_cast<rt::SilentSound*>(&rt::sound()), nullptr);
    EXPECT_NE(rt::sound().load("x.wav"), 0u);
}

}  // namespace
