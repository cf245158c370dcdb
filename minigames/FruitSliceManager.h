// The fruit-slice game's class-wide hand-over values, written by the map's
// mini-game button before the "MiniGameFruitSlice" scene loads. The game's
// component itself joins this class with the fruit-slice work.
#pragma once

namespace garden {

class FruitSliceManager {
public:
    static int levelToUnlock;  // map stop a win unlocks
    static int pointsToScore;  // score to reach
};

}  // namespace garden
