// The single, persistent controller of the level being played: carries the
// chosen level into its scene, runs the level countdown, answers the back key
// and records finished levels. The per-kind level rules live beside their
// levels (levels/cleaning/GameManagerCleaning.cpp, ...).
#pragma once

#include <string>
#include <vector>

#include "core/LevelChoice.h"
#include "core/types/Enums.h"
#include "core/types/LevelRecords.h"
#include "platform/Component.h"
#include "platform/Scene.h"

namespace garden {

class Sprite;

class GameManager : public Component {
    GARDEN_COMPONENT(GameManager)
public:
    // The one live game manager; empty before the first one is created.
    static Ref<GameManager> instance;

    LevelType levelType = LevelType::CleaningGarden;
    int levelNumber = 1;
    int mapLevelNumber = 1;
    TypeOfPlants typeOfPlants = TypeOfPlants::Flowers;
    int timer = 0;
    std::vector<CleaningGardenLevel> cleaningGardenLevels;
    std::vector<GardeningFlowersLevel> gardeningFlowersLevels;
    std::vector<int> gardeningFlowersTimes;
    std::vector<GardenDecorationLevel> gardenDecorationLevels;
    std::vector<FlowerShopLevel> flowerShopLevels;
    // Element k is the fruit-slice goal of map stop k + firstMiniGameStop.
    std::vector<MiniGameUnlockData> miniGamesLevelUnlock;
    // The first map stop that only a mini-game unlocks; the stops before it
    // open as the ones before them are finished.
    static constexpr int firstMiniGameStop = 5;
    // Finishing one of stops 1 to this unlocks the stop after it; the stop
    // before the first mini-game stop leaves its successor to the mini-game.
    static constexpr int lastStopUnlockingTheNext = firstMiniGameStop - 2;
    // The last stop a mini-game unlocks: one per mini-game record.
    int LastMiniGameStop() const { return firstMiniGameStop - 1 + int(miniGamesLevelUnlock.size()); }
    bool IsMiniGameStop(int stop) const { return stop >= firstMiniGameStop && stop <= LastMiniGameStop(); }
    BasketType activeBasketType = BasketType::Type1;
    int numberOfFlowerShopOrders = 3;
    BasketType activeOrderType = BasketType::Type1;
    RoutineHandle timerCoroutine;

    void Awake() override;
    void Update() override;

    // --- level start ---
    // The one door into a level, for the map's stops, the win pop-up's
    // "Again" and "Next" and the tests: writes `levelType`, `levelNumber` and
    // `mapLevelNumber` here and `levelLoad`, `SceneToLoad` and both
    // interstitial flags (false) in the progress store, then loads
    // "TransitionScene", which registers onSceneLoaded and loads the level's
    // scene. A level whose scene the game does not have hands nothing over:
    // the engine's load error goes to the log, the scene stays, and the call
    // returns false.
    bool ChooseLevel(const LevelChoice& choice);
    // The level being played (or last played) as the choice that started it.
    LevelChoice CurrentLevel() const { return {levelType, levelNumber, mapLevelNumber}; }
    // The level of each map stop, as the map last drew them (element k is
    // stop k + 1): what the win pop-up's "Next" starts without the map.
    std::vector<LevelChoice> mapStops;
    // The level of map stop `stop`, or none when the map has not told it.
    const LevelChoice* MapStop(int stop) const;

    // --- level cycle ---
    // The scene-loaded handler: runs the loader of `levelType`.
    void onSceneLoaded(Scene& scene, LoadSceneMode mode);
    // Registers / unregisters onSceneLoaded (by its identity: registering it
    // again while registered does nothing).
    void RegisterOnSceneLoaded();
    void UnregisterOnSceneLoaded();
    bool onSceneLoadedRegistered() const;
    void FinishLevel(bool showPopUp);
    void UnlockLevel(int levelToUnlock);
    void StartTimer();
    void StopTimerCoroutine();
    Routine TimerCountdown();
    void UpdateTimerText();
    // The countdown display's text: "1 : 30" for 90 seconds.
    static std::string TimerText(int seconds);
    void RestartLevel();
    void ResetMap();

    // --- Cleaning Garden (levels/cleaning/) ---
    void LoadCleaningGardenLevel(int level);
    void RegisterAction(ToolType type);
    void DecreaseLeftNumberOfTrashType(ToolType type);
    void UpdateInstructionText();
    bool HasNotCleanedObjects(ToolType type);
    void RestartCleaningGardenLevel();

    // --- Gardening Flowers (levels/gardening/) ---
    void LoadGardeningFlowersLevel(int level);
    void UpdateRequests(TypeOfPlants typeOfPlants);
    void RegisterFullGrowth(const Sprite* s);
    void CheckProgressGF();
    void ChangePlantType(TypeOfPlants type);
    void ResetSeedPanels();
    void ResetGardeningFlowersLevel();

    // --- Flower Shop (levels/flowershop/) ---
    void LoadFlowerShopLevel(int level);
    void GenerateOrder();
    void ResetOrder();
    void ResetCreation();
    void ResetBasket();
    void UpdateOrderIcon();
    bool CheckIfCorrectSpriteClicked(const Sprite* picture);
    void ChangeBasket(BasketType type);
    void ChangeBasketOfCreation();
    void CheckIfCreationDone();
    void CheckButtonClick();
    void CheckIfLevelDone();
    // Plays the level again from a fresh shop scene.
    void RestartFlowerShopLevel();

    // --- Garden Decoration (levels/decoration/) ---
    void LoadGardenDecorationLevel(int level);
    void LoadDecorationFromPrefs();
    void SaveDecorationToPrefs();
    int GetDecorationData(int index);
    void SetDecorationData(int index, int spriteIndex);
    void FlagDecorated();

    // Read access for tests and tools.
    const CleaningGardenLevel& currentCleaningLevel() const { return currentCGLevel; }
    int instructionIndex() const { return currentInstructionIndex; }
    const std::vector<ToolType>& toolsOrder() const { return ToolsOrder; }

private:
    // The registration of onSceneLoaded; it ends with this manager.
    SceneLoadedConnection onSceneLoadedConnection;
    CleaningGardenLevel currentCGLevel;
    GardeningFlowersLevel currentGFLevel;
    FlowerShopLevel currentFSLevel;
    GardenDecorationLevel currentGDLevel;
    int currentInstructionIndex = 0;
    std::vector<ToolType> ToolsOrder;
    bool systemBackPressedAppQuit = false;
};

}  // namespace garden
