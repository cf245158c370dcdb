// The state-machine animator on objects of a scene made in code: flags,
// triggers, transitions from any state and at a clip's end, keyed values,
// events, and a fresh start each time it is shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimFixture.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden::testing {
namespace {

// A pop-up cycle: IsOpen moves Closed to Open and Open to Closing, and the end of Closing leads
// back to Closed without a flag. Closed has a single key at 0, which keeps the scale at 0. Open
// and Closing run 0.5 s, four steps of 0.125 s, and the frame counts in the tests rely on that.
constexpr const char* kPopUp = R"({
    "parameters": {"IsOpen": "bool"},
    "default": "Closed",
    "states": {
        "Closed": {"clip": {"tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}]}]}},
        "Open": {"clip": {"length": 0.5, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}]}},
        "Closing": {"clip": {"length": 0.5,
                             "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 0}]}],
                             "events": [{"t": 0.5, "method": "Ping"}]}}
    },
    "transitions": [
        {"from": "Closed", "to": "Open", "when": {"IsOpen": true}},
        {"from": "Open", "to": "Closing", "when": {"IsOpen": false}},
        {"from": "Closing", "to": "Closed", "onClipEnd": true}
    ]
})";

// Pressed and Hit each name both a trigger and a state. Pressed is answered in Normal alone, Hit
// in any state, and both states return to Normal when their clips end, which takes 2 and 8 steps.
constexpr const char* kButton = R"({
    "parameters": {"Pressed": "trigger", "Hit": "trigger"},
    "default": "Normal",
    "states": {
        "Normal": {},
        "Pressed": {"clip": {"length": 0.25, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0.9}, {"t": 0.25, "v": 1}]}]}},
        "Hit": {"clip": {"length": 1}}
    },
    "transitions": [
        {"from": "Normal", "to": "Pressed", "when": {"Pressed": true}},
        {"from": "any", "to": "Hit", "when": {"Hit": true}},
        {"from": "Pressed", "to": "Normal", "onClipEnd": true},
        {"from": "Hit", "to": "Normal", "onClipEnd": true}
    ]
})";

class AnimatorTest : public AnimTest {
protected:
    // An object whose animator plays `json`; the object is shown last, as the
    // scene loader does, so the animator starts with its controller.
    Animator& Make(GameObject& obj, const std::string& json) {
        // AddComponent on a shown object enables the component at once, before the controller is
        // set, so the object is hidden first.
        obj.SetActive(false);
        Animator& a = obj.AddComponent<Animator>();
        a.controller = Controller(json);
        obj.SetActive(true);
        return a;
    }
    // The holder's children: "Body" (an interface image), "World" (a sprite in
    // the world), "Group" (an image with a canvas group), "Hidden".
    void BuildTargets() {
        GameObject& body = Child(root, "Body");
        // The result is dropped; the call is there to give Body the rect whose anchoredPosition
        // the InterfacePositionIsAnchored case reads. World is moved through localPosition
        // instead.
        body.rect();
        body.AddComponent<Image>();
        Child(root, "World").AddComponent<SpriteRenderer>();
        GameObject& group = Child(root, "Group");
        group.AddComponent<Image>();
        group.AddComponent<CanvasGroup>();
        Child(root, "Hidden").SetActive(false);
    }
    // The name matters: UnknownNamesAreLoggedOnceAndIgnored looks for "PopUp" in the log, and Make
    // names its controllers "Test", so the match comes from the object.
    GameObject& root = scene().CreateObject("PopUp");
};

TEST_F(AnimatorTest, PopUpOpensAndClosesOnItsFlag) {
    auto& probe = root.AddComponent<AnimEventProbe>();
    Animator& a = Make(root, kPopUp);
    Frames(2);
    EXPECT_TRUE(a.IsInState("Closed"));
    EXPECT_FLOAT_EQ(root.localScale().x, 0) << "the closed pose holds";

    a.SetBool("IsOpen", true);
    EXPECT_TRUE(a.GetBool("IsOpen"));
    // The tick first takes the transition and then advances the new state by the full step, so one
    // frame already gives 0.125 / 0.5 = 0.25.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Open");
    EXPECT_FLOAT_EQ(root.localScale().x, 0.25f) << "0.125 s into a 0.5 s growth";
    Frames(3);
    EXPECT_FLOAT_EQ(root.localScale().x, 1);
    Frames(4);
    EXPECT_TRUE(a.IsInState("Open")) << "open stays open while the flag is set";

    a.SetBool("IsOpen", false);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Closing"));
    EXPECT_FLOAT_EQ(root.localScale().x, 0.75f);
    // These steps bring Closing to exactly 0.5 s, where its event fires. Transitions are tried at
    // the start of a tick, before time moves, so the end reached here is noticed one tick later.
    Frames(3);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Ping"})) << "the closing clip's last event";
    EXPECT_TRUE(a.IsInState("Closing")) << "the clip-end transition follows on the next tick";
    Frames(1);
    EXPECT_TRUE(a.IsInState("Closed"));
    Frames(4);
    EXPECT_EQ(probe.calls.size(), 1u) << "an event fires once";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(AnimatorTest, ShownAgainStartsFromTheDefaultStateWithDefaultParameters) {
    Animator& a = Make(root, kPopUp);
    a.SetBool("IsOpen", true);
    Frames(8);
    ASSERT_TRUE(a.IsInState("Open"));
    ASSERT_FLOAT_EQ(root.localScale().x, 1);

    root.SetActive(false);
    Frames(2);
    EXPECT_FLOAT_EQ(root.localScale().x, 1) << "a hidden animator does not tick";
    root.SetActive(true);
    // No frame has run since the object was shown, so the showing itself resets state and
    // parameters. The scale is checked only after the next tick, which writes Closed's key.
    EXPECT_TRUE(a.IsInState("Closed"));
    EXPECT_FALSE(a.GetBool("IsOpen"));
    EXPECT_EQ(a.bools(), (std::map<std::string, bool>{{"IsOpen", false}}));
    Frames(1);
    EXPECT_FLOAT_EQ(root.localScale().x, 0) << "the pop-up shown again starts closed";
    a.SetBool("IsOpen", true);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Open")) << "and its flag opens it again";
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    Animator& a = Make(root, kButton);
    a.SetTrigger("Pressed");
    a.SetTrigger("Pressed");
    // A record of the SetTrigger calls, emptied by taking it. It is separate from the pending
    // triggers: Pressed still causes its transition below.
    EXPECT_EQ(a.TakeFiredTriggers(), (std::vector<std::string>{"Pressed", "Pressed"}));
    EXPECT_TRUE(a.TakeFiredTriggers().empty());
    Frames(1);
    EXPECT_TRUE(a.IsInState("Pressed"));
    EXPECT_FLOAT_EQ(root.localScale().x, 0.95f);
    // The first of these ticks reaches 0.25 s and the second can already take the transition to
    // Normal. A trigger still pending there would lead to Pressed again on the next tick.
    Frames(2);  // the clip ends
    Frames(1);  // and goes back
    EXPECT_TRUE(a.IsInState("Normal"));
    Frames(4);
    EXPECT_TRUE(a.IsInState("Normal")) << "setting a trigger twice still fires one transition";
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseIt) {
    Animator& a = Make(root, kButton);
    a.SetTrigger("Hit");
    Frames(1);
    ASSERT_TRUE(a.IsInState("Hit"));
    a.SetTrigger("Pressed");  // only Normal answers Pressed
    Frames(4);
    EXPECT_TRUE(a.IsInState("Hit"));
    // Hit stands at 0.625 s. Three ticks reach its end at 1, the fourth goes to Normal and the
    // fifth, with the trigger still pending, to Pressed. A tick takes one transition at most; the
    // extra frame below brings Pressed to its end but does not leave it yet.
    Frames(5);  // the hit clip ends, back to Normal, where Pressed is taken
    Frames(1);
    EXPECT_TRUE(a.IsInState("Pressed"));
}

TEST_F(AnimatorTest, ResetTriggerClearsIt) {
    Animator& a = Make(root, kButton);
    a.SetTrigger("Pressed");
    a.ResetTrigger("Pressed");
    Frames(2);
    EXPECT_TRUE(a.IsInState("Normal"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartTheStateItIsIn) {
    Animator& a = Make(root, kButton);
    a.SetTrigger("Pressed");
    Frames(1);
    a.SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Hit")) << "from any state, also from Pressed";
    // Hit is at 0.125 after its first tick; three more make 0.5. Carrying on gives 0.625 on the
    // next tick, a restart would give 0.125.
    Frames(3);
    a.SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Hit"));
    EXPECT_FLOAT_EQ(a.stateTime(), 0.625f) << "not restarted: it was already playing";
}

TEST_F(AnimatorTest, AnyStateTransitionMayReenterWhenAllowed) {
    Animator& a = Make(root, R"({
        "parameters": {"Sparkle": "trigger"},
        "states": {"Idle": {}, "Sparkle": {"clip": {"length": 1}}}, "default": "Idle",
        "transitions": [{"from": "any", "to": "Sparkle", "when": {"Sparkle": true}, "reenter": true}]
    })");
    a.SetTrigger("Sparkle");
    Frames(3);
    ASSERT_FLOAT_EQ(a.stateTime(), 0.375f);
    a.SetTrigger("Sparkle");
    // Re-entering puts the time back to 0 before the step is added, hence 0.125. A trigger left
    // pending would restart the state on the following tick too and give 0.125 again instead of
    // 0.25.
    Frames(1);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.125f) << "restarted";
    Frames(1);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f) << "and the trigger was consumed";
}

TEST_F(AnimatorTest, AnyStateTransitionsAreTriedFirst) {
    // Both transitions wait for the same trigger and the one from Idle is listed first, so only
    // the precedence of any-state transitions can lead to Any.
    Animator& a = Make(root, R"({
        "parameters": {"Go": "trigger"},
        "states": {"Idle": {}, "Own": {}, "Any": {}}, "default": "Idle",
        "transitions": [{"from": "Idle", "to": "Own", "when": {"Go": true}},
                        {"from": "any", "to": "Any", "when": {"Go": true}}]
    })");
    a.SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Any"));
}

TEST_F(AnimatorTest, ClipEndTransitionWaitsForItsConditions) {
    Animator& a = Make(root, R"({
        "parameters": {"Ready": "bool", "Stars": "int", "Speed": "float"},
        "states": {"Intro": {"clip": {"length": 0.25}}, "Next": {}, "Fast": {}}, "default": "Intro",
        "transitions": [{"from": "Intro", "to": "Next", "onClipEnd": true, "when": {"Ready": true, "Stars": ">= 2"}},
                        {"from": "Next", "to": "Fast", "when": {"Speed": "> 1.5"}}]
    })");
    // 0.5 s is twice the clip's length: the end stays reached, so the transition can still be
    // taken on a later tick, once its conditions hold.
    Frames(4);
    EXPECT_TRUE(a.IsInState("Intro")) << "the clip ended, but Ready is false";
    a.SetBool("Ready", true);
    a.SetInteger("Stars", 1);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Intro")) << "one star is not enough";
    a.SetInteger("Stars", 2);
    EXPECT_EQ(a.GetInteger("Stars"), 2);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Next"));
    // Exactly at the limit: "> 1.5" is strict and must not pass. 1.5 is exact in binary, so no
    // rounding blurs the case.
    a.SetFloat("Speed", 1.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Next"));
    a.SetFloat("Speed", 2);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Fast"));
}

TEST_F(AnimatorTest, ExitTimeBeforeTheEnd) {
    Animator& a = Make(root, R"({
        "states": {"Intro": {"clip": {"length": 1}}, "Next": {}}, "default": "Intro",
        "transitions": [{"from": "Intro", "to": "Next", "exitTime": 0.5}]
    })");
    // exitTime is a fraction of the clip, here half of 1 s. Four steps reach 0.5 exactly, but the
    // fourth tick tried its transitions before adding its step, so the fifth is the first to see
    // it.
    Frames(4);
    EXPECT_TRUE(a.IsInState("Intro"));
    Frames(1);
    EXPECT_TRUE(a.IsInState("Next")) << "half of the clip had played";
}

TEST_F(AnimatorTest, StateSpeedScalesTheClip) {
    Animator& a = Make(root, R"({"states": {"Grow": {"speed": 2, "clip": {"length": 1,
        "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]}]}}}})");
    // 0.25 s of game time at speed 2 is 0.5 s of clip. stateTime counts clip time too, not game
    // time.
    Frames(2);
    EXPECT_FLOAT_EQ(root.localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
}

TEST_F(AnimatorTest, PlayJumpsToTheStateAtOnce) {
    auto& probe = root.AddComponent<AnimEventProbe>();
    Animator& a = Make(root, R"({"states": {"Idle": {}, "CardIdle": {},
        "TurnFront": {"clip": {"length": 0.5, "events": [{"t": 0, "method": "Say", "arg": "front"}]}}}, "default": "Idle"})");
    a.Play("TurnFront");
    EXPECT_TRUE(a.IsInState("TurnFront"));
    Frames(2);
    a.Play("TurnFront");
    Frames(1);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Say front", "probe.Say front"}))
        << "playing the current state restarts it, events at 0 included";
    EXPECT_EQ(a.TakePlayedStates(), (std::vector<std::string>{"TurnFront", "TurnFront"}));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    Animator& a = Make(root, kButton);
    // Nope is asked for four times through three methods, yet gives one line; the unknown state
    // and the wrong type give one each, three in all.
    a.SetBool("Nope", true);
    a.SetBool("Nope", false);
    a.SetTrigger("Nope");
    EXPECT_FALSE(a.GetBool("Nope"));
    a.Play("Dance");
    a.Play("Dance");
    a.SetBool("Pressed", true);  // a trigger, not a bool
    Frames(1);
    EXPECT_TRUE(a.IsInState("Normal"));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("\"PopUp\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no parameter \"Nope\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no state \"Dance\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("is a trigger, not a bool"), std::string::npos) << errors[2];
    EXPECT_EQ(a.TakeFiredTriggers(), (std::vector<std::string>{"Nope"})) << "every SetTrigger is recorded";
}

TEST_F(AnimatorTest, WithoutControllerNothingHappens) {
    Animator& a = root.AddComponent<Animator>();
    // The two calls and the two ticks share a single log line, and the queries below answer with
    // an empty name and false instead of failing.
    a.SetTrigger("Pressed");
    a.Play("Open");
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "");
    EXPECT_FALSE(a.IsInState("Open"));
    EXPECT_EQ(TakeErrors().size(), 1u) << "one line says it has no controller";
}

TEST_F(AnimatorTest, ControllerSetAfterAddingIsTakenUp) {
    Animator& a = root.AddComponent<Animator>();  // enabled at once, still without controller
    a.controller = Controller(kPopUp);
    // Asked with no frame in between: the animator takes up the new controller when it is next
    // used, without being hidden and shown.
    EXPECT_TRUE(a.IsInState("Closed"));
    a.SetBool("IsOpen", true);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Open"));
}

TEST_F(AnimatorTest, BindableMethodsDriveIt) {
    Animator& a = Make(root, kButton);
    const ComponentKindBase& kind = Animator::Kind();
    ASSERT_NE(kind.FindMethod("SetTrigger", ArgType::Text), nullptr);
    ASSERT_NE(kind.FindMethod("ResetTrigger", ArgType::Text), nullptr);
    ASSERT_NE(kind.FindMethod("Play", ArgType::Text), nullptr);
    kind.FindMethod("SetTrigger", ArgType::Text)->invoke(a, MethodArg(std::string("Pressed")));
    Frames(1);
    EXPECT_TRUE(a.IsInState("Pressed"));
    kind.FindMethod("Play", ArgType::Text)->invoke(a, MethodArg(std::string("Hit")));
    EXPECT_TRUE(a.IsInState("Hit"));
}

TEST_F(AnimatorTest, AnEventMayFireATriggerOnTheSameAnimator) {
    Animator& a = Make(root, R"({
        "parameters": {"Done": "trigger"},
        "states": {"Work": {"clip": {"length": 0.25, "events": [{"t": 0.25, "method": "SetTrigger", "arg": "Done"}]}},
                   "Rest": {}},
        "default": "Work",
        "transitions": [{"from": "Work", "to": "Rest", "when": {"Done": true}}]
    })");
    // The event fires at 0.25 s in the second tick, after that tick's transitions were tried, so
    // Done stays pending until the third.
    Frames(2);
    EXPECT_TRUE(a.IsInState("Work"));
    Frames(1);
    EXPECT_TRUE(a.IsInState("Rest"));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesIt) {
    Animator& a = Make(root, kPopUp);
    a.SetBool("IsOpen", true);
    Frames(1);
    // Frames still run, but no game time passes in them, so state time and scale stay where the
    // first step left them.
    engine.time().SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(root.localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);
}

// ---------------------------------------------------------------- keyed values

struct KeyCase {
    const char* name;
    const char* track;  // one track of a 1.5 s clip
    // Must be a multiple of kStep, because the test can only run whole steps.
    float at;           // seconds into the clip
    std::function<float(GameObject& root)> read;
    float expected;
};

class AnimatorKeys : public AnimatorTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        engine.assets().AddSprite(Sprite{.id = "leaf"});
        engine.assets().AddSprite(Sprite{.id = "flower"});
    }
};

GameObject& At(GameObject& root, const char* path) { return *root.Find(path); }

TEST_P(AnimatorKeys, HoldTheKeyedValueAtTheirTime) {
    const KeyCase& c = GetParam();
    BuildTargets();
    // The track goes into a controller whose one state, Play, is therefore the default; the
    // closing text ends the track list, the clip, the state, the states and the whole object.
    Make(root, std::string(R"({"states": {"Play": {"clip": {"length": 1.5, "tracks": [)") + c.track + "]}}}}");
    // Adding 0.5 before the cut rounds to the nearest count: 0.375 / 0.125 gives 3 frames even if
    // the quotient fell a hair short.
    Frames(static_cast<int>(c.at / kStep + 0.5f));
    EXPECT_NEAR(c.read(root), c.expected, 1e-5f);
    EXPECT_TRUE(TakeErrors().empty());
}

// Null when the image shows nothing, so callers test it before reading its id.
const Sprite* Picture(GameObject& root, const char* path) { return At(root, path).GetComponent<Image>()->sprite; }

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorKeys,
    ::testing::Values(
        KeyCase{"WorldPositionX", R"({"path": "World", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 4, 6]}]})",
                0.5f, [](GameObject& r) { return At(r, "World").localPosition().x; }, 1},
        KeyCase{"WorldPositionZ", R"({"path": "World", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 4, 6]}]})",
                0.5f, [](GameObject& r) { return At(r, "World").localPosition().z; }, 3},
        KeyCase{"InterfacePositionIsAnchored", R"({"path": "Body", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, -50]}]})",
                0.25f, [](GameObject& r) { return At(r, "Body").rect().anchoredPosition.y; }, -12.5f},
        KeyCase{"UniformScale", R"({"property": "scale", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 2}]})",
                0.75f, [](GameObject& r) { return r.localScale().z; }, 1.5f},
        KeyCase{"FlatScaleKeepsZ", R"({"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [3, 5]}]})",
                0.5f, [](GameObject& r) { return r.localScale().y + 10 * r.localScale().z; }, 3 + 10},
        KeyCase{"Rotation", R"({"path": "Body", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]})",
                0.5f, [](GameObject& r) { return At(r, "Body").localRotation(); }, 45},
        KeyCase{"ImageAlpha", R"({"path": "Body", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]})",
                0.25f, [](GameObject& r) { return At(r, "Body").GetComponent<Image>()->color.a; }, 0.75f},
        KeyCase{"SpriteAlpha", R"({"path": "World", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]})",
                0.5f, [](GameObject& r) { return At(r, "World").GetComponent<SpriteRenderer>()->color.a; }, 0.5f},
        KeyCase{"GroupAlphaFadesTheGroup", R"({"path": "Group", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]})",
                0.5f, [](GameObject& r) { return At(r, "Group").GetComponent<CanvasGroup>()->alpha; }, 0.5f},
        KeyCase{"GroupAlphaLeavesTheImage", R"({"path": "Group", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]})",
                0.5f, [](GameObject& r) { return At(r, "Group").GetComponent<Image>()->color.a; }, 1},
        KeyCase{"ColorRed", R"({"path": "Body", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0]}, {"t": 1, "v": [0, 0, 1, 0.5]}]})",
                0.5f, [](GameObject& r) { return At(r, "Body").GetComponent<Image>()->color.r; }, 0.5f},
        KeyCase{"ColorAlpha", R"({"path": "Body", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0]}, {"t": 1, "v": [0, 0, 1, 0.5]}]})",
                0.5f, [](GameObject& r) { return At(r, "Body").GetComponent<Image>()->color.a; }, 0.75f},
        KeyCase{"BeforeTheFirstKey", R"({"property": "rotation", "keys": [{"t": 0.5, "v": 10}, {"t": 1, "v": 20}]})",
                0.25f, [](GameObject& r) { return r.localRotation(); }, 10},
        KeyCase{"AfterTheLastKey", R"({"property": "rotation", "keys": [{"t": 0.5, "v": 10}, {"t": 1, "v": 20}]})",
                1.25f, [](GameObject& r) { return r.localRotation(); }, 20},
        KeyCase{"BetweenThreeKeys", R"({"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 10}, {"t": 1, "v": -10}]})",
                0.75f, [](GameObject& r) { return r.localRotation(); }, 0},
        KeyCase{"HiddenBeforeItsStep", R"({"path": "Hidden", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]})",
                0.375f, [](GameObject& r) { return At(r, "Hidden").activeSelf() ? 1.0f : 0.0f; }, 0},
        KeyCase{"ShownAtItsStep", R"({"path": "Hidden", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]})",
                0.5f, [](GameObject& r) { return At(r, "Hidden").activeSelf() ? 1.0f : 0.0f; }, 1},
        KeyCase{"PictureBeforeItsStep", R"({"path": "Body", "property": "picture", "keys": [{"t": 0, "v": "leaf"}, {"t": 0.5, "v": "flower"}]})",
                0.375f, [](GameObject& r) { return Picture(r, "Body") && Picture(r, "Body")->id == "leaf" ? 1.0f : 0.0f; }, 1},
        KeyCase{"PictureAtItsStep", R"({"path": "Body", "property": "picture", "keys": [{"t": 0, "v": "leaf"}, {"t": 0.5, "v": "flower"}]})",
                0.5f, [](GameObject& r) { return Picture(r, "Body") && Picture(r, "Body")->id == "flower" ? 1.0f : 0.0f; }, 1},
        KeyCase{"NoPicture", R"({"path": "Body", "property": "picture", "keys": [{"t": 0, "v": "leaf"}, {"t": 0.5, "v": null}]})",
                1, [](GameObject& r) { return Picture(r, "Body") == nullptr ? 1.0f : 0.0f; }, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TrackOnAMissingObjectIsLoggedOnce) {
    // BuildTargets is not called, so root has no Body at all. The track is due on four ticks but
    // complains once.
    Make(root, R"({"states": {"Play": {"clip": {"length": 1, "tracks": [
        {"path": "Body/Glow", "property": "alpha", "keys": [{"t": 0, "v": 1}]}]}}}})");
    Frames(4);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Body/Glow\""), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLoop) {
    auto& probe = root.AddComponent<AnimEventProbe>();
    Make(root, R"({"states": {"Twinkle": {"clip": {"length": 0.5, "loop": true,
        "events": [{"t": 0, "method": "Count", "arg": 0}, {"t": 0.25, "method": "Count", "arg": 1}]}}}})");
    // Loops begin at 0, 0.5 and 1 s. The eighth step lands exactly on 1 s, where the clip wraps
    // and its event at 0 is already due, hence the fifth call.
    Frames(8);  // two loops and the start of a third
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Count 0", "probe.Count 1", "probe.Count 0", "probe.Count 1",
                                                     "probe.Count 0"}));
}

TEST_F(AnimatorTest, OneLongFrameFiresEveryEventItPassesInOrder) {
    auto& probe = root.AddComponent<AnimEventProbe>();
    // The text lists the events out of time order; they are sorted when read. The one at 2e-9 lies
    // just after 0 and must still fire, before the others.
    Make(root, R"({"states": {"Burst": {"clip": {"length": 1, "events": [
        {"t": 0.75, "method": "Say", "arg": "late"}, {"t": 0.25, "method": "Toggle", "arg": true},
        {"t": 0.5, "method": "Weigh", "arg": 3}, {"t": 2e-9, "method": "Ping"}]}}}})");
    // A single step of 5 s crosses the whole 1 s clip, so all four events fall due in one tick.
    engine.Frame(5);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.Ping", "probe.Toggle true", "probe.Weigh 3.000000",
                                                     "probe.Say late"}))
        << "an integer argument also reaches a method taking a number";
    Frames(4);
    EXPECT_EQ(probe.calls.size(), 4u);
}

TEST_F(AnimatorTest, EventReachesEveryComponentThatAnswersAndNobodyIsFine) {
    auto& first = root.AddComponent<AnimEventProbe>();
    first.label = "first";
    auto& second = root.AddComponent<AnimEventProbe>();
    second.label = "second";
    GameObject& other = Child(root, "Other");
    auto& child = other.AddComponent<AnimEventProbe>();
    Make(root, R"({"states": {"Go": {"clip": {"length": 1, "events": [{"t": 0.1, "method": "Ping"},
                                                                   {"t": 0.2, "method": "Play", "arg": "Go"}]}}}})");
    // 0.125 s passes the event at 0.1 but not the one at 0.2.
    Frames(1);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"first.Ping"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"second.Ping"}));
    EXPECT_TRUE(child.calls.empty()) << "only the animator's own object";

    // Quiet has no probe. Ping is still accepted when the text is read, since AnimEventProbe
    // registers it; this object merely has nobody to answer.
    GameObject& quiet = scene().CreateObject("Quiet");
    Make(quiet, R"({"states": {"Go": {"clip": {"length": 1, "events": [{"t": 0, "method": "Ping"}]}}}})");
    // Takes root's animator to 0.25 s as well, past its event at 0.2, which the Animator itself
    // answers with Play.
    Frames(1);
    EXPECT_TRUE(TakeErrors().empty()) << "an event nobody answers is no error";
}

TEST_F(AnimatorTest, EventThatHidesTheObjectStopsTheRest) {
    auto& probe = root.AddComponent<AnimEventProbe>();
    Animator& a = Make(root, R"({"states": {"Close": {"clip": {"length": 1, "events": [
        {"t": 0.5, "method": "HideSelf"}, {"t": 0.75, "method": "Ping"}]}}}})");
    // Both events fall due in this one tick; hiding the object at 0.5 must keep Ping at 0.75 from
    // firing.
    engine.Frame(1);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"probe.HideSelf"}));
    EXPECT_FALSE(root.activeSelf());
    Frames(4);
    root.SetActive(true);
    EXPECT_TRUE(a.IsInState("Close"));
    // 0.125 s after the new start is well before 0.5, so another call here would mean that the old
    // time or the unfired event had been kept.
    Frames(1);
    EXPECT_EQ(probe.calls.size(), 1u) << "shown again, it starts over at 0";
}

TEST_F(AnimatorTest, DestroyedByItsOwnEventTheAnimatorStops) {
    // No reference to the probe is kept, since it dies with root; its calls are read from the
    // journal instead.
    root.AddComponent<AnimEventProbe>();
    // The two events share the time 0.25 and keep their written order, so Vanish goes first.
    Make(root, R"({"states": {"Pop": {"clip": {"length": 0.5, "events": [
        {"t": 0.25, "method": "Vanish"}, {"t": 0.25, "method": "Ping"}]}}}})");
    // Taken while root is alive: the handle turns false when the object is destroyed, whereas the
    // reference root must not be used after that.
    Ref<GameObject> handle = root.ref();
    // The journal lasts as long as the process, so whatever earlier tests left in it must go
    // first.
    ProbeJournal().clear();
    Frames(4);
    EXPECT_FALSE(handle);
    EXPECT_EQ(ProbeJournal(), (std::vector<std::string>{"probe.Vanish"})) << "nothing runs on a destroyed object";
}

}  // namespace
}  // namespace garden::testing
