// What a map stop hands over when it is chosen: the level's kind, its number
// within that kind and the stop it stands at. The level's scene is named from
// the kind and the number here and nowhere else.
#pragma once

#include <string>

#include "core/types/Enums.h"

namespace garden {

struct LevelChoice {
    LevelType levelType = LevelType::CleaningGarden;
    int levelNumber = 1;     // within its kind, from 1
    int mapLevelNumber = 1;  // the map stop, from 1

    // "CleaningGarden2", "GardenDecoration1", "GardeningFlowers" or
    // "FlowerShop" (one scene for all levels of those two); "" for a kind
    // without a scene.
    std::string SceneName() const;

    bool operator==(const LevelChoice&) const = default;
};

}  // namespace garden
