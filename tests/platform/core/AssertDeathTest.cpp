// Programmer mistakes stop the program in every build, tests' optimised one
// included, and say what to do instead.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/AudioDevice.h"

namespace garden::testing {
namespace {

// The first move is valid. The second would close a ring of two objects, and a walk up the parents
// would never reach a root.
void MoveAParentUnderItsChild() {
    Engine engine(EngineSettings{}, EngineServices::Headless());
    GameObject& parent = engine.scenes().active().CreateObject("Parent");
    GameObject& child = engine.scenes().active().CreateObject("Child");
    child.SetParent(&parent);
    parent.SetParent(&child);
}

// The mixer is new and has opened nothing, so 7 names no channel.
void PlayOnAChannelNeverOpened() {
    HeadlessMixer mixer;
    AudioClip clip;
    mixer.Play(7, clip, 1.0f, false, false);
}

TEST(AssertDeathTest, AnObjectMovedUnderItsOwnSubtreeStopsWithWhatToDoInstead) {
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of carrying on from a bare fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MoveAParentUnderItsChild(),
                 "p != this failed: an object cannot move under its own subtree; pick a parent outside it");
}

TEST(AssertDeathTest, PlayingOnAChannelNeverOpenedStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(PlayOnAChannelNeverOpened(), "open the channel before playing on it");
}

}  // namespace
}  // namespace garden::testing
