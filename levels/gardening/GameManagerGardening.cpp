// The Gardening Flowers rules of the game manager: the level record and its
// working copy, the request board, counting each reaped plant, the switch from
// flowers to vegetables, the end of the level and putting the lots back.
#include <algorithm>
#include <string>

#include "levels/gardening/ChangeLotImage.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "core/SceneQueries.h"
#include "levels/shared/TutorialScript.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden {

namespace {

constexpr const char* kLots = "GardeningFlowers/AnimationHolder/Body/Lots";
constexpr const char* kTutorial = "GardeningFlowers/AnimationHolder/Body/Tutorial";
constexpr const char* kCustomer = "GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder";
// The countdown of a level whose time is missing from the data.
constexpr int kFallbackSeconds = 180;

// The request list of one phase: the pictures asked for and, parallel to
// them, how many of each must still be delivered.
struct Requests {
    std::vector<const Sprite*>& pictures;
    std::vector<int>& counts;
};

Requests RequestsOf(GardeningFlowersLevel& level, TypeOfPlants phase) {
    if (phase == TypeOfPlants::Flowers) return {level.flowersToGrow, level.timesToGrowFlowers};
    return {level.vegetablesToGrow, level.timesToGrowVegetables};
}

// A picture without a count has nothing left to deliver.
int CountAt(const Requests& r, size_t i) { return i < r.counts.size() ? r.counts[i] : 0; }

bool AllDelivered(const Requests& r) {
    for (size_t i = 0; i < r.pictures.size(); ++i)
        if (CountAt(r, i) > 0) return false;
    return true;
}

// The countdown of `level`, in seconds.
int LevelTime(const std::vector<int>& times, int level) {
    return level >= 1 && size_t(level - 1) < times.size() ? times[size_t(level - 1)] : kFallbackSeconds;
}

void PlayCustomer(Engine& engine, const char* state) {
    if (GameObject* customer = UnderRootCanvas(engine, kCustomer))
        if (auto* animator = customer->GetComponent<Animator>()) animator->Play(state);
}

// A customer who left when the time ran out walks back in for the new try, so
// someone asks for the flowers and takes them.
void BringCustomerBack(Engine& engine) {
    if (GameObject* customer = UnderRootCanvas(engine, kCustomer))
        if (auto* animator = customer->GetComponent<Animator>(); animator && animator->IsInState("CharacterMadDeparting"))
            animator->Play("CharacterArriving");
}

}  // namespace

void GameManager::LoadGardeningFlowersLevel(int level) {
    levelType = LevelType::GardeningFlowers;
    levelNumber = level;
    typeOfPlants = TypeOfPlants::Flowers;
    const size_t record = size_t(level - 1);
    if (level >= 1 && record < gardeningFlowersLevels.size()) {
        currentGFLevel = gardeningFlowersLevels[record].Clone();
    } else {
        // Still playable: with nothing asked for, the first plant of each phase
        // completes it.
        engine().log().Error("GameManager: no gardeningFlowersLevels record for level " + std::to_string(level) + " (" +
                             std::to_string(gardeningFlowersLevels.size()) + " records); the customer asks for nothing");
        currentGFLevel = GardeningFlowersLevel{};
    }
    for (TypeOfPlants phase : {TypeOfPlants::Flowers, TypeOfPlants::Vegetables}) {
        const Requests r = RequestsOf(currentGFLevel, phase);
        if (r.pictures.size() != r.counts.size())
            engine().log().Error("GameManager: gardening level " + std::to_string(level) + " lists " +
                                 std::to_string(r.pictures.size()) + " pictures but " + std::to_string(r.counts.size()) +
                                 " counts of " + std::string(EnumName(phase)) + "; a picture without a count is met from the start");
    }
    if (level < 1 || record >= gardeningFlowersTimes.size())
        engine().log().Error("GameManager: no gardeningFlowersTimes entry for level " + std::to_string(level) + "; the countdown runs " +
                             std::to_string(kFallbackSeconds) + " seconds");
    timer = LevelTime(gardeningFlowersTimes, level);
    // Through StartTimer, which stops a countdown still running from before the
    // restart: two countdowns would take two seconds off every second.
    StartTimer();
    ResetSeedPanels();
    UpdateRequests(typeOfPlants);
    if (!GlobalVariables::GFTutorialPassed)
        if (GameObject* hand = UnderRootCanvas(engine(), kTutorial))
            if (auto* tutorial = hand->GetComponent<TutorialScript>()) tutorial->PlayAnimation(levelType);
    ResetGardeningFlowersLevel();
    BringCustomerBack(engine());
    // Level n works n + 1 lots; lots further on keep the visibility the scene gave them.
    if (GameObject* lots = UnderRootCanvas(engine(), kLots))
        for (size_t i = 0; i <= record + 1 && i < lots->childCount(); ++i) lots->child(i)->SetActive(true);
}

void GameManager::UpdateRequests(TypeOfPlants phase) {
    GameObject* board = engine().scenes().FindWithTag("GardeningGoal");
    if (!board) return;
    for (size_t i = 0; i < board->childCount(); ++i) board->child(i)->SetActive(false);
    const Requests r = RequestsOf(currentGFLevel, phase);
    if (r.pictures.size() > board->childCount())
        engine().log().Error("GameManager: the request board \"" + board->Path() + "\" has " +
                             std::to_string(board->childCount()) + " slots for " + std::to_string(r.pictures.size()) +
                             " requests of gardening level " + std::to_string(levelNumber) + "; the rest are not shown");
    for (size_t i = 0; i < r.pictures.size() && i < board->childCount(); ++i) {
        GameObject* slot = board->child(i);
        slot->SetActive(true);
        if (GameObject* picture = slot->child(0))
            if (auto* image = picture->GetComponent<Image>()) image->SetSprite(r.pictures[i]);
        if (GameObject* count = slot->child(1))
            if (auto* label = count->GetComponent<Text>()) label->SetText("x" + std::to_string(CountAt(r, i)));
    }
}

void GameManager::RegisterFullGrowth(const Sprite* s) {
    const Requests r = RequestsOf(currentGFLevel, typeOfPlants);
    // Only the first entry of a picture listed twice is counted down.
    const auto found = std::find(r.pictures.begin(), r.pictures.end(), s);
    if (s && found != r.pictures.end()) {
        const size_t k = size_t(found - r.pictures.begin());
        if (k < r.counts.size() && r.counts[k] != 0) --r.counts[k];
    }
    UpdateRequests(typeOfPlants);
    CheckProgressGF();
}

void GameManager::CheckProgressGF() {
    if (!AllDelivered(RequestsOf(currentGFLevel, typeOfPlants))) return;
    if (typeOfPlants == TypeOfPlants::Vegetables) {
        PlayCustomer(engine(), "CharacterHappyDeparting");
        FinishLevel(true);
        return;
    }
    if (MenuManager* menus = MenuManager::OfRootCanvas(engine()))
        menus->ShowPopUpMessage("GOOD JOB!", "NOW LETS GROW SOME FRUITS/VEGETABLES");
    ChangePlantType(TypeOfPlants::Vegetables);
    // The vegetable phase has its full time again; it runs from when the
    // scene's controls continue the countdown.
    if (timerCoroutine) StopRoutine(timerCoroutine);
    PlayCustomer(engine(), "CharacterHappyDeparting");
}

void GameManager::ChangePlantType(TypeOfPlants type) {
    typeOfPlants = type;
    UpdateRequests(type);
    ResetSeedPanels();
    ResetGardeningFlowersLevel();
}

void GameManager::ResetSeedPanels() {
    GameObject* tools = engine().scenes().FindWithTag("Tools");
    if (!tools) return;
    for (const char* panel : {"SeedsFlowers", "SeedsVegetables"})
        if (GameObject* p = tools->FindChild(panel)) p->SetActive(false);
}

void GameManager::ResetGardeningFlowersLevel() {
    if (GameObject* lots = UnderRootCanvas(engine(), kLots))
        for (size_t i = 0; i < lots->childCount(); ++i)
            if (auto* lot = lots->child(i)->GetComponent<ChangeLotImage>()) lot->ResetLot();
    timer = LevelTime(gardeningFlowersTimes, levelNumber);
}

}  // namespace garden
