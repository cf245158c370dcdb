// The single, persistent controller of the level being played: carries the
// chosen level into its scene, runs the level countdown, answers the back key
// and records finished levels. The per-kind level rules live beside their
// levels (levels/cleaning/GameManagerCleaning.cpp, ...).
#pragma once

#include <string>
#include <vector>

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
    // The last stop a mini-game unlocks: one per mini-game record.
    int LastMiniGameStop() const { return firstMiniGameStop - 1 + int(miniGamesLevelUnlock.size()); }
    bool IsMiniGameStop(int stop) const { return stop >= firstMiniGameStop && stop <= LastMiniGameStop(); }
    BasketType activeBasketType = BasketType::Type1;
    int numberOfFlowerShopOrders = 3;
    BasketType activeOrderType = BasketType::Type1;
    RoutineHandle timerCoroutine;

    void Awake() override;
    void Update() override;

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
