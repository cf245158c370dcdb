// Sections: statics and the field table; creation; the level start; the
// scene-loaded dispatch; finishing and unlocking; the countdown; restart and
// map reset; the back key.
#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "core/GameAsking.h"
#include "core/GlobalVariables.h"
#include "core/MenuManager.h"
#include "core/SceneQueries.h"
#include "platform/EngineAccess.h"
#include "platform/GameValue.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace garden {

// ---------------------------------------------------------------- statics and fields

GARDEN_GAME_VALUE(GameManager::instance);

GARDEN_REGISTER(GameManager) {
    kind.Field("levelType", &GameManager::levelType)
        .Field("levelNumber", &GameManager::levelNumber)
        .Field("mapLevelNumber", &GameManager::mapLevelNumber)
        .Field("typeOfPlants", &GameManager::typeOfPlants)
        .Field("timer", &GameManager::timer)
        .Field("cleaningGardenLevels", &GameManager::cleaningGardenLevels)
        .Field("gardeningFlowersLevels", &GameManager::gardeningFlowersLevels)
        .Field("gardeningFlowersTimes", &GameManager::gardeningFlowersTimes)
        .Field("gardenDecorationLevels", &GameManager::gardenDecorationLevels)
        .Field("flowerShopLevels", &GameManager::flowerShopLevels)
        .Field("miniGamesLevelUnlock", &GameManager::miniGamesLevelUnlock)
        .Field("activeBasketType", &GameManager::activeBasketType)
        .Field("numberOfFlowerShopOrders", &GameManager::numberOfFlowerShopOrders)
        .Field("activeOrderType", &GameManager::activeOrderType);
    kind.Method("FinishLevel", &GameManager::FinishLevel)
        .Method("UnlockLevel", &GameManager::UnlockLevel)
        .Method("StartTimer", &GameManager::StartTimer)
        .Method("StopTimerCoroutine", &GameManager::StopTimerCoroutine)
        .Method("UpdateTimerText", &GameManager::UpdateTimerText)
        .Method("RestartLevel", &GameManager::RestartLevel)
        .Method("ResetMap", &GameManager::ResetMap)
        .Method("FlagDecorated", &GameManager::FlagDecorated);
}

namespace {

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

}  // namespace

// ---------------------------------------------------------------- creation

void GameManager::Awake() {
    // An empty `instance` means this is the first manager. It then claims the reference and has
    // its object survive scene loads, so the chosen level and the countdown carry over into the
    // next scene.
    if (instance) {
        // A copy in a later scene: the first manager stays the only one.
        engine().scenes().DestroyNow(gameObject());
        // Leaving here keeps `instance` on the first manager.
        return;
    }
    instance = ref<GameManager>();
    engine().scenes().DontDestroyOnLoad(gameObject());
    ToolsOrder = {ToolType::Rake, ToolType::Broom, ToolType::Clippers,
                  ToolType::CleaningLiquid, ToolType::Sponge, ToolType::Duster};
}

// ---------------------------------------------------------------- level start

bool GameManager::ChooseLevel(const LevelChoice& choice) {
    const std::string scene = choice.SceneName();
    // A level that is not part of the game yet keeps the player where they are
    // instead of leaving for a transition that could never go on.
    if (!scene.empty())
        if (auto missing = engine().scenes().MissingSceneError(scene)) {
            engine().log().Error(*missing);
            return false;
        }
    levelNumber = choice.levelNumber;
    levelType = choice.levelType;
    mapLevelNumber = choice.mapLevelNumber;
    GlobalVariables::levelLoad = true;
    if (scene.empty()) return false;
    GlobalVariables::SceneToLoad = scene;
    GlobalVariables::showBackInterstitial = false;
    GlobalVariables::showCheckInterstitial = false;
    engine().scenes().LoadScene("TransitionScene");
    return true;
}

const LevelChoice* GameManager::MapStop(int stop) const {
    for (const LevelChoice& c : mapStops)
        if (c.mapLevelNumber == stop) return &c;
    return nullptr;
}

// ---------------------------------------------------------------- scene-loaded dispatch

void GameManager::onSceneLoaded(Scene& /*scene*/, LoadSceneMode /*mode*/) {
    LogLine("Handler OnSceneLoaded (ucitava nivo)");
    // `levelType` and `levelNumber` must hold the chosen level before its scene has loaded, since
    // the handler takes nothing from the scene or the mode.
    switch (levelType) {
        case LevelType::CleaningGarden: LoadCleaningGardenLevel(levelNumber); break;
        case LevelType::GardeningFlowers: LoadGardeningFlowersLevel(levelNumber); break;
        case LevelType::FlowerShop: LoadFlowerShopLevel(levelNumber); break;
        case LevelType::GardenDecoration: LoadGardenDecorationLevel(levelNumber); break;
        default: break;
    }
}

void GameManager::RegisterOnSceneLoaded() {
    // Registered already (a level left without unregistering, through "Home"):
    // the one connection keeps it to one call per load. It is a field, so it
    // ends with this manager.
    if (onSceneLoadedConnection.connected()) return;
    onSceneLoadedConnection = engine().scenes().sceneLoaded().Connect(
        *this, [this](Scene& s, LoadSceneMode m) { onSceneLoaded(s, m); });
}

void GameManager::UnregisterOnSceneLoaded() { onSceneLoadedConnection.Disconnect(); }

bool GameManager::onSceneLoadedRegistered() const { return onSceneLoadedConnection.connected(); }

// ---------------------------------------------------------------- finishing and unlocking

void GameManager::FinishLevel(bool showPopUp) {
    // Every value this finish writes reaches the store file together or not at all.
    const SaveBatch oneWrite(engine().store());
    UnregisterOnSceneLoaded();
    if (timerCoroutine) StopRoutine(timerCoroutine);
    if (GlobalVariables::lastFinished < mapLevelNumber) GlobalVariables::lastFinished = mapLevelNumber;
    GlobalVariables::SaveLastFinished(engine().store());
    if (!Contains(GlobalVariables::finishedLevels, mapLevelNumber)) {
        GlobalVariables::finishedLevels.push_back(mapLevelNumber);
        GlobalVariables::SaveFinished(engine().store());
    }
    if (showPopUp) MenuManager::ShowPopUpUnderRootCanvas(engine(), "PopUps/PopUpLevelCompleteGardenDecoration");
    // From stop 4 on, the successor is unlocked by its mini-game instead.
    if (mapLevelNumber <= lastStopUnlockingTheNext && GlobalVariables::nextToPlay < mapLevelNumber + 1) UnlockLevel(mapLevelNumber + 1);
    if (Contains(GlobalVariables::unlockedLevels, mapLevelNumber + 1) && GlobalVariables::nextToPlay < mapLevelNumber + 1)
        GlobalVariables::nextToPlay = mapLevelNumber + 1;
    GlobalVariables::SaveNextToPlay(engine().store());
}

void GameManager::UnlockLevel(int levelToUnlock) {
    if (Contains(GlobalVariables::unlockedLevels, levelToUnlock)) return;
    // The next stop and the unlocked list reach the store file together.
    const SaveBatch oneWrite(engine().store());
    if (GlobalVariables::nextToPlay == levelToUnlock - 1) GlobalVariables::nextToPlay = levelToUnlock;
    GlobalVariables::SaveNextToPlay(engine().store());
    GlobalVariables::unlockedLevels.push_back(levelToUnlock);
    GlobalVariables::SaveUnlockedLevelsToPrefs(engine().store());
}

// ---------------------------------------------------------------- countdown

void GameManager::StartTimer() {
    // A countdown still running would lower `timer` alongside the new one, so it is stopped before
    // its handle is overwritten.
    if (timerCoroutine) StopRoutine(timerCoroutine);
    timerCoroutine = StartRoutine(TimerCountdown());
}

void GameManager::StopTimerCoroutine() {
    if (timerCoroutine) StopRoutine(timerCoroutine);
}

Routine GameManager::TimerCountdown() {
    if (GlobalVariables::relaxedPlay) {
        // A grown-up chose play without a clock: it is put away and never runs out.
        UpdateTimerText();
        co_return;
    }
    while (timer >= 1) {
        --timer;
        UpdateTimerText();
        // A second of play: while the game asks something, the clock waits.
        co_await WaitForPlaySeconds(engine(), 1);
    }
    const char* character = nullptr;
    if (levelType == LevelType::FlowerShop)
        character = "FlowerShop/AnimationHolder/Body/CharacterHolder/AnimationHolder";
    else if (levelType == LevelType::GardeningFlowers)
        character = "GardeningFlowers/AnimationHolder/Body/CharacterHolder/AnimationHolder";
    if (character)
        if (GameObject* o = UnderRootCanvas(engine(), character))
            if (auto* animator = o->GetComponent<Animator>()) animator->Play("CharacterMadDeparting");
    MenuManager::ShowPopUpUnderRootCanvas(engine(), "PopUps/PopUpTimeUp");
}

std::string GameManager::TimerText(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    // Only the seconds are padded: 65 splits into 1 and 5 and gives "1 : 05", while 600 gives "10
    // : 00".
    return std::to_string(minutes) + " : " + (rest <= 9 ? "0" : "") + std::to_string(rest);
}

void GameManager::UpdateTimerText() {
    GameObject* display = engine().scenes().FindWithTag("Timer");
    if (display && GlobalVariables::relaxedPlay) {
        // No clock in relaxed play, not even one waiting for its start.
        display->SetActive(false);
        return;
    }
    if (!display || display->childCount() == 0) return;
    if (auto* label = display->child(0)->GetComponent<Text>()) label->SetText(TimerText(timer));
}

// ---------------------------------------------------------------- restart and map reset

void GameManager::RestartLevel() {
    // Gardening and decoration levels run the same loader as after a scene load, without asking
    // for a new scene here; the other two kinds have restart methods of their own.
    switch (levelType) {
        case LevelType::CleaningGarden: RestartCleaningGardenLevel(); break;
        case LevelType::GardeningFlowers: LoadGardeningFlowersLevel(levelNumber); break;
        case LevelType::FlowerShop: RestartFlowerShopLevel(); break;
        case LevelType::GardenDecoration: LoadGardenDecorationLevel(levelNumber); break;
        default: break;
    }
}

void GameManager::ResetMap() {
    GlobalVariables::unlockedLevels.clear();
    GlobalVariables::finishedLevels.clear();
    engine().store().DeleteAll();
    GlobalVariables::LoadFinished(engine().store());
    GlobalVariables::LoadUnlockedLevelsFromPrefs(engine().store());
    GlobalVariables::LoadNextToPlay(engine().store());
    GlobalVariables::LoadMiniGameType(engine().store());
    GlobalVariables::LoadLastFinished(engine().store());
    GlobalVariables::LoadTutorialVars(engine().store());
    engine().store().DeleteAll();
    // Flushed like every other change, so the reset survives a restart.
    engine().store().Save();
}

// ---------------------------------------------------------------- back key

void GameManager::Update() {
    if (!engine().input().backReleasedThisFrame()) return;
    const std::string& scene = engine().scenes().activeSceneName();
    if (scene == "Home") {
        if (!systemBackPressedAppQuit) LogLine("[20231121] 插屏");
        systemBackPressedAppQuit = true;
    } else if (scene == "Map") {
        engine().scenes().LoadScene("Home");
    } else if (scene == "MemoryGame" || scene == "MiniGameFruitSlice") {
        MenuManager::ShowPopUpUnderRootCanvas(engine(), "PopUps/PopUpDialog");
    } else if (scene == "PlayCorner" || scene == "PlayCornerMeadow") {
        // The play corner's button controller answers the back key itself.
    } else if (scene == "Splash" || scene == "TransitionScene") {
        // On the way somewhere already: a level left from here would be
        // finished behind the player's back.
    } else if (levelType == LevelType::GardenDecoration) {
        if (MenuManager* manager = MenuManager::OfRootCanvas(engine())) manager->RegisterShowBackInterstitial();
        FinishLevel(false);
        engine().scenes().LoadScene("Map");
    } else {
        MenuManager::ShowPopUpUnderRootCanvas(engine(), "PopUps/PopUpDialogBackToMap");
    }
}

}  // namespace garden
