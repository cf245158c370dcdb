// The tutorial hand: the next trigger of the level kind's array per call, the
// fixed triggers, and the Flower Shop check of the missing bouquet parts.
#include <gtest/gtest.h>

#include "Harness.h"
#include "levels/shared/TutorialScript.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace garden::testing {
namespace {

// Loads a small scene, calls the hand's script and compares the triggers that reach its Animator.
// SetUp builds and loads the scene before each test; the helpers then look up the script, the
// Animator and the bouquet parts by path, so the paths must match the names nested here. The two
// trigger arrays have different lengths and no entry in common, so a fired name tells which array
// and which position it came from. The controller declares the fixed triggers as well, next to a
// single state without transitions.
const char* kHandScene = R"({"objects": [
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"kind": "Canvas"}],
   "children": [
    {"name": "FlowerShop", "children": [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [
      {"name": "Tutorial", "components": [{"kind": "Animator", "controller": "Hand"},
        {"kind": "TutorialScript", "animationTriggersCleaningGarden": ["bin", "rake"],
         "animationTriggersGardeningFlowers": ["dig", "water", "seed"]}]},
      {"name": "Made", "children": [{"name": "Type1", "children": [
        {"name": "Canvas"}, {"name": "Flowers"}, {"name": "Ribbon"}]}]}
    ]}]}]}
  ]}],
  "controllers": {"Hand": {"parameters": {"bin": "trigger", "rake": "trigger", "dig": "trigger", "water": "trigger",
    "seed": "trigger", "none": "trigger", "canvas": "trigger", "flowers": "trigger", "ribbon": "trigger"},
    "states": {"Idle": {}}}}
})";

class TutorialHand : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddScene("Shop", kHandScene);
        game.Load("Shop");
        // Drops what loading wrote to the log, so the tests count only lines from their own calls.
        game.TakeLog();
    }
    TutorialScript& Hand() { return *game.Get<TutorialScript>(kHand); }
    std::vector<std::string> Fired() { return game.Get<Animator>(kHand)->TakeFiredTriggers(); }
    GameObject* Part(const std::string& name) { return game.Find("Canvas/FlowerShop/AnimationHolder/Body/Made/Type1/" + name); }

    static constexpr const char* kHand = "Canvas/FlowerShop/AnimationHolder/Body/Tutorial";
    Harness game;
};

TEST_F(TutorialHand, EachCallPlaysTheNextEntryUntilTheArrayIsUsedUp) {
    // Three calls meet an array of two: the third fires nothing and leaves the index at 2, yet
    // still writes its log line.
    for (int i = 0; i < 3; ++i) Hand().PlayAnimation(LevelType::CleaningGarden);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"bin", "rake"}));
    EXPECT_EQ(Hand().triggerIndex(), 2);
    EXPECT_EQ(Count(game.TakeLog(), "PLAY TUT ANIMATION"), 3);
}

TEST_F(TutorialHand, TheKindsShareOneIndex) {
    Hand().PlayAnimation(LevelType::GardeningFlowers);
    Hand().PlayAnimation(LevelType::CleaningGarden);
    Hand().PlayAnimation(LevelType::GardeningFlowers);
    // The index moves on across kinds: "dig" is entry 0 of the gardening array, "rake" entry 1 of
    // the cleaning array, "seed" entry 2 of the gardening array. "bin" and "water" are passed
    // over.
    EXPECT_EQ(Fired(), (std::vector<std::string>{"dig", "rake", "seed"}));
}

TEST_F(TutorialHand, OtherKindsOnlyWriteTheLogLine) {
    Hand().PlayAnimation(LevelType::FlowerShop);
    Hand().PlayAnimation(LevelType::GardenDecoration);
    EXPECT_TRUE(Fired().empty());
    // A kind without an array of its own must not use up a step of the kinds that have one.
    EXPECT_EQ(Hand().triggerIndex(), 0);
    EXPECT_EQ(Count(game.TakeLog(), "PLAY TUT ANIMATION"), 2);
}

TEST_F(TutorialHand, StopAnimationIsTheTriggerNone) {
    Hand().StopAnimation();
    Hand().PlayAnimation(std::string("none"));
    EXPECT_EQ(Fired(), (std::vector<std::string>{"none", "none"}));
    // Neither StopAnimation nor the text overload touches the index, so a stop does not skip a
    // tutorial step.
    EXPECT_EQ(Hand().triggerIndex(), 0);
}

TEST_F(TutorialHand, TheMethodsCanBeBoundInSceneData) {
    const ComponentKindBase& kind = TutorialScript::Kind();
    // PlayAnimation has two bindable overloads, so the lookup needs the argument type besides the
    // name. The asserts end the test before a null result is used below.
    ASSERT_NE(kind.FindMethod("PlayAnimation", ArgType::Text), nullptr);
    ASSERT_NE(kind.FindMethod("PlayAnimation", ArgType::Int), nullptr);
    ASSERT_NE(kind.FindMethod("StopAnimation", ArgType::None), nullptr);
    kind.FindMethod("PlayAnimation", ArgType::Text)->invoke(Hand(), std::string("water"));
    kind.FindMethod("PlayAnimation", ArgType::Int)->invoke(Hand(), int(LevelType::GardeningFlowers));
    // "water" was asked for by name and left the index at 0, so the call by number still begins
    // with "dig".
    EXPECT_EQ(Fired(), (std::vector<std::string>{"water", "dig"}));
}

struct MissingCase {
    const char* name;
    bool canvas, flowers, ribbon;  // shown
    std::vector<std::string> fired;
};

class FlowerShopCheck : public TutorialHand, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(FlowerShopCheck, PointsAtEachMissingPart) {
    const MissingCase& c = GetParam();
    Part("Canvas")->SetActive(c.canvas);
    Part("Flowers")->SetActive(c.flowers);
    Part("Ribbon")->SetActive(c.ribbon);
    Hand().FSCheckMissing();
    // The comparison includes the order: canvas, then flowers, then ribbon.
    EXPECT_EQ(Fired(), c.fired);
}

// The last argument turns the case name into the end of the test's name, so each must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TutorialHand, FlowerShopCheck,
    ::testing::Values(MissingCase{"AllThere", true, true, true, {}},
                      MissingCase{"CanvasAndRibbonMissing", false, true, false, {"canvas", "ribbon"}},
                      MissingCase{"NothingThere", false, false, false, {"canvas", "flowers", "ribbon"}},
                      MissingCase{"OnlyFlowersMissing", true, false, true, {"flowers"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace garden::testing
