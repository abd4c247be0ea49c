#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "runtime/Device.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"

namespace {

// The game's seven effects, as the hub registers them.
const OEmbedSound kBang[7] = {{"RES/SOUND/timerstart.wav"}, {"RES/SOUND/coin_1.wav"}, {"RES/SOUND/eee.wav"},
                              {"RES/SOUND/ss03.wav"},       {"RES/SOUND/s05.wav"},    {"RES/SOUND/peasantcreated.wav"},
                              {"RES/SOUND/victory.wav"}};

std::vector<const OEmbedSound*> Bangs() {
    std::vector<const OEmbedSound*> v;
    for (auto& b : kBang) v.push_back(&b);
    return v;
}

class OSoundTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override { rt::set_trace_sink(nullptr); }
    rt::RecordingSound& rec() { return hb.sound(); }
    size_t Count(const std::string& line) {
        size_t n = 0;
        for (auto& l : hb.sound().log()) n += l == line;
        return n;
    }

    rt::HeadlessBackend hb;
    std::vector<std::string> traces;
};

// ---- effects

TEST_F(OSoundTest, RegistryLoadsEachClipOnceAndPlaysByIndexClamped) {
    EXPECT_TRUE(OSound::RegisterEmbedSounds(Bangs()));
    for (auto& b : kBang) EXPECT_EQ(Count("load " + b.iPath), 1u) << b.iPath;

    struct Case {
        int index;
        int expected;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {3, 3}, {6, 6}, {7, 6}, {99, 6}};
    for (auto& c : cases) {
        rec().clear_log();
        EXPECT_TRUE(OSound::PlaySoundInd(c.index, 0.25)) << c.index;
        ASSERT_EQ(rec().plays().size(), 1u) << c.index;
        EXPECT_EQ(rec().plays()[0].path, kBang[c.expected].iPath) << c.index;
        EXPECT_DOUBLE_EQ(rec().plays()[0].volume, 0.5);
        EXPECT_DOUBLE_EQ(rec().plays()[0].pan, 0.25);
    }
    // Several effects sound at once, each at the effect volume of its start.
    rec().clear_log();
    size_t before = rec().sounding().size();
    OSound::SoundVolume(0.8);
    EXPECT_TRUE(OSound::PlaySound(&kBang[2], -1));
    EXPECT_TRUE(OSound::PlaySound(&kBang[2]));
    EXPECT_EQ(rec().sounding().size(), before + 2);
    EXPECT_DOUBLE_EQ(rec().plays()[0].volume, 0.8);
    EXPECT_DOUBLE_EQ(rec().plays()[0].pan, -1);
}

TEST_F(OSoundTest, NothingPlaysAtEffectVolumeZeroOrWithoutAClip) {
    OSound::RegisterEmbedSounds({&kBang[0], nullptr, &kBang[2]});
    OSound::SoundVolume(0);
    EXPECT_FALSE(OSound::PlaySound(&kBang[0]));
    EXPECT_FALSE(OSound::PlaySoundInd(0));
    EXPECT_TRUE(rec().plays().empty());

    OSound::SoundVolume(0.5);
    const OEmbedSound stranger{"RES/SOUND/none.wav"};
    EXPECT_FALSE(OSound::PlaySound(&stranger));  // never registered
    EXPECT_FALSE(OSound::PlaySound(nullptr));
    EXPECT_FALSE(OSound::PlaySoundInd(1));  // an empty entry of the list
    EXPECT_TRUE(OSound::PlaySoundInd(2));
    EXPECT_EQ(rec().plays().size(), 1u);
}

TEST_F(OSoundTest, PlaySoundIndWithAnEmptyListDoesNothing) {
    EXPECT_FALSE(OSound::PlaySoundInd(0));
    OSound::RegisterEmbedSounds(Bangs());
    OSound::RegisterEmbedSounds({});
    EXPECT_FALSE(OSound::PlaySoundInd(-1));
    EXPECT_FALSE(OSound::PlaySoundInd(3));
    EXPECT_TRUE(rec().plays().empty());
    // The clips made before stay with their classes.
    EXPECT_TRUE(OSound::PlaySound(&kBang[3]));
}

TEST_F(OSoundTest, RegisteringAgainReplacesTheClipsAndKeepsTheOrder) {
    OSound::RegisterEmbedSounds(Bangs());
    OSound::PlaySound(&kBang[1]);  // sounding while the registry is rebuilt
    OSound::RegisterEmbedSounds(Bangs());
    EXPECT_EQ(Count("load " + kBang[1].iPath), 2u);
    EXPECT_EQ(Count("unload " + kBang[1].iPath), 1u);
    EXPECT_EQ(rec().sounding().size(), 1u);  // the earlier play goes on
    rec().clear_log();
    EXPECT_TRUE(OSound::PlaySoundInd(1));
    EXPECT_EQ(rec().plays().back().path, kBang[1].iPath);

    // A clip that cannot be read is traced; the class keeps the clip it had.
    rec().fail(kBang[4].iPath);
    traces.clear();
    OSound::RegisterEmbedSounds(Bangs());
    EXPECT_EQ(traces.size(), 1u);
    EXPECT_TRUE(OSound::PlaySound(&kBang[4]));
}

TEST_F(OSoundTest, VolumesOutsideTheRangeAreBroughtIntoItWithATrace) {
    struct Case {
        double in, out;
        bool traced;
    } cases[] = {{0.7, 0.7, false}, {0, 0, false},   {1, 1, false},
                 {1.5, 1, true},    {-0.2, 0, true}, {std::nan(""), 0, true}};
    for (auto& c : cases) {
        traces.clear();
        OSound::SoundVolume(c.in);
        EXPECT_DOUBLE_EQ(OSound::SoundVolume(), c.out) << c.in;
        EXPECT_EQ(traces.size(), c.traced ? 1u : 0u) << c.in;
        OSound::MusicVolume(c.in);
        EXPECT_DOUBLE_EQ(OSound::MusicVolume(), c.out) << c.in;
    }
}

// ---- music

class OSoundMusicTest : public OSoundTest {};

TEST_F(OSoundMusicTest, TheTrackLoadsWholeThenPlaysCentredAndLoopsFromItsStart) {
    rec().set_duration("music.mp3", 60000);
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    EXPECT_TRUE(OSound::MusicLoading());
    EXPECT_TRUE(rec().plays().empty());  // nothing before the load has ended
    hb.frame();
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].path, "music.mp3");
    EXPECT_DOUBLE_EQ(rec().plays()[0].volume, 0.3);
    EXPECT_DOUBLE_EQ(rec().plays()[0].pan, 0);
    EXPECT_TRUE(OSound::MusicPlaying());

    // The device starts each round itself, with no gap; a volume change reaches the
    // playing track at once and stays for its next rounds.
    EXPECT_TRUE(rec().plays()[0].loop);
    OSound::MusicVolume(0.6);
    EXPECT_DOUBLE_EQ(rec().volume_of(rec().sounding().at(0)), 0.6);
    hb.run_for(125000, 100);
    EXPECT_EQ(Count("again music.mp3"), 2u);
    EXPECT_EQ(rec().plays().size(), 1u);
    EXPECT_DOUBLE_EQ(rec().volume_of(rec().sounding().at(0)), 0.6);
    EXPECT_EQ(Count("load_async music.mp3"), 1u);  // looping does not load again
    EXPECT_EQ(rec().sounding().size(), 1u);
}

TEST_F(OSoundMusicTest, PlayMusicAgainRestartsAfterLoadingAgain) {
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frame();
    OSound::PlayMusic();
    EXPECT_EQ(Count("stop music.mp3"), 1u);
    EXPECT_FALSE(OSound::MusicPlaying());
    hb.frame();
    EXPECT_EQ(Count("load_async music.mp3"), 2u);
    EXPECT_EQ(rec().plays().size(), 2u);
    EXPECT_EQ(rec().sounding().size(), 1u);
}

TEST_F(OSoundMusicTest, MusicVolumeZeroStopsAndAValueAboveZeroStartsFromTheBeginning) {
    rec().set_duration("music.mp3", 60000);
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frame();
    OSound::MusicVolume(0);
    EXPECT_FALSE(OSound::MusicPlaying());
    EXPECT_TRUE(rec().sounding().empty());
    hb.run_for(70000, 100);  // a stopped track does not come back by itself
    EXPECT_EQ(rec().plays().size(), 1u);
    OSound::PlayMusic();  // nor does PlayMusic at volume 0
    EXPECT_EQ(Count("load_async music.mp3"), 1u);

    OSound::MusicVolume(0.3);
    EXPECT_TRUE(OSound::MusicLoading());
    hb.frame();
    EXPECT_EQ(Count("load_async music.mp3"), 2u);
    ASSERT_EQ(rec().plays().size(), 2u);
    EXPECT_DOUBLE_EQ(rec().plays()[1].volume, 0.3);
}

TEST_F(OSoundMusicTest, AVolumeChangeWhileLoadingStartsANewLoadAndTheFirstPlaysNothing) {
    rec().set_load_delay(500);
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.run_for(200, 100);
    OSound::MusicVolume(0.5);
    EXPECT_EQ(Count("load_async music.mp3"), 2u);
    hb.run_for(1000, 100);
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_DOUBLE_EQ(rec().plays()[0].volume, 0.5);
    EXPECT_EQ(rec().sounding().size(), 1u);
}

TEST_F(OSoundMusicTest, AVolumeOfZeroWhenTheLoadEndsPlaysNothing) {
    rec().set_load_delay(500);
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    OSound::MusicVolume(0);
    hb.run_for(1000, 100);
    EXPECT_TRUE(rec().plays().empty());
    EXPECT_FALSE(OSound::MusicPlaying());
    EXPECT_FALSE(OSound::MusicLoading());
}

TEST_F(OSoundMusicTest, StopMusicStopsAPlayingOrLoadingTrackForGood) {
    rec().set_duration("music.mp3", 1000);
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frame();
    OSound::StopMusic();
    hb.run_for(5000, 100);
    EXPECT_EQ(rec().plays().size(), 1u);
    EXPECT_TRUE(rec().sounding().empty());

    // Stopped while it still loads, the track does not start when the load ends.
    rec().set_load_delay(300);
    OSound::PlayMusic();
    OSound::StopMusic();
    hb.run_for(1000, 100);
    EXPECT_EQ(rec().plays().size(), 1u);
    EXPECT_FALSE(OSound::MusicLoading());
}

TEST_F(OSoundMusicTest, TheTrackEndingJustAsItIsStoppedDoesNotRestartIt) {
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frame();
    rec().end(rec().sounding().at(0));  // the end is queued for the next frame
    OSound::StopMusic();
    hb.frames(3);
    EXPECT_EQ(rec().plays().size(), 1u);
}

TEST_F(OSoundMusicTest, ThePlayListStartsWithItsFirstEntryAndGoesRound) {
    for (const char* t : {"a.mp3", "b.mp3", "c.mp3"}) OSound::PlayListAdd(t);
    EXPECT_EQ(OSound::PlayIndex(), 2);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        OSound::PlayMusic();
        hb.frame();
        order.push_back(rec().plays().back().path);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "a.mp3"}));
}

TEST_F(OSoundMusicTest, ATrackThatCannotBeLoadedLeavesTheListForTheRun) {
    rec().fail("b.mp3");
    OSound::PlayListAdd("a.mp3");
    OSound::PlayListAdd("b.mp3");
    OSound::PlayMusic();
    hb.frame();
    EXPECT_EQ(rec().plays().back().path, "a.mp3");
    OSound::PlayMusic();  // b fails; the list goes on with a
    hb.frames(2);
    EXPECT_EQ(OSound::PlayList(), std::vector<std::string>{"a.mp3"});
    ASSERT_EQ(rec().plays().size(), 2u);
    EXPECT_EQ(rec().plays().back().path, "a.mp3");

    // The game's single track failing: silence, and no endless retries.
    OSound::Reset();
    rec().clear_log();
    rec().fail("music.mp3");
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frames(5);
    EXPECT_TRUE(OSound::PlayList().empty());
    EXPECT_EQ(Count("load_async music.mp3"), 1u);
    EXPECT_TRUE(rec().plays().empty());
    OSound::MusicVolume(0.4);  // an empty list: nothing to start
    OSound::PlayMusic();
    EXPECT_EQ(Count("load_async music.mp3"), 1u);
}

TEST_F(OSoundMusicTest, AnOutdatedLoadFailureIsIgnored) {
    rec().set_load_delay(300);
    rec().fail("a.mp3");
    OSound::PlayListAdd("a.mp3");
    OSound::PlayListAdd("b.mp3");
    OSound::PlayMusic();  // a starts loading (and will fail)
    OSound::PlayMusic();  // replaced by b before it failed
    hb.run_for(1000, 100);
    EXPECT_EQ(OSound::PlayList().size(), 2u);
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].path, "b.mp3");
}

// ---- mutes

// Events: U/u the player's own Mute(true/false), A/a AdShowMute(true/false),
// F/f SoundOffFocus(true/false). `after` is Mute() after each event, 1 = muted.
TEST_F(OSoundTest, TheAutomaticMutesReturnToThePlayersOwnState) {
    // clang-format off
    struct Case {
        const char* events;
        const char* after;
    } cases[] = {
        {"Aa", "10"},
        {"AAa", "110"},       // a second ad mute must not take "muted" as the player's state
        {"AAaa", "1100"},
        {"AaAa", "1010"},
        {"a", "0"},
        {"UAa", "111"},       // muted by the player, an ad comes and goes: still muted
        {"UAAa", "1111"},
        {"FAaf", "1110"},     // focus lost during an ad: back only with the focus
        {"AFaf", "1110"},
        {"AFfa", "1110"},
        {"FAfa", "1110"},
        {"Ff", "10"},
        {"FFf", "110"},       // twice lost, once back: the state before the first
        {"Fff", "100"},
        {"FfFf", "1010"},
        {"UFf", "111"},
        {"UFAfa", "11111"},
        {"UFfuAa", "111010"},
    };
    // clang-format on
    for (auto& c : cases) {
        OSound::Reset();
        std::string got;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'U': OSound::Mute(true); break;
                case 'u': OSound::Mute(false); break;
                case 'A': OSound::AdShowMute(true); break;
                case 'a': OSound::AdShowMute(false); break;
                case 'F': OSound::SoundOffFocus(true); break;
                case 'f': OSound::SoundOffFocus(false); break;
            }
            got += OSound::Mute() ? '1' : '0';
        }
        EXPECT_EQ(got, c.after) << c.events;
    }
}

TEST_F(OSoundTest, MuteSilencesEverythingWithoutStoppingTheMusic) {
    OSound::PlayListAdd("music.mp3");
    OSound::PlayMusic();
    hb.frame();
    rt::ChannelId music = rec().sounding().at(0);
    OSound::Mute(true);
    EXPECT_DOUBLE_EQ(rec().master_volume(), 0);
    EXPECT_DOUBLE_EQ(rec().audible_volume(music), 0);
    EXPECT_TRUE(OSound::MusicPlaying());
    OSound::Mute(false);
    EXPECT_DOUBLE_EQ(rec().audible_volume(music), 0.3);
}

// The application root's focus mute: back with the first touch on Android (this
// build's system), at once elsewhere.
class OSoundFocusTest : public OSoundTest {
protected:
    std::shared_ptr<OApplication> app = OApplication::Launch<OApplication>(&hb.stage(), "Quorvane2");
    ~OSoundFocusTest() override {
        app->Free();
        hb.stage().remove_child(app);
    }
    void Out() { hb.runtime().deactivate(); }
    void In() { hb.runtime().activate(); }
    void Touch() {
        hb.pointer_down(400, 300);
        hb.pointer_up(400, 300);
    }
};

TEST_F(OSoundFocusTest, TheSoundComesBackWithTheFirstTouchAfterTheReturn) {
    ASSERT_EQ(OGlobal::defineOS(), OGlobal::OS_Android);
    // Events: O out, I in, T touch, A/a ad mute. `after` as above.
    // clang-format off
    struct Case {
        const char* events;
        const char* after;
    } cases[] = {
        {"OIT", "110"},
        {"OITT", "1100"},
        {"OIOIT", "11110"},    // one pending return, not two
        {"OIOT", "1111"},      // gone again before the touch: the touch does nothing
        {"OIOITT", "111100"},
        {"OAITa", "11110"},    // an ad still showing keeps it muted
        {"AOIaT", "11110"},
        {"OITOIT", "110110"},
    };
    // clang-format on
    for (auto& c : cases) {
        In();  // every case starts with the application active and nothing pending
        if (app->HasPendingUnmute()) Touch();
        OSound::Reset();
        std::string got;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'O': Out(); break;
                case 'I': In(); break;
                case 'T': Touch(); break;
                case 'A': OSound::AdShowMute(true); break;
                case 'a': OSound::AdShowMute(false); break;
            }
            got += OSound::Mute() ? '1' : '0';
        }
        EXPECT_EQ(got, c.after) << c.events;
        if (app->HasPendingUnmute()) Touch();  // no return left waiting for the next case
    }
    // However often the application went away and back, one listener waits.
    OSound::Reset();
    for (int i = 0; i < 3; ++i) {
        Out();
        In();
    }
    EXPECT_TRUE(app->HasPendingUnmute());
    Touch();
    EXPECT_FALSE(OSound::Mute());
    EXPECT_FALSE(app->HasPendingUnmute());
    EXPECT_FALSE(hb.stage().has_listener(rt::EventType::MouseDown));
}

TEST_F(OSoundFocusTest, OnOtherSystemsTheSoundComesBackAtOnce) {
    rt::Device::get().os_name = "iPhone OS 7";
    Out();
    EXPECT_TRUE(OSound::Mute());
    In();
    EXPECT_FALSE(OSound::Mute());
    EXPECT_FALSE(app->HasPendingUnmute());
}

}  // namespace
