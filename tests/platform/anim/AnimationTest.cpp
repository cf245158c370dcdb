// Legacy clips: played by name, stopped, asked for their length; they write
// tracks and fire events through the same machinery as the animator.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/Registry.h"
#include "platform/anim/Animation.h"

namespace garden::testing {
namespace {

// Three kinds of state: one without a clip, one that rises 3 units in 1.5 s and fires at its very
// end, and one that loops at double speed, so its event at 0.5 falls due after 0.25 s of real
// time.
constexpr const char* kGate = R"({
    "default": "LoadingGateIdle",
    "states": {
        "LoadingGateIdle": {},
        "LoadingGateOpen": {"clip": {"length": 1.5,
            "tracks": [{"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1.5, "v": [0, 3]}]}],
            "events": [{"t": 1.5, "method": "Ping"}]}},
        "Shimmer": {"speed": 2, "clip": {"length": 1, "loop": true, "events": [{"t": 0.5, "method": "Count", "arg": 7}]}}
    }
})";

class AnimationTest : public AnimTest {
protected:
    Animation& Make(bool playAutomatically = false) {
        // Hidden during set-up, so that the component is first enabled with its controller and
        // playAutomatically already in place.
        gate.SetActive(false);
        Animation& a = gate.AddComponent<Animation>();
        a.controller = Controller(kGate, "Gate");
        a.playAutomatically = playAutomatically;
        gate.SetActive(true);
        return a;
    }
    GameObject& gate = scene().CreateObject("AnimationHolder");
    // Declared after gate because its initialiser uses gate; the base fixture, and with it the
    // engine, is built before both.
    AnimEventProbe& probe = gate.AddComponent<AnimEventProbe>();
};

TEST_F(AnimationTest, PlaysAClipToItsEndAndStops) {
    Animation& a = Make();
    EXPECT_FALSE(a.isPlaying());
    ASSERT_TRUE(a.Play("LoadingGateOpen"));
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(a.IsPlaying("LoadingGateOpen"));
    EXPECT_FALSE(a.IsPlaying("Shimmer"));
    // 6 steps of 0.125 s are 0.75 s, half of the clip, so y is half of 3.
    Frames(6);
    EXPECT_FLOAT_EQ(gate.localPosition().y, 1.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(gate.localPosition().y, 3);
    EXPECT_FALSE(a.isPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Ping"}));
    // Ticks past the end must not fire the event at 1.5 again.
    Frames(4);
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST_F(AnimationTest, UnknownClipIsRefused) {
    Animation& a = Make();
    ASSERT_TRUE(a.Play("LoadingGateOpen"));
    EXPECT_FALSE(a.Play("LoadingGateClose"));
    EXPECT_TRUE(a.IsPlaying("LoadingGateOpen")) << "a refused play changes nothing";
}

TEST_F(AnimationTest, ClipLengthCountsTheSpeed) {
    Animation& a = Make();
    EXPECT_FLOAT_EQ(a.ClipLength("LoadingGateOpen"), 1.5f);
    EXPECT_FLOAT_EQ(a.ClipLength("Shimmer"), 0.5f) << "a 1 s clip at speed 2";
    EXPECT_FLOAT_EQ(a.ClipLength("LoadingGateIdle"), 0) << "a state without a clip";
    EXPECT_FLOAT_EQ(a.ClipLength("Nothing"), 0);
}

TEST_F(AnimationTest, StopKeepsWhatTheClipWrote) {
    Animation& a = Make();
    a.Play("LoadingGateOpen");
    // 0.375 s is a quarter of the clip: y is 0.75 and must stay there after Stop, and the event at
    // 1.5 is not reached.
    Frames(3);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    Frames(6);
    EXPECT_FLOAT_EQ(gate.localPosition().y, 0.75f);
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(AnimationTest, LoopingClipKeepsPlaying) {
    Animation& a = Make();
    a.Play("Shimmer");
    Frames(8);  // 1 s at speed 2: two loops
    EXPECT_TRUE(a.isPlaying());
    // 2 s of clip time pass the event at 0.5 and again at 1.5, once per loop.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Count 7", "probe.Count 7"}));
}

TEST_F(AnimationTest, PlaysTheDefaultClipAutomaticallyWhenEnabled) {
    Animation& a = Make(true);
    // A state without a clip still counts as playing.
    EXPECT_TRUE(a.IsPlaying("LoadingGateIdle"));
    // Moves off the default, so that the last check can tell a fresh start from a resumed clip.
    a.Play("Shimmer");
    gate.SetActive(false);
    EXPECT_FALSE(a.isPlaying()) << "hidden, it stops";
    gate.SetActive(true);
    EXPECT_TRUE(a.IsPlaying("LoadingGateIdle"));
}

TEST_F(AnimationTest, PlayIsBindable) {
    Animation& a = Make();
    // Both calls go through the registered kind, by name and argument type, rather than through
    // the C++ member.
    const MethodInfo* play = Animation::Kind().FindMethod("Play", ArgType::Text);
    ASSERT_NE(play, nullptr);
    play->invoke(a, MethodArg(std::string("Shimmer")));
    EXPECT_TRUE(a.IsPlaying("Shimmer"));
    Animation::Kind().FindMethod("Stop", ArgType::None)->invoke(a, MethodArg{});
    EXPECT_FALSE(a.isPlaying());
}

}  // namespace
}  // namespace garden::testing
