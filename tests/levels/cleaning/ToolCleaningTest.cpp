// Cleaning with tools as a player does: the tool follows the finger with its
// working end, outlines what it can clean while held, and each pass over an
// object of its kind cleans it a little; stains are sprayed, branches clipped.
#include <gtest/gtest.h>

#include "CleaningFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/shared/ToolDrag.h"
#include "levels/cleaning/TrashCleaning.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace garden::testing {
namespace {

// Moves tools with a simulated finger and checks what one drag does to the tool, the objects
// beneath it and the manager's counts. ReachStep builds a fresh game and reports the earlier
// steps' actions directly, so the wanted tool is on screen while the objects themselves are still
// uncleaned. The tests then press at the tool's resting place, move over objects and release,
// reading back opacity, outlines, triggers and sounds. Timing matters for two tools: a sprayed
// stain is counted after one second, and the clippers rest for half a second after a clip.
constexpr float kNear = 1e-3f;
// A third of a 240-unit tool on a 1920-pixel-high screen, in pixels.
constexpr float kH = 240.0f / 3.0f / 1080.0f * 1920.0f;
// Turns the canvas units used for touch points into the world units of position(): a tool at
// canvas x -400 stands at -400 / 192 = -2.083.
constexpr float kUnit = 192.0f;  // pixels (and canvas units) per world unit

const Vec2 kTool{-400, -800};
// A spot with no object, halfway between the trash at y 400 and the broomable at y 0. Moving here
// ends a pass, so the next entry counts as a new one.
const Vec2 kEmpty{-100, 200};

float Alpha(GameObject* o) { return o->GetComponent<Image>()->color.a; }

class ToolCleaning : public ::testing::Test {
protected:
    // Plays the level up to the step of `tool` with actions reported directly.
    void ReachStep(ToolType tool, CleaningRecord record = {}) {
        // Assigning alone would build the new game before destroying the old one, so the old one
        // is released first. Tests that call ReachStep in a loop depend on this.
        level.reset();  // one engine at a time
        // Holds the record twice because a test may set levelNumber to 2, and level n uses element
        // n - 1.
        level = std::make_unique<CleaningGame>(std::vector<CleaningRecord>{record, record});
        level->PlayLevel(levelNumber);
        GameManager& gm = level->manager();
        // Listed in the order the level walks its steps, each with the number of actions that
        // finishes it. The duster is absent, so asking for it runs through the whole list.
        const std::pair<ToolType, int> before[] = {{ToolType::Hand, record.trash},
                                                   {ToolType::Rake, record.leaves},
                                                   {ToolType::Broom, record.broomable},
                                                   {ToolType::Clippers, record.branches},
                                                   {ToolType::CleaningLiquid, record.stains},
                                                   {ToolType::Sponge, record.foams}};
        for (auto [type, count] : before) {
            if (type == tool) break;
            for (int i = 0; i < count; ++i) gm.RegisterAction(type);
        }
        // The lookup relies on the enum name matching the tool's object name. It also fails when
        // the wanted step has a count of 0, since the walk then passes over that tool.
        ASSERT_TRUE(level->Body(std::string("Tools/") + std::string(EnumName(tool)))->activeSelf());
        // Drops the sounds and triggers of the steps just skipped through, so tests see only their
        // own drag.
        level->Forget();
    }
    GameObject* Obj(const std::string& path) { return level->Body(path); }
    const CleaningGardenLevel& Counts() { return level->manager().currentCleaningLevel(); }
    static Vec2 S(Vec2 canvas) { return CleaningGame::Screen(canvas); }

    // Read by ReachStep, so a test has to change it before that call.
    int levelNumber = 1;
    std::unique_ptr<CleaningGame> level;
};

TEST_F(ToolCleaning, AToolOverTheWrongKindDoesNothing) {
    ReachStep(ToolType::Rake);
    GameObject* rake = Obj("Tools/Rake");
    const Vec3 start = rake->position();
    // Takes the rake across the broomable, an object of another kind. Neither its opacity nor any
    // count may change, and no sound or trigger may follow.
    level->DragAlong({S(kTool), S({-100, 0}), S(kEmpty)});
    EXPECT_FLOAT_EQ(Alpha(Obj("Removable/Broomable1")), 1.0f);
    EXPECT_TRUE(level->game().TakeSounds().empty());
    EXPECT_TRUE(level->TakeTriggers("Tools/Rake").empty());
    EXPECT_EQ(Counts().numberOfBroomable, 1);
    EXPECT_EQ(Counts().numberOfLeaves, 1);
    // Released anywhere, the tool is back where it was picked up and the hint cloud shows again.
    EXPECT_NEAR(rake->position().x, start.x, kNear);
    EXPECT_NEAR(rake->position().y, start.y, kNear);
    EXPECT_TRUE(Obj("HintCloud")->activeSelf());
    // While the group does not block raycasts the tool cannot be hit by a press, so this has to be
    // back on before it can be picked up again.
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(*rake));
    EXPECT_FALSE(ToolDrag::dragging);
    EXPECT_FALSE(ToolDrag::toolBeingDragged);
}

TEST_F(ToolCleaning, ThreeBroomPassesCleanAnOpaqueObject) {
    ReachStep(ToolType::Broom);
    GameObject* dirt = Obj("Removable/Broomable1");
    GameObject* outline = Obj("Removable/Broomable1HighLight");
    GameObject* broom = Obj("Tools/Broom");
    const Vec3 start = broom->position();
    level->Press(S(kTool));
    level->MoveTo(S({-100, 0}));
    EXPECT_TRUE(outline->activeSelf()) << "held, the broom outlines what it can clean";
    EXPECT_FALSE(Obj("HintCloud")->activeSelf());
    // Each pass takes 0.35 off the opacity: 1.0, 0.65, 0.30, and the third would fall below zero,
    // so the object is switched off. Only that third pass lowers the count.
    EXPECT_NEAR(Alpha(dirt), 0.65f, kNear);
    EXPECT_NEAR(Alpha(outline), 0.8f, kNear);
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"brooming"}));
    EXPECT_EQ(level->TakeTriggers("Tools/Broom"), (std::vector<std::string>{"broom"}));
    EXPECT_EQ(Counts().numberOfBroomable, 1);

    level->MoveTo(S(kEmpty), 2);
    level->MoveTo(S({-100, 0}), 2);
    EXPECT_NEAR(Alpha(dirt), 0.30f, kNear);
    EXPECT_EQ(Counts().numberOfBroomable, 1);
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"brooming"}));

    level->MoveTo(S(kEmpty), 2);
    level->MoveTo(S({-100, 0}), 2);
    EXPECT_FALSE(dirt->activeSelf());
    EXPECT_FALSE(outline->activeSelf());
    EXPECT_EQ(Counts().numberOfBroomable, 0);
    // The particle sound comes with the finished step, since the single broomable was the last
    // work for the broom.
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"brooming", "particle"}));
    // The animator's triggers were last taken after the first pass, so this covers passes two and
    // three. The sounds were taken after each pass.
    EXPECT_EQ(level->TakeTriggers("Tools/Broom"), (std::vector<std::string>{"broom", "broom"}));
    // The step is over: the broom goes away mid-drag and its drag ends with it.
    EXPECT_FALSE(broom->activeSelf());
    EXPECT_TRUE(Obj("Tools/Clippers")->activeSelf());
    // Checked before the finger lifts: hiding the tool has to clear the drag state and put the
    // broom back by itself.
    EXPECT_FALSE(ToolDrag::toolBeingDragged);
    EXPECT_NEAR(broom->position().x, start.x, kNear);
    EXPECT_NEAR(broom->position().y, start.y, kNear);
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(*broom));
    level->Release();
    EXPECT_EQ(level->manager().instructionIndex(), 3);
}

TEST_F(ToolCleaning, AnObjectAlreadyTransparentIsCleanOnItsFirstPassWithoutTheToolAnimation) {
    // Each row holds the tool's name, the path of an object it cleans and the sound it makes.
    const char* cases[][3] = {{"Rake", "Removable/Leaf1", "raking"}, {"Broom", "Removable/Broomable1", "brooming"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const ToolType tool = std::string(c[0]) == "Rake" ? ToolType::Rake : ToolType::Broom;
        ReachStep(tool);
        GameObject* dirt = Obj(c[1]);
        dirt->GetComponent<Image>()->color.a = 0;
        // Converts the object's world position back to canvas units, so the drag hits it wherever
        // the scene places it.
        const Vec2 at = dirt->position().xy() * kUnit;
        level->DragAlong({S(kTool), S(at), S(kEmpty)});
        EXPECT_FALSE(dirt->activeSelf());
        // One pass gives both sounds because the record holds a single object of either kind, so
        // cleaning it also finishes the step.
        EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{c[2], "particle"}));
        EXPECT_TRUE(level->TakeTriggers(std::string("Tools/") + c[0]).empty());
    }
}

struct OffsetCase {
    const char* tool;
    // Offset of the tool's own position from the finger. A dy of -2 puts the tool two thirds of
    // its height below the finger, so its upper end does the work.
    float dx, dy;  // the point under the finger, in units of h
};

TEST_F(ToolCleaning, TheWorkingEndOfEachToolGoesUnderTheFinger) {
    const OffsetCase cases[] = {{"Rake", -1, 1}, {"Broom", -1, 1}, {"Clippers", -1, -2},
                                {"CleaningLiquid", -1, -2}, {"Duster", -1, -2}, {"Sponge", -1, 0}};
    ReachStep(ToolType::Rake);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // The tools rest at the same spot, so just one may be active for the press to reach it.
        // Switching them by hand avoids playing a level up to each tool.
        for (const char* t : {"Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"})
            Obj(std::string("Tools/") + t)->SetActive(std::string(t) == c.tool);
        GameObject* tool = Obj(std::string("Tools/") + c.tool);
        level->Press(S(kTool));
        level->MoveTo(S({-400, 300}));  // straight up, clear of every object
        // With kH at about 142.2, the rake ends at x (-400 - 142.2) / 192 = -2.82 and y (300 +
        // 142.2) / 192 = 2.30. The clippers, at dy -2, end at y (300 - 284.4) / 192 = 0.08.
        EXPECT_NEAR(tool->position().x, (-400 + c.dx * kH) / kUnit, kNear);
        EXPECT_NEAR(tool->position().y, (300 + c.dy * kH) / kUnit, kNear);
        EXPECT_NEAR(tool->position().z, 10, kNear);
        level->Release();
    }
}

TEST_F(ToolCleaning, AboveTheDragLimitTheToolWaits) {
    ReachStep(ToolType::Rake);
    GameObject* rake = Obj("Tools/Rake");
    level->Press(S(kTool));
    level->MoveTo(S({0, 500}));
    const Vec3 below = rake->position();
    EXPECT_NEAR(below.y, (500 + kH) / kUnit, kNear);
    // The limit applies to the tool and not to the finger, which is still at 700. A refused move
    // is dropped whole: x stays as well, although 50 alone would be allowed.
    level->MoveTo(S({50, 700}), 1);  // its end would reach 842, above the limit at 800
    EXPECT_NEAR(rake->position().x, below.x, kNear);
    EXPECT_NEAR(rake->position().y, below.y, kNear);
    // At 600 the tool would stand at about 742, below 800, so it follows the finger again without
    // a new press.
    level->MoveTo(S({0, 600}), 1);
    EXPECT_NEAR(rake->position().y, (600 + kH) / kUnit, kNear);
    level->Release();
}

TEST_F(ToolCleaning, HoldingTheDusterOutlinesOnlyShownDustables) {
    ReachStep(ToolType::Duster);
    level->Press(S(kTool));
    level->MoveTo(S(kEmpty));
    EXPECT_TRUE(Obj("Removable/Web1HighLight")->activeSelf());
    EXPECT_FALSE(Obj("Removable/Broomable1HighLight")->activeSelf());
    EXPECT_FALSE(Obj("Removable/Leaf1HighLight")->activeSelf());
    level->Release();
    EXPECT_FALSE(Obj("Removable/Web1HighLight")->activeSelf()) << "releasing hides every highlight";

    // Hides the web without reporting an action, so the duster step stays open and only the web's
    // visibility can decide the outline.
    Obj("Removable/Web1")->SetActive(false);
    level->Press(S(kTool));
    level->MoveTo(S(kEmpty));
    EXPECT_FALSE(Obj("Removable/Web1HighLight")->activeSelf()) << "a cleaned web is not outlined";
    level->Release();
}

TEST_F(ToolCleaning, TheDusterFinishesTheLevelOnItsLastPass) {
    CleaningRecord r;
    // With these counts at zero, the two trash actions in ReachStep lead straight to the duster,
    // and its single web is the level's last work.
    r.leaves = r.broomable = r.branches = r.stains = r.foams = 0;
    ReachStep(ToolType::Duster, r);
    level->Press(S(kTool));
    for (int pass = 0; pass < 3; ++pass) {
        level->MoveTo(S({300, -300}), 2);
        // Leaves the web so the next entry is a new pass. On the third round the duster is already
        // hidden and this move does nothing.
        level->MoveTo(S({300, -150}), 2);
    }
    level->Release();
    EXPECT_FALSE(Obj("Removable/Web1")->activeSelf());
    EXPECT_EQ(Counts().numberOfWebs, 0);
    EXPECT_EQ(level->TakeTriggers("Tools/Duster"), (std::vector<std::string>{"dust", "dust", "dust"}));
    // Both particle sounds belong to the finish, as in the rules test where the duster action is
    // reported without any drag.
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"particle", "particle"})) << "the duster is silent";
    EXPECT_EQ(level->TakeTriggers("Sparkles"), (std::vector<std::string>{"SparkleLevelComplete", "Sparkle"}));
    EXPECT_EQ(GlobalVariables::finishedLevels, (std::vector<int>{1}));
    EXPECT_TRUE(GlobalVariables::CGTutorialPassed);
}

// ---------------------------------------------------------------- stains

TEST_F(ToolCleaning, ASprayedStainLeavesItsFoamAndIsCountedASecondLater) {
    ReachStep(ToolType::CleaningLiquid);
    GameObject* liquid = Obj("Tools/CleaningLiquid");
    const Vec3 start = liquid->position();
    level->Press(S(kTool));
    level->MoveTo(S({-300, -300}));
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"spraying"}));
    EXPECT_EQ(level->TakeTriggers("Tools/CleaningLiquid"), (std::vector<std::string>{"spray"}));
    EXPECT_TRUE(Obj("Removable/Foam1")->activeSelf()) << "the foam with the stain's number shows at once";
    EXPECT_FALSE(Obj("Removable/Foam2")->activeSelf());
    EXPECT_TRUE(Obj("Removable/Stain1")->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(Obj("Removable/Stain1")), 1.0f) << "stains do not fade";
    // The foam and the spray come at once, but the count waits out the second, so the step cannot
    // change while the stain is still being cleaned.
    EXPECT_EQ(Counts().numberOfStains, 2);

    const Vec3 held = liquid->position();
    // Moves the finger far off while the tool is locked over the stain. Without the lock the tool
    // would follow to this point.
    level->MoveTo(S({200, 300}));
    EXPECT_NEAR(liquid->position().x, held.x, kNear) << "held still while the stain is cleaned";
    EXPECT_NEAR(liquid->position().y, held.y, kNear);

    level->game().Seconds(1);
    EXPECT_FALSE(Obj("Removable/Stain1")->activeSelf());
    EXPECT_EQ(Counts().numberOfStains, 1);
    // When the second is over the tool goes back to its resting place, even though the finger is
    // still down at (200, 300). It joins the finger again on the next move.
    EXPECT_NEAR(liquid->position().x, start.x, kNear);
    EXPECT_NEAR(liquid->position().y, start.y, kNear);

    level->MoveTo(S({0, 400}));
    EXPECT_NEAR(liquid->position().y, (400 - 2 * kH) / kUnit, kNear) << "the finger still holds it";
    level->Release();
    EXPECT_FALSE(ToolDrag::dragging);
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(*liquid));
}

TEST_F(ToolCleaning, AToolReleasedWhileHeldStillIsUsableAgain) {
    ReachStep(ToolType::CleaningLiquid);
    GameObject* liquid = Obj("Tools/CleaningLiquid");
    const Vec3 start = liquid->position();
    level->Press(S(kTool));
    level->MoveTo(S({-300, -300}));
    EXPECT_TRUE(Obj("Removable/Stain2HighLight")->activeSelf());
    level->Release();  // its drag end cannot reach the switched-off tool
    // The drag still counts as running after the release, because the tool takes no drag events
    // until the stain is done. The end of the wait has to clear this state.
    EXPECT_TRUE(ToolDrag::dragging);

    level->game().Seconds(1);
    EXPECT_EQ(Counts().numberOfStains, 1);
    EXPECT_FALSE(ToolDrag::dragging);
    EXPECT_FALSE(ToolDrag::toolBeingDragged);
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(*liquid));
    EXPECT_FALSE(Obj("Removable/Stain2HighLight")->activeSelf());
    EXPECT_TRUE(Obj("HintCloud")->activeSelf());
    EXPECT_NEAR(liquid->position().x, start.x, kNear);
    EXPECT_NEAR(liquid->position().y, start.y, kNear);

    level->Forget();
    // Uses the second stain, since the first is already gone. Being able to pick the tool up and
    // spray again shows that the recovery was complete.
    level->DragAlong({S(kTool), S({-100, -300}), S(kEmpty)});
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"spraying"})) << "picked up again, it sprays";
    level->game().Seconds(1);
    EXPECT_EQ(Counts().numberOfStains, 0);
    EXPECT_TRUE(Obj("Tools/Sponge")->activeSelf());
}

TEST_F(ToolCleaning, AToolReleasedAndPressedElsewhereWhileHeldStillRecoversOnTheRelease) {
    ReachStep(ToolType::CleaningLiquid);
    GameObject* liquid = Obj("Tools/CleaningLiquid");
    level->Press(S(kTool));
    level->MoveTo(S({-300, -300}));
    level->Release();
    // This new press starts before the second is over, so when the wait ends a finger is down
    // although it does not hold the tool.
    level->Press(S(kEmpty));
    level->MoveTo(S({0, 300}));
    level->game().Seconds(1);
    EXPECT_EQ(Counts().numberOfStains, 1);
    level->Release();
    // Gives the tool one frame to notice the release and finish its interrupted drag.
    level->game().Step();
    EXPECT_FALSE(ToolDrag::dragging);
    EXPECT_TRUE(CanvasGroup::GroupBlocksRaycasts(*liquid));
    level->Forget();
    level->DragAlong({S(kTool), S({-100, -300}), S(kEmpty)});
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"spraying"}));
}

TEST_F(ToolCleaning, AStainEnteredAgainWhileItIsCleanedCountsOnce) {
    ReachStep(ToolType::CleaningLiquid);
    Obj("Removable/Foam1")->GetComponent<Image>()->raycastTarget = false;  // the finger reaches the stain again
    level->Press(S(kTool));
    level->MoveTo(S({-300, -300}));
    // Leaves the stain and enters it again inside the one-second wait. The stain is marked as
    // being cleaned, so the second entry gives no spray sound and no second count.
    level->MoveTo(S({-300, -150}), 2);
    level->MoveTo(S({-300, -300}), 2);
    EXPECT_TRUE(Obj("Removable/Stain1")->GetComponent<TrashCleaning>()->beingCleaned());
    level->game().Seconds(1.2);
    level->Release();
    EXPECT_EQ(Counts().numberOfStains, 1);
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"spraying"}));
}

TEST_F(ToolCleaning, TwoStainsSprayedInOneSweepEachCountOnce) {
    ReachStep(ToolType::CleaningLiquid);
    level->Press(S(kTool));
    level->MoveTo(S({-300, -300}));
    // The tool is locked over the first stain, but the finger moves on and it is the finger that
    // enters the second one. Both waits then overlap, and 1.1 s covers them together.
    level->MoveTo(S({-100, -300}), 2);
    level->game().Seconds(1.1);
    level->Release();
    EXPECT_EQ(Counts().numberOfStains, 0);
    // The single particle sound follows the second count, which brings the stains from 2 to 0 and
    // ends the step.
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"spraying", "spraying", "particle"}));
    EXPECT_TRUE(Obj("Tools/Sponge")->activeSelf());
    EXPECT_FALSE(Obj("Tools/CleaningLiquid")->activeSelf());
    EXPECT_FALSE(ToolDrag::dragging);
    // The spraying wait switches this component off. It must be on again even though the tool is
    // now hidden, or the tool would not answer when shown later.
    EXPECT_TRUE(Obj("Tools/CleaningLiquid")->GetComponent<ToolDrag>()->enabled());
}

TEST_F(ToolCleaning, TheSpongeWipesTheFoamAway) {
    ReachStep(ToolType::Sponge);
    // Foams are normally shown by spraying their stains. ReachStep only reports the actions, so
    // they have to be switched on here.
    for (const char* f : {"Removable/Foam1", "Removable/Foam2"}) Obj(f)->SetActive(true);
    level->Press(S(kTool));
    for (int pass = 0; pass < 3; ++pass) {
        level->MoveTo(S({-300, -300}), 2);
        // Moves up and between the two foams, which ends the pass on Foam1 without entering Foam2.
        level->MoveTo(S({-200, -150}), 2);
    }
    level->Release();
    EXPECT_FALSE(Obj("Removable/Foam1")->activeSelf());
    EXPECT_EQ(Counts().numberOfFoams, 1);
    EXPECT_EQ(level->TakeTriggers("Tools/Sponge"), (std::vector<std::string>{"wipe", "wipe", "wipe"}));
    // No particle sound here: one foam is left, so the sponge step is still open.
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"wiping", "wiping", "wiping"}));
}

// ---------------------------------------------------------------- branches

TEST_F(ToolCleaning, OneSweepClipsOneBranchThenHalfASecondPasses) {
    ReachStep(ToolType::Clippers);
    GameObject* clippers = Obj("Tools/Clippers");
    auto* drag = clippers->GetComponent<ToolDrag>();
    level->Press(S(kTool));
    level->MoveTo(S({100, 0}));
    EXPECT_EQ(level->TakeTriggers("Removable/Branch1"), (std::vector<std::string>{"clipped1"}));
    EXPECT_EQ(level->TakeTriggers("Tools/Clippers"), (std::vector<std::string>{"clip"}));
    EXPECT_EQ(level->game().TakeSounds(), (std::vector<std::string>{"clipping"}));
    EXPECT_EQ(Counts().numberOfBranches, 2) << "every accepted pass counts one clipper action";
    EXPECT_FALSE(Obj("Removable/Branch1HighLight")->activeSelf());
    EXPECT_NEAR(Alpha(Obj("Removable/Branch1")), 0.65f, kNear);
    // During the pause the clippers carry the type Seeds, which matches no branch. That is what
    // keeps one sweep from clipping several branches.
    EXPECT_EQ(drag->toolType, ToolType::Seeds);

    level->MoveTo(S({300, 0}), 2);
    EXPECT_EQ(Counts().numberOfBranches, 2) << "a second branch within half a second is not clipped";
    EXPECT_TRUE(level->game().TakeSounds().empty());
    EXPECT_TRUE(level->TakeTriggers("Removable/Branch2").empty());

    // Leaves Branch2 first, because waiting on top of it would give no new entry and so no clip
    // once the pause is over.
    level->MoveTo(S({300, 150}), 2);
    level->game().Seconds(0.5);
    EXPECT_EQ(drag->toolType, ToolType::Clippers);
    level->MoveTo(S({300, 0}), 2);
    EXPECT_EQ(Counts().numberOfBranches, 1);
    EXPECT_EQ(level->TakeTriggers("Removable/Branch2"), (std::vector<std::string>{"clipped1"}));
    level->Release();
}

TEST_F(ToolCleaning, AClippedBranchIsNoLongerOutlined) {
    ReachStep(ToolType::Clippers);
    level->Press(S(kTool));
    level->MoveTo(S(kEmpty));
    EXPECT_TRUE(Obj("Removable/Branch1HighLight")->activeSelf());
    EXPECT_TRUE(Obj("Removable/Branch2HighLight")->activeSelf());
    level->MoveTo(S({100, 0}));
    level->MoveTo(S(kEmpty));
    level->Release();
    // Outlasts the half-second pause, so the tool has its own type again. Otherwise the missing
    // outline could be put down to the Seeds type instead of the earlier clip.
    level->game().Seconds(0.6);
    // Confirms that the clip has moved the branch's animator out of its starting state, which the
    // outline check below takes for granted.
    ASSERT_FALSE(Obj("Removable/Branch1")->GetComponent<Animator>()->IsInState("New State"));
    level->Press(S(kTool));
    level->MoveTo(S(kEmpty));
    EXPECT_FALSE(Obj("Removable/Branch1HighLight")->activeSelf());
    EXPECT_TRUE(Obj("Removable/Branch2HighLight")->activeSelf());
    level->Release();
}

TEST_F(ToolCleaning, TheClipThatFadesABranchOutCountsOneClipperActionAndNothingElse) {
    ReachStep(ToolType::Clippers);
    GameObject* branch = Obj("Removable/Branch1");
    // One pass takes off 0.35, so from 0.3 a single clip makes the branch disappear.
    branch->GetComponent<Image>()->color.a = 0.3f;
    auto* drag = Obj("Tools/Clippers")->GetComponent<ToolDrag>();
    level->Press(S(kTool));
    level->MoveTo(S({100, 0}));
    EXPECT_FALSE(branch->activeSelf());
    EXPECT_FALSE(Obj("Removable/Branch1HighLight")->activeSelf());
    EXPECT_EQ(Counts().numberOfBranches, 2);
    // ReachStep left the trash at zero, so a stray trash action would show here as -1.
    EXPECT_EQ(Counts().numberOfTrash, 0);
    EXPECT_EQ(level->manager().instructionIndex(), 3);
    EXPECT_EQ(drag->toolType, ToolType::Seeds);
    // The pause runs on the tool: the hidden branch cannot keep the clippers as seeds.
    level->game().Seconds(0.5);
    EXPECT_EQ(drag->toolType, ToolType::Clippers);
    // The branch that started the pause is hidden by now, and a clip on the other one shows that
    // the clippers really work again.
    level->MoveTo(S({300, 0}));
    EXPECT_EQ(Counts().numberOfBranches, 1);
    level->Release();
}

TEST_F(ToolCleaning, TheLastClipPutsTheHiddenClippersBackToClippers) {
    CleaningRecord r;
    // A single clip finishes the step, so the clippers are hidden at the very moment their pause
    // would begin.
    r.branches = 1;
    ReachStep(ToolType::Clippers, r);
    auto* drag = Obj("Tools/Clippers")->GetComponent<ToolDrag>();
    level->Press(S(kTool));
    level->MoveTo(S({100, 0}));
    EXPECT_EQ(Counts().numberOfBranches, 0);
    EXPECT_FALSE(Obj("Tools/Clippers")->activeSelf());
    EXPECT_TRUE(Obj("Tools/CleaningLiquid")->activeSelf());
    // The type is restored at once instead of after half a second, since a hidden tool cannot be
    // left waiting as Seeds.
    EXPECT_EQ(drag->toolType, ToolType::Clippers);
    EXPECT_FALSE(drag->clippingPaused());
    EXPECT_FALSE(ToolDrag::toolBeingDragged);
    // The finger is still down and crosses Branch2. If the hidden clippers still worked, the count
    // would drop to -1.
    level->MoveTo(S({300, 0}));
    level->Release();
    EXPECT_EQ(Counts().numberOfBranches, 0) << "a hidden tool cleans nothing more";
}

TEST_F(ToolCleaning, BranchesAnswerTheTriggerOfTheirLevel) {
    // Level 2 expects "clipped2" where level 1 gives "clipped1", so the trigger's number follows
    // the level and not the branch: this is still Branch1.
    levelNumber = 2;
    ReachStep(ToolType::Clippers);
    level->DragAlong({S(kTool), S({100, 0}), S(kEmpty)});
    EXPECT_EQ(level->TakeTriggers("Removable/Branch1"), (std::vector<std::string>{"clipped2"}));
}

}  // namespace
}  // namespace garden::testing
