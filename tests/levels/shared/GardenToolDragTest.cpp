// The same tool drag in the Gardening Flowers level: the shovel and the reaping
// hook stop the tutorial hand, a picked-up tool other than a seed packet is
// drawn above its siblings, and no hint cloud or highlight handling runs. A
// level's outline hook is called at pick-up and at release.
#include <gtest/gtest.h>

#include "Harness.h"
#include "core/GlobalVariables.h"
#include "levels/shared/ToolDrag.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace garden::testing {
namespace {

std::string Tool(const char* name, const char* type, int x) {
    return std::string(R"({"name": ")") + name + R"(", "rect": {"position": [)" + std::to_string(x) +
           R"(, -600], "size": [120, 240]}, "components": [{"kind": "Image"}, {"kind": "ToolDrag", "toolType": ")" + type +
           R"("}]})";
}

std::string GardenScene() {
    return std::string(R"({"objects": [
  {"name": "GameManager", "components": [{"kind": "GameManager", "levelType": "GardeningFlowers"}]},
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"kind": "Canvas"}],
   "children": [
    {"name": "GardeningFlowers", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
      {"name": "Tools", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [)") +
           Tool("Showel", "Showel", -300) + ", " + Tool("Water", "Water", -100) + ", " + Tool("Seeds", "Seeds", 100) + ", " +
           Tool("ReapingHook", "ReapingHook", 300) + R"(]},
      {"name": "HintCloud", "active": false},
      {"name": "Tutorial", "components": [{"kind": "Animator", "controller": "Hand"}, {"kind": "TutorialScript"}]}
    ]},
    {"name": "DragLimit", "rect": {"position": [0, 800], "size": [10, 10]}}
  ]}],
  "controllers": {"Hand": {"parameters": {"none": "trigger"}, "states": {"Idle": {}}}}
})";
}

class GardenToolDrag : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddScene("GardeningFlowers", GardenScene());
        game.Load("GardeningFlowers");
        game.Step();
    }
    GameObject* Tool(const std::string& name) { return game.Find("Canvas/GardeningFlowers/Tools/" + name); }
    std::vector<std::string> HandTriggers() {
        return game.Get<Animator>("Canvas/GardeningFlowers/Tutorial")->TakeFiredTriggers();
    }
    void DragToolAway(const std::string& name) {
        const auto from = game.driver().CenterOf("Canvas/GardeningFlowers/Tools/" + name);
        ASSERT_TRUE(from);
        game.Drag(*from, {540, 700});
    }
    Harness game;
};

struct GardenCase {
    const char* tool;
    bool stopsHand;
    bool movesToTop;
};

TEST_F(GardenToolDrag, PickingUpEachTool) {
    const GardenCase cases[] = {
        {"Showel", true, true}, {"Water", false, true}, {"Seeds", false, false}, {"ReapingHook", true, true}};
    GlobalVariables::GFTutorialPassed = true;  // the hand is stopped whether or not the tutorial was passed
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        GameObject* tool = Tool(c.tool);
        const int index = tool->siblingIndex();
        const Vec3 start = tool->position();
        DragToolAway(c.tool);
        EXPECT_EQ(HandTriggers(), c.stopsHand ? std::vector<std::string>{"none"} : std::vector<std::string>{});
        EXPECT_EQ(tool->siblingIndex(), c.movesToTop ? int(tool->parent()->childCount()) - 1 : index);
        EXPECT_NEAR(tool->position().x, start.x, 1e-3f);
        EXPECT_NEAR(tool->position().y, start.y, 1e-3f);
        EXPECT_FALSE(game.Find("Canvas/GardeningFlowers/HintCloud")->activeSelf());
        EXPECT_FALSE(ToolDrag::dragging);
    }
}

// What the outline hook saw, in order: "show Water", "hide Water".
std::vector<std::string> outlineCalls;

TEST_F(GardenToolDrag, ALevelsOutlineHookIsShownAtPickUpAndHiddenAtRelease) {
    struct PutBack {
        ToolOutline given = ToolDrag::outline;  // the cleaning level's
        ~PutBack() { ToolDrag::outline = given; }
    } putBack;
    ToolDrag::outline = {[](ToolDrag& t) { outlineCalls.push_back("show " + t.gameObject().name()); },
                         [](ToolDrag& t) { outlineCalls.push_back("hide " + t.gameObject().name()); }};
    outlineCalls.clear();
    DragToolAway("Water");
    EXPECT_EQ(outlineCalls, (std::vector<std::string>{"show Water", "hide Water"}));
}

}  // namespace
}  // namespace garden::testing
