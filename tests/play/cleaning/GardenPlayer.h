// Plays the shipped Cleaning Garden levels the way a child does, with the
// finger only: from the map stop through the transition into the level, every
// piece of trash dragged to the bin, every tool swept over its objects until
// they are clean, and back to the map from the level-complete pop-up. Along the
// way it checks that the level's record and its scene agree: each step ends
// exactly when its last object is gone, never before and never after.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/types/Enums.h"
#include "core/types/LevelRecords.h"
#include "support/Harness.h"

namespace garden {
class Animator;
}

namespace garden::testing {

inline const std::string kCleaningBody = "Canvas/CleaningGardenView/AnimationHolder/Body/";
inline const std::string kMapStops = "Canvas/MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/Levels/";
inline const std::string kLevelComplete = "Canvas/PopUps/PopUpLevelCompleteGardenDecoration";

inline std::string MapStop(int n) { return kMapStops + "Level" + std::to_string(n); }

// On the level-complete pop-up: "Next" offers stop `stop`, shows, and a tap on
// it opens `scene` as that stop's level of kind `type`.
void ExpectNextStartsStop(Harness& game, int stop, const std::string& scene, LevelType type);

// One cleaning tool step: the tool's object name, the kind it cleans, the
// sound each working pass plays ("" for none) and its place in the tool order.
struct ToolStep {
    const char* tool;
    TrashType cleans;
    const char* sound;
    int instruction;  // index into the level's instructions
};
inline const ToolStep kToolSteps[] = {
    {"Rake", TrashType::Rakeable, "raking", 1},          {"Broom", TrashType::Broomable, "brooming", 2},
    {"Clippers", TrashType::Clippable, "clipping", 3},   {"CleaningLiquid", TrashType::Dirt, "spraying", 4},
    {"Sponge", TrashType::Foam, "wiping", 5},            {"Duster", TrashType::Dustable, "", 6},
};

// What one step of play left behind, for the checks of a test.
struct StepRecord {
    std::string name;                  // "trash" or the tool's name
    std::vector<std::string> sounds;   // every sound played during the step
    std::vector<std::string> sparkles; // triggers fired on the sparkles during the step
};

class GardenPlayer {
public:
    explicit GardenPlayer(Harness& game) : game_(game) {}

    // Seeds the store (before the persistent objects exist) as a player who has
    // finished every stop before `stop` would have it, then opens the map.
    void StartOnMapAt(int stop);
    // Scrolls the map with the finger until the stop is on screen, clicks it and
    // waits out the transition. Fails the test unless `scene` is then active.
    void ChooseStop(int stop, const std::string& scene);
    // Plays the loaded level to its end; fills `steps` in order.
    void PlayLevel(int level);
    // Waits for the level-complete pop-up and leaves through its map button.
    void BackToMapFromPopUp();

    // --- what the scene shows ---
    GameObject* Body(const std::string& rest);
    std::vector<GameObject*> TrashPieces();
    // The cleanable objects of a kind in the "Removable" container, shown or hidden.
    std::vector<GameObject*> Cleanables(TrashType kind);
    // The one tool on screen, "" when none; fails the test when several are.
    std::string ToolOnScreen();
    std::string HintText();
    Animator* AnimatorAt(const std::string& bodyPath);
    // The triggers fired on the animator at `bodyPath` since the last call.
    std::vector<std::string> Triggers(const std::string& bodyPath);
    const CleaningGardenLevel& Record(int level);

    std::vector<StepRecord> steps;
    // Called as each step comes up ("trash", then each tool shown), before the
    // finger touches anything; the tutorial checks look at the hand here.
    std::function<void(const std::string& step)> onStepShown;

private:
    void DropAllTrash(int level);
    void CleanWith(const ToolStep& step, int level);
    std::string StopPath(int stop) { return MapStop(stop); }

    Harness& game_;
};

}  // namespace garden::testing
