#include "MemoryGameManager.h"

#include "platform/Engine.h"

namespace garden {

float MemoryGameManager::startingTime = 1000;
int MemoryGameManager::levelToUnlock = 15;
int MemoryGameManager::currentLevel = 1;

GARDEN_STATIC_RESET(MemoryGameManager) {
    MemoryGameManager::startingTime = 1000;
    MemoryGameManager::levelToUnlock = 15;
    MemoryGameManager::currentLevel = 1;
}

}  // namespace garden
