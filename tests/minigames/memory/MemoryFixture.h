// A small memory game to play in tests: the persistent game objects, and a
// scene "MemoryFixture" laid out like the shipped one (camera half-height 10,
// cards in "Cards", the manager on the main camera, the countdown label and the
// memory pop-ups under the root canvas), with as many cards and face pictures
// as a test asks for. The frame sits on the root canvas without its curtain,
// tutorial or prompt, so it only logs that it skips those steps.
#pragma once

#include <string>
#include <vector>

#include "core/GameBootstrap.h"
#include "support/Harness.h"

namespace garden {
class CardScript;
class MemoryGameManager;
class Timer;
}

namespace garden::testing {

struct MemoryScene {
    int cards = 36;
    int faces = 20;  // face pictures in the pool
    int backs = 3;
    bool timeUpPopUp = true;
    bool messagePopUp = true;
    bool finishedPanel = true;
    float timeForLevelCompleted = 15;
    int pointsForPair = 10;
    int pointsForCompletedLevel = 50;
};

std::string MemorySceneJson(const MemoryScene& scene);

class MemoryGame {
public:
    explicit MemoryGame(MemoryScene scene = {}, HarnessOptions options = {});

    Harness& game() { return game_; }
    // Boots the persistent objects and opens the fixture scene (its first frame runs).
    void Open();
    // Waits out the first deal (0.3 s) and the countdown's start (1 s).
    void OpenAndStart();
    // Opens a run handed over for map stop `stop` and starting at `board`,
    // then finds every pair of that board.
    void ClearFirstBoard(int board, int stop);

    MemoryGameManager& manager();
    Timer& timer();
    CardScript& Card(int n);  // 1-based, in the manager's layout order
    // The cards of the board on the table (the first 2P entries).
    std::vector<CardScript*> BoardCards();
    int BoardOnTable();
    // A finger press on the card (down, a frame, up, a frame).
    void Press(CardScript& card);
    // The first two board cards, not done, that show different pictures / the same one.
    std::pair<CardScript*, CardScript*> Mismatch();
    std::pair<CardScript*, CardScript*> Pair();
    // Presses a pair and waits out the pair check.
    void FindPair();
    // Finds every remaining pair of the board on the table, then waits out the next deal.
    void ClearBoard();

    std::string TimerText();
    std::string PointsText();
    bool Shown(const std::string& pathUnderCanvas);
    std::string CardState(CardScript& card);

private:
    Harness game_;
};

}  // namespace garden::testing
