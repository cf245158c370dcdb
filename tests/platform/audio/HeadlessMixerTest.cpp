/*
 * Checks the in-memory mixer by itself, with no engine around it. Each test opens a channel, plays
 * a clip on it and moves time on by calling Advance, since no clock runs; the channel's state is
 * then read back by its number. Steps such as 0.25 and 0.75 are exact in binary floating point, so
 * remaining times can be compared without rounding trouble.
 */
#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "platform/AudioDevice.h"

namespace garden {
namespace {

// The middle field stays empty: these tests need only an id and a length to count down.
AudioClip Clip(std::string id, float length) { return AudioClip{std::move(id), {}, length}; }

TEST(HeadlessMixer, ChannelPlaysForTheClipsLength) {
    HeadlessMixer mixer;
    const int c = mixer.OpenChannel();
    EXPECT_FALSE(mixer.IsPlaying(c));
    mixer.Play(c, Clip("click", 1.0f), 0.5f, false, false);
    ASSERT_NE(mixer.channel(c), nullptr);
    EXPECT_EQ(mixer.channel(c)->clip, "click");
    EXPECT_EQ(mixer.channel(c)->volume, 0.5f);
    for (int i = 0; i < 3; ++i) {
        mixer.Advance(0.25f);
        EXPECT_TRUE(mixer.IsPlaying(c)) << "after " << (i + 1) * 0.25 << " s";
    }
    EXPECT_EQ(mixer.channel(c)->remaining, 0.25f);
    // The fourth quarter brings the remaining time to exactly 0, which counts as ended.
    mixer.Advance(0.25f);
    EXPECT_FALSE(mixer.IsPlaying(c));
}

TEST(HeadlessMixer, LoopKeepsPlaying) {
    HeadlessMixer mixer;
    const int c = mixer.OpenChannel();
    mixer.Play(c, Clip("music", 1.0f), 1, false, true);
    // Steps of 0.75 s do not fit the 1 s loop, so the overshoot has to carry into the next pass:
    // 0.25 s remain after one step and 0.5 s after two. Starting each pass at full length would
    // drift.
    for (int i = 0; i < 10; ++i) mixer.Advance(0.75f);
    EXPECT_TRUE(mixer.IsPlaying(c));
    // 7.5 s into a 1 s loop: half-way through a pass.
    EXPECT_FLOAT_EQ(mixer.channel(c)->remaining, 0.5f);
}

TEST(HeadlessMixer, MutedChannelStillPlays) {
    HeadlessMixer mixer;
    const int c = mixer.OpenChannel();
    mixer.Play(c, Clip("music", 2.0f), 1, true, false);
    mixer.Advance(1.0f);
    EXPECT_TRUE(mixer.IsPlaying(c));
    EXPECT_TRUE(mixer.channel(c)->muted);
    // Sets volume and mute together, leaving the play going.
    mixer.SetVolume(c, 0.3f, false);
    EXPECT_FALSE(mixer.channel(c)->muted);
    EXPECT_EQ(mixer.channel(c)->volume, 0.3f);
    EXPECT_TRUE(mixer.IsPlaying(c));
}

TEST(HeadlessMixer, PlayRestartsAndStopEnds) {
    HeadlessMixer mixer;
    const int c = mixer.OpenChannel();
    mixer.Play(c, Clip("a", 1.0f), 1, false, false);
    mixer.Advance(0.75f);
    mixer.Play(c, Clip("b", 1.0f), 1, false, false);
    EXPECT_EQ(mixer.channel(c)->clip, "b");
    // 0.25 s of "b" remain. Had the time of "a" carried on, 1.5 s would have passed and the
    // channel would be silent.
    mixer.Advance(0.75f);
    EXPECT_TRUE(mixer.IsPlaying(c));  // restarted from the beginning
    mixer.Stop(c);
    EXPECT_FALSE(mixer.IsPlaying(c));
    mixer.Play(c, Clip("music", 1.0f), 1, false, true);
    mixer.Stop(c);
    // A stopped loop must not be wrapped round into a new pass when time moves on.
    mixer.Advance(0.5f);
    EXPECT_FALSE(mixer.IsPlaying(c));
}

TEST(HeadlessMixer, ChannelsAreIndependentAndClose) {
    HeadlessMixer mixer;
    const int a = mixer.OpenChannel();
    const int b = mixer.OpenChannel();
    EXPECT_NE(a, b);
    // Zero is never handed out here, which leaves it free to mean no channel.
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    mixer.Play(a, Clip("short", 0.5f), 1, false, false);
    mixer.Play(b, Clip("long", 2.0f), 1, false, false);
    mixer.Advance(1.0f);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    mixer.CloseChannel(b);
    // Asking about a closed channel is allowed and answers false.
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(mixer.channel(b), nullptr);
    EXPECT_NE(mixer.OpenChannel(), b);  // a closed channel's number is not reused
}

TEST(HeadlessMixer, ClipOfNoLengthEndsAtTheNextFrame) {
    HeadlessMixer mixer;
    const int c = mixer.OpenChannel();
    mixer.Play(c, Clip("empty", 0.0f), 1, false, false);
    // Playing is not the same as having time left: with 0 s remaining the clip still counts as
    // playing until time next advances.
    EXPECT_TRUE(mixer.IsPlaying(c));
    mixer.Advance(1.0f / 60);
    EXPECT_FALSE(mixer.IsPlaying(c));
}

}  // namespace
}  // namespace garden
