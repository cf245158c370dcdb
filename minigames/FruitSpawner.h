// Throws fruits and bombs up from below the screen, each on its own clock of
// game time, so nothing is thrown while the game stands still.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace garden {

class ObjectTemplate;

class FruitSpawner : public Component {
    GARDEN_COMPONENT(FruitSpawner)
public:
    std::vector<const ObjectTemplate*> fruit;
    const ObjectTemplate* bombTemplate = nullptr;
    float fruitSpeed = 0;       // base size of the upward push
    float velOffset = 0;        // the fruit push varies by up to this either way
    float fruitSpawnDelay = 1;  // seconds, mean gap between fruits before the random part
    float bombSpawnDelay = 5;   // seconds, mean gap between bombs before the random part
    float fruitTimer = 0;       // game time of the next fruit
    float bombTimer = 0;        // game time of the next bomb

    void Awake() override;
    void Update() override;

private:
    // A copy of one of `choices` from a random point below the screen,
    // pushed up with a speed change within ±`speedRange`.
    void Throw(const std::vector<const ObjectTemplate*>& choices, float speedRange);
};

}  // namespace garden
