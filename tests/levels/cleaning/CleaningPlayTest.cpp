// A whole cleaning level played with the finger only, from the first piece of
// trash to the last duster pass.
#include <gtest/gtest.h>

#include "CleaningFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/shared/ToolDrag.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// Plays one level through simulated touches alone and reads the shown tool, hint, counts and
// finished levels back between stages. The stages share one CleaningGame and have to run in step
// order, since each tool appears only when the step before it is done. Sweep makes the gestures
// for most tools, while the liquid stage is driven by hand because the tool has to be held through
// a wait. Shown and Hint read the result off the scene.
class CleaningPlay : public ::testing::Test {
protected:
    // Picks up the tool on screen and passes it over `target` `passes` times,
    // leaving the object between passes; `pause` seconds pass after each one.
    void Sweep(std::vector<Vec2> targets, int passes, double pause = 0) {
        level.Press(CleaningGame::Screen({-400, -800}));
        for (Vec2 t : targets)
            for (int i = 0; i < passes; ++i) {
                // Entering the target makes one pass and moving 150 units above it ends that pass,
                // so the next entry counts as a new one.
                level.MoveTo(CleaningGame::Screen(t), 2);
                level.MoveTo(CleaningGame::Screen({t.x, t.y + 150}), 2);
                if (pause > 0) level.game().Seconds(pause);
            }
        level.Release();
    }
    std::string Shown() {
        for (const char* t : {"Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"})
            if (level.Body(std::string("Tools/") + t)->activeSelf()) return t;
        return "";
    }
    std::string Hint() { return level.Body("HintCloud/Text")->GetComponent<Text>()->text; }

    CleaningGame level;
};

TEST_F(CleaningPlay, LevelOneFromTheFirstPieceOfTrashToTheLastWeb) {
    level.PlayLevel(1);
    const std::string body = CleaningGame::kBody;
    level.game().Drag(body + "TrashHolder/Trash1", body + "Bin");
    level.game().Drag(body + "TrashHolder/Trash2", body + "Bin");
    EXPECT_EQ(Shown(), "Rake");
    EXPECT_EQ(Hint(), "rake");

    Sweep({{-300, 0}}, 3);
    EXPECT_EQ(Shown(), "Broom");
    Sweep({{-100, 0}}, 3);
    EXPECT_EQ(Shown(), "Clippers");
    EXPECT_EQ(Hint(), "clippers");
    // The record's 3 branches are clips, not objects: three clips on Branch1 use them up while
    // Branch2 stays untouched. The half second between passes lets the clippers clip again.
    Sweep({{100, 0}}, 3, 0.5);
    EXPECT_FALSE(level.Body("Removable/Branch1")->activeSelf()) << "its third clip fades it out";
    EXPECT_EQ(Shown(), "CleaningLiquid");

    level.Press(CleaningGame::Screen({-400, -800}));
    level.MoveTo(CleaningGame::Screen({-300, -300}), 2);
    level.MoveTo(CleaningGame::Screen({-100, -300}), 2);
    // A stain is counted one second after it is sprayed, so 1.1 s covers both before the finger
    // lifts.
    level.game().Seconds(1.1);
    level.Release();
    EXPECT_EQ(Shown(), "Sponge");
    EXPECT_TRUE(level.Body("Removable/Foam1")->activeSelf());
    EXPECT_TRUE(level.Body("Removable/Foam2")->activeSelf());

    Sweep({{-300, -300}, {-100, -300}}, 3);
    EXPECT_EQ(Shown(), "Duster");
    EXPECT_EQ(Hint(), "duster");
    EXPECT_TRUE(GlobalVariables::finishedLevels.empty());
    // Drops the triggers recorded so far, so that the Sparkles check below sees only what the last
    // sweep causes.
    level.Forget();

    Sweep({{300, -300}}, 3);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Hint(), "done");
    const CleaningGardenLevel& left = level.manager().currentCleaningLevel();
    for (int n : {left.numberOfTrash, left.numberOfLeaves, left.numberOfBroomable, left.numberOfBranches,
                  left.numberOfStains, left.numberOfFoams, left.numberOfWebs})
        EXPECT_EQ(n, 0) << "every count reaches exactly zero";
    EXPECT_EQ(level.manager().instructionIndex(), 7);
    EXPECT_EQ(GlobalVariables::finishedLevels, (std::vector<int>{1}));
    EXPECT_TRUE(GlobalVariables::CGTutorialPassed);
    EXPECT_EQ(level.TakeTriggers("Sparkles"), (std::vector<std::string>{"SparkleLevelComplete", "Sparkle"}));
    EXPECT_FALSE(ToolDrag::dragging);
}

}  // namespace
}  // namespace garden::testing
