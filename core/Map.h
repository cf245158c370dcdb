// The level map: draws every stop as locked, next to play, played or finished
// from the progress, once, when the map scene starts, and tells the game
// manager which level each stop holds (for the win pop-up's "Next").
#pragma once

#include "platform/Component.h"

namespace garden {

class Sprite;

class Map : public Component {
    GARDEN_COMPONENT(Map)
public:
    const Sprite* lockedSprite = nullptr;
    const Sprite* nextToPlaySprite = nullptr;
    const Sprite* playedSprite = nullptr;

    // The stops container under the root canvas: child i is map stop i + 1.
    static constexpr const char* levelsPath = "MapMenu/AnimationHolder/Body/Scroll View/Viewport/Map/Levels";

    void Start() override;
    void RefreshMap();
};

}  // namespace garden
