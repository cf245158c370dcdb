// The memory game's class-wide hand-over values, written by the map's
// mini-game button before the "MemoryGame" scene loads. The memory game's
// component itself joins this class with the memory-game work.
#pragma once

namespace garden {

class MemoryGameManager {
public:
    static float startingTime;  // seconds on the game's countdown
    static int levelToUnlock;   // map stop a win unlocks
    static int currentLevel;
};

}  // namespace garden
