// The cleaning rules on the game manager: counting actions down, the walk to
// the next tool with work (skipped steps still move the instruction on), the
// end of the level through the duster only, the tutorial, and the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "CleaningFixture.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "levels/shared/TutorialScript.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden::testing {
namespace {

// Drives the cleaning rules mostly by reporting actions straight to the GameManager, so counts and
// steps can be checked without moving a tool. Each test builds its own CleaningGame from one or
// more records, starts a level with PlayLevel, reports actions through Act and then reads the
// counts, the instruction index, the shown tools and the hint. Sounds, log lines and animator
// triggers are drained by the Take calls and by Forget, so where a test places those calls decides
// which events a later check can see.
const char* kTools[] = {"Rake", "Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"};

// The tools shown under "Tools", in order.
std::vector<std::string> ShownTools(CleaningGame& level) {
    std::vector<std::string> shown;
    for (const char* t : kTools)
        if (GameObject* o = level.Body(std::string("Tools/") + t); o && o->activeSelf()) shown.push_back(t);
    return shown;
}

std::string HintText(CleaningGame& level) { return level.Body("HintCloud/Text")->GetComponent<Text>()->text; }

// Reports the action without touching any scene object: trash and dirt stay visible, and only the
// manager's count and whatever follows from it change.
void Act(GameManager& gm, ToolType type, int times = 1) {
    for (int i = 0; i < times; ++i) gm.RegisterAction(type);
}

TEST(CleaningRules, LoadingTakesTheRecordShowsTheFirstInstructionAndStartsTheTutorial) {
    CleaningGame level;
    level.PlayLevel(1);
    // Taking the log empties it, so one copy is kept for both checks below.
    const auto log = level.game().TakeLog();
    EXPECT_TRUE(Contains(log, "Handler OnSceneLoaded (ucitava nivo)"));
    EXPECT_EQ(Count(log, "PLAY TUT ANIMATION"), 1);

    GameManager& gm = level.manager();
    const CleaningGardenLevel& cg = gm.currentCleaningLevel();
    EXPECT_EQ(cg.numberOfTrash, 2);
    EXPECT_EQ(cg.numberOfLeaves, 1);
    EXPECT_EQ(cg.numberOfBranches, 3);
    EXPECT_EQ(cg.numberOfWebs, 1);
    EXPECT_EQ(gm.instructionIndex(), 0);
    EXPECT_EQ(gm.levelType, LevelType::CleaningGarden);
    EXPECT_EQ(HintText(level), "trash");
    EXPECT_TRUE(level.Body("HintCloud")->activeSelf());
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"t0"}));
    EXPECT_TRUE(ShownTools(level).empty());
}

// Playing a level must not use up its record, or a later load of the same level would start with
// less work. One trash action takes the working count from 2 to 1 while the record still says 2.
TEST(CleaningRules, TheWorkingCopyLeavesTheRecordArrayUntouched) {
    CleaningGame level;
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfTrash, 1);
    EXPECT_EQ(gm.cleaningGardenLevels[0].numberOfTrash, 2);
    EXPECT_EQ(gm.currentCleaningLevel().instructions, gm.cleaningGardenLevels[0].instructions)
        << "the instruction list is shared, not copied";
}

// With 2 pieces of trash, one action leaves 1, so the step is not over and no sound, sparkle,
// tutorial step or tool may appear.
TEST(CleaningRules, AnActionThatDoesNotFinishItsStepChangesOnlyItsCount) {
    CleaningGame level;
    level.PlayLevel(1);
    level.Forget();
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfTrash, 1);
    EXPECT_EQ(gm.instructionIndex(), 0);
    EXPECT_TRUE(level.game().TakeSounds().empty());
    EXPECT_TRUE(level.TakeTriggers("Sparkles").empty());
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty());
    EXPECT_TRUE(ShownTools(level).empty());
    EXPECT_EQ(HintText(level), "trash");
}

// Zero counts are skipped in one walk; the index moves once per step passed.
struct WalkCase {
    const char* name;
    CleaningRecord record;
    const char* shownTool;
    // Expected instruction index after the walk: 1 for leaving the trash step, plus 1 for each
    // empty step passed over.
    int index;
    const char* text;
};

// Starts from the default record and overwrites only the listed counts through pointers to
// members, so a count that is not named keeps its default, such as 3 branches.
CleaningRecord With(std::initializer_list<std::pair<int CleaningRecord::*, int>> changes) {
    CleaningRecord r;
    for (auto [member, value] : changes) r.*member = value;
    return r;
}

class CleaningWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CleaningWalk, TheLastTrashShowsTheFirstToolWithWork) {
    const WalkCase& c = GetParam();
    CleaningGame level({c.record});
    level.PlayLevel(1);
    level.Forget();
    GameManager& gm = level.manager();
    // Reports exactly as many trash actions as the record holds, so the last one brings the count
    // to zero and starts the walk.
    Act(gm, ToolType::Hand, c.record.trash);
    EXPECT_EQ(ShownTools(level), (std::vector<std::string>{c.shownTool}));
    EXPECT_EQ(gm.instructionIndex(), c.index);
    EXPECT_EQ(HintText(level), c.text);
    // However many steps the walk passes over, it gives one sound, one sparkle and one tutorial
    // step. In the OnlyWebs case the index jumps from 0 to 6 and the hand still moves only from t0
    // to t1.
    EXPECT_EQ(level.game().TakeSounds(), (std::vector<std::string>{"particle"}));
    EXPECT_EQ(level.TakeTriggers("Sparkles"), (std::vector<std::string>{"Sparkle"}));
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"t1"}));
}

// The expected index follows from the zeroed counts: with no leaves the walk goes 0, 1, 2 and
// stops at the broom. With five steps empty it goes on to 6, the duster. OneTrashPiece checks that
// the number of actions needed comes from the record and is not fixed at two.
INSTANTIATE_TEST_SUITE_P(
    CleaningSteps, CleaningWalk,
    ::testing::Values(
        WalkCase{"Rake", CleaningRecord{}, "Rake", 1, "rake"},
        WalkCase{"NoLeaves", With({{&CleaningRecord::leaves, 0}}), "Broom", 2, "broom"},
        WalkCase{"NoLeavesNoBroomable", With({{&CleaningRecord::leaves, 0}, {&CleaningRecord::broomable, 0}}), "Clippers", 3,
                 "clippers"},
        WalkCase{"OnlyWebs",
                 With({{&CleaningRecord::leaves, 0}, {&CleaningRecord::broomable, 0}, {&CleaningRecord::branches, 0},
                       {&CleaningRecord::stains, 0}, {&CleaningRecord::foams, 0}}),
                 "Duster", 6, "duster"},
        WalkCase{"OneTrashPiece", With({{&CleaningRecord::trash, 1}}), "Rake", 1, "rake"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CleaningRules, EveryStepInTurnThenTheDusterFinishesLevelOne) {
    CleaningGame level;
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand, 2);
    // Each entry pairs a tool with the number of actions its default count needs, and next[i] is
    // the tool that has to appear once steps[i] is done. The two arrays must stay in the same
    // order.
    const std::pair<ToolType, int> steps[] = {{ToolType::Rake, 1},          {ToolType::Broom, 1}, {ToolType::Clippers, 3},
                                              {ToolType::CleaningLiquid, 2}, {ToolType::Sponge, 2}};
    const char* next[] = {"Broom", "Clippers", "CleaningLiquid", "Sponge", "Duster"};
    for (size_t i = 0; i < std::size(steps); ++i) {
        Act(gm, steps[i].first, steps[i].second);
        EXPECT_EQ(ShownTools(level), (std::vector<std::string>{next[i]})) << "after " << EnumName(steps[i].first);
        // The trash already moved the index to 1, so finishing steps[0], the rake, gives 2 and
        // finishing steps[4], the sponge, gives 6.
        EXPECT_EQ(gm.instructionIndex(), int(i) + 2);
    }
    EXPECT_TRUE(GlobalVariables::finishedLevels.empty());
    // Clears the five earlier step changes, so the sparkles and sounds checked below belong to the
    // duster action alone.
    level.Forget();

    Act(gm, ToolType::Duster);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfWebs, 0);
    EXPECT_TRUE(ShownTools(level).empty());
    EXPECT_EQ(gm.instructionIndex(), 7);
    EXPECT_EQ(HintText(level), "done") << "the eighth entry is shown at index 7";
    EXPECT_EQ(level.TakeTriggers("Sparkles"), (std::vector<std::string>{"SparkleLevelComplete", "Sparkle"}));
    EXPECT_EQ(level.game().TakeSounds(), (std::vector<std::string>{"particle", "particle"}));
    EXPECT_TRUE(GlobalVariables::CGTutorialPassed);
    EXPECT_EQ(level.game().store().GetString("CGTut"), "true");
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty()) << "the tutorial was passed before the hand's next step";
    EXPECT_EQ(GlobalVariables::finishedLevels, (std::vector<int>{1}));
    // Finishing the level also takes the manager's scene-load handler off. A level that has not
    // ended keeps it, as the test without webs shows.
    EXPECT_FALSE(gm.onSceneLoadedRegistered());
}

TEST(CleaningRules, FinishingAnotherLevelLeavesTheTutorialFlagAlone) {
    CleaningRecord onlyWebs = With({{&CleaningRecord::leaves, 0}, {&CleaningRecord::broomable, 0},
                                    {&CleaningRecord::branches, 0}, {&CleaningRecord::stains, 0},
                                    {&CleaningRecord::foams, 0}});
    // Seven entries end at index 6. The finished duster step still moves the index to 7, which has
    // no entry here, so the hint keeps its last text instead of reading past the list.
    onlyWebs.instructions = {"trash", "rake", "broom", "clippers", "liquid", "sponge", "duster"};
    CleaningGame level({onlyWebs, onlyWebs});
    level.PlayLevel(2);
    GameManager& gm = level.manager();
    // Only webs are left after the trash, so these two actions lead straight to the duster.
    Act(gm, ToolType::Hand, 2);
    level.Forget();
    Act(gm, ToolType::Duster);
    EXPECT_FALSE(GlobalVariables::CGTutorialPassed);
    EXPECT_FALSE(level.game().store().HasKey("CGTut"));
    EXPECT_EQ(GlobalVariables::finishedLevels, (std::vector<int>{5})) << "level 2 stands at map stop 5";
    EXPECT_EQ(gm.instructionIndex(), 7);
    EXPECT_EQ(HintText(level), "duster") << "with seven entries index 7 shows nothing new";
    // The load played t0 and the last trash t1, so the duster's step gives t2. On level 1 this
    // trigger is missing because the tutorial is marked as passed first.
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"t2"}))
        << "the tutorial is still pending on level 2";
}

// Only a duster action can end a level. With no webs, the last sponge action walks past the duster
// to index 7 and hides the tools, yet records no finished level and no SparkleLevelComplete.
TEST(CleaningRules, WithoutWebsTheLevelNeverEnds) {
    CleaningGame level({With({{&CleaningRecord::webs, 0}})});
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand, 2);
    Act(gm, ToolType::Rake);
    Act(gm, ToolType::Broom);
    Act(gm, ToolType::Clippers, 3);
    Act(gm, ToolType::CleaningLiquid, 2);
    level.Forget();
    Act(gm, ToolType::Sponge, 2);
    EXPECT_EQ(gm.instructionIndex(), 7) << "the duster step is skipped";
    EXPECT_TRUE(ShownTools(level).empty());
    EXPECT_EQ(level.TakeTriggers("Sparkles"), (std::vector<std::string>{"Sparkle"}));
    EXPECT_TRUE(GlobalVariables::finishedLevels.empty());
    EXPECT_TRUE(gm.onSceneLoadedRegistered());
}

TEST(CleaningRules, LateActionsForAFinishedStepGoBelowZeroAndChangeNothingElse) {
    CleaningGame level;
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand, 2);
    level.Forget();
    // The two pieces were already counted, so these late actions take the count from 0 to -2. A
    // step finishes when its count arrives at zero, not whenever it is zero or less, so the rake
    // stays on screen.
    Act(gm, ToolType::Hand, 2);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfTrash, -2);
    EXPECT_EQ(gm.instructionIndex(), 1);
    EXPECT_EQ(ShownTools(level), (std::vector<std::string>{"Rake"}));
    EXPECT_EQ(HintText(level), "rake");
    EXPECT_TRUE(level.game().TakeSounds().empty());
    EXPECT_TRUE(level.TakeTriggers("Sparkles").empty());

    // The step on screen still finishes normally.
    Act(gm, ToolType::Rake);
    EXPECT_EQ(ShownTools(level), (std::vector<std::string>{"Broom"}));
    EXPECT_EQ(gm.instructionIndex(), 2);
}

TEST(CleaningRules, ExtraDusterActionsFinishTheLevelOnlyOnce) {
    CleaningRecord r = With({{&CleaningRecord::leaves, 0}, {&CleaningRecord::broomable, 0}, {&CleaningRecord::branches, 0},
                             {&CleaningRecord::stains, 0}, {&CleaningRecord::foams, 0}});
    CleaningGame level({r});
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand, 2);
    Act(gm, ToolType::Duster);
    level.Forget();
    // The single web is already at 0, so this action gives -1. Repeating the ending here would
    // show up as a second sparkle and sound.
    Act(gm, ToolType::Duster);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfWebs, -1);
    EXPECT_EQ(gm.instructionIndex(), 7);
    EXPECT_TRUE(level.game().TakeSounds().empty());
    EXPECT_TRUE(level.TakeTriggers("Sparkles").empty());
}

TEST(CleaningRules, HasNotCleanedObjectsAsksTheCountOfTheTool) {
    CleaningGame level;
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    EXPECT_TRUE(gm.HasNotCleanedObjects(ToolType::Rake));
    EXPECT_TRUE(gm.HasNotCleanedObjects(ToolType::Hand));
    Act(gm, ToolType::Hand, 2);
    EXPECT_FALSE(gm.HasNotCleanedObjects(ToolType::Hand));
    // Seeds has no count of its own, and the answer is false only because the trash was brought to
    // zero just before. Asked at the start of the level, it would be true.
    EXPECT_FALSE(gm.HasNotCleanedObjects(ToolType::Seeds)) << "any other type asks the trash count";
    Act(gm, ToolType::Rake);
    EXPECT_FALSE(gm.HasNotCleanedObjects(ToolType::Rake));
}

TEST(CleaningRules, RestartReloadsTheSceneAndStartsOver) {
    CleaningGame level;
    level.PlayLevel(1);
    GameManager& gm = level.manager();
    Act(gm, ToolType::Hand, 2);
    Act(gm, ToolType::Rake);
    // Hides an object that only a real scene reload brings back. Resetting the manager's counts
    // alone would leave it hidden and fail the check further down.
    level.Body("TrashHolder/Trash1")->SetActive(false);
    // Discards the first load's messages, so the handler line found after the restart must come
    // from the second load.
    level.game().TakeLog();

    gm.RestartLevel();
    // Lets two frames run so that the scene change and its load handler are done before the
    // checks. The gm reference stays usable because the manager persists across scenes, while
    // scene objects have to be looked up again.
    level.game().Step(2);
    EXPECT_EQ(level.game().SceneName(), "CleaningGarden1");
    EXPECT_TRUE(Contains(level.game().TakeLog(), "Handler OnSceneLoaded (ucitava nivo)"));
    EXPECT_EQ(gm.currentCleaningLevel().numberOfTrash, 2);
    EXPECT_EQ(gm.currentCleaningLevel().numberOfLeaves, 1);
    EXPECT_EQ(gm.instructionIndex(), 0);
    EXPECT_TRUE(ShownTools(level).empty());
    EXPECT_TRUE(level.Body("TrashHolder/Trash1")->activeSelf());
    EXPECT_EQ(HintText(level), "trash");
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"t0"})) << "a fresh hand starts at its first step";
}

TEST(CleaningRules, APassedTutorialIsNotPlayed) {
    CleaningGame level;
    // The value has to be in the store before PlayLevel boots the game, because the flag checked
    // below is taken from it.
    level.game().store().SetString("CGTut", "true");
    level.PlayLevel(1);
    ASSERT_TRUE(GlobalVariables::CGTutorialPassed);
    EXPECT_FALSE(Contains(level.game().TakeLog(), "PLAY TUT ANIMATION"));
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty());
    Act(level.manager(), ToolType::Hand, 2);
    EXPECT_TRUE(level.TakeTriggers("Tutorial").empty());
}

TEST(CleaningRules, AHandThatComesInLaterGoesOnFromTheStepItHasPlayed) {
    CleaningGame level({CleaningRecord{}}, /*handHidden=*/true);
    level.PlayLevel(1);
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"t0"})) << "the load drives the hidden hand";
    level.Body("Tutorial")->SetActive(true);
    // Runs a frame with the hand switched on, so that anything its scripts do on appearing has
    // happened before the trash is dragged.
    level.game().Step();

    const std::string body = CleaningGame::kBody;
    level.game().Drag(body + "TrashHolder/Trash1", body + "Bin");
    level.game().Drag(body + "TrashHolder/Trash2", body + "Bin");
    // The two trash drags add a "none" each, and the second one empties the count and moves the
    // hand on to t1. A hand that restarted on being shown would play t0 again.
    EXPECT_EQ(level.TakeTriggers("Tutorial"), (std::vector<std::string>{"none", "none", "t1"}))
        << "showing the hand must not send it back to its first step";
    // Steps 0 and 1 have been played, so the index points at t2, the next one due.
    EXPECT_EQ(level.Body("Tutorial")->GetComponent<TutorialScript>()->triggerIndex(), 2);
}

TEST(CleaningRules, AMissingRecordIsReportedAndGivesALevelWithoutWork) {
    CleaningGame level({CleaningRecord{}});
    level.PlayLevel(1);
    level.game().TakeLog();
    // The game has one record and level 3 would need a third. The load reports the gap and goes on
    // with zero counts, and levelNumber still becomes 3.
    level.manager().LoadCleaningGardenLevel(3);
    const auto log = level.game().TakeLog();
    // Matches only the prefix and the level number, so the rest of the message can be reworded
    // without breaking the test.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.starts_with("Error: ") && l.find("level 3") != std::string::npos;
    }));
    EXPECT_EQ(level.manager().currentCleaningLevel().numberOfTrash, 0);
    EXPECT_EQ(level.manager().levelNumber, 3);
}

}  // namespace
}  // namespace garden::testing
