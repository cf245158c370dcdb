// The Cleaning Garden rules of the game manager: the level record and its
// working copy, counting each completed action down, the walk to the next tool
// with work left, the instruction in the hint cloud, the end of the level and
// the restart.
#include <string>

#include "levels/shared/TutorialScript.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/HintReminder.h"
#include "core/SceneQueries.h"
#include "core/SoundManager.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden {

namespace {

// The counter of `currentCGLevel` a tool type works down; every type that is
// not a cleaning tool (in a cleaning level only the Hand carrying trash)
// counts trash.
int& CountOf(CleaningGardenLevel& level, ToolType type) {
    switch (type) {
        case ToolType::Broom: return level.numberOfBroomable;
        case ToolType::Rake: return level.numberOfLeaves;
        case ToolType::CleaningLiquid: return level.numberOfStains;
        case ToolType::Sponge: return level.numberOfFoams;
        case ToolType::Clippers: return level.numberOfBranches;
        case ToolType::Duster: return level.numberOfWebs;
        default: return level.numberOfTrash;
    }
}

void FireSparkles(Engine& engine, const std::string& trigger) {
    if (GameObject* sparkles = UnderRootCanvas(engine, "CleaningGardenView/AnimationHolder/Body/Sparkles"))
        if (auto* anim = sparkles->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

void PlayParticle() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->particle);
}

void AdvanceTutorial(Engine& engine, LevelType levelType) {
    if (GlobalVariables::CGTutorialPassed) return;
    if (GameObject* hand = UnderRootCanvas(engine, "CleaningGardenView/AnimationHolder/Body/Tutorial"))
        if (auto* tutorial = hand->GetComponent<TutorialScript>()) tutorial->PlayAnimation(levelType);
}

}  // namespace

void GameManager::LoadCleaningGardenLevel(int level) {
    const size_t index = size_t(level - 1);
    if (level >= 1 && index < cleaningGardenLevels.size()) {
        currentCGLevel = cleaningGardenLevels[index];
    } else {
        engine().log().Error("GameManager: no cleaningGardenLevels record for level " + std::to_string(level) +
                             " (" + std::to_string(cleaningGardenLevels.size()) + " records); the level has no work");
        currentCGLevel = CleaningGardenLevel{};
    }
    levelType = LevelType::CleaningGarden;
    levelNumber = level;
    currentInstructionIndex = 0;
    UpdateInstructionText();
    AdvanceTutorial(engine(), levelType);
}

void GameManager::RegisterAction(ToolType type) {
    GameObject* tools = engine().scenes().FindWithTag("Tools");
    int p = -1;
    for (size_t i = 0; i < ToolsOrder.size(); ++i)
        if (ToolsOrder[i] == type) p = int(i);
    // A step finishes only while it is the one on screen: actions that arrive
    // for a step already finished lower its count below zero and nothing more.
    const bool stepOnScreen = currentInstructionIndex == p + 1;
    HintReminder::NoteProgress();

    DecreaseLeftNumberOfTrashType(type);
    if (CountOf(currentCGLevel, type) > 0 || !stepOnScreen) return;

    if (type != ToolType::Hand && tools)
        if (GameObject* tool = tools->FindChild(EnumName(type))) tool->SetActive(false);
    // Walk on to the next tool with work left; every skipped step still moves the instruction on.
    for (int i = p + 1;; ++i) {
        ++currentInstructionIndex;
        if (i >= int(ToolsOrder.size())) break;
        const ToolType next = ToolsOrder[size_t(i)];
        if (CountOf(currentCGLevel, next) >= 1) {
            if (tools)
                if (GameObject* tool = tools->FindChild(EnumName(next))) tool->SetActive(true);
            break;
        }
    }
    UpdateInstructionText();
    AdvanceTutorial(engine(), levelType);
    PlayParticle();
    FireSparkles(engine(), "Sparkle");
}

void GameManager::DecreaseLeftNumberOfTrashType(ToolType type) {
    int& count = CountOf(currentCGLevel, type);
    const bool hadWork = count > 0;
    --count;
    // The level is clean with its last duster action, and only once.
    if (type != ToolType::Duster || count > 0 || !hadWork) return;
    PlayParticle();
    FireSparkles(engine(), "SparkleLevelComplete");
    if (levelNumber == 1) GlobalVariables::CGTutorialPass(engine().store());
    FinishLevel(true);
}

void GameManager::UpdateInstructionText() {
    GameObject* tools = engine().scenes().FindWithTag("Tools");
    GameObject* holder = tools ? tools->parent() : nullptr;
    GameObject* hint = holder ? holder->FindChild("HintCloud") : nullptr;
    if (!hint) return;
    const auto* instructions = currentCGLevel.instructions.get();
    if (instructions && currentInstructionIndex >= 0 && size_t(currentInstructionIndex) < instructions->size())
        if (GameObject* label = hint->child(0))
            if (auto* text = label->GetComponent<Text>()) text->SetText((*instructions)[size_t(currentInstructionIndex)]);
    hint->SetActive(true);
    // Steps with no work are jumped over, so the reminder takes the step from here.
    if (HintReminder* reminder = HintReminder::InScene()) reminder->SetStep(currentInstructionIndex);
}

bool GameManager::HasNotCleanedObjects(ToolType type) { return CountOf(currentCGLevel, type) > 0; }

void GameManager::RestartCleaningGardenLevel() {
    currentInstructionIndex = 0;
    engine().scenes().LoadScene(LevelChoice{LevelType::CleaningGarden, levelNumber, mapLevelNumber}.SceneName());
}

}  // namespace garden
