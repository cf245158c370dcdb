// The short curtain scene a mini-game leaves through: the screen turns back to
// portrait (the map is a portrait scene) and the map follows.
#pragma once

#include "platform/Component.h"

namespace garden {

class LoadingAfterMiniGame : public Component {
    GARDEN_COMPONENT(LoadingAfterMiniGame)
public:
    float seconds = 0.8f;  // how long the curtain stays before the map loads

    void Awake() override;
    void Start() override;

private:
    Routine BackToMap();
};

}  // namespace garden
