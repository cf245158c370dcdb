#include "FruitSliceManager.h"

#include "platform/Engine.h"

namespace garden {

int FruitSliceManager::levelToUnlock = 1;
int FruitSliceManager::pointsToScore = 2000;

GARDEN_STATIC_RESET(FruitSliceManager) {
    FruitSliceManager::levelToUnlock = 1;
    FruitSliceManager::pointsToScore = 2000;
}

}  // namespace garden
