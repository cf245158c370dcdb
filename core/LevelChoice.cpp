/*
 * Only the two kinds with a scene per level put levelNumber in the name, so CleaningGarden with 2
 * gives "CleaningGarden2"; mapLevelNumber plays no part.
 */
#include "core/LevelChoice.h"

namespace garden {

std::string LevelChoice::SceneName() const {
    switch (levelType) {
        case LevelType::CleaningGarden: return "CleaningGarden" + std::to_string(levelNumber);
        case LevelType::GardenDecoration: return "GardenDecoration" + std::to_string(levelNumber);
        case LevelType::GardeningFlowers: return "GardeningFlowers";
        case LevelType::FlowerShop: return "FlowerShop";
    }
    return "";
}

}  // namespace garden
