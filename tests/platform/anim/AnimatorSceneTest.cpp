// Controllers written in a scene file reach the animators that name them.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/Registry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

TEST(AnimatorScene, ControllerFromTheSceneFilePlaysOnItsObject) {
    Harness game;
    // Both objects refer by name to controllers in the same file: PopUp through an Animator, Gate
    // through an Animation.
    game.AddScene("AnimScene", R"({
        "objects": [
            {"name": "PopUp", "scale": 0.5, "components": [{"kind": "Animator", "controller": "PopUp"}]},
            {"name": "Gate", "components": [{"kind": "Animation", "controller": "Gate", "playAutomatically": false}]}
        ],
        "controllers": {
            "PopUp": {"parameters": {"IsOpen": "bool"}, "default": "Closed",
                      "states": {"Closed": {}, "Open": {"clip": {"length": 0.5,
                                 "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}]}}},
                      "transitions": [{"from": "Closed", "to": "Open", "when": {"IsOpen": true}}]},
            "Gate": {"states": {"LoadingGateOpen": {"clip": {"length": 2}}}}
        }
    })");
    game.Load("AnimScene");
    Animator* a = game.Get<Animator>("PopUp");
    // ASSERT rather than EXPECT, because the lines after it follow the pointer.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller, nullptr);
    EXPECT_EQ(a->controller->name, "PopUp");
    EXPECT_TRUE(a->IsInState("Closed"));
    // The 0.5 comes from the object's own entry and differs from the 0 and 1 keyed in Open, so a
    // clip that wrote too early would show.
    EXPECT_FLOAT_EQ(game.Find("PopUp")->localScale().x, 0.5f) << "a state without a clip writes nothing";
    a->SetBool("IsOpen", true);
    // One second covers the 0.5 s clip; it does not loop, so Open holds its last key, 1.
    game.Seconds(1);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_FLOAT_EQ(game.Find("PopUp")->localScale().x, 1);

    // Gate's controller has a single state and so needs no default.
    Animation* gate = game.Get<Animation>("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isPlaying()) << "playAutomatically read from the file";
    EXPECT_FLOAT_EQ(gate->ClipLength("LoadingGateOpen"), 2);
}

// Scene text names kinds and their fields as strings, so a renamed field or a lost registration
// breaks scene files without a compile error; these lookups catch it.
TEST(AnimatorScene, FieldsAreRegisteredForSceneFiles) {
    const FieldInfo* controller = Animator::Kind().FindField("controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->typeName, "animator controller");
    ASSERT_NE(Animation::Kind().FindField("controller"), nullptr);
    ASSERT_NE(Animation::Kind().FindField("playAutomatically"), nullptr);
    EXPECT_EQ(Registry::Global().Find("Animator"), &Animator::Kind());
    EXPECT_EQ(Registry::Global().Find("Animation"), &Animation::Kind());
}

}  // namespace
}  // namespace garden::testing
