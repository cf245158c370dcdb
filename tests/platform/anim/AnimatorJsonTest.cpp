// Reading animator controllers: what a good description turns into, and the
// message a bad one gives.
#include <gtest/gtest.h>

#include <string>

#include "AnimFixture.h"

namespace garden::testing {
namespace {

class AnimatorJson : public AnimTest {
protected:
    // Picture keys name sprites that must already be among the assets when the text is read; an id
    // that is not there is an error, as the UnknownPicture case shows.
    void SetUp() override {
        engine.assets().AddSprite(Sprite{.id = "leaf"});
        engine.assets().AddSprite(Sprite{.id = "flower"});
    }
};

TEST_F(AnimatorJson, PopUpControllerReadsIntoStatesAndTransitions) {
    // Covers several accepted spellings: a parameter as a bare type name or as an object with a
    // default, a clip shared by name or written inside its state, and transitions that wait for
    // conditions, a trigger, the clip's end or a fraction of it.
    const AnimatorController* c = Controller(R"({
        "parameters": {"IsOpen": "bool", "Pressed": "trigger", "Stars": {"type": "int", "default": 3},
                       "Speed": {"type": "float", "default": 0.5}, "Shown": {"type": "bool", "default": true}},
        "clips": {"Grow": {"length": 0.5, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}]}},
        "default": "Closed",
        "states": {
            "Closed": {},
            "Open": {"clip": "Grow", "speed": 2},
            "Wobble": {"clip": {"loop": true, "tracks": [{"path": "Body", "property": "rotation",
                                                           "keys": [{"t": 0, "v": -5}, {"t": 0.4, "v": 5}]}],
                                "events": [{"t": 0.3, "method": "Count", "arg": 2}, {"t": 0.1, "method": "Ping"}]}}
        },
        "transitions": [
            {"from": "Closed", "to": "Open", "when": {"IsOpen": true, "Stars": ">= 2"}},
            {"from": "any", "to": "Wobble", "when": {"Pressed": true}, "reenter": true},
            {"from": "Wobble", "to": "Closed", "onClipEnd": true, "when": {"Speed": "< 1"}},
            {"from": "Open", "to": "Closed", "exitTime": 0.5}
        ]
    })", "PopUp");

    EXPECT_EQ(c->name, "PopUp");
    ASSERT_EQ(c->parameters.size(), 5u);
    // FindParameter and FindState give an optional index into the controller's vectors, so the
    // result is checked here before it is used.
    const auto stars = c->FindParameter("Stars");
    ASSERT_TRUE(stars);
    EXPECT_EQ(c->parameters[*stars].type, ParameterType::Int);
    EXPECT_EQ(c->parameters[*stars].defaultInt, 3);
    EXPECT_FLOAT_EQ(c->parameters[*c->FindParameter("Speed")].defaultFloat, 0.5f);
    EXPECT_TRUE(c->parameters[*c->FindParameter("Shown")].defaultBool);
    EXPECT_EQ(c->parameters[*c->FindParameter("Pressed")].type, ParameterType::Trigger);

    ASSERT_EQ(c->states.size(), 3u);
    EXPECT_EQ(c->states[c->defaultState].name, "Closed");
    const AnimatorState& closed = c->states[*c->FindState("Closed")];
    EXPECT_EQ(c->ClipOf(closed), nullptr) << "a state may play nothing";
    const AnimatorState& open = c->states[*c->FindState("Open")];
    ASSERT_NE(c->ClipOf(open), nullptr);
    EXPECT_EQ(c->ClipOf(open)->name, "Grow") << "a state may share a clip from \"clips\"";
    EXPECT_FLOAT_EQ(open.speed, 2);
    const AnimatorState& wobble = c->states[*c->FindState("Wobble")];
    const AnimationClip* w = c->ClipOf(wobble);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(wobble.loop) << "the state takes the clip's loop flag";
    // The last key is at 0.4 and the last event at 0.3, so the later of them gives the length.
    EXPECT_FLOAT_EQ(w->length, 0.4f) << "without \"length\" a clip lasts until its last key or event";
    ASSERT_EQ(w->events.size(), 2u);
    // The text lists Count at 0.3 before Ping at 0.1; they are sorted when read, so index 0 is
    // Ping.
    EXPECT_EQ(w->events[0].method, "Ping") << "events are kept in time order";
    // The argument's JSON type decides argType: the whole number 2 is kept as an int in the
    // variant.
    EXPECT_EQ(w->events[1].argType, ArgType::Int);
    EXPECT_EQ(std::get<int>(w->events[1].arg), 2);
    EXPECT_EQ(w->tracks[0].path, "Body");
    EXPECT_EQ(w->tracks[0].property, TrackProperty::Rotation);

    ASSERT_EQ(c->transitions.size(), 4u);
    const auto& t0 = c->transitions[0];
    EXPECT_EQ(t0.from, c->FindState("Closed"));
    ASSERT_EQ(t0.conditions.size(), 2u);
    // Only conditions were written, so exitTime stays empty and the transition waits for no part
    // of the clip.
    EXPECT_FALSE(t0.exitTime);
    const auto& t1 = c->transitions[1];
    EXPECT_FALSE(t1.from) << "\"any\" is a transition from any state";
    EXPECT_TRUE(t1.reenter);
    // A trigger is written true like a bool, but the parameter's declared type turns it into a
    // test that the trigger is set.
    EXPECT_EQ(t1.conditions[0].mode, ConditionMode::TriggerSet);
    // onClipEnd is stored as an exit time of 1, the whole clip; the 0.5 of the next transition
    // means half of it.
    EXPECT_EQ(c->transitions[2].exitTime, 1.0f);
    EXPECT_EQ(c->transitions[2].conditions[0].mode, ConditionMode::Less);
    EXPECT_EQ(c->transitions[3].exitTime, 0.5f);
}

TEST_F(AnimatorJson, KeyValuesTakeTheShapeOfTheirProperty) {
    // One clip with six tracks, read back by index in the order written. The width is how many
    // numbers a key holds, settled by the property and by the shape of the value.
    const AnimatorController* c = Controller(R"({"states": {"Only": {"clip": {"tracks": [
        {"property": "position", "keys": [{"t": 0, "v": [1, 2]}]},
        {"property": "position", "keys": [{"t": 0, "v": [1, 2, 3]}]},
        {"property": "scale", "keys": [{"t": 0, "v": 2}]},
        {"property": "color", "keys": [{"t": 0, "v": [0.1, 0.2, 0.3]}]},
        {"property": "active", "keys": [{"t": 0, "v": false}, {"t": 1, "v": true}]},
        {"property": "picture", "keys": [{"t": 0, "v": "leaf"}, {"t": 1, "v": null}]}
    ]}}}})");
    const AnimationClip& clip = *c->ClipOf(c->states[0]);
    EXPECT_EQ(c->defaultState, 0u) << "a single state is the default";
    ASSERT_EQ(clip.tracks.size(), 6u);
    // [x, y] and [x, y, z] are both positions; the width keeps them apart, and the MixedWidths
    // case below shows that one track may not mix them.
    EXPECT_EQ(clip.tracks[0].width, 2);
    EXPECT_EQ(clip.tracks[1].width, 3);
    EXPECT_EQ(clip.tracks[2].width, 1);
    // Three numbers were written, yet the width is 4, because alpha is filled in while reading.
    EXPECT_EQ(clip.tracks[3].width, 4);
    EXPECT_FLOAT_EQ(clip.tracks[3].keys[0].value[3], 1) << "a colour without alpha is opaque";
    // Booleans are kept as numbers in value[0], true as 1.
    EXPECT_EQ(clip.tracks[4].keys[1].value[0], 1);
    // The id is resolved while reading, so the key holds the same pointer that FindSprite gives; a
    // null key is valid and means no picture.
    EXPECT_EQ(clip.tracks[5].keys[0].picture, engine.assets().FindSprite("leaf"));
    EXPECT_EQ(clip.tracks[5].keys[1].picture, nullptr);
    EXPECT_FLOAT_EQ(clip.length, 1);
}

// One faulty text and the pieces of the message it must produce.
struct BadCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* json;
    std::vector<const char*> fragments;  // all must appear in the message
};

class AnimatorJsonErrors : public AnimatorJson, public ::testing::WithParamInterface<BadCase> {};

// Reads one faulty text and looks for the controller's name and the fragments in the message, so
// the wording around them may change freely.
TEST_P(AnimatorJsonErrors, NameTheControllerAndThePlace) {
    const BadCase& bad = GetParam();
    // Only std::runtime_error is caught. Text that is not valid JSON makes nlohmann throw its own
    // parse error, which is not a runtime_error, so a slip in a case's JSON fails the test instead
    // of passing for the expected message.
    try {
        Controller(bad.json, "Sparkle");
        FAIL() << "no error for " << bad.name;
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("animator controller \"Sparkle\""), std::string::npos) << message;
        for (const char* f : bad.fragments) EXPECT_NE(message.find(f), std::string::npos) << "missing \"" << f << "\" in: " << message;
    }
}

// Wraps a clip in a controller with the single state Shine by joining adjacent string literals, so
// the argument must itself be a literal. Commas inside a raw string do not split the macro's
// arguments. The three closing braces end Shine, the states and the whole object.
#define ONE_STATE(clip) R"({"states": {"Shine": {"clip": )" clip "}}}"

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorJsonErrors,
    ::testing::Values(
        BadCase{"UnknownProperty",
                ONE_STATE(R"({"tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]})"),
                {"state \"Shine\"", "track 0", "unknown property \"size\""}},
        BadCase{"KeysOutOfOrder",
                ONE_STATE(R"({"tracks": [{"path": "Glow", "property": "alpha", "keys": [{"t": 0.5, "v": 1}, {"t": 0.2, "v": 0}]}]})"),
                {"state \"Shine\"", "track 0", "\"Glow\" alpha", "key 1", "time order"}},
        BadCase{"KeyWithoutValue",
                ONE_STATE(R"({"tracks": [{"property": "alpha", "keys": [{"t": 0}]}]})"),
                {"track 0", "key 0", "\"t\" and \"v\""}},
        BadCase{"WrongValueShape",
                ONE_STATE(R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": 3}]}]})"),
                {"track 0", "key 0", "[x, y] or [x, y, z]"}},
        BadCase{"MixedWidths",
                ONE_STATE(R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [0, 0, 1]}]}]})"),
                {"key 1", "3 numbers", "first key has 2"}},
        BadCase{"EmptyKeys",
                ONE_STATE(R"({"tracks": [{"property": "scale", "keys": []}]})"),
                {"track 0", "at least one"}},
        BadCase{"UnknownPicture",
                ONE_STATE(R"({"tracks": [{"property": "picture", "keys": [{"t": 0, "v": "rose"}]}]})"),
                {"track 0", "key 0", "unknown picture \"rose\""}},
        BadCase{"ActiveNotBool",
                ONE_STATE(R"({"tracks": [{"property": "active", "keys": [{"t": 0, "v": 1}]}]})"),
                {"key 0", "true or false"}},
        BadCase{"KeyPastLength",
                ONE_STATE(R"({"length": 0.5, "tracks": [{"property": "alpha", "keys": [{"t": 0.75, "v": 1}]}]})"),
                {"state \"Shine\"", "past the clip's length"}},
        BadCase{"MisspeltKey",
                ONE_STATE(R"({"lenght": 1})"),
                {"state \"Shine\"", "unknown key \"lenght\""}},
        BadCase{"EventNobodyAnswers",
                ONE_STATE(R"({"events": [{"t": 0.1, "method": "SelfDestruct"}]})"),
                {"event 0", "\"SelfDestruct\"", "no argument"}},
        BadCase{"EventArgumentOfWrongType",
                ONE_STATE(R"({"events": [{"t": 0.1, "method": "Count", "arg": "three"}]})"),
                {"event 0", "\"Count\"", "taking text"}},
        BadCase{"TransitionToUnknownState",
                R"({"states": {"Idle": {}}, "transitions": [{"from": "Idle", "to": "Dance", "onClipEnd": true}]})",
                {"transition 0", "unknown state \"Dance\""}},
        BadCase{"TransitionFromUnknownState",
                R"({"states": {"Idle": {}}, "transitions": [{"from": "Sleep", "to": "Idle", "onClipEnd": true}]})",
                {"transition 0", "\"from\"", "unknown state \"Sleep\""}},
        BadCase{"UnknownParameter",
                R"({"states": {"Idle": {}}, "transitions": [{"from": "any", "to": "Idle", "when": {"Go": true}}]})",
                {"transition 0", "unknown parameter \"Go\""}},
        BadCase{"TriggerWrittenFalse",
                R"({"parameters": {"Go": "trigger"}, "states": {"Idle": {}},
                    "transitions": [{"from": "any", "to": "Idle", "when": {"Go": false}, "reenter": true}]})",
                {"transition 0", "condition \"Go\"", "written true"}},
        BadCase{"FloatComparedForEquality",
                R"({"parameters": {"Speed": "float"}, "states": {"Idle": {}, "Run": {}}, "default": "Idle",
                    "transitions": [{"from": "Idle", "to": "Run", "when": {"Speed": "== 1"}}]})",
                {"condition \"Speed\"", "\"==\""}},
        BadCase{"BadComparison",
                R"({"parameters": {"Stars": "int"}, "states": {"Idle": {}, "Run": {}}, "default": "Idle",
                    "transitions": [{"from": "Idle", "to": "Run", "when": {"Stars": "about 3"}}]})",
                {"condition \"Stars\"", "\"about 3\""}},
        BadCase{"TransitionWithNothingToWaitFor",
                R"({"states": {"Idle": {}, "Run": {}}, "default": "Idle", "transitions": [{"from": "Idle", "to": "Run"}]})",
                {"transition 0", "\"when\""}},
        BadCase{"UnknownParameterType",
                R"({"parameters": {"Go": "switch"}, "states": {"Idle": {}}})",
                {"parameter \"Go\"", "unknown type \"switch\""}},
        BadCase{"NoStates", R"({"parameters": {}})", {"\"states\""}},
        BadCase{"NoDefaultAmongMany", R"({"states": {"A": {}, "B": {}}})", {"\"default\""}},
        BadCase{"UnknownDefault", R"({"states": {"A": {}}, "default": "B"})", {"unknown state \"B\""}},
        BadCase{"UnknownSharedClip", R"({"states": {"A": {"clip": "Glint"}}})", {"state \"A\"", "unknown clip \"Glint\""}},
        BadCase{"NegativeSpeed", R"({"states": {"A": {"speed": -1}}})", {"state \"A\"", "\"speed\""}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace garden::testing
