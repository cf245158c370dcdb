/*
 * Runs a whole engine on headless services and checks an audio source from two sides: what the
 * component itself reports, and what its mixer channel holds. Requests go from the source to the
 * mixer that the engine owns, and time passes only when a test runs frames. The list of sound
 * plays taken from the engine gives a third view: what was started, by which object, and whether
 * it could be heard. The fixture builds all this afresh for each test, so channel numbers and play
 * lists start over.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/audio/AudioSource.h"

namespace garden {
namespace {

constexpr float kFrame = 1.0f / 60;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto services = EngineServices::Headless(tmp.path());
        auto mixer = std::make_unique<HeadlessMixer>();
        // The address is taken before the move, because the local pointer is null once the
        // services own the mixer.
        mixer_ = mixer.get();
        services.audio = std::move(mixer);
        engine_ = std::make_unique<Engine>(EngineSettings{}, std::move(services));
        // Half a second is 30 frames at kFrame; the test of the clip's length depends on it.
        theme = &engine_->assets().AddClip(AudioClip{"music/theme", {}, 0.5f});
    }

    Engine& engine() { return *engine_; }
    // Gives null when the channel is closed, which the destroy tests check for. The state is
    // looked up again at each call, so no test holds a pointer to a channel that has gone.
    const HeadlessMixer::ChannelState* OnlyChannel() {
        // A fresh mixer numbers its channels from 1; each test opens one.
        return mixer_->channel(1);
    }
    // The object is already active when the component is added, so the source wakes and has its
    // channel before the clip is set. A test of playOnAwake needs its fields set before that
    // moment and has to build a hidden object instead.
    AudioSource& NewSource(const std::string& name = "Music") {
        auto& obj = engine().scenes().active().CreateObject(name);
        auto& src = obj.AddComponent<AudioSource>();
        src.clip = theme;
        return src;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kFrame);
    }

    // Members are destroyed in reverse order, so the engine ends before the directory it was given
    // is removed.
    testing::TempDir tmp;
    // Owned by the engine through its services; valid only while engine_ lives.
    HeadlessMixer* mixer_ = nullptr;
    std::unique_ptr<Engine> engine_;
    const AudioClip* theme = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAndRecordsIt) {
    AudioSource& src = NewSource();
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    ASSERT_NE(OnlyChannel(), nullptr);
    EXPECT_EQ(OnlyChannel()->clip, "music/theme");
    const auto plays = engine().TakeSoundPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, "Music");
    EXPECT_EQ(plays[0].clip, "music/theme");
    EXPECT_TRUE(plays[0].audible);
}

TEST_F(AudioSourceTest, KeepsPlayingForTheClipsLength) {
    AudioSource& src = NewSource();
    src.Play();
    Frames(20);  // 1/3 s of a 1/2 s clip
    EXPECT_TRUE(src.isPlaying());
    // 40 frames in all make 2/3 s, past the end of the clip.
    Frames(20);
    EXPECT_FALSE(src.isPlaying());
    src.loop = true;
    src.Play();
    // 200 frames are about 3.3 s, more than six passes of the clip, so only looping can keep it
    // playing.
    Frames(200);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipPlaysNothing) {
    AudioSource& src = NewSource();
    // Takes away the clip that NewSource set.
    src.SetClip(nullptr);
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(engine().TakeSoundPlays().empty());
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilently) {
    AudioSource& src = NewSource();
    src.SetMute(true);
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(OnlyChannel()->muted);
    const auto plays = engine().TakeSoundPlays();
    // A muted play is still recorded, marked as not audible.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].audible);
    // Unmuting in the middle of a play reaches the channel with no frame in between and does not
    // end the play.
    src.SetMute(false);
    EXPECT_FALSE(OnlyChannel()->muted);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClamped) {
    // Each pair is the volume given and the volume kept. Both ends of the range 0 to 1 are
    // included, as are values beyond them: -1 becomes 0 and 2.5 becomes 1.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {2.5f, 1.0f}};
    AudioSource& src = NewSource();
    src.Play();
    for (auto [given, kept] : cases) {
        src.SetVolume(given);
        EXPECT_EQ(src.GetVolume(), kept) << given;
        // No frame has run since the call, so SetVolume has to pass the clamped value to the
        // channel itself.
        EXPECT_EQ(OnlyChannel()->volume, kept) << given;
    }
}

TEST_F(AudioSourceTest, FieldsSetDirectlyReachTheMixerByTheNextFrame) {
    AudioSource& src = NewSource();
    src.Play();
    src.volume = 0.25f;
    src.mute = true;
    // Writing a plain field calls nothing, so the channel can learn of it only when the frame
    // runs. One frame is far shorter than the clip, so the play is still going.
    Frames(1);
    EXPECT_EQ(OnlyChannel()->volume, 0.25f);
    EXPECT_TRUE(OnlyChannel()->muted);
}

TEST_F(AudioSourceTest, StopAndDisableEndThePlay) {
    AudioSource& src = NewSource();
    src.loop = true;
    src.Play();
    // No frame runs in this test, so the clip cannot run out: stopping and disabling each have to
    // end the play at once.
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    src.SetEnabled(false);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
    auto& obj = engine().scenes().active().CreateObject("Ambience");
    // Hidden first, so that the clip and both flags are in place before the source is enabled for
    // the first time.
    obj.SetActive(false);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = theme;
    src.loop = true;
    src.playOnAwake = true;
    EXPECT_TRUE(engine().TakeSoundPlays().empty());
    obj.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    obj.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    obj.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    const auto plays = engine().TakeSoundPlays();
    // One play for each time the object was shown; hiding it in between ended the first.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, "Ambience");
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeStaysSilent) {
    AudioSource& src = NewSource();
    Frames(2);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(engine().TakeSoundPlays().empty());
}

TEST_F(AudioSourceTest, ChannelOpensAtAwakeAndClosesOnDestroy) {
    AudioSource& src = NewSource();
    ASSERT_NE(OnlyChannel(), nullptr);
    src.loop = true;
    src.Play();
    engine().scenes().Destroy(src.gameObject());
    // Destroy only marks the object; it goes, and its channel with it, when a frame runs.
    Frames(1);
    EXPECT_EQ(OnlyChannel(), nullptr);
}

TEST_F(AudioSourceTest, SourceOnAHiddenObjectStillPlaysWhenAsked) {
    auto& obj = engine().scenes().active().CreateObject("Hidden");
    obj.SetActive(false);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = theme;
    // The source has not woken on its hidden object, yet Play has to find or open a channel for
    // it.
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    engine().scenes().Destroy(obj);
    Frames(1);
    EXPECT_EQ(OnlyChannel(), nullptr);  // closed even though it never woke
}

TEST_F(AudioSourceTest, RegisteredForSceneData) {
    const ComponentKindBase* kind = Registry::Global().Find("AudioSource");
    ASSERT_NE(kind, nullptr);
    for (const char* field : {"clip", "volume", "mute", "loop", "playOnAwake"})
        EXPECT_NE(kind->FindField(field), nullptr) << field;
    EXPECT_EQ(kind->FindField("clip")->typeName, "sound");
    // Methods with an argument are looked up by name and argument type together.
    ASSERT_NE(kind->FindMethod("SetMute", ArgType::Bool), nullptr);
    ASSERT_NE(kind->FindMethod("SetVolume", ArgType::Float), nullptr);
    ASSERT_NE(kind->FindMethod("Stop"), nullptr);
    const MethodInfo* play = kind->FindMethod("Play");
    ASSERT_NE(play, nullptr);

    AudioSource& src = NewSource("Click");
    // Calls through the registry entry, with the source passed in, and has to have the same effect
    // as a direct call.
    play->invoke(src, {});
    EXPECT_TRUE(src.isPlaying());
    kind->FindMethod("SetVolume", ArgType::Float)->invoke(src, MethodArg(0.5f));
    EXPECT_EQ(src.GetVolume(), 0.5f);
}

}  // namespace
}  // namespace garden
